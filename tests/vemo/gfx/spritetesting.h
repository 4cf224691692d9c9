// Shared fixtures of the sprite, layer and screen-layer tests: a recording
// graphics factory with images "A" .. "F" of 10 x 10 (and "big" 100 x 20), a
// target sprite around a 200 x 200 recording surface, and a sprite that traces
// its effective erasures ("-A") so that layer walks can be checked.
#pragma once

#include <string>

#include "support/recordingpixel.h"
#include "vemo/gfx/sprite.h"

namespace vemo_test {

inline std::string g_trace;

class CTracingSprite : public vemo::CSprite {
 public:
  explicit CTracingSprite(vemo::IPixel* image) : CSprite(image) {}
  bool Erase(vemo::CSprite* target) override {
    if (myDrawState == 0) g_trace += (g_trace.empty() ? "-" : " -") + GetName();
    return CSprite::Erase(target);
  }
};

class CSpriteFixture {
 public:
  CSpriteFixture() {
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) gfx.factory.AddImage(name, 10, 10);
    gfx.factory.AddImage("big", 100, 20);
    targetSurface = gfx.factory.Make("target", 200, 200);
    target = new vemo::CSprite(targetSurface);
    g_trace.clear();
  }
  ~CSpriteFixture() { delete target; }

  vemo::IPixel* Load(const std::string& name) { return Gfx::LoadImage(name, vemo::kColorKey); }

  // A traced sprite named after its image, at z.
  CTracingSprite* Make(const std::string& name, int z) {
    auto* sprite = new CTracingSprite(Load(name));
    sprite->SetName(name);
    sprite->SetZ(z);
    return sprite;
  }

  CRecordingGfx gfx;
  CRecordingPixel* targetSurface;
  vemo::CSprite* target;
};

}  // namespace vemo_test
