// The script and text utilities: console lines, the guarded web-page opener
// (with a recording fake in place of the desktop), random texts, script
// constants, id tags and the time text.
#include "tazzle_full/utils/scriptutils.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"

namespace {

using tazzle_test::CGameTestEnvironment;
using tazzle_test::CLogRecorder;

TEST(ScriptUtils, RunConsoleCommandExecutesOnTheApplicationConsole) {
  CGameTestEnvironment env;
  // The command leaves a global variable behind. Reading it back through the application's own
  // console shows that both calls work on the same script state, and Execute gives the value as
  // text.
  tazzle::RunConsoleCommand("utilsProbe = 42");
  EXPECT_EQ(vemo::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute("utilsProbe"),
            "42");
}

TEST(ScriptUtils, OpenUrlPassesOnlyWebAddressesToTheOpener) {
  CGameTestEnvironment env;
  std::vector<std::string> opened;
  // The fake holds a reference to the local list, so it must be taken out again before the test
  // returns; the reset after the loop does that.
  tazzle::SetUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
  const struct {
    const char* url;
    bool opens;
  } cases[] = {
      {"http://example.com/a?b=c", true},
      {"https://example.com", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"example.com", false},
      {"", false},
      {"httpx://example.com", false},
      {"-http://example.com", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    opened.clear();
    // A new recorder for each case, so the count covers one call only. An address is either opened
    // without a warning or refused with exactly one.
    CLogRecorder log;
    tazzle::OpenUrl(c.url);
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    if (c.opens) {
      // The address reaches the opener unchanged; the upper-case one is not turned into lower
      // case.
      EXPECT_EQ(opened.front(), c.url);
    }
    EXPECT_EQ(log.OfType(vemo::CLog::MESSAGE_WARNING).size(), c.opens ? 0u : 1u);
  }
  tazzle::SetUrlOpener(nullptr);
  CLogRecorder log;
  // With no opener set, even a good address ends in a warning, not in a crash or a silent return.
  tazzle::OpenUrl("https://example.com");
  EXPECT_EQ(log.OfType(vemo::CLog::MESSAGE_WARNING).size(), 1u);
}

TEST(ScriptUtils, RandomStringHasTheCountOfAlphanumericCharacters) {
  EXPECT_EQ(tazzle::RandomString(0), "");
  const std::string text = tazzle::RandomString(16);
  ASSERT_EQ(text.size(), 16u);
  for (char c : text)
    EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << c;
  bool sawEachKind[3] = {false, false, false};
  for (int i = 0; i < 2000; ++i) {
    const char c = tazzle::RandomAlphanumericChar();
    // Relies on the character order digits, capitals, small letters: '7' falls in slot 0, 'Q' in 1
    // and 'q' in 2. With 2000 draws, missing a whole kind by chance is next to impossible if the
    // characters are about equally likely.
    sawEachKind[c <= '9' ? 0 : (c <= 'Z' ? 1 : 2)] = true;
  }
  EXPECT_TRUE(sawEachKind[0] && sawEachKind[1] && sawEachKind[2]);
  const float f = tazzle::RandomFloat();
  // Zero is excluded and one is included, the reverse of the usual half-open range.
  EXPECT_TRUE(f > 0.0f && f <= 1.0f);
}

TEST(ScriptUtils, ScriptConstantIsTheRocketThresholdOrZero) {
  CGameTestEnvironment env;
  // Setting the option first shows that the constant follows the live options and is not a fixed
  // number.
  tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->rocketImpactThreshold = 5.0f;
  const vemo::CAnyContainer rocket = tazzle::GetScriptConstant("rocketImpactThreshold");
  EXPECT_TRUE(rocket.GetType() == typeid(float));
  EXPECT_FLOAT_EQ(rocket.Get<float>(), 5.0f);
  // Names match by exact case. An unknown or empty name gives an int 0, not a float 0, so a caller
  // has to look at the type before it takes the value out.
  for (const char* other : {"RocketImpactThreshold", "", "gravity"}) {
    const vemo::CAnyContainer zero = tazzle::GetScriptConstant(other);
    EXPECT_TRUE(zero.GetType() == typeid(int)) << other;
    EXPECT_EQ(zero.Get<int>(), 0) << other;
  }
}

TEST(ScriptUtils, ReplaceUidTagsFillsEveryTagPair) {
  // The tags stay in place around the new id, so a text can be filled again later. Unpaired or
  // reversed tags are left alone. In the last row the id itself contains a tag pair, which is not
  // filled in turn: the search goes on behind the text just inserted, and so it ends.
  const struct {
    const char* text;
    const char* id;
    const char* expected;
  } cases[] = {
      {"x[UID]old[/UID]y[UID][/UID]", "7", "x[UID]7[/UID]y[UID]7[/UID]"},
      {"no tags", "7", "no tags"},
      {"[UID]open only", "7", "[UID]open only"},
      {"[UID]a[/UID][UID]b", "long-id", "[UID]long-id[/UID][UID]b"},
      {"[/UID]x[UID]", "7", "[/UID]x[UID]"},
      {"[UID][/UID]", "", "[UID][/UID]"},
      {"[UID]a[/UID]", "[UID]q[/UID]", "[UID][UID]q[/UID][/UID]"},
  };
  for (const auto& c : cases) EXPECT_EQ(tazzle::ReplaceUidTags(c.text, c.id), c.expected) << c.text;
}

// The remainder is cut, not rounded: 83456 ms is 1 minute, 23 seconds and 456 ms, shown as 45, and
// 999 ms shows as 99 without reaching the next second. Minutes are not wrapped into hours: 6000000
// / 60000 = 100 takes three digits.
TEST(ScriptUtils, FormatTimeGivesMinutesSecondsAndHundredths) {
  const struct {
    unsigned ms;
    const char* text;
  } cases[] = {{83456, "01:23:45"}, {0, "00:00:00"},     {6000000, "100:00:00"},
               {999, "00:00:99"},   {59999, "00:59:99"}, {60000, "01:00:00"}};
  for (const auto& c : cases) EXPECT_EQ(tazzle::FormatTime(c.ms), c.text) << c.ms;
}

}  // namespace
