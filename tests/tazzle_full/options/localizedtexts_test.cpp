// Localised texts on real locale files in the test's working folder.
#include "tazzle_full/options/localizedtexts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/support/gametestenv.h"

namespace {

using tazzle_test::CGameTestEnvironment;
using tazzle_test::CLogRecorder;

// The entries go into the file as raw XML with no escaping, so a caller passes well-formed Entry
// elements. An empty string gives a file that names its language but holds no texts.
void WriteLocale(const std::string& code, const std::string& displayName,
                 const std::string& entries) {
  // mkdir creates one level at a time, so the parent comes first. The results are ignored because
  // both folders already exist from the second call in a test on.
  mkdir("data", 0755);
  mkdir("data/locales", 0755);
  std::ofstream file("data/locales/" + code + ".xml");
  file << "<LocalizationData language=\"" << displayName << "\">\n"
       << entries << "</LocalizationData>\n";
}

// The locale state outlives a single test, so it is reset on both sides. As a member, env is built
// before the constructor body and destroyed after the destructor body, so both resets run while it
// exists.
class LocalizedTexts : public ::testing::Test {
 protected:
  LocalizedTexts() { tazzle::ResetLocalesForTesting(); }
  ~LocalizedTexts() override { tazzle::ResetLocalesForTesting(); }
  CGameTestEnvironment env;
};

TEST_F(LocalizedTexts, LocalesAreListedInCodeOrderWithTheirDisplayNames) {
  WriteLocale("en", "English", "  <Entry id=\"LOL_OK\">OK</Entry>\n");
  WriteLocale("de", "Deutsch", "  <Entry id=\"LOL_OK\">Gut</Entry>\n");
  // Neither "EN" nor "eng" is two lower-case letters, so both files must stay out of the list and
  // the log.
  WriteLocale("EN", "Shouting", "");
  WriteLocale("eng", "Three letters", "");
  // The recorder has to exist before the first lookup, because that lookup builds the list and
  // writes the lines checked below.
  CLogRecorder log;

  // With no language chosen the text is English, although "de" sorts first.
  EXPECT_EQ(tazzle::GetLocalizedText("LOL_OK"), "OK");

  ASSERT_EQ(tazzle::ListLocaleFiles(), (std::vector<std::string>{"de", "en"}));
  const auto& locales = tazzle::GetLocales();
  ASSERT_EQ(locales.size(), 2u);
  EXPECT_EQ(locales.at("de"), "Deutsch");
  EXPECT_EQ(locales.at("en"), "English");
  std::vector<std::string> listed;
  for (const auto& line : log.lines) listed.push_back(line.first);
  const std::vector<std::string> expected = {"Locales: \n", "  de\n", "  en\n", "Locales done\n"};
  // Guards the begin() + 4 below, which must match the size of expected; log lines after the
  // fourth are left unchecked.
  ASSERT_GE(listed.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 4), expected);
  EXPECT_EQ(tazzle::GetLanguage(), "en");
}

TEST_F(LocalizedTexts, AMissingKeyReadsAsItselfAndSetLanguageReplacesTheTable) {
  WriteLocale("en", "English",
              "  <Entry id=\"LOL_OK\">OK</Entry>\n  <Entry id=\"LOL_ONLY_EN\">x</Entry>\n");
  WriteLocale("de", "Deutsch", "  <Entry id=\"LOL_OK\">Gut</Entry>\n");
  EXPECT_EQ(tazzle::GetLanguage(), "");
  // Even a lookup that finds nothing loads the default language: the language is empty before it,
  // and the English text is there after it.
  EXPECT_EQ(tazzle::GetLocalizedText("LOL_LOCALE"), "LOL_LOCALE");
  EXPECT_EQ(tazzle::GetLocalizedText("LOL_ONLY_EN"), "x");

  tazzle::SetLanguage("de");
  EXPECT_EQ(tazzle::GetLanguage(), "de");
  EXPECT_EQ(tazzle::GetLocalizedText("LOL_OK"), "Gut");
  // German has no such entry, and the lookup does not fall back to the English text loaded before.
  EXPECT_EQ(tazzle::GetLocalizedText("LOL_ONLY_EN"), "LOL_ONLY_EN");
}

