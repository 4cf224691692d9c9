/*
 * Turns a stroke into a rope, a chain of box bodies held by revolute joints, and writes and reads
 * such chains as XML. A new rope goes through pieces, joints, sprites and then the user pins under
 * its two ends. A rope read back as bodies needs only joints and sprites, while one read as a
 * point list takes the whole stroke route. The pieces know their neighbours through the body
 * pointers in their bridges, so the bridges must exist before a rope can be walked or written.
 */
#include "tazzle_full/level/cropes.h"

#include <cmath>
#include <set>
#include <string>

#include "Collision/Shapes/rbShapeDef.h"
#include "Common/rbSettings.h"
#include "Dynamics/Joints/rbRevoluteJoint.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "tazzle_full/level/cbodyserializer.h"
#include "tazzle_full/level/cphysicstaskimpl.h"
#include "tazzle_full/level/cuserpin.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/presentation/physicsbridge.h"
#include "tazzle_full/presentation/physicsgeometry.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/cvertexserializer.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "tazzle_full/utils/truncation.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/random/random.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;

constexpr int kRopeShapeType = 4;
// Ropes made from a stroke all share this one collision group. CreateRopePieces narrows it to
// int16_t, so it must stay in that range.
constexpr int kRopeGroup = -3;
// Walks along links are bounded, so a damaged ring cannot loop for ever.
constexpr int kMaxRopeWalk = 100000;

// Starts again with each run, while names read from a level keep their old number. Two ropes can
// therefore share a name, and the name is no unique key.
int g_ropeCounter = 0;

COptionsGameplay* Gameplay() {
  return CGlobalOptions::GetSingletonPtr()->gameplayOptions;
}

// The name alone marks a rope piece, so the text here and the one in MakeRopeName must change
// together.
bool IsRopeName(const CTazzleGraphicsBridge* bridge) {
  return NameContains(bridge, "da_rope");
}

float Length(const Vec& v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// A user pin whose circle holds the world point.
CUserPin* FindPinOver(const CUserPinList* list, const rbVec2& point) {
  if (!list) return nullptr;
  for (CUserPin* pin : list->pins) {
    const rbVec2 d = pin->worldPoint - point;
    // Squared lengths spare the square root. With radius 0.5, a point 0.3 off on both axes is
    // inside, as 0.25 > 0.18. A point exactly on the rim is outside, and where pins overlap the
    // first in the list wins.
    if (pin->radius * pin->radius > d.x * d.x + d.y * d.y) return pin;
  }
  return nullptr;
}

// Hangs a rope end on the body that carries the pin, turning about the pin's own point. A null pin
// is the normal case of an end with no pin under it. The joint is also kept in the pin's list, and
// the piece is registered with the pin even when no joint came about.
void TieToPin(CUserPin* pin, rbBody* piece) {
  if (!pin || !piece || !pin->body) return;
  if (pin->world) {
    rbRevoluteJointDef def;
    def.body1 = pin->body;
    def.body2 = piece;
    def.collideConnected = false;
    def.anchorPoint = pin->worldPoint;
    rbJoint* joint = pin->world->CreateJoint(&def);
    if (joint) pin->joints.push_back(joint);
  }
  pin->AddExtraBody(piece);
}

void WriteRopeColor(vemo::CXmlSerializer* serializer, const vemo::CColor<unsigned char>& color) {
  AppendColorElement(serializer->currentNode, "Color", color, false);
}

// A missing element or a channel that cannot be read leaves the caller's value in place, channel
// by channel. The limits 0 and 255 match what the cast to a byte can hold.
void ReadRopeColor(vemo::CXmlSerializer* serializer, vemo::CColor<unsigned char>* color) {
  if (!serializer->HasChild("Color")) return;
  const vemo::CXmlNode* node = serializer->GetChild("Color");
  if (!node) return;
  auto byte = [&](const char* name, unsigned char* value) {
    int read = 0;
    if (ReadIntAttribute(node, name, 0, 255, &read)) *value = static_cast<unsigned char>(read);
  };
  byte("r", &color->r);
  byte("g", &color->g);
  byte("b", &color->b);
  byte("a", &color->a);
}

}  // namespace

