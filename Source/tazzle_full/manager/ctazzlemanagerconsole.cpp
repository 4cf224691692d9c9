/*
 * Runs console lines for the manager task. Each command object turns its parameters into a call on
 * the manager, the options, the web interface or a developer function, and returns an empty text,
 * which Execute reads as handled. The variables give scripts direct access to fields of the option
 * records. Applying the options runs the other way: stored values become script lines for the
 * application's shared console, not for this one. The option records must exist before the
 * constructor runs, because it takes the addresses of their fields.
 */
#include "tazzle_full/manager/ctazzlemanagerconsole.h"

#include <sstream>
#include <vector>

#include "tazzle_full/menus/cpopuphandler.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/web/cwebinterface.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/tasks/varref.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace tazzle {

using CConsoleImpl = CTazzleManagerTask::CConsoleImpl;

namespace {

// The values of a call from the second on, as texts.
std::vector<std::string> ArgumentTexts(vemo::CParameterList* parameters) {
  // Value 0 is skipped because it names the popup: a call with ("a", "b", "c") gives {"b", "c"}. A
  // null list or a lone name gives an empty vector.
  std::vector<std::string> texts;
  if (parameters == nullptr) return texts;
  for (int i = 1; i < parameters->GetCount(); ++i) texts.push_back(parameters->GetString(i));
  return texts;
}

int PopUpNumber(vemo::CParameterList* parameters) {
  // A missing list, an empty one or a first value that is not of type 1 gives 0 without a lookup.
  // COpenPopUpCmd passes that 0 on to OpenPopUp like any other number.
  if (parameters == nullptr || parameters->GetCount() == 0 || !parameters->IsType(0, 1)) return 0;
  return CTazzleManagerTask::GetPopUpIndex(parameters->GetString(0));
}

}  // namespace

// Splits the call into a sub-task name and the values meant for that sub-task. The work is in
// ExecuteWithParameters; plain Execute does nothing and returns the empty text.
class CConsoleImpl::CStartNewSubTaskCmd : public vemo::CConsoleCommand {
 public:
  explicit CStartNewSubTaskCmd(CTazzleManagerTask* owner) : m_owner(owner) {}
  std::string Execute() override { return std::string(); }
  std::string ExecuteWithParameters(vemo::CParameterList* parameters) override {
    std::string name;
    vemo::CParameterList rest;
    // Works on a copy, so that PopFront below does not take the name out of the caller's list.
    if (parameters != nullptr) rest = *parameters;
    // With ("menu", 3) the name becomes "menu" and 3 stays in rest. If the first value is not of
    // type 1, the name stays empty and the whole list is passed on.
    if (rest.GetCount() >= 1 && rest.IsType(0, 1)) {
      name = rest.GetString(0);
      rest.PopFront();
    }
    // A null pointer stands for "no values left". Otherwise the pointer leads to a local list that
    // ends with this call, so RequestSubTask must copy whatever it wants to keep.
    m_owner->RequestSubTask(name, rest.GetCount() > 0 ? &rest : nullptr);
    return std::string();
  }

 private:
  // Not owned and used without a null check: the manager has to outlive its commands.
  CTazzleManagerTask* m_owner;
};

class CConsoleImpl::CDevCreateThumbnailsCmd : public vemo::CConsoleCommand {
 public:
  std::string Execute() override {
    CreateLevelThumbnails();
    return std::string();
  }
};

class CConsoleImpl::CDevUpdateLevelMapCmd : public vemo::CConsoleCommand {
 public:
  std::string Execute() override {
    UpdateLevelMapData();
    return std::string();
  }
};

// Runs while this console is still executing the line; the lines it produces go to the shared
// console, so the two calls are nested but on different consoles.
class CConsoleImpl::CApplyGameOptionsCmd : public vemo::CConsoleCommand {
 public:
  std::string Execute() override {
    CConsoleImpl::ApplyGameOptions();
    return std::string();
  }
};

// Serves two console names: "OpenPopUp" is made with hard true and "OpenPopUpSoft" with false. The
// flag is fixed at construction and handed to the manager with each call.
class CConsoleImpl::COpenPopUpCmd : public vemo::CConsoleCommand {
 public:
  COpenPopUpCmd(CTazzleManagerTask* owner, bool hard) : m_owner(owner), m_hard(hard) {}
  std::string Execute() override { return std::string(); }
  std::string ExecuteWithParameters(vemo::CParameterList* parameters) override {
    m_owner->OpenPopUp(PopUpNumber(parameters), ArgumentTexts(parameters), m_hard);
    return std::string();
  }

