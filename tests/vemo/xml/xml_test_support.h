// Shared helpers of the XML tests: a readable one-line dump of a node tree,
// fixture and temporary-folder access, and a log listener that collects lines.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vemo/io/temphome.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlnode.h"

namespace xmltest {

// name[attr=value,...]{content}(child child ...), attributes in name order.
// A node holding more attribute records than names shows "*count" after them.
inline std::string Dump(const vemo::CXmlNode* node) {
  if (node == nullptr) return "null";
  std::string text = node->GetName();
  if (!node->HasNoAttributes()) {
    text += '[';
    bool first = true;
    for (const auto& entry : node->GetAttributeIndex()) {
      if (!first) text += ',';
      first = false;
      text += entry.first + "=" + node->GetAttributeValue(entry.second)->Get<std::string>();
    }
    // A name kept twice shows as the count of records the index hides.
    const std::size_t records = static_cast<std::size_t>(node->GetAttributeCount());
    if (records != node->GetAttributeIndex().size()) text += "*" + std::to_string(records);
    text += ']';
  }
  if (!node->GetContent().empty()) text += "{" + node->GetContent() + "}";
  if (!node->HasNoChildren()) {
    text += '(';
    for (int i = 0; i < node->GetChildCount(); ++i) {
      if (i > 0) text += ' ';
      text += Dump(node->GetChild(i));
    }
    text += ')';
  }
  return text;
}

inline std::string FixturePath(const std::string& name) {
  const char* folder = std::getenv("TAZZLE_FIXTURES");
  return std::string(folder != nullptr ? folder : "fixtures") + "/" + name;
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
}

inline bool FileExists(const std::string& path) {
  return ::access(path.c_str(), F_OK) == 0;
}

// Collects every finished log line while it lives.
class CLogCapture : public vemo::ILogListener {
 public:
  CLogCapture() { vemo::CLog::GetSingletonPtr()->AddListener(this); }
  ~CLogCapture() override { vemo::CLog::GetSingletonPtr()->RemoveListener(this); }
  void OnLog(const std::string& text, int type) override {
    lines.push_back(text);
    types.push_back(type);
  }
  bool Contains(const std::string& text) const {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
  std::vector<int> types;
};

}  // namespace xmltest
