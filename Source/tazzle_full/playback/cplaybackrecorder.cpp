#include "tazzle_full/playback/cplaybackrecorder.h"

#include <unistd.h>

#include <ctime>
#include <sstream>

#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/playback/cplaybackaction.h"
#include "tazzle_full/playback/cplaybackplayer.h"
#include "tazzle_full/progress/csolutionmanager.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/scripting/clevelstats.h"
#include "tazzle_full/scripting/cscriptedevents.h"
#include "tazzle_full/utils/clevelmetadata.h"
#include "vemo/io/safesave.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

const char* const CPlaybackRecorder::kRecordingFile = "data/recordings/temp/current_recording.tmp";

namespace {

const char kMousePathPrefix[] = "data/recordings/temp/mouse_path_";
const char kFallbackSolutionName[] = "Solution";

std::string DateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {0};
  std::strftime(text, sizeof text, "%y%m%d-%I%M", &local);
  return text;
}

}  // namespace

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
  if (m_mouseController != nullptr && m_mouseController->listener == this)
    m_mouseController->listener = nullptr;
}

void CPlaybackRecorder::SetMouseController(CMouseController* controller) {
  if (m_mouseController != nullptr && m_mouseController != controller &&
      m_mouseController->listener == this)
    m_mouseController->listener = nullptr;
  m_mouseController = controller;
  if (controller != nullptr) controller->listener = this;
}

void CPlaybackRecorder::BeginLevel(const std::string& levelFile) {
  m_levelFileName = levelFile;
  m_recordingFileName = vemo::GetWritePath(kRecordingFile);
  CloseRecording();
  m_recordingFd = vemo::OpenUserFile(m_recordingFileName, vemo::UserFileOpening::kTruncate);
  WriteRecordingLine(levelFile + '\n');
}

void CPlaybackRecorder::CloseRecording() {
  if (m_recordingFd >= 0) ::close(m_recordingFd);
  m_recordingFd = -1;
}

void CPlaybackRecorder::WriteRecordingLine(const std::string& line) {
  if (m_recordingFd < 0) return;
  if (!vemo::WriteAllBytes(m_recordingFd, line.data(), line.size())) CloseRecording();
}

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
  ++m_strokeCounter;
  // The line names the file relative to the per-user folder, where a reader
  // looks for it.
  const std::string name = kMousePathPrefix + std::to_string(m_strokeCounter) + ".xml";
  CMousePath copy(path);
  vemo::XmlSaveToFile(&copy, vemo::GetWritePath(name), "MousePath");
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
  if (!m_recordingFileName.empty())
    RecordAction(CPlaybackAction::kLoadNextLevel, m_frame, vemo::CVector2<int>(0, 0), std::string(),
                 vemo::CColor<unsigned char>());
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
  const std::string file = vemo::GetUniqueFileName(base, "xml") + ".xml";

  CPlaybackPlayer player;
  player.LoadFromFile(m_recordingFileName);
  if (physicsTask != nullptr && physicsTask->GetScriptedEvents() != nullptr) {
    const CLevelStats stats = *physicsTask->GetScriptedEvents()->GetLevelStats();
    player.SetLevelStats(&stats);
    CLevelStats record(stats);
    record.PlaybackFile = file;
    record.LevelFilename = m_levelFileName;
    record.withFileNames = true;
    CSolutionManager::GetSingletonPtr()->AddSolution(record);
  }
  if (player.SaveToFile(file)) m_lastSolutionFile = file;
}

}  // namespace tazzle
