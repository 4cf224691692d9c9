/*
 * Reads a recorded attempt from a temporary recording or a solution file into a list of actions,
 * and replays that list step by step through the mouse controller. LoadFromFile picks the reader
 * by ending; both readers fill the same members, which SaveToFile writes out again as XML, with a
 * checksum made from them. During play, Tick advances the frame counter, starts a slow preview of
 * the stroke at the front of the list, and takes due actions off the list for ReplayAction. The
 * controller must be set before actions fall due, or they are dropped. Paths named inside
 * recordings or from outside are resolved and held to fixed folders before they are opened.
 */
#include "tazzle_full/playback/cplaybackplayer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <system_error>
#include <utility>

#include "tazzle_full/drawing/cmousecontroller.h"
#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/playback/playbackchecksum.h"
#include "tazzle_full/scripting/clevelstats.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "tazzle_full/utils/scriptutils.h"
#include "tazzle_full/web/levelpicture.h"
#include "vemo/io/filereading.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/digest/digest.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/math/numbers.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

namespace fs = std::filesystem;

namespace {

// Written as the root's "version" attribute; Serialize does not look at it when reading.
const char kSolutionVersion[] = "1.2.0";
const char kRecordingsFolder[] = "data/recordings/";
const char kSolutionsFolder[] = "My Solutions";
// Strokes smaller than this on both sides appear at once, without a preview.
constexpr float kSmallestPreviewedStroke = 30.0f;
// A little under the 17 ms of a gameplay step, so a preview's time is slightly shorter than the
// wait it fills: 60 frames give 999 ms against 1020 ms of steps.
constexpr double kPreviewMsPerFrame = 16.666666;

// White space (line breaks included) off both ends.
std::string TrimBothEnds(const std::string& text) {
  const std::string blanks = " \t\r\n";
  const std::string::size_type first = text.find_first_not_of(blanks);
  // A text of nothing but blanks has no first character to keep and gives the empty text.
  if (first == std::string::npos) return std::string();
  const std::string::size_type last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// What stream extraction makes of the text (0 without leading digits).
template <class T>
T ToNumber(const std::string& text) {
  std::istringstream in(text);
  T value = 0;
  in >> value;
  // A number too large for T also sets the fail bit, so it reads as 0 and not as the clamped limit
  // that extraction stores.
  return in.fail() ? T(0) : value;
}

// Names come from files and from the player; their control characters are escaped so that a line
// break in a name cannot start a new log line.
void WarnRefused(const std::string& what, const std::string& name) {
  vemo::CLog::GetSingletonPtr()->Warning()
      << what << vemo::EscapeControlCharacters(name) << std::endl;
}

// The resolved path of `candidate` when it is a regular file of at most
// kMaxSolutionFileSize bytes inside the folder `root`; else the empty text.
std::string RegularFileInside(const std::string& candidate, const std::string& root) {
  std::error_code error;
  // Both paths are made canonical before they are compared, so links and ".." are already
  // resolved: a link inside the folder that leads out of it is judged by its target.
  const fs::path folder = fs::canonical(root, error);
  if (error) return std::string();
  const fs::path file = fs::canonical(candidate, error);
  if (error || !fs::is_regular_file(file, error) || error) return std::string();
  // On an error file_size returns the largest value of its type, so the size test refuses the file
  // as well.
  if (fs::file_size(file, error) > kMaxSolutionFileSize || error) return std::string();
  // The closing slash makes the prefix a whole folder name: with root "/a/rec", the file
  // "/a/rec2/x" does not pass.
  const std::string inside = folder.string() + "/";
  const std::string path = file.string();
  if (path.compare(0, inside.size(), inside) != 0) return std::string();
  return path;
}

// The mouse-path file a temporary recording names: only below the per-user
// "data/recordings/" folder, written relative ("data/recordings/...") or as
// the full path of older recordings.
std::string RecordedPathFile(const std::string& name) {
  const std::string root = vemo::GetWritePath(kRecordingsFolder);
  std::string candidate = name;
  if (name.empty() || name[0] != '/') {
    if (!vemo::StartsWith(kRecordingsFolder, name) || !vemo::IsSafeRelativeName(name))
      candidate.clear();
    else
      candidate = vemo::GetWritePath(name);
  }
  // Both forms of the name end in this check. For a full path it is the only one, as the tests
  // above look at relative names alone.
  const std::string path = candidate.empty() ? std::string() : RegularFileInside(candidate, root);
  if (path.empty()) WarnRefused("Refused file name: ", name);
  return path;
}

// The whole of a file the player hands over (recording, solution, level):
// a regular file of at most kMaxSolutionFileSize bytes. Anything else gives
// false, with the warning `what`, the reason and the name.
bool ReadPlayerFile(const std::string& fileName, const char* what, std::string* bytes) {
  const vemo::EOutsideRead result = vemo::ReadOutsideFile(fileName, kMaxSolutionFileSize, bytes);
  if (result == vemo::EOutsideRead::kRead) return true;
  // A missing file gives false without a warning from here; the other failures are logged with
  // their reason.
  if (result == vemo::EOutsideRead::kTooLarge)
    WarnRefused(std::string(what) + " refused, larger than 16 MB: ", fileName);
  else if (result != vemo::EOutsideRead::kMissing)
    WarnRefused(std::string(what) + " refused, " + vemo::DescribeOutsideRead(result) + ": ", fileName);
  return false;
}

// Cuts the bytes into lines at each line feed, as reading a stream line by
// line does: the text after the last line feed is a line when it is not
// empty. `visit` returns false to stop.
template <class Visit>
void ForEachLine(const std::string& bytes, Visit visit) {
  // "a\n\nb" is visited as "a", "" and "b", and "a\n" as "a" alone. A carriage return before the
  // line feed stays part of the line.
  std::string::size_type from = 0;
  while (from < bytes.size()) {
    std::string::size_type end = bytes.find('\n', from);
    if (end == std::string::npos) end = bytes.size();
    if (!visit(bytes.substr(from, end - from))) return;
    // After a last line without a line feed this is one past the size, which ends the loop.
    from = end + 1;
  }
}

// The byte keeps its value when the attribute does not read as a number from 0 to 255.
void ReadColorByte(const vemo::CXmlNode* node, const char* name, unsigned char* byte) {
  int value = 0;
  if (ReadIntAttribute(node, name, 0, 255, &value)) *byte = static_cast<unsigned char>(value);
}

}  // namespace

// Each channel is widened before its shift; left as a byte it would become a signed int, which an
// alpha of 128 or more shifted by 24 does not fit. The colour (1, 2, 3, 4) packs to 0x04030201, or
// 67305985.
unsigned int PackPlaybackColor(const vemo::CColor<unsigned char>& color) {
  return static_cast<unsigned int>(color.r) | static_cast<unsigned int>(color.g) << 8 |
         static_cast<unsigned int>(color.b) << 16 | static_cast<unsigned int>(color.a) << 24;
}

// The shifts bind tighter than the masks. A packed 0 comes back with alpha 0, which the replay
// takes as "no colour recorded".
vemo::CColor<unsigned char> UnpackPlaybackColor(unsigned int packed) {
  return vemo::CColor<unsigned char>(
      static_cast<unsigned char>(packed & 0xff), static_cast<unsigned char>(packed >> 8 & 0xff),
      static_cast<unsigned char>(packed >> 16 & 0xff), static_cast<unsigned char>(packed >> 24));
}

std::string GetPlayableSolutionPath(const std::string& name) {
  if (name.empty()) return std::string();
  // A file of the player's own solutions folder, named in full or relative
  // to the visible per-user folder.
  const std::string solutions = vemo::GetVisibleReadPath(kSolutionsFolder);
  // The solutions folder counts only when the lookup gave something other than the bare folder
  // name back. A name with a NUL inside skips this branch, since a C string path would end at the
  // NUL.
  if (solutions != kSolutionsFolder && name.find('\0') == std::string::npos) {
    std::string candidate = name;
    if (name[0] != '/')
      candidate = vemo::IsSafeRelativeName(name) ? vemo::GetVisibleReadPath(name) : std::string();
    if (!candidate.empty()) {
      const std::string path = RegularFileInside(candidate, solutions);
      if (!path.empty()) return path;
    }
  }
  // Failing the folder test above is not yet a refusal: the confined-name check has the last word.
  return GetConfinedReadPath(name);
}

CPlaybackPlayer::CPlaybackPlayer() = default;

// The statistics and the preview drawing are owned here through raw pointers; the mouse controller
// is only borrowed and is left alone.
CPlaybackPlayer::~CPlaybackPlayer() {
  ClearActions();
  delete m_levelStats;
  m_levelStats = nullptr;
  delete m_previewDrawing;
  m_previewDrawing = nullptr;
  m_previewSprite = nullptr;
}

void CPlaybackPlayer::ClearActions() {
  m_actions.clear();
}

vemo::CXmlNode* CPlaybackPlayer::GetLevelXml() {
  if (m_levelText.empty()) return nullptr;
  return vemo::XmlParseStringToTree(m_levelText);
}

// The record is allocated once and then overwritten in place, so a pointer from GetLevelStats
// stays valid over later calls.
void CPlaybackPlayer::SetLevelStats(const CLevelStats* stats) {
  if (stats == nullptr) return;
  if (m_levelStats == nullptr) m_levelStats = new CLevelStats;
  *m_levelStats = *stats;
}

// ---------------------------------------------------------------------------
// Reading and writing.

void CPlaybackPlayer::LoadFromFile(const std::string& fileName) {
  // Guards the subtraction below: with a two-character name it would wrap round and substr would
  // throw.
  if (fileName.size() < 3) return;
  const std::string ending = fileName.substr(fileName.size() - 3);
  if (ending == "tmp")
    LoadRecording(fileName);
  else if (ending == "xml")
    LoadSolution(fileName);
}

void CPlaybackPlayer::LoadRecording(const std::string& fileName) {
  // A second file on the same player replaces what the first one gave.
  ClearActions();
  // SaveToFile reads the level file only while this text is empty, so an old text left here would
  // be saved with the new recording.
  m_levelText.clear();
  std::string bytes;
  if (!ReadPlayerFile(fileName, "Recording", &bytes)) return;
  bool first = true;
  // The first line is the level's file name; each further line is type|frame|x|y, optionally
  // followed by the mouse-path file and the packed colour. "4|120|300|200" is a left click at
  // (300, 200) in frame 120.
  ForEachLine(bytes, [this, &first](const std::string& line) {
    if (first) {
      first = false;
      if (line.empty()) return false;
      m_levelFileName = line;
      return true;
    }
    const std::vector<std::string> parts = vemo::Split("|", line);
    // A line with fewer than four fields ends the reading; the actions before it are kept.
    if (parts.size() < 4) return false;
    CPlaybackAction action;
    action.type = ToNumber<int>(parts[0]);
    action.frame = ToNumber<unsigned int>(parts[1]);
    action.position = vemo::CVector2<int>(ToNumber<int>(parts[2]), ToNumber<int>(parts[3]));
    // An empty fifth field leaves the path null, as with a click that still carries a colour in
    // the sixth. A named file that is refused leaves an empty path object instead, so the action
    // is still handed on as a stroke.
    if (parts.size() > 4 && !parts[4].empty()) {
      action.mousePath = std::make_unique<CMousePath>();
      const std::string pathFile = RecordedPathFile(parts[4]);
      if (!pathFile.empty()) vemo::XmlLoadFromFile(action.mousePath.get(), pathFile);
    }
    if (parts.size() > 5) action.color = UnpackPlaybackColor(ToNumber<unsigned int>(parts[5]));
    m_actions.push_back(std::move(action));
    return true;
  });
  // Tick looks only at the front of the list, so the frames must ascend. The sort is stable
  // because actions of the same frame have to replay in the order they were recorded.
  std::stable_sort(
      m_actions.begin(), m_actions.end(),
      [](const CPlaybackAction& a, const CPlaybackAction& b) { return a.frame < b.frame; });
}

void CPlaybackPlayer::LoadSolution(const std::string& fileName) {
  m_levelText.clear();
  // Cleared first, so that a file refused below does not keep the result of an earlier load.
  m_checksumMatched = false;
  std::string bytes;
  if (!ReadPlayerFile(fileName, "Solution", &bytes)) return;
  // The level stands inside LevelData as nested markup: it is cut out of the
  // document before the rest is parsed.
  enum { kBefore, kInside, kAfter } state = kBefore;
  std::string document;
  std::string level;
  bool firstLevelLine = true;
  ForEachLine(bytes, [&](std::string line) {
    if (state == kAfter) {
      // Lines outside the level are joined without their line feeds; only the level text keeps its
      // line structure.
      document += line;
    } else if (line.find("<LevelData>") != std::string::npos) {
      // The lines that hold the opening and closing tags go into neither text, so the parsed
      // document has no LevelData element.
      state = kInside;
    } else if (line.find("</LevelData>") != std::string::npos) {
      state = kAfter;
    } else if (state == kInside) {
      // A flag and not a test for an empty text, because the first level line may itself be blank.
      if (!firstLevelLine) level += "\n";
      level += vemo::TrimWhiteSpace(line);
      firstLevelLine = false;
    } else {
      document += line;
    }
    return true;
  });
  // Takes off the line break that Serialize adds behind the level when it writes.
  m_levelText = TrimBothEnds(level);

  vemo::CXmlNode* root = vemo::XmlParseStringToTree(document);
  if (root != nullptr) {
    vemo::CXmlSerializer serializer(vemo::CXmlSerializer::kRead, root);
    // Fills the level name, statistics, stored checksum and actions. The comparison below needs
    // all of them and the level text, so it comes last.
    Serialize(&serializer);
    vemo::CXmlNode::DeleteNode(root);
  }
  m_checksumMatched = DecodePlaybackChecksum(m_encodedChecksum) == MakeChecksumText();
  if (!m_checksumMatched)
    vemo::CLog::GetSingletonPtr()->Error() << "Solution, checksum mismatch" << std::endl;
}

bool CPlaybackPlayer::SaveToFile(const std::string& fileName) {
  // The checksum covers the level text the file carries.
  if (m_levelText.empty()) m_levelText = ReadLevelFile(m_levelFileName);
  // Must follow the reading of the level text, which it digests, and precede the writing, which
  // stores the encoded result.
  m_encodedChecksum = EncodePlaybackChecksum(MakeChecksumText());
  return vemo::XmlSaveToFile(this, fileName, "Playback");
}

// A "png" level gives its text through LoadLevelTextFromPng, an "xml" one is read line by line
// below, and any other ending gives the empty text.
std::string CPlaybackPlayer::ReadLevelFile(const std::string& levelFile) {
  if (vemo::GetFileExtension(levelFile) == "png") return LoadLevelTextFromPng(levelFile);
  if (vemo::GetFileExtension(levelFile) != "xml") return std::string();
  std::string bytes;
  if (!ReadPlayerFile(levelFile, "Level", &bytes)) return std::string();
  std::string text;
  bool first = true;
  // The lines are trimmed and joined exactly as LoadSolution does with the lines inside LevelData,
  // so the text and its digest stay the same through saving and loading.
  ForEachLine(bytes, [&](std::string line) {
    if (!first) text += "\n";
    text += vemo::TrimWhiteSpace(line);
    first = false;
    return true;
  });
  return TrimBothEnds(text);
}

void CPlaybackPlayer::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  // Optional parts are left out when absent: without statistics no LevelStats child is written,
  // and the reading half then leaves m_levelStats as it is.
  if (serializer->IsWriting()) {
    vemo::CXmlNode* root = serializer->currentNode;
    root->AddAttribute("version", vemo::CAnyContainer(std::string(kSolutionVersion)));
    WriteEscapedText(serializer, "Level", m_levelFileName);
    if (m_levelStats != nullptr)
      WriteChild(serializer, "LevelStats",
                 [this](vemo::CXmlSerializer* child) { m_levelStats->Serialize(child); });
    // The level's own markup, unescaped, so that the file shows the level.
    vemo::CXmlNode* data = vemo::CXmlNode::CreateNode();
    data->SetName("LevelData");
    // DecodeEntities is a static flag shared by all nodes, so it is switched off just for this one
    // call and its earlier value put back.
    const bool decode = vemo::CXmlNode::DecodeEntities;
    vemo::CXmlNode::DecodeEntities = false;
    data->SetContent(m_levelText + "\n");
    vemo::CXmlNode::DecodeEntities = decode;
    root->AddChild(data);
    WriteEscapedText(serializer, "Checksum", m_encodedChecksum);
    for (CPlaybackAction& action : m_actions)
      WriteChild(serializer, "PlaybackData",
                 [&action](vemo::CXmlSerializer* child) { SerializeAction(&action, child); });
    return;
  }
  if (!serializer->IsReading()) return;
  ReadText(serializer, "Level", &m_levelFileName);
  if (serializer->HasChild("LevelStats")) {
    // Read into a fresh record, so that values the file lacks get their defaults and not those of
    // an earlier file.
    CLevelStats stats;
    ReadChild(serializer, "LevelStats",
              [&stats](vemo::CXmlSerializer* child) { stats.Serialize(child); });
    SetLevelStats(&stats);
  }
  ReadText(serializer, "Checksum", &m_encodedChecksum);
  ClearActions();
  // The actions stay in file order. MakeChecksumText runs over them in this order, so sorting them
  // before the comparison could turn a matching checksum into a mismatch.
  ReadEachChild(serializer, "PlaybackData", [this](vemo::CXmlSerializer* child) {
    CPlaybackAction action;
    SerializeAction(&action, child);
    m_actions.push_back(std::move(action));
  });
}

