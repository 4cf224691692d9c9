// The option records and the options object: what fresh files hold, in which
// order; where settings are read from and written to; the gameplay snapshot;
// the Reload log; reading partial, reordered and foreign files; failed writes.
// The shipped default files are compared with what fresh records write; run
// with TAZZLE_WRITE_DEFAULT_OPTIONS=1 to regenerate them from the records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/xml/xmlfile.h"

namespace {

using tazzle::CGlobalOptions;
using tazzle_test::CGameTestEnvironment;
using tazzle_test::CLogRecorder;
using vemo_test::ReadFile;
using vemo_test::WriteFile;

// ReadTree results are compared with this list as whole vectors, so a renamed, moved, added or
// dropped key fails the test. A new debug option needs its key here at the position where the
// writer puts it, and the count of 13 in the first test changes with it.
const std::vector<std::string> kDebugKeys = {"runningDebug",
                                             "physicsShowWireframeCollisions",
                                             "physicsCollisionsRotateBalls",
                                             "physicsShowCollisions",
                                             "showScriptedLinesInLog",
                                             "physicsPrintOutImpactInfo",
                                             "runAutomatedTests",
                                             "saveDrawnDrawings",
                                             "logSkippingFrames",
                                             "automaticRecording",
                                             "mapEditing",
                                             "mapEditingRedrawConnections",
                                             "mapCreateIslandPng"};

const std::vector<std::string> kGameKeys = {"fullscreen",     "resolution",
                                            "resolutionY",    "soundFxVolume",
                                            "musicVolume",    "automaticUpdates",
                                            "playOffline",    "showWelcomeMessage",
                                            "registeredUser", "touchpadControlsInUse",
                                            "language"};

// The length matters in two places: the first test expects 60 keys, and the snapshot test expects
// 60 children under the root of the snapshot tree. Both numbers have to follow when a gameplay
// option is added or removed.
const std::vector<std::string> kGameplayKeys = {"screenWidth",
                                                "screenHeight",
                                                "userPinMaxWidths",
                                                "userPinsCanBeAttachedToTheBall",
                                                "userPinsCanBeAttachedToBackground",
                                                "userPinInGameRadius",
                                                "userPinsAttachToMultipleBodies",
                                                "showUserPinsAtSinglePointWallpins",
                                                "wallPinInGameRadius",
                                                "useTheRightMouseButton",
                                                "touchpadDoubleClickTime",
                                                "mouseOnlyMenu",
                                                "mouseOnlyMenuExecute",
                                                "drawingAnimationDuration",
                                                "physicsLineBoxThickness",
                                                "physicsDefaultDensity",
                                                "physicsDefaultRestitution",
                                                "physicsWorldWidth",
                                                "physicsWorldHeight",
                                                "physicsDoHollowObjectsIfSomethingIsInside",
                                                "physicsDoHollowObjectsInEditor",
                                                "editorSelectionBuffer",
                                                "editorZoomCamera",
                                                "editorZoomInTime",
                                                "editorZoomOutTime",
                                                "editorUndoHistorySize",
                                                "forcePinBuffer",
                                                "normalPinBuffer",
                                                "resetBallIfShapeLifting",
                                                "showMapAfterLevelFinish",
                                                "showFloatingMovingBoat",
                                                "showStarCounter",
                                                "showOnlySinglePointWallpins",
                                                "useOnlyLineMethod",
                                                "highDetailPixelPlot",
                                                "highDetailPixelChange",
                                                "lowDetailPixelPlot",
                                                "lowDetailPixelChange",
                                                "tazzleBallRadius",
                                                "tazzleBallRestitution",
                                                "gameResetThingsIfLevelFinished",
                                                "ropeInUse",
                                                "ropeExtents",
                                                "ropeFriction",
                                                "ropeDensity",
                                                "ropeOverlap",
                                                "ropeUserPinExtraRadius",
                                                "ropeOnePinRopesInUse",
                                                "ropeAllowRopeFixing",
                                                "rocketImpactThreshold",
                                                "ballClickForceInUse",
                                                "ballClickForceLinear",
                                                "ballClickForceAngular",
                                                "ballClickTimeout",
                                                "customCursorsInUse",
                                                "waitBeforeLoadingNextLevel",
                                                "editorMouseWheelRotationStep",
                                                "playSoundEffects",
                                                "mapCanWeDrawOnZoomOut",
                                                "mainMenuStopMotion"};

// The content of each child of the root, by name, in file order.
struct SFile {
  std::string root;
  // The four vectors run in parallel: index i in each of them belongs to the same child of the
  // root. A key that stands twice in a file gives two entries.
  std::vector<std::string> names;
  std::vector<std::string> contents;
  std::vector<std::string> x;  // "x" attribute, empty when there is none
  std::vector<std::string> y;
};

// A file that yields no tree gives an empty SFile, so a missing file shows up as a failed
// comparison and not as a null access. Everything is copied into strings before the tree is
// deleted, so the result does not depend on the tree's lifetime.
SFile ReadTree(const std::string& path) {
  SFile file;
  vemo::CXmlNode* root = vemo::XmlParseFileToTree(path);
  if (root == nullptr) return file;
  file.root = root->GetName();
  for (int i = 0; i < root->GetChildCount(); ++i) {
    const vemo::CXmlNode* child = root->GetChild(i);
    file.names.push_back(child->GetName());
    file.contents.push_back(child->GetContent());
    const vemo::CAnyContainer* x = child->GetAttribute("x");
    const vemo::CAnyContainer* y = child->GetAttribute("y");
    file.x.push_back(x != nullptr ? x->ToString() : "");
    file.y.push_back(y != nullptr ? y->ToString() : "");
  }
  vemo::CXmlNode::DeleteNode(root);
  return file;
}

// The first entry of that name wins. The marker for an absent key differs from an empty string
// because some keys, such as userPinMaxWidths, are present with empty content.
std::string ContentOf(const SFile& file, const std::string& name) {
  for (size_t i = 0; i < file.names.size(); ++i)
    if (file.names[i] == name) return file.contents[i];
  return "<missing>";
}

// An absent name gives names.size(), which is no valid index, so callers check the result with
// ASSERT_LT before they use it on the parallel vectors.
size_t IndexOf(const SFile& file, const std::string& name) {
  for (size_t i = 0; i < file.names.size(); ++i)
    if (file.names[i] == name) return i;
  return file.names.size();
}

TEST(Options, FreshDefaultFilesHoldEveryKeyInTableOrder) {
  CGameTestEnvironment env;
  // Called for its side effect: building the options object in a fresh environment is what writes
  // the three default files read below.
  CGlobalOptions::GetSingletonPtr();

  struct SCase {
    const char* file;
    const char* root;
    const std::vector<std::string>* keys;
  };
  const SCase cases[] = {
      {"data/dev/default_debugoptions.xml", "DebugOptions", &kDebugKeys},
      {"data/dev/default_gameplayoptions.xml", "GameplayOptions", &kGameplayKeys},
      {"data/dev/default_gameoptions.xml", "GameOptions", &kGameKeys},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.file);
    const SFile file = ReadTree(c.file);
    EXPECT_EQ(file.root, c.root);
    EXPECT_EQ(file.names, *c.keys);
  }
  // The sizes are checked on their own because the comparison above would still pass if a key
  // vanished from both the written file and the expected list.
  EXPECT_EQ(kDebugKeys.size(), 13u);
  EXPECT_EQ(kGameKeys.size(), 11u);
  EXPECT_EQ(kGameplayKeys.size(), 60u);

