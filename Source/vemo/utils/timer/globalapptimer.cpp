/*
 * Turns window focus changes into Pause and Resume calls on the application timer singleton.
 */
#include "vemo/utils/timer/globalapptimer.h"

#include "vemo/tasks/eventbridge.h"

namespace vemo {

void CGlobalAppTimer::CGlobalAppFocusHandler::OnFocus(bool hasFocus) {
  m_hasFocus = hasFocus;
  // The handler keeps no pointer to its timer, so each event looks it up.
  CGlobalAppTimer* appTimer = CGlobalAppTimer::GetSingletonPtr();
  if (hasFocus) {
    appTimer->Resume();
  } else {
    appTimer->Pause();
  }
}

CGlobalAppTimer::CGlobalAppTimer() : CTimer(), m_focusHandler(new CGlobalAppFocusHandler) {
  CEventBridge::GetSingletonPtr()->AddWindowListener(m_focusHandler);
}

CGlobalAppTimer::~CGlobalAppTimer() {
  delete m_focusHandler;
}

}  // namespace vemo
