/*
 * Moves the map camera by edge scrolling and by glides, and works out where it should rest.
 * Pointer moves are only stored; the timed step turns the stored position into a velocity, or lets
 * a running glide finish first. The manager watches the ball roller's index and starts a glide
 * when it changes. Each resting place takes the same path: collect the boxes of the current
 * island, then search camera positions for the best framing. That path reads the current island
 * and the loaded rectangle and scale, so these must be set before a target is computed.
 */
#include "tazzle_full/map/cmousemovecamera.h"

#include <algorithm>
#include <cmath>

#include "tazzle_full/map/clevelboxclick.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/progress/cxmlresourcemanager.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "vemo/input/mouse.h"
#include "vemo/tasks/task.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;
using Rect = vemo::CRect<float>;

constexpr unsigned int kStepMilliseconds = 15;
// Rounding room when a box's edge meets the window's.
constexpr float kEdgeSlack = 0.01f;

// The upper limit is applied last, so if the limits are swapped the result is `high`.
float ClampTo(float v, float low, float high) {
  return std::min(std::max(v, low), high);
}

// A settings value read over `value`; one that is not finite keeps the old.
void KeepFinite(float* value, float read) {
  if (std::isfinite(read)) *value = read;
}

// Reading goes through a copy that starts with the current value, so each axis is judged alone: a
// bad x keeps the old x while a good y is still taken.
void BindFiniteVector(vemo::CXmlSerializer* serializer, const std::string& name, Vec* value) {
  if (!serializer->IsReading()) {
    vemo::XmlBindObject(serializer, name, value);
    return;
  }
  Vec read = *value;
  vemo::XmlBindObject(serializer, name, &read);
  KeepFinite(&value->x, read.x);
  KeepFinite(&value->y, read.y);
}

// Where the pointer lies in the bands of one axis: -1 the low band, 1 the
// high band, 0 neither; *depth is 1 at the window edge.
int Band(float mouse, float buffer, float window, float* depth) {
  *depth = 0.0f;
  // Written as a negation so that a NaN buffer is turned away along with zero and negative ones,
  // before the divisions below.
  if (!(buffer > 0.0f)) return 0;
  // With a buffer of 80, a pointer at 20 gives depth 1 - 20/80 = 0.75. A negative pointer position
  // gives a depth above 1.
  if (mouse < buffer) {
    *depth = 1.0f - mouse / buffer;
    return -1;
  }
  // The mirror case: in a window of 1024 with buffer 80 the band starts beyond 944, and a pointer
  // at 1004 gives depth 60/80 = 0.75.
  if (mouse > window - buffer) {
    *depth = (mouse - (window - buffer)) / buffer;
    return 1;
  }
  return 0;
}

// The limit is soft: speed above it loses three quarters of the excess per step instead of
// stopping dead. Outside the bands both `band` and `limit` are 0, so a velocity of 3 fades to
// 0.75, then 0.1875. Only `maxSpeed` is a hard bound.
float StepVelocity(float v, int band, float acceleration, float limit, float maxSpeed) {
  v += static_cast<float>(band) * acceleration;
  v = 0.75f * ClampTo(v, -limit, limit) + 0.25f * v;
  return ClampTo(v, -maxSpeed, maxSpeed);
}

bool Inside(float low, float high, float viewLow, float viewHigh) {
  return low >= viewLow - kEdgeSlack && high <= viewHigh + kEdgeSlack;
}

// The slack works opposite to Inside: a box that just touches the window's edge counts as outside
// here and as whole there. FrameBoxes tries exactly such meetings, and rounding would otherwise
// report them as cut.
bool Overlaps(float low, float high, float viewLow, float viewHigh) {
  return high > viewLow + kEdgeSlack && low < viewHigh - kEdgeSlack;
}

bool IsWhole(const Rect& box, const Rect& view) {
  return Inside(box.x, box.x + box.w, view.x, view.x + view.w) &&
         Inside(box.y, box.y + box.h, view.y, view.y + view.h);
}

