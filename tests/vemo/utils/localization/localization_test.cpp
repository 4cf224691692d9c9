/*
 * Exercises a table of texts by id in memory, through its XML form and on disk. Texts come in
 * through SetText or an XML file, and GetText returns the id itself when it finds none. Record
 * mode has two effects: an asked-for id is entered into the table, and the table is written out
 * when destroyed. The fixture gives each test a temporary home, where input files are put before
 * Load reads them.
 */
#include "vemo/utils/localization/localization.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/xml/xml_test_support.h"
#include "vemo/xml/xmlfile.h"

using vemo::CLocalization;
using vemo::CXmlNode;

namespace {

class Localization : public ::testing::Test {
 protected:
  void SetUp() override { m_home = m_homeFolder.Path(); }
  vemo_test::CTempHome m_homeFolder;
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = m_home + "/" + name;
    xmltest::WriteWholeFile(path, text);
    return path;
  }
  std::string m_home;
};

}  // namespace

TEST_F(Localization, MissingIdsReadAsThemselvesAndAreEnteredOnlyInRecordMode) {
  CLocalization table;
  EXPECT_EQ(table.GetText("menu_start"), "menu_start");
  EXPECT_FALSE(table.HasText("menu_start"));
  // From here GetText also stores the id as its own text, which is why the same question asked
  // twice changes what HasText says.
  table.SetRecordMode(true);
  EXPECT_EQ(table.GetText("menu_start"), "menu_start");
  EXPECT_TRUE(table.HasText("menu_start"));
  // Recording is switched off before the table is destroyed, because a table still in record mode
  // writes temp/localization.xml relative to the working directory at that point.
  table.SetRecordMode(false);
}

TEST_F(Localization, SetTextKeepsTheFirstText) {
  CLocalization table;
  table.SetText("ok", "OK");
  table.SetText("ok", "Okay");
  EXPECT_EQ(table.GetText("ok"), "OK");
}

TEST_F(Localization, EntriesAreWrittenInIdOrder) {
  CLocalization table;
  table.SetText("b", "Bee");
  table.SetText("a", "Ay");
  CXmlNode* root = vemo::XmlWriteNode(&table, "Locales");
  // The entries went in as b, a and come out as a, b, so the output does not depend on insertion
  // order.
  EXPECT_EQ(vemo::XmlTreeToString(root, false),
            "<Locales>\n"
            "  <Entry id=\"a\" >\n    Ay\n  </Entry>\n"
            "  <Entry id=\"b\" >\n    Bee\n  </Entry>\n"
            "</Locales>\n");
  // The node tree returned by XmlWriteNode belongs to the caller and is freed here.
  CXmlNode::DeleteNode(root);
}

TEST_F(Localization, ReadingAFileReplacesTheTableWithItsEntries) {
  const std::string path = Write("en.xml",
                                 "<LocalizationData>\n"
                                 "  <Entry id=\"title\">Tazzle</Entry>\n"
                                 "  <Note>not an entry</Note>\n"
                                 "  <Entry id=\"title\">Second title</Entry>\n"
                                 "  <Entry>no id</Entry>\n"
                                 "  <Entry id=\"quit\">Quit &amp; save</Entry>\n"
                                 "</LocalizationData>\n");
  CLocalization table;
  table.SetText("old", "Old text");
  table.Load(path);
  EXPECT_FALSE(table.HasText("old"));
  // The second entry with id title is dropped, the same first-text-wins rule that SetText follows.
  EXPECT_EQ(table.GetText("title"), "Tazzle");
  EXPECT_EQ(table.GetText("quit"), "Quit & save");
  // An Entry without an id is stored under the empty id. Were it skipped, GetText would hand back
  // the empty string it was asked for.
  EXPECT_EQ(table.GetText(""), "no id");
  EXPECT_FALSE(table.HasText("Note"));
}

TEST_F(Localization, AMissingFileOrNullNodeLeavesTheTable) {
  xmltest::CLogCapture log;
  CLocalization table;
  table.SetText("kept", "Kept");
  table.Load(m_home + "/missing.xml");
  // A null node must neither crash nor clear the table, although reading a real file does replace
  // the earlier entries.
  vemo::XmlRead<CLocalization>(nullptr, &table);
  EXPECT_EQ(table.GetText("kept"), "Kept");
  EXPECT_TRUE(log.Contains("Unable to open xml-file: "));
}

TEST_F(Localization, RecordModeWritesTheTableWhenItGoes) {
  // The output path is relative, so the working directory and the temp folder must be in place
  // before the table is destroyed.
  ASSERT_EQ(::chdir(m_home.c_str()), 0);
  ASSERT_EQ(::mkdir("temp", 0755), 0);
  {
    // The inner block ends the table's life, and so triggers the write, before the file is read
    // back.
    CLocalization table;
    table.SetRecordMode(true);
    table.SetText("known", "Known");
    table.GetText("asked");
  }
  EXPECT_EQ(xmltest::ReadWholeFile("temp/localization.xml"),
            "<Locales>\n"
            "  <Entry id=\"asked\" >\n    asked\n  </Entry>\n"
            "  <Entry id=\"known\" >\n    Known\n  </Entry>\n"
            "</Locales>\n");
}

TEST_F(Localization, TheProgramsTableIsMadeEmptyOnFirstUse) {
  CLocalization* table = vemo::CSingleton<CLocalization>::GetSingletonPtr();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetText("anything"), "anything");
  EXPECT_EQ(table, vemo::CSingleton<CLocalization>::GetSingletonPtr());
}
