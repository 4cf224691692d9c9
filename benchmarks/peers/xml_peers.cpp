// XML against pugixml and tinyxml2 on the level-like document of the XML
// benchmarks (about 1.1 MB): parsing from memory, parsing from a file, and
// writing a tree to a string: the tree made node by node with typed values (as
// a level save makes it), and the tree the parser made. The peers build their
// own trees from the same text and write them with their default indentation.
// The heap is kept steady for both sides: glibc would otherwise give freed
// memory back after each round and fault it in again in the next, and which
// side pays for that depends on where earlier rounds left their blocks.
#include <malloc.h>
#include <stdlib.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "../xml/levelxml.h"
#include "sidebyside.h"
#include "vemo/xml/xmlstreamhandler.h"

using vemo::CXmlNode;

namespace {

struct SStringWriter : pugi::xml_writer {
  std::string text;
  void write(const void* data, size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
};

}  // namespace

int main() {
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  CXmlNode* tree = benchxml::MakeLevel(1100 * 1000);
  const std::string text = vemo::XmlTreeToString(tree, false);
  char pattern[] = "/tmp/xml_peers_XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  const std::string folder = pattern;
  const std::string path = folder + "/level.xml";
  std::ofstream(path, std::ios::binary) << text;
  const double bytes = static_cast<double>(text.size());
  std::printf("document: %zu bytes\n", text.size());
  constexpr int kRounds = 15;

  peers::RunSideBySide(
      "XML parse from memory",
      {{"vemo XmlParseStringToTree",
        [&] { CXmlNode::DeleteNode(vemo::XmlParseStringToTree(text)); }, bytes / 1e6, "MB"},
       {"pugixml load_buffer",
        [&] {
          pugi::xml_document document;
          document.load_buffer(text.data(), text.size());
        },
        bytes / 1e6, "MB"},
       {"tinyxml2 Parse",
        [&] {
          tinyxml2::XMLDocument document;
          document.Parse(text.data(), text.size());
        },
        bytes / 1e6, "MB"}},
      kRounds);

  peers::RunSideBySide(
      "XML parse from file",
      {{"vemo XmlParseFileToTree", [&] { CXmlNode::DeleteNode(vemo::XmlParseFileToTree(path)); },
        bytes / 1e6, "MB"},
       {"pugixml load_file",
        [&] {
          pugi::xml_document document;
          document.load_file(path.c_str());
        },
        bytes / 1e6, "MB"},
       {"tinyxml2 LoadFile",
        [&] {
          tinyxml2::XMLDocument document;
          document.LoadFile(path.c_str());
        },
        bytes / 1e6, "MB"}},
      kRounds);

  pugi::xml_document pugiDocument;
  pugiDocument.load_buffer(text.data(), text.size());
  tinyxml2::XMLDocument tinyDocument;
  tinyDocument.Parse(text.data(), text.size());
  // Writing `written` as the project does, and pugixml writing its own tree.
  const auto projectWrites = [&](const CXmlNode* written) {
    return peers::SSide{"vemo XmlTreeToString",
                        [&text, written] {
                          if (vemo::XmlTreeToString(written, false).size() != text.size())
                            std::abort();
                        },
                        bytes / 1e6, "MB"};
  };
  const peers::SSide pugiWrites{"pugixml save",
                                [&] {
                                  SStringWriter writer;
                                  pugiDocument.save(writer);
                                },
                                bytes / 1e6, "MB"};
  peers::RunSideBySide("XML tree written to a string",
                       {projectWrites(tree),
                        {"vemo CXmlStreamHandler",
                         [&] {
                           // The stream writer that XmlTreeToString used before it built the
                           // text directly: the same bytes, for comparison.
                           std::ostringstream out;
                           vemo::CXmlStreamHandler writer(false);
                           writer.WriteNode(tree, out);
                           if (out.str().size() != text.size()) std::abort();
                         },
                         bytes / 1e6, "MB"},
                        pugiWrites,
                        {"tinyxml2 XMLPrinter",
                         [&] {
                           tinyxml2::XMLPrinter printer;
                           tinyDocument.Print(&printer);
                         },
                         bytes / 1e6, "MB"}},
                       kRounds);

  // The same document as the parser leaves it: nodes and texts in one arena,
  // each value kept as the text it was read from.
  CXmlNode* parsedTree = vemo::XmlParseFileToTree(path);
  peers::RunSideBySide("XML parsed tree written to a string",
                       {projectWrites(parsedTree), pugiWrites}, kRounds);

  CXmlNode::DeleteNode(parsedTree);
  CXmlNode::DeleteNode(tree);
  std::remove(path.c_str());
  ::rmdir(folder.c_str());
  return 0;
}