bool IsCut(const Rect& box, const Rect& view) {
  return !IsWhole(box, view) && Overlaps(box.x, box.x + box.w, view.x, view.x + view.w) &&
         Overlaps(box.y, box.y + box.h, view.y, view.y + view.h);
}

// How well a camera position frames the boxes: the kept boxes shown whole
// (an earlier one outweighs all later ones), then the boxes cut, then the
// way from the preferred position.
struct CFraming {
  std::vector<bool> whole;
  int cut = 0;
  float distance = 0.0f;

  // Compares strictly in order, and a full tie is not better, so the candidate tried earlier
  // stays. Both `whole` lists must have the same length, since the other one is indexed by this
  // one's size.
  bool IsBetterThan(const CFraming& other) const {
    for (size_t i = 0; i < whole.size(); ++i)
      if (whole[i] != other.whole[i]) return whole[i];
    if (cut != other.cut) return cut < other.cut;
    return distance < other.distance;
  }
};

}  // namespace

CMouseMoveCamera::CMouseMoveCamera() : myAnimator(std::make_unique<CCameraAnimator>()) {
  vemo::CMouse::GetSingletonPtr()->AddGlobalMouseable(this);
}

CMouseMoveCamera::~CMouseMoveCamera() {
  // The mouse singleton may already be gone at shutdown, so its existence is checked before
  // unregistering.
  if (vemo::CMouse::HasInstance()) vemo::CMouse::GetSingletonPtr()->RemoveGlobalMouseable(this);
  myAnimator.reset();
}

void CMouseMoveCamera::OnMouseMove(int x, int y) {
  myMouse = Vec(static_cast<float>(x), static_cast<float>(y));
}

// Takes at most one step per call, however much time has passed; velocity is counted per step and
// missed steps are not made up.
void CMouseMoveCamera::Update() {
  if (myTimer.GetDeltaMilliseconds() <= kStepMilliseconds) return;
  // Marked before the state check, so time spent Inactive does not pile up in the timer.
  myTimer.MarkUpdate();
  if (myState == Inactive) return;
  myAnimator->Update();
  if (myState == Animating) {
    // A running glide suppresses edge scrolling. In the step where it finishes, control falls
    // through and scrolling resumes at once.
    if (!myAnimator->IsFinished()) return;
    myState = Scrolling;
  }
  float fx = 0.0f;
  float fy = 0.0f;
  const int bandX = Band(myMouse.x, MoveBuffer.x, WindowSize.x, &fx);
  const int bandY = Band(myMouse.y, MoveBuffer.y, WindowSize.y, &fy);
  // The limit grows with the square of the depth: halfway into the band a MaxSpeed of 3 allows 3 *
  // 0.25 = 0.75. A depth above 1 lifts the limit past MaxSpeed, which StepVelocity caps.
  myLimit = Vec(MaxSpeed.x * fx * fx, MaxSpeed.y * fy * fy);
  myVelocity.x = StepVelocity(myVelocity.x, bandX, Acceleration.x, myLimit.x, MaxSpeed.x);
  myVelocity.y = StepVelocity(myVelocity.y, bandY, Acceleration.y, myLimit.y, MaxSpeed.y);
  ApplyVelocity();
}

// Uses the same timer and step length as Update; the two must stay in agreement for the wait to
// fit the step.
unsigned int CMouseMoveCamera::MillisecondsUntilStep() {
  return vemo::CTask::UntilStep(myTimer.GetDeltaMilliseconds(), kStepMilliseconds);
}

Vec CMouseMoveCamera::Clamp(const Vec& p) const {
  return Vec(ClampTo(p.x, CameraRectLow.x, CameraRectHigh.x),
             ClampTo(p.y, CameraRectLow.y, CameraRectHigh.y));
}

void CMouseMoveCamera::ApplyVelocity() {
  CCamera* camera = CCamera::GetSingletonPtr();
  const Vec position = camera->GetPosition();
  // The velocity is subtracted because the view moves against the camera position. At the right
  // edge with velocity 3 and zoom 1, position 500 becomes 497 and the view's left edge goes from
  // 12 to 15.
  camera->SetPosition(Clamp(Vec(position.x - myVelocity.x, position.y - myVelocity.y)));
}

