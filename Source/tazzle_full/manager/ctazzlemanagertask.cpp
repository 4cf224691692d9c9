#include "tazzle_full/manager/ctazzlemanagertask.h"

#include <algorithm>
#include <vector>

#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/editor/cleveleditortask.h"
#include "tazzle_full/gameplay/ctazzletask.h"
#include "tazzle_full/manager/ctazzlemanagerconsole.h"
#include "tazzle_full/menus/cpopuphandler.h"
#include "tazzle_full/menus/ctazzlemainmenutask.h"
#include "tazzle_full/menus/errorbox.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/presentation/blackfader.h"
#include "tazzle_full/presentation/ccameraanimator.h"
#include "tazzle_full/progress/csolutionmanager.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/web/cerrorinfo.h"
#include "tazzle_full/web/cwebfilecache.h"
#include "tazzle_full/web/levelpicture.h"
#include "vemo/gfx/gfx.h"
#include "vemo/io/filereading.h"
#include "vemo/io/keptaside.h"
#include "vemo/io/userfolders.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace tazzle {

namespace {

vemo::CTaskPlugFactory::RegisterMaker<CTazzleManagerTask> s_managerTaskMaker("tazzle");

// The manager that receives the game task's requests; one runs at a time.
CTazzleManagerTask* g_requestTarget = nullptr;

void QueueSubTaskRequest(vemo::CParameterList* request) {
  if (g_requestTarget == nullptr || request == nullptr) return;
  vemo::CParameterList rest(*request);
  std::string name;
  if (rest.GetCount() >= 1 && rest.IsType(0, 1)) {
    name = rest.GetString(0);
    rest.PopFront();
  }
  g_requestTarget->RequestSubTask(name, rest.GetCount() > 0 ? &rest : nullptr);
}

const char kLevelMarker[] = "<Level version=\"";
const char kPlaybackMarker[] = "<Playback version=\"";
const char kWebIdMarker[] = "WebId";

}  // namespace

const long long CTazzleManagerTask::kMaxDroppedFileSize = 64LL * 1024 * 1024;

// ---------------------------------------------------------------------------
// The task.

CTazzleManagerTask::CTazzleManagerTask() {
  SetName("AnonymousTask");
  SetPriority(10);
  CCamera::GetSingletonPtr();
}

CTazzleManagerTask::~CTazzleManagerTask() {
  delete m_console;
  m_console = nullptr;
  delete m_popUpHandler;
  m_popUpHandler = nullptr;
  delete m_subTask;
  m_subTask = nullptr;
  if (g_requestTarget == this) {
    g_requestTarget = nullptr;
    SetSubTaskSwitcher(nullptr);
  }
  if (m_listening) vemo::CEventBridge::GetSingletonPtr()->RemoveWindowListener(this);
}

bool CTazzleManagerTask::Init() {
  return InitWithParameters(nullptr);
}

bool CTazzleManagerTask::InitWithParameters(vemo::CParameterList* parameters) {
  // What a save at the end of the last run could not tell is told first.
  vemo::TakeFileNoticesOfLastRun(vemo::GetWritePath(vemo::kFileNoticesNote));
  CSolutionManager::GetSingletonPtr()->Load(vemo::GetReadPath(CSolutionManager::kFileName));
  LoadSolutionsFromDirectory(CSolutionManager::GetSingletonPtr(),
                             vemo::GetVisibleReadPath("My Solutions"));
  vemo::CEventBridge::GetSingletonPtr()->AddWindowListener(this);
  m_listening = true;
  PreloadFaderImages();
  m_userId = GetUserId();

  g_requestTarget = this;
  SetSubTaskSwitcher(&QueueSubTaskRequest);

  std::string name;
  std::unique_ptr<vemo::CParameterList> rest;
  vemo::CParameterList* passed = parameters;
  if (parameters != nullptr && parameters->GetCount() >= 1 && parameters->IsType(0, 1)) {
    name = parameters->GetString(0);
    rest.reset(new vemo::CParameterList(*parameters));
    rest->PopFront();
    passed = rest->GetCount() > 0 ? rest.get() : nullptr;
  }

  delete m_console;
  m_console = new CConsoleImpl(this);
  // The player's window size, fullscreen mode and volumes, before the first
  // picture of the sub-task.
  CConsoleImpl::ApplyGameOptionsAtStart();
  StartSubTask(name, passed);
  return true;
}

