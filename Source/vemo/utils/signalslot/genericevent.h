// The concrete events: CGenericEvent0/1/2 call a member function with 0, 1 or
// 2 parameters on a bound object (not owned; a virtual member is looked up in
// the object's class at call time), CSGenericEvent0/2 call a plain function.
// Return values are dropped. Container arguments are converted with
// CAnyContainer::Get of each parameter type, so an int argument reaches a
// float parameter as a float and a text "12.5" reaches an int as 12.
#pragma once

#include <type_traits>
#include <typeinfo>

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

}  // namespace detail

template <class T, class Ret>
class CGenericEvent0 : public CGenericEventBase {
 public:
  using Method = Ret (T::*)();
  CGenericEvent0(T* object, Method method)
      : CGenericEventBase(0), m_method(method), m_object(object) {}

  void Call0() override {
    if (m_object != nullptr && m_method != nullptr) (m_object->*m_method)();
  }
  const std::type_info& GetTypeInfo() const override { return typeid(CGenericEvent0*); }
  void* GetObject() const override { return m_object; }
  void SetObject(void* object) override { m_object = static_cast<T*>(object); }
  bool IsSame(const CGenericEventBase& other) const override {
    if (GetTypeInfo() != other.GetTypeInfo()) return false;
    return static_cast<const CGenericEvent0&>(other).m_method == m_method;
  }
  CGenericEventBase* Clone() const override { return new CGenericEvent0(m_object, m_method); }

 private:
  Method m_method;
  T* m_object;
};

template <class T, class Ret, class A1>
class CGenericEvent1 : public CGenericEventBase {
 public:
  using Method = Ret (T::*)(A1);
  CGenericEvent1(T* object, Method method)
      : CGenericEventBase(1), m_method(method), m_object(object) {}

  void Call1(const CAnyContainer& a1) override {
    if (m_object != nullptr && m_method != nullptr)
      (m_object->*m_method)(detail::ReadArgument<A1>(a1));
  }
  const std::type_info& GetTypeInfo() const override { return typeid(CGenericEvent1*); }
  void* GetObject() const override { return m_object; }
  void SetObject(void* object) override { m_object = static_cast<T*>(object); }
  bool IsSame(const CGenericEventBase& other) const override {
    if (GetTypeInfo() != other.GetTypeInfo()) return false;
    return static_cast<const CGenericEvent1&>(other).m_method == m_method;
  }
  CGenericEventBase* Clone() const override { return new CGenericEvent1(m_object, m_method); }

 private:
  Method m_method;
  T* m_object;
};

template <class T, class Ret, class A1, class A2>
class CGenericEvent2 : public CGenericEventBase {
 public:
  using Method = Ret (T::*)(A1, A2);
  CGenericEvent2(T* object, Method method)
      : CGenericEventBase(2), m_method(method), m_object(object) {}

  void Call2(const CAnyContainer& a1, const CAnyContainer& a2) override {
    if (m_object != nullptr && m_method != nullptr)
      (m_object->*m_method)(detail::ReadArgument<A1>(a1), detail::ReadArgument<A2>(a2));
  }
  const std::type_info& GetTypeInfo() const override { return typeid(CGenericEvent2*); }
  void* GetObject() const override { return m_object; }
  void SetObject(void* object) override { m_object = static_cast<T*>(object); }
  bool IsSame(const CGenericEventBase& other) const override {
    if (GetTypeInfo() != other.GetTypeInfo()) return false;
    return static_cast<const CGenericEvent2&>(other).m_method == m_method;
  }
  CGenericEventBase* Clone() const override { return new CGenericEvent2(m_object, m_method); }

 private:
  Method m_method;
  T* m_object;
};

template <class Ret>
class CSGenericEvent0 : public CGenericEventBase {
 public:
  using Function = Ret (*)();
  explicit CSGenericEvent0(Function function) : CGenericEventBase(0), m_function(function) {}

  void Call0() override {
    if (m_function != nullptr) m_function();
  }
  const std::type_info& GetTypeInfo() const override { return typeid(CSGenericEvent0*); }
  void* GetObject() const override { return nullptr; }
  bool IsSame(const CGenericEventBase& other) const override {
    if (GetTypeInfo() != other.GetTypeInfo()) return false;
    return static_cast<const CSGenericEvent0&>(other).m_function == m_function;
  }
  CGenericEventBase* Clone() const override { return new CSGenericEvent0(m_function); }

 private:
  Function m_function;
};

template <class Ret, class A1, class A2>
class CSGenericEvent2 : public CGenericEventBase {
 public:
  using Function = Ret (*)(A1, A2);
  explicit CSGenericEvent2(Function function) : CGenericEventBase(2), m_function(function) {}

  void Call2(const CAnyContainer& a1, const CAnyContainer& a2) override {
    if (m_function != nullptr)
      m_function(detail::ReadArgument<A1>(a1), detail::ReadArgument<A2>(a2));
  }
  const std::type_info& GetTypeInfo() const override { return typeid(CSGenericEvent2*); }
  void* GetObject() const override { return nullptr; }
  bool IsSame(const CGenericEventBase& other) const override {
    if (GetTypeInfo() != other.GetTypeInfo()) return false;
    return static_cast<const CSGenericEvent2&>(other).m_function == m_function;
  }
  CGenericEventBase* Clone() const override { return new CSGenericEvent2(m_function); }

 private:
  Function m_function;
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
