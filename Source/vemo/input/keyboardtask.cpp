/*
 * Turns the bind commands into key events and runs their lines later. A command call reaches Bind,
 * which reads the key, the line and the priority, wraps the line in a one-key or a combination
 * event and hands it to the keyboard singleton. When Update replays a transition that the event
 * fires on, the line goes to the application's shared console, while the commands themselves sit
 * in the console this task creates in Init.
 */
#include "vemo/input/keyboardtask.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

#include "vemo/input/keyboard.h"
#include "vemo/input/keynames.h"
#include "vemo/input/multikeyevent.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/tasks/variable.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

const CTaskPlugFactory::RegisterMaker<CTaskKeyboard> s_keyboardMaker("keyboard");

// Used when the third argument is absent or no number. An event starts out with the same value,
// but BindKey and BindKeys overwrite it.
constexpr int kDefaultPriority = 10;

void RunBoundLine(const std::string& line) {
  CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute(line, false);
}

// A console line bound to one key.
class CKeyEventCommand : public IKeyEvent {
 public:
  // The parameters come down first, the fields up first. Both are plain bools, so swapped
  // arguments would compile without complaint.
  CKeyEventCommand(bool firesOnKeyDown, bool firesOnKeyUp, std::string line)
      : m_firesOnKeyUp(firesOnKeyUp), m_firesOnKeyDown(firesOnKeyDown), m_line(std::move(line)) {}

  void Fire() override { RunBoundLine(m_line); }
  bool FiresOnKeyUp() const override { return m_firesOnKeyUp; }
  bool FiresOnKeyDown() const override { return m_firesOnKeyDown; }

 private:
  bool m_firesOnKeyUp;
  bool m_firesOnKeyDown;
  std::string m_line;
};

// A console line bound to a combination: it runs only while every key of the
// combination is down.
class CMultiKeyEventCommand : public CMultiKeyEvent {
 public:
  CMultiKeyEventCommand(std::vector<int> keyCodes, bool firesOnKeyDown, bool firesOnKeyUp,
                        std::string line)
      : CMultiKeyEvent(std::move(keyCodes)),
        m_firesOnKeyUp(firesOnKeyUp),
        m_firesOnKeyDown(firesOnKeyDown),
        m_line(std::move(line)) {}

  // The same event is registered under each key of the combination and the pressed key is marked
  // held before dispatch, so whichever key goes down last finds the set complete.
  void Fire() override {
    if (AllKeysDown()) RunBoundLine(m_line);
  }
  bool FiresOnKeyUp() const override { return m_firesOnKeyUp; }
  bool FiresOnKeyDown() const override { return m_firesOnKeyDown; }

 private:
  bool m_firesOnKeyUp;
  bool m_firesOnKeyDown;
  std::string m_line;
};

// The number truncated toward zero; numbers beyond the int range give
// `outside`, so that no conversion overflows.
int TruncateToInt(double number, int outside) {
  const double truncated = std::trunc(number);
  // Written as a negated range test so that NaN, for which both comparisons are false, also gives
  // `outside`. 2.9 becomes 2 and -2.9 becomes -2, while 3e9 gives `outside`.
  if (!(truncated >= static_cast<double>(std::numeric_limits<int>::min()) &&
        truncated <= static_cast<double>(std::numeric_limits<int>::max())))
    return outside;
  return static_cast<int>(truncated);
}

// KeyNameToCode, with a warning line for a text that names no key.
int CodeOfKeyName(const std::string& name) {
  const int code = KeyNameToCode(name);
  if (code == kNoKeyCode) {
    CLog::GetSingletonPtr()->Warning()
        << "Keyboard: \"" << EscapeControlCharacters(name)
        << "\" is no key name; the binding gets key code 0, which belongs to no named key"
        << std::endl;
  }
  return code;
}

}  // namespace

const char* const CTaskKeyboard::kBindErrorText =
    "[ERROR] You cannot bind unless you give us something to bind to something\n";

CTaskKeyboard::CBindCommand::CBindCommand(bool firesOnKeyDown, bool firesOnKeyUp)
    : m_firesOnKeyDown(firesOnKeyDown), m_firesOnKeyUp(firesOnKeyUp) {}

std::string CTaskKeyboard::CBindCommand::Execute() {
  return kBindErrorText;
}

