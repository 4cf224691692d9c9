/*
 * Advances an animation through its owned frames and reads or writes them as XML. Step applies the
 * frame at the sprite's index, decides whether it is over and returns the index for the sprite to
 * keep. It also records the step time and the new index, from which GetNextUpdateTime tells the
 * updator when to step again.
 */
#include "vemo/gfx/animation.h"

#include "vemo/gfx/animatedsprite.h"
#include "vemo/gfx/frame.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace vemo {

// Whoever reads animations needs the frame makers: this keeps the frame
// classes (and their registrations) linked in wherever animations are.
extern const int* const g_animationFrameMakers[];
const int* const g_animationFrameMakers[] = {&frame_detail::kFrameRectLinked,
                                             &frame_detail::kFrameSoundLinked};

CAnimation::CAnimation(const std::string& name, bool loop) : myName(name), myLoop(loop) {}

CAnimation::~CAnimation() {
  for (IFrame* frame : myFrames) delete frame;
}

void CAnimation::AddFrame(IFrame* frame) {
  if (frame != nullptr) myFrames.push_back(frame);
}

IFrame* CAnimation::GetFrame(int index) const {
  if (index < 0 || index >= GetFrameCount()) return nullptr;
  return myFrames[static_cast<std::size_t>(index)];
}

int CAnimation::Step(CAnimatedSprite* sprite, int index, unsigned int time) {
  if (myFrames.empty()) return index;
  // An index set from outside beyond the frames starts the animation over.
  if (index < 0 || index >= GetFrameCount()) index = 0;
  // A changed index means the sprite was moved to another frame since the last step, so that
  // frame's length counts from now.
  if (index != myCurrentIndex) {
    myFrameStart = time;
    myCurrentIndex = index;
  }
  bool over = myFrames[static_cast<std::size_t>(index)]->Apply(sprite, time - myLastTime);
  // A frame that does not end itself ends by length: started at 1000 with length 100, it stays at
  // a step at 1090 and is over at 1100.
  if (!over)
    over =
        time - myFrameStart >= myFrames[static_cast<std::size_t>(myCurrentIndex)]->GetFrameLength();
  int result = myCurrentIndex;
  if (over) {
    const int next = myCurrentIndex + 1;
    if (next < GetFrameCount()) {
      // The next frame is only pointed to here; it is applied at the following step.
      myCurrentIndex = next;
      result = next;
    } else if (myLoop) {
      myCurrentIndex = 0;
      result = 0;
    } else {
      // The index stays on the last frame, so playing again without a reset resumes there. Stop
      // also takes the sprite out of the updator.
      if (sprite != nullptr) sprite->Stop();
      result = myCurrentIndex;
    }
    myFrameStart = time;
  }
  myLastTime = time;
  return result;
}

unsigned int CAnimation::GetNextUpdateTime() const {
  // After a step this may already be the following frame: a last step at 1000 and a duration of 40
  // there give 1040.
  const IFrame* frame = GetFrame(myCurrentIndex);
  return frame != nullptr ? myLastTime + frame->GetDuration() : myLastTime;
}

void CAnimation::Serialize(CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  CXmlNode* node = serializer->currentNode;
  if (serializer->IsWriting()) {
    node->AddAttribute("name", CAnyContainer(myName));
    node->AddAttribute("loop", CAnyContainer(myLoop));
    for (IFrame* frame : myFrames) node->AddChild(WriteFrameElement(frame, "Frame"));
    return;
  }
  if (!serializer->IsReading()) return;
  // Absent attributes leave the name and loop setting unchanged.
  if (node->HasAttribute("name")) myName = node->GetAttribute("name")->Get<std::string>();
  if (node->HasAttribute("loop")) myLoop = node->GetAttribute("loop")->Get<bool>();
  for (int i = 0; i < node->GetChildCount(); ++i) {
    CXmlNode* child = node->GetChild(i);
    if (child->GetName() != "Frame") continue;
    // AddFrame ignores null, so an element that yields no frame adds nothing.
    AddFrame(ReadFrameElement(child));
  }
}

}  // namespace vemo