void CMouseMoveCamera::SetCameraPosition(float x, float y) {
  CCamera::GetSingletonPtr()->SetPosition(Clamp(Vec(x, y)));
}

Vec CMouseMoveCamera::GetRectCentre() const {
  return Vec(CameraRectLow.x + (CameraRectHigh.x - CameraRectLow.x) * 0.5f,
             CameraRectLow.y + (CameraRectHigh.y - CameraRectLow.y) * 0.5f);
}

// Mirrors the point within the window, then scales about the rectangle's centre. With window width
// 1024, scale 1 and p.x = 300 the position is 724; GetViewAt then gives a view from -212 to 812,
// whose middle is 300 again.
Vec CMouseMoveCamera::GetTargetFor(const Vec& p) const {
  const Vec c = GetRectCentre();
  const float s = CameraScale;
  return Clamp(Vec(c.x + s * ((WindowSize.x - p.x) - c.x), c.y + s * ((WindowSize.y - p.y) - c.y)));
}

Rect CMouseMoveCamera::GetViewAt(const Vec& position) const {
  // Settings are checked for being finite but not for their sign, so a scale of zero or less
  // counts as 1 here, which avoids dividing by zero. FrameBoxes must use the same fallback, as it
  // inverts this mapping.
  const float zoom = CameraScale > 0.0f ? CameraScale : 1.0f;
  return Rect(WindowSize.x * 0.5f - position.x / zoom, WindowSize.y * 0.5f - position.y / zoom,
              WindowSize.x / zoom, WindowSize.y / zoom);
}

Vec CMouseMoveCamera::FrameBoxes(const Vec& preferred, const std::vector<Rect>& keep,
                                 const std::vector<Rect>& boxes) const {
  // Whether a box is whole, cut or outside changes only where one of its
  // edges meets an edge of the window, so the best position is the
  // preferred one or such a meeting, per axis.
  const float zoom = CameraScale > 0.0f ? CameraScale : 1.0f;
  const Vec start = Clamp(preferred);
  // Lists the positions worth trying on one axis: the preferred one, both rectangle limits and
  // four per box. The lists of both axes are combined below, so the work grows with the square of
  // the number of boxes.
  const auto candidates = [&](float first, float low, float high, float window, bool isX) {
    const float centre = window * 0.5f;
    const float span = window / zoom;
    std::vector<float> at = {first, low, high};
    const auto addEdge = [&](float viewLow) {
      // Solves GetViewAt for the position: at zoom 1 in a window of 1024, a view starting at 300
      // needs 512 - 300 = 212. Results beyond the rectangle are pulled to its limit.
      at.push_back(ClampTo((centre - viewLow) * zoom, std::min(low, high), std::max(low, high)));
    };
    for (const std::vector<Rect>* list : {&keep, &boxes})
      for (const Rect& box : *list) {
        const float boxLow = isX ? box.x : box.y;
        const float boxHigh = boxLow + (isX ? box.w : box.h);
        for (float edge : {boxLow, boxHigh}) {
          // The first call puts the box edge on the window's low edge, the second on its high
          // edge.
          addEdge(edge);
          addEdge(edge - span);
        }
      }
    return at;
  };
  const std::vector<float> xs =
      candidates(start.x, CameraRectLow.x, CameraRectHigh.x, WindowSize.x, true);
  const std::vector<float> ys =
      candidates(start.y, CameraRectLow.y, CameraRectHigh.y, WindowSize.y, false);
  Vec best = start;
  CFraming bestFraming;
  bool first = true;
  // The first pair tried is the start position itself, so it stands unless another framing is
  // strictly better.
  for (float y : ys)
    for (float x : xs) {
      const Vec at = Clamp(Vec(x, y));
      const Rect view = GetViewAt(at);
      CFraming framing;
      for (const Rect& box : keep) framing.whole.push_back(IsWhole(box, view));
      for (const Rect& box : boxes) framing.cut += IsCut(box, view) ? 1 : 0;
      framing.distance = std::fabs(at.x - start.x) + std::fabs(at.y - start.y);
      // The first candidate is taken without comparing, because `bestFraming` still has an empty
      // `whole` list that IsBetterThan would index.
      if (first || framing.IsBetterThan(bestFraming)) {
        best = at;
        bestFraming = framing;
        first = false;
      }
    }
  return best;
}

