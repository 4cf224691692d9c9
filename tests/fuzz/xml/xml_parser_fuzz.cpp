// Feeds arbitrary bytes to the XML parser both ways it reads (a text held in
// memory, and a file read line by line), reads the tree into the engine's own
// records (a high-score table, a localisation table), writes every tree back
// out and parses that again. Any crash, leak, hang or sanitizer report is a
// finding; the trees themselves may be anything.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "vemo/gameutils/highscore/highscoredata.h"
#include "vemo/utils/localization/localization.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

char g_scratch[] = "/tmp/xml_parser_fuzz_XXXXXX";

void RemoveScratch() {
  std::remove(g_scratch);
}

// One scratch file per fuzzing process, rewritten for every input.
const char* ScratchFile() {
  static const bool made = [] {
    const int fd = ::mkstemp(g_scratch);
    if (fd < 0) return false;
    ::close(fd);
    std::atexit(&RemoveScratch);
    return true;
  }();
  return made ? g_scratch : nullptr;
}

void ReadRecordsFrom(vemo::CXmlNode* root) {
  vemo::CHighScoreData scores;
  scores.Resize(3);
  vemo::XmlRead(root, &scores);
  vemo::CLocalization texts;
  vemo::XmlRead(root, &texts);
}

void WriteBackAndReparse(const vemo::CXmlNode* root) {
  if (root == nullptr) return;
  for (bool compact : {true, false}) {
    vemo::CXmlNode* again = vemo::XmlParseStringToTree(vemo::XmlTreeToString(root, compact));
    vemo::CXmlNode::DeleteNode(again);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  vemo::CXmlNode* fromText = vemo::XmlParseStringToTree(input);
  ReadRecordsFrom(fromText);
  WriteBackAndReparse(fromText);
  vemo::CXmlNode::DeleteNode(fromText);

  const char* scratch = ScratchFile();
  if (std::FILE* file = scratch != nullptr ? std::fopen(scratch, "wb") : nullptr) {
    std::fwrite(input.data(), 1, input.size(), file);
    std::fclose(file);
    vemo::CXmlNode* fromFile = vemo::XmlParseFileToTree(scratch);
    WriteBackAndReparse(fromFile);
    vemo::CXmlNode::DeleteNode(fromFile);
  }
  return 0;
}
