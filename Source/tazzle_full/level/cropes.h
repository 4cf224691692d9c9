// Ropes: chains of small box bodies (the rope pieces, collision group -3, so
// that no two pieces ever collide), each joined to the next by two breakable
// revolute joints. Every piece carries a graphics bridge with a rope-piece
// picture in the rope's colour, the rope's name ("da_rope_N", with
// "removeable_" in front for ropes the player may erase) and links to its
// neighbours, by which the whole rope is found again from any piece.
//
// This header holds the records that read and write ropes ("Ropes" in a
// level: "RopeBodies" with one "RBody" per piece, and the old "RopeBody"
// that keeps only the stroke). Making ropes is the physics task's
// (CPhysicsTask::CreateRope). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "tazzle_full/level/cphysicstask.h"
#include "vemo/utils/color/color.h"
#include "vemo/utils/math/vector2.h"

class rbBody;

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

// One rope as its piece bodies, first to last.
struct CRopeRecord {
  std::vector<rbBody*> bodies;
  vemo::CColor<unsigned char> color{0, 0, 0, 255};
  std::string name;
  // Needed only for reading: its world and bridge factory.
  CPhysicsTask::CPhysicsTaskImpl* physicsTask = nullptr;
};

// A rope stored as its stroke (world metres).
struct CRopeData {
  std::string name;
  vemo::CColor<unsigned char> color{0, 0, 0, 255};
  std::vector<vemo::CVector2<float>> points;
};

// The most pieces one rope may have.
inline constexpr int kMaxRopePieces = 500;

// A name for a new rope from the run's rope counter.
std::string MakeRopeName(bool removeable);
// The whole rope of `body`, when it is a rope piece; otherwise the record is
// left as it is.
void GetRopeOf(CRopeRecord* record, rbBody* body);
void SerializeRopeBodies(CRopeRecord* record, vemo::CXmlSerializer* serializer);
void SerializeRopeData(CRopeData* data, vemo::CXmlSerializer* serializer);

}  // namespace tazzle
