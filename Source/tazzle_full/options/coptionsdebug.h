// COptionsDebug: the thirteen development switches of the game, all off by
// default, kept in "data/dev/debugoptions.xml" (root "DebugOptions") by the
// options object. Game code reads the fields directly; console variables bind
// some of them by reference. Serialize is the record's two-way XML binding:
// one child element per key, "0" or "1", in the order of the fields below.
#pragma once

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class COptionsDebug {
 public:
  COptionsDebug();

  // Writes every key (writing mode) or reads the keys present (reading mode);
  // any other mode does nothing.
  void Serialize(vemo::CXmlSerializer* serializer);

  bool runningDebug;
  bool physicsShowWireframeCollisions;
  bool physicsCollisionsRotateBalls;
  bool physicsShowCollisions;
  bool showScriptedLinesInLog;
  bool physicsPrintOutImpactInfo;
  bool runAutomatedTests;
  bool saveDrawnDrawings;
  bool logSkippingFrames;
  bool automaticRecording;
  bool mapEditing;
  bool mapEditingRedrawConnections;
  bool mapCreateIslandPng;
};

}  // namespace tazzle