void CTazzleManagerTask::Update() {
  if (m_pendingSwitch) {
    m_pendingSwitch = false;
    const std::string name = m_pendingName;
    std::unique_ptr<vemo::CParameterList> parameters = std::move(m_pendingParameters);
    StartSubTask(name, parameters.get());
  }
  if (m_popUpHandler != nullptr) {
    // A handler that finishes in its update goes in the same frame.
    if (!m_popUpHandler->IsFinished()) m_popUpHandler->Update();
    if (m_popUpHandler->IsFinished()) {
      delete m_popUpHandler;
      m_popUpHandler = nullptr;
      if (m_subTask != nullptr && m_hardPopUp) m_subTask->OnResume();
    }
  }
  if (m_subTask != nullptr && !(m_popUpHandler != nullptr && m_hardPopUp)) m_subTask->Update();
  const std::vector<vemo::SFileNotice> notices = vemo::TakeFileNotices();
  m_keptAside.insert(m_keptAside.end(), notices.begin(), notices.end());
  if (!m_keptAside.empty() && m_popUpHandler == nullptr && m_subTask != nullptr &&
      !m_pendingSwitch) {
    OpenPopUp(CPopUpHandler::kMessageBox,
              {FileNoticeText(m_keptAside.front()), "Game::ClosePopUp();",
               GetLocalizedText("LOL_ERROR"), ""},
              true);
    m_keptAside.erase(m_keptAside.begin());
  }
}

unsigned int CTazzleManagerTask::MillisecondsUntilWork() const {
  if (m_pendingSwitch) return 0;
  unsigned int wait = kNoDeadline;
  if (m_popUpHandler != nullptr || !m_keptAside.empty()) wait = kEveryMillisecond;
  if (m_subTask != nullptr) wait = std::min(wait, m_subTask->MillisecondsUntilWork());
  return wait;
}

void CTazzleManagerTask::Exit() {
  // The shared levels on disk are remembered for the next run.
  CWebFileCache::Get()->Save();
  CSolutionManager::GetSingletonPtr()->Save(vemo::GetWritePath(CSolutionManager::kFileName));
  // What could not be told any more waits for the next start (the game's end
  // writes it down, after the last saves).
  vemo::PutBackFileNotices(m_keptAside);
  m_keptAside.clear();
  if (m_listening) {
    vemo::CEventBridge::GetSingletonPtr()->RemoveWindowListener(this);
    m_listening = false;
  }
  if (m_subTask != nullptr) {
    m_subTask->Exit();
  } else {
    delete m_console;
    m_console = nullptr;
  }
  // The fader's pictures go with the graphics in any case, so that no texture
  // outlives the graphics task.
  vemo::CLog::GetSingletonPtr()->Debug() << "Unloading fade images" << std::endl;
  StopBlackFader();
  UnloadFaderImages();
  // The preload also holds the brush pictures of the fade; they go as well.
  for (int i = 1; i <= 6; ++i)
    Gfx::UnloadImage("data/gfx/tazzle_brush_0" + std::to_string(i) + ".png");
}

void CTazzleManagerTask::OnPause() {
  if (m_subTask != nullptr) m_subTask->OnPause();
}

void CTazzleManagerTask::OnResume() {
  if (m_subTask != nullptr) m_subTask->OnResume();
}

