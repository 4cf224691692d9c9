/*
 * Carries the camera's zoom, angle and position to their targets through a queue of steps: the
 * animations of the front step advance together, and the next step begins once the last of them
 * has finished. Update takes the time passed from the animator's own timer and hands it to the
 * sequence, where each animation turns it into a progress and writes one camera value. Start
 * values are read from the camera when a step begins, so a step picks up wherever the one before
 * left the view. A sequence owns its animations, and the animator holds at most one sequence,
 * which goes when it is replaced, stopped or used up.
 */
#include "tazzle_full/presentation/ccameraanimator.h"

#include <cmath>
#include <list>
#include <vector>

#include "tazzle_full/presentation/numericfilter.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/utils/timer/timer.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;

const char* const kSourceName = "Source/tazzle_full/ccameraanimator";
constexpr unsigned int kSkipAtOrBelow = 16;
constexpr unsigned int kLongestStep = 350;
// One unit in the last place below pi and 2 pi, as single-precision floats.
constexpr float kShortWayLimit = 3.1415925f;
constexpr float kFullTurn = 6.283185f;

// One animated camera value. Begin must run before the first Update, since it fixes the start
// value. A kind that does not override IsFinished is removed after a single Update. The sequence
// deletes its animations through this type, hence the virtual destructor.
class ICameraAnimationUpdator {
 public:
  virtual ~ICameraAnimationUpdator() = default;
  virtual void Update(unsigned int milliseconds, CCamera* camera) = 0;
  virtual void Begin(CCamera* camera) = 0;
  virtual bool IsFinished() const { return true; }
  virtual int GetType() const = 0;
  virtual void Serialize(vemo::CXmlSerializer* serializer) = 0;
};

// Gives the names that ReadStep compares with, so the two must change together. Any number but 1
// and 2 falls to "offset", whose own type is 3.
const char* TypeName(int type) {
  switch (type) {
    case 1:
      return "scale";
    case 2:
      return "angle";
    default:
      return "offset";
  }
}

class CCameraAnimationBasics : public ICameraAnimationUpdator {
 public:
  bool IsFinished() const override { return finished; }

  // The common part of the binding; the kinds add their "Target".
  void Serialize(vemo::CXmlSerializer* serializer) override {
    serializer->fileName = kSourceName;
    vemo::CXmlNode* node = serializer->currentNode;
    if (serializer->mode == vemo::CXmlSerializer::kWrite) {
      node->AddAttribute("type", vemo::CAnyContainer(std::string(TypeName(GetType()))));
      node->AddAttribute("length", vemo::CAnyContainer(length));
      node->AddAttribute("allow_extras", vemo::CAnyContainer(allow_extras));
    } else if (serializer->mode == vemo::CXmlSerializer::kRead) {
      // A missing attribute keeps the value held. On a new animation a missing length leaves 0,
      // which makes the first Step finish at once with progress 1, a jump to the target.
      if (const vemo::CAnyContainer* l = node->GetAttribute("length"))
        length = l->Get<unsigned int>();
      if (const vemo::CAnyContainer* e = node->GetAttribute("allow_extras"))
        allow_extras = e->Get<bool>();
      // A read animation starts afresh and without a filter; the written form carries none either,
      // so animations from a file run at an even pace.
      elapsed = 0;
      finished = false;
      filter = nullptr;
    }
  }

  // The progress after `milliseconds` more, eased and (unless extras are
  // allowed) clamped; finishing is decided on the raw progress.
  virtual float Step(unsigned int milliseconds) {
    elapsed += milliseconds;
    float progress;
    // Testing for length 0 first keeps the division below from dividing by zero. With length 1000,
    // an elapsed 200 and 50 ms more, the raw progress is 0.25; at 1000 or beyond it is exactly 1.
    if (length == 0 || elapsed >= length) {
      finished = true;
      progress = 1.0f;
    } else {
      progress = static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(length));
    }
    if (filter != nullptr) progress = filter->Filter(progress, false);
    // With extras allowed, a filter may carry the value past its target: from 1 to 2, a filtered
    // progress of 1.1 gives 2.1. Clamped, it stops at 2.
    if (!allow_extras) progress = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
    return progress;
  }

  unsigned int length = 0;
  unsigned int elapsed = 0;
  bool finished = false;
  const INumericFilter* filter = nullptr;
  bool allow_extras = true;
};