 private:
  CTazzleManagerTask* m_owner;
  bool m_hard;
};

class CConsoleImpl::CClosePopUpCmd : public vemo::CConsoleCommand {
 public:
  explicit CClosePopUpCmd(CTazzleManagerTask* owner) : m_owner(owner) {}
  std::string Execute() override {
    // Without an open popup this does nothing. It asks the handler to close through
    // ClosePopUpWhenStill, whereas "EscPressed()" in Execute goes through the manager's
    // ClosePopUp.
    if (CPopUpHandler* handler = m_owner->GetPopUpHandler()) handler->ClosePopUpWhenStill();
    return std::string();
  }

 private:
  CTazzleManagerTask* m_owner;
};

class CConsoleImpl::CDragNDropFileCmd : public vemo::CConsoleCommand {
 public:
  explicit CDragNDropFileCmd(CTazzleManagerTask* owner) : m_owner(owner) {}
  std::string Execute() override { return std::string(); }
  std::string ExecuteWithParameters(vemo::CParameterList* parameters) override {
    // Stays empty when the first value is missing or not of type 1; OnFileDrop is called even then
    // and receives the empty path.
    std::string path;
    if (parameters != nullptr && parameters->GetCount() >= 1 && parameters->IsType(0, 1))
      path = parameters->GetString(0);
    m_owner->OnFileDrop(path);
    return std::string();
  }

 private:
  CTazzleManagerTask* m_owner;
};

class CConsoleImpl::CDownloadAndPlayLevelCmd : public vemo::CConsoleCommand {
 public:
  std::string Execute() override { return std::string(); }
  std::string ExecuteWithParameters(vemo::CParameterList* parameters) override {
    std::string id;
    // No type check here, unlike the commands above: whatever the first value is, its GetString
    // text becomes the id. Without a value the id stays empty.
    if (parameters != nullptr && parameters->GetCount() >= 1) id = parameters->GetString(0);
    CConsoleImpl::DownloadAndPlayLevel(id);
    return std::string();
  }
};

