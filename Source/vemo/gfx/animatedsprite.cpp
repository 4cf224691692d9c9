/*
 * Plays one of the sprite's owned animations at a time. Play and Stop change the playing flag
 * together with the sprite's place in the animation updator. When the sprite is due, the updator
 * calls UpdateTime, which moves the animation clock, and then Update, which hands the frame index
 * and that clock to CAnimation::Step and keeps the index it returns. Choosing another animation
 * resets index and clock, so the next UpdateTime starts the clock anew.
 */
#include "vemo/gfx/animatedsprite.h"

#include <cmath>
#include <cstdint>

#include "vemo/gfx/animation.h"
#include "vemo/gfx/animationupdator.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"
#include "vemo/xml/xmlvalue.h"

namespace vemo {

namespace {

template <class T>
void WriteValue(CXmlSerializer* serializer, const char* name, const T& value) {
  serializer->currentNode->AddChild(ValueToXmlNode(&value, name));
}

// A missing child leaves the value as it was, so members keep their defaults when a description
// omits a key.
template <class T>
void ReadValue(CXmlSerializer* serializer, const char* name, T* value) {
  if (!serializer->HasChild(name)) return;
  XmlNodeToValue(serializer->GetChild(name), value);
}

}  // namespace

CAnimatedSprite::CAnimatedSprite(IPixel* image) : CSprite(image) {}

CAnimatedSprite::~CAnimatedSprite() {
  // The updator holds a bare pointer to the sprite, so the sprite must leave its list before it is
  // gone.
  CAnimationUpdator::GetSingletonPtr()->RemoveSprite(this);
  myCurrentAnimation = nullptr;
  for (CAnimation* animation : myAnimations) delete animation;
}

int CAnimatedSprite::GetSpriteType() const {
  return kSpriteAnimated;
}

CAnimation* CAnimatedSprite::AddAnimation(CAnimation* animation) {
  CAnimation* previous = myCurrentAnimation;
  if (animation == nullptr) return previous;
  myAnimations.push_back(animation);
  // Frames are counted at this moment: an animation added empty and filled later has to be
  // selected by name.
  if (myCurrentAnimation == nullptr && animation->GetFrameCount() > 0)
    myCurrentAnimation = animation;
  return previous;
}

void CAnimatedSprite::SetCurrentAnimation(const std::string& name) {
  // Asking for the animation that is already playing keeps its frame and clock, so a caller may
  // repeat the request without restarting it.
  if (myCurrentAnimation != nullptr && myPlay && myCurrentAnimation->GetName() == name) {
    Play();
    return;
  }
  // Of several animations with the same name, the first that has frames is taken. If none fits,
  // the current one stays and is restarted by the resets below.
  for (CAnimation* animation : myAnimations) {
    if (animation->GetName() == name && animation->GetFrameCount() > 0) {
      myCurrentAnimation = animation;
      break;
    }
  }
  myCurrentFrame = 0;
  myClock = 0;
  Play();
}

void CAnimatedSprite::PlayAnimation(const std::string& name) {
  SetCurrentAnimation(name);
}

void CAnimatedSprite::Play() {
  myPlay = true;
  // AddSprite takes the sprite out before inserting it by its due time, so repeated calls leave
  // one entry. Called during the sprite's own step, that removal also ends the updator's current
  // pass over the sprites.
  CAnimationUpdator::GetSingletonPtr()->AddSprite(this);
}

void CAnimatedSprite::Stop() {
  myPlay = false;
  CAnimationUpdator::GetSingletonPtr()->RemoveSprite(this);
}

void CAnimatedSprite::Rewind() {
  Stop();
  myCurrentFrame = 0;
  myClock = 0;
}

std::string CAnimatedSprite::GetCurrentAnimation() const {
  return myCurrentAnimation != nullptr ? myCurrentAnimation->GetName() : std::string();
}

int CAnimatedSprite::GetFrameCount() const {
  return myCurrentAnimation != nullptr ? myCurrentAnimation->GetFrameCount() : 0;
}

void CAnimatedSprite::SetTimeMultiplier(float multiplier) {
  // A multiplier of 2 gives a rate of 0.5, so 100 units of elapsed time move the clock by 50:
  // larger multipliers play slower.
  myClockRate = 1.0f / multiplier;
}

unsigned int CAnimatedSprite::GetNextUpdateTime() const {
  if (myCurrentAnimation != nullptr) return myCurrentAnimation->GetNextUpdateTime();
  return myLastStamp + myMinimumUpdateTime;
}

void CAnimatedSprite::UpdateTime(const unsigned int& now) {
  // The first call after a reset only takes over the current time; scaling by the rate begins with
  // the next call.
  if (myClock == 0) {
    myClock = now;
    myLastStamp = now;
    return;
  }
  // The unsigned 32-bit difference stays right when the time wraps: from 0xFFFFFFF0 to 0x10 is 32.
  const std::uint64_t elapsed = static_cast<std::uint32_t>(now - myLastStamp);
  // A rate that is negative, infinite or not a number advances nothing.
  const double advance = static_cast<double>(elapsed) * static_cast<double>(myClockRate);
  // Whole units only: 33 elapsed at rate 0.5 add 16. The upper cap keeps the conversion from
  // double within range.
  std::uint64_t step = 0;
  if (advance >= 1.0 && std::isfinite(advance))
    step = advance >= 4294967296.0 ? 0xFFFFFFFFull : static_cast<std::uint64_t>(advance);
  myClock = static_cast<std::uint32_t>(myClock + step);
  myLastStamp = now;
}

void CAnimatedSprite::Update() {
  if (myCurrentAnimation == nullptr || !myPlay) return;
  // Step may call Stop on this sprite when a non-looping animation ends, which clears the playing
  // flag before the index is stored.
  myCurrentFrame = myCurrentAnimation->Step(this, myCurrentFrame, myClock);
}

void CAnimatedSprite::Serialize(CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  CSprite::Serialize(serializer);
  if (serializer->IsWriting()) {
    WriteValue(serializer, "CurrentAnimation", GetCurrentAnimation());
    WriteValue(serializer, "CurrentFrame", myCurrentFrame);
    WriteValue(serializer, "MiniumUpdateTime", myMinimumUpdateTime);
    WriteValue(serializer, "Play", myPlay);
    WriteValue(serializer, "TimeMultiply", myClockRate);
    for (CAnimation* animation : myAnimations) {
      CXmlNode* element = CXmlNode::CreateNode();
      element->SetName("Animation");
      // CAnimation::Serialize works on the serializer's current node, so each animation gets a
      // serializer of its own set on its element.
      CXmlSerializer writer(CXmlSerializer::kWrite, element);
      animation->Serialize(&writer);
      serializer->currentNode->AddChild(element);
    }
    return;
  }
  if (!serializer->IsReading()) return;
  // Held back until the animations are read, because the name can be looked up only then.
  std::string current;
  ReadValue(serializer, "CurrentAnimation", &current);
  ReadValue(serializer, "CurrentFrame", &myCurrentFrame);
  ReadValue(serializer, "MiniumUpdateTime", &myMinimumUpdateTime);
  ReadValue(serializer, "Play", &myPlay);
  ReadValue(serializer, "TimeMultiply", &myClockRate);
  CXmlNode* node = serializer->currentNode;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    CXmlNode* child = node->GetChild(i);
    if (child->GetName() != "Animation") continue;
    auto* animation = new CAnimation;
    CXmlSerializer reader(CXmlSerializer::kRead, child);
    animation->Serialize(&reader);
    if (animation->GetFrameCount() == 0)
      CLog::GetSingletonPtr()->Warning() << "Animated sprite: animation \""
                                         << EscapeControlCharacters(animation->GetName())
                                         << "\" has no frames and is never played" << std::endl;
    myAnimations.push_back(animation);
  }
  // With no current animation, SetCurrentAnimation cannot take its early return when "Play" was
  // read as true, so it does search the list just read.
  myCurrentAnimation = nullptr;
  if (!current.empty()) SetCurrentAnimation(current);
}

}  // namespace vemo
