// Feeds arbitrary bytes as a level picture file through LoadLevelXmlFromPng
// (which reads the text keys, tests the checksum and the version and parses
// the level), and loads a level it gives into a physics task. A crash, leak,
// hang or sanitizer report is a finding; so is a tree whose root is not the
// parsed level text's, or a level text given for a file that is no PNG.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "../fuzzsupport.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/web/levelpicture.h"
#include "vemo/gfx/png/pngread.h"
#include "vemo/xml/xmlnode.h"

namespace {

tazzle::CPhysicsTask* Task() {
  return fuzzsupport::MadeInHome<tazzle::CPhysicsTask>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tazzle::CPhysicsTask* task = Task();
  const std::string file = fuzzsupport::Home() + "/input.png";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const bool isPng = size >= 8 && std::string(reinterpret_cast<const char*>(data), 8) ==
                                      std::string("\x89PNG\r\n\x1a\n", 8);
  const std::string text = tazzle::LoadLevelTextFromPng(file);
  const std::string webId = tazzle::ReadWebIdFromPng(file);
  fuzzsupport::Check(isPng || webId.empty(), "a web id from a file that is no PNG");
  // The pixels too, as the upload rewrite decodes them.
  vemo::PngImage image;
  if (vemo::DecodePng(std::vector<unsigned char>(data, data + size), &image) == 0)
    fuzzsupport::Check(image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4,
                       "decoded pixels of another size");
  fuzzsupport::Check(isPng || text.empty(), "a level text from a file that is no PNG");
  vemo::CXmlNode* root = tazzle::LoadLevelXmlFromPng(task, file);
  fuzzsupport::Check(root == nullptr || !text.empty(), "a tree without a level text");
  if (root != nullptr) {
    task->LoadLevelFromNode(root);
    vemo::CXmlNode::DeleteNode(root);
    task->ClearLevel();
  }
  return 0;
}
