// Level pictures: what the editor's save writes (size, pixel format, the text
// keys and their order, the meta data), opening pictures and level files
// again, and the readers' answers to pictures that carry no level, a changed
// level, a newer game's level, repeated keys and files that are no PNG.
#include "tazzle_full/web/levelpicture.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <clocale>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tazzle_full/editor/cleveleditor.h"
#include "tazzle_full/editor/cleveleditorimpl.h"
#include "tazzle_full/editor/editorsupport.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/support/handmadepng.h"
#include "tazzle_full/utils/clevelmetadata.h"
#include "tazzle_full/web/prepareuploadpng.h"
#include "vemo/gfx/png/pngfile.h"
#include "vemo/gfx/png/pngread.h"
#include "vemo/utils/digest/digest.h"

namespace tazzle_test {
namespace {

namespace fs = std::filesystem;
using Keys = std::vector<std::pair<std::string, std::string>>;

// A hand-made level given by a relative path, so it resolves against the working directory of the
// test. One test also compares the editor's file name with this exact string.
const char kFixtureLevel[] = "data/levels/level_02.xml";


// A PNG of 1 x 1 pixel with the text keys (the pixel data is never read).
// `width` and `height` only change the header.
std::string PngWithKeys(const Keys& keys, uint32_t width = 1, uint32_t height = 1) {
  // The fixed eight signature bytes come first. ReadPicture skips the same eight before it looks
  // for chunks.
  std::string png = "\x89PNG\r\n\x1a\n";
  // The length 5 has to be given because the header's tail holds zero bytes, at which a plain
  // literal would end. The tail starts with bit depth 8 and colour type 6.
  png += Chunk("IHDR",
               BigEndian(width) + BigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5));
  // Key, one zero byte, then the value. Chunks follow the order of `keys` and repeated keys are
  // kept, which the tests about the first or last of several keys depend on.
  for (const auto& key : keys) png += Chunk("tEXt", key.first + std::string(1, '\0') + key.second);
  png += Chunk("IDAT", std::string("\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01", 10));
  png += Chunk("IEND", "");
  return png;
}

// What ReadPicture finds in a file. The depth and the colour type are the raw header bytes, and
// `keys` keeps the file's order and its repeats, so a test can compare order and count as well as
// values.
struct SPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  int depth = 0;
  int colourType = 0;
  Keys keys;
};

