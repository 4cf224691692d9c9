// The level map's camera control, on the game camera (CCamera):
//
// CMouseMoveCamera scrolls the map while the pointer rests in a band along a
// window edge, faster the nearer the edge, within the camera rectangle of the
// island shown; it also runs the camera glides (a CCameraAnimator). It sees
// every pointer move (a global mouseable of CMouse from construction to
// destruction) and steps at most once every 16 ms of its timer. Its seven
// settings ("MouseMoveCamera" files) are read by Serialize; a value missing
// from a file, or one that is not finite, keeps the value it had.
//
// CCameraManager chooses each island's camera settings file by the player's
// star count from the "islands_and_cameras.xml" entries (the earliest entry
// that matches wins), glides to an island or to the level box the map ball
// moves to over 1500 ms, and holds the enabled flag that the map's input
// blocking clears (while the player draws, the camera neither scrolls nor
// follows, and a running glide waits). Shared through
// vemo::CSmartPtr<CCameraManager> by the map widget and the island selector.
//
// Where the camera comes to rest on an island (the map opens, the ball
// reaches a box, the island changes), it frames the island's level boxes:
// from the plain target it moves, within the camera rectangle, as little as
// it must to show the ball's box and then the boxes to play next (with their
// arrows) whole, and to leave no other box of the island cut at the window's
// edge. When the map opens with the ball too far from the box to play next
// for both to show, it opens on the ball and glides on to that box.
//
// Settings file names pass the confined-name check; a refused name behaves
// like a missing file (the settings stay as they were). Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/map/cballroller.h"
#include "tazzle_full/map/clevelmapdata.h"
#include "tazzle_full/presentation/ccameraanimator.h"
#include "vemo/input/mouseableimpl.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/rect/rect.h"
#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class CXmlResourceManager;

inline constexpr const char* kIslandsAndCamerasFile = "data/map/islands_and_cameras.xml";
inline constexpr unsigned int kMapGlideMilliseconds = 1500;
// The room a level box takes on the map, from its centre: half the 72 pixel
// box, its rocking and a little sea around it; an open box's arrow bobs up
// to 125 pixels above the centre.
inline constexpr float kMapBoxReach = 44.0f;
inline constexpr float kMapArrowReach = 130.0f;

class CMouseMoveCamera : public vemo::CMouseableImpl {
 public:
  enum State { Inactive = 0, Scrolling = 1, Animating = 3 };

  CMouseMoveCamera();
  ~CMouseMoveCamera() override;
  CMouseMoveCamera(const CMouseMoveCamera&) = delete;
  CMouseMoveCamera& operator=(const CMouseMoveCamera&) = delete;

  void OnMouseMove(int x, int y) override;

  // One edge-scrolling step (glides advance here too).
  void Update();
  // The wait until Update takes its next step.
  unsigned int MillisecondsUntilStep();
  // Position := clamp(position - velocity) into the camera rectangle.
  void ApplyVelocity();
  void SetCameraPosition(float x, float y);
  // The camera position that shows map point `p`, clamped into the rectangle.
  vemo::CVector2<float> GetTargetFor(const vemo::CVector2<float>& p) const;
  // The map rectangle the window shows with the camera at `position`, at
  // the zoom CameraScale and angle 0.
  vemo::CRect<float> GetViewAt(const vemo::CVector2<float>& position) const;
  // The camera position in the rectangle, nearest `preferred`, that shows as
  // many of `keep` whole as it can, an earlier one before all later ones,
  // and then cuts the fewest of `boxes` at the window's edge (a box wholly
  // outside is not cut).
  vemo::CVector2<float> FrameBoxes(const vemo::CVector2<float>& preferred,
                                   const std::vector<vemo::CRect<float>>& keep,
                                   const std::vector<vemo::CRect<float>>& boxes) const;
  // Starts a glide of `milliseconds` to angle 0, zoom CameraScale and
  // `position`, unfiltered; the state becomes Animating.
  void GlideTo(const vemo::CVector2<float>& position, unsigned int milliseconds);
  // Reads the settings file (a confined data file name); a missing or
  // refused file changes nothing.
  void LoadSettings(const std::string& fileName);
  void Serialize(vemo::CXmlSerializer* serializer);

  State GetState() const { return myState; }
  void SetState(State state) { myState = state; }
  const vemo::CVector2<float>& GetVelocity() const { return myVelocity; }
  const vemo::CVector2<float>& GetMouse() const { return myMouse; }
  CCameraAnimator& GetAnimator() { return *myAnimator; }

