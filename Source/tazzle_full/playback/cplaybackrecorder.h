// CPlaybackRecorder: writes down what the player does in a level so that a
// won level can be saved as a solution and replayed. It listens to the
// gameplay's mouse controller (strokes, right and left clicks) and keeps the
// current attempt in a temporary recording in the hidden per-user folder
// ("data/recordings/temp/current_recording.tmp": the level file name, then
// one "|" line per action, each stroke's path in a "mouse_path_N.xml" file
// beside it). When the level is won it turns the recording into a solution
// file in the visible "My Solutions/" folder and adds the solution's record
// to the solution manager.
//
// What a caller must know:
// - The gameplay owns the recorder (IPlayback); the recorder is its
//   controller's listener while it lives and lets go of it when deleted.
// - Every level (re)load starts a new attempt: Restart empties the recording.
// - The recording is opened once per attempt, through vemo::OpenUserFile (a
//   FIFO or a link out of the game's folders there is refused with a log
//   line, and nothing is recorded), and each action line is written to it
//   with one call, so the recording on disk is complete up to the last
//   action.
// - An attempt whose recording was refused or broke off (the recording, a
//   line or a stroke's path could not be written) is no solution: a win then
//   saves and registers nothing, and the player is told that the solution
//   could not be saved (vemo/io/keptaside.h).
// - A solution is saved by the safe save; before it, temporary files that
//   killed saves left in "My Solutions/" (their names carry the minute of
//   their save, so no later save reuses them) are removed
//   (RemoveSolutionLeftovers).
// Main thread only.
#pragma once

#include <string>

#include "tazzle_full/drawing/cmousecontroller.h"
#include "tazzle_full/playback/iplayback.h"

namespace tazzle {

// The longest solution name of a file name, in characters.
inline constexpr std::size_t kMaxSolutionNameLength = 64;

// The name a solution file is given: only space, 0-9, A-Z and a-z kept, at
// most kMaxSolutionNameLength characters; empty when nothing is left.
std::string FilterSolutionName(const std::string& name);

// Removes from the folder the temporary files of solution saves that a kill
// left: entries named "<name> - <yymmdd>-<hhmm>[<n>].xml.tmp", as the recorder
// names its solutions, and nothing else. The entries themselves, never what a
// link among them names.
void RemoveSolutionLeftovers(const std::string& folder);

class CPlaybackRecorder : public IPlayback, public IMouseControllerListener {
 public:
  static const char* const kRecordingFile;

  CPlaybackRecorder();
  ~CPlaybackRecorder() override;
  CPlaybackRecorder(const CPlaybackRecorder&) = delete;
  CPlaybackRecorder& operator=(const CPlaybackRecorder&) = delete;

  bool IsRecorder() override { return true; }
  std::string GetName() override { return std::string(); }
  vemo::CXmlNode* GetLevelXml() override { return nullptr; }
  void BeginLevel(const std::string& levelFile) override;
  void SetMouseController(CMouseController* controller) override;
  void Tick() override { ++m_frame; }
  void Restart() override;
  void OnLevelCompleted(CPhysicsTask* physicsTask) override;
  void OnLevelLoad() override;

  void OnStrokeFinished(const CMousePath& path, const vemo::CColor<unsigned char>& color) override;
  void OnRightClick(const vemo::CVector2<int>& point) override;
  void OnLeftClick(const vemo::CVector2<int>& point) override;

  // Appends one action line to the temporary recording; the colour only
  // when its alpha is not 0.
  void RecordAction(int type, unsigned int frame, const vemo::CVector2<int>& position,
                    const std::string& pathFile, const vemo::CColor<unsigned char>& color);

  // The name the solution takes when the level has no name of its own
  // ("RecordingStart(name)").
  void SetSolutionName(const std::string& name) { m_solutionName = name; }
  const std::string& GetSolutionName() const { return m_solutionName; }

  unsigned int GetFrame() const { return m_frame; }
  const std::string& GetLevelFileName() const { return m_levelFileName; }
  const std::string& GetRecordingFileName() const { return m_recordingFileName; }
  // The solution file written last; empty before the first.
  const std::string& GetLastSolutionFile() const { return m_lastSolutionFile; }
  // Whether the attempt's recording is whole so far.
  bool IsRecordingWhole() const { return m_recordingWhole; }

 private:
  void CloseRecording();
  // Writes the line to the open recording; a failed write closes it.
  void WriteRecordingLine(const std::string& line);

  unsigned int m_frame = 0;
  int m_recordingFd = -1;
  bool m_recordingWhole = false;
  CMouseController* m_mouseController = nullptr;
  unsigned int m_strokeCounter = 0;
  std::string m_levelFileName;
  std::string m_recordingFileName;
  std::string m_solutionName;
  std::string m_lastSolutionFile;
};

}  // namespace tazzle