CConsoleImpl::CConsoleImpl(CTazzleManagerTask* owner)
    : m_owner(owner),
      m_startSubTask(new CStartNewSubTaskCmd(owner)),
      m_devCreateThumbnails(new CDevCreateThumbnailsCmd),
      m_devUpdateLevelMap(new CDevUpdateLevelMapCmd),
      m_applyGameOptions(new CApplyGameOptionsCmd),
      m_console(new vemo::CConsole),
      m_openPopUp(new COpenPopUpCmd(owner, true)),
      m_openPopUpSoft(new COpenPopUpCmd(owner, false)),
      m_closePopUp(new CClosePopUpCmd(owner)),
      m_dragNDropFile(new CDragNDropFileCmd(owner)),
      m_downloadAndPlayLevel(new CDownloadAndPlayLevelCmd) {
  vemo::CConsole& console = *m_console;
  // Covers lookups made by the console itself. The fixed texts compared in Execute, such as
  // "EscPressed()", still need their exact spelling.
  console.SetCaseSensitive(false);

  // The variables below keep pointers into these three records, so the records must stay at the
  // same addresses for as long as the console lives.
  CGlobalOptions* options = CGlobalOptions::GetSingletonPtr();
  COptionsDebug* debug = options->debugOptions;
  COptionsGameplay* gameplay = options->gameplayOptions;
  COptionsGame* game = options->gameOptions;
  using vemo::CVarRef;
  console.AddVariable(
      "debug_physicsShowCollisions",
      new CVarRef<bool>(&debug->physicsShowCollisions, "debug_physicsShowCollisions"));
  console.AddVariable("debug_physicsShowWireframeCollisions",
                      new CVarRef<bool>(&debug->physicsShowWireframeCollisions,
                                        "debug_physicsShowWireframeCollisions"));
  console.AddVariable(
      "debug_showScriptedLinesInLog",
      new CVarRef<bool>(&debug->showScriptedLinesInLog, "debug_showScriptedLinesInLog"));
  console.AddVariable("gameplay_mouseOnlyMenu",
                      new CVarRef<int>(&gameplay->mouseOnlyMenu, "gameplay_mouseOnlyMenu"));
  // Despite its "gameplay_" prefix, this variable is bound to the game record, not to the gameplay
  // record like its neighbours.
  console.AddVariable(
      "gameplay_touchpadControlsInUse",
      new CVarRef<bool>(&game->touchpadControlsInUse, "gameplay_touchpadControlsInUse"));
  console.AddVariable("gameplay_touchpadDoubleClickTime",
                      new CVarRef<unsigned int>(&gameplay->touchpadDoubleClickTime,
                                                "gameplay_touchpadDoubleClickTime"));
  console.AddVariable(
      "gameplay_ballClickForceInUse",
      new CVarRef<bool>(&gameplay->ballClickForceInUse, "gameplay_ballClickForceInUse"));
  console.AddVariable(
      "gameplay_ballClickForceAngular",
      new CVarRef<float>(&gameplay->ballClickForceAngular, "gameplay_ballClickForceAngular"));
  console.AddVariable(
      "gameplay_ballClickTimeout",
      new CVarRef<unsigned int>(&gameplay->ballClickTimeout, "gameplay_ballClickTimeout"));
  console.AddVariable(
      "gameplay_customCursorsInUse",
      new CVarRef<bool>(&gameplay->customCursorsInUse, "gameplay_customCursorsInUse"));
  console.AddVariable("gameplay_userPinsCanBeAttachedToTheBall",
                      new CVarRef<bool>(&gameplay->userPinsCanBeAttachedToTheBall,
                                        "gameplay_userPinsCanBeAttachedToTheBall"));
  console.AddVariable(
      "gameplay_rocketImpactThreshold",
      new CVarRef<float>(&gameplay->rocketImpactThreshold, "gameplay_rocketImpactThreshold"));
  console.AddVariable("gameplay_ropeInUse",
                      new CVarRef<bool>(&gameplay->ropeInUse, "gameplay_ropeInUse"));
  console.AddVariable(
      "gameplay_ropeUserPinExtraRadius",
      new CVarRef<float>(&gameplay->ropeUserPinExtraRadius, "gameplay_ropeUserPinExtraRadius"));
  console.AddVariable("debug_runAutomatedTests",
                      new CVarRef<bool>(&debug->runAutomatedTests, "debug_runAutomatedTests"));

  // The console gets plain pointers here, since the unique_ptr members own the commands. The
  // variables above are different: they are handed over and go with the console.
  console.AddCommand("StartSubTask", m_startSubTask.get());
  console.AddCommand("DevCreateThumbnails", m_devCreateThumbnails.get());
  console.AddCommand("DevUpdateLevelMap", m_devUpdateLevelMap.get());
  console.AddCommand("ApplyGameOptions", m_applyGameOptions.get());
  console.AddCommand("OpenPopUp", m_openPopUp.get());
  console.AddCommand("OpenPopUpSoft", m_openPopUpSoft.get());
  console.AddCommand("ClosePopUp", m_closePopUp.get());
  console.AddCommand("DragNDropFile", m_dragNDropFile.get());
  console.AddCommand("DownloadAndPlayLevel", m_downloadAndPlayLevel.get());
}

CConsoleImpl::~CConsoleImpl() {
  // The four commands first, then the console with its variables, then the
  // rest; the console never calls a command while it is being deleted.
  m_startSubTask.reset();
  m_devCreateThumbnails.reset();
  m_devUpdateLevelMap.reset();
  m_applyGameOptions.reset();
  // The five commands not reset here are destroyed after this body, as members in reverse order of
  // declaration.
  m_console.reset();
}

bool CConsoleImpl::IsOwnAssignment(const std::string& line) {
  // For "gameplay_ropeInUse = true" the text before the sign is trimmed to "gameplay_ropeInUse"
  // and looked up. In OpenPopUp("a=b") the sign is inside quotes, so the line is no assignment.
  const std::string::size_type equals = vemo::FindOutsideQuotes("=", line, 0);
  if (equals == std::string::npos) return false;
  std::string name = line.substr(0, equals);
  vemo::TrimWhiteSpace(name);
  if (name.empty()) return false;
  return m_console->FindVariable(name) != nullptr;
}

bool CConsoleImpl::Execute(const std::string& line) {
  // An option set through a variable of this console is done here: passed
  // on, the sub-task's console would take it for a variable of its own and
  // log the value as the answer of a failed script.
  const bool ownAssignment = IsOwnAssignment(line);
  // Every line runs here first, even one that turns out to belong to the sub-task; only the result
  // tells them apart. The popup keys below are therefore looked at after this console has tried
  // them.
  const std::string result = m_console->Execute(line, false);
  if (ownAssignment) return true;
  if (line == "DebugMemoryDump()") {
    vemo::CLog::GetSingletonPtr()->Error()
        << "DebugMemoryDump() - isnt' implemented in this build" << std::endl;
  } else if (line == "EscPressed()" && m_owner->GetPopUpHandler() != nullptr) {
    m_owner->ClosePopUp();
    return true;
  } else if (line == "EnterPressed()" && m_owner->GetPopUpHandler() != nullptr) {
    m_owner->PopUpEnterPressed();
    return true;
  }
  // An unhandled key press also ends here: without an open popup, "EscPressed()" is judged by its
  // result like any other line.
  return result.empty();
}

