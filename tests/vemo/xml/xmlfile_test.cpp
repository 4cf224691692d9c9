/*
 * Checks how values and objects are turned into XML text and back, and how files are saved so that
 * a broken save cannot damage the earlier one. CLevelRecord binds its fields in one Serialize
 * method that the serializer's mode turns into reading or writing, and the expected texts for its
 * default values are spelled out byte for byte. Further tests cover number formatting, partial and
 * null input, and logging. The save tests work in a folder of their own and stop a save between
 * its steps, save through a link, or kill a saving process. Node trees built here are deleted by
 * the test that asked for them.
 */
#include "vemo/xml/xmlfile.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "vemo/io/safesave.h"
#include "vemo/xml/xml_test_support.h"
#include "vemo/xml/xmlvalue.h"

using vemo::CRect;
using vemo::CVector2;
using vemo::CXmlNode;
using vemo::CXmlSerializer;

namespace {

// A level-like record that uses every binding form.
struct CLevelRecord {
  // The two expected texts below spell out these defaults, so a change here must be made there as
  // well.
  int version = 2;
  int stars = 3;
  float gravity = 9.81f;
  bool locked = true;
  std::string name = "default";
  CVector2<float> start{1.5f, -2.0f};
  CRect<int> bounds{0, 0, 800, 600};

  // Written children come out in the order of these calls. On reading they are found by name, so a
  // file may hold them in another order.
  void Serialize(CXmlSerializer* serializer) {
    vemo::XmlBindAttribute(serializer, "version", &version);
    vemo::XmlBindValue(serializer, "Stars", &stars);
    vemo::XmlBindValue(serializer, "Gravity", &gravity);
    vemo::XmlBindValue(serializer, "Locked", &locked);
    vemo::XmlBindValue(serializer, "Name", &name);
    vemo::XmlBindObject(serializer, "Start", &start);
    vemo::XmlBindObject(serializer, "Bounds", &bounds);
  }
};

// Attributes appear in name order, so Bounds shows h, w, x, y. The blank before each closing
// bracket and the separate end tag of an empty element belong to the format.
const char kLevelIndented[] =
    "<Level version=\"2\" >\n"
    "  <Stars>\n"
    "    3\n"
    "  </Stars>\n"
    "  <Gravity>\n"
    "    9.81\n"
    "  </Gravity>\n"
    "  <Locked>\n"
    "    1\n"
    "  </Locked>\n"
    "  <Name>\n"
    "    default\n"
    "  </Name>\n"
    "  <Start x=\"1.5\" y=\"-2\" >\n"
    "  </Start>\n"
    "  <Bounds h=\"600\" w=\"800\" x=\"0\" y=\"0\" >\n"
    "  </Bounds>\n"
    "</Level>\n";
// The same tree without line breaks or indentation; parsing either text must give equal trees.
const char kLevelCompact[] =
    "<Level version=\"2\" ><Stars>3</Stars><Gravity>9.81</Gravity><Locked>1</Locked>"
    "<Name>default</Name><Start x=\"1.5\" y=\"-2\" ></Start>"
    "<Bounds h=\"600\" w=\"800\" x=\"0\" y=\"0\" ></Bounds></Level>";

class XmlFile : public ::testing::Test {
 protected:
  // Path() builds on m_home, so it gives usable names from here on and not earlier.
  void SetUp() override { m_home = m_homeFolder.Path(); }
  vemo_test::CTempHome m_homeFolder;
  std::string Path(const std::string& name) const { return m_home + "/" + name; }
  std::string m_home;
};

template <class T>
std::string WrittenText(T value) {
  CXmlNode* node = vemo::ValueToXmlNode(&value, "V");
  // The content is copied before the node that owns it is deleted.
  const std::string text = node->GetContent();
  CXmlNode::DeleteNode(node);
  return text;
}

// The start value lets a caller tell a value that was read from one left alone: reading "0" into a
// bool proves something just when it started as true.
template <class T>
T ReadText(const std::string& content, T start = T()) {
  CXmlNode* node = CXmlNode::CreateNode();
  node->SetContent(content);
  T value = start;
  vemo::XmlNodeToValue(node, &value);
  CXmlNode::DeleteNode(node);
  return value;
}

}  // namespace

