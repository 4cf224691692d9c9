// CGlobalOptions: the one object through which the game reads its settings.
// It owns the debug, gameplay and game records (never replaced, so a pointer
// to a record stays valid as long as the object lives) and an in-memory
// snapshot of the gameplay values as they were right after the last Reload.
//
// Files (relative names; "data/dev/" lies in the game's data tree):
// - defaults "data/dev/default_{debug,gameplay,game}options.xml", opened as
//   they stand from the working folder: read when present, else written from
//   the built-in defaults;
// - settings "data/dev/{debug,gameplay,game}options.xml", read through the
//   per-user read path and written to the per-user folder when the object is
//   destroyed (at program end), every key in record order, texts with XML's
//   own characters as entities. Writes go through a temporary file and a
//   rename; a file that cannot be written leaves an error line in the log
//   and the values in memory as they are.
//
// Construction reads the defaults and then runs Reload. The game task calls
// RestoreGameplayOptions first thing whenever it loads a level, so every level
// starts from the gameplay values of the last Reload. Main thread only.
#pragma once

#include <string>

#include "tazzle_full/utils/xmlnodedeletor.h"
#include "vemo/designpatterns/singleton/singleton.h"

namespace tazzle {

class COptionsDebug;
class COptionsGameplay;
class COptionsGame;

// True when the file is a regular file (or a link to one) that may be read.
// It is looked at, never opened.
bool FileExists(const std::string& path);

class CGlobalOptions : public vemo::CSingleton<CGlobalOptions> {
 public:
  CGlobalOptions();
  virtual ~CGlobalOptions();

  // Re-reads the three settings files (keys absent from a file keep their
  // values) and takes a new gameplay snapshot. Logs four debug lines.
  void Reload();
  // Puts the gameplay record back to the snapshot; the other records stay.
  void RestoreGameplayOptions();
  // Writes the game record alone to its per-user settings file.
  void SaveGameOptions();
  // Whether the player had a game settings file of their own when the
  // options were made: false for a new player, whose window is the one the
  // start-up script opened.
  bool GameOptionsStored() const { return m_gameOptionsStored; }

  // Readers parse the file and read the record from its root, whatever the
  // root's name. A missing file (a new player's) logs the debug line "No
  // settings file yet: " and the name; one that is there but cannot be read
  // gets the parser's error line.
  static void ReadDebugOptions(COptionsDebug* record, const std::string& path);
  static void ReadGameplayOptions(COptionsGameplay* record, const std::string& path);
  static void ReadGameOptions(COptionsGame* record, const std::string& path);
  // Writers replace the file with the record under the root name; false (and
  // an error line) when the file could not be written.
  static bool WriteDebugOptions(COptionsDebug* record, const std::string& path,
                                const std::string& rootName);
  static bool WriteGameplayOptions(COptionsGameplay* record, const std::string& path,
                                   const std::string& rootName);
  static bool WriteGameOptions(COptionsGame* record, const std::string& path,
                               const std::string& rootName);

  COptionsDebug* debugOptions;
  COptionsGameplay* gameplayOptions;
  COptionsGame* gameOptions;
  XmlTreeHandle gameplaySnapshot;

 private:
  CGlobalOptions(const CGlobalOptions&) = delete;
  CGlobalOptions& operator=(const CGlobalOptions&) = delete;
  bool m_gameOptionsStored = false;
};

// The relative names of the option files and their roots.
namespace optionfiles {
inline const char* const kDebugDefaults = "data/dev/default_debugoptions.xml";
inline const char* const kGameplayDefaults = "data/dev/default_gameplayoptions.xml";
inline const char* const kGameDefaults = "data/dev/default_gameoptions.xml";
inline const char* const kDebugSettings = "data/dev/debugoptions.xml";
inline const char* const kGameplaySettings = "data/dev/gameplayoptions.xml";
inline const char* const kGameSettings = "data/dev/gameoptions.xml";
inline const char* const kDebugRoot = "DebugOptions";
inline const char* const kGameplayRoot = "GameplayOptions";
inline const char* const kGameRoot = "GameOptions";
}  // namespace optionfiles

}  // namespace tazzle
