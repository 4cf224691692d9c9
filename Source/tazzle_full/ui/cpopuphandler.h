// CPopUpHandler: the popups open above the running sub-task, newest on top.
// This is the plain handler the game ships for now. Each popup is a sheet of
// widgets on the widget desktop, centred on the screen: the message box
// (popup 2) shows its title, its message and one button that confirms it;
// every other popup shows its name and a close button. Closing takes the
// newest popup away; the handler is finished once none is left.
//
// Arguments of the message box, in order: message, button script, title, and
// a web address that is not used here. With fewer than two no box opens;
// with two the title is "Error:".
//
// Confirming the message box (its button or Enter) runs its script through
// the application console and then closes the box, unless the script closed
// it already; the other popups' buttons and Enter close them.
//
// What a caller must know:
//  - A button click is only noted while the widgets handle the press; it is
//    carried out at the handler's next Update, so no script runs, and no
//    popup is deleted, inside the widgets' own event handling.
//  - The widgets belong to the desktop while shown; when the desktop deletes
//    them (the UI task ended) the popup stays open without them.
// Main thread only. A script may close or open popups, but it must not delete
// the handler while its own call is on the stack (the manager deletes
// handlers only in its Update).
#pragma once

#include <string>
#include <vector>

namespace vemo::ui {
class CWidget;
}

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

  class CPopUpWindow;

  struct PopUp {
    int id = 0;
    int type = 0;
    std::vector<std::string> arguments;
    std::string title;
    std::string text;
    std::string buttonScript;
    std::string buttonText;
    // The sheet on the desktop; null once the desktop deleted it.
    CPopUpWindow* window = nullptr;
  };

  CPopUpHandler();
  ~CPopUpHandler();
  CPopUpHandler(const CPopUpHandler&) = delete;
  CPopUpHandler& operator=(const CPopUpHandler&) = delete;

  void OpenPopUp(int type, const std::vector<std::string>& arguments);
  // Carries out a button click noted since the last call.
  void Update();
  bool IsFinished() const;
  // Takes the newest popup away.
  void ClosePopUp();
  // Confirms the newest popup, as its button does.
  void EnterPressed();

  const std::vector<PopUp>& GetPopUps() const { return m_popUps; }
  // The widgets of a popup (its sheet; the title, text and button are its
  // children named "popup: title", "popup: text" and "popup: button"), null
  // when it has none.
  vemo::ui::CWidget* GetWindow(int index) const;

  // The name of a popup number ("popup_messagebox"), empty for an unknown one.
  static std::string GetPopUpName(int type);

  // The window's report that the desktop deletes it.
  void ForgetWindow(CPopUpWindow* window);

  // A popup its caller built (the level solutions). The handler owns it
  // from SetCurrentPopUp on (a second one replaces and deletes the first):
  // its Update, called from the handler's, glides it in and answers true
  // once it is closed, and the handler then deletes it; the handler is not
  // finished while it is there and deletes it when it goes. A popup deleted
  // by someone else drops out of the handler as it goes.
  class ICurrentPopUp {
   public:
    virtual ~ICurrentPopUp();
    virtual bool Update() = 0;

   private:
    friend class CPopUpHandler;
    CPopUpHandler* m_handler = nullptr;
  };
  void SetCurrentPopUp(ICurrentPopUp* popUp);
  ICurrentPopUp* GetCurrentPopUp() const { return m_current; }

 private:
  void BuildWindow(PopUp* popUp);
  // The popup's button: runs its script (message box) and closes it.
  void Confirm(int id);
  void Close(int id);
  int IndexOf(int id) const;

  std::vector<PopUp> m_popUps;
  int m_nextId = 1;
  ICurrentPopUp* m_current = nullptr;
};

}  // namespace tazzle