TEST_F(XmlFile, ValuesAreWrittenInTheEngineTextForm) {
  EXPECT_EQ(WrittenText(0.5f), "0.5");
  EXPECT_EQ(WrittenText(100.0f), "100");
  // Floating-point text keeps six significant digits, so a value written and read back may differ
  // slightly from the one in memory.
  EXPECT_EQ(WrittenText(1.0f / 3.0f), "0.333333");
  EXPECT_EQ(WrittenText(1000000.0f), "1e+06");
  EXPECT_EQ(WrittenText(0.00001f), "1e-05");
  EXPECT_EQ(WrittenText(0.1f), "0.1");
  EXPECT_EQ(WrittenText(2.7182818f), "2.71828");
  EXPECT_EQ(WrittenText(1234567.0), "1.23457e+06");
  EXPECT_EQ(WrittenText(-7), "-7");
  EXPECT_EQ(WrittenText(std::numeric_limits<unsigned short>::max()), "65535");
  EXPECT_EQ(WrittenText(static_cast<short>(-1)), "-1");
  EXPECT_EQ(WrittenText(4000000000u), "4000000000");
  EXPECT_EQ(WrittenText(true), "1");
  EXPECT_EQ(WrittenText(false), "0");
  EXPECT_EQ(WrittenText(std::string("  padded  ")), "  padded  ");
  // Entities in a string are decoded when it becomes content, so this input does not come out as
  // it went in.
  EXPECT_EQ(WrittenText(std::string("&lt;tag&gt;")), "<tag>");
}

// The writer formats numbers itself; every float must come out as the
// stream writes it: random bit patterns, values of every magnitude of the
// fixed form, and the floats next to each tie of the sixth digit.
TEST_F(XmlFile, FloatAttributesAreWrittenExactlyAsTheStreamWritesThem) {
  std::mt19937 random(12345);
  std::vector<float> values;
  for (int i = 0; i < 4000; ++i) {
    const std::uint32_t bits = random();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
  }
  for (int exponent = -6; exponent <= 7; ++exponent) {
    // The mantissa lies between 1 and 10, so the power of ten alone sets the magnitude and the
    // place of the sixth digit.
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int i = 0; i < 300; ++i) {
      const double value = mantissa(random) * std::pow(10.0, exponent);
      values.push_back(static_cast<float>(value));
      values.push_back(-static_cast<float>(value));
      // Halfway between two 6-digit texts.
      const double tie = (std::floor(value / std::pow(10.0, exponent - 5)) + 0.5) *
                         std::pow(10.0, exponent - 5);
      // For 1234.567 the exponent is 3 and the sixth digit counts hundredths, so the tie is
      // 1234.565. The nearest float may lie on either side of it, which is why both neighbours are
      // added too.
      const float near = static_cast<float>(tie);
      values.push_back(near);
      values.push_back(std::nextafter(near, 0.0f));
      values.push_back(std::nextafter(near, 1e30f));
    }
  }
  for (float value : {0.5f, 2.5f, 0.125f, 999999.4f, 999999.5f, 99999.95f, 0.0001f, 1e-4f,
                      0.00010001f, 9.99999e-5f, 123456.5f, 1.0000005f})
    values.push_back(value);

  // Puts up to 500 values on one node, so a mismatch points to a limited range while the number of
  // nodes stays small.
  for (std::size_t start = 0; start < values.size(); start += 500) {
    CXmlNode* node = CXmlNode::CreateNode();
    node->SetName("F");
    std::string expected = "<F ";
    for (std::size_t i = start; i < std::min(values.size(), start + 500); ++i) {
      char name[24];  // room for any size_t, so the formatting is never cut
      // Attributes are written in name order, so the zero padding keeps that order equal to the
      // index order. Without it a10 would come before a9 and the expected text would not match.
      // Five digits are enough for the roughly 25000 values.
      std::snprintf(name, sizeof name, "a%05zu", i);
      node->AddAttribute(name, vemo::CAnyContainer(values[i]));
      expected += std::string(name) + "=\"" + vemo::ValueToText(values[i]) + "\" ";
    }
    expected += "></F>";
    EXPECT_EQ(vemo::XmlTreeToString(node, true), expected);
    CXmlNode::DeleteNode(node);
  }
}

