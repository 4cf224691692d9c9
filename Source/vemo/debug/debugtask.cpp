#include "vemo/debug/debugtask.h"

#include <cmath>
#include <ostream>
#include <string>

#include "vemo/debug/consolewindow.h"
#include "vemo/debug/debugconsolewindow.h"
#include "vemo/gfx/font.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/lugui/guielement.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/systemfontloader.h"
#include "vemo/gfx/textsprite.h"
#include "vemo/input/playbackmouse.h"
#include "vemo/input/recordmouse.h"
#include "vemo/io/userfolders.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/consolecommand.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/tasks/variable.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

// The colour of the frame-rate text: a strong red reads on the game's light
// pages and on a dark screen alike.
const CColor<unsigned char> kRateInk(200, 32, 32, 255);
// The box's distance from the screen's top left corner.
constexpr int kRateInset = 4;

const char* const kRecordUsage =
    "RecordInput -command, requires atleast one parameter, the file recording is saved to.";
const char* const kPlaybackUsage =
    "PlaybackInput -command, requires atleast one parameter, the file recording is saved to.";
const char* const kBanAssertsUsage =
    "BanAsserts - command, need atleast on parameter. 1 = ban assert dialog box, 0 = allow "
    "assert dialog box.";

bool g_assertDialogBanned = false;
bool g_rateShownAtStart = true;
CTaskDebug::ConsoleWindowMaker g_consoleWindowMaker = nullptr;

void LogError(const char* text) {
  CLog::GetSingletonPtr()->Error() << text << std::endl;
}

// The commands act on the debug task that started last (none before).
class CConsoleCmdToggleConsole : public CConsoleCommand {
 public:
  std::string Execute() override {
    if (task != nullptr) task->ToggleConsole();
    return std::string();
  }
  CTaskDebug* task = nullptr;
};

// RecordInput and PlaybackInput: one text argument, the file's name.
class CInputDeviceCommand : public CConsoleCommand {
 public:
  CInputDeviceCommand(const char* usage, void (CTaskDebug::*start)(const std::string&))
      : m_usage(usage), m_start(start) {}

  std::string Execute() override {
    LogError(m_usage);
    return std::string();
  }
  std::string ExecuteWithParameters(CParameterList* parameters) override {
    if (parameters == nullptr || parameters->GetCount() == 0 ||
        !parameters->IsType(0, CVariable::kString) || task == nullptr) {
      LogError(m_usage);
      return std::string();
    }
    (task->*m_start)(parameters->GetString(0));
    return std::string();
  }
  CTaskDebug* task = nullptr;

 private:
  const char* m_usage;
  void (CTaskDebug::*m_start)(const std::string&);
};

class CConsoleCmdRecordInput : public CInputDeviceCommand {
 public:
  CConsoleCmdRecordInput() : CInputDeviceCommand(kRecordUsage, &CTaskDebug::StartRecording) {}
};

class CConsoleCmdPlaybackInput : public CInputDeviceCommand {
 public:
  CConsoleCmdPlaybackInput() : CInputDeviceCommand(kPlaybackUsage, &CTaskDebug::StartPlayback) {}
};

class CConsoleCmdBanAsserts : public CConsoleCommand {
 public:
  std::string Execute() override {
    LogError(kBanAssertsUsage);
    return std::string();
  }
  std::string ExecuteWithParameters(CParameterList* parameters) override {
    if (parameters == nullptr) return Execute();
    if (parameters->GetCount() == 0) return std::string();
    if (parameters->IsType(0, CVariable::kNumber)) {
      // Truncated toward zero: 0.9 allows the dialog, 2.7 bans it.
      g_assertDialogBanned = std::trunc(parameters->GetNumber(0)) != 0.0;
    } else {
      LogError(kBanAssertsUsage);
      g_assertDialogBanned = true;
    }
    return std::string();
  }
};

const CTaskPlugFactory::RegisterMaker<CTaskDebug> s_debugMaker("debug");

CConsoleCmdToggleConsole s_toggleConsole;
CConsoleCmdBanAsserts s_banAsserts;
CConsoleCmdRecordInput s_recordInput;
CConsoleCmdPlaybackInput s_playbackInput;

}  // namespace

CTaskDebug::CTaskDebug() : m_rateShown(g_rateShownAtStart), m_timer(CTimer::GetGlobalTimer()) {}

CTaskDebug::~CTaskDebug() {
  // Exit normally ran; a task deleted without it still lets go of all.
  Exit();
}

bool CTaskDebug::Init() {
  s_toggleConsole.task = this;
  s_recordInput.task = this;
  s_playbackInput.task = this;

  if (m_console == nullptr) {
    m_console = CApplicationFactory::GetSingletonPtr()->CreateConsole();
    m_console->AddCommand("ToggleConsole", &s_toggleConsole);
    m_console->AddCommand("BanAsserts", &s_banAsserts);
    m_console->AddCommand("RecordInput", &s_recordInput);
    m_console->AddCommand("PlaybackInput", &s_playbackInput);
  }

  BuildRateDisplay();
  return true;
}

