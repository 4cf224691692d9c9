// IEventBase: the base of every receiver of ui events. HandleEvent takes an
// event of any type and routes it (a widget dispatches it through its
// subtree); the three On...Event operations are where a receiver reacts.
// A dying receiver leaves the dragged list and gives the keyboard back, so
// the global UI state never points at it.
#pragma once

namespace vemo::ui {

class IEvent;
class CMouseEvent;
class CKeyboardEvent;
class CFocusEvent;

class IEventBase {
 public:
  IEventBase() = default;
  virtual ~IEventBase();

  virtual bool HandleEvent(IEvent& event) = 0;
  virtual void OnMouseEvent(CMouseEvent& event);
  virtual void OnKeyboardEvent(CKeyboardEvent& event);
  virtual void OnFocusEvent(CFocusEvent& event);

 private:
  IEventBase(const IEventBase&) = delete;
  IEventBase& operator=(const IEventBase&) = delete;
};

}  // namespace vemo::ui
