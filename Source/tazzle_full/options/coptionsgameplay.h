// COptionsGameplay: the sixty tuning values of play (pins, mouse handling,
// physics defaults, stroke thinning thresholds, ball, rope and kick settings,
// editor and level-map switches), kept in "data/dev/gameplayoptions.xml"
// (root "GameplayOptions") by the options object, which also restores the
// record from its snapshot at every level load. Game code reads and writes
// the fields directly; the manager console binds ten of them as "gameplay_"
// variables, one line each.
//
// Serialize is the record's two-way XML binding: one child element per key in
// the order of the fields below (which is the file's order); scalars as
// content text, the two vectors as the attributes "x" and "y". Reading takes
// the keys present wherever they stand and leaves the others alone.
//
// Making the record makes the game camera: the user-pin size limit is given
// in pixels and kept in world units.
#pragma once

#include <string>

#include "vemo/utils/containers/anycontainer.h"
#include "vemo/utils/math/vector2.h"

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class COptionsGameplay {
 public:
  COptionsGameplay();

  void Serialize(vemo::CXmlSerializer* serializer);

  int screenWidth;
  int screenHeight;
  vemo::CVector2<float> userPinMaxWidths;
  bool userPinsCanBeAttachedToTheBall;
  bool userPinsCanBeAttachedToBackground;
  float userPinInGameRadius;
  bool userPinsAttachToMultipleBodies;
  bool showUserPinsAtSinglePointWallpins;
  float wallPinInGameRadius;
  bool useTheRightMouseButton;
  unsigned int touchpadDoubleClickTime;
  int mouseOnlyMenu;
  std::string mouseOnlyMenuExecute;
  unsigned int drawingAnimationDuration;
  float physicsLineBoxThickness;
  float physicsDefaultDensity;
  float physicsDefaultRestitution;
  float physicsWorldWidth;
  float physicsWorldHeight;
  bool physicsDoHollowObjectsIfSomethingIsInside;
  bool physicsDoHollowObjectsInEditor;
  float editorSelectionBuffer;
  bool editorZoomCamera;
  unsigned int editorZoomInTime;
  unsigned int editorZoomOutTime;
  int editorUndoHistorySize;
  float forcePinBuffer;
  float normalPinBuffer;
  bool resetBallIfShapeLifting;
  bool showMapAfterLevelFinish;
  bool showFloatingMovingBoat;
  bool showStarCounter;
  bool showOnlySinglePointWallpins;
  bool useOnlyLineMethod;
  float highDetailPixelPlot;
  float highDetailPixelChange;
  float lowDetailPixelPlot;
  float lowDetailPixelChange;
  float tazzleBallRadius;
  float tazzleBallRestitution;
  bool gameResetThingsIfLevelFinished;
  bool ropeInUse;
  vemo::CVector2<float> ropeExtents;
  float ropeFriction;
  float ropeDensity;
  float ropeOverlap;
  float ropeUserPinExtraRadius;
  bool ropeOnePinRopesInUse;
  bool ropeAllowRopeFixing;
  float rocketImpactThreshold;
  bool ballClickForceInUse;
  float ballClickForceLinear;
  float ballClickForceAngular;
  unsigned int ballClickTimeout;
  bool customCursorsInUse;
  unsigned int waitBeforeLoadingNextLevel;
  float editorMouseWheelRotationStep;
  bool playSoundEffects;
  bool mapCanWeDrawOnZoomOut;
  bool mainMenuStopMotion;
};

// "rocketImpactThreshold" (exactly) gives the float of that gameplay option;
// every other name the int 0.
vemo::CAnyContainer GetScriptConstant(const std::string& name);

}  // namespace tazzle