std::string CTaskKeyboard::CBindCommand::ExecuteWithParameters(CParameterList* parameters) {
  // An empty answer means the binding was made.
  return Bind(parameters, m_firesOnKeyDown, m_firesOnKeyUp) ? std::string() : kBindErrorText;
}

CTaskKeyboard::CTaskKeyboard() = default;

CTaskKeyboard::~CTaskKeyboard() {
  // The console goes first: it was given pointers to the command members, which are destroyed only
  // after this body has run. Without a call to Init the pointer is null and nothing happens.
  delete m_console;
}

bool CTaskKeyboard::Init() {
  // A repeated Init keeps the console it already has.
  if (m_console == nullptr) m_console = CApplicationFactory::GetSingletonPtr()->CreateConsole();
  m_console->AddCommand("Bind", &m_bind);
  m_console->AddCommand("BindOnDown", &m_bindOnDown);
  m_console->AddCommand("BindOnUp", &m_bindOnUp);
  return true;
}

void CTaskKeyboard::Update() {
  CKeyboard::GetSingletonPtr()->Update();
}

void CTaskKeyboard::Exit() {}

unsigned int CTaskKeyboard::MillisecondsUntilWork() const {
  // Asking for the deadline must not create the keyboard, which GetSingletonPtr would do on first
  // access. Without a keyboard no transition can be queued.
  if (!CKeyboard::HasInstance()) return kNoDeadline;
  return CKeyboard::GetSingletonPtr()->HasQueuedTransitions() ? 0 : kNoDeadline;
}

bool CTaskKeyboard::ExecuteCommand(const std::string& line) {
  if (m_console == nullptr) return false;
  m_console->Execute(line, false);
  return true;
}

bool CTaskKeyboard::Bind(CParameterList* parameters, bool firesOnKeyDown, bool firesOnKeyUp) {
  if (parameters == nullptr || parameters->GetCount() < 2) return false;

  std::string keyName;
  // One past the last code marks "no key given". It survives when argument 0 is neither text nor
  // number, or is empty text, and the call is refused below.
  int keyCode = kKeyCodeCount;
  if (parameters->IsType(0, CVariable::kString)) {
    keyName = parameters->GetString(0);
  } else if (parameters->IsType(0, CVariable::kNumber)) {
    // Out-of-range numbers bind a code no key sends, as negative ones do.
    keyCode = TruncateToInt(parameters->GetNumber(0), -1);
  }

  if (!parameters->IsType(1, CVariable::kString)) return false;
  const std::string line = parameters->GetString(1);

  int priority = kDefaultPriority;
  if (parameters->GetCount() >= 3 && parameters->IsType(2, CVariable::kNumber)) {
    const double number = parameters->GetNumber(2);
    // A number beyond the int range is clamped to the nearer end, which keeps its place in the
    // firing order: -1e12 fires among the first, 1e12 among the last.
    priority = TruncateToInt(
        number, number < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max());
  }

  const bool isCombination = keyName.find(' ') != std::string::npos;
  if (!isCombination) {
    // A numeric key leaves keyName empty and keeps the code read above. It is not checked against
    // the table: a code outside 0 to 322 is bound, but the keyboard queues no transition for it.
    if (!keyName.empty()) {
      keyCode = CodeOfKeyName(keyName);
    } else if (keyCode == kKeyCodeCount) {
      return false;
    }
    CSmartPtr<IKeyEvent> event(new CKeyEventCommand(firesOnKeyDown, firesOnKeyUp, line));
    CKeyboard::GetSingletonPtr()->BindKey(keyCode, event, priority);
    return true;
  }

  std::vector<int> keyCodes;
  // "left_ctrl s" gives the codes 306 and 115. A part that names no key still adds its 0 to the
  // combination.
  for (const std::string& part : SplitOutsideQuotes(" ", keyName))
    keyCodes.push_back(CodeOfKeyName(part));
  // The codes are copied into the event, not moved, because BindKeys still needs the list. The
  // handles stored per key keep the event alive after this one goes out of scope.
  CSmartPtr<IKeyEvent> event(
      new CMultiKeyEventCommand(keyCodes, firesOnKeyDown, firesOnKeyUp, line));
  CKeyboard::GetSingletonPtr()->BindKeys(keyCodes, event, priority);
  return true;
}

}  // namespace vemo