bool CTazzleManagerTask::ExecuteCommand(const std::string& line) {
  if (m_console != nullptr && m_console->Execute(line)) return true;
  if (m_subTask != nullptr) return m_subTask->ExecuteCommand(line);
  return true;
}

void CTazzleManagerTask::OnResize(int, int) {}
void CTazzleManagerTask::OnFocus(bool) {}

void CTazzleManagerTask::StartSubTask(const std::string& name, vemo::CParameterList* parameters) {
  // The list may belong to the running sub-task's caller; it is copied first.
  std::unique_ptr<vemo::CParameterList> copy;
  if (parameters != nullptr) copy.reset(new vemo::CParameterList(*parameters));

  if (m_subTask != nullptr) m_subTask->Exit();
  GetGameCameraAnimator()->Stop();
  CMouseCursor::GetSingletonPtr()->ClearCursorStack();
  delete m_subTask;
  m_subTask = nullptr;

  vemo::CTask* made = nullptr;
  if (name == "Menu")
    made = new CTazzleMainMenuTask;
  else if (name == "Game")
    made = new CTazzleTask;
  else if (name == "Editor")
    made = new CLevelEditorTask;
  if (made == nullptr) {
    vemo::CLog::GetSingletonPtr()->Error()
        << "CTazzleTaskManager - couldnt create new task called: " << name << std::endl;
    return;
  }
  m_subTask = made;
  // A hard popup is open: the new sub-task is paused like the old one was, so
  // the resume at the popup's end is balanced.
  if (m_popUpHandler != nullptr && m_hardPopUp) m_subTask->OnPause();
  m_subTask->InitWithParameters(copy.get());
}

void CTazzleManagerTask::RequestSubTask(const std::string& name, vemo::CParameterList* parameters) {
  m_pendingSwitch = true;
  m_pendingName = name;
  m_pendingParameters.reset(parameters != nullptr ? new vemo::CParameterList(*parameters)
                                                  : nullptr);
}

void CTazzleManagerTask::SetSubTaskForTesting(vemo::CTask* task) {
  delete m_subTask;
  m_subTask = task;
}

// ---------------------------------------------------------------------------
// Popups.

int CTazzleManagerTask::GetPopUpIndex(const std::string& name) {
  static const struct {
    const char* name;
    int number;
  } kNames[] = {
      {"popup_login", 0},           {"popup_connecting", 1},  {"popup_messagebox", 2},
      {"popup_upload", 3},          {"popup_timeplayed", 4},  {"popup_slideshow", 5},
      {"popup_options", 6},         {"popup_register", 7},    {"popup_offline", 10},
      {"popup_levelsolutions", 11}, {"popup_newstarbox", 12}, {"popup_question", 13},
  };
  for (const auto& entry : kNames)
    if (name == entry.name) return entry.number;
  return 0;
}

void CTazzleManagerTask::OpenPopUp(int type, const std::vector<std::string>& arguments, bool hard) {
  // The logo's page would stand in front of the popup (a file dropped at
  // the start, a file kept aside): the menu comes at once.
  if (auto* menu = dynamic_cast<CTazzleMainMenuTask*>(m_subTask)) menu->ShowMenuUnderAPopUp();
  if (m_popUpHandler != nullptr) {
    m_popUpHandler->OpenPopUp(type, arguments);
    return;
  }
  if (m_subTask != nullptr && hard) m_subTask->OnPause();
  m_hardPopUp = hard;
  m_popUpHandler = new CPopUpHandler;
  m_popUpHandler->OpenPopUp(type, arguments);
}

void CTazzleManagerTask::ClosePopUp() {
  if (m_popUpHandler != nullptr) m_popUpHandler->ClosePopUp();
}

void CTazzleManagerTask::PopUpEnterPressed() {
  if (m_popUpHandler != nullptr) m_popUpHandler->EnterPressed();
}

// ---------------------------------------------------------------------------
// Dropped files.

