// CMapHelper<K, V>: a map from each key to the list of values added under it,
// in order of addition. A key is present only while its list holds a value.
// Values compare for equality (pointers by address). Stepping through a key's
// values keeps the current list and position in the helper:
//   for (helper.Begin(key); !helper.IsEnd(); helper.Next()) use(helper.Current());
// A missing key gives an immediate end. Changing the helper ends a walk.
// CMapHelperSorted<K, V> keeps each list in ascending order instead. Main
// thread only.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <type_traits>

namespace vemo {

template <class K, class V>
class CMapHelperBase {
 public:
  // Removes the key with all its values; a missing key changes nothing.
  void RemoveKey(const K& key) {
    EndWalk();
    m_entries.erase(key);
  }

  // Removes every occurrence of the value under every key; keys left without
  // values go.
  void RemoveValue(const V& value) {
    EndWalk();
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
      entry->second.remove(value);
      entry = entry->second.empty() ? m_entries.erase(entry) : std::next(entry);
    }
  }

  bool HasKey(const K& key) const { return m_entries.count(key) != 0; }
  std::size_t CountKeys() const { return m_entries.size(); }
  // The values under the key in list order, empty for a missing key.
  std::list<V> GetValues(const K& key) const {
    auto entry = m_entries.find(key);
    return entry == m_entries.end() ? std::list<V>() : entry->second;
  }

  void Begin(const K& key) {
    auto entry = m_entries.find(key);
    if (entry == m_entries.end()) {
      EndWalk();
      return;
    }
    m_current = &entry->second;
    m_position = m_current->begin();
  }
  bool IsEnd() const { return m_current == nullptr || m_position == m_current->end(); }
  void Next() {
    if (!IsEnd()) ++m_position;
  }
  const V& Current() const { return *m_position; }

 protected:
  // Removes the occurrences of `value` under `key`, looking at no more than
  // `limit` nodes from the front; the key goes when its list empties.
  void RemoveFromKey(const K& key, const V& value, std::size_t limit) {
    EndWalk();
    auto entry = m_entries.find(key);
    if (entry == m_entries.end()) return;
    std::list<V>& values = entry->second;
    std::size_t looked = 0;
    for (auto node = values.begin(); node != values.end() && looked < limit; ++looked)
      node = *node == value ? values.erase(node) : std::next(node);
    if (values.empty()) m_entries.erase(entry);
  }

  void EndWalk() { m_current = nullptr; }

  std::list<V>* m_current = nullptr;
  typename std::list<V>::iterator m_position;
  std::map<K, std::list<V>> m_entries;
};

template <class K, class V>
class CMapHelper : public CMapHelperBase<K, V> {
 public:
  // Appends the value to the key's list (a new key gets a list of it).
  void Add(const K& key, const V& value) {
    this->EndWalk();
    this->m_entries[key].push_back(value);
  }

  // Removes the value's occurrences among the first 10000 values of the key.
  void Remove(const K& key, const V& value) { this->RemoveFromKey(key, value, kRemoveLookAhead); }

  static constexpr std::size_t kRemoveLookAhead = 10000;
};

template <class K, class V>
class CMapHelperSorted : public CMapHelperBase<K, V> {
 public:
  // Inserts the value right after the last value smaller than it, before
  // every value equal or greater; pointer values order by what they point to.
  void Add(const K& key, const V& value) {
    this->EndWalk();
    std::list<V>& values = this->m_entries[key];
    auto node = values.end();
    while (node != values.begin()) {
      auto previous = std::prev(node);
      if (Less(*previous, value)) break;
      node = previous;
    }
    values.insert(node, value);
  }

  // Removes every occurrence of the value under the key.
  void Remove(const K& key, const V& value) {
    this->RemoveFromKey(key, value, static_cast<std::size_t>(-1));
  }

 private:
  static bool Less(const V& a, const V& b) {
    if constexpr (std::is_pointer_v<V>)
      return *a < *b;
    else
      return a < b;
  }
};

}  // namespace vemo