// A float value of the camera (zoom or angle).
class CCameraAnimFloat : public CCameraAnimationBasics {
 public:
  void Serialize(vemo::CXmlSerializer* serializer) override {
    CCameraAnimationBasics::Serialize(serializer);
    if (serializer->mode == vemo::CXmlSerializer::kWrite) {
      serializer->currentNode->AddChild(vemo::ValueToXmlNode(&target, "Target"));
    } else if (serializer->mode == vemo::CXmlSerializer::kRead && serializer->HasChild("Target")) {
      vemo::XmlNodeToValue(serializer->GetChild("Target"), &target);
    }
  }
  void Update(unsigned int milliseconds, CCamera* camera) override {
    // Step comes before the camera test, so time passes and the animation can finish even with a
    // null camera.
    const float progress = Step(milliseconds);
    if (camera != nullptr) Set(camera, start + progress * (target - start));
  }

  float target = 0.0f;
  float start = 0.0f;

 protected:
  virtual void Set(CCamera* camera, float value) = 0;
};

class CCameraAnimScale : public CCameraAnimFloat {
 public:
  // The base's 0 would send the zoom to nothing when a file gives no "Target"; 1 is the zoom that
  // Stop restores.
  CCameraAnimScale() {
    target = 1.0f;
    start = 1.0f;
  }
  int GetType() const override { return 1; }
  void Begin(CCamera* camera) override { start = camera->GetZoom(); }

 protected:
  void Set(CCamera* camera, float value) override { camera->SetZoom(value); }
};

class CCameraAnimAngle : public CCameraAnimFloat {
 public:
  int GetType() const override { return 2; }
  // Takes the shorter way round.
  void Begin(CCamera* camera) override {
    const float current = camera->GetAngle();
    start = current;
    // Moving the start by a full turn leaves the view the same but shortens the way. From 0.5 to 6
    // the difference is 5.5, so the start becomes about 6.783 and the camera turns back by 0.783.
    // A single turn is added, which is enough while the two angles are at most one and a half
    // turns apart.
    if (std::fabs(target - current) > kShortWayLimit)
      start = target > current ? current + kFullTurn : current - kFullTurn;
  }

 protected:
  void Set(CCamera* camera, float value) override { camera->SetAngle(value); }
};

class CCameraAnimOffset : public CCameraAnimationBasics {
 public:
  int GetType() const override { return 3; }
  void Begin(CCamera* camera) override { start = camera->GetPosition(); }
  void Update(unsigned int milliseconds, CCamera* camera) override {
    // One progress serves both axes, so the camera travels in a straight line whatever the filter.
    const float progress = Step(milliseconds);
    if (camera != nullptr)
      camera->SetPosition(Vec(start.x + progress * (target.x - start.x),
                              start.y + progress * (target.y - start.y)));
  }
  void Serialize(vemo::CXmlSerializer* serializer) override {
    CCameraAnimationBasics::Serialize(serializer);
    if (serializer->mode == vemo::CXmlSerializer::kWrite) {
      serializer->currentNode->AddChild(vemo::XmlWriteNode(&target, "Target"));
    } else if (serializer->mode == vemo::CXmlSerializer::kRead && serializer->HasChild("Target")) {
      vemo::XmlRead(serializer->GetChild("Target"), &target);
    }
  }

  Vec target{512.0f, 384.0f};
  Vec start{512.0f, 384.0f};
};

using AnimationStep = std::vector<ICameraAnimationUpdator*>;