// Numbers follow stream extraction: leading blanks are skipped and reading stops at the first
// character that does not fit, so "4x2" gives 4 and no error. Strings are taken whole, blanks
// included.
TEST_F(XmlFile, ValuesAreReadWithTheStandardExtraction) {
  EXPECT_EQ(ReadText<int>(" 42 "), 42);
  EXPECT_EQ(ReadText<int>("4x2"), 4);
  EXPECT_EQ(ReadText<int>("12abc"), 12);
  EXPECT_TRUE(ReadText<bool>("1"));
  EXPECT_FALSE(ReadText<bool>("0", true));
  EXPECT_FLOAT_EQ(ReadText<float>("2.71828"), 2.71828f);
  EXPECT_EQ(ReadText<std::string>("  kept blanks  "), "  kept blanks  ");
  int untouched = 5;
  // A null node leaves the target as it was.
  vemo::XmlNodeToValue<int>(nullptr, &untouched);
  EXPECT_EQ(untouched, 5);
}

TEST_F(XmlFile, RecordIsWrittenByteForByteIndentedAndCompact) {
  CLevelRecord level;
  const std::string path = Path("level.xml");
  // Saving to a file uses the indented form and takes the root element's name from the last
  // argument.
  ASSERT_TRUE(vemo::XmlSaveToFile(&level, path, "Level"));
  EXPECT_EQ(xmltest::ReadWholeFile(path), kLevelIndented);
  CXmlNode* root = vemo::XmlWriteNode(&level, "Level");
  EXPECT_EQ(vemo::XmlTreeToString(root, true), kLevelCompact);
  CXmlNode* fromCompact = vemo::XmlParseStringToTree(kLevelCompact);
  CXmlNode* fromFile = vemo::XmlParseFileToTree(path);
  // The trees are separate objects, so their dumps are compared. Equal dumps also show that the
  // indentation in the file does not end up in the content.
  EXPECT_EQ(xmltest::Dump(fromCompact), xmltest::Dump(root));
  EXPECT_EQ(xmltest::Dump(fromFile), xmltest::Dump(root));
  CXmlNode::DeleteNode(fromFile);
  CXmlNode::DeleteNode(fromCompact);
  CXmlNode::DeleteNode(root);
}

TEST_F(XmlFile, RecordRoundTripsThroughItsBinding) {
  CLevelRecord saved;
  // Each saved field differs from its default, so one that is not written or not read back fails
  // its check below.
  saved.version = 7;
  saved.stars = -4;
  saved.gravity = 0.25f;
  saved.locked = false;
  saved.name = "Island two";
  saved.start = {-3.5f, 12.0f};
  saved.bounds = {5, 6, 7, 8};
  const std::string path = Path("saved.xml");
  ASSERT_TRUE(vemo::XmlSaveToFile(&saved, path, "Level"));
  CLevelRecord loaded;
  loaded.name = "overwritten";
  vemo::XmlLoadFromFile(&loaded, path);
  EXPECT_EQ(loaded.version, 7);
  EXPECT_EQ(loaded.stars, -4);
  EXPECT_FLOAT_EQ(loaded.gravity, 0.25f);
  EXPECT_FALSE(loaded.locked);
  EXPECT_EQ(loaded.name, "Island two");
  EXPECT_EQ(loaded.start, (CVector2<float>{-3.5f, 12.0f}));
  EXPECT_EQ(loaded.bounds, (CRect<int>{5, 6, 7, 8}));
}

TEST_F(XmlFile, ChildrenInAnotherOrderAreFoundAndMissingOnesKeepDefaults) {
  const std::string path = Path("shuffled.xml");
  // Loading does not look at the root element's name. Bounds gives just w and x, so y and h have
  // to keep 0 and 600.
  xmltest::WriteWholeFile(path,
                          "<AnyRootName>\n"
                          "  <Bounds w=\"320\" x=\"10\" />\n"
                          "  <Name>  shuffled  </Name>\n"
                          "  <Stars>9</Stars>\n"
                          "</AnyRootName>\n");
  CLevelRecord loaded;
  vemo::XmlLoadFromFile(&loaded, path);
  EXPECT_EQ(loaded.stars, 9);
  EXPECT_EQ(loaded.name, "shuffled");  // the parser trims content
  EXPECT_EQ(loaded.bounds, (CRect<int>{10, 0, 320, 600}));
  const CLevelRecord defaults;
  EXPECT_EQ(loaded.version, defaults.version);
  EXPECT_FLOAT_EQ(loaded.gravity, defaults.gravity);
  EXPECT_EQ(loaded.locked, defaults.locked);
  EXPECT_EQ(loaded.start, defaults.start);
}

