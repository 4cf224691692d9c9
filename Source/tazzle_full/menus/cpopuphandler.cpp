#include "tazzle_full/menus/cpopuphandler.h"

#include <sstream>
#include <utility>

#include "tazzle_full/menus/cconnectingtobox.h"
#include "tazzle_full/menus/clevelsolutionswidget.h"
#include "tazzle_full/menus/cloginbox.h"
#include "tazzle_full/menus/cmessagebox.h"
#include "tazzle_full/menus/cnewstarbox.h"
#include "tazzle_full/menus/cofflinebox.h"
#include "tazzle_full/menus/coptionsbox.h"
#include "tazzle_full/menus/cregisterbox.h"
#include "tazzle_full/menus/cslideshow.h"
#include "tazzle_full/menus/cupload.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/scripting/clevelstats.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace tazzle {

namespace {

using Position = IPopUpWindow::Position;

struct NamedPopUp {
  int type;
  const char* name;
};

const NamedPopUp kPopUpNames[] = {
    {0, "popup_login"},           {1, "popup_connecting"},  {2, "popup_messagebox"},
    {3, "popup_upload"},          {4, "popup_timeplayed"},  {5, "popup_slideshow"},
    {6, "popup_options"},         {7, "popup_register"},    {10, "popup_offline"},
    {11, "popup_levelsolutions"}, {12, "popup_newstarbox"}, {13, "popup_question"},
};

// A sign-up coordinate: the number the text starts with, else 0.
float ReadCoordinate(const std::string& text) {
  std::istringstream in(text);
  float value = 0.0f;
  if (!(in >> value)) return 0.0f;
  return value;
}

// Screen-sized and of no use of its own: as the desktop's newest child it
// takes the mouse events of every widget made before it.
class CGuiStopEvents : public vemo::ui::CWidget {
 public:
  explicit CGuiStopEvents(CPopUpHandler* owner)
      : CWidget(vemo::ui::CDesktopWidget::GetSingletonPtr(), vemo::CRect<int>(0, 0, 1024, 768),
                false, "stop_events", ""),
        m_owner(owner) {
    myLayoutMode = 0;
  }
  ~CGuiStopEvents() override {
    if (m_owner != nullptr) m_owner->ForgetStopWidget();
  }
  void Detach() { m_owner = nullptr; }

 private:
  CPopUpHandler* m_owner;
};

IPopUpWindow* MakeMessageBox(const std::vector<std::string>& texts, const Position& out,
                             const Position& in) {
  if (texts.size() < 2) {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "CPopUpHandler - a message box needs a text and a command; none opened" << std::endl;
    return nullptr;
  }
  const std::string title = texts.size() > 2 ? texts[2] : GetLocalizedText("LOL_ERROR:");
  const std::string address = texts.size() > 3 ? texts[3] : std::string();
  return new CMessageBox(vemo::ui::CDesktopWidget::GetSingletonPtr(), texts[0], texts[1], title,
                         address, out, in);
}

}  // namespace

CPopUpHandler::CPopUpHandler() : m_timer(vemo::CGlobalAppTimer::GetSingletonPtr()) {
  // The fader of the screens behind would stay transparent for the handler's
  // whole life, so none is made.
  m_stopWidget = new CGuiStopEvents(this);
  vemo::ui::CDesktopWidget::GetSingletonPtr()->SetClampChildren(false);
}

CPopUpHandler::~CPopUpHandler() {
  if (m_stopWidget != nullptr) {
    auto* stop = static_cast<CGuiStopEvents*>(m_stopWidget);
    stop->Detach();
    m_stopWidget = nullptr;
    delete stop;
  }
  m_current = nullptr;
  m_previous = nullptr;
  m_current.Release();
  m_previous.Release();
  DeleteRetired();
}

std::string CPopUpHandler::GetPopUpName(int type) {
  for (const NamedPopUp& entry : kPopUpNames)
    if (entry.type == type) return entry.name;
  return std::string();
}

void CPopUpHandler::DeleteRetired() {
  // Taken out first: a popup's destructor reports back to this handler.
  std::vector<PopUpHandle> retired;
  retired.swap(m_retired);
  retired.clear();
}

void CPopUpHandler::Update() {
  DeleteRetired();
  // Requests that opened nothing leave a handler without a popup; it ends
  // rather than keep its stop widget over the screen.
  if (!m_current && !m_previous) {
    m_finished = true;
    return;
  }
  if (m_timer.GetDeltaMilliseconds() < kStepMilliseconds) return;
  m_timer.MarkUpdate();

  if (m_current) {
    // Its own update may replace or close it (a slide show's last line).
    m_current->Update();
    if (m_current && m_current->IsCloseRequested()) ClosePopUp();
  }
  if (m_previous) {
    m_previous->Update();
    if (m_previous && !m_previous->IsMoving()) m_previous = nullptr;
  }
  if (m_closing && !m_current && !m_previous) {
    m_finished = true;
    vemo::CLog::GetSingletonPtr()->Debug() << "Popups closed" << std::endl;
  }
}

