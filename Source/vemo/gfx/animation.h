// CAnimation: one named animation of an animated sprite, an ordered list of
// owned frames played in index order, looping back to the first frame after
// the last unless loop is off. Its stepping state (current index, when the
// current frame started, the time of the previous step) lives here and
// survives switching to another animation and back.
//
// Step is the frame-advance rule: the frame at the sprite's index is applied
// with the time since the previous step; when it reports itself over, or has
// been current for its frame length, the index moves on. The next step is due
// one duration of the frame the index then points to after this step, so each
// rectangle stays shown until the following step.
//
// The description format is an "Animation" element with the attributes
// "name" and "loop" ("1"/"0"; absent means looping) and one "Frame" child per
// frame (frame.h). An animation without frames can be read but is never made
// current by its sprite. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace vemo {

class CAnimatedSprite;
class CXmlSerializer;
class IFrame;

class CAnimation {
 public:
  CAnimation() = default;
  explicit CAnimation(const std::string& name, bool loop = true);
  ~CAnimation();

  CAnimation(const CAnimation&) = delete;
  CAnimation& operator=(const CAnimation&) = delete;

  // The new frame index for the sprite whose index is `index`, at animation
  // time `time`; a non-looping animation that ends stops the sprite.
  int Step(CAnimatedSprite* sprite, int index, unsigned int time);
  // Last step time plus the duration of the current frame (the last step time
  // alone when there are no frames).
  unsigned int GetNextUpdateTime() const;
  std::string GetName() const { return myName; }
  int GetFrameCount() const { return static_cast<int>(myFrames.size()); }
  bool GetLoop() const { return myLoop; }
  void SetLoop(bool loop) { myLoop = loop; }
  // Takes `frame` over and appends it (null is ignored).
  void AddFrame(IFrame* frame);
  IFrame* GetFrame(int index) const;
  int GetCurrentIndex() const { return myCurrentIndex; }

  // Reading appends the frames of the element to those already held.
  void Serialize(CXmlSerializer* serializer);

 private:
  std::string myName;
  std::vector<IFrame*> myFrames;
  int myCurrentIndex = 0;
  unsigned int myFrameStart = 0;
  unsigned int myLastTime = 0;
  bool myLoop = true;
};

}  // namespace vemo
