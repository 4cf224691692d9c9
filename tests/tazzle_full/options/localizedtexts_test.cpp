// Localised texts on real locale files in the test's working folder.
#include "tazzle_full/options/localizedtexts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/support/gametestenv.h"

namespace {

using tazzle_test::CGameTestEnvironment;
using tazzle_test::CLogRecorder;

void WriteLocale(const std::string& code, const std::string& displayName,
                 const std::string& entries) {
  mkdir("data", 0755);
  mkdir("data/locales", 0755);
  std::ofstream file("data/locales/" + code + ".xml");
  file << "<LocalizationData language=\"" << displayName << "\">\n"
       << entries << "</LocalizationData>\n";
}

class LocalizedTexts : public ::testing::Test {
 protected:
  LocalizedTexts() { tazzle::ResetLocalesForTesting(); }
  ~LocalizedTexts() override { tazzle::ResetLocalesForTesting(); }
  CGameTestEnvironment env;
};

TEST_F(LocalizedTexts, LocalesAreListedInCodeOrderWithTheirDisplayNames) {
  WriteLocale("en", "English", "  <Entry id=\"LOL_OK\">OK</Entry>\n");
  WriteLocale("de", "Deutsch", "  <Entry id=\"LOL_OK\">Gut</Entry>\n");
  WriteLocale("EN", "Shouting", "");
  WriteLocale("eng", "Three letters", "");
  CLogRecorder log;

  EXPECT_EQ(tazzle::GetLocalizedText("LOL_OK"), "OK");

  ASSERT_EQ(tazzle::ListLocaleFiles(), (std::vector<std::string>{"de", "en"}));
  const auto& locales = tazzle::GetLocales();
  ASSERT_EQ(locales.size(), 2u);
  EXPECT_EQ(locales.at("de"), "Deutsch");
  EXPECT_EQ(locales.at("en"), "English");
  std::vector<std::string> listed;
  for (const auto& line : log.lines) listed.push_back(line.first);
  const std::vector<std::string> expected = {"Locales: \n", "  de\n", "  en\n", "Locales done\n"};
  ASSERT_GE(listed.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 4), expected);
  EXPECT_EQ(tazzle::GetLanguage(), "en");
}

TEST_F(LocalizedTexts, AMissingKeyReadsAsItselfAndSetLanguageReplacesTheTable) {
  WriteLocale("en", "English",
              "  <Entry id=\"LOL_OK\">OK</Entry>\n  <Entry id=\"LOL_ONLY_EN\">x</Entry>\n");
  WriteLocale("de", "Deutsch", "  <Entry id=\"LOL_OK\">Gut</Entry>\n");
  EXPECT_EQ(tazzle::GetLanguage(), "");
  EXPECT_EQ(tazzle::GetLocalizedText("LOL_LOCALE"), "LOL_LOCALE");
  EXPECT_EQ(tazzle::GetLocalizedText("LOL_ONLY_EN"), "x");

  tazzle::SetLanguage("de");
  EXPECT_EQ(tazzle::GetLanguage(), "de");
  EXPECT_EQ(tazzle::GetLocalizedText("LOL_OK"), "Gut");
  EXPECT_EQ(tazzle::GetLocalizedText("LOL_ONLY_EN"), "LOL_ONLY_EN");
}

TEST_F(LocalizedTexts, OnlyTwoLowerCaseLettersAreTakenAsALanguage) {
  WriteLocale("en", "English", "  <Entry id=\"LOL_OK\">OK</Entry>\n");
  struct Case {
    const char* chosen;
    const char* language;
  };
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
  EXPECT_EQ(log.Count("Locales: "), 1);
}

TEST_F(LocalizedTexts, TheShippedEnglishFileHoldsTheMenuTexts) {
  std::ifstream shipped(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/data/locales/en.xml");
  ASSERT_TRUE(shipped.good());
  mkdir("data", 0755);
  mkdir("data/locales", 0755);
  std::ofstream("data/locales/en.xml") << shipped.rdbuf();
  for (const char* key :
       {"LOL_CLOSE", "LOL_RESTART_LEVEL", "LOL_END_LEVEL", "LOL_END_PLAYBACK", "LOL_QUIT_TO_MENU",
        "LOL_OPTIONS", "LOL_CLEAR_MAPS", "LOL_ERROR", "LOL_UNKNOWN_FILE_FORMAT!SORRY", "LOL_OK"}) {
    SCOPED_TRACE(key);
    EXPECT_NE(tazzle::GetLocalizedText(key), key);
  }
  EXPECT_EQ(tazzle::GetLocales().at("en"), "English");
}

}  // namespace