bool CPopUpHandler::IsFinished() const {
  return m_finished;
}

void CPopUpHandler::ClosePopUp() {
  if (!m_current) return;
  m_current->OnEscPressed();
  if (m_current && !m_current->IsMoving()) {
    m_closing = true;
    SetCurrentPopUp(nullptr);
  }
}

void CPopUpHandler::ClosePopUpWhenStill() {
  if (m_current && m_current->IsMoving()) {
    // Update closes a popup that asked for it once it stands still.
    m_current->RequestClose();
    return;
  }
  ClosePopUp();
}

void CPopUpHandler::EnterPressed() {
  if (m_current && !m_current->IsMoving()) m_current->OnEnterPressed();
}

void CPopUpHandler::SetCurrentPopUp(IPopUpWindow* popUp) {
  if (m_current) {
    m_current->MoveOut();
    if (m_previous != m_current) {
      // The one still sliding away goes at the next Update, not inside this
      // call, which may come from one of its own buttons.
      if (m_previous) m_retired.push_back(std::move(m_previous));
      m_previous = m_current;
    }
  }
  if (popUp != m_current.Get()) m_current = popUp;
  if (m_current) {
    m_current->SetOwner(this);
    m_current->MoveIn();
  }
}

void CPopUpHandler::OnPopUpDestroyed(IPopUpWindow* popUp) {
  // Destroyed as a widget (its desktop went): the handles let go of it
  // without deleting it again (their deletor sees it being destroyed).
  if (m_current.Get() == popUp) m_current.Release();
  if (m_previous.Get() == popUp) m_previous.Release();
  for (PopUpHandle& retired : m_retired)
    if (retired.Get() == popUp) retired.Release();
}

void CPopUpHandler::OpenPopUpWithTexts(unsigned int type, const std::string& first,
                                       const std::string& second) {
  OpenPopUp(type, {first, second});
}

void CPopUpHandler::OpenPopUp(unsigned int type, const std::vector<std::string>& texts) {
  vemo::ui::CDesktopWidget::GetSingletonPtr()->SetClampChildren(false);
  if (type <= kLastPopUpType) {
    IPopUpWindow* made = BuildPopUp(type, texts);
    if (made != nullptr) {
      vemo::CLog::GetSingletonPtr()->Debug()
          << "Opened popup: " << GetPopUpName(static_cast<int>(type)) << " (" << type << ")"
          << std::endl;
      SetCurrentPopUp(made);
    }
  }
  m_closing = false;
}

IPopUpWindow* CPopUpHandler::BuildPopUp(unsigned int type, const std::vector<std::string>& texts) {
  const std::string first = !texts.empty() ? texts[0] : std::string();
  const std::string second = texts.size() > 1 ? texts[1] : std::string();
  vemo::ui::CWidget* desktop = vemo::ui::CDesktopWidget::GetSingletonPtr();
  const Position messageOut(251.0f, -300.0f);
  const Position messageIn(251.0f, 250.0f);
  switch (type) {
    case kTimePlayed: {
      const unsigned int played = vemo::CSingleton<CLevelStats>::GetSingletonPtr()->time;
      *vemo::CLog::GetSingletonPtr() << "Time: " << played << std::endl;
      return new CMessageBox(desktop, FormatTime(played), "Game::ClosePopUp()",
                             GetLocalizedText("LOL_TIME:"), std::string(), messageOut, messageIn);
    }
    case kSlideshow:
      return new CSlideShow(first);
    case kOptions:
      return new COptionsBox(desktop);
    case kNewStarBox:
      return new CNewStarBox(desktop);
    case kQuestion:
      if (texts.size() < 2) {
        vemo::CLog::GetSingletonPtr()->Warning()
            << "CPopUpHandler - a question needs a text and a command; none opened" << std::endl;
        return nullptr;
      }
      return new CMessageBox(desktop, first, second, texts.size() > 2 ? texts[2] : std::string(),
                             CMessageBox::Question());
    case kLogin:
      return new CLoginBox(desktop);
    case kConnecting:
      return new CConnectingToBox(desktop, first, second);
    case kUpload:
      return new CUpload(desktop, first);
    case kOffline:
      return new COfflineBox(desktop);
    case kLevelSolutions:
      return new CLevelSolutionsWidget(desktop, first, nullptr);
    case kRegister: {
      if (!first.empty() && !second.empty())
        return new CRegisterBox(desktop, ReadCoordinate(first), ReadCoordinate(second), true);
      return new CRegisterBox(desktop, CRegisterBox::kDefaultX, CRegisterBox::kDefaultY, false);
    }
    default:
      break;
  }
  return MakeMessageBox(texts, messageOut, messageIn);
}

}  // namespace tazzle