// The position is not clamped here, so callers pass one already inside the rectangle. Update turns
// Animating into Scrolling at the end, so a glide also wakes an Inactive camera.
void CMouseMoveCamera::GlideTo(const Vec& position, unsigned int milliseconds) {
  CCameraTarget target;
  target.Angle = 0.0f;
  target.Scale = CameraScale;
  target.Offset = position;
  myAnimator->AnimateTo(target, milliseconds);
  myState = Animating;
}

void CMouseMoveCamera::LoadSettings(const std::string& fileName) {
  const std::string path = GetConfinedReadPath(fileName);
  if (path.empty()) {
    vemo::CLog::GetSingletonPtr()->Error() << "Unable to open xml-file: " << fileName << std::endl;
    return;
  }
  // The fields are not reset first, so values the file leaves out carry over from the settings
  // loaded before.
  vemo::XmlLoadFromFile(this, path);
}

void CMouseMoveCamera::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr) return;
  BindFiniteVector(serializer, "WindowSize", &WindowSize);
  BindFiniteVector(serializer, "MoveBuffer", &MoveBuffer);
  BindFiniteVector(serializer, "MaxSpeed", &MaxSpeed);
  BindFiniteVector(serializer, "Acceleration", &Acceleration);
  BindFiniteVector(serializer, "CameraRectLow", &CameraRectLow);
  BindFiniteVector(serializer, "CameraRectHigh", &CameraRectHigh);
  if (serializer->IsReading()) {
    float read = CameraScale;
    vemo::XmlBindValue(serializer, "CameraScale", &read);
    KeepFinite(&CameraScale, read);
  } else {
    vemo::XmlBindValue(serializer, "CameraScale", &CameraScale);
  }
}

CCameraManager::CCameraManager(std::vector<CLevelEntry>* levels, bool mapEditing)
    : levels(levels), enabled(!mapEditing) {}

CCameraManager::~CCameraManager() = default;

int CCameraManager::GetStarCount() {
  return CTazzleLevelList::GetSingletonPtr()->GetStarManager().GetStarCount(false);
}

int CCameraManager::LevelCount() const {
  return levels == nullptr ? 0 : static_cast<int>(levels->size());
}

// The star range includes its low end but not its high end: an entry for 10 to 20 matches 10 and
// 19, while 20 falls to an entry starting there.
std::string CCameraManager::FindCameraFile(int island, int stars) const {
  for (const CIslandCameraData& entry : islandCameras)
    if (entry.island_id == island && entry.stars_low <= stars && stars < entry.stars_high)
      return entry.camera_filename;
  return std::string();
}

// The order matters: Frame picks boxes by `currentIsland` and searches within the rectangle just
// loaded. The star count is read only here and when the manager is made, so stars won later do not
// change the camera file until the island changes.
void CCameraManager::SetIsland(int island, int milliseconds) {
  if (island == currentIsland) return;
  currentIsland = island;
  camera.LoadSettings(FindCameraFile(island, GetStarCount()));
  const int ball = ballRoller.Get() != nullptr ? ballRoller->currentIndex : -1;
  camera.GlideTo(Frame(camera.GetRectCentre(), ball),
                 static_cast<unsigned int>(std::max(milliseconds, 0)));
}

Vec CCameraManager::GetTargetForBox(int index) const {
  if (index < 0 || index >= LevelCount()) return Frame(camera.GetRectCentre(), -1);
  const vemo::CVector2<int>& box = (*levels)[index].GfxPosition;
  return Frame(camera.GetTargetFor(Vec(static_cast<float>(box.x), static_cast<float>(box.y))),
               index);
}

