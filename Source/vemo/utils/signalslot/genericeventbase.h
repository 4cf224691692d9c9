// CGenericEventBase: a callable bound to a function and, for member functions,
// to an object; what a signal connection calls. Arguments arrive as any-value
// containers and each concrete event converts them to its parameter types.
// A call with the wrong number of arguments does nothing. Two events are the
// same (IsSame) when they are of one class and call one function, whatever
// objects they are bound to: that is how a connection is matched to a named
// slot. Clone hands the caller a new event it must delete.
#pragma once

#include <typeinfo>

namespace vemo {

class CAnyContainer;

class CGenericEventBase {
 public:
  explicit CGenericEventBase(int argumentCount) : m_argumentCount(argumentCount) {}
  virtual ~CGenericEventBase() = default;

  virtual void Call0() {}
  virtual void Call1(const CAnyContainer& /*a1*/) {}
  virtual void Call2(const CAnyContainer& /*a1*/, const CAnyContainer& /*a2*/) {}
  virtual void Call3(const CAnyContainer& /*a1*/, const CAnyContainer& /*a2*/,
                     const CAnyContainer& /*a3*/) {}

  // The type information of a pointer to the event's own class.
  virtual const std::type_info& GetTypeInfo() const = 0;
  // The bound object (as the receiver's own class), or null.
  virtual void* GetObject() const = 0;
  // Rebinds a member event to another object of its class; `object` must
  // point at that class.
  virtual void SetObject(void* /*object*/) {}
  virtual bool IsSame(const CGenericEventBase& other) const = 0;
  virtual CGenericEventBase* Clone() const = 0;

  int GetArgumentCount() const { return m_argumentCount; }

 private:
  int m_argumentCount;
};

}  // namespace vemo
