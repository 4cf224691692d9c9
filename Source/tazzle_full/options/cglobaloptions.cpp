#include "tazzle_full/options/cglobaloptions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>

#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/io/keptaside.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

// Whether nothing at all stands at the path (not even a dangling link).
bool NothingAt(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) != 0 && errno == ENOENT;
}

template <class Record>
void ReadRecord(Record* record, const std::string& path) {
  if (record == nullptr) return;
  // A new player has no settings files yet: that is no fault, and the record
  // keeps its values. A file that is there but cannot be read is reported by
  // the parser.
  if (NothingAt(path)) {
    vemo::CLog::GetSingletonPtr()->Debug() << "No settings file yet: " << path << std::endl;
    return;
  }
  // A per-user settings file that cannot be read is kept aside before the
  // settings are written anew at the end.
  vemo::CXmlNode* root = vemo::XmlParseKeptFileToTree(path);
  vemo::XmlRead(root, record);
  vemo::CXmlNode::DeleteNode(root);
}

// The records keep their texts byte for byte in their trees (the snapshot
// too); the engine's writer writes every byte as it stands, so the file gets
// a copy whose texts hold XML's own characters as entities: a console line
// holding "<" or "&amp;" reads back whole.
template <class Record>
bool WriteRecord(Record* record, const std::string& path, const std::string& rootName) {
  if (record == nullptr) return false;
  vemo::CXmlNode* root = vemo::XmlWriteNode(record, rootName);
  vemo::CXmlNode* escaped = CopyXmlTree(root, true);
  vemo::CXmlNode::DeleteNode(root);
  const bool saved = vemo::XmlWriteTreeToFile(escaped, path);
  vemo::CXmlNode::DeleteNode(escaped);
  // The player's settings; the installed defaults are no file of theirs.
  if (!saved && vemo::IsInUserFolders(path)) vemo::NoteFileNotSaved(path);
  return saved;
}

// Reads the record from its default file, or creates that file from the
// record's current (built-in) values when it is missing.
template <class Record>
void ReadOrWriteDefaults(Record* record, const std::string& defaults, const std::string& root) {
  if (FileExists(defaults)) {
    ReadRecord(record, defaults);
    return;
  }
  const std::string folder = vemo::GetFolderFromPath(defaults);
  if (!folder.empty()) vemo::CreateFolder(folder);
  WriteRecord(record, defaults, root);
}

}  // namespace

bool FileExists(const std::string& path) {
  // Looked at, never opened: a FIFO in a file's place cannot hold the start.
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), R_OK) == 0;
}

CGlobalOptions::CGlobalOptions()
    : debugOptions(new COptionsDebug),
      gameplayOptions(new COptionsGameplay),
      gameOptions(new COptionsGame),
      gameplaySnapshot(nullptr) {
  using namespace optionfiles;
  ReadOrWriteDefaults(debugOptions, kDebugDefaults, kDebugRoot);
  ReadOrWriteDefaults(gameplayOptions, kGameplayDefaults, kGameplayRoot);
  ReadOrWriteDefaults(gameOptions, kGameDefaults, kGameRoot);
  m_gameOptionsStored = FileExists(vemo::GetReadPath(kGameSettings));
  Reload();
}

CGlobalOptions::~CGlobalOptions() {
  using namespace optionfiles;
  WriteDebugOptions(debugOptions, vemo::GetWritePath(kDebugSettings), kDebugRoot);
  WriteGameplayOptions(gameplayOptions, vemo::GetWritePath(kGameplaySettings), kGameplayRoot);
  WriteGameOptions(gameOptions, vemo::GetWritePath(kGameSettings), kGameRoot);
  delete debugOptions;
  delete gameplayOptions;
  delete gameOptions;
  debugOptions = nullptr;
  gameplayOptions = nullptr;
  gameOptions = nullptr;
  gameplaySnapshot.Release();
}

void CGlobalOptions::Reload() {
  using namespace optionfiles;
  vemo::CLog* log = vemo::CLog::GetSingletonPtr();
  log->Debug() << "Reloading CGlobalOptions" << std::endl;
  log->Debug() << "  game fullscreen: " << gameOptions->fullscreen << std::endl;

  ReadDebugOptions(debugOptions, vemo::GetReadPath(kDebugSettings));
  ReadGameplayOptions(gameplayOptions, vemo::GetReadPath(kGameplaySettings));
  ReadGameOptions(gameOptions, vemo::GetReadPath(kGameSettings));

  log->Debug() << "  game fullscreen: " << gameOptions->fullscreen << std::endl;
  log->Debug() << "Reloading CGlobalOptions done" << std::endl;

  vemo::CXmlNode* snapshot = vemo::XmlWriteNode(gameplayOptions, kGameplayRoot);
  gameplaySnapshot = snapshot;
}

void CGlobalOptions::RestoreGameplayOptions() {
  if (gameplaySnapshot.IsNull()) return;
  vemo::XmlRead(gameplaySnapshot.Get(), gameplayOptions);
}

void CGlobalOptions::SaveGameOptions() {
  WriteGameOptions(gameOptions, vemo::GetWritePath(optionfiles::kGameSettings),
                   optionfiles::kGameRoot);
}

void CGlobalOptions::ReadDebugOptions(COptionsDebug* record, const std::string& path) {
  ReadRecord(record, path);
}
void CGlobalOptions::ReadGameplayOptions(COptionsGameplay* record, const std::string& path) {
  ReadRecord(record, path);
}
void CGlobalOptions::ReadGameOptions(COptionsGame* record, const std::string& path) {
  ReadRecord(record, path);
}

bool CGlobalOptions::WriteDebugOptions(COptionsDebug* record, const std::string& path,
                                       const std::string& rootName) {
  return WriteRecord(record, path, rootName);
}
bool CGlobalOptions::WriteGameplayOptions(COptionsGameplay* record, const std::string& path,
                                          const std::string& rootName) {
  return WriteRecord(record, path, rootName);
}
bool CGlobalOptions::WriteGameOptions(COptionsGame* record, const std::string& path,
                                      const std::string& rootName) {
  return WriteRecord(record, path, rootName);
}

}  // namespace tazzle