TEST_F(XmlFile, AMissingFileLogsTheErrorLineAndReadsNothing) {
  xmltest::CLogCapture log;
  CLevelRecord loaded;
  // Differs from the default of 3, so the check below would also notice a record that had been
  // reset instead of left alone.
  loaded.stars = 11;
  const std::string path = Path("missing.xml");
  vemo::XmlLoadFromFile(&loaded, path);
  EXPECT_EQ(loaded.stars, 11);
  // Exactly one line is expected, so a second message for the same failure would break this test.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "Unable to open xml-file: " + path + "\n");
}

TEST_F(XmlFile, NullNodesAndSerializersDoNothing) {
  CLevelRecord record;
  // Differs from the default, so a reset would show up as well as a stray read.
  record.stars = 1;
  vemo::XmlRead<CLevelRecord>(nullptr, &record);
  vemo::XmlSerializeObject<CLevelRecord>(nullptr, &record);
  CVector2<float> point{1, 2};
  vemo::XmlSerialize<float>(nullptr, &point);
  CRect<int> rect{1, 2, 3, 4};
  vemo::XmlReadAttributes<int>(nullptr, &rect);
  vemo::XmlWriteAttributes<int>(nullptr, rect);
  EXPECT_EQ(record.stars, 1);
  EXPECT_EQ(point, (CVector2<float>{1, 2}));
  EXPECT_EQ(rect, (CRect<int>{1, 2, 3, 4}));
}

TEST_F(XmlFile, VectorsAndRectanglesAreAttributesOfTheirElement) {
  CRect<int> rect{1, 2, 3, 4};
  CXmlNode* node = vemo::XmlWriteNode(&rect, "Rect");
  EXPECT_EQ(vemo::XmlTreeToString(node, true), "<Rect h=\"4\" w=\"3\" x=\"1\" y=\"2\" ></Rect>");
  // The node keeps attributes in the order they were added, x first and h last; the name order
  // belongs to the written text.
  EXPECT_EQ(node->GetAttributeName(0), "x");
  EXPECT_EQ(node->GetAttributeName(3), "h");
  CXmlNode::DeleteNode(node);

  CVector2<int> size{640, 480};
  node = vemo::XmlWriteNode(&size, "Size");
  EXPECT_EQ(vemo::XmlTreeToString(node, true), "<Size x=\"640\" y=\"480\" ></Size>");
  CXmlNode::DeleteNode(node);

  // Only the attributes present change their field.
  node = vemo::XmlParseStringToTree("<Rect x=\"5\" w=\"7\"/>");
  // x and w come from the element and y and h keep their values, which makes {5, 2, 7, 4}.
  CRect<int> partial{1, 2, 3, 4};
  vemo::XmlRead(node, &partial);
  EXPECT_EQ(partial, (CRect<int>{5, 2, 7, 4}));
  CXmlNode::DeleteNode(node);

  // A mode that is neither reading nor writing does nothing.
  node = CXmlNode::CreateNode();
  CXmlSerializer other(2, node);
  CVector2<float> point{1, 2};
  vemo::XmlSerialize(&other, &point);
  CLevelRecord record;
  // Goes through the attribute, value and object bindings in one call, so none of them may add
  // anything to the node in this mode.
  record.Serialize(&other);
  EXPECT_TRUE(node->HasNoAttributes());
  EXPECT_TRUE(node->HasNoChildren());
  CXmlNode::DeleteNode(node);
}

TEST_F(XmlFile, SavingReplacesAnExistingFileCompletely) {
  const std::string path = Path("replace.xml");
  // The old content is much longer than the new, so writing over it without cutting it off would
  // leave a tail of x's.
  xmltest::WriteWholeFile(path, std::string(5000, 'x'));
  CRect<int> rect{1, 2, 3, 4};
  ASSERT_TRUE(vemo::XmlSaveToFile(&rect, path, "R"));
  EXPECT_EQ(xmltest::ReadWholeFile(path), "<R h=\"4\" w=\"3\" x=\"1\" y=\"2\" >\n</R>\n");
}

