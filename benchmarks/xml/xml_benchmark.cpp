// Parsing and writing about 1 MB of level-like XML: a level root holding many
// bodies, each with typed attributes, a position and size as attribute-only
// children, a few valued children and a list of vertices. Figures are bytes
// of XML text per second. Beside them, the text of typed floats as attributes
// get it (level-like values), in floats per second.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "levelxml.h"
#include "vemo/utils/string/numbertext.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

using vemo::CXmlNode;

struct CFixture {
  CFixture() {
    tree = benchxml::MakeLevel(1 << 20);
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

void BM_FloatText(benchmark::State& state) {
  std::vector<float> values;
  for (int i = 0; i < 4096; ++i) {
    values.push_back(12.5f + static_cast<float>(i));
    values.push_back(-3.25f * static_cast<float>(i % 17));
    values.push_back(0.01f * static_cast<float>(i));
    values.push_back(static_cast<float>(i % 50) * 10.0f);
  }
  char text[vemo::kNumberTextRoom];
  for (auto _ : state)
    for (float value : values) benchmark::DoNotOptimize(vemo::WriteNumberText(value, text));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}
BENCHMARK(BM_FloatText);

}  // namespace
