// Feeds arbitrary bytes as a "MousePath" file through the path's XML reading
// and the whole recognition (analysis, candidates, coverage, box test), then
// writes the path back and reads it again. Any crash, leak, hang or sanitizer
// report is a finding; the description itself may be anything. The options
// object (whose thinning thresholds the path reads) is made once, in a
// scratch folder that is HOME and the working folder.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/drawing/cshapemaker.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "vemo/xml/xmlfile.h"

namespace {

std::string g_scratch;

void RemoveScratch() {
  tazzle::CGlobalOptions::SetSingletonPtr(nullptr);
  std::error_code ignored;
  if (!g_scratch.empty()) std::filesystem::remove_all(g_scratch, ignored);
}

void Prepare() {
  static const bool prepared = [] {
    char pattern[] = "/tmp/mousepath_fuzz_XXXXXX";
    if (mkdtemp(pattern) == nullptr) return false;
    g_scratch = pattern;
    setenv("HOME", pattern, 1);
    if (chdir(pattern) != 0) return false;
    tazzle::CGlobalOptions::GetSingletonPtr();
    std::atexit(&RemoveScratch);
    return true;
  }();
  (void)prepared;
}

void Recognise(const tazzle::CMousePath& path) {
  const tazzle::CShapeDescription d = tazzle::CreateShapeFromMousePath(path);
  (void)d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Prepare();
  const std::string text(reinterpret_cast<const char*>(data), size);
  vemo::CXmlNode* root = vemo::XmlParseStringToTree(text);
  tazzle::CMousePath path;
  vemo::XmlRead(root, &path);
  vemo::CXmlNode::DeleteNode(root);
  Recognise(path);

  // Thinned again through AddPoint, as if the points had been drawn.
  tazzle::CMousePath drawn;
  for (const auto& p : path.PathPoints) drawn.AddPoint(p);
  Recognise(drawn);

  vemo::CXmlNode* written = vemo::XmlWriteNode(&path, "MousePath");
  vemo::CXmlNode* again = vemo::XmlParseStringToTree(vemo::XmlTreeToString(written, true));
  tazzle::CMousePath reread;
  vemo::XmlRead(again, &reread);
  vemo::CXmlNode::DeleteNode(again);
  vemo::CXmlNode::DeleteNode(written);
  return 0;
}