TEST_F(XmlFile, ASaveInterruptedBeforeTheRenameLeavesTheEarlierFileIntact) {
  const std::string path = Path("progress.xml");
  CLevelRecord first;
  first.stars = 1;
  ASSERT_TRUE(vemo::XmlSaveToFile(&first, path, "Level"));
  const std::string earlier = xmltest::ReadWholeFile(path);

  // The second save dies after writing its temporary file.
  CLevelRecord second;
  second.stars = 2;
  // The save is carried out in its separate steps from here, so that the disk can be examined
  // between writing the temporary file and renaming it.
  CXmlNode* tree = vemo::XmlWriteNode(&second, "Level");
  const std::string temporary =
      vemo::WriteTemporaryFile(path, vemo::XmlTreeToString(tree, false),
                               vemo::SavedFileAccess::kUsual);
  CXmlNode::DeleteNode(tree);
  ASSERT_FALSE(temporary.empty());
  // The name starts with the full target path, so both files share a folder. A rename replaces its
  // target in one step just within one file system.
  EXPECT_EQ(temporary.rfind(path, 0), 0u);  // beside the target
  EXPECT_EQ(xmltest::ReadWholeFile(path), earlier);
  CLevelRecord loaded;
  vemo::XmlLoadFromFile(&loaded, path);
  EXPECT_EQ(loaded.stars, 1);

  // Finishing the rename completes it.
  ASSERT_TRUE(vemo::RenameTemporaryFile(temporary, path));
  vemo::XmlLoadFromFile(&loaded, path);
  EXPECT_EQ(loaded.stars, 2);
  // The rename moves the temporary file, so nothing is left to clean up.
  EXPECT_FALSE(xmltest::FileExists(temporary));
}

TEST_F(XmlFile, AFailedSaveLogsTheFileAndKeepsWhatWasThere) {
  xmltest::CLogCapture log;
  CLevelRecord level;
  // Here not even the temporary file can be created, because the folder for it does not exist.
  const std::string noFolder = Path("no/such/folder/level.xml");
  EXPECT_FALSE(vemo::XmlSaveToFile(&level, noFolder, "Level"));
  EXPECT_FALSE(xmltest::FileExists(noFolder));

  // A target that cannot be replaced (a folder) stays, and no temporary is left.
  const std::string folder = Path("occupied");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  // With a file inside, the folder also shows that the failed save left its contents alone.
  xmltest::WriteWholeFile(folder + "/inside.txt", "kept");
  EXPECT_FALSE(vemo::XmlSaveToFile(&level, folder, "Level"));
  EXPECT_EQ(xmltest::ReadWholeFile(folder + "/inside.txt"), "kept");

  // One line for each failed save, in the order the saves were tried.
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "Unable to save xml-file: " + noFolder + "\n");
  EXPECT_EQ(log.lines[1], "Unable to save xml-file: " + folder + "\n");
  EXPECT_EQ(log.types[1], 3);
  // No temporary file is left beside either target.
  DIR* home = ::opendir(m_home.c_str());
  ASSERT_NE(home, nullptr);
  while (const dirent* entry = ::readdir(home))
    EXPECT_EQ(std::string(entry->d_name).find(".tmp"), std::string::npos) << entry->d_name;
  ::closedir(home);
}

namespace {

// The names in the folder that a save leaves beside its target.
std::vector<std::string> TemporaryFilesIn(const std::string& folder) {
  std::vector<std::string> found;
  DIR* listing = ::opendir(folder.c_str());
  // An unreadable folder gives an empty list too, so a caller that takes empty to mean "nothing
  // left" must pass a folder that exists. Names come in directory order, which is not sorted.
  if (listing == nullptr) return found;
  while (const dirent* entry = ::readdir(listing))
    if (std::string(entry->d_name).find(".tmp") != std::string::npos)
      found.push_back(entry->d_name);
  ::closedir(listing);
  return found;
}

}  // namespace

