// Feeds arbitrary bytes to the player's progress files: the first byte picks
// the form (even: a level-list file with its "StarManager" element, odd: the
// head of a solution file), the rest is the file. A level list is read into
// an empty list and written; once written, its text must read back to the
// same text. A solution head is summarised into a
// solution manager. A crash, leak, hang or sanitizer report is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "../fuzzsupport.h"
#include "tazzle_full/progress/csolutionmanager.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/progress/solutionsummary.h"
#include "vemo/io/userfolders.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

void Prepare() {
  static const bool prepared = [] {
    if (chdir(fuzzsupport::Home().c_str()) != 0) std::abort();
    return true;
  }();
  (void)prepared;
}

std::string Written(tazzle::CTazzleLevelList* list) {
  vemo::CXmlNode* root = vemo::XmlWriteNode(list, "LevelList");
  const std::string text = vemo::XmlTreeToString(root, false);
  vemo::CXmlNode::DeleteNode(root);
  return text;
}

// The text a list gives when it reads `file` from nothing (no installed
// list, no player's copy: the one its destructor writes is removed).
std::string ReadAndWrite(const std::string& file, int* version) {
  std::string text;
  {
    tazzle::CTazzleLevelList list;
    list.LoadFile(file);
    list.GetStarManager().GetStarCount(false);
    text = Written(&list);
    *version = list.GetVersion();
  }
  std::remove(vemo::GetWritePath("data/player_level_list.xml").c_str());
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Prepare();
  const bool solution = (data[0] & 1) != 0;
  const std::string file = vemo::GetWritePath(solution ? "fuzz/solution.xml" : "fuzz/list.xml");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  if (solution) {
    tazzle::CSolutionManager manager;
    tazzle::LoadSolutionSummary(file, &manager);
    tazzle::LoadSolutionSummary(file, &manager);
    fuzzsupport::Check(manager.GetAll().size() <= 1, "one file gave records under two levels");
    for (const auto& level : manager.GetAll()) tazzle::FindSolutionWays(level.first, &manager);
    return 0;
  }
  int version = 0;
  const std::string first = ReadAndWrite(file, &version);
  // A file of the list's own version or newer is taken whole: once written,
  // it reads back to the same text.
  if (version < 2) return 0;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << first;
  const std::string second = ReadAndWrite(file, &version);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << second;
  fuzzsupport::Check(ReadAndWrite(file, &version) == second,
                     "a written level list read back differently");
  return 0;
}
