// Parsing and writing about 1 MB of level-like XML: a level root holding many
// bodies, each with typed attributes, a position and size as attribute-only
// children, a few valued children and a list of vertices. Figures are bytes
// of XML text per second.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

using vemo::CAnyContainer;
using vemo::CXmlNode;

CXmlNode* AddChild(CXmlNode* parent, const std::string& name) {
  CXmlNode* child = CXmlNode::CreateNode();
  child->SetName(name);
  parent->AddChild(child);
  return child;
}

CXmlNode* MakeLevel(std::size_t targetBytes) {
  CXmlNode* level = CXmlNode::CreateNode();
  level->SetName("Level");
  level->AddAttribute("version", CAnyContainer(3));
  level->AddAttribute("name", CAnyContainer(std::string("Benchmark island")));
  int body = 0;
  while (vemo::XmlTreeToString(level, false).size() < targetBytes) {
    for (int batch = 0; batch < 200; ++batch, ++body) {
      CXmlNode* node = AddChild(level, "Body");
      node->AddAttribute("type", CAnyContainer(std::string(body % 3 ? "box" : "circle")));
      node->AddAttribute("static", CAnyContainer(body % 5 == 0));
      node->AddAttribute("id", CAnyContainer(body));
      CXmlNode* position = AddChild(node, "Position");
      position->AddAttribute("x", CAnyContainer(12.5f + body));
      position->AddAttribute("y", CAnyContainer(-3.25f * (body % 17)));
      CXmlNode* size = AddChild(node, "Size");
      size->AddAttribute("w", CAnyContainer(40 + body % 9));
      size->AddAttribute("h", CAnyContainer(20 + body % 7));
      AddChild(node, "Rotation")->SetContent(std::to_string(0.01f * body));
      AddChild(node, "Friction")->SetContent("0.3");
      AddChild(node, "Script")->SetContent("Game::PlaySound(hit_" + std::to_string(body % 4) + ")");
      CXmlNode* vertices = AddChild(node, "Vertices");
      for (int v = 0; v < 4; ++v) {
        CXmlNode* vertex = AddChild(vertices, "V");
        vertex->AddAttribute("x", CAnyContainer(static_cast<float>(v * 10)));
        vertex->AddAttribute("y", CAnyContainer(static_cast<float>((v % 2) * 10)));
      }
    }
  }
  return level;
}

struct CFixture {
  CFixture() {
    tree = MakeLevel(1 << 20);
    text = vemo::XmlTreeToString(tree, false);
    char pattern[] = "/tmp/xml_benchmark_XXXXXX";
    const char* made = ::mkdtemp(pattern);
    folder = made != nullptr ? made : "/tmp";
    path = folder + "/level.xml";
    std::ofstream(path, std::ios::binary) << text;
  }
  ~CFixture() {
    CXmlNode::DeleteNode(tree);
    std::remove(path.c_str());
    std::remove((folder + "/saved.xml").c_str());
    ::rmdir(folder.c_str());
  }
  CXmlNode* tree;
  std::string text;
  std::string folder;
  std::string path;
};

CFixture& Fixture() {
  static CFixture fixture;
  return fixture;
}

void BM_ParseFile(benchmark::State& state) {
  CFixture& f = Fixture();
  for (auto _ : state) {
    CXmlNode* root = vemo::XmlParseFileToTree(f.path);
    benchmark::DoNotOptimize(root);
    CXmlNode::DeleteNode(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_ParseFile)->Unit(benchmark::kMillisecond);

void BM_ParseString(benchmark::State& state) {
  CFixture& f = Fixture();
  for (auto _ : state) {
    CXmlNode* root = vemo::XmlParseStringToTree(f.text);
    benchmark::DoNotOptimize(root);
    CXmlNode::DeleteNode(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_ParseString)->Unit(benchmark::kMillisecond);

void BM_WriteToString(benchmark::State& state) {
  CFixture& f = Fixture();
  for (auto _ : state) {
    std::string text = vemo::XmlTreeToString(f.tree, false);
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_WriteToString)->Unit(benchmark::kMillisecond);

// The safe save: text, temporary file, fsync, rename.
void BM_SaveToFile(benchmark::State& state) {
  CFixture& f = Fixture();
  const std::string target = f.folder + "/saved.xml";
  for (auto _ : state) benchmark::DoNotOptimize(vemo::XmlWriteTreeToFile(f.tree, target));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond);

}  // namespace