class CCameraAnimationSequence {
 public:
  // Covers only the animations still waiting or running; Update deletes the finished ones and
  // takes them out of their step.
  ~CCameraAnimationSequence() {
    for (AnimationStep& step : steps)
      for (ICameraAnimationUpdator* animation : step) delete animation;
  }

  void Update(unsigned int milliseconds, CCamera* camera) {
    if (steps.empty()) return;
    AnimationStep& step = steps.front();
    // Start values are taken at the step's first update, not when the sequence is made, and for
    // the whole step before any of its animations writes to the camera.
    if (beginPending) {
      for (ICameraAnimationUpdator* animation : step) animation->Begin(camera);
      beginPending = false;
    }
    size_t i = 0;
    while (i < step.size()) {
      step[i]->Update(milliseconds, camera);
      // The last animation takes the freed place and i stays, so it still gets its update in this
      // pass: when A of A, B, C finishes, C is next, then B. Order inside a step is therefore not
      // kept.
      if (step[i]->IsFinished()) {
        delete step[i];
        step[i] = step.back();
        step.pop_back();
      } else {
        ++i;
      }
    }
    // At most one step ends per call, and time left over from it is not passed to the next. A step
    // that was read empty ends here too, costing one update.
    if (step.empty()) {
      steps.pop_front();
      beginPending = true;
    }
  }

  bool beginPending = true;
  std::list<AnimationStep> steps;
};

// One step from an "Animation" element: its "Translate" children of a known
// type, in order.
AnimationStep ReadStep(vemo::CXmlNode* node) {
  AnimationStep step;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    vemo::CXmlNode* child = node->GetChild(i);
    if (child->GetName() != "Translate") continue;
    const vemo::CAnyContainer* type = child->GetAttribute("type");
    // Children without a type, or with an unknown one, are skipped, so the step may come back
    // empty. The caller takes over the animations in it.
    if (type == nullptr) continue;
    const std::string kind = type->Get<std::string>();
    ICameraAnimationUpdator* animation = nullptr;
    if (kind == "scale")
      animation = new CCameraAnimScale();
    else if (kind == "angle")
      animation = new CCameraAnimAngle();
    else if (kind == "offset")
      animation = new CCameraAnimOffset();
    else
      continue;
    vemo::XmlRead(child, animation);
    step.push_back(animation);
  }
  return step;
}

template <class Animation>
Animation* MakeAnimation(unsigned int length, int filterType) {
  // The start is left to Begin. allow_extras keeps its default of true, so a filter may overshoot.
  auto* animation = new Animation();
  animation->length = length;
  animation->filter = GetNumericFilter(filterType);
  return animation;
}

}  // namespace

// Has no destructor that deletes the sequence; the animator's destructor does so through Stop.
class CCameraAnimator::CCameraAnimatorImpl {
 public:
  CCameraAnimatorImpl() : timer(vemo::CGlobalAppTimer::GetSingletonPtr()) {}

  // Takes ownership of next; null just drops the running sequence. It must not be given the
  // sequence already held, which is deleted first.
  void Replace(CCameraAnimationSequence* next) {
    delete sequence;
    sequence = next;
  }

  vemo::CTimer timer;
  unsigned int lastUpdate = 0;
  CCameraAnimationSequence* sequence = nullptr;
};

void CCameraTarget::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr) return;
  vemo::XmlBindAttribute(serializer, "angle_filter", &angle_filter);
  vemo::XmlBindAttribute(serializer, "scale_filter", &scale_filter);
  vemo::XmlBindAttribute(serializer, "offset_filter", &offset_filter);
  vemo::XmlBindValue(serializer, "Angle", &Angle);
  vemo::XmlBindValue(serializer, "Scale", &Scale);
  vemo::XmlBindObject(serializer, "Offset", &Offset);
}

CCameraAnimator::CCameraAnimator() : m_impl(std::make_unique<CCameraAnimatorImpl>()) {}

CCameraAnimator::~CCameraAnimator() {
  Stop();
}

