// The level-like XML document of the XML benchmarks: a level root holding
// many bodies, each with typed attributes, a position and size as
// attribute-only children, a few valued children and a list of vertices,
// grown until its text reaches the wanted size. The peer comparisons parse
// and write the same document.
#pragma once

#include <string>

#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace benchxml {

using vemo::CAnyContainer;
using vemo::CXmlNode;

inline CXmlNode* AddChild(CXmlNode* parent, const std::string& name) {
  return parent->AddNewChild(name);
}

// Built as a level save builds its tree: a root of its own arena, each
// element made in place below its parent.
inline CXmlNode* MakeLevel(std::size_t targetBytes) {
  CXmlNode* level = CXmlNode::CreateTree("Level");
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

}  // namespace benchxml