void CPlaybackPlayer::SerializeAction(CPlaybackAction* action, vemo::CXmlSerializer* serializer) {
  if (action == nullptr || serializer == nullptr || serializer->currentNode == nullptr) return;
  if (serializer->IsWriting()) {
    vemo::XmlBindAttribute(serializer, "time", &action->frame);
    vemo::XmlBindAttribute(serializer, "action", &action->type);
    vemo::XmlBindObject(serializer, "Position", &action->position);
    if (action->mousePath != nullptr)
      vemo::XmlBindObject(serializer, "MousePath", action->mousePath.get());
    AppendColorElement(serializer->currentNode, "Color", action->color, false);
    return;
  }
  if (!serializer->IsReading()) return;
  const vemo::CXmlNode* node = serializer->currentNode;
  int number = 0;
  // The frame is unsigned but is read through an int, hence the upper limit. A value that is
  // refused leaves the frame as it was, 0 for a new action.
  if (ReadIntAttribute(node, "time", 0, 2147483647, &number))
    action->frame = static_cast<unsigned int>(number);
  // The lowest int is written as a subtraction because the literal 2147483648 does not fit an int.
  if (ReadIntAttribute(node, "action", -2147483647 - 1, 2147483647, &number)) action->type = number;
  ReadChild(serializer, "Position", [action](vemo::CXmlSerializer* child) {
    const vemo::CXmlNode* at = child->currentNode;
    ReadIntAttribute(at, "x", -2147483647 - 1, 2147483647, &action->position.x);
    ReadIntAttribute(at, "y", -2147483647 - 1, 2147483647, &action->position.y);
  });
  // Binding needs an object to fill, so a path is made for every action and dropped again when
  // nothing came in. That keeps the path null for clicks.
  action->mousePath = std::make_unique<CMousePath>();
  vemo::XmlBindObject(serializer, "MousePath", action->mousePath.get());
  if (action->mousePath->IsEmpty()) action->mousePath.reset();
  // Channels missing from the file keep their 0; with alpha 0 the stroke is drawn in the
  // controller's own colour.
  ReadChild(serializer, "Color", [action](vemo::CXmlSerializer* child) {
    const vemo::CXmlNode* color = child->currentNode;
    ReadColorByte(color, "r", &action->color.r);
    ReadColorByte(color, "g", &action->color.g);
    ReadColorByte(color, "b", &action->color.b);
    ReadColorByte(color, "a", &action->color.a);
  });
}