  const SFile debug = ReadTree("data/dev/default_debugoptions.xml");
  for (const std::string& content : debug.contents) EXPECT_EQ(content, "0");

  const SFile gameplay = ReadTree("data/dev/default_gameplayoptions.xml");
  // Two-part options carry their numbers in the x and y attributes and leave the element's content
  // empty, so ContentOf cannot check them.
  const size_t pin = IndexOf(gameplay, "userPinMaxWidths");
  ASSERT_LT(pin, gameplay.names.size());
  EXPECT_EQ(gameplay.x[pin], "1");
  EXPECT_EQ(gameplay.y[pin], "1");
  EXPECT_EQ(gameplay.contents[pin], "");
  const size_t rope = IndexOf(gameplay, "ropeExtents");
  ASSERT_LT(rope, gameplay.names.size());
  EXPECT_EQ(gameplay.x[rope], "1");
  EXPECT_EQ(gameplay.y[rope], "0.2");

  // The comparison is on text, not on numbers, so it also fixes the format: 0.035 and 4.95 appear
  // without float rounding digits, 500 has no decimal point, and switches are written as 0 or 1.
  const struct {
    const char* key;
    const char* text;
  } values[] = {
      {"physicsLineBoxThickness", "0.035"},
      {"ballClickForceAngular", "4.95"},
      {"mouseOnlyMenuExecute", "Game::EscPressed()"},
      {"touchpadDoubleClickTime", "750"},
      {"highDetailPixelChange", "0.15"},
      {"ballClickForceLinear", "500"},
      {"physicsDoHollowObjectsInEditor", "0"},
      {"ropeInUse", "1"},
  };
  for (const auto& v : values) EXPECT_EQ(ContentOf(gameplay, v.key), v.text) << v.key;

