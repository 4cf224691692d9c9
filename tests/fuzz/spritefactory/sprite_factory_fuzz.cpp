// Sprite descriptions of every kind through the sprite factory. The input is
// up to four files, cut at each line "----": "a.xml", "b.xml", "c.xml" and
// "f.ogf", written into a data folder of their own; the images "a.png" and
// "b.png" exist. "a.xml" is loaded; its keys may name the other files or
// itself ("SpriteFile", "BackdropFile", "TopSprite", "BottomSprite",
// "FontFile"), so cycles through one, two or three files are reached. The
// sprite is then moved, turned, faded, animated, resized, written back and
// deleted. A crash, leak, hang or sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../fuzzsupport.h"
#include "support/recordingpixel.h"
#include "vemo/gfx/animationupdator.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

const char* const kFiles[] = {"a.xml", "b.xml", "c.xml", "f.ogf"};

void WriteFiles(const std::string& input) {
  std::size_t start = 0;
  for (const char* name : kFiles) {
    std::size_t end = input.find("\n----\n", start);
    const std::string part =
        start <= input.size() ? input.substr(start, end == std::string::npos ? end : end - start)
                              : std::string();
    std::ofstream(name, std::ios::binary | std::ios::trunc) << part;
    start = end == std::string::npos ? input.size() + 1 : end + 6;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  static const bool ready = [] {
    const std::string folder = fuzzsupport::Home() + "/data";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    return true;
  }();
  (void)ready;
  WriteFiles(std::string(reinterpret_cast<const char*>(data), size));

  vemo_test::CRecordingGfx gfx;
  gfx.factory.AddImage("a.png", 10, 10);
  gfx.factory.AddImage("b.png", 40, 20);
  gfx.factory.AddImage("sheet.png", 64, 48);
  vemo::CSpriteFactory* factory = vemo::CSpriteFactory::GetSingletonPtr();
  std::unique_ptr<vemo::CSprite> sprite(factory->LoadSprite("a.xml"));
  fuzzsupport::Check(sprite != nullptr, "the factory never answers null");
  fuzzsupport::Check(sprite->GetName() == "a.xml", "the sprite is named after its file");

  sprite->SetPosition(30, 40);
  sprite->SetZ(7);
  sprite->SetAlpha(128);
  sprite->SetAngle(0.5f);
  sprite->PlayAnimation("mouse_over");
  vemo::CAnimationUpdator* updator = vemo::CAnimationUpdator::GetSingletonPtr();
  for (unsigned int step = 1; step <= 8; ++step) updator->Update(updator->GetTime() + 97 * step);
  sprite->PlayAnimation("mouse_out");
  sprite->Resize(50, 25);
  sprite->SetVisible(false);
  vemo::CXmlNode* written = vemo::XmlWriteNode(sprite.get(), "Sprite");
  vemo::CXmlNode::DeleteNode(written);
  return 0;
}