void CCameraAnimator::Update() {
  const unsigned int now = m_impl->timer.GetMilliseconds();
  // Unsigned subtraction gives the right gap even when the millisecond count wraps round to 0.
  const unsigned int passed = now - m_impl->lastUpdate;
  // A short gap is not lost, because lastUpdate stays: two calls 10 ms apart do nothing at the
  // first and count 20 ms at the second.
  if (passed <= kSkipAtOrBelow) return;
  // Set before the test for a sequence, so idle time is not charged to a sequence started later.
  // Time above the limit is dropped as well: a gap of 1000 ms advances by 350.
  m_impl->lastUpdate = now;
  const unsigned int milliseconds = passed > kLongestStep ? kLongestStep : passed;
  CCameraAnimationSequence* sequence = m_impl->sequence;
  if (sequence == nullptr) return;
  sequence->Update(milliseconds, CCamera::GetSingletonPtr());
  // Deletes the sequence the local pointer refers to, so nothing may use it after this. IsFinished
  // becomes true here.
  if (sequence->steps.empty()) m_impl->Replace(nullptr);
}

void CCameraAnimator::AnimateTo(const CCameraTarget& target, unsigned int length) {
  auto* sequence = new CCameraAnimationSequence();
  AnimationStep step;
  auto* scale = MakeAnimation<CCameraAnimScale>(length, target.scale_filter);
  scale->target = target.Scale;
  step.push_back(scale);
  auto* angle = MakeAnimation<CCameraAnimAngle>(length, target.angle_filter);
  angle->target = target.Angle;
  step.push_back(angle);
  auto* offset = MakeAnimation<CCameraAnimOffset>(length, target.offset_filter);
  offset->target = target.Offset;
  step.push_back(offset);
  // Copies the pointers; from here the sequence owns the three animations and the local vector
  // just goes.
  sequence->steps.push_back(step);
  m_impl->Replace(sequence);
}

void CCameraAnimator::LoadFromFile(const std::string& fileName) {
  m_impl->Replace(nullptr);
  // A refused name or an unreadable file still leaves an empty sequence. IsFinished is therefore
  // false until the next effective Update finds no steps and drops it.
  auto* sequence = new CCameraAnimationSequence();
  const std::string path = GetConfinedReadPath(fileName);
  vemo::CXmlNode* root = path.empty() ? nullptr : vemo::XmlParseFileToTree(path);
  for (int i = 0; root != nullptr && i < root->GetChildCount(); ++i) {
    vemo::CXmlNode* child = root->GetChild(i);
    if (child->GetName() == "Animation") sequence->steps.push_back(ReadStep(child));
  }
  vemo::CXmlNode::DeleteNode(root);
  m_impl->Replace(sequence);
}

void CCameraAnimator::Stop() {
  m_impl->Replace(nullptr);
  // A camera that does not exist yet starts at this view anyway.
  if (!CCamera::HasInstance()) return;
  CCamera* camera = CCamera::GetSingletonPtr();
  camera->SetAngle(0.0f);
  camera->SetZoom(1.0f);
  camera->SetPosition(Vec(512.0f, 384.0f));
}

bool CCameraAnimator::IsFinished() const {
  return m_impl->sequence == nullptr;
}

void CCameraAnimator::Pause() {
  // With the timer standing still, Update finds no new time to pass on, so the sequence holds its
  // place until Resume.
  m_impl->timer.Pause();
}

void CCameraAnimator::Resume() {
  m_impl->timer.Resume();
}

CCameraAnimator* GetGameCameraAnimator() {
  // The camera's holder is made first so that it outlives the animator, whose
  // destructor resets the camera at program exit.
  static const bool cameraHolderFirst = CCamera::HasInstance();
  (void)cameraHolderFirst;
  // Statics are destroyed in reverse order of construction, so this one goes while the camera's
  // holder still stands.
  static std::unique_ptr<CCameraAnimator> animator;
  if (!animator) animator = std::make_unique<CCameraAnimator>();
  return animator.get();
}

}  // namespace tazzle