// The first removable rope of a run is "removeable_da_rope_1". For ropes made here, this prefix is
// the only place where the removeable flag survives.
std::string MakeRopeName(bool removeable) {
  ++g_ropeCounter;
  return std::string(removeable ? "removeable_" : "") + "da_rope_" + std::to_string(g_ropeCounter);
}

// The result is 0 in every case, so a caller cannot tell from it whether a rope was made. The
// scripted event fires before the rope exists and only outside the editor; the undo state is
// refreshed afterwards.
int CPhysicsTask::CreateRope(const vemo::CVector2<float>& centre, float angle,
                             const std::vector<vemo::CVector2<float>>& outline,
                             vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic, bool removeable,
                             const vemo::CColor<unsigned char>& color) {
  if (rbGetPairOverflow() || outline.size() < 2) return 0;
  if (!m_impl->editorMode_) m_impl->scriptedEvents.OnRopeDrawn();
  m_impl->CreateRope(centre, angle, outline, sprite, isStatic, removeable, color);
  UpdateUndoState();
  return 0;
}

int CPhysicsTask::CPhysicsTaskImpl::CreateRope(const vemo::CVector2<float>& centre, float angle,
                                               const std::vector<vemo::CVector2<float>>& outline,
                                               vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic,
                                               bool removeable,
                                               const vemo::CColor<unsigned char>& color) {
  return CreateRopeFromStroke(centre, angle, outline, sprite, isStatic, removeable, color,
                              MakeRopeName(removeable));
}

// Takes the name from the caller so that a rope read from a level keeps its stored one. A stroke
// shorter than one piece gives no pieces and so no rope.
int CPhysicsTask::CPhysicsTaskImpl::CreateRopeFromStroke(
    const vemo::CVector2<float>& centre, float angle,
    const std::vector<vemo::CVector2<float>>& outline, vemo::CSmartPtr<vemo::CSprite>, bool, bool,
    const vemo::CColor<unsigned char>& color, const std::string& name) {
  const std::vector<rbBody*> pieces = CreateRopePieces(centre, angle, outline, kRopeGroup);
  if (pieces.empty()) return 0;
  CreateRopeSprites(pieces, color, name);
  if (!userPins || outline.empty()) return 0;
  // The pins are looked up at the stroke's own ends, not at the pieces' ends, because the last
  // piece can stop short of the stroke. A rope of one piece has the same body at both ends and can
  // be tied to two pins.
  const rbVec2 first(centre.x + outline.front().x, centre.y + outline.front().y);
  const rbVec2 last(centre.x + outline.back().x, centre.y + outline.back().y);
  CUserPin* startPin = FindPinOver(userPins, first);
  CUserPin* endPin = FindPinOver(userPins, last);
  TieToPin(startPin, pieces.front());
  TieToPin(endPin, pieces.back());
  return 0;
}

