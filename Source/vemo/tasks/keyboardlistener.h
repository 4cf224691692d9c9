// IKeyboardListener: receives raw key events from the event bridge. For every
// key event the bridge first hands over the character (SetCharacter: 1 to 127
// for a printable key, 0 otherwise), then OnKeyDown or OnKeyUp with the
// platform's key code. The destructor unregisters the listener.
#pragma once

namespace vemo {

class IKeyboardListener {
 public:
  IKeyboardListener() = default;
  virtual ~IKeyboardListener();

  virtual void SetCharacter(signed char character) { m_character = character; }
  signed char GetCharacter() const { return m_character; }

  virtual void OnKeyDown(int keyCode) = 0;
  virtual void OnKeyUp(int keyCode) = 0;

 private:
  signed char m_character = 0;
};

}  // namespace vemo
