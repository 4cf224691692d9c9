/*
 * Supplies the tuning values of play with defaults, binds them to their XML keys and gives scripts
 * one of them by name. Construction also asks the camera for its scale, because the user-pin limit
 * is derived from pixels. Serialize then serves both directions, so a file's keys replace the
 * defaults, the derived limit included. Script lookups go to the record held by the options object
 * and see whatever value it has at that moment.
 */
#include "tazzle_full/options/coptionsgameplay.h"

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

// The largest stroke, in pixels, that still becomes a user pin.
constexpr float kUserPinMaxPixels = 32.0f;

}  // namespace

// A new option needs a field, a default here and a line in Serialize. The default is what remains
// when a file lacks the key, and a plain number or bool without one would be indeterminate. The
// initializers follow the field order of the class, which is the order in which C++ runs them.
COptionsGameplay::COptionsGameplay()
    : screenWidth(1024),
      screenHeight(768),
      userPinsCanBeAttachedToTheBall(false),
      userPinsCanBeAttachedToBackground(false),
      userPinInGameRadius(0.35f),
      userPinsAttachToMultipleBodies(true),
      showUserPinsAtSinglePointWallpins(true),
      wallPinInGameRadius(0.25f),
      useTheRightMouseButton(true),
      touchpadDoubleClickTime(750),
      mouseOnlyMenu(0),
      mouseOnlyMenuExecute("Game::EscPressed()"),
      drawingAnimationDuration(2000),
      physicsLineBoxThickness(0.035f),
      physicsDefaultDensity(1.0f),
      physicsDefaultRestitution(0.15f),
      physicsWorldWidth(50.0f),
      physicsWorldHeight(50.0f),
      physicsDoHollowObjectsIfSomethingIsInside(true),
      physicsDoHollowObjectsInEditor(false),
      editorSelectionBuffer(0.85f),
      editorZoomCamera(true),
      editorZoomInTime(1500),
      editorZoomOutTime(1500),
      editorUndoHistorySize(50),
      forcePinBuffer(0.85f),
      normalPinBuffer(0.85f),
      resetBallIfShapeLifting(false),
      showMapAfterLevelFinish(true),
      showFloatingMovingBoat(true),
      showStarCounter(true),
      showOnlySinglePointWallpins(true),
      useOnlyLineMethod(false),
      highDetailPixelPlot(3.0f),
      highDetailPixelChange(0.15f),
      lowDetailPixelPlot(9.0f),
      lowDetailPixelChange(4.5f),
      tazzleBallRadius(0.75f),
      tazzleBallRestitution(0.3f),
      gameResetThingsIfLevelFinished(false),
      ropeInUse(true),
      ropeExtents(1.0f, 0.2f),
      ropeFriction(0.9f),
      ropeDensity(0.5f),
      ropeOverlap(0.2f),
      ropeUserPinExtraRadius(0.3f),
      ropeOnePinRopesInUse(false),
      ropeAllowRopeFixing(true),
      rocketImpactThreshold(5.0f),
      ballClickForceInUse(true),
      ballClickForceLinear(500.0f),
      ballClickForceAngular(4.95f),
      ballClickTimeout(2500),
      customCursorsInUse(true),
      waitBeforeLoadingNextLevel(0),
      editorMouseWheelRotationStep(0.05f),
      playSoundEffects(true),
      mapCanWeDrawOnZoomOut(false),
      mainMenuStopMotion(false) {
  // The camera's scale is read once, here. A later change of scale does not update the limit,
  // which stays in world units.
  const CCamera* camera = CCamera::GetSingletonPtr();
  const float pixels = static_cast<float>(static_cast<int>(kUserPinMaxPixels));
  // Each axis is divided by its own scale, so the limit covers the same number of pixels across
  // and down even when the scales differ. At 40 pixels per metre, for example, 32 pixels become
  // 0.8. Both scales must be nonzero.
  userPinMaxWidths =
      vemo::CVector2<float>(pixels / camera->pixelsPerMetre.x, pixels / camera->pixelsPerMetre.y);
}