  // fullscreen is the window's mode when written (no window: 0), not the
  // built-in 1.
  const SFile game = ReadTree("data/dev/default_gameoptions.xml");
  // The values stand in the order of kGameKeys: fullscreen 0, resolution 1024, resolutionY 0, both
  // volumes 1, automaticUpdates 1, playOffline 0, showWelcomeMessage 1, registeredUser 0,
  // touchpadControlsInUse 0, language en.
  const std::vector<std::string> gameValues = {"0", "1024", "0", "1", "1", "1",
                                               "0", "1",    "0", "0", "en"};
  EXPECT_EQ(game.contents, gameValues);
}

// A new player has no settings files: that is the normal case, so it gets a
// debug line per file and no error or warning.
TEST(Options, FirstRunNotesEachMissingSettingsFileQuietlyAndEndWritesAllThree) {
  CGameTestEnvironment env;
  // The recorder has to exist before the first GetSingletonPtr call, since the lines under test
  // are logged while the options object is being built.
  CLogRecorder log;
  CGlobalOptions::GetSingletonPtr();
  for (const char* name :
       {"data/dev/debugoptions.xml", "data/dev/gameplayoptions.xml", "data/dev/gameoptions.xml"})
    EXPECT_EQ(log.Count(std::string("No settings file yet: ") + name), 1) << name;
  EXPECT_TRUE(log.OfType(vemo::CLog::MESSAGE_ERROR).empty());
  EXPECT_TRUE(log.OfType(vemo::CLog::MESSAGE_WARNING).empty());

  // The built-in fullscreen value is 1, so finding 2 in the file shows that the window's mode was
  // asked for at the time of writing. The provider must therefore be in place before the next
  // line, which ends the options object and thereby writes the three files.
  tazzle::COptionsGame::SetFullscreenProvider([] { return 2; });
  CGlobalOptions::SetSingletonPtr(nullptr);

  EXPECT_EQ(ReadTree(env.UserFile("data/dev/debugoptions.xml")).names, kDebugKeys);
  EXPECT_EQ(ReadTree(env.UserFile("data/dev/gameplayoptions.xml")).names, kGameplayKeys);
  const SFile game = ReadTree(env.UserFile("data/dev/gameoptions.xml"));
  EXPECT_EQ(game.names, kGameKeys);
  EXPECT_EQ(ContentOf(game, "fullscreen"), "2");
  // Nothing is left of the temporary files the saves went through.
  EXPECT_EQ(ReadFile(env.UserFile("data/dev/gameoptions.xml")).find("GameOptions"), 1u);
}