int CConsoleImpl::HeightForWidth(int width) {
  return COptionsGame::HeightForWidth(width);
}

namespace {

// The lines that put the window size, the fullscreen mode and the volumes of
// the record into effect; at start the fullscreen line only when the window
// is not in that mode already (each mode change makes a new video mode).
std::vector<std::string> WindowAndAudioLines(const COptionsGame* game, bool onlyChangedMode) {
  // Each line must keep the form "Task::Call(...)", because ApplyGameOptionsAtStart cuts the task
  // name from the text before "::". A width of 800 with a height of 600 gives
  // "Window::Resize(800,600)".
  const int width = game->resolution;
  const int height = game->WindowHeight();
  std::vector<std::string> lines;
  {
    std::ostringstream line;
    line << "Window::Resize(" << width << "," << height << ")";
    lines.push_back(line.str());
  }
  // If the window is already in the stored mode, onlyChangedMode true yields three lines and false
  // yields four.
  const bool modeDiffers = COptionsGame::WindowFullscreenMode() != game->fullscreen;
  if (!onlyChangedMode || modeDiffers)
    lines.push_back("Window::SetFullscreen(" + std::to_string(game->fullscreen) + ")");
  {
    std::ostringstream line;
    line << "Audio::SetEffectVolume(" << game->soundFxVolume << ")";
    lines.push_back(line.str());
  }
  {
    std::ostringstream line;
    line << "Audio::SetMusicVolume(" << game->musicVolume << ")";
    lines.push_back(line.str());
  }
  return lines;
}

void RunApplyLines(COptionsGame* game, const std::vector<std::string>& lines) {
  // The shared console is used because the manager's own one has no Window or Audio commands.
  // Results are dropped, so a line that reports a failure does not hold back the next. An empty
  // list still reaches the note below.
  vemo::CConsole* console = vemo::CApplicationFactory::GetSingletonPtr()->GetConsole();
  for (const std::string& line : lines) console->Execute(line, false);
  // From now on the file keeps the stored mode unless the window changes.
  game->NoteFullscreenApplied();
}

}  // namespace

void CConsoleImpl::ApplyGameOptions() {
  COptionsGame* game = CGlobalOptions::GetSingletonPtr()->gameOptions;
  // Passing false sends the fullscreen line even when the mode is unchanged, and no line is
  // filtered by whether its task exists. The downloader's line is appended last, so it runs after
  // the window and audio lines.
  std::vector<std::string> lines = WindowAndAudioLines(game, false);
  if (game->automaticUpdates)
    lines.push_back("StartTask( \"updatedownloader\", \"UpdateDownloader\" )");
  RunApplyLines(game, lines);
}

void CConsoleImpl::ApplyGameOptionsAtStart() {
  COptionsGame* game = CGlobalOptions::GetSingletonPtr()->gameOptions;
  vemo::CLog::GetSingletonPtr()->Debug()
      << "Applying the stored game options: " << game->resolution << " wide, fullscreen "
      << game->fullscreen << ", effects " << game->soundFxVolume << ", music "
      << game->musicVolume << std::endl;
  // A start without a window or audio task (a tool's script) sends those
  // tasks nothing.
  // A new player keeps the window that the start-up script opened.
  const bool stored = CGlobalOptions::GetSingletonPtr()->GameOptionsStored();
  std::vector<std::string> lines;
  for (const std::string& line : WindowAndAudioLines(game, true)) {
    // "Audio::SetMusicVolume(...)" gives "Audio"; the line is kept only if a task of that name is
    // running.
    const std::string task = line.substr(0, line.find("::"));
    // Only the resize is withheld when no options were stored. The mode and volume lines still go
    // out with the values the record holds.
    if (!stored && line.rfind("Window::Resize", 0) == 0) continue;
    if (vemo::CTaskFactory::GetSingletonPtr()->GetTask(task) != nullptr) lines.push_back(line);
  }
  RunApplyLines(game, lines);
}

void CConsoleImpl::DownloadAndPlayLevel(const std::string& id) {
  // Reached through the singleton, so the download command needs no pointer to the manager.
  CWebInterface::GetSingletonPtr()->DownloadAndPlayLevel(id);
}

}  // namespace tazzle