int CTazzleManagerTask::RecogniseDroppedFile(const std::string& path) {
  const std::string extension = vemo::GetFileExtension(path);
  if (extension != "xml" && extension != "png") return 0;
  // Only a regular file is looked into, and it is opened without blocking:
  // a FIFO, folder or device dropped (or named by a link) is refused.
  std::string bytes;
  const vemo::EOutsideRead result =
      vemo::ReadOutsideFile(path, static_cast<std::size_t>(kMaxDroppedFileSize), &bytes);
  if (result == vemo::EOutsideRead::kTooLarge) {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "Dropped file too large to look into: " << vemo::EscapeControlCharacters(path) << std::endl;
    return 0;
  }
  if (result != vemo::EOutsideRead::kRead) {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "Dropped file refused, " << vemo::DescribeOutsideRead(result) << ": "
        << vemo::EscapeControlCharacters(path) << std::endl;
    return 0;
  }
  if (extension == "xml") {
    // Line by line: the first line that holds a marker decides.
    std::string::size_type from = 0;
    while (from < bytes.size()) {
      std::string::size_type end = bytes.find('\n', from);
      if (end == std::string::npos) end = bytes.size();
      const std::string line = bytes.substr(from, end - from);
      if (vemo::ContainsString(kLevelMarker, line)) return 1;
      if (vemo::ContainsString(kPlaybackMarker, line)) return 2;
      from = end + 1;
    }
    return 0;
  }
  const int length = static_cast<int>(bytes.size());
  if (vemo::ContainsBytes(kLevelMarker, bytes.data(), length)) return 1;
  if (vemo::ContainsBytes(kPlaybackMarker, bytes.data(), length)) return 2;
  if (vemo::ContainsBytes(kWebIdMarker, bytes.data(), length)) return 3;
  return 0;
}

void CTazzleManagerTask::OnFileDrop(const std::string& path) {
  const int kind = RecogniseDroppedFile(path);
  vemo::CLog::GetSingletonPtr()->Debug() << "Drag-n-dropped: " << vemo::EscapeControlCharacters(path) << ", "
                                          << kind << std::endl;
  if (kind == 1 && vemo::GetFileExtension(path) == "png") {
    // A level picture whose level cannot be read (a wrong checksum, a text
    // the reader refuses) would open an empty editor: the player is told.
    CErrorInfo error;
    if (LoadLevelTextFromPng(path, &error).empty()) {
      vemo::CLog::GetSingletonPtr()->Warning()
          << "Refused dropped level picture: " << vemo::EscapeControlCharacters(path) << std::endl;
      const std::string message =
          error.failed && !error.message.empty() ? error.message : GetLocalizedText("LOL_UNKNOWN_FILE_FORMAT!SORRY");
      OpenPopUp(CPopUpHandler::kMessageBox,
                {message, "Game::ClosePopUp();", GetLocalizedText("LOL_ERROR"), ""}, true);
      return;
    }
  }
  if (kind == 1) {
    vemo::CParameterList list;
    list.PushString(path);
    RequestSubTask("Editor", &list);
    return;
  }
  if (kind == 2) {
    vemo::CParameterList list;
    list.PushString(path);
    list.PushString("playback");
    RequestSubTask("Game", &list);
    return;
  }
  if (kind == 3) {
    const std::string id = ReadWebIdFromPng(path);
    if (IsValidWebId(id)) {
      CConsoleImpl::DownloadAndPlayLevel(id);
      return;
    }
    vemo::CLog::GetSingletonPtr()->Warning()
        << "Refused shared-level id in dropped file: " << vemo::EscapeControlCharacters(path) << std::endl;
  }
  OpenPopUp(CPopUpHandler::kMessageBox,
            {GetLocalizedText("LOL_UNKNOWN_FILE_FORMAT!SORRY"), "Game::ClosePopUp();",
             GetLocalizedText("LOL_ERROR"), ""},
            true);
}

}  // namespace tazzle
