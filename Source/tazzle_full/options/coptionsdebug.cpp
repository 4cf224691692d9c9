/*
 * Gives the development switches their start values and ties each one to its key in the settings
 * file. The constructor runs first; Serialize then overwrites the switches whose keys a file
 * holds, or writes them out.
 */
#include "tazzle_full/options/coptionsdebug.h"

#include "vemo/xml/xmlfile.h"

namespace tazzle {

// Each switch needs a value here: reading skips absent keys, and a bool left unset would be
// indeterminate.
COptionsDebug::COptionsDebug()
    : runningDebug(false),
      physicsShowWireframeCollisions(false),
      physicsCollisionsRotateBalls(false),
      physicsShowCollisions(false),
      showScriptedLinesInLog(false),
      physicsPrintOutImpactInfo(false),
      runAutomatedTests(false),
      saveDrawnDrawings(false),
      logSkippingFrames(false),
      automaticRecording(false),
      mapEditing(false),
      mapEditingRedrawConnections(false),
      mapCreateIslandPng(false) {}

void COptionsDebug::Serialize(vemo::CXmlSerializer* s) {
  if (s == nullptr || (!s->IsReading() && !s->IsWriting())) return;
  // The key strings are the file format. A renamed key no longer matches older files, so its
  // switch would stay at the value it had before reading.
  vemo::XmlBindValue(s, "runningDebug", &runningDebug);
  vemo::XmlBindValue(s, "physicsShowWireframeCollisions", &physicsShowWireframeCollisions);
  vemo::XmlBindValue(s, "physicsCollisionsRotateBalls", &physicsCollisionsRotateBalls);
  vemo::XmlBindValue(s, "physicsShowCollisions", &physicsShowCollisions);
  vemo::XmlBindValue(s, "showScriptedLinesInLog", &showScriptedLinesInLog);
  vemo::XmlBindValue(s, "physicsPrintOutImpactInfo", &physicsPrintOutImpactInfo);
  vemo::XmlBindValue(s, "runAutomatedTests", &runAutomatedTests);
  vemo::XmlBindValue(s, "saveDrawnDrawings", &saveDrawnDrawings);
  vemo::XmlBindValue(s, "logSkippingFrames", &logSkippingFrames);
  vemo::XmlBindValue(s, "automaticRecording", &automaticRecording);
  vemo::XmlBindValue(s, "mapEditing", &mapEditing);
  vemo::XmlBindValue(s, "mapEditingRedrawConnections", &mapEditingRedrawConnections);
  vemo::XmlBindValue(s, "mapCreateIslandPng", &mapCreateIslandPng);
}

}  // namespace tazzle