// Sorts the island's boxes into those to keep whole and those merely not to cut. Each box goes
// into `boxes`, the kept ones as well; boxes of other islands are ignored, even the ball's.
CCameraManager::CFramedBoxes CCameraManager::BoxesToFrame(const Vec& preferred, int index) const {
  CFramedBoxes framed;
  if (levels == nullptr) return framed;
  static const std::vector<CLevelConnection> kNoConnections;
  const std::vector<CLevelConnection>& links =
      ballRoller.Get() != nullptr ? ballRoller->connections : kNoConnections;
  framed.ballKept =
      index >= 0 && index < LevelCount() && IsBoxOnIsland((*levels)[index], currentIsland);
  const Rect view = camera.GetViewAt(camera.Clamp(preferred));
  // Distances are measured from the ball's box or, when the ball is not on this island, from the
  // middle of the view at the preferred position.
  const Vec from = framed.ballKept ? Vec(static_cast<float>((*levels)[index].GfxPosition.x),
                                         static_cast<float>((*levels)[index].GfxPosition.y))
                                   : Vec(view.x + view.w * 0.5f, view.y + view.h * 0.5f);
  struct CNext {
    float distance;
    Rect box;
    Vec centre;
  };
  std::vector<CNext> next;
  for (int i = 0; i < LevelCount(); ++i) {
    const CLevelEntry& entry = (*levels)[i];
    if (!IsBoxOnIsland(entry, currentIsland)) continue;
    const bool arrow = GetLevelBoxLook(*levels, links, i, currentIsland).arrow;
    const float x = static_cast<float>(entry.GfxPosition.x);
    const float y = static_cast<float>(entry.GfxPosition.y);
    // An arrow makes the box taller upwards only: centred at (300, 200) it spans y 70 to 244 with
    // an arrow and 156 to 244 without.
    const float above = arrow ? kMapArrowReach : kMapBoxReach;
    const Rect box(x - kMapBoxReach, y - above, 2.0f * kMapBoxReach, above + kMapBoxReach);
    framed.boxes.push_back(box);
    // The ball's box leads `keep`, giving it the highest priority. It never enters `next`, even
    // with an arrow, so the box to play next is always a different one.
    if (i == index && framed.ballKept) {
      framed.keep.insert(framed.keep.begin(), box);
    } else if (arrow) {
      next.push_back({(x - from.x) * (x - from.x) + (y - from.y) * (y - from.y), box, Vec(x, y)});
    }
  }
  // Squared distances are enough for the order, and the stable sort leaves equally near boxes in
  // level order.
  std::stable_sort(next.begin(), next.end(),
                   [](const CNext& a, const CNext& b) { return a.distance < b.distance; });
  for (const CNext& box : next) framed.keep.push_back(box.box);
  if (!next.empty()) {
    framed.hasNext = true;
    framed.nextCentre = next.front().centre;
  }
  return framed;
}

Vec CCameraManager::Frame(const Vec& preferred, int index) const {
  const CFramedBoxes framed = BoxesToFrame(preferred, index);
  return camera.FrameBoxes(preferred, framed.keep, framed.boxes);
}

// Compares two framings: one led by the ball's box and, if that fails to show the nearest arrow
// box whole, one led by that box.
Vec CCameraManager::GetRestingTargetForBox(int index) const {
  const Vec target = GetTargetForBox(index);
  if (index < 0 || index >= LevelCount()) return target;
  const vemo::CVector2<int>& ball = (*levels)[index].GfxPosition;
  CFramedBoxes framed = BoxesToFrame(
      camera.GetTargetFor(Vec(static_cast<float>(ball.x), static_cast<float>(ball.y))), index);
  // The ball's box comes first and the box to play next second.
  if (!framed.ballKept || !framed.hasNext || framed.keep.size() < 2) return target;
  if (IsWhole(framed.keep[1], camera.GetViewAt(target))) return target;
  // Only the first two priorities trade places, so the ball's box is still shown whole where the
  // window has room for both.
  std::swap(framed.keep[0], framed.keep[1]);
  return camera.FrameBoxes(camera.GetTargetFor(framed.nextCentre), framed.keep, framed.boxes);
}