// One list of bindings serves reading and writing, so the two cannot drift apart. The order of the
// lines fixes the order of keys in a written file; reading does not depend on it. A field without
// a line here is neither saved nor loaded, and since the gameplay snapshot is an XML tree, a level
// load could not put it back either. Numbers are taken as read, with no range applied.
void COptionsGameplay::Serialize(vemo::CXmlSerializer* s) {
  if (s == nullptr || (!s->IsReading() && !s->IsWriting())) return;
  // These two are separate from the window size in the game record. The defaults agree, as a
  // resolution of 1024 with resolutionY 0 also gives a height of 768, but nothing here keeps them
  // equal once a file changes one.
  vemo::XmlBindValue(s, "screenWidth", &screenWidth);
  vemo::XmlBindValue(s, "screenHeight", &screenHeight);
  // A value in the file replaces the one the constructor worked out from the camera. It is stored
  // in world units, not pixels: 0.8 is read back as 0.8 whatever the camera's scale is by then.
  vemo::XmlBindObject(s, "userPinMaxWidths", &userPinMaxWidths);
  vemo::XmlBindValue(s, "userPinsCanBeAttachedToTheBall", &userPinsCanBeAttachedToTheBall);
  vemo::XmlBindValue(s, "userPinsCanBeAttachedToBackground", &userPinsCanBeAttachedToBackground);
  vemo::XmlBindValue(s, "userPinInGameRadius", &userPinInGameRadius);
  vemo::XmlBindValue(s, "userPinsAttachToMultipleBodies", &userPinsAttachToMultipleBodies);
  vemo::XmlBindValue(s, "showUserPinsAtSinglePointWallpins", &showUserPinsAtSinglePointWallpins);
  vemo::XmlBindValue(s, "wallPinInGameRadius", &wallPinInGameRadius);
  vemo::XmlBindValue(s, "useTheRightMouseButton", &useTheRightMouseButton);
  vemo::XmlBindValue(s, "touchpadDoubleClickTime", &touchpadDoubleClickTime);
  // Bound as an int, not a bool, so the file can hold values other than 0 and 1.
  vemo::XmlBindValue(s, "mouseOnlyMenu", &mouseOnlyMenu);
  BindRawText(s, "mouseOnlyMenuExecute", &mouseOnlyMenuExecute);
  vemo::XmlBindValue(s, "drawingAnimationDuration", &drawingAnimationDuration);
  vemo::XmlBindValue(s, "physicsLineBoxThickness", &physicsLineBoxThickness);
  vemo::XmlBindValue(s, "physicsDefaultDensity", &physicsDefaultDensity);
  vemo::XmlBindValue(s, "physicsDefaultRestitution", &physicsDefaultRestitution);
  vemo::XmlBindValue(s, "physicsWorldWidth", &physicsWorldWidth);
  vemo::XmlBindValue(s, "physicsWorldHeight", &physicsWorldHeight);
  vemo::XmlBindValue(s, "physicsDoHollowObjectsIfSomethingIsInside",
                     &physicsDoHollowObjectsIfSomethingIsInside);
  vemo::XmlBindValue(s, "physicsDoHollowObjectsInEditor", &physicsDoHollowObjectsInEditor);
  vemo::XmlBindValue(s, "editorSelectionBuffer", &editorSelectionBuffer);
  vemo::XmlBindValue(s, "editorZoomCamera", &editorZoomCamera);
  vemo::XmlBindValue(s, "editorZoomInTime", &editorZoomInTime);
  vemo::XmlBindValue(s, "editorZoomOutTime", &editorZoomOutTime);
  vemo::XmlBindValue(s, "editorUndoHistorySize", &editorUndoHistorySize);
  vemo::XmlBindValue(s, "forcePinBuffer", &forcePinBuffer);
  vemo::XmlBindValue(s, "normalPinBuffer", &normalPinBuffer);
  vemo::XmlBindValue(s, "resetBallIfShapeLifting", &resetBallIfShapeLifting);
  vemo::XmlBindValue(s, "showMapAfterLevelFinish", &showMapAfterLevelFinish);
  vemo::XmlBindValue(s, "showFloatingMovingBoat", &showFloatingMovingBoat);
  vemo::XmlBindValue(s, "showStarCounter", &showStarCounter);
  vemo::XmlBindValue(s, "showOnlySinglePointWallpins", &showOnlySinglePointWallpins);
  vemo::XmlBindValue(s, "useOnlyLineMethod", &useOnlyLineMethod);
  vemo::XmlBindValue(s, "highDetailPixelPlot", &highDetailPixelPlot);
  vemo::XmlBindValue(s, "highDetailPixelChange", &highDetailPixelChange);
  vemo::XmlBindValue(s, "lowDetailPixelPlot", &lowDetailPixelPlot);
  vemo::XmlBindValue(s, "lowDetailPixelChange", &lowDetailPixelChange);
  vemo::XmlBindValue(s, "tazzleBallRadius", &tazzleBallRadius);
  vemo::XmlBindValue(s, "tazzleBallRestitution", &tazzleBallRestitution);
  vemo::XmlBindValue(s, "gameResetThingsIfLevelFinished", &gameResetThingsIfLevelFinished);
  vemo::XmlBindValue(s, "ropeInUse", &ropeInUse);
  // Like userPinMaxWidths, a vector is bound as an object: one child element that carries both
  // components, where a scalar has its value as content.
  vemo::XmlBindObject(s, "ropeExtents", &ropeExtents);
  vemo::XmlBindValue(s, "ropeFriction", &ropeFriction);
  vemo::XmlBindValue(s, "ropeDensity", &ropeDensity);
  vemo::XmlBindValue(s, "ropeOverlap", &ropeOverlap);
  vemo::XmlBindValue(s, "ropeUserPinExtraRadius", &ropeUserPinExtraRadius);
  vemo::XmlBindValue(s, "ropeOnePinRopesInUse", &ropeOnePinRopesInUse);
  vemo::XmlBindValue(s, "ropeAllowRopeFixing", &ropeAllowRopeFixing);
  // The key is spelled like the name GetScriptConstant compares with, but the two strings are
  // independent: changing one does not change the other.
  vemo::XmlBindValue(s, "rocketImpactThreshold", &rocketImpactThreshold);
  vemo::XmlBindValue(s, "ballClickForceInUse", &ballClickForceInUse);
  vemo::XmlBindValue(s, "ballClickForceLinear", &ballClickForceLinear);
  vemo::XmlBindValue(s, "ballClickForceAngular", &ballClickForceAngular);
  vemo::XmlBindValue(s, "ballClickTimeout", &ballClickTimeout);
  vemo::XmlBindValue(s, "customCursorsInUse", &customCursorsInUse);
  vemo::XmlBindValue(s, "waitBeforeLoadingNextLevel", &waitBeforeLoadingNextLevel);
  vemo::XmlBindValue(s, "editorMouseWheelRotationStep", &editorMouseWheelRotationStep);
  vemo::XmlBindValue(s, "playSoundEffects", &playSoundEffects);
  vemo::XmlBindValue(s, "mapCanWeDrawOnZoomOut", &mapCanWeDrawOnZoomOut);
  vemo::XmlBindValue(s, "mainMenuStopMotion", &mainMenuStopMotion);
}

// Gives a copy of the option's present value, so a Reload or a level's restore shows at the next
// call, while a container fetched earlier keeps the old number. The comparison is case-sensitive:
// "RocketImpactThreshold" gets the int 0. A caller can tell the fallback from a real threshold of
// 0 only by the type, int against float.
vemo::CAnyContainer GetScriptConstant(const std::string& name) {
  if (name == "rocketImpactThreshold") {
    const float value = CGlobalOptions::GetSingletonPtr()->gameplayOptions->rocketImpactThreshold;
    return vemo::CAnyContainer(value);
  }
  return vemo::CAnyContainer(0);
}

}  // namespace tazzle