// The parts are strung together without separators, in a fixed order: level name, level digest,
// statistics, then type and frame of each action. A stroke at frame 120 adds "2120". Changing the
// order or the set of fields makes the checksums of existing solution files mismatch. Positions,
// paths and colours do not enter.
std::string CPlaybackPlayer::MakeChecksumText() const {
  const std::string level = TrimBothEnds(m_levelText);
  std::ostringstream text;
  text << m_levelFileName << vemo::DigestString(level, 32);
  if (m_levelStats != nullptr) {
    const CLevelStats& s = *m_levelStats;
    text << s.time << s.drawn_objects << s.drawn_ropes << s.clicked_ball << s.drawn_pins
         << s.drawing_under_the_ball << s.erased_objects;
  }
  for (const CPlaybackAction& action : m_actions) text << action.type << action.frame;
  return text.str();
}

// ---------------------------------------------------------------------------
// The replay.

void CPlaybackPlayer::Tick() {
  // Counted up before anything else, so the first step after a restart is frame 1; an action
  // recorded at frame 0 replays in that step too.
  ++m_frame;
  const unsigned int now = m_frame;
  if (m_actions.empty()) return;
  const CPlaybackAction& next = m_actions.front();
  // Only the front action is considered, and only if it is a stroke: a click ahead of a stroke
  // holds the preview back until the click has been replayed.
  if (!m_previewing && m_previewCheckFrame < now && next.type == CPlaybackAction::kStroke) {
    const CMousePath* path = next.mousePath.get();
    if (path != nullptr && path->RectMax.x - path->RectMin.x < kSmallestPreviewedStroke &&
        path->RectMax.y - path->RectMin.y < kSmallestPreviewedStroke) {
      // Puts off the next look at this small stroke by 1000 frames. The delay does not carry over
      // to later strokes, because ReplayAction sets the check frame anew.
      m_previewCheckFrame += 1000;
    } else if (next.frame > now) {
      // A stroke due in this step is replayed at once below.
      StartPreview(next, now);
    }
  }
  // Less than or equal, in a loop: several actions of one frame all replay in the same step.
  while (!m_actions.empty() && m_actions.front().frame <= now) {
    // Moved out and erased before the replay, so that ReplayAction works on an action the list no
    // longer holds. The reference `next` must not be used from here on.
    CPlaybackAction action = std::move(m_actions.front());
    m_actions.erase(m_actions.begin());
    ReplayAction(action);
  }
}

