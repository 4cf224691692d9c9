/*
 * Turns one attempt at a level into a text log on disk and, after a win, feeds that log to a
 * CPlaybackPlayer that writes the solution file. BeginLevel has to come first: it sets the file
 * names and opens the descriptor, and without an open descriptor RecordAction drops its lines.
 * Clicks, strokes and level loads all end in RecordAction, stamped with the frame that Tick
 * counts. One flag, m_recordingWhole, is set when the recording opens and falls at the first
 * failed write; OnLevelCompleted checks it before it saves or registers anything.
 */
#include "tazzle_full/playback/cplaybackrecorder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <memory>
#include <sstream>
#include <vector>

#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/playback/cplaybackaction.h"
#include "tazzle_full/playback/cplaybackplayer.h"
#include "tazzle_full/progress/csolutionmanager.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/scripting/clevelstats.h"
#include "tazzle_full/scripting/cscriptedevents.h"
#include "tazzle_full/utils/clevelmetadata.h"
#include "vemo/io/keptaside.h"
#include "vemo/io/safesave.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

const char* const CPlaybackRecorder::kRecordingFile = "data/recordings/temp/current_recording.tmp";

namespace {

const char kMousePathPrefix[] = "data/recordings/temp/mouse_path_";
const char kFallbackSolutionName[] = "Solution";

// The hour is on the 12-hour clock, so 02:07 and 14:07 on 5 March 2024 both give "240305-0207".
// The text is 11 characters long with the dash at index 6, which IsSolutionLeftover relies on:
// change both together.
std::string DateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {0};
  std::strftime(text, sizeof text, "%y%m%d-%I%M", &local);
  return text;
}

