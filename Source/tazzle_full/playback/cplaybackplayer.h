// CPlaybackPlayer: a recorded attempt at a level, read from a file and
// replayed. It reads both forms of a recording: the temporary recording that
// the recorder keeps while the player plays (".tmp": action lines plus one
// mouse-path file per stroke) and the solution file ("Playback" XML with the
// level's own text, the statistics, the actions and a checksum). Attached to
// the gameplay, it feeds each action to the gameplay's mouse controller in
// the fixed step it was recorded in, and shows a stroke being drawn before it
// falls due. The recorder also uses one, to turn its temporary recording into
// a solution file.
//
// What a caller must know:
// - Tick runs once per fixed gameplay step, after the physics step; an action
//   recorded at frame n is replayed in the step whose counter reaches n.
// - Without a mouse controller due actions are dropped and nothing happens.
// - A solution file, a temporary recording or a level read for its text is
//   refused, with a warning, when it is larger than kMaxSolutionFileSize or
//   is no regular file (a link to a device, a FIFO, a folder).
//   Its level is read by the level reader like any traded level.
// - The checksum is a corruption check: a mismatch is logged ("Solution,
//   checksum mismatch") and the solution still plays.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tazzle_full/playback/cplaybackaction.h"
#include "tazzle_full/playback/iplayback.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class CLevelStats;
class CTazzleDrawingData;

inline constexpr std::uintmax_t kMaxSolutionFileSize = 16u * 1024u * 1024u;

// The longest progressive preview of a stroke, in milliseconds.
inline constexpr int kMaxStrokePreviewTime = 60000;

// The path to open for a solution or recording named from outside (a console
// line, the command line): the name when the confined-name check accepts it,
// or, for a regular file inside the visible "My Solutions/" folder, its
// resolved path. Else the empty text, with a warning line.
std::string GetPlayableSolutionPath(const std::string& name);

class CPlaybackPlayer : public IPlayback {
 public:
  CPlaybackPlayer();
  ~CPlaybackPlayer() override;
  CPlaybackPlayer(const CPlaybackPlayer&) = delete;
  CPlaybackPlayer& operator=(const CPlaybackPlayer&) = delete;

  bool IsRecorder() override { return false; }
  std::string GetName() override { return std::string(); }
  // The carried level parsed, owned by the caller; null without one.
  vemo::CXmlNode* GetLevelXml() override;
  void BeginLevel(const std::string&) override {}
  void SetMouseController(CMouseController* controller) override { m_mouseController = controller; }
  void Tick() override;
  void Restart() override;
  void OnLevelCompleted(CPhysicsTask*) override {}
  void OnLevelLoad() override {}

  // By the name's last three characters, compared exactly: "tmp" reads a
  // temporary recording, "xml" a solution file; anything else nothing.
  void LoadFromFile(const std::string& fileName);
  void LoadRecording(const std::string& fileName);
  void LoadSolution(const std::string& fileName);
  // Writes the solution file through a temporary file and a rename; false
  // when it could not be written.
  bool SaveToFile(const std::string& fileName);

  void Serialize(vemo::CXmlSerializer* serializer);
  static void SerializeAction(CPlaybackAction* action, vemo::CXmlSerializer* serializer);

  std::string MakeChecksumText() const;
  // The level file's text for a solution: its lines without the white space
  // at their ends, joined by one line break. The empty text for a file that
  // cannot be read and for anything but an ".xml" file.
  static std::string ReadLevelFile(const std::string& levelFile);

  void ReplayAction(CPlaybackAction& action);

  // Copies the record (a null record changes nothing).
  void SetLevelStats(const CLevelStats* stats);
  const CLevelStats* GetLevelStats() const { return m_levelStats; }

  const std::vector<CPlaybackAction>& GetActions() const { return m_actions; }
  const std::string& GetLevelFileName() const { return m_levelFileName; }
  void SetLevelFileName(const std::string& name) { m_levelFileName = name; }
  const std::string& GetLevelText() const { return m_levelText; }
  void SetLevelText(const std::string& text) { m_levelText = text; }
  const std::string& GetEncodedChecksum() const { return m_encodedChecksum; }
  // Whether the last LoadSolution found the checksum it recomputed.
  bool ChecksumMatched() const { return m_checksumMatched; }

  unsigned int GetFrame() const { return m_frame; }
  bool IsPreviewing() const { return m_previewing; }
  unsigned int GetPreviewCheckFrame() const { return m_previewCheckFrame; }
  vemo::CSprite* GetPreviewSprite() const { return m_previewSprite.Get(); }
  // The time the last preview was started with, in milliseconds.
  int GetLastPreviewTime() const { return m_lastPreviewTime; }

 private:
  void ClearActions();
  void EndPreview();
  void StartPreview(const CPlaybackAction& stroke, unsigned int now);

  unsigned int m_frame = 0;
  CMouseController* m_mouseController = nullptr;
  std::vector<CPlaybackAction> m_actions;
  std::string m_levelFileName;
  CLevelStats* m_levelStats = nullptr;
  std::string m_levelText;
  std::string m_encodedChecksum;
  unsigned int m_previewCheckFrame = 0;
  bool m_previewing = false;
  vemo::CSmartPtr<vemo::CSprite> m_previewSprite;
  CTazzleDrawingData* m_previewDrawing = nullptr;
  int m_lastPreviewTime = 0;
  bool m_checksumMatched = false;
};

}  // namespace tazzle