  vemo::CVector2<float> WindowSize{1024.0f, 768.0f};
  vemo::CVector2<float> MoveBuffer{80.0f, 65.0f};
  vemo::CVector2<float> MaxSpeed{3.0f, 3.0f};
  vemo::CVector2<float> Acceleration{0.3f, 0.3f};
  vemo::CVector2<float> CameraRectLow{0.0f, 0.0f};
  vemo::CVector2<float> CameraRectHigh{1024.0f, 768.0f};
  float CameraScale = 1.0f;

  // `p` clamped into the camera rectangle, per axis.
  vemo::CVector2<float> Clamp(const vemo::CVector2<float>& p) const;
  // The centre of the camera rectangle.
  vemo::CVector2<float> GetRectCentre() const;

 private:
  State myState = Inactive;
  vemo::CVector2<float> myMouse{512.0f, 384.0f};
  vemo::CVector2<float> myVelocity{0.0f, 0.0f};
  vemo::CVector2<float> myLimit{0.0f, 0.0f};
  vemo::CTimer myTimer;
  std::unique_ptr<CCameraAnimator> myAnimator;
};

class CCameraManager {
 public:
  // `levels` (the map widget's level boxes) is not owned and may be null;
  // with `mapEditing` the manager starts disabled.
  CCameraManager(std::vector<CLevelEntry>* levels, bool mapEditing);
  ~CCameraManager();
  CCameraManager(const CCameraManager&) = delete;
  CCameraManager& operator=(const CCameraManager&) = delete;

  // The camera file of the first entry for the island whose range holds the
  // star count; empty when none does.
  std::string FindCameraFile(int island, int stars) const;
  // Loads the island's settings and glides to the centre of its camera
  // rectangle, framed (see GetTargetForBox; the ball's box kept whole when
  // it is on the island); nothing for the island already loaded.
  void SetIsland(int island, int milliseconds);
  // Where the camera rests for the ball on box `index`: GetTargetFor the
  // box's centre, framed (FrameBoxes) with the box and the island's boxes
  // that have an arrow, nearest first, kept whole. An index outside the
  // boxes frames the rectangle's centre.
  vemo::CVector2<float> GetTargetForBox(int index) const;
  // Where the camera comes to rest when the map opens with the ball on box
  // `index`: GetTargetForBox when that shows the box to play next (the
  // nearest box with an arrow) whole as well; when the two lie too far apart
  // for the window (a won island's last box and its harbour), the box to
  // play next framed first, so that the player sees where to go.
  vemo::CVector2<float> GetRestingTargetForBox(int index) const;
  // The per-frame step: edge scrolling and following the ball, while
  // enabled.
  void Update();
  // The wait until Update has something to do (kNoDeadline: nothing).
  unsigned int MillisecondsUntilWork();
  // The map's input blocking: a blocked map disables the manager.
  void SetInputBlocked(bool blocked) { enabled = !blocked; }
  // Replaces the island camera entries by those of the resource manager's
  // "islands_and_cameras.xml" when it has a tree.
  void ReadIslandCameras(CXmlResourceManager* resources);

  // The player's total star count (the level list's star manager), by which
  // camera files are chosen.
  static int GetStarCount();

  std::vector<CLevelEntry>* levels;
  vemo::CSmartPtr<CBallRoller> ballRoller;
  CMouseMoveCamera camera;
  int lastLevel = -1;
  int currentIsland = -1;
  std::vector<CIslandCameraData> islandCameras;
  bool enabled;

 private:
  // The boxes of the current island for FrameBoxes: `keep` holds the
  // ball's box (`index`, when it is on the island) and then the boxes with an
  // arrow, nearest the ball (or the middle of the view at `preferred`) first.
  struct CFramedBoxes {
    std::vector<vemo::CRect<float>> keep;
    std::vector<vemo::CRect<float>> boxes;
    bool ballKept = false;
    // The centre of the nearest box with an arrow, when there is one.
    bool hasNext = false;
    vemo::CVector2<float> nextCentre;
  };
  int LevelCount() const;
  CFramedBoxes BoxesToFrame(const vemo::CVector2<float>& preferred, int index) const;
  // `preferred` framed with the boxes of the current island; `index` (the
  // ball's box, or -1) and the boxes with an arrow are kept whole.
  vemo::CVector2<float> Frame(const vemo::CVector2<float>& preferred, int index) const;
};

// The map widget's camera step: makes the manager on the first call (and
// reads the island cameras, takes the ball roller, loads the island's
// settings and puts the camera on the ball's box at once), and afterwards
// switches it to `island` with a glide when that differs.
void UpdateCameraManager(vemo::CSmartPtr<CCameraManager>* manager,
                         std::vector<CLevelEntry>* levels,
                         const vemo::CSmartPtr<CBallRoller>& ballRoller, int island,
                         CXmlResourceManager* resources, bool mapEditing);

}  // namespace tazzle