// Empty text passes too, so callers have to check the length themselves.
bool AllDigits(const std::string& text) {
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Whether the name is "<name> - <yymmdd>-<hhmm>[<n>].xml.tmp".
bool IsSolutionLeftover(const std::string& name) {
  static const std::string kEnd = ".xml.tmp";
  static const std::string kDash = " - ";
  // The length test comes first because the subtraction in compare is unsigned and would wrap for
  // a shorter name.
  if (name.size() <= kEnd.size() || name.compare(name.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
    return false;
  const std::string stem = name.substr(0, name.size() - kEnd.size());
  // The last dash counts, so a " - " earlier in the name does no harm.
  const std::string::size_type dash = stem.rfind(kDash);
  if (dash == std::string::npos) return false;
  const std::string date = stem.substr(dash + kDash.size());
  // "Bridge - 240305-02071.xml.tmp" leaves the date "240305-02071": 12 characters, six digits, a
  // dash, then "0207" and the number 1. The minimum of 11 also keeps both substr calls and date[6]
  // inside the text.
  return date.size() >= 11 && date[6] == '-' && AllDigits(date.substr(0, 6)) &&
         AllDigits(date.substr(7));
}

}  // namespace

void RemoveSolutionLeftovers(const std::string& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  // Paths are collected first and removed after closedir, so the folder does not change while it
  // is being read.
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(listing))
    if (IsSolutionLeftover(entry->d_name)) leftovers.push_back(folder + "/" + entry->d_name);
  ::closedir(listing);
  for (const std::string& path : leftovers) {
    struct stat status;
    // lstat looks at the entry itself, so a link is judged, and then unlinked, as a link.
    // Directories and entries that have vanished meanwhile are passed over.
    if (::lstat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) continue;
    if (::unlink(path.c_str()) == 0)
      vemo::CLog::GetSingletonPtr()->Warning()
          << "Leftover of a solution's save removed: " << vemo::EscapeControlCharacters(path)
          << std::endl;
  }
}

// Works byte by byte: "Level #3: Up" becomes "Level 3 Up", and a non-ASCII UTF-8 character loses
// all its bytes. Slashes and dots go as well, so the result cannot lead into another folder. Only
// kept characters count towards the limit.
std::string FilterSolutionName(const std::string& name) {
  std::string kept;
  for (char c : name) {
    const bool allowed =
        c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (allowed && kept.size() < kMaxSolutionNameLength) kept += c;
  }
  // A name of blanks alone would make a file name of blanks.
  return kept.find_first_not_of(' ') == std::string::npos ? std::string() : kept;
}

CPlaybackRecorder::CPlaybackRecorder() = default;

CPlaybackRecorder::~CPlaybackRecorder() {
  CloseRecording();
  // Another listener may have taken the controller over since; that one is left in place. The
  // controller is dereferenced here, so it must still exist or have been replaced through
  // SetMouseController before.
  if (m_mouseController != nullptr && m_mouseController->listener == this)
    m_mouseController->listener = nullptr;
}

// Null detaches the recorder. A new controller's previous listener is simply replaced.
void CPlaybackRecorder::SetMouseController(CMouseController* controller) {
  if (m_mouseController != nullptr && m_mouseController != controller &&
      m_mouseController->listener == this)
    m_mouseController->listener = nullptr;
  m_mouseController = controller;
  if (controller != nullptr) controller->listener = this;
}

void CPlaybackRecorder::BeginLevel(const std::string& levelFile) {
  // Restart passes m_levelFileName itself, so levelFile may be this very member; it must not be
  // cleared before the header line is written below.
  m_levelFileName = levelFile;
  m_recordingFileName = vemo::GetWritePath(kRecordingFile);
  // The previous attempt's descriptor has to be closed before the member is overwritten, or it
  // would leak.
  CloseRecording();
  m_recordingFd = vemo::OpenUserFile(m_recordingFileName, vemo::UserFileOpening::kTruncate);
  m_recordingWhole = m_recordingFd >= 0;
  if (!m_recordingWhole)
    vemo::CLog::GetSingletonPtr()->Error()
        << "Recording refused, this attempt cannot be saved as a solution: "
        << vemo::EscapeControlCharacters(m_recordingFileName) << std::endl;
  // Does nothing when the opening failed. If this first line cannot be written, the attempt is no
  // longer whole.
  WriteRecordingLine(levelFile + '\n');
}

void CPlaybackRecorder::CloseRecording() {
  if (m_recordingFd >= 0) ::close(m_recordingFd);
  m_recordingFd = -1;
}

void CPlaybackRecorder::WriteRecordingLine(const std::string& line) {
  if (m_recordingFd < 0) return;
  if (!vemo::WriteAllBytes(m_recordingFd, line.data(), line.size())) {
    // Closing at the first failure keeps later actions from being appended behind a gap or half a
    // line.
    CloseRecording();
    m_recordingWhole = false;
    vemo::CLog::GetSingletonPtr()->Error()
        << "Recording broke off, this attempt cannot be saved as a solution: "
        << vemo::EscapeControlCharacters(m_recordingFileName) << std::endl;
  }
}

// A right click at (300, 200) in frame 120 gives the type number followed by "|120|300|200|": the
// path field stays, empty, so that a colour is always the sixth field.
void CPlaybackRecorder::RecordAction(int type, unsigned int frame,
                                     const vemo::CVector2<int>& position,
                                     const std::string& pathFile,
                                     const vemo::CColor<unsigned char>& color) {
  if (m_recordingFd < 0) return;
  std::ostringstream out;
  out << type << '|' << frame << '|' << position.x << '|' << position.y << '|' << pathFile;
  if (color.a != 0) out << '|' << PackPlaybackColor(color);
  out << '\n';
  WriteRecordingLine(out.str());
}

void CPlaybackRecorder::OnStrokeFinished(const CMousePath& path,
                                         const vemo::CColor<unsigned char>& color) {
  // The counter runs on across restarts, so within one recorder no attempt overwrites the stroke
  // files of an earlier one.
  ++m_strokeCounter;
  // The line names the file relative to the per-user folder, where a reader
  // looks for it.
  const std::string name = kMousePathPrefix + std::to_string(m_strokeCounter) + ".xml";
  CMousePath copy(path);
  // The save stands first in the condition, so it is tried for every stroke, while the error is
  // logged only when the attempt was whole until now. The action line below is written even then.
  if (!vemo::XmlSaveToFile(&copy, vemo::GetWritePath(name), "MousePath") && m_recordingWhole) {
    m_recordingWhole = false;
    vemo::CLog::GetSingletonPtr()->Error()
        << "A stroke of the recording could not be kept, this attempt cannot be saved as a "
           "solution: "
        << vemo::EscapeControlCharacters(name) << std::endl;
  }
  RecordAction(CPlaybackAction::kStroke, m_frame, vemo::CVector2<int>(0, 0), name, color);
}

void CPlaybackRecorder::OnRightClick(const vemo::CVector2<int>& point) {
  RecordAction(CPlaybackAction::kRightClick, m_frame, point, std::string(),
               vemo::CColor<unsigned char>());
}

void CPlaybackRecorder::OnLeftClick(const vemo::CVector2<int>& point) {
  RecordAction(CPlaybackAction::kLeftClick, m_frame, point, std::string(),
               vemo::CColor<unsigned char>());
}

void CPlaybackRecorder::Restart() {
  // An empty name means that BeginLevel has not run yet.
  if (!m_recordingFileName.empty())
    RecordAction(CPlaybackAction::kLoadNextLevel, m_frame, vemo::CVector2<int>(0, 0), std::string(),
                 vemo::CColor<unsigned char>());
  // BeginLevel leaves the frame count alone, so it goes back to 0 here.
  m_frame = 0;
  BeginLevel(m_levelFileName);
}

void CPlaybackRecorder::OnLevelLoad() {
  RecordAction(CPlaybackAction::kResetLevel, m_frame, vemo::CVector2<int>(0, 0), std::string(),
               vemo::CColor<unsigned char>());
}

void CPlaybackRecorder::OnLevelCompleted(CPhysicsTask* physicsTask) {
  // A level's own name comes from a file that players trade: it is filtered
  // like the level list's name before it becomes part of a file name.
  std::string name;
  if (physicsTask != nullptr && physicsTask->GetLevelMetaData() != nullptr)
    name = FilterSolutionName(physicsTask->GetLevelMetaData()->LevelName);
  if (name.empty())
    name = FilterSolutionName(CTazzleLevelList::GetSingletonPtr()->GetLevelName(m_levelFileName));
  if (name.empty()) name = FilterSolutionName(m_solutionName);
  if (name.empty()) name = kFallbackSolutionName;

  const std::string base =
      vemo::GetCheckedVisibleWritePath("My Solutions/" + name + " - " + DateText());
  vemo::CLog::GetSingletonPtr()->Debug() << "Saving solution to: " << base << std::endl;
  if (base.empty()) return;
  // Done before this save creates a temporary file of its own, whose name would match the pattern
  // too.
  RemoveSolutionLeftovers(vemo::GetFolderFromPath(base));
  const std::string file = vemo::GetUniqueFileName(base, "xml") + ".xml";

  // A recording with gaps would give a solution that replays something else,
  // or nothing: none is saved, and the player hears of it.
  if (!m_recordingWhole) {
    vemo::CLog::GetSingletonPtr()->Error()
        << "Solution not saved, its recording was refused or broke off: "
        << vemo::EscapeControlCharacters(file) << std::endl;
    vemo::NoteFileNotSaved(file);
    return;
  }
  CPlaybackPlayer player;
  player.LoadFromFile(m_recordingFileName);
  // Stays null without scripted events; the solution file is then still written, but not added to
  // the solution manager.
  std::unique_ptr<CLevelStats> record;
  if (physicsTask != nullptr && physicsTask->GetScriptedEvents() != nullptr) {
    const CLevelStats stats = *physicsTask->GetScriptedEvents()->GetLevelStats();
    player.SetLevelStats(&stats);
    // A separate copy, because the file names set below belong to the manager's record and not to
    // the statistics handed to the player.
    record.reset(new CLevelStats(stats));
    record->PlaybackFile = file;
    record->LevelFilename = m_levelFileName;
    record->withFileNames = true;
  }
  // Registered only once it is on disk: a solution that is nowhere is not
  // listed.
  if (!player.SaveToFile(file)) {
    vemo::NoteFileNotSaved(file);
    return;
  }
  // After a failed save the name of the last successful one remains.
  m_lastSolutionFile = file;
  if (record) CSolutionManager::GetSingletonPtr()->AddSolution(*record);
}

}  // namespace tazzle