void CPlaybackPlayer::StartPreview(const CPlaybackAction& stroke, unsigned int now) {
  m_previewing = true;
  delete m_previewDrawing;
  m_previewDrawing = nullptr;
  if (const CMousePath* path = stroke.mousePath.get()) {
    // The rectangle comes from the solution file: any float, held to the int
    // range.
    const vemo::CVector2<int> centre(
        vemo::TruncateToInt(path->RectMin.x + (path->RectMax.x - path->RectMin.x) * 0.5),
        vemo::TruncateToInt(path->RectMin.y + (path->RectMax.y - path->RectMin.y) * 0.5));
    vemo::CColor<unsigned char> color = stroke.color;
    // Without a recorded colour the stroke comes in the controller's colour.
    if (color.a == 0 && m_mouseController != nullptr) color = m_mouseController->GetDrawingColor();
    m_previewDrawing = new CTazzleDrawingData(path->PathPoints, color, centre);
  }
  // Tick calls this only for a stroke with frame > now, so the unsigned difference cannot wrap.
  const double frames = static_cast<double>(stroke.frame - now);
  // Limited as a double before the cast, since a frame far ahead would exceed the int range. A
  // stroke at frame 180 seen at frame 120 gives 999 ms; from 3601 frames ahead the limit of 60000
  // ms applies.
  m_lastPreviewTime = static_cast<int>(std::min(std::trunc(frames * kPreviewMsPerFrame),
                                                static_cast<double>(kMaxStrokePreviewTime)));
  // The game's own slow-drawing setting is put back after the preview's.
  const bool slowBefore = IsSlowDrawingOn();
  const int timeBefore = GetSlowDrawingTime();
  // Has to be set before CreateDrawing, so that the sprite is made with the preview's time; the
  // saved values return right after it.
  SetSlowDrawing(true, m_lastPreviewTime);
  m_previewSprite = m_previewDrawing != nullptr ? CreateDrawing(m_previewDrawing, 0, 1.0f)
                                                : vemo::CSmartPtr<vemo::CSprite>();
  SetSlowDrawing(slowBefore, timeBefore);
}

