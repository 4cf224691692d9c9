// The level file: the XML form of everything a physics task holds for one
// level, below a root element "Level" (any root name is read). One two-way
// binding, SerializeLevel, reads or writes it by the serializer's mode; the
// facade's LoadLevel, LoadLevelFromNode, SaveLevelToFile, SaveLevelToNode and
// UpdateUndoState (the editor's snapshots) all go through it.
//
// The file, in written order: the attribute "version" ("1.8.0"), then
// "MetaData", "Events", "Background", "Collectables", "WallPins",
// "ForceObjects", "UserPins", "World" (the bodies) and "Ropes". Reading
// clears the level first, so a refused or partial file leaves an empty or
// partial level, never a mix with the one before.
//
// What a caller must know:
// - Versions compare as version numbers ("1.10.0" is above "1.3.0"). A file
//   below 1.3.0 is refused with three log lines and leaves the level empty;
//   "Events" is read from 1.5.0 on; up to 1.5.4 the bodies' zero restitutions
//   take the gameplay default.
// - "Events" is only kept (never run); "WallPins", "ForceObjects",
//   "UserPins" and "Ropes" are kept as read and written back unchanged.
// - Levels are untrusted: every number is checked, every file name passes
//   the confined-name check, and free texts are escaped when written.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "tazzle_full/level/cphysicstask.h"

namespace vemo {
class CXmlNode;
class CXmlSerializer;
}  // namespace vemo

namespace tazzle {

class CCollectable;
class CForceObject;
class CUserPinList;
class CWallPin;

inline constexpr const char* kLevelFormatVersion = "1.8.0";

void SerializeLevel(CPhysicsTask::CPhysicsTaskImpl* impl, vemo::CXmlSerializer* serializer);
// Parses the file and reads its root as a level; nothing happens (the parser
// logs) when the file holds no element.
void LoadLevelFile(CPhysicsTask::CPhysicsTaskImpl* impl, const std::string& fileName);
// Zero restitutions of the ball's shapes take "tazzleBallRestitution"; with
// `oldFile` those of every other body take "physicsDefaultRestitution".
void ApplyShapeDefaults(CPhysicsTask::CPhysicsTaskImpl* impl, bool oldFile);

// "Collectables" / one "Collectable": the stars with their sprites.
void SerializeCollectables(vemo::CXmlSerializer* serializer,
                           std::vector<CCollectable>* collectables);
void SerializeCollectable(vemo::CXmlSerializer* serializer, CCollectable* collectable);
// The lists of "WallPins", "ForceObjects" and "UserPins". Reading replaces the
// wall pins and force objects and appends to the user pins.
void SerializeWallPins(vemo::CXmlSerializer* serializer, std::vector<CWallPin*>* pins);
void SerializeForceObjects(vemo::CXmlSerializer* serializer, std::vector<CForceObject*>* objects,
                           bool editorMode);
void SerializeUserPins(vemo::CXmlSerializer* serializer, CUserPinList* list);

}  // namespace tazzle
