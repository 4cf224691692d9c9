#include "tazzle_full/ui/cpopuphandler.h"

#include "tazzle_full/options/localizedtexts.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/utils/log/log.h"

namespace tazzle {

namespace {

struct NamedPopUp {
  int type;
  const char* name;
};

const NamedPopUp kPopUpNames[] = {
    {0, "popup_login"},           {1, "popup_connecting"},  {2, "popup_messagebox"},
    {3, "popup_upload"},          {4, "popup_timeplayed"},  {5, "popup_slideshow"},
    {6, "popup_options"},         {7, "popup_register"},    {10, "popup_offline"},
    {11, "popup_levelsolutions"}, {12, "popup_newstarbox"},
};

}  // namespace

CPopUpHandler::CPopUpHandler() = default;
CPopUpHandler::~CPopUpHandler() = default;

std::string CPopUpHandler::GetPopUpName(int type) {
  for (const NamedPopUp& entry : kPopUpNames)
    if (entry.type == type) return entry.name;
  return std::string();
}

void CPopUpHandler::OpenPopUp(int type, const std::vector<std::string>& arguments) {
  PopUp popUp;
  popUp.type = type;
  popUp.arguments = arguments;
  if (type == kMessageBox) {
    if (arguments.size() > 0) popUp.text = arguments[0];
    if (arguments.size() > 1) popUp.buttonScript = arguments[1];
    if (arguments.size() > 2) popUp.title = arguments[2];
  } else {
    popUp.title = GetPopUpName(type);
    popUp.text = GetLocalizedText("LOL_NOT_AVAILABLE_YET");
  }
  vemo::CLog::GetSingletonPtr()->Debug() << "Opened popup: " << GetPopUpName(type) << " (" << type
                                         << ") " << popUp.title << ": " << popUp.text << std::endl;
  m_popUps.push_back(popUp);
}

void CPopUpHandler::Update() {}

bool CPopUpHandler::IsFinished() const {
  return m_popUps.empty();
}

void CPopUpHandler::ClosePopUp() {
  if (!m_popUps.empty()) m_popUps.pop_back();
}

void CPopUpHandler::EnterPressed() {
  if (m_popUps.empty()) return;
  const PopUp top = m_popUps.back();
  if (top.type != kMessageBox || top.buttonScript.empty()) {
    ClosePopUp();
    return;
  }
  vemo::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute(top.buttonScript, false);
}

}  // namespace tazzle
