// CAnyContainer: one value of any type with a read-only text reference to it.
// Every XML attribute and every signal argument travels as one. Get<T> hands
// the value back unchanged when T is the held type, and otherwise reads a T
// from the value's text ("12.5" gives the float 12.5 and the int 12; the int 1
// gives the bool true). Types with no stream output (the colour) have the
// empty text.
//
// Copies and assignments share the held value: every copy reads the same
// value, and the value is freed once, when the last container holding it goes.
// Nothing can change a value once held.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "vemo/tasks/varrefbase.h"
#include "vemo/tasks/varrefconst.h"
#include "vemo/tasks/varrefdummy.h"
#include "vemo/utils/containers/container.h"
#include "vemo/utils/containers/containerbase.h"
#include "vemo/utils/string/textform.h"

namespace vemo {

class CAnyContainer {
  template <class T>
  using IsTextPointer = std::bool_constant<
      std::is_pointer_v<std::decay_t<T>> &&
      std::is_same_v<std::remove_cv_t<std::remove_pointer_t<std::decay_t<T>>>, char>>;

 public:
  // No value: the text is empty and Get<T> reads from the empty text.
  CAnyContainer() = default;

  template <class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, CAnyContainer> &&
                                              !std::is_array_v<T> && !IsTextPointer<T>::value>>
  CAnyContainer(const T& value) {  // NOLINT: values convert to containers freely
    auto cell = std::make_shared<CContainer<T>>(value);
    const T* held = &cell->GetValue();
    if constexpr (IsTextWritable<T>::value)
      m_reference = std::make_shared<CVarRefConst<T>>(held, std::string());
    else
      m_reference = std::make_shared<CVarRefDummy<T>>(held, std::string());
    m_cell = std::move(cell);
  }

  // A text literal or any other char pointer is held as a copied std::string,
  // never as the pointer: the buffer may change or go while the container
  // lives.
  CAnyContainer(const char* text) : CAnyContainer(std::string(text != nullptr ? text : "")) {}

  template <class T>
  T Get() const {
    if (m_cell != nullptr && m_cell->GetType() == typeid(T))
      return static_cast<const CContainer<T>&>(*m_cell).GetValue();
    T value{};
    ReadValueFromText(ToString(), value);
    return value;
  }

  // The value's text, empty without a value.
  std::string ToString() const {
    return m_reference != nullptr ? m_reference->ToString() : std::string();
  }

  bool IsEmpty() const { return m_cell == nullptr; }

  // The held type; typeid(void) without a value.
  const std::type_info& GetType() const {
    return m_cell != nullptr ? m_cell->GetType() : typeid(void);
  }

  // The read-only text reference; null without a value. Owned by the
  // container's shared value.
  const CVarRefBase* GetVarRef() const { return m_reference.get(); }

 private:
  // The reference points into the cell, so it is declared after it and goes
  // first.
  std::shared_ptr<CContainerBase> m_cell;
  std::shared_ptr<CVarRefBase> m_reference;
};

// Writes the value's text; nothing for an empty container.
inline std::ostream& operator<<(std::ostream& stream, const CAnyContainer& container) {
  return stream << container.ToString();
}

}  // namespace vemo
