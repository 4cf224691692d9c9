// The web file cache: names made from the key, the first name of a key
// kept, and the cache file read back with missing files, files outside the
// cache folder and repeated ids dropped, and outside text escaped.
#include <gtest/gtest.h>

#include <string>

#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/web/cwebfilecache.h"
#include "vemo/io/temphome.h"
#include "vemo/io/userfolders.h"

namespace {

// Reads HOME at each call, so it must come after the test environment is made; the path ends in a
// slash, ready for a file name.
std::string CacheFolder() {
  return std::string(getenv("HOME")) + "/.Tazzle/cache/";
}

TEST(WebFileCache, NamesComeFromTheKeyAndTheFirstNameStays) {
  tazzle_test::CGameTestEnvironment env;
  tazzle::CWebFileCache cache;
  const std::string name = cache.MakeFileName("tz://abc", "png");
  // rfind with position 0 matches only at the start of the name.
  EXPECT_EQ(name.rfind(CacheFolder() + "tempY", 0), 0u) << name;
  EXPECT_EQ(name.substr(name.size() - 4), ".png");
  // Making a name reserves nothing: without a file of that name, the same key gives the same name
  // again.
  EXPECT_EQ(cache.MakeFileName("tz://abc", "png"), name);
  EXPECT_NE(cache.MakeFileName("tz://abd", "png"), name);
  cache.Add("tz://abc", name);
  cache.Add("tz://abc", "other");
  EXPECT_EQ(cache.Find("tz://abc"), name);
  // Find answers from the entries alone; Exists also wants the file on the disk, which is written
  // only below.
  EXPECT_FALSE(cache.Exists("tz://abc"));
  EXPECT_EQ(cache.Find("tz://none"), "");
  vemo_test::WriteFile(name, "png");
  EXPECT_TRUE(cache.Exists("tz://abc"));
  // Now that the file exists its name is taken, so a 1 goes in before the extension.
  const std::string second = cache.MakeFileName("tz://abc", "png");
  EXPECT_EQ(second, name.substr(0, name.size() - 4) + "1.png");
}

// The names the service's side computes for the same keys (the loopback
// test server's cache_base_name in tests/webserver/server.py).
TEST(WebFileCache, NamesAreThoseTheServiceComputes) {
  tazzle_test::CGameTestEnvironment env;
  tazzle::CWebFileCache cache;
  const struct {
    const char* key;
    const char* base;
  } kNames[] = {
      {"tz://abc", "tempYsee0zeVaxuej3eea"},
      {"tz://12345", "tempYgeehzeVaNMej3eoa"},
      {"tz://", "tempYseeJzeVaaeej3eea"},
  };
  // Client and service work the names out separately, so a change to how they are made has to
  // reach both.
  for (const auto& name : kNames)
    EXPECT_EQ(cache.MakeFileName(name.key, "png"), CacheFolder() + name.base + ".png") << name.key;
}

TEST(WebFileCache, TheFileKeepsOnlyEntriesOfFilesInTheCacheFolder) {
  tazzle_test::CGameTestEnvironment env;
  const std::string kept = CacheFolder() + "a.png";
  const std::string gone = CacheFolder() + "gone.png";
  vemo_test::WriteFile(kept, "x");
  vemo_test::WriteFile(CacheFolder() + "b.png", "x");
  vemo_test::WriteFile("outside.png", "x");
  const std::string outside = std::string(getenv("HOME")) + "/outside.png";
  vemo_test::WriteFile(CacheFolder() + "cache_manager.xml",
                       "<WebCache>\n"
                       "<Entry id=\"tz://1\"><Value>" + kept + "</Value></Entry>\n"
                       "<Entry id=\"tz://1\"><Value>" + CacheFolder() + "b.png</Value></Entry>\n"
                       "<Entry id=\"tz://2\"><Value>" + gone + "</Value></Entry>\n"
                       "<Entry id=\"tz://3\"><Value>" + outside + "</Value></Entry>\n"
                       "<Entry id=\"tz://4\"><Value>" + CacheFolder() + "../outside.png</Value></Entry>\n"
                       "<Other id=\"tz://5\"><Value>" + kept + "</Value></Other>\n"
                       "</WebCache>\n");
  {
    tazzle::CWebFileCache cache;
    EXPECT_EQ(cache.Find("tz://1"), kept);
    for (const char* key : {"tz://2", "tz://3", "tz://4", "tz://5"}) EXPECT_EQ(cache.Find(key), "") << key;
    cache.Add("tz://odd&<\"id", CacheFolder() + "b.png");
  }  // saved by the destructor
  const std::string text = vemo_test::ReadFile(CacheFolder() + "cache_manager.xml");
  EXPECT_EQ(text.find("gone.png"), std::string::npos) << text;
  // A raw <" could only come from the id added above, so its absence shows that the id was
  // escaped.
  EXPECT_EQ(text.find("<\""), std::string::npos) << text;
  tazzle::CWebFileCache again;
  EXPECT_EQ(again.Find("tz://odd&<\"id"), CacheFolder() + "b.png");
  EXPECT_EQ(again.Find("tz://1"), kept);
}

}  // namespace
