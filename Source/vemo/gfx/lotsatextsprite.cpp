/*
 * Shows a scrolled window of a long text by letting the drawer paint into the sprite's own
 * surface. GetView turns the scroll position into text coordinates for each paint. The timed
 * Update asks without force, while a new scroll position or size forces a paint. Without a usable
 * surface the size lives only in myRect.
 */
#include "vemo/gfx/lotsatextsprite.h"

#include "vemo/gfx/gfx.h"
#include "vemo/gfx/pixel.h"

namespace vemo {

CLotsATextSprite::CLotsATextSprite(int width, int height) : CSprite(Gfx::NewBuffer(width, height)) {
  // The null surface of a program without graphics has no size of its own.
  if (Surface() == nullptr) myRect = CRect<int>(0, 0, width, height);
  Start();
  SetInterval(kRepaintInterval);
  SetUseCamera(false);
}

CLotsATextSprite::~CLotsATextSprite() = default;

IPixel* CLotsATextSprite::Surface() const {
  if (myImage == nullptr || myImage->IsNullPixel()) return nullptr;
  return myImage;
}

CRect<int> CLotsATextSprite::GetView() {
  CRect<int> view(0, 0, myRect.w, myRect.h);
  if (myDrawer == nullptr) return view;
  const int beyond = myDrawer->GetTotalHeight() - myRect.h;
  // With 1000 pixels of text in a sprite 200 high, 800 lie beyond it: position 1.0 gives top 800
  // and 0.5 gives 400. With 150 pixels of text the top is -50, which puts the last line at the
  // sprite's bottom edge.
  view.y =
      beyond > 0
          ? static_cast<int>(static_cast<double>(beyond) * static_cast<double>(myScrollPosition))
          : beyond;
  return view;
}

void CLotsATextSprite::RedrawText() {
  IPixel* surface = Surface();
  if (myDrawer == nullptr || surface == nullptr) return;
  if (myDrawer->Draw(surface, GetView(), false)) MarkDirty();
}

void CLotsATextSprite::Update() {
  RedrawText();
}

void CLotsATextSprite::SetScrollPosition(float position) {
  if (position == myScrollPosition) return;
  // Stored before the surface test, so the next paint uses the new position even when nothing can
  // be painted now.
  myScrollPosition = position;
  IPixel* surface = Surface();
  if (myDrawer == nullptr || surface == nullptr) return;
  myDrawer->Draw(surface, GetView(), true);
  MarkDirty();
}

void CLotsATextSprite::Resize(int w, int h) {
  if (w == myRect.w && h == myRect.h) return;
  MarkDirty();
  // Both pointers may name the same surface, which must be freed only once.
  if (myBaseImage != myImage) Gfx::FreeImage(myBaseImage);
  Gfx::FreeImage(myImage);
  myImage = Gfx::NewBuffer(w, h);
  myBaseImage = myImage;
  SetUseCamera(false);
  if (myBackground != nullptr) {
    Gfx::FreeImage(myBackground);
    myBackground = Gfx::NewFilledBuffer(myImage->GetWidth(), myImage->GetHeight(),
                                        CColor<unsigned char>(255, 0, 255, 255));
  }
  if (Surface() != nullptr) {
    myRect.w = myImage->GetWidth();
    myRect.h = myImage->GetHeight();
  } else {
    myRect.w = w;
    myRect.h = h;
  }
  // Runs after myRect has its new size, because GetView reads it. Painting is forced since the new
  // surface holds none of the text yet.
  if (myDrawer != nullptr) myDrawer->Draw(Surface(), GetView(), true);
}

}  // namespace vemo