std::vector<rbBody*> CPhysicsTask::CPhysicsTaskImpl::CreateRopePieces(
    const vemo::CVector2<float>& centre, float, const std::vector<vemo::CVector2<float>>& outline,
    int group) {
  std::vector<rbBody*> result;
  if (!world) return result;
  COptionsGameplay* options = Gameplay();
  const float length = options->ropeExtents.x;
  // With a length of zero, start would never move and the loop below would pile pieces on one spot
  // until the cap.
  if (!std::isfinite(length) || !(length > 0.0f)) {
    vemo::CLog::GetSingletonPtr()->Error()
        << "CreateRopePieces() - the rope piece length must be a number greater than 0: " << length
        << std::endl;
    return result;
  }
  struct CPiece {
    Vec middle;
    float angle;
  };
  std::vector<CPiece> laid;
  const size_t n = outline.size();
  if (n == 0) return result;
  Vec start = outline[0];
  Vec walker = outline[0];
  float remaining = length;
  size_t i = 1;
  bool capped = false;
  // Measures one piece length along the stroke, then lays the piece as a straight chord from start
  // toward the current point. With length 1 and points (0,0), (0.6,0), (0.6,3), remaining is 0.4
  // at the corner, and the first piece ends near (0.20,0.98), cutting the corner. The index stays
  // put after a piece, as a long segment may hold several. A straight stroke of 2.5 gives two
  // pieces, and the last 0.5 is dropped.
  while (i < n) {
    const Vec step(outline[i].x - walker.x, outline[i].y - walker.y);
    const float distance = Length(step);
    if (remaining > distance) {
      remaining -= distance;
      walker = outline[i];
      ++i;
      continue;
    }
    if (static_cast<int>(laid.size()) >= kMaxRopePieces) {
      capped = true;
      break;
    }
    const Vec toward(outline[i].x - start.x, outline[i].y - start.y);
    const float towardLength = Length(toward);
    // When the target coincides with start there is no direction, and the zero vector avoids a
    // division by zero.
    const Vec dir = towardLength > 0.0f ? Vec(toward.x / towardLength, toward.y / towardLength)
                                        : Vec(0.0f, 0.0f);
    const Vec end(start.x + dir.x * length, start.y + dir.y * length);
    laid.push_back({Vec((start.x + end.x) * 0.5f, (start.y + end.y) * 0.5f),
                    std::atan2(end.y - start.y, end.x - start.x)});
    start = walker = end;
    remaining = length;
  }
  if (capped) {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "CreateRopePieces() - a rope is cut after " << kMaxRopePieces << " pieces" << std::endl;
  }

  for (const CPiece& piece : laid) {
    rbBoxDef box;
    // ropeExtents.x is the full length of a piece and is halved here, while ropeExtents.y goes in
    // as it is. A positive ropeOverlap makes neighbouring boxes overlap, though their spacing
    // stays one length.
    box.extents.Set(length * 0.5f + options->ropeOverlap, options->ropeExtents.y);
    box.friction = options->ropeFriction;
    box.restitution = 0.0f;
    box.density = options->ropeDensity;
    box.categoryBits = 1;
    box.maskBits = 0xFFFF;
    box.groupIndex = static_cast<int16_t>(group);
    rbBodyDef def;
    def.AddShape(&box);
    def.position = rbVec2(centre.x + piece.middle.x, centre.y + piece.middle.y);
    def.rotation = piece.angle;
    rbBody* body = world->CreateBody(&def);
    result.push_back(body);
    // A pair overflow ends the rope at this piece. The bodies made so far are returned without
    // joints, and the caller still gives them bridges.
    if (rbGetPairOverflow()) return result;
  }
  if (!result.empty()) JoinRopePieces(result);
  return result;
}

// Needs the bodies in rope order and already placed, since the anchors come from their positions.
// A null body ends the joining, and the pieces after it stay loose.
void CPhysicsTask::CPhysicsTaskImpl::JoinRopePieces(const std::vector<rbBody*>& bodies) {
  if (!world || bodies.size() < 2 || !bodies[0]) return;
  const float half = Gameplay()->ropeExtents.x * 0.5f;
  for (size_t i = 1; i < bodies.size(); ++i) {
    rbBody* p = bodies[i - 1];
    rbBody* q = bodies[i];
    if (!q) break;
    rbRevoluteJointDef def;
    def.body1 = p;
    def.body2 = q;
    def.collideConnected = false;
    // The anchor is the near end of the later piece. At angle 0, with length 1 and middles at 0.5
    // and 1.5, it lies at x = 1.0. Ropes read from a level use the current option here too, not a
    // stored length.
    def.anchorPoint = q->m_position + rbMul(q->m_R, rbVec2(-half, 0.0f));
    def.breakable = true;
    world->CreateJoint(&def);
    // Two equal joints hold each pair of neighbours, so parting them means destroying both.
    world->CreateJoint(&def);
  }
}

