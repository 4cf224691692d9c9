// The map's file caches: one entry per name in any letter case (a file with
// capitals found too), flushes that write each change once, Clear against
// the destructor, a failed write kept for the next flush, and a changed
// drawing written under the lower-cased per-user name.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/progress/cxmlresourcemanager.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/io/temphome.h"
#include "vemo/xml/xmlnode.h"

namespace {

using tazzle::CTazzleDrawingResourceManager;
using tazzle::CXmlResourceManager;
using vemo_test::ReadFile;

// Each test makes its manager as a local of the test body, so the manager is destroyed, and writes
// what is still marked changed, while env and log are alive.
class XmlResourceManagerTest : public ::testing::Test {
 protected:
  static void Write(const std::string& path, const std::string& text) {
    // An ofstream makes no folders: without this the open would fail silently and the test would
    // run without its file.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // manager looks for it.
    std::ofstream(path) << text;
  }
  // Marks the entry's tree changed under a new root name.
  static void Change(CXmlResourceManager::CXmlResource* entry, const std::string& name) {
    // The entry must exist and hold a loaded tree, since neither pointer is checked here.
    entry->tree->SetName(name);
    entry->changed = true;
  }
  std::string UserCopy(const std::string& name) const { return env.UserFile(name); }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
};

TEST_F(XmlResourceManagerTest, AnyLetterCaseIsOneEntry) {
  Write("data/map/settings.xml", "<Settings/>\n");
  Write("data/map/Capitals.xml", "<Capitals/>\n");
  CXmlResourceManager resources;
  // With false only the cache is asked: the file is on disk, but nothing has loaded it yet, so the
  // answer is null.
  EXPECT_EQ(resources.GetXml("data/map/settings.xml", false), nullptr);
  CXmlResourceManager::CXmlResource* entry = resources.GetXml("DATA/Map/Settings.XML");
  ASSERT_NE(entry, nullptr);
  // These lookups cannot load anything, so the same pointer means that the names share one entry.
  for (const char* name : {"data/map/settings.xml", "Data/Map/SETTINGS.xml"})
    EXPECT_EQ(resources.GetXml(name, false), entry) << name;
  // Only a file with capitals: found under the name as given, kept lower-cased.
  CXmlResourceManager::CXmlResource* capitals = resources.GetXml("data/map/Capitals.xml");
  ASSERT_NE(capitals->tree.Get(), nullptr);
  EXPECT_EQ(capitals->tree->GetName(), "Capitals");
  EXPECT_EQ(capitals->fileName, "data/map/capitals.xml");
  Change(capitals, "Changed");
  resources.Flush();
  EXPECT_TRUE(std::filesystem::exists(UserCopy("data/map/capitals.xml")));
  // This holds only on a file system that tells letter case apart; elsewhere the lower-cased copy
  // would answer to this name too.
  EXPECT_FALSE(std::filesystem::exists(UserCopy("data/map/Capitals.xml")));
}

TEST_F(XmlResourceManagerTest, ASecondFlushWritesNothing) {
  Write("data/map/a.xml", "<A/>\n");
  Write("data/map/b.xml", "<B/>\n");
  CXmlResourceManager resources;
  Change(resources.GetXml("data/map/a.xml"), "A2");
  // Loaded but not marked changed, so the flush must leave it out.
  resources.GetXml("data/map/b.xml");
  resources.Flush();
  ASSERT_TRUE(std::filesystem::exists(UserCopy("data/map/a.xml")));
  EXPECT_FALSE(std::filesystem::exists(UserCopy("data/map/b.xml")));
  // Aged by hand, so a rewrite within the same tick shows.
  const auto aged = std::filesystem::last_write_time(UserCopy("data/map/a.xml")) -
                    std::chrono::hours(1);
  std::filesystem::last_write_time(UserCopy("data/map/a.xml"), aged);
  resources.Flush();
  // The time was set to a whole hour before one the file system gave, so it reads back exactly
  // unless the second flush wrote the file.
  EXPECT_EQ(std::filesystem::last_write_time(UserCopy("data/map/a.xml")), aged);
}

TEST_F(XmlResourceManagerTest, ClearLosesAChangeTheDestructorWrites) {
  Write("data/map/a.xml", "<A/>\n");
  {
    // The inner block ends the manager's life before the check, so its destructor has had its
    // chance to write.
    CXmlResourceManager resources;
    Change(resources.GetXml("data/map/a.xml"), "Lost");
    resources.Clear();
  }
  EXPECT_FALSE(std::filesystem::exists(UserCopy("data/map/a.xml")));
  {
    CXmlResourceManager resources;
    Change(resources.GetXml("data/map/a.xml"), "Kept");
  }
  // Position 0 means that the file begins with the root element, with no XML declaration before
  // it.
  EXPECT_EQ(ReadFile(UserCopy("data/map/a.xml")).find("<Kept"), 0u);
}

TEST_F(XmlResourceManagerTest, AFailedWriteStaysChanged) {
  Write("data/map/a.xml", "<A/>\n");
  CXmlResourceManager resources;
  CXmlResourceManager::CXmlResource* entry = resources.GetXml("data/map/a.xml");
  Change(entry, "Later");
  // The per-user folder cannot take the file: a folder stands in its way.
  std::filesystem::create_directories(UserCopy("data/map/a.xml"));
  resources.Flush();
  EXPECT_TRUE(entry->changed);
  EXPECT_FALSE(log.OfType(vemo::CLog::MESSAGE_ERROR).empty());
  // The folder in the way is empty, so remove can delete it; the entry is not marked again before
  // the next flush.
  std::filesystem::remove(UserCopy("data/map/a.xml"));
  resources.Flush();
  EXPECT_FALSE(entry->changed);
  EXPECT_EQ(ReadFile(UserCopy("data/map/a.xml")).find("<Later"), 0u);
}

TEST_F(XmlResourceManagerTest, AChangedDrawingReplacesItsFileAsDrawingData) {
  // A root and child that are no drawing data, so anything left over from the old tree would show
  // in the written file.
  Write("data/map/Sea_Drawing.xml", "<Something><Other/></Something>\n");
  {
    CTazzleDrawingResourceManager resources;
    auto* drawing = new tazzle::CTazzleDrawingDataCollection();
    drawing->AddDrawing(new tazzle::CTazzleDrawingData({{1.0f, 2.0f}, {3.0f, 4.0f}},
                                                      vemo::CColor<unsigned char>(9, 8, 7, 255),
                                                      vemo::CVector2<int>()));
    resources.AddDrawing("data/map/Sea_Drawing.xml", tazzle::DrawingHandle(drawing))->changed =
        true;
    resources.Flush();
    // The entry was added under a name with capitals and is found here by the lower-cased one.
    EXPECT_FALSE(resources.FindDrawing("data/map/sea_drawing.xml")->changed);
  }
  const std::string written = ReadFile(UserCopy("data/map/sea_drawing.xml"));
  EXPECT_EQ(written.find("<DrawingData"), 0u) << written;
  EXPECT_EQ(written.find("<Other"), std::string::npos);
  // A new manager starts with an empty cache, so the drawing has to come from disk.
  CTazzleDrawingResourceManager again;
  std::unique_ptr<tazzle::CTazzleDrawingDataCollection> read(
      again.GetDrawing("DATA/MAP/SEA_DRAWING.XML"));
  ASSERT_EQ(read->Children.size(), 1u);
  // The file under data/map holds no drawing, so one child with the two points (1, 2) and (3, 4)
  // must come from the per-user copy.
  EXPECT_EQ(read->Children[0]->DrawingPoints.size(), 2u);
}

}  // namespace
