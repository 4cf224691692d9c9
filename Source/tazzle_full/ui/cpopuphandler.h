// CPopUpHandler: the popups open above the running sub-task, newest on top.
// This is the plain handler the game ships for now: the message box (popup 2)
// holds its message, its title and one button that runs the button's script
// line; every other popup shows its name and a close button. Closing takes
// the newest popup away; the handler is finished once none is left.
//
// Arguments of the message box, in order: message, button script, title, and
// one more text that is not used here.
//
// Main thread only. The button script runs through the application console;
// it may close the popup, but it must not delete the handler while its own
// call is on the stack (the manager deletes handlers only in its Update).
#pragma once

#include <string>
#include <vector>

namespace tazzle {

class CPopUpHandler {
 public:
  enum PopUpType {
    kLogin = 0,
    kConnecting = 1,
    kMessageBox = 2,
    kUpload = 3,
    kTimePlayed = 4,
    kSlideshow = 5,
    kOptions = 6,
    kRegister = 7,
    kOffline = 10,
    kLevelSolutions = 11,
    kNewStarBox = 12,
  };

  struct PopUp {
    int type = 0;
    std::vector<std::string> arguments;
    std::string title;
    std::string text;
    std::string buttonScript;
  };

  CPopUpHandler();
  ~CPopUpHandler();
  CPopUpHandler(const CPopUpHandler&) = delete;
  CPopUpHandler& operator=(const CPopUpHandler&) = delete;

  void OpenPopUp(int type, const std::vector<std::string>& arguments);
  void Update();
  bool IsFinished() const;
  // Takes the newest popup away.
  void ClosePopUp();
  // The newest popup's button: the message box runs its script (or closes
  // when it has none), the others close.
  void EnterPressed();

  const std::vector<PopUp>& GetPopUps() const { return m_popUps; }

  // The name of a popup number ("popup_messagebox"), empty for an unknown one.
  static std::string GetPopUpName(int type);

 private:
  std::vector<PopUp> m_popUps;
};

}  // namespace tazzle
