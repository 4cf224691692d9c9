// A plain sprite over a recording surface that notes what the animations and
// the light widgets ask of it: visibility changes, animation names and its
// text (which a plain sprite would ignore).
#pragma once

#include <string>
#include <vector>

#include "support/recordingpixel.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace tazzle_test {

class CNotingSprite : public vemo::CSprite {
 public:
  explicit CNotingSprite(vemo::IPixel* image) : CSprite(image) {}

  void SetVisible(bool visible) override {
    visibility.push_back(visible);
    shown = visible;
    CSprite::SetVisible(visible);
  }
  void PlayAnimation(const std::string& name) override { played.push_back(name); }
  void SetText(const std::string& newText) override { text = newText; }
  std::string GetText() const override { return text; }

  std::string PlayedText() const {
    std::string joined;
    for (const std::string& name : played) joined += (joined.empty() ? "" : " ") + name;
    return joined;
  }

  std::vector<bool> visibility;
  bool shown = true;
  std::vector<std::string> played;
  std::string text;
};

// A noting sprite of the given size at (x, y), held by a handle.
inline vemo::CSmartPtr<vemo::CSprite> MakeNotingSprite(vemo_test::CRecordingGfx& gfx,
                                                       const std::string& name, int x, int y, int w,
                                                       int h) {
  gfx.factory.AddImage(name, w, h);
  auto* sprite = new CNotingSprite(Gfx::LoadImage(name, vemo::kColorKey));
  sprite->SetPosition(x, y);
  return vemo::CSmartPtr<vemo::CSprite>(sprite);
}

inline CNotingSprite* Noting(const vemo::CSmartPtr<vemo::CSprite>& sprite) {
  return static_cast<CNotingSprite*>(sprite.Get());
}

}  // namespace tazzle_test