// Each per-user settings file that cannot be read whole (garbage, cut short)
// is kept aside with a warning before the settings are written anew at the
// end; what a cut-short file still held is read all the same.
TEST(Options, AnUnreadableSettingsFileIsMovedAsideBeforeANewOneIsWritten) {
  // The space after \x02 also ends the escape; a hex digit standing directly there would be taken
  // as part of the character code.
  const std::string garbage = "\x01\x02 not settings \xff";
  // The text breaks off inside the second opening tag. The first element is complete, so its 0.5
  // can still be read, while the file as a whole counts as unreadable.
  const std::string cutShort = "<GameplayOptions><ropeFriction>0.5</ropeFriction><ropeF";
  for (const char* name :
       {"data/dev/debugoptions.xml", "data/dev/gameplayoptions.xml", "data/dev/gameoptions.xml"}) {
    // Three file names with two texts make six cases, each in its own environment, so that no
    // .broken file or options object carries over from one case to the next.
    for (const std::string& text : {garbage, cutShort}) {
      SCOPED_TRACE(std::string(name) + ": " + text);
      CGameTestEnvironment env;
      CLogRecorder log;
      WriteFile(env.UserFile(name), text);
      CGlobalOptions::GetSingletonPtr();
      // Checked while the options object is still alive: the move happens during loading, long
      // before the write at the end. Exactly one line is expected, so a second attempt to move the
      // same file would fail here.
      EXPECT_EQ(log.Count("Unreadable file moved aside: " + env.UserFile(name) + " -> " + env.UserFile(name) + ".broken"), 1);
      // The cut-short text holds a gameplay key whichever file it is placed in, so only the
      // gameplay file can show that the complete part was read.
      if (text == cutShort && std::string(name) == "data/dev/gameplayoptions.xml") {
        EXPECT_FLOAT_EQ(CGlobalOptions::GetSingletonPtr()->gameplayOptions->ropeFriction, 0.5f);
      }
      // Ending the object writes the new settings file. Only after that do the checks below show
      // that both files exist side by side: the old bytes unchanged under .broken, and a new file
      // with an options tag under the original name.
      CGlobalOptions::SetSingletonPtr(nullptr);
      EXPECT_EQ(ReadFile(env.UserFile(name) + ".broken"), text);
      EXPECT_NE(ReadFile(env.UserFile(name)).find("Options>"), std::string::npos);
    }
  }
}