TEST_F(XmlFile, ASaveThroughALinkReplacesItsTargetAndKeepsTheMode) {
  const std::string target = Path("real.xml");
  const std::string link = Path("link.xml");
  xmltest::WriteWholeFile(target, "<Old></Old>\n");
  // Access for the owner alone differs from what a new file usually gets, so the check below shows
  // that the mode was carried over to the replacement.
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  // The link holds a relative name, which the system resolves from the link's own folder and not
  // from the working directory.
  ASSERT_EQ(::symlink("real.xml", link.c_str()), 0);

  CRect<int> rect{1, 2, 3, 4};
  ASSERT_TRUE(vemo::XmlSaveToFile(&rect, link, "R"));
  struct stat status;
  // lstat describes the link itself, while stat below follows it. A rename onto the link's own
  // path would have turned the link into a plain file.
  ASSERT_EQ(::lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(xmltest::ReadWholeFile(target), "<R h=\"4\" w=\"3\" x=\"1\" y=\"2\" >\n</R>\n");
  EXPECT_TRUE(TemporaryFilesIn(m_home).empty());
}

TEST_F(XmlFile, TheNextSaveRemovesWhatAKilledSaveLeftBehind) {
  const std::string path = Path("options.xml");
  // Today's leftover name and the per-process names of earlier versions.
  const std::string leftovers[] = {vemo::TemporaryFileNameFor(path), path + ".tmp4242_0",
                                   path + ".tmp17_12"};
  for (const std::string& leftover : leftovers) xmltest::WriteWholeFile(leftover, "<Half");
  // Not a leftover of this file's saves.
  xmltest::WriteWholeFile(Path("options.xml.tmpnotes"), "mine");
  CRect<int> rect{1, 2, 3, 4};
  ASSERT_TRUE(vemo::XmlSaveToFile(&rect, path, "R"));
  // The notes file shares the prefix options.xml.tmp but has neither leftover form, so a clean-up
  // that removed whatever begins with that prefix would fail here.
  EXPECT_EQ(TemporaryFilesIn(m_home), std::vector<std::string>{"options.xml.tmpnotes"});
}

TEST_F(XmlFile, ASaveKilledAtAnyMomentLeavesTheFileWholeAndNothingAfterTheNextSave) {
  // Two large trees a child process saves by turns until it is killed.
  auto makeTree = [](const char* word) {
    CXmlNode* root = CXmlNode::CreateNode();
    root->SetName("Big");
    // 4000 children make a save long enough for a kill to land in the middle of one.
    for (int i = 0; i < 4000; ++i) {
      CXmlNode* child = CXmlNode::CreateNode();
      child->SetName("Item");
      child->SetContent(std::string(word) + std::to_string(i));
      root->AddChild(child);
    }
    return root;
  };
  // The trees are built before the forks, so each child process has its own copy in memory and has
  // nothing to prepare before saving.
  CXmlNode* trees[2] = {makeTree("alpha"), makeTree("beta")};
  const std::string texts[2] = {vemo::XmlTreeToString(trees[0], false),
                                vemo::XmlTreeToString(trees[1], false)};
  const std::string path = Path("big.xml");
  // A whole file must exist from the start, because a child may be killed before it finishes its
  // first save.
  ASSERT_TRUE(vemo::XmlWriteTreeToFile(trees[0], path));

  std::mt19937 random(20261216);
  // The pause is in microseconds, up to 40 ms, which spreads the kills over different moments of a
  // save.
  std::uniform_int_distribution<int> pause(0, 40000);
  int leftoversSeen = 0;
  for (int kill = 0; kill < 50; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The loop has no end, so the child never returns into the test framework. SIGKILL cannot be
      // caught, so no clean-up runs when it dies.
      for (int i = 0;; ++i) vemo::XmlWriteTreeToFile(trees[i % 2], path);
    }
    ::usleep(static_cast<useconds_t>(pause(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    // The file may be read just after the child is gone, since until then it could still be
    // renaming. Waiting also clears the finished process away.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string text = xmltest::ReadWholeFile(path);
    // Either complete text is right, since the kill may come before or after a rename. Comparing
    // inside EXPECT_TRUE keeps a failure message down to the size and not two large texts.
    EXPECT_TRUE(text == texts[0] || text == texts[1]) << "kill " << kill << ": " << text.size();
    // Counted for the report below and not checked, because how many kills leave a temporary file
    // depends on timing.
    leftoversSeen += TemporaryFilesIn(m_home).empty() ? 0 : 1;
  }
  // One undisturbed save has to clear away whatever the last kill left.
  ASSERT_TRUE(vemo::XmlWriteTreeToFile(trees[1], path));
  EXPECT_EQ(xmltest::ReadWholeFile(path), texts[1]);
  EXPECT_TRUE(TemporaryFilesIn(m_home).empty());
  std::printf("kills leaving a temporary file until the next save: %d of 50\n", leftoversSeen);
  CXmlNode::DeleteNode(trees[0]);
  CXmlNode::DeleteNode(trees[1]);
}
