// CPopUpHandler: the open popups of one screen. It builds a popup from its
// number and a list of texts (OpenPopUp), or takes one made elsewhere
// (SetCurrentPopUp), slides the new popup in while the one before slides
// out, keeps the mouse away from every widget made before it (a screen-sized
// stop widget on the desktop), hands Esc and Enter to the current popup, and
// deletes each popup once it has left the screen. The owner updates it every
// frame and deletes it once IsFinished: after a close, when no popup is left,
// or at the first Update that finds it holding no popup at all (requests
// that opened nothing).
//
// What a caller must know:
//  - Update acts at most once every 17 ms of its timer, a child of the
//    application timer, so popups stand still while the window has no focus.
//  - A popup that is replaced while it is still sliding away, or that the
//    handler lets go of, is deleted only at a later Update, never inside the
//    call that replaced it: a button's line may open or close popups from
//    inside that button's click.
//  - SetCurrentPopUp takes ownership of the popup.
//  - Deleting the handler deletes its stop widget and its popups.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "tazzle_full/menus/ipopupwindow.h"
#include "vemo/utils/timer/timer.h"

namespace vemo::ui {
class CWidget;
}

namespace tazzle {

class CPopUpHandler : public IPopUpOwner {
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
    // A message box asking Yes or No: texts, the question, the line "Yes"
    // runs and the title (empty when not given).
    kQuestion = 13,
  };
  // The highest popup number; a larger one opens nothing.
  static constexpr unsigned int kLastPopUpType = 13;
  // The least time between two steps, in milliseconds of the handler's timer.
  static constexpr unsigned int kStepMilliseconds = 17;

  CPopUpHandler();
  virtual ~CPopUpHandler();
  CPopUpHandler(const CPopUpHandler&) = delete;
  CPopUpHandler& operator=(const CPopUpHandler&) = delete;

  virtual void Update();
  virtual bool IsFinished() const;
  // Esc: the current popup's OnEscPressed, then, when it stands still, it
  // slides out and the handler finishes once nothing is left.
  virtual void ClosePopUp();
  // The console line "ClosePopUp()": as Esc, but a popup still sliding in is
  // closed once it stands, so that a box a quick reply replaces never stays.
  void ClosePopUpWhenStill();
  // Enter: the current popup's OnEnterPressed, when it stands still.
  virtual void EnterPressed();

  void OpenPopUp(unsigned int type, const std::vector<std::string>& texts);
  void OpenPopUpWithTexts(unsigned int type, const std::string& first, const std::string& second);
  // Makes `popUp` (may be null) current and slides it in; the one that was
  // current slides out.
  void SetCurrentPopUp(IPopUpWindow* popUp);

  IPopUpWindow* GetCurrentPopUp() const { return m_current.Get(); }
  IPopUpWindow* GetPreviousPopUp() const { return m_previous.Get(); }
  // Null once the desktop deleted it.
  vemo::ui::CWidget* GetStopWidget() const { return m_stopWidget; }
  vemo::CTimer& GetTimer() { return m_timer; }

  // The name of a popup number ("popup_messagebox"), empty for an unknown one.
  static std::string GetPopUpName(int type);

  void OnPopUpDestroyed(IPopUpWindow* popUp) override;
  // The stop widget's report that it is being deleted.
  void ForgetStopWidget() { m_stopWidget = nullptr; }

 private:
  IPopUpWindow* BuildPopUp(unsigned int type, const std::vector<std::string>& texts);
  void DeleteRetired();

  bool m_finished = false;
  bool m_closing = false;
  vemo::CTimer m_timer;
  PopUpHandle m_current;
  PopUpHandle m_previous;
  // Popups let go of since the last Update: deleted at its start.
  std::vector<PopUpHandle> m_retired;
  vemo::ui::CWidget* m_stopWidget = nullptr;
};

}  // namespace tazzle
