// Feeds arbitrary bytes as the per-user "cache/cache_manager.xml" to the web
// file cache's reader. "$CACHE/" in the input stands for the cache folder, so
// that inputs can name the two files the target keeps there. A crash, leak,
// hang or sanitizer report is a finding; so is an entry whose file is not
// one of the cache folder's own, and a cache that does not read back, from
// its own saved file, as the same cache.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../fuzzsupport.h"
#include "tazzle_full/web/cwebfilecache.h"
#include "vemo/io/userfolders.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes the cache folder and the files the inputs may name, once.
const std::string& CacheFolder() {
  static const std::string folder = [] {
    fuzzsupport::Home();
    const std::string made = vemo::GetWritePath("cache/");
    std::filesystem::create_directories(made);
    std::ofstream(made + "a.png") << "a";
    std::ofstream(made + "b&c.png") << "b";
    std::ofstream(fuzzsupport::Home() + "/outside.png") << "o";
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  const std::string& folder = CacheFolder();
  const std::string file = folder + "cache_manager.xml";
  std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t at = text.find("$CACHE/"); at != std::string::npos; at = text.find("$CACHE/", at + folder.size()))
    text.replace(at, 7, folder);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
  }
  std::string saved;
  {
    tazzle::CWebFileCache cache;
    for (const char* key : {"tz://a", "tz://b", "tz://L1", "", "tz://a&<\""}) {
      const std::string found = cache.Find(key);
      fuzzsupport::Check(found.empty() || found.compare(0, folder.size(), folder) == 0,
                         "an entry outside the cache folder");
      fuzzsupport::Check(found.empty() || cache.Exists(key), "an entry whose file is missing");
    }
    cache.Save();
    saved = ReadAll(file);
  }
  {
    tazzle::CWebFileCache again;
    again.Save();
    fuzzsupport::Check(ReadAll(file) == saved, "the saved cache reads back as another");
  }
  return 0;
}