TEST_F(LocalizedTexts, OnlyTwoLowerCaseLettersAreTakenAsALanguage) {
  WriteLocale("en", "English", "  <Entry id=\"LOL_OK\">OK</Entry>\n");
  struct Case {
    const char* chosen;
    const char* language;
  };
  // "de" is accepted although only en.xml exists, so the form of the code decides, not the file.
  // It has to stay last, as the check after the loop expects it still in force.
  const Case cases[] = {{"en", "en"},   {"EN", "en"}, {"eng", "en"},
                        {"../x", "en"}, {"", "en"},   {"de", "de"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    tazzle::ResetLocalesForTesting();
    tazzle::CGlobalOptions::GetSingletonPtr()->gameOptions->language = c.chosen;
    tazzle::InitLocales();
    EXPECT_EQ(tazzle::GetLanguage(), c.language);
  }
  tazzle::SetLanguage("../etc");
  EXPECT_EQ(tazzle::GetLanguage(), "de");
}

TEST_F(LocalizedTexts, WithNoLocaleFileTheListIsBuiltOnceAndKeysReadAsThemselves) {
  CLogRecorder log;
  EXPECT_EQ(tazzle::GetLocalizedText("LOL_OK"), "LOL_OK");
  EXPECT_EQ(tazzle::GetLocalizedText("LOL_CLOSE"), "LOL_CLOSE");
  // Two lookups but one listing: an empty result counts as built and is not searched for again.
  EXPECT_EQ(log.Count("Locales: "), 1);
}

TEST_F(LocalizedTexts, TheShippedEnglishFileHoldsTheMenuTexts) {
  std::ifstream shipped(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/data/locales/en.xml");
  ASSERT_TRUE(shipped.good());
  mkdir("data", 0755);
  mkdir("data/locales", 0755);
  // The temporary stream closes at the end of the statement, so the copy is complete before the
  // first lookup reads it.
  std::ofstream("data/locales/en.xml") << shipped.rdbuf();
  for (const char* key :
       {"LOL_CLOSE", "LOL_RESTART_LEVEL", "LOL_END_LEVEL", "LOL_END_PLAYBACK", "LOL_QUIT_TO_MENU",
        "LOL_OPTIONS", "LOL_CLEAR_MAPS", "LOL_ERROR", "LOL_UNKNOWN_FILE_FORMAT!SORRY", "LOL_OK"}) {
    SCOPED_TRACE(key);
    // A missing key reads as itself, so a different result shows that the file has an entry for
    // it.
    EXPECT_NE(tazzle::GetLocalizedText(key), key);
  }
  EXPECT_EQ(tazzle::GetLocales().at("en"), "English");
}

// Letters become capitals, digits stay, and every other byte gives one underscore, with runs kept.
// After the 2 in the second case come a space, two bytes of the umlaut and an exclamation mark,
// hence four underscores.
TEST_F(LocalizedTexts, ALevelNameKeyHasTheNameInCapitalsWithUnderscores) {
  struct Case {
    const char* name;
    const char* key;
  };
  // "\xC3\xBC" is the two bytes of a UTF-8 u umlaut.
  const Case cases[] = {{"Mind the Gap", "LOL_LEVEL_NAME_MIND_THE_GAP"},
                        {"It's 2 \xC3\xBC!", "LOL_LEVEL_NAME_IT_S_2____"},
                        {"data/levels/c.xml", "LOL_LEVEL_NAME_DATA_LEVELS_C_XML"},
                        {"", "LOL_LEVEL_NAME_"}};
  for (const Case& c : cases) EXPECT_EQ(tazzle::LevelNameKey(c.name), c.key) << c.name;
}

// The level list's names as the map shows them: a shipped name in the
// player's language, every other name as the list holds it.
TEST_F(LocalizedTexts, ALevelNameReadsInThePlayersLanguageOrAsItself) {
  WriteLocale("en", "English", "  <Entry id=\"LOL_OK\">OK</Entry>\n");
  // The umlaut's literal ends before "cke" because a hex escape would take the c as a further
  // digit. LOL_LEVEL_SAVED and LOL_OK are there to catch a lookup that uses the wrong key for the
  // levels named "Saved" and "LOL_OK".
  WriteLocale("de", "Deutsch",
              "  <Entry id=\"LOL_LEVEL_NAME_MIND_THE_GAP\">Vorsicht, L\xC3\xBC"
              "cke</Entry>\n"
              "  <Entry id=\"LOL_LEVEL_SAVED\">Level gespeichert:</Entry>\n"
              "  <Entry id=\"LOL_OK\">Gut</Entry>\n");
  std::ofstream("data/level_list.xml")
      << "<LevelList version=\"2\" show_map=\"1\">\n"
         "  <Level position=\"1\" filename=\"data/levels/a.xml\" level_name=\"Mind the Gap\"/>\n"
         "  <Level position=\"2\" filename=\"data/levels/b.xml\" level_name=\"Saved\"/>\n"
         "  <Level position=\"3\" filename=\"data/levels/c.xml\" level_name=\"\"/>\n"
         "  <Level position=\"4\" filename=\"data/levels/d.xml\" level_name=\"LOL_OK\"/>\n"
         "</LevelList>\n";
  tazzle::CTazzleLevelList* list = tazzle::CTazzleLevelList::GetSingletonPtr();
  struct Case {
    const char* file;
    const char* german;
  };
  const Case cases[] = {
      // The table's text, in the fonts' code page (u umlaut 0xFC).
      {"data/levels/a.xml",
       "Vorsicht, L\xFC"
       "cke"},
      // A player's name is no key of the table, even where a text key
      // starts alike or equals it.
      {"data/levels/b.xml", "Saved"},
      {"data/levels/d.xml", "LOL_OK"},
      // No name: the file name, as the list gives it.
      {"data/levels/c.xml", "data/levels/c.xml"},
      // Not in the list: nothing.
      {"data/levels/missing.xml", ""},
  };
  // This first lookup sets up the locales in English, so the language changes below act on a
  // loaded state.
  tazzle::GetLocalizedText("LOL_OK");
  tazzle::SetLanguage("de");
  for (const Case& c : cases) EXPECT_EQ(list->GetShownLevelName(c.file), c.german) << c.file;
  // English has no entry for it: the name itself.
  tazzle::SetLanguage("en");
  // The same list object now gives the English name, so the switch to German did not overwrite the
  // stored one.
  EXPECT_EQ(list->GetShownLevelName("data/levels/a.xml"), "Mind the Gap");
  // The list is a singleton too and the fixture does not reset it, so it is cleared here to keep
  // these levels out of later tests.
  tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
}

}  // namespace