void CTaskDebug::BuildRateDisplay() {
  // Surfaces need the graphics task's factory. A script may start this task
  // before the graphics task; the box is then built at the first update that
  // finds the factory.
  if (!m_rateShown || m_guiElement != nullptr || Gfx::GetFactory() == nullptr) return;
  auto* font = new CFont;
  // The built-in font is white, which the light pages of the game leave
  // unreadable (the backdrop's magenta is the colour key and shows nothing):
  // the box writes in red ink.
  CSystemFontLoader loader(font, kRateInk);
  auto* backdrop =
      new CSprite(Gfx::NewFilledBuffer(125, 25, CColor<unsigned char>(255, 0, 255, 255)));
  backdrop->SetAlpha(128);
  backdrop->SetZ(-5);
  m_rateText = new CTextSprite(font, 75, 20, backdrop);
  m_rateText->SetZ(-6);
  m_rateText->SetLayer(CScreenLayer::GetSingletonPtr());
  // Screen positions, whatever the camera of the screen beneath shows (a
  // level's camera would carry the box off the window), a few pixels in from
  // the corner: the game's window shows the screen scaled down, and the text
  // at the very edge reads as cut off.
  m_rateText->SetUseCamera(false);
  m_rateText->SetPosition(kRateInset, kRateInset);
  m_rateText->SetText("Fps: " + std::to_string(m_shownFrames));
  m_guiElement = new lugui::CGuiElement(m_rateText);
}

void CTaskDebug::Update() {
  if (m_consoleWindow != nullptr) {
    // A line may stop this task (which deletes the window) or any other;
    // the lines are copied out first and nothing of the task is used after
    // one that ended it.
    for (const std::string& line : m_consoleWindow->TakeTypedLines())
      CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute(line, true);
    if (IsDead()) return;
  }
  if (m_consoleWindow != nullptr && m_consoleWindow->IsCloseRequested()) m_consoleWindow->Toggle();
  if (m_guiElement == nullptr) BuildRateDisplay();

  ++m_frames;
  const unsigned int now = m_timer.GetMilliseconds();
  if (now - m_lastSample > 999) {
    m_shownFrames = m_frames;
    if (m_rateText != nullptr) m_rateText->SetText("Fps: " + std::to_string(m_shownFrames));
    m_frames = 0;
    m_lastSample = now;
  }

  if (m_inputDevice != nullptr) m_inputDevice->DoTheMagic();
}

unsigned int CTaskDebug::MillisecondsUntilWork() const {
  return m_inputDevice != nullptr ? 0 : kNoDeadline;
}

void CTaskDebug::Exit() {
  if (s_toggleConsole.task == this) s_toggleConsole.task = nullptr;
  // The device commands let go too, so that no command reaches a task that
  // has ended (its devices would never be stepped again).
  if (s_recordInput.task == this) s_recordInput.task = nullptr;
  if (s_playbackInput.task == this) s_playbackInput.task = nullptr;

  delete m_consoleWindow;
  m_consoleWindow = nullptr;
  // The element owns the text, and the text its backdrop.
  delete m_guiElement;
  m_guiElement = nullptr;
  m_rateText = nullptr;
  delete m_console;
  m_console = nullptr;
  ReplaceInputDevice(nullptr);
}

bool CTaskDebug::ExecuteCommand(const std::string& line) {
  if (m_console != nullptr) m_console->Execute(line, false);
  return true;
}

void CTaskDebug::ShowFrameRate(bool shown) {
  m_rateShown = shown;
  if (shown) {
    BuildRateDisplay();
    return;
  }
  // Gone, not hidden: the element would still take the clicks in its corner.
  delete m_guiElement;
  m_guiElement = nullptr;
  m_rateText = nullptr;
}

void CTaskDebug::ToggleConsole() {
  if (m_consoleWindow == nullptr) {
    m_consoleWindow = g_consoleWindowMaker != nullptr ? g_consoleWindowMaker() : new CConsoleWindow;
    if (m_consoleWindow == nullptr) return;
  }
  m_consoleWindow->Toggle();
}

void CTaskDebug::StartRecording(const std::string& name) {
  const std::string path = GetCheckedWritePath(name);
  if (path.empty()) {
    CLog::GetSingletonPtr()->Error()
        << "RecordInput: the name \"" << EscapeControlCharacters(name) << "\" is refused; nothing is recorded" << std::endl;
    return;
  }
  ReplaceInputDevice(nullptr);
  ReplaceInputDevice(new CRecordMouse(path));
}

void CTaskDebug::StartPlayback(const std::string& name) {
  // The per-user file of that name, else the installed one.
  const std::string path = GetCheckedReadPath(name);
  if (path.empty()) {
    CLog::GetSingletonPtr()->Error() << "PlaybackInput: the name \"" << EscapeControlCharacters(name)
                                     << "\" is refused; nothing is played back" << std::endl;
    return;
  }
  ReplaceInputDevice(nullptr);
  ReplaceInputDevice(new CPlaybackMouse(path));
}

void CTaskDebug::ReplaceInputDevice(ITaskRecordingDeviceImpl* device) {
  delete m_inputDevice;
  m_inputDevice = device;
}

void CTaskDebug::SetConsoleWindowMaker(ConsoleWindowMaker maker) {
  g_consoleWindowMaker = maker;
}

void CTaskDebug::SetFrameRateShownAtStart(bool shown) {
  g_rateShownAtStart = shown;
}

bool CTaskDebug::IsFrameRateShownAtStart() {
  return g_rateShownAtStart;
}

bool CTaskDebug::IsAssertDialogBanned() {
  return g_assertDialogBanned;
}

void CTaskDebug::SetAssertDialogBanned(bool banned) {
  g_assertDialogBanned = banned;
}

}  // namespace vemo
