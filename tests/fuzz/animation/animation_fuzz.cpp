// Frame lists and animations: the input is the inside of an animated sprite
// description ("Animation" elements with their frames, the current animation,
// play flag, time multiplier and the plain sprite keys). The sprite is made
// by the sprite factory, stepped by the animation updator over uneven time
// steps while animations are switched by name, stopped and played again,
// then written out, read back into a second sprite and stepped once more.
// A crash, leak, hang or sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "../fuzzsupport.h"
#include "support/recordingpixel.h"
#include "vemo/gfx/animatedsprite.h"
#include "vemo/gfx/animationupdator.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

void Step(vemo::CAnimationUpdator* updator, unsigned int seed, int steps) {
  for (int i = 0; i < steps; ++i)
    updator->Update(updator->GetTime() + 1 + (seed + static_cast<unsigned int>(i * i) * 13u) % 400u);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  fuzzsupport::Home();
  const std::string body(reinterpret_cast<const char*>(data), size);
  vemo_test::CRecordingGfx gfx;
  gfx.factory.AddImage("sheet.png", 64, 48);
  vemo::CSpriteFactory* factory = vemo::CSpriteFactory::GetSingletonPtr();
  vemo::CAnimationUpdator* updator = vemo::CAnimationUpdator::GetSingletonPtr();

  vemo::CXmlNode* root =
      vemo::XmlParseStringToTree("<Sprite type=\"sprite_animated\">" + body + "</Sprite>");
  std::unique_ptr<vemo::CSprite> sprite(factory->CreateFromNode(root));
  vemo::CXmlNode::DeleteNode(root);
  auto* animated = dynamic_cast<vemo::CAnimatedSprite*>(sprite.get());
  if (animated == nullptr) return 0;  // the text was no element: a plain sprite

  Step(updator, static_cast<unsigned int>(size), 12);
  for (const char* name : {"mouse_over", "mouse_out", "bounce", "", "spin"}) {
    animated->PlayAnimation(name);
    Step(updator, static_cast<unsigned int>(size) + 7u, 4);
  }
  animated->SetTimeMultiplier(0.5f);
  animated->Stop();
  Step(updator, 3, 2);
  animated->Play();
  Step(updator, 5, 6);

  vemo::CXmlNode* written = vemo::XmlWriteNode(sprite.get(), "Sprite");
  std::unique_ptr<vemo::CSprite> again(factory->CreateFromNode(written));
  vemo::CXmlNode::DeleteNode(written);
  fuzzsupport::Check(again->GetSpriteType() == vemo::CSpriteFactory::sprite_animated,
                     "a written animated sprite reads back as one");
  sprite.reset();
  Step(updator, 11, 6);
  return 0;
}
