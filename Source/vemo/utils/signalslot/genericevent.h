// The concrete events: CGenericEvent0/1/2 call a member function with 0, 1 or
// 2 parameters on a bound object (not owned; a virtual member is looked up in
// the object's class at call time), CSGenericEvent0/2 call a plain function.
// Return values are dropped. Container arguments are converted with
// CAnyContainer::Get of each parameter type, so an int argument reaches a
// float parameter as a float and a text "12.5" reaches an int as 12.
#pragma once

#include <type_traits>
#include <typeinfo>
#include <utility>

#include "vemo/utils/containers/anycontainer.h"
#include "vemo/utils/signalslot/genericeventbase.h"

namespace vemo {

namespace detail {

// The value type a slot parameter is read as: `const float&` reads a float.
template <class A>
using SlotValue = std::remove_cv_t<std::remove_reference_t<A>>;

template <class A>
SlotValue<A> ReadArgument(const CAnyContainer& container) {
  return container.template Get<SlotValue<A>>();
}

// What every member event shares whatever its parameters: the bound object
// and member function, and the comparison, rebinding and cloning built on
// them. Derived is the concrete event, whose class the type test and the
// clone must name.
template <class Derived, class T, class Method>
class CMemberEventBase : public CGenericEventBase {
 public:
  CMemberEventBase(int argumentCount, T* object, Method method)
      : CGenericEventBase(argumentCount), m_method(method), m_object(object) {}

  const std::type_info& GetTypeInfo() const override { return typeid(Derived*); }
  void* GetObject() const override { return m_object; }
  void SetObject(void* object) override { m_object = static_cast<T*>(object); }
  bool IsSame(const CGenericEventBase& other) const override {
    if (GetTypeInfo() != other.GetTypeInfo()) return false;
    return static_cast<const CMemberEventBase&>(other).m_method == m_method;
  }
  CGenericEventBase* Clone() const override { return new Derived(m_object, m_method); }

 protected:
  // Calls the member function on the object; an unbound event does nothing.
  template <class... Args>
  void Invoke(Args&&... args) const {
    if (m_object != nullptr && m_method != nullptr)
      (m_object->*m_method)(std::forward<Args>(args)...);
  }

  Method m_method;
  T* m_object;
};

// The same for plain-function events, which have no object to rebind.
template <class Derived, class Function>
class CPlainEventBase : public CGenericEventBase {
 public:
  CPlainEventBase(int argumentCount, Function function)
      : CGenericEventBase(argumentCount), m_function(function) {}

  const std::type_info& GetTypeInfo() const override { return typeid(Derived*); }
  void* GetObject() const override { return nullptr; }
  bool IsSame(const CGenericEventBase& other) const override {
    if (GetTypeInfo() != other.GetTypeInfo()) return false;
    return static_cast<const CPlainEventBase&>(other).m_function == m_function;
  }
  CGenericEventBase* Clone() const override { return new Derived(m_function); }

 protected:
  template <class... Args>
  void Invoke(Args&&... args) const {
    if (m_function != nullptr) m_function(std::forward<Args>(args)...);
  }

  Function m_function;
};

}  // namespace detail

template <class T, class Ret>
class CGenericEvent0 : public detail::CMemberEventBase<CGenericEvent0<T, Ret>, T, Ret (T::*)()> {
 public:
  using Method = Ret (T::*)();
  CGenericEvent0(T* object, Method method)
      : detail::CMemberEventBase<CGenericEvent0, T, Method>(0, object, method) {}

  void Call0() override { this->Invoke(); }
};

template <class T, class Ret, class A1>
class CGenericEvent1
    : public detail::CMemberEventBase<CGenericEvent1<T, Ret, A1>, T, Ret (T::*)(A1)> {
 public:
  using Method = Ret (T::*)(A1);
  CGenericEvent1(T* object, Method method)
      : detail::CMemberEventBase<CGenericEvent1, T, Method>(1, object, method) {}

  void Call1(const CAnyContainer& a1) override { this->Invoke(detail::ReadArgument<A1>(a1)); }
};

template <class T, class Ret, class A1, class A2>
class CGenericEvent2
    : public detail::CMemberEventBase<CGenericEvent2<T, Ret, A1, A2>, T, Ret (T::*)(A1, A2)> {
 public:
  using Method = Ret (T::*)(A1, A2);
  CGenericEvent2(T* object, Method method)
      : detail::CMemberEventBase<CGenericEvent2, T, Method>(2, object, method) {}

  void Call2(const CAnyContainer& a1, const CAnyContainer& a2) override {
    this->Invoke(detail::ReadArgument<A1>(a1), detail::ReadArgument<A2>(a2));
  }
};

template <class Ret>
class CSGenericEvent0 : public detail::CPlainEventBase<CSGenericEvent0<Ret>, Ret (*)()> {
 public:
  using Function = Ret (*)();
  explicit CSGenericEvent0(Function function)
      : detail::CPlainEventBase<CSGenericEvent0, Function>(0, function) {}

  void Call0() override { this->Invoke(); }
};

template <class Ret, class A1, class A2>
class CSGenericEvent2
    : public detail::CPlainEventBase<CSGenericEvent2<Ret, A1, A2>, Ret (*)(A1, A2)> {
 public:
  using Function = Ret (*)(A1, A2);
  explicit CSGenericEvent2(Function function)
      : detail::CPlainEventBase<CSGenericEvent2, Function>(2, function) {}

  void Call2(const CAnyContainer& a1, const CAnyContainer& a2) override {
    this->Invoke(detail::ReadArgument<A1>(a1), detail::ReadArgument<A2>(a2));
  }
};

// A new member event of the right argument count for `method`, bound to
// `object` (null for a prototype); the caller owns it.
template <class T, class Ret, class... Params>
CGenericEventBase* MakeMemberEvent(T* object, Ret (T::*method)(Params...)) {
  static_assert(sizeof...(Params) <= 2, "slots take at most two parameters");
  if constexpr (sizeof...(Params) == 0)
    return new CGenericEvent0<T, Ret>(object, method);
  else if constexpr (sizeof...(Params) == 1)
    return new CGenericEvent1<T, Ret, Params...>(object, method);
  else
    return new CGenericEvent2<T, Ret, Params...>(object, method);
}

}  // namespace vemo
