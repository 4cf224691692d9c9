// CFrameRect: the frame that selects which rectangle of the sprite's image is
// drawn. Applying it puts its rectangle on the sprite (SetImageRect); it is
// over once the time since the previous step reaches its frame length. A
// wrapped frame takes over the timing: it is applied after the rectangle was
// put, and its answer, duration and length are the frame's. So a rectangle
// frame wrapping a sound frame shows its rectangle, plays the sound and lasts
// 0 ms. Main thread only.
#pragma once

#include "vemo/gfx/frame.h"
#include "vemo/utils/rect/rect.h"

namespace vemo {

class CFrameRect : public IFrame {
 public:
  CFrameRect() = default;
  // The frame takes `wrapped` over.
  explicit CFrameRect(IFrame* wrapped);
  CFrameRect(IFrame* wrapped, unsigned int length, const CRect<int>& rect);
  CFrameRect(unsigned int length, const CRect<int>& rect);
  ~CFrameRect() override;

  CFrameRect(const CFrameRect&) = delete;
  CFrameRect& operator=(const CFrameRect&) = delete;

  frame_type GetType() const override;
  bool Apply(CSprite* sprite, unsigned int t) override;
  unsigned int GetDuration() const override;
  unsigned int GetFrameLength() const override;
  void Serialize(CXmlSerializer* serializer) override;

  void SetRect(const CRect<int>& rect) { myRect = rect; }
  void SetFrameLength(unsigned int length) { myFrameLength = length; }
  const CRect<int>& GetRect() const { return myRect; }
  const IFrame* GetWrapped() const { return myWrapped; }

 private:
  CRect<int> myRect;
  unsigned int myFrameLength = 0;
  IFrame* myWrapped = nullptr;
};

}  // namespace vemo
