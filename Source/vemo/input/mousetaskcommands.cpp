/*
 * Turns console commands into calls on the event bridge. Commands that need an argument check that
 * the first parameter exists and has the right type before reading it; when the check fails they
 * return an error text and leave the bridge alone. Cursor names become numbers through one table.
 */
#include "vemo/input/mousetaskcommands.h"

#include <cmath>
#include <ostream>

#include "vemo/tasks/eventbridge.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/variable.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

// The position in this table is the type number, so "cursor_hand" gives 4; inserting or reordering
// names renumbers the cursors.
const char* const kCursorNames[] = {
    "cursor_none",
    "cursor_arrow",
    "cursor_cross",
    "cursor_text",
    "cursor_hand",
    "cursor_busy",
    "cursor_resize_horizontal",
    "cursor_resize_vertical",
    "cursor_resize_diagonal1",
    "cursor_resize_diagonal2",
};

const char* const kNeedsCursorText =
    "[ERROR] Needs a parameter to define to what we change our cursor( like arrow, cross, text... "
    ")";
const char* const kUnknownCursorText = "[ERROR] Could not recognize your cursor type";
const char* const kNeedsNumberText = "[ERROR] Input need to be of number";

}  // namespace

int CursorTypeFromName(const std::string& name) {
  int type = 0;
  for (const char* cursorName : kCursorNames) {
    if (name == cursorName) return type;
    ++type;
  }
  // The name comes from a console line, so its control characters are escaped before they reach
  // the log.
  CLog::GetSingletonPtr()->Warning()
      << "CursorChangeTo: \"" << EscapeControlCharacters(name) << "\" is no cursor name; using cursor_none" << std::endl;
  return 0;
}

std::string CConsoleCommandCursorHide::Execute() {
  CEventBridge::GetSingletonPtr()->HideCursor();
  return std::string();
}

std::string CConsoleCommandCursorShow::Execute() {
  CEventBridge::GetSingletonPtr()->ShowCursor();
  return std::string();
}

std::string CConsoleCommandCursorChangeTo::Execute() {
  return kNeedsCursorText;
}

std::string CConsoleCommandCursorChangeTo::ExecuteWithParameters(CParameterList* parameters) {
  // Null is tested before the count, and the count before the type, so parameter 0 is examined
  // only when present. A string that is no cursor name passes, sets type 0 and still returns the
  // empty text.
  if (parameters == nullptr || parameters->GetCount() < 1 ||
      !parameters->IsType(0, CVariable::kString))
    return kUnknownCursorText;
  CEventBridge::GetSingletonPtr()->SetCursor(CursorTypeFromName(parameters->GetString(0)));
  return std::string();
}

std::string CConsoleCommandCaptureInput::Execute() {
  return kNeedsNumberText;
}

std::string CConsoleCommandCaptureInput::ExecuteWithParameters(CParameterList* parameters) {
  // Further parameters are ignored; a refused call leaves the grab as it was.
  if (parameters == nullptr || parameters->GetCount() < 1 ||
      !parameters->IsType(0, CVariable::kNumber))
    return kNeedsNumberText;
  // Truncated toward zero: 0.9 and -0.9 release, -1 and 2.7 grab.
  CEventBridge::GetSingletonPtr()->GrabInput(std::trunc(parameters->GetNumber(0)) != 0.0);
  return std::string();
}

}  // namespace vemo