void CCameraManager::Update() {
  if (!enabled) return;
  camera.Update();
  if (ballRoller.Get() == nullptr) return;
  const int index = ballRoller->currentIndex;
  if (index == lastLevel) return;
  // Recorded before the range check, so an index outside the boxes is also dealt with once. While
  // disabled this is not reached, so a ball that moved meanwhile is followed after enabling.
  lastLevel = index;
  if (index < 0 || index >= LevelCount()) return;
  const CLevelEntry& box = (*levels)[index];
  // Must come before GetTargetForBox, which depends on the island, rectangle and scale set here.
  // The glide to the box then follows the one SetIsland started.
  if (box.island_id != currentIsland) SetIsland(box.island_id, kMapGlideMilliseconds);
  camera.GlideTo(GetTargetForBox(index), kMapGlideMilliseconds);
}

unsigned int CCameraManager::MillisecondsUntilWork() {
  return enabled ? camera.MillisecondsUntilStep() : vemo::CTask::kNoDeadline;
}

void CCameraManager::ReadIslandCameras(CXmlResourceManager* resources) {
  if (resources == nullptr) return;
  CXmlResourceManager::CXmlResource* entry = resources->GetXml(kIslandsAndCamerasFile, true);
  if (entry == nullptr || entry->tree.Get() == nullptr) return;
  // The qualifier is needed because this member function hides the free function of the same name.
  islandCameras = tazzle::ReadIslandCameras(entry->tree.Get());
}

void UpdateCameraManager(vemo::CSmartPtr<CCameraManager>* manager,
                         std::vector<CLevelEntry>* levels,
                         const vemo::CSmartPtr<CBallRoller>& ballRoller, int island,
                         CXmlResourceManager* resources, bool mapEditing) {
  if (manager->Get() != nullptr) {
    CCameraManager* current = manager->Get();
    // Once the manager exists, only `island` matters; the other arguments are not looked at again.
    if (island != current->currentIsland) current->SetIsland(island, kMapGlideMilliseconds);
    return;
  }
  *manager = new CCameraManager(levels, mapEditing);
  CCameraManager* made = manager->Get();
  made->ReadIslandCameras(resources);
  if (made->ballRoller.Get() != ballRoller.Get()) made->ballRoller = ballRoller;
  if (!made->enabled) return;
  const int count = levels == nullptr ? 0 : static_cast<int>(levels->size());
  int index = -1;
  if (ballRoller.Get() != nullptr) {
    index = ballRoller->currentIndex;
    // Noting the index now keeps the first Update from treating the ball as moved and starting a
    // glide over the opening one.
    made->lastLevel = index;
    // An island of -1 means none was given, and the ball's box supplies it. If that fails too, the
    // camera stays Inactive with its default settings.
    if (index >= 0 && index < count && island == -1) island = (*levels)[index].island_id;
  }
  if (island == -1) return;
  // Set directly rather than through SetIsland, which would start a glide; the map should open
  // with the camera already in place.
  made->currentIsland = island;
  made->camera.LoadSettings(made->FindCameraFile(island, CCameraManager::GetStarCount()));
  made->camera.SetState(CMouseMoveCamera::Scrolling);
  if (index >= 0 && index < count) {
    const Vec target = made->GetTargetForBox(index);
    made->camera.SetCameraPosition(target.x, target.y);
    // The box to play next too far from the ball to show with it: the map
    // opens on the ball and glides on to that box.
    const Vec resting = made->GetRestingTargetForBox(index);
    // An exact comparison works because GetRestingTargetForBox returns the plain target itself
    // when no further move is needed.
    if (resting.x != target.x || resting.y != target.y)
      made->camera.GlideTo(resting, kMapGlideMilliseconds);
  }
}

}  // namespace tazzle