void CPhysicsTask::CPhysicsTaskImpl::CreateRopeSprites(const std::vector<rbBody*>& bodies,
                                                       const vemo::CColor<unsigned char>& color,
                                                       const std::string& name) {
  static const char* const kPictures[] = {
      "data/gfx/rope_piece_01.png", "data/gfx/rope_piece_02.png", "data/gfx/rope_piece_03.png",
      "data/gfx/rope_piece_04.png", "data/gfx/rope_piece_05.png"};
  const CCamera* camera = CCamera::GetSingletonPtr();
  // The piece length in pixels, rounded, plus 8 so that neighbouring pictures overlap. At 60
  // pixels per metre and a length of 0.5 this gives 30 + 8 = 38.
  const int target = TruncToInt(camera->pixelsPerMetre.x * Gameplay()->ropeExtents.x + 0.5) + 8;
  rbBody* previous = nullptr;
  for (rbBody* body : bodies) {
    vemo::CSmartPtr<vemo::CSprite> sprite(
        vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(kPictures[vemo::RandomInt(0, 4)]));
    if (sprite.Get()) {
      const vemo::CRect<int> rect = sprite->GetRect();
      // A wider picture is cut at a random offset, which makes the pieces look different. For a
      // width of 128 and a target of 38 the offset is at most 90, so the strip stays inside the
      // picture. A narrower one is stretched instead.
      if (rect.w > target) {
        sprite->SetImageRect(
            vemo::CRect<int>(vemo::RandomInt(0, rect.w - target), 0, target, rect.h));
      } else if (rect.w < target) {
        sprite->Resize(target, rect.h);
      }
    }
    auto* bridge = new CTazzleGraphicsBridge(sprite);
    bridge->SetShapeType(-1);
    // A null body leaves previous unchanged, so the links skip the gap and join the pieces on
    // either side of it.
    if (!body) {
      delete bridge;
      continue;
    }
    // A body read from a level may already carry a bridge. It is deleted here, and the pointer is
    // cleared so that nothing finds the dead bridge before SetBridge stores the new one.
    delete GetBridge(body);
    body->m_userData = nullptr;
    bridge->SetColor(color);
    // SerializeRopes passes over bodies whose bridge is serialized, so with true here the rope
    // would be missing from its output.
    bridge->SetSerialized(false);
    bridge->SetBody(body);
    bridge->name = name;
    bridge->previousRopeBody = previous;
    if (previous) bridge->ropeLinked = true;
    bridge->SetShapeType(kRopeShapeType);
    bridge->Update(body->m_position, body->m_rotation, rbVec2(0.0f, 0.0f));
    // The forward link can only be set now, when the next body is known. The first piece has no
    // predecessor, and a rope of one piece is never marked as linked here.
    if (CTazzleGraphicsBridge* before = GetBridge(previous)) {
      before->nextRopeBody = body;
      before->ropeLinked = true;
    }
    previous = body;
    SetBridge(body, bridge);
  }
}

// Any piece will do as the start, because the walk begins at the rope's head. Colour and name come
// from the given body's bridge. For a body that is no rope piece the record stays untouched, which
// callers see as an empty body list.
void GetRopeOf(CRopeRecord* record, rbBody* body) {
  if (!record || !body) return;
  const CTazzleGraphicsBridge* bridge = GetBridge(body);
  if (!IsRopeName(bridge)) return;
  record->bodies.clear();
  rbBody* piece = GetRopeHead(body);
  for (int guard = 0; piece && guard < kMaxRopeWalk; ++guard) {
    const CTazzleGraphicsBridge* pieceBridge = GetBridge(piece);
    if (!IsRopeName(pieceBridge)) break;
    record->bodies.push_back(piece);
    piece = pieceBridge->nextRopeBody;
  }
  record->color = bridge->color;
  record->name = bridge->name;
}

void SerializeRopeBodies(CRopeRecord* record, vemo::CXmlSerializer* serializer) {
  if (!record || !serializer || !serializer->currentNode) return;
  vemo::CXmlNode* node = serializer->currentNode;
  if (serializer->IsWriting()) {
    WriteTextAttribute(node, "game_specific", record->name);
    WriteRopeColor(serializer, record->color);
    int place = 0;
    for (rbBody* body : record->bodies) {
      ++place;
      CBodyDescription description(body, nullptr, place);
      // The pictures are not stored, as CreateRopeSprites picks new ones when the rope is read.
      description.SetWriteGfx(false);
      vemo::CXmlNode* child = vemo::CXmlNode::CreateNode();
      child->SetName("RBody");
      vemo::CXmlSerializer childSerializer(vemo::CXmlSerializer::kWrite, child);
      SerializeBodyDef(&childSerializer, &description);
      node->AddChild(child);
    }
    return;
  }
  if (!serializer->IsReading()) return;
  ReadTextAttribute(node, "game_specific", &record->name);
  ReadRopeColor(serializer, &record->color);
  CPhysicsTask::CPhysicsTaskImpl* impl = record->physicsTask;
  // Without a world only the name and colour are read, and the body list stays as it was.
  if (!impl || !impl->world) return;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    vemo::CXmlNode* child = node->GetChild(i);
    if (child->GetName() != "RBody") continue;
    if (static_cast<int>(record->bodies.size()) >= kMaxRopePieces) {
      vemo::CLog::GetSingletonPtr()->Warning()
          << "Ropes: a rope is cut after " << kMaxRopePieces << " pieces" << std::endl;
      break;
    }
    CBodyDescription description(nullptr, &impl->graphicsBridgeFactory, 0);
    vemo::CXmlSerializer childSerializer(vemo::CXmlSerializer::kRead, child);
    SerializeBodyDef(&childSerializer, &description);
    rbBody* body = CreateBodyFromDescription(impl->world, &description);
    // A body that could not be made is left out, so its neighbours on both sides become adjacent
    // and are joined to each other.
    if (body) record->bodies.push_back(body);
  }
}