// Joins four bytes, the highest first: 00 00 01 00 gives 256. The cast to unsigned char matters,
// since a signed char of 0x80 or more would be sign-extended and set all the higher bits. The
// caller must see to it that four bytes follow `at`.
uint32_t ReadBigEndian(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

// The header and the text keys of a PNG file, read chunk by chunk.
SPicture ReadPicture(const std::string& path) {
  const std::string bytes = ReadBytes(path);
  SPicture picture;
  // Starts behind the signature. A chunk takes 12 bytes besides its data (length, type and
  // checksum, four each), so the walk ends when fewer than 12 are left. The chunk checksums are
  // not compared here.
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const uint32_t length = ReadBigEndian(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    const std::string data = bytes.substr(at + 8, length);
    if (type == "IHDR") {
      picture.width = ReadBigEndian(data, 0);
      picture.height = ReadBigEndian(data, 4);
      picture.depth = static_cast<unsigned char>(data[8]);
      picture.colourType = static_cast<unsigned char>(data[9]);
    } else if (type == "tEXt") {
      // The first zero byte parts the key from the value; the value may be empty.
      const size_t zero = data.find('\0');
      picture.keys.emplace_back(data.substr(0, zero), data.substr(zero + 1));
    }
    at += 12 + length;
  }
  return picture;
}

// Gives the first value under the name. A missing key gives "(none)" so that a failed comparison
// tells it apart from a key with an empty value.
std::string Value(const Keys& keys, const std::string& name) {
  for (const auto& key : keys)
    if (key.first == name) return key.second;
  return "(none)";
}

// Where two long texts part, with a little of each.
std::string FirstDifference(const std::string& a, const std::string& b) {
  // If one text is the beginning of the other, `at` ends at the shorter one's length.
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  // Keeps up to 60 characters before the difference. With `at` 200 the excerpt runs from 140 to
  // 299; with `at` 30 it starts at 0. `from` never passes the end of either text, so substr cannot
  // throw.
  const size_t from = at > 60 ? at - 60 : 0;
  return "at " + std::to_string(at) + ":\n" + a.substr(from, 160) + "\n" + b.substr(from, 160);
}

// What the "file" tool says of a file: its first line, without the name.
std::string FileToolSays(const std::string& path) {
  // Error output is joined to the normal output, so when the tool cannot run, the shell's
  // complaint shows up in the failed expectation. If no pipe can be opened the answer is empty.
  std::string said;
  FILE* pipe = popen(("file -b '" + path + "' 2>&1").c_str(), "r");
  if (pipe == nullptr) return said;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
  pclose(pipe);
  return said;
}

// Monday 5 March 2018, 15:07:00 UTC.
std::time_t FixedClock(std::time_t* out) {
  // Has the signature of std::time, so it can stand in for the editor's clock. The first test
  // expects this moment in the saved level as "Mon,Mar 05,03:07 PM".
  const std::time_t when = 1520262420;
  if (out != nullptr) *out = when;
  return when;
}

// Gives each test a fixed time zone, fixed date names and editors with a fixed clock, so that the
// date a save writes is the same on every machine.
class LevelPictureTest : public ::testing::Test {
 protected:
  LevelPictureTest() {
    // The zone must be set before tzset reads it. Without UTC the hour in the saved date would
    // follow the machine's zone, and without the "C" locale the day and month names could be in
    // another language.
    setenv("TZ", "UTC", 1);
    tzset();
    std::setlocale(LC_TIME, "C");
  }
  void Write(const std::string& path, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before a reader opens it. An earlier file of that name is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::unique_ptr<tazzle::CLevelEditor> Editor(const std::string& file) {
    auto editor = std::make_unique<tazzle::CLevelEditor>(file);
    // The clock is put in after the constructor has been given the file, so it governs what the
    // editor does from here on, such as saving.
    editor->GetImpl()->clock = &FixedClock;
    return editor;
  }

  // Built before the fixture's constructor body runs and destroyed after the test body, so it
  // outlives the editors a test holds. Its log gathers messages across a whole test; tests that
  // count the lines of one step clear it first.
  EditorEnvironment surroundings;
};

TEST_F(LevelPictureTest, ASavedLevelIsAPictureCarryingTheLevelThatOpensAgain) {
  // The fixture in the writer's own form: a hand-made level's centre points
  // are read once into the form the writer keeps.
  ASSERT_TRUE(Editor(kFixtureLevel)->SaveLevel("fixture.xml"));
  // A second editor starts from the rewritten file, so the level saved below and the one read back
  // are both in the writer's form and can be compared as text.
  auto editor = Editor("fixture.xml");
  ASSERT_TRUE(editor->SaveLevel("My Levels/t.png"));
  EXPECT_EQ(editor->GetLevelFileName(), "My Levels/t.png");
  const SPicture picture = ReadPicture("My Levels/t.png");
  EXPECT_EQ(picture.width, 256u);
  EXPECT_EQ(picture.height, 192u);
  EXPECT_EQ(picture.depth, 8);
  EXPECT_EQ(picture.colourType, 6) << "RGBA";
  // An ordinary picture to other programs too.
  EXPECT_EQ(FileToolSays("My Levels/t.png").rfind("PNG image data, 256 x 192, 8-bit/color RGBA", 0), 0u)
      << FileToolSays("My Levels/t.png");
  std::vector<std::string> names;
  for (const auto& key : picture.keys) names.push_back(key.first);
  // Comparing the whole list pins the order and also fails on an extra or a repeated key.
  EXPECT_EQ(names, (std::vector<std::string>{"TazzleLevel", "Checksum", "Version", "TazzleVersion"}));
  const std::string level = Value(picture.keys, "TazzleLevel");
  // The checksum covers exactly the text stored under the level key, so a change to either one
  // alone makes the readers refuse the picture.
  EXPECT_EQ(Value(picture.keys, "Checksum"), vemo::DigestString(level, 32));
  EXPECT_EQ(Value(picture.keys, "Version"), "1.0.0");
  EXPECT_EQ(Value(picture.keys, "TazzleVersion"), "00.00.55");
  EXPECT_EQ(level.find('\n'), std::string::npos) << "compact";
  EXPECT_NE(level.find("Mon,Mar 05,03:07 PM"), std::string::npos);
  EXPECT_NE(level.find("00.00.55"), std::string::npos);

  const std::string saved = LevelText(editor->GetPhysicsTask());
  auto reopened = Editor("My Levels/t.png");
  const std::string reread = LevelText(reopened->GetPhysicsTask());
  // Compared with == inside EXPECT_TRUE so that a failure prints the short excerpt instead of two
  // whole levels.
  EXPECT_TRUE(reread == saved) << FirstDifference(reread, saved);
  EXPECT_EQ(tazzle::LoadLevelTextFromPng("My Levels/t.png"), level);

  // An ".xml" level opened after the picture is that level.
  ASSERT_TRUE(reopened->LoadLevel("data/levels/level_03.xml"));
  // A bare task that never saw the picture serves as the measure: anything left over from the
  // picture's level would show as a difference.
  tazzle::CPhysicsTask plain;
  plain.LoadLevel("data/levels/level_03.xml");
  const std::string xmlLevel = LevelText(reopened->GetPhysicsTask());
  EXPECT_TRUE(xmlLevel == LevelText(&plain)) << FirstDifference(xmlLevel, LevelText(&plain));
}

// The picture reader takes text keys of at most 8 MiB: a level whose text
// is longer is not written (an earlier picture stays), one of exactly that
// length is written and opens again.
TEST_F(LevelPictureTest, ALevelTooLongForTheReaderIsNotWrittenAndTheOldPictureStays) {
  constexpr std::size_t kReaderBound = 8u * 1024 * 1024;
  // The bound is met exactly by measuring the level's text once with a short description and then
  // padding the description to the length wanted.
  auto editor = Editor(kFixtureLevel);
  tazzle::CPhysicsTask* task = editor->GetPhysicsTask();
  // The level's text with a description of one letter; more plain letters
  // add their own length to it.
  task->GetLevelMetaData()->LevelDescription = "d";
  ASSERT_TRUE(tazzle::SaveLevelToPng(task, "kept.png"));
  const std::string kept = ReadBytes("kept.png");
  // The text's length without the single letter of the description. Each further "d" adds one
  // byte.
  const std::size_t base = Value(ReadPicture("kept.png").keys, "TazzleLevel").size() - 1;
  // The lengths below are unsigned differences and would wrap round if the base were already above
  // the bound.
  ASSERT_LT(base, kReaderBound);
  const struct {
    // With a base of 3000, for example, the first row adds 8385608 letters for a text of exactly
    // 8388608 bytes, and the second makes it 8388609, one too many.
    std::size_t length;
    bool written;
  } kCases[] = {{kReaderBound - base, true}, {kReaderBound - base + 1, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.length);
    task->GetLevelMetaData()->LevelDescription = std::string(c.length, 'd');
    // An earlier picture stands at the target before each save, so a refused save can be seen to
    // leave its bytes alone.
    Write("target.png", kept);
    EXPECT_EQ(tazzle::SaveLevelToPng(task, "target.png"), c.written);
    if (c.written) {
      EXPECT_EQ(tazzle::LoadLevelTextFromPng("target.png").size(), kReaderBound);
    } else {
      EXPECT_TRUE(ReadBytes("target.png") == kept);
    }
    std::vector<std::string> names;
    // Whether the save was done or refused, no file with ".tmp" in its name may stay behind in the
    // folder.
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
    for (const std::string& name : names) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
}

TEST_F(LevelPictureTest, SavingPicksTheFormByTheName) {
  auto editor = Editor(kFixtureLevel);
  struct Case {
    const char* name;
    const char* written;
    bool picture;
  };
  // The ending is matched without regard to case, ".xml" gives plain text, and a name without an
  // ending gets ".png" added. The editor then reports the name actually written, here "out/c.png".
  const Case kCases[] = {
      {"out/a.PNG", "out/a.PNG", true},
      {"out/b.xml", "out/b.xml", false},
      {"out/c", "out/c.png", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(editor->SaveLevel(c.name));
    EXPECT_EQ(editor->GetLevelFileName(), c.written);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(ReadBytes(c.written).rfind("\x89PNG", 0) == 0, c.picture);
  }
}

TEST_F(LevelPictureTest, APictureWithoutALevelKeepsTheEditedLevelAndItsName) {
  auto editor = Editor(kFixtureLevel);
  const std::string before = LevelText(editor->GetPhysicsTask());
  // This writer stores the image without any text keys, which gives a valid picture that holds no
  // level.
  ASSERT_TRUE(tazzle::SaveLevelImageToPng(editor->GetPhysicsTask(), "plain.png", 64, 48, 1, 1));
  EXPECT_EQ(ReadPicture("plain.png").width, 64u);
  EXPECT_TRUE(ReadPicture("plain.png").keys.empty());
  // A failed load must change neither the level being edited nor its file name; otherwise the next
  // save could go to the wrong file.
  EXPECT_FALSE(editor->LoadLevel("plain.png"));
  EXPECT_EQ(editor->GetLevelFileName(), kFixtureLevel);
  EXPECT_EQ(LevelText(editor->GetPhysicsTask()), before);
  EXPECT_EQ(surroundings.log.Count("CLevelEditor - the picture carries no level: plain.png"), 1);
}

TEST_F(LevelPictureTest, TheReadersTestTheChecksumAndTheVersionAndTakeTheLastLevel) {
  const std::string level = "<Level version=\"1.8.0\"><World/></Level>";
  const std::string other = "<Level version=\"1.8.0\"><MetaData/></Level>";
  // The checksum belongs to `level` alone. In the row with two levels it therefore fits the last
  // one, and a reader that took the first would report a mismatch.
  const std::string sum = vemo::DigestString(level, 32);
  struct Case {
    const char* what;
    Keys keys;
    std::string text;
    const char* logLine;
  };
  // A wrong or missing checksum withholds the text, while a newer game version is only logged and
  // the text is still given. Versions compare by number: 00.00.5 is older than 00.00.55.
  const std::vector<Case> kCases = {
      {"whole", {{"TazzleLevel", level}, {"Checksum", sum}}, level, nullptr},
      {"edited", {{"TazzleLevel", level + " "}, {"Checksum", sum}}, "",
       "error: checksum didn't match!"},
      {"no checksum", {{"TazzleLevel", level}}, "", "error: checksum didn't match!"},
      {"nothing", {{"Comment", "hi"}}, "", nullptr},
      {"last level counts",
       {{"TazzleLevel", other}, {"TazzleLevel", level}, {"Checksum", sum}}, level, nullptr},
      {"newer game", {{"TazzleLevel", level}, {"Checksum", sum}, {"TazzleVersion", "00.00.56"}},
       level, "error: The level requires newer version of the game: 00.00.56"},
      {"same game", {{"TazzleLevel", level}, {"Checksum", sum}, {"TazzleVersion", "00.00.5"}},
       level, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    surroundings.log.Clear();
    Write("p.png", PngWithKeys(c.keys));
    EXPECT_EQ(tazzle::LoadLevelTextFromPng("p.png"), c.text);
    // Counted before the XML reader runs on the same file, as that second read could log again.
    EXPECT_EQ(surroundings.log.OfType(vemo::CLog::MESSAGE_ERROR).size(), c.logLine ? 1u : 0u);
    if (c.logLine != nullptr) {
      EXPECT_EQ(surroundings.log.Count(c.logLine), 1);
    }
    vemo::CXmlNode* root = tazzle::LoadLevelXmlFromPng(nullptr, "p.png");
    EXPECT_EQ(root != nullptr, !c.text.empty());
    // The caller owns the tree. Rows without a level pass null here.
    vemo::CXmlNode::DeleteNode(root);
  }
}

TEST_F(LevelPictureTest, FilesThatAreNoLevelPicturesGiveNothing) {
  const std::string png = PngWithKeys({{"TazzleLevel", "<Level/>"}});
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Cutting 20 bytes removes the 12-byte end chunk and the last 8 bytes of the pixel chunk. Offset
  // 40 is the last letter of the first "tEXt" (8 signature, 25 header chunk, 4 length, 3 letters),
  // so the chunk no longer fits its checksum.
  const std::vector<Case> kCases = {
      {"text", "<Level version=\"1.8.0\"></Level>"},
      {"empty", ""},
      {"cut short", png.substr(0, png.size() - 20)},
      {"bad crc", png.substr(0, 40) + "X" + png.substr(41)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Write("bad.png", c.bytes);
    EXPECT_EQ(tazzle::LoadLevelTextFromPng("bad.png"), "");
    EXPECT_EQ(tazzle::LoadLevelXmlFromPng(nullptr, "bad.png"), nullptr);
  }
  EXPECT_EQ(tazzle::LoadLevelTextFromPng("missing.png"), "");
  // A huge file is refused without being read.
  Write("huge.png", png);
  // Grows a well-formed picture to one byte over the limit. The cast comes before the addition so
  // that the sum is made in the wide type.
  fs::resize_file("huge.png", static_cast<uintmax_t>(tazzle::kMaxLevelPictureBytes) + 1);
  EXPECT_EQ(tazzle::LoadLevelTextFromPng("huge.png"), "");
}

TEST_F(LevelPictureTest, TheErrorRecordTellsWhyAReaderFailed) {
  const std::string level = "<Level version=\"1.8.0\"><World/></Level>";
  const std::string sum = vemo::DigestString(level, 32);
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
    std::string message;  // empty: the record stays cleared
  };
  // A picture with a right checksum, so that the version alone decides the row.
  const auto versioned = [&](const std::string& version) {
    return PngWithKeys({{"TazzleLevel", level}, {"Checksum", sum}, {"TazzleVersion", version}});
  };
  const std::string newer = "The level requires newer version of the game: ";
  const std::vector<Case> kCases = {
      {"whole", PngWithKeys({{"TazzleLevel", level}, {"Checksum", sum}}), level, ""},
      {"version 00.00.55", versioned("00.00.55"), level, ""},
      {"version 00.00.5", versioned("00.00.5"), level, ""},
      {"version 00.00.56", versioned("00.00.56"), level, newer + "00.00.56"},
      {"version 00.01.00", versioned("00.01.00"), level, newer + "00.01.00"},
      {"version 1", versioned("1"), level, newer + "1"},
      {"version 00.00.55.1", versioned("00.00.55.1"), level, newer + "00.00.55.1"},
      {"one byte changed",
       PngWithKeys({{"TazzleLevel", "<Level version=\"1.8.0\"><World/></Levex>"}, {"Checksum", sum}}),
       "", "File corrupted"},
      {"empty description",
       PngWithKeys({{"TazzleLevel", level}, {"Checksum", sum}, {"LevelDesc", ""}}), level, ""},
      {"text file", level, "", "File read error: 28"},
      {"huge header", PngWithKeys({{"TazzleLevel", level}, {"Checksum", sum}}, 20000, 20000), "",
       "File read error: 92"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Write("p.png", c.bytes);
    tazzle::CErrorInfo error;
    EXPECT_EQ(tazzle::LoadLevelTextFromPng("p.png", &error), c.text);
    // The record can be marked failed although text came back, as for a newer game's level, so a
    // caller has to look at both.
    EXPECT_EQ(error.failed, !c.message.empty());
    EXPECT_EQ(error.message, c.message);
    // A fresh record for the second reader, so nothing set by the first can be mistaken for its
    // answer.
    tazzle::CErrorInfo again;
    vemo::CXmlNode* root = tazzle::LoadLevelXmlFromPng("p.png", &again);
    // The reader that takes a record gives no tree for a newer game's level, which is stricter
    // than the text reader above.
    EXPECT_EQ(root != nullptr, c.message.empty());
    vemo::CXmlNode::DeleteNode(root);
    // Without a record a newer game's level is still given.
    root = tazzle::LoadLevelXmlFromPng(nullptr, "p.png");
    EXPECT_EQ(root != nullptr, !c.text.empty());
    vemo::CXmlNode::DeleteNode(root);
  }
}

TEST_F(LevelPictureTest, AKeyWithoutItsZeroTakesTheRescueReader) {
  const std::string level = "<Level version=\"1.8.0\"><World/></Level>";
  // The checksum is wrong on purpose: the level coming back shows that the rescue path does not
  // test it.
  std::string png = PngWithKeys({{"WebId", "abc"}, {"TazzleLevel", level}, {"Checksum", "wrong"}});
  // A last text chunk whose key runs to its end.
  png.insert(png.size() - 12, Chunk("tEXt", "Broken"));
  Write("p.png", png);
  tazzle::CErrorInfo error;
  surroundings.log.Clear();
  EXPECT_EQ(tazzle::LoadLevelTextFromPng("p.png", &error), level);
  // A rescued level counts as a success for the caller; the decoding error appears in the log
  // alone.
  EXPECT_FALSE(error.failed);
  EXPECT_EQ(surroundings.log.Count("error: 75"), 1);
  // Reading the web id has no such rescue, so the id is lost even though its chunk stands before
  // the broken one.
  EXPECT_EQ(tazzle::ReadWebIdFromPng("p.png"), "");

  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  // The rescue works on raw bytes, whatever surrounds them. It needs a start tag and an end tag
  // behind it; an end tag that comes earlier does not count.
  const std::vector<Case> kCases = {
      {"whole", "x" + level + "y", level},
      {"no end", "<Level version=\"1\">", ""},
      {"end only before the start", "</Level><Level version=\"1\">", ""},
      {"an end before and after", "</Level><Level version=\"1\"></Level>",
       "<Level version=\"1\"></Level>"},
      {"no start", "</Level>", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Write("raw.bin", c.bytes);
    EXPECT_EQ(tazzle::ExtractLevelText("raw.bin"), c.text);
  }
  EXPECT_EQ(tazzle::ExtractLevelText("missing.bin"), "");
}

// For this key the first of several wins, while for the level it is the last. A missing key and an
// unreadable file both give an empty id, and the log is what tells them apart.
TEST_F(LevelPictureTest, TheFirstWebIdCounts) {
  Write("p.png", PngWithKeys({{"Comment", "x"}, {"WebId", "first"}, {"WebId", "second"}}));
  EXPECT_EQ(tazzle::ReadWebIdFromPng("p.png"), "first");
  Write("p.png", PngWithKeys({{"Comment", "x"}}));
  EXPECT_EQ(tazzle::ReadWebIdFromPng("p.png"), "");
  surroundings.log.Clear();
  Write("p.png", "no png");
  EXPECT_EQ(tazzle::ReadWebIdFromPng("p.png"), "");
  EXPECT_EQ(surroundings.log.Count("error: 28"), 1);
}

// A picture of width x height whose pixel (x, y) is (x, y, 7, 255).
std::vector<unsigned char> Numbered(int width, int height) {
  // Red and green hold the pixel's own column and row, so a copied pixel tells where it came from.
  // This works up to 256 in each direction, beyond which the values repeat.
  std::vector<unsigned char> rgba;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      rgba.insert(rgba.end(), {static_cast<unsigned char>(x), static_cast<unsigned char>(y), 7, 255});
  return rgba;
}

TEST_F(LevelPictureTest, AnUploadKeepsTheKeysAndAddsItsOwnOnceAtTheEnd) {
  const std::vector<unsigned char> pixels = Numbered(256, 192);
  ASSERT_TRUE(vemo::WritePngFile("up.png", 256, 192, pixels.data(),
                                 vemo::PngTexts{{"WebId", "old"},
                                                {"TazzleLevel", "L"},
                                                {"LodePNG", "2"},
                                                {"LevelName", "old name"},
                                                {"Checksum", "C"},
                                                {"LevelDesc", "old"}}));
  // The old id, name and description go, as does "LodePNG"; the other keys keep their order and
  // the new three follow. The name is passed empty and still gets its key.
  ASSERT_TRUE(tazzle::PrepareUploadPng("up.png", "id-7", "th.png", "", "New"));
  vemo::PngImage level;
  ASSERT_EQ(vemo::DecodePngFile("up.png", &level), 0);
  EXPECT_EQ(level.texts, (Keys{{"TazzleLevel", "L"},
                               {"Checksum", "C"},
                               {"WebId", "id-7"},
                               {"LevelName", ""},
                               {"LevelDesc", "New"}}));
  EXPECT_EQ(level.rgba, pixels);
  vemo::PngImage thumbnail;
  ASSERT_EQ(vemo::DecodePngFile("th.png", &thumbnail), 0);
  EXPECT_EQ(thumbnail.width, 128);
  EXPECT_EQ(thumbnail.height, 96);
  EXPECT_EQ(thumbnail.texts, (Keys{{"WebId", "id-7"}}));
  // Every second pixel of every second row.
  EXPECT_EQ(thumbnail.rgba[4 * (128 * 10 + 20)], 40);
  // Thumbnail pixel (20, 10) comes from source pixel (40, 20), whose red is 40 and green 20.
  EXPECT_EQ(thumbnail.rgba[4 * (128 * 10 + 20) + 1], 20);
}

TEST_F(LevelPictureTest, ASmallUploadLeavesTheThumbnailTransparentBeyondItsBytes) {
  // 100 x 10: the offsets run on into the following rows and stop at 1000 pixels.
  ASSERT_TRUE(vemo::WritePngFile("small.png", 100, 10, Numbered(100, 10).data(), vemo::PngTexts{}));
  ASSERT_TRUE(tazzle::PrepareUploadPng("small.png", "w", "th.png", "n", "d"));
  vemo::PngImage thumbnail;
  ASSERT_EQ(vemo::DecodePngFile("th.png", &thumbnail), 0);
  // Points at the four bytes of a thumbnail pixel: 0 is the source column, 1 the source row, 3 the
  // alpha. Source pixels have alpha 255, so an alpha of 0 means that nothing was copied there.
  const auto at = [&](int tx, int ty) { return &thumbnail.rgba[4 * (128 * ty + tx)]; };
  EXPECT_EQ(at(60, 0)[0], 20);  // source pixel 120: column 20 of row 1
  EXPECT_EQ(at(60, 0)[1], 1);
  EXPECT_EQ(at(0, 5)[3], 0);    // pixel 4000 lies beyond the source
  EXPECT_EQ(at(127, 95)[3], 0);

  surroundings.log.Clear();
  Write("text.png", "no png");
  // An upload that cannot be decoded fails before any thumbnail is made.
  EXPECT_FALSE(tazzle::PrepareUploadPng("text.png", "w", "none.png", "n", "d"));
  EXPECT_FALSE(fs::exists("none.png"));
  EXPECT_EQ(surroundings.log.Count("error: 28"), 1);
}

}  // namespace
}  // namespace tazzle_test
