// CAutoList<T>: keeps every live object of T in one class-wide registry, in the
// order they were made. The registry exists only while at least one object
// does: GetList() is null otherwise. Code that walks it (the fake-thread
// scheduler, the signal/slot objects, texture reloading) must expect entries to
// leave while it walks; Snapshot() gives a copy to walk when the walk calls
// out into code that may make or destroy objects.
#pragma once

#include <algorithm>
#include <list>
#include <vector>

namespace vemo {

template <class T>
class CAutoList {
 public:
  // Entries are held as the base: an object joins while only its base part
  // exists and leaves after its derived part is gone.
  using List = std::list<CAutoList*>;

  // The registry of live objects, or null while there are none.
  static List* GetList() { return ms_list; }

  // The live object behind a registry entry.
  static T* Object(CAutoList* entry) { return static_cast<T*>(entry); }

  // A copy of the registry as objects of T, in order of making.
  static std::vector<T*> Snapshot() {
    std::vector<T*> objects;
    if (ms_list != nullptr) {
      objects.reserve(ms_list->size());
      for (CAutoList* entry : *ms_list) objects.push_back(Object(entry));
    }
    return objects;
  }

  // Whether `object` is still in the registry (alive).
  static bool Contains(const CAutoList* object) {
    return ms_list != nullptr &&
           std::find(ms_list->begin(), ms_list->end(), object) != ms_list->end();
  }

 protected:
  CAutoList() {
    if (ms_list == nullptr) ms_list = new List;
    ms_list->push_back(this);
  }

  CAutoList(const CAutoList&) : CAutoList() {}
  CAutoList& operator=(const CAutoList&) { return *this; }

  virtual ~CAutoList() {
    if (ms_list == nullptr) return;
    auto it = std::find(ms_list->begin(), ms_list->end(), this);
    if (it != ms_list->end()) ms_list->erase(it);
    if (ms_list->empty()) {
      delete ms_list;
      ms_list = nullptr;
    }
  }

 private:
  static inline List* ms_list = nullptr;
};

}  // namespace vemo
