/*
 * Keeps a private console with the cursor and input-grab commands and runs routed lines in it.
 * Init builds the console and registers the commands, ExecuteCommand hands it a line, and Exit and
 * the destructor both free everything through DeleteConsole. Each pointer is nulled after its
 * delete, so those calls may follow one another in any order.
 */
#include "vemo/input/mousetask.h"

#include "vemo/input/mousetaskcommands.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/taskfactory.h"

namespace vemo {

namespace {

const CTaskPlugFactory::RegisterMaker<CTaskMouse> s_mouseMaker("mouse");

}  // namespace

CTaskMouse::CTaskMouse() = default;

CTaskMouse::~CTaskMouse() {
  DeleteConsole();
}

bool CTaskMouse::Init() {
  // A repeated Init would otherwise leak the earlier console and commands.
  DeleteConsole();
  m_console = CApplicationFactory::GetSingletonPtr()->CreateConsole();
  m_cursorHide = new CConsoleCommandCursorHide;
  m_cursorShow = new CConsoleCommandCursorShow;
  m_cursorChangeTo = new CConsoleCommandCursorChangeTo;
  m_captureInput = new CConsoleCommandCaptureInput;
  m_console->AddCommand("CursorHide", m_cursorHide);
  m_console->AddCommand("CursorShow", m_cursorShow);
  m_console->AddCommand("CursorChangeTo", m_cursorChangeTo);
  m_console->AddCommand("CaptureInput", m_captureInput);
  return false;
}

void CTaskMouse::Update() {}

void CTaskMouse::Exit() {
  DeleteConsole();
}

bool CTaskMouse::ExecuteCommand(const std::string& line) {
  if (m_console == nullptr) return false;
  m_console->Execute(line, false);
  return true;
}

void CTaskMouse::DeleteConsole() {
  // The console first: it refers to the commands.
  delete m_console;
  m_console = nullptr;
  // Deleting null does nothing, so this also works when Init never ran.
  delete m_cursorHide;
  m_cursorHide = nullptr;
  delete m_cursorShow;
  m_cursorShow = nullptr;
  delete m_cursorChangeTo;
  m_cursorChangeTo = nullptr;
  delete m_captureInput;
  m_captureInput = nullptr;
}

}  // namespace vemo