// Also fine without a running preview, as deleting a null pointer does nothing. Restart and
// ReplayAction rely on that.
void CPlaybackPlayer::EndPreview() {
  m_previewing = false;
  m_previewSprite = nullptr;
  delete m_previewDrawing;
  m_previewDrawing = nullptr;
}

// The action list is left alone: Tick has already erased what was replayed, so the rest goes on
// against a counter that starts again at 0.
void CPlaybackPlayer::Restart() {
  m_frame = 0;
  m_previewCheckFrame = 0;
  EndPreview();
}

void CPlaybackPlayer::ReplayAction(CPlaybackAction& action) {
  CMouseController* controller = m_mouseController;
  // Tick has already taken the action off the list, so without a controller it is lost and not
  // kept for later.
  if (controller == nullptr) return;
  const vemo::CVector2<float> at(static_cast<float>(action.position.x),
                                 static_cast<float>(action.position.y));
  switch (action.type) {
    case CPlaybackAction::kRightClick:
      // The move comes first so that the press and release happen at the recorded position.
      controller->MoveTo(at);
      controller->OnMouseButtonDown(4);
      controller->OnMouseButtonUp(4);
      break;
    case CPlaybackAction::kStroke:
      // Leaves only the switch: the preview is still ended below.
      if (action.mousePath == nullptr) break;
      if (action.color.a != 0) controller->SetDrawingColor(action.color);
      // The stored path does not carry the pin it started on: it is found
      // again as the press found it, so that pin-to-pin strokes stay ropes.
      if (!action.mousePath->PathPoints.empty() && controller->GetPhysics() != nullptr) {
        // The start is cut to whole pixels before the search, so 100.7 looks for a pin at 100.
        const vemo::CVector2<float> first = action.mousePath->PathPoints.front();
        const vemo::CVector2<float> world = CCamera::GetSingletonPtr()->ScreenToWorld(
            vemo::CVector2<float>(std::trunc(first.x), std::trunc(first.y)));
        action.mousePath->StartPin = controller->GetPhysics()->FindUserPinAt(
            world, CGlobalOptions::GetSingletonPtr()->gameplayOptions->ropeUserPinExtraRadius);
      }
      // Receives the preview's sprite, which is why EndPreview waits until after the switch.
      controller->CreateObjectFromRecordedPath(*action.mousePath, m_previewSprite);
      break;
    case CPlaybackAction::kLoadNextLevel:
      RunConsoleCommand("Game::LoadNextLevel()");
      break;
    case CPlaybackAction::kLeftClick:
      controller->MoveTo(at);
      controller->OnMouseButtonDown(1);
      controller->OnMouseButtonUp(1);
      break;
    case CPlaybackAction::kResetLevel:
      RunConsoleCommand("Game::Reset()");
      break;
    default:
      break;
  }
  EndPreview();
  // The next preview may begin only after a random pause. At frame 300 a draw of 45 gives 345, and
  // Tick's strict comparison lets the preview start at 346. The frame is read after the switch, so
  // if a console command restarted this player the pause counts from the new start.
  m_previewCheckFrame = m_frame + static_cast<unsigned int>(vemo::RandomInt(2, 120));
}

}  // namespace tazzle