// The other stored form of a rope: its points instead of its bodies. If the text is missing when
// reading, the points stay as they were, which for a fresh record means no rope is built.
void SerializeRopeData(CRopeData* data, vemo::CXmlSerializer* serializer) {
  if (!data || !serializer || !serializer->currentNode) return;
  vemo::CXmlNode* node = serializer->currentNode;
  if (serializer->IsWriting()) {
    WriteTextAttribute(node, "game_specific", data->name);
    WriteRopeColor(serializer, data->color);
    std::string text;
    // No separator is added between points, so PointToText has to supply whatever
    // ParsePointListText needs to tell them apart.
    for (const Vec& point : data->points) text += PointToText(point);
    vemo::CXmlNode* child = vemo::CXmlNode::CreateNode();
    child->SetName("RopeData");
    child->SetContent(text);
    node->AddChild(child);
    return;
  }
  if (!serializer->IsReading()) return;
  ReadTextAttribute(node, "game_specific", &data->name);
  ReadRopeColor(serializer, &data->color);
  std::string text;
  if (ReadText(serializer, "RopeData", &text)) data->points = ParsePointListText(text);
}

void CPhysicsTask::CPhysicsTaskImpl::SerializeRopes(vemo::CXmlSerializer* serializer) {
  if (!serializer || !serializer->currentNode || !world) return;
  vemo::CXmlNode* node = serializer->currentNode;
  if (serializer->IsWriting()) {
    // Each piece leads to its whole rope, so without this set a rope of 20 pieces would be written
    // 20 times.
    std::set<const rbBody*> written;
    for (rbBody* body = world->GetBodyList(); body; body = body->m_next) {
      if (written.count(body)) continue;
      // A body the level keeps in "Bodies" (a drawn or stored body that only
      // has "da_rope" in its name) is no rope piece: writing it here as well
      // would make it twice when the level is read back.
      CTazzleGraphicsBridge* bridge = GetBridge(body);
      if (bridge && bridge->IsSerialized()) continue;
      CRopeRecord record;
      GetRopeOf(&record, body);
      if (record.bodies.empty()) continue;
      written.insert(record.bodies.begin(), record.bodies.end());
      vemo::CXmlNode* child = vemo::CXmlNode::CreateNode();
      child->SetName("RopeBodies");
      vemo::CXmlSerializer childSerializer(vemo::CXmlSerializer::kWrite, child);
      SerializeRopeBodies(&record, &childSerializer);
      node->AddChild(child);
    }
    return;
  }
  if (!serializer->IsReading()) return;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    vemo::CXmlNode* child = node->GetChild(i);
    vemo::CXmlSerializer childSerializer(vemo::CXmlSerializer::kRead, child);
    if (child->GetName() == "RopeBodies") {
      CRopeRecord record;
      record.physicsTask = this;
      SerializeRopeBodies(&record, &childSerializer);
      if (!record.bodies.empty()) {
        // Bodies read back already have their places and need only joints and bridges. This branch
        // makes no ties to user pins.
        JoinRopePieces(record.bodies);
        CreateRopeSprites(record.bodies, record.color, record.name);
      }
    } else if (child->GetName() == "RopeBody") {
      CRopeData data;
      SerializeRopeData(&data, &childSerializer);
      // The centre is zero because the stored points are taken as world positions. The pieces are
      // laid anew with the current rope options, and the ends are tied to user pins already in the
      // list.
      CreateRopeFromStroke(Vec(0.0f, 0.0f), 0.0f, data.points, vemo::CSmartPtr<vemo::CSprite>(),
                           false, false, data.color, data.name);
    }
  }
}

}  // namespace tazzle