// A settings entry that is there but is no file to read (a folder, a link
// that leads nowhere) is not taken for a new player's missing file: it gets
// its error line.
TEST(Options, APresentSettingsEntryThatCannotBeReadGetsAnErrorLine) {
  const struct {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing; a
    // lambda with captures would not convert to it.
    void (*make)(const std::string& path);
  } cases[] = {
      {"a folder", [](const std::string& path) { std::filesystem::create_directories(path); }},
      {"a dangling link",
       [](const std::string& path) {
         // create_symlink does not make missing folders, so the parent has to be created first.
         // The target with .nowhere added is never created, which leaves the link dangling: a
         // check that follows links would report the file as absent, though the entry is there.
         std::filesystem::create_directories(std::filesystem::path(path).parent_path());
         std::filesystem::create_symlink(path + ".nowhere", path);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CGameTestEnvironment env;
    // In the data tree (the per-user folder's read path passes over an
    // entry that is no file).
    c.make(env.Path() + "/data/dev/gameoptions.xml");
    CLogRecorder log;
    CGlobalOptions::GetSingletonPtr();
    EXPECT_EQ(log.Count("No settings file yet: data/dev/gameoptions.xml"), 0);
    EXPECT_FALSE(log.OfType(vemo::CLog::MESSAGE_ERROR).empty());
    // Ends the object while this case's environment and recorder still exist, so the next case
    // loads its settings from scratch.
    CGlobalOptions::SetSingletonPtr(nullptr);
  }
}

TEST(Options, SettingsAreReadFromTheUserFolderBeforeTheDataTree) {
  CGameTestEnvironment env;
  const std::string tree = "<GameplayOptions><ropeFriction>0.5</ropeFriction></GameplayOptions>";
  // The user folder holds no gameplay file at this point, so the 0.5 can only come from the data
  // tree. The user file written later has 0.7, which tells the two sources apart.
  WriteFile("data/dev/gameplayoptions.xml", tree);
  CGlobalOptions::GetSingletonPtr();
  EXPECT_FLOAT_EQ(CGlobalOptions::GetSingletonPtr()->gameplayOptions->ropeFriction, 0.5f);

  WriteFile(env.UserFile("data/dev/gameplayoptions.xml"),
            "<GameplayOptions><ropeFriction>0.7</ropeFriction></GameplayOptions>");
  // GetSingletonPtr hands back the object that already exists and does not look at the files
  // again, so the new user file takes effect only through Reload.
  CGlobalOptions::GetSingletonPtr()->Reload();
  EXPECT_FLOAT_EQ(CGlobalOptions::GetSingletonPtr()->gameplayOptions->ropeFriction, 0.7f);
}

TEST(Options, AnExistingDefaultFileReplacesBuiltInValuesAndIsNotRewritten) {
  CGameTestEnvironment env;
  const std::string defaults =
      "<Anything>\n  <tazzleBallRadius>2.5</tazzleBallRadius>\n  <screenWidth>800</screenWidth>\n"
      "  <unknownKey>1</unknownKey>\n</Anything>\n";
  WriteFile("data/dev/default_gameplayoptions.xml", defaults);
  const tazzle::COptionsGameplay* gameplay = CGlobalOptions::GetSingletonPtr()->gameplayOptions;
  // Another root name, keys out of order and an unknown key: both keys read,
  // every other key keeps its built-in value.
  EXPECT_FLOAT_EQ(gameplay->tazzleBallRadius, 2.5f);
  // An integer and a float are both read from the file, in the reverse of the order in
  // kGameplayKeys, where screenWidth comes first. This shows that keys are found by name and not
  // by position.
  EXPECT_EQ(gameplay->screenWidth, 800);
  EXPECT_EQ(gameplay->screenHeight, 768);
  EXPECT_FLOAT_EQ(gameplay->ropeFriction, 0.9f);
  EXPECT_EQ(ReadFile("data/dev/default_gameplayoptions.xml"), defaults);
}

TEST(Options, PartialFilesChangeOnlyTheKeysTheyHold) {
  CGameTestEnvironment env;
  WriteFile(env.UserFile("data/dev/gameoptions.xml"),
            "<GameOptions><fullscreen>2</fullscreen><resolution>800</resolution></GameOptions>");
  WriteFile(env.UserFile("data/dev/debugoptions.xml"),
            "<DebugOptions><mapEditing>1</mapEditing></DebugOptions>");
  CGlobalOptions* options = CGlobalOptions::GetSingletonPtr();
  EXPECT_EQ(options->gameOptions->fullscreen, 2);
  EXPECT_EQ(options->gameOptions->resolution, 800);
  // Keys that the file leaves out keep their defaults, in text options as well as in switches such
  // as mapEditingRedrawConnections below.
  EXPECT_EQ(options->gameOptions->language, "en");
  EXPECT_TRUE(options->debugOptions->mapEditing);
  EXPECT_FALSE(options->debugOptions->mapEditingRedrawConnections);
}

// Volumes outside 0 to 1 in a hand-edited file are held to the range, with a
// warning.
TEST(Options, VolumesReadFromTheFileAreHeldToZeroToOne) {
  // The bounds themselves are allowed: 0 and 1 pass without a warning, while -0.0001, just below
  // the range, is raised to 0 and reported. For example, 1.5 becomes 1 with a warning and 0.25
  // stays as it is.
  struct Case {
    const char* written;
    float volume;
    bool warned;
  } cases[] = {{"-5", 0.0f, true}, {"1.5", 1.0f, true}, {"-0.0001", 0.0f, true},
               {"0", 0.0f, false}, {"1", 1.0f, false},  {"0.25", 0.25f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    // The loop does not end the options object itself. Each case relies on its own environment for
    // a newly built one; otherwise every case would see the volumes of the first.
    CGameTestEnvironment env;
    CLogRecorder log;
    WriteFile(env.UserFile("data/dev/gameoptions.xml"),
              std::string("<GameOptions><soundFxVolume>") + c.written +
                  "</soundFxVolume><musicVolume>" + c.written + "</musicVolume></GameOptions>");
    CGlobalOptions* options = CGlobalOptions::GetSingletonPtr();
    EXPECT_FLOAT_EQ(options->gameOptions->soundFxVolume, c.volume);
    EXPECT_FLOAT_EQ(options->gameOptions->musicVolume, c.volume);
    // Only warnings with the range text are counted, so an unrelated warning does not disturb the
    // result. Both volumes get the same written value, hence two warnings for a value outside the
    // range.
    int warnings = 0;
    for (const std::string& line : log.OfType(vemo::CLog::MESSAGE_WARNING))
      warnings += line.find("is outside 0 to 1") != std::string::npos;
    EXPECT_EQ(warnings, c.warned ? 2 : 0);
  }
}

TEST(Options, RestoreGameplayOptionsPutsBackTheValuesOfTheLastReload) {
  CGameTestEnvironment env;
  CGlobalOptions* options = CGlobalOptions::GetSingletonPtr();
  // This pointer is used again after RestoreGameplayOptions and after Reload, so both have to
  // refill the existing record in place. Replacing the record would leave the pointer dangling
  // here and in other code that keeps it.
  tazzle::COptionsGameplay* gameplay = options->gameplayOptions;
  gameplay->ropeUserPinExtraRadius = 9.0f;
  gameplay->mouseOnlyMenuExecute = "x";
  gameplay->userPinMaxWidths = vemo::CVector2<float>(7.0f, 8.0f);
  // Changed as a counterpart: the restore covers the gameplay record only, so this 640 has to
  // survive it while the float, text and two-part values above go back.
  options->gameOptions->resolution = 640;
  options->RestoreGameplayOptions();
  EXPECT_FLOAT_EQ(gameplay->ropeUserPinExtraRadius, 0.3f);
  EXPECT_EQ(gameplay->mouseOnlyMenuExecute, "Game::EscPressed()");
  EXPECT_FLOAT_EQ(gameplay->userPinMaxWidths.x, 1.0f);
  EXPECT_FLOAT_EQ(gameplay->userPinMaxWidths.y, 1.0f);
  EXPECT_EQ(options->gameOptions->resolution, 640);

  // A changed user file counts only after Reload.
  WriteFile(env.UserFile("data/dev/gameplayoptions.xml"),
            "<GameplayOptions><ropeUserPinExtraRadius>0.5</ropeUserPinExtraRadius>"
            "</GameplayOptions>");
  // The user file already holds 0.5, but the restore works from the snapshot of the first load and
  // gives the built-in 0.3, so it does not read the file again.
  options->RestoreGameplayOptions();
  EXPECT_FLOAT_EQ(gameplay->ropeUserPinExtraRadius, 0.3f);
  options->Reload();
  // Reload has already put 0.5 into the record, so without this change the check below would pass
  // even if the restore did nothing. Going from 1.0 back to 0.5 proves that Reload also renewed
  // the snapshot.
  gameplay->ropeUserPinExtraRadius = 1.0f;
  options->RestoreGameplayOptions();
  EXPECT_FLOAT_EQ(gameplay->ropeUserPinExtraRadius, 0.5f);
}

TEST(Options, ReloadLogsFourDebugLinesWithTheFullscreenValueBeforeAndAfter) {
  CGameTestEnvironment env;
  CGlobalOptions* options = CGlobalOptions::GetSingletonPtr();
  // All three user files are written so that Reload finds each of them. A missing one would add
  // its own debug line and break the exact count of four.
  WriteFile(env.UserFile("data/dev/debugoptions.xml"), "<DebugOptions/>");
  WriteFile(env.UserFile("data/dev/gameplayoptions.xml"), "<GameplayOptions/>");
  WriteFile(env.UserFile("data/dev/gameoptions.xml"),
            "<GameOptions><fullscreen>0</fullscreen></GameOptions>");
  // The value in memory is set to 1 and the file holds 0, so the lines logged before and after the
  // reading differ and a swapped order would be noticed.
  options->gameOptions->fullscreen = 1;
  // Created after the options object, so that the lines of the first load are not recorded.
  CLogRecorder log;
  options->Reload();
  const std::vector<std::string> expected = {"Reloading CGlobalOptions\n", "  game fullscreen: 1\n",
                                             "  game fullscreen: 0\n",
                                             "Reloading CGlobalOptions done\n"};
  EXPECT_EQ(log.OfType(vemo::CLog::MESSAGE_DEBUG), expected);
  // The check above covers debug lines only; this total shows that no error, warning or other kind
  // of line came with them.
  EXPECT_EQ(log.lines.size(), 4u);
}

TEST(Options, AFileThatCannotBeWrittenLogsAnErrorAndKeepsTheValues) {
  CGameTestEnvironment env;
  tazzle::COptionsGame game;
  game.resolution = 800;
  CLogRecorder log;
  // The writer does not create missing parent folders. It reports the failure through its return
  // value as well as in the log, and the record stays usable.
  EXPECT_FALSE(
      CGlobalOptions::WriteGameOptions(&game, env.Path() + "/no/such/folder/g.xml", "GameOptions"));
  EXPECT_FALSE(log.OfType(vemo::CLog::MESSAGE_ERROR).empty());
  EXPECT_EQ(game.resolution, 800);
}

// The text options hold XML's own characters in their file as entities: a
// console line such as Game::Say( "a<b" ) written as it stands would cut the
// next start's reading short, and the whole file would be kept aside.
TEST(Options, TextOptionsWithMarkupCharactersReadBackWhole) {
  CGameTestEnvironment env;
  // The line holds all five characters that XML has entities for, and also the literal text &amp;.
  // Escaping turns that into &amp;amp; in the file, so reading must undo exactly one level;
  // undoing two would give a bare & and fail the comparison.
  const std::string line = "Game::Say( \"a<b & c>\" ) '&amp;'";
  tazzle::COptionsGameplay gameplay;
  gameplay.mouseOnlyMenuExecute = line;
  // This key comes after mouseOnlyMenuExecute in the file, so reading 2.5 back shows that the
  // parser got past the text with its markup characters and did not stop there.
  gameplay.tazzleBallRadius = 2.5f;
  ASSERT_TRUE(CGlobalOptions::WriteGameplayOptions(&gameplay, "p.xml", "GameplayOptions"));
  tazzle::COptionsGame game;
  game.language = "<de>";
  game.resolution = 800;
  ASSERT_TRUE(CGlobalOptions::WriteGameOptions(&game, "g.xml", "GameOptions"));

  tazzle::COptionsGameplay readGameplay;
  CGlobalOptions::ReadGameplayOptions(&readGameplay, "p.xml");
  EXPECT_EQ(readGameplay.mouseOnlyMenuExecute, line);
  EXPECT_FLOAT_EQ(readGameplay.tazzleBallRadius, 2.5f);
  tazzle::COptionsGame readGame;
  CGlobalOptions::ReadGameOptions(&readGame, "g.xml");
  EXPECT_EQ(readGame.language, "<de>");
  EXPECT_EQ(readGame.resolution, 800);

  // The snapshot of every level start keeps the text as it is.
  WriteFile(env.UserFile("data/dev/gameplayoptions.xml"), ReadFile("p.xml"));
  // The user file has to be in place before this first call, because the snapshot used by the
  // restore below is taken when the options are loaded.
  CGlobalOptions* options = CGlobalOptions::GetSingletonPtr();
  options->gameplayOptions->mouseOnlyMenuExecute = "x";
  options->RestoreGameplayOptions();
  EXPECT_EQ(options->gameplayOptions->mouseOnlyMenuExecute, line);
}

TEST(Options, GameRecordWritesTheWindowModeButKeepsTheModeItReads) {
  CGameTestEnvironment env;
  tazzle::COptionsGame game;
  WriteFile("g.xml", "<GameOptions><fullscreen>2</fullscreen></GameOptions>");
  CGlobalOptions::ReadGameOptions(&game, "g.xml");
  EXPECT_EQ(game.fullscreen, 2);
  tazzle::COptionsGame::SetFullscreenProvider([] { return 1; });
  // The record was read with 2 and the provider says 1; the file gets 1, so the provider's answer
  // outranks the value read earlier.
  ASSERT_TRUE(CGlobalOptions::WriteGameOptions(&game, "g.xml", "GameOptions"));
  EXPECT_EQ(ContentOf(ReadTree("g.xml"), "fullscreen"), "1");
  // A provider without a screen yet leaves the field alone.
  tazzle::COptionsGame::SetFullscreenProvider([] { return -1; });
  // Set again so that the expected 2 does not depend on what the previous write left in the field.
  game.fullscreen = 2;
  ASSERT_TRUE(CGlobalOptions::WriteGameOptions(&game, "g.xml", "GameOptions"));
  EXPECT_EQ(ContentOf(ReadTree("g.xml"), "fullscreen"), "2");
}

TEST(Options, SnapshotTreeLivesWhileAnyHandleHoldsIt) {
  CGameTestEnvironment env;
  CGlobalOptions* options = CGlobalOptions::GetSingletonPtr();
  // Copying the handle adds a second holder of the same tree. The raw pointer taken from it owns
  // nothing and is valid only as long as one of the handles is.
  tazzle::XmlTreeHandle kept = options->gameplaySnapshot;
  vemo::CXmlNode* tree = kept.Get();
  ASSERT_NE(tree, nullptr);
  options->Reload();  // replaces the snapshot; `kept` still holds the old tree
  // Comparing addresses is meaningful only because the old tree is still alive through the kept
  // handle. Had it been freed, the new tree could have been placed at the same address.
  EXPECT_NE(options->gameplaySnapshot.Get(), tree);
  EXPECT_EQ(kept->GetName(), "GameplayOptions");
  EXPECT_EQ(kept->GetChildCount(), 60);
}

// The values the installation ships in place of the built-in defaults: a new
// player's window is the one the start-up script opens (640 x 480), so an
// options box opened and closed untouched leaves it as it is; and the game
// records what the player does, so that wins show in the solutions popup.
const struct {
  // The bare file name, compared with shippedName in the test below. The value replaces the
  // built-in text as it stands, so it must be written just as the options writer would write it.
  const char* file;
  const char* key;
  const char* value;
} kShippedOverrides[] = {
    {"default_gameoptions.xml", "resolution", "640"},
    {"default_debugoptions.xml", "automaticRecording", "1"},
};

// The files in game/data/dev/ are what fresh records write (but for the
// values above), so a first run from the installed tree reads them and never
// writes there.
TEST(Options, ShippedDefaultFilesEqualWhatFreshRecordsWrite) {
  const std::string shipped = std::string(TAZZLE_SHIPPED_GAME_DIR) + "/data/dev/";
  // Only the presence of the variable counts: an empty value or 0 also switches regeneration on.
  const bool regenerate = std::getenv("TAZZLE_WRITE_DEFAULT_OPTIONS") != nullptr;

  CGameTestEnvironment env;
  // The records are built directly and no settings file is read into them, so the files written
  // below hold the built-in values.
  tazzle::COptionsDebug debug;
  tazzle::COptionsGameplay gameplay;
  tazzle::COptionsGame game;
  ASSERT_TRUE(CGlobalOptions::WriteDebugOptions(&debug, "debug.xml", "DebugOptions"));
  ASSERT_TRUE(CGlobalOptions::WriteGameplayOptions(&gameplay, "gameplay.xml", "GameplayOptions"));
  ASSERT_TRUE(CGlobalOptions::WriteGameOptions(&game, "game.xml", "GameOptions"));
  const struct {
    const char* fresh;
    const char* shippedName;
  } files[] = {{"debug.xml", "default_debugoptions.xml"},
               {"gameplay.xml", "default_gameplayoptions.xml"},
               {"game.xml", "default_gameoptions.xml"}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.shippedName);
    std::string fresh = ReadFile(f.fresh);
    ASSERT_FALSE(fresh.empty());
    for (const auto& o : kShippedOverrides) {
      if (std::string(o.file) != f.shippedName) continue;
      // The writer puts a value on its own line, indented by four spaces, below its opening tag.
      // The closing bracket in the search text keeps resolution from matching resolutionY.
      const std::string open = std::string("<") + o.key + ">\n    ";
      const size_t at = fresh.find(open);
      // If the writer's layout or a key's name changes, the test stops here, before the position
      // is used in the replacement.
      ASSERT_NE(at, std::string::npos) << o.key;
      // The old value runs from just after the indent to the end of its line. For resolution that
      // is the four characters 1024, which become 640 while the line break and closing tag stay.
      const size_t end = fresh.find('\n', at + open.size());
      fresh.replace(at + open.size(), end - at - open.size(), o.value);
    }
    // Writes into the shipped game folder itself, outside the test environment. The comparison
    // that follows then reads back what was just written, so a regenerating run does not show
    // whether the earlier files were up to date.
    if (regenerate) WriteFile(shipped + f.shippedName, fresh);
    EXPECT_EQ(ReadFile(shipped + f.shippedName), fresh)
        << "regenerate with TAZZLE_WRITE_DEFAULT_OPTIONS=1";
  }
}

}  // namespace
