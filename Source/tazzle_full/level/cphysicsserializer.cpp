/*
 * Moves a level between a physics task and an XML tree, walking the same list of parts in both
 * directions. SerializeLevel settles the version, then gives each part its own child element and
 * the code that binds it. The list functions write their entries in order, or build new entries
 * from the children with the matching name. After a complete read, restitutions are filled in and,
 * if the task asks for it, reset positions are stored and pins rebuilt. The load, save and undo
 * entry points of the task wrap this with a serializer in the right mode.
 */
#include "tazzle_full/level/cphysicsserializer.h"

#include <ostream>

#include "Collision/Shapes/rbShape.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "tazzle_full/level/cbodyserializer.h"
#include "tazzle_full/level/cforceobject.h"
#include "tazzle_full/level/collectable.h"
#include "tazzle_full/level/cphysicstaskimpl.h"
#include "tazzle_full/level/cundoqueue.h"
#include "tazzle_full/level/cuserpin.h"
#include "tazzle_full/level/cwallpin.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/cbackgroundhandler.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "tazzle_full/utils/truncation.h"
#include "tazzle_full/utils/versiontext.h"
#include "tazzle_full/utils/xmlnodedeletor.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/tasks/terminaterequest.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/timer/timer.h"
#include "vemo/xml/xmlchildren.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

namespace {

// The limit is exclusive: a snapshot of exactly 500 ms is not flagged, one of 501 ms is.
constexpr unsigned kSlowSnapshotMs = 500;

COptionsGameplay* Gameplay() {
  return CGlobalOptions::GetSingletonPtr()->gameplayOptions;
}

// The sprite of a file a level names: refused names (outside the game's
// data) give the missing-picture placeholder.
vemo::CSmartPtr<vemo::CSprite> LoadLevelSprite(const std::string& fileName) {
  return vemo::CSmartPtr<vemo::CSprite>(
      vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(ConfineLevelPicture(fileName)));
}

// Product and origin are cut to whole pixels separately, so the result can differ by one from
// cutting their sum. With x 1.5, 25 pixels per metre and an origin of 512.7 this gives 37 + 512 =
// 549, while the sum 550.2 would give 550.
void PlaceAtWorldPoint(vemo::CSprite* sprite, float x, float y) {
  const CCamera* camera = CCamera::GetSingletonPtr();
  const int px = TruncToInt(static_cast<double>(x) * camera->pixelsPerMetre.x) +
                 TruncToInt(camera->pixelOrigin.x);
  const int py = TruncToInt(static_cast<double>(y) * camera->pixelsPerMetre.y) +
                 TruncToInt(camera->pixelOrigin.y);
  sprite->SetCenterPositionXY(px, py);
}

void ClearCollectables(std::vector<CCollectable>* collectables) {
  for (CCollectable& collectable : *collectables)
    collectable.sprite = vemo::CSmartPtr<vemo::CSprite>();
  collectables->clear();
}

}  // namespace

// Both branches must use the same element names and the same order of meaning: a name changed in
// one only makes saved stars lose that value on the next load. Any mode other than reading or
// writing leaves the star untouched.
void SerializeCollectable(vemo::CXmlSerializer* serializer, CCollectable* collectable) {
  if (serializer == nullptr || collectable == nullptr || serializer->currentNode == nullptr) return;
  vemo::CXmlNode* node = serializer->currentNode;
  if (serializer->IsWriting()) {
    // The file name written is the one the sprite itself reports; the star keeps no name of its
    // own, so without a sprite the attribute is empty.
    const std::string name =
        collectable->sprite.Get() != nullptr ? collectable->sprite->GetName() : std::string();
    WriteTextAttribute(node, "gfx_file", name);
    WritePointChild(serializer, "Position", collectable->position.x, collectable->position.y);
    vemo::WriteValueChild(serializer, "Radius", collectable->radius);
    return;
  }
  if (!serializer->IsReading()) return;
  std::string fileName;
  ReadTextAttribute(node, "gfx_file", &fileName);
  ReadPointChild(serializer, "Position", kMaxLevelMagnitude, &collectable->position.x,
                 &collectable->position.y);
  ReadNumberChild(serializer, "Radius", kMaxLevelMagnitude, &collectable->radius);
  vemo::CSmartPtr<vemo::CSprite> sprite = LoadLevelSprite(fileName);
  if (sprite.Get() != collectable->sprite.Get()) collectable->sprite = sprite;
  // The position must have been read by now, because the sprite is placed from it. A star without
  // a sprite still keeps its position and radius.
  if (collectable->sprite.Get() != nullptr)
    PlaceAtWorldPoint(collectable->sprite.Get(), collectable->position.x, collectable->position.y);
  // A star just read counts as not collected and has no place in a list yet; the caller that
  // stores it sets the index afterwards.
  collectable->index = -1;
  collectable->collected = false;
}

void SerializeCollectables(vemo::CXmlSerializer* serializer,
                           std::vector<CCollectable>* collectables) {
  if (serializer == nullptr || collectables == nullptr) return;
  if (serializer->IsWriting()) {
    for (CCollectable& collectable : *collectables)
      WriteChild(serializer, "Collectable",
                 [&](vemo::CXmlSerializer* child) { SerializeCollectable(child, &collectable); });
  } else if (serializer->IsReading()) {
    // Reading replaces the list, so indices held from before no longer name the same stars.
    ClearCollectables(collectables);
    vemo::CXmlNode* node = serializer->currentNode;
    for (int i = 0; i < node->GetChildCount(); ++i) {
      vemo::CXmlNode* child = node->GetChild(i);
      // A stop request ends the loop between two entries, so the list then holds only complete
      // stars.
      if (vemo::IsTerminateRequested()) break;
    if (child->GetName() != "Collectable") continue;
      CCollectable collectable;
      collectable.index = -1;
      // Set before the read, so the radius has a defined value even if the element supplies none.
      collectable.radius = 1.0f;
      vemo::CXmlSerializer childSerializer(vemo::CXmlSerializer::kRead, child);
      SerializeCollectable(&childSerializer, &collectable);
      // This has to follow SerializeCollectable, which sets the index back to -1. Only accepted
      // children count: for the children Collectable, Note, Collectable the two stars get 0 and 1,
      // matching their places in the vector.
      collectable.index = static_cast<int>(collectables->size());
      collectables->push_back(collectable);
    }
  }
}

// The vector owns its pins. Reading deletes the old ones first, so no joint or other pointer may
// still refer to them when this is called; SerializeLevel meets that by clearing the level
// beforehand.
void SerializeWallPins(vemo::CXmlSerializer* serializer, std::vector<CWallPin*>* pins) {
  if (serializer == nullptr || pins == nullptr) return;
  if (serializer->IsWriting()) {
    for (CWallPin* pin : *pins)
      WriteChild(serializer, "WallPin",
                 [&](vemo::CXmlSerializer* child) { pin->Serialize(child); });
    return;
  }
  if (!serializer->IsReading()) return;
  for (CWallPin* pin : *pins) delete pin;
  pins->clear();
  vemo::CXmlNode* node = serializer->currentNode;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    vemo::CXmlNode* child = node->GetChild(i);
    if (vemo::IsTerminateRequested()) break;
    if (child->GetName() != "WallPin") continue;
    auto* pin = new CWallPin();
    vemo::CXmlSerializer childSerializer(vemo::CXmlSerializer::kRead, child);
    pin->Serialize(&childSerializer);
    pins->push_back(pin);
  }
}

// The editor flag matters only when reading, where it is passed to the constructor of each new
// object; writing ignores it. As with the wall pins, the old objects are deleted before new ones
// are built.
void SerializeForceObjects(vemo::CXmlSerializer* serializer, std::vector<CForceObject*>* objects,
                           bool editorMode) {
  if (serializer == nullptr || objects == nullptr) return;
  if (serializer->IsWriting()) {
    for (CForceObject* object : *objects)
      WriteChild(serializer, "ForceObject",
                 [&](vemo::CXmlSerializer* child) { object->Serialize(child); });
    return;
  }
  if (!serializer->IsReading()) return;
  for (CForceObject* object : *objects) delete object;
  objects->clear();
  vemo::CXmlNode* node = serializer->currentNode;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    vemo::CXmlNode* child = node->GetChild(i);
    if (vemo::IsTerminateRequested()) break;
    if (child->GetName() != "ForceObject") continue;
    auto* object = new CForceObject(editorMode);
    vemo::CXmlSerializer childSerializer(vemo::CXmlSerializer::kRead, child);
    object->Serialize(&childSerializer);
    objects->push_back(object);
  }
}

// Nothing is removed when reading, so calling this twice on one list would double the pins. In a
// level load the list is the empty one that ClearLevel has just made.
void SerializeUserPins(vemo::CXmlSerializer* serializer, CUserPinList* list) {
  if (serializer == nullptr || list == nullptr) return;
  if (serializer->IsWriting()) {
    for (CUserPin* pin : list->pins)
      WriteChild(serializer, "UserPin",
                 [&](vemo::CXmlSerializer* child) { pin->Serialize(child); });
    return;
  }
  if (!serializer->IsReading()) return;
  vemo::CXmlNode* node = serializer->currentNode;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    vemo::CXmlNode* child = node->GetChild(i);
    if (vemo::IsTerminateRequested()) break;
    if (child->GetName() != "UserPin") continue;
    auto* pin = new CUserPin();
    // Radius, world and the removeable flag are set before Serialize runs, so they are the
    // starting values and anything it reads is applied on top of them. The world comes from the
    // list, which ties the pin to the same world as its neighbours.
    pin->radius = Gameplay()->userPinInGameRadius;
    pin->world = list->world;
    pin->removeable = true;
    vemo::CXmlSerializer childSerializer(vemo::CXmlSerializer::kRead, child);
    pin->Serialize(&childSerializer);
    list->pins.push_back(pin);
  }
}

// Exactly zero is taken as "not set", so a zero meant on purpose cannot be told apart and is
// replaced as well; a shape with 0.3 keeps it. The bodies must already be in the world, which is
// why this runs after all parts are read.
void ApplyShapeDefaults(CPhysicsTask::CPhysicsTaskImpl* impl, bool oldFile) {
  if (impl == nullptr || impl->world == nullptr) return;
  const float ballRestitution = Gameplay()->tazzleBallRestitution;
  const float defaultRestitution = Gameplay()->physicsDefaultRestitution;
  for (rbBody* body = impl->world->GetBodyList(); body != nullptr; body = body->m_next) {
    const CTazzleGraphicsBridge* bridge = CTazzleGraphicsBridge::OfBody(body);
    const bool ball = bridge != nullptr && bridge->name == "da_ball";
    // In a newer file only the ball goes on from here; the zeros of other bodies are left as the
    // file gave them.
    if (!ball && !oldFile) continue;
    const float value = ball ? ballRestitution : defaultRestitution;
    for (rbShape* shape = body->m_shapeList; shape != nullptr; shape = shape->m_next)
      if (shape->m_restitution == 0.0f) shape->m_restitution = value;
  }
}

// Reading and writing share the part list below, so a new part needs one bindPart line, plus a
// version test if older files would read it wrongly. Parts that depend on the level being empty
// can rely on ClearLevel having run.
void SerializeLevel(CPhysicsTask::CPhysicsTaskImpl* impl, vemo::CXmlSerializer* serializer) {
  if (impl == nullptr || serializer == nullptr || serializer->currentNode == nullptr) return;
  const bool writing = serializer->IsWriting();
  const bool reading = serializer->IsReading();
  if (!writing && !reading) return;
  vemo::CXmlNode* root = serializer->currentNode;

  std::string version = kLevelFormatVersion;
  if (writing) {
    root->AddAttribute("version", vemo::CAnyContainer(version));
  } else {
    ReadTextAttribute(root, "version", &version);
    // Clearing comes before the version test on purpose of order: a refused file must not leave
    // the previous level standing.
    impl->ClearLevel();
    if (CompareVersionTexts(version, "1.3.0") < 0) {
      vemo::CLog* log = vemo::CLog::GetSingletonPtr();
      log->Warning() << "The current file is in older version of the game" << std::endl;
      log->Warning() << "This might cause some problems." << std::endl;
      log->Error() << "We don't support old files any more :( " << std::endl;
      // Leaving here also skips the restitutions, reset positions and pins at the end.
      return;
    }
  }

  // Each part: written always, read when the file has it.
  auto bindPart = [&](const std::string& name, auto bind) {
    if (writing)
      WriteChild(serializer, name, bind);
    else
      ReadChild(serializer, name, bind);
  };

  bindPart("MetaData", [&](vemo::CXmlSerializer* c) { impl->levelMetaData.Serialize(c); });
  // A file at 1.4.9 skips this part and keeps the events as ClearLevel reset them, while 1.5.0
  // itself reads it. Writing needs no test because it stamps the current version.
  if (writing || CompareVersionTexts(version, "1.5.0") >= 0)
    bindPart("Events", [&](vemo::CXmlSerializer* c) { impl->scriptedEvents.Serialize(c); });
  bindPart("Background", [&](vemo::CXmlSerializer* c) { impl->backgroundHandler.Serialize(*c); });
  bindPart("Collectables",
           [&](vemo::CXmlSerializer* c) { SerializeCollectables(c, &impl->collectables); });

  bindPart("WallPins", [&](vemo::CXmlSerializer* c) { SerializeWallPins(c, &impl->wallPins); });
  bindPart("ForceObjects", [&](vemo::CXmlSerializer* c) {
    SerializeForceObjects(c, &impl->forceObjects, impl->editorMode_);
  });
  // The list pointer is looked up only when the part is bound, after ClearLevel has replaced the
  // list; a pointer taken before that call would refer to a deleted one.
  bindPart("UserPins", [&](vemo::CXmlSerializer* c) { SerializeUserPins(c, impl->userPins); });
  bindPart("World", [&](vemo::CXmlSerializer* c) {
    SerializeBodies(c, impl->world, &impl->graphicsBridgeFactory);
  });
  bindPart("Ropes", [&](vemo::CXmlSerializer* c) { impl->SerializeRopes(c); });

  if (!reading) return;
  if (vemo::IsTerminateRequested()) {
    // The program is ending: the level was read only in part and is not set up.
    *vemo::CLog::GetSingletonPtr() << "Level load cut short: the program is stopping" << std::endl;
    return;
  }
  // The bound is inclusive: 1.5.4 still counts as old, 1.5.5 does not.
  ApplyShapeDefaults(impl, CompareVersionTexts(version, "1.5.4") <= 0);
  // Pins are read before the bodies, so they can be joined only now that the whole level is there.
  // With the flag off, neither step is done here and the caller has to ask for them.
  if (impl->resetAfterLoad) {
    impl->StoreResetPositions();
    impl->RebuildPins();
  }
}

// Without a root SerializeLevel is not reached, so the current level is not cleared. The tree
// belongs to this function and goes at its end, so nothing in the level may keep a pointer into
// it.
void LoadLevelFile(CPhysicsTask::CPhysicsTaskImpl* impl, const std::string& fileName) {
  vemo::CXmlNode* root = vemo::XmlParseFileToTree(fileName);
  if (root != nullptr) {
    vemo::CXmlSerializer serializer(vemo::CXmlSerializer::kRead, root);
    SerializeLevel(impl, &serializer);
  }
  vemo::CXmlNode::DeleteNode(root);
}

void CPhysicsTask::LoadLevel(const std::string& fileName) {
  LoadLevelFile(m_impl, fileName);
  // The ball position is rechecked even when the file gave no level.
  m_impl->RecheckBallPosition();
}

void CPhysicsTask::LoadLevelFromNode(vemo::CXmlNode* node) {
  if (node != nullptr) {
    vemo::CXmlSerializer serializer(vemo::CXmlSerializer::kRead, node);
    SerializeLevel(m_impl, &serializer);
  }
  m_impl->RecheckBallPosition();
}

vemo::CXmlNode* CPhysicsTask::SaveLevelToNode() {
  vemo::CXmlNode* node = vemo::CXmlNode::CreateTree("Level");
  vemo::CXmlSerializer serializer(vemo::CXmlSerializer::kWrite, node);
  SerializeLevel(m_impl, &serializer);
  return node;
}

// The tree is only needed for the write, so it is deleted whether or not that succeeded.
bool CPhysicsTask::SaveLevelToFile(const std::string& fileName) {
  vemo::CXmlNode* root = SaveLevelToNode();
  // A temporary file beside the target and a rename: a save that fails
  // leaves the earlier file whole, and says so in the log.
  const bool saved = vemo::XmlWriteTreeToFile(root, fileName);
  vemo::CXmlNode::DeleteNode(root);
  return saved;
}

// Each snapshot is the whole level as a tree, so its cost grows with the level. With no queue, or
// a disabled one, the function returns before building anything, which lets every editing call use
// it freely.
void CPhysicsTask::UpdateUndoState() {
  if (m_undoQueue == nullptr || !m_undoQueue->enabled) return;
  vemo::CTimer* timer = vemo::CTimer::GetGlobalTimer();
  const unsigned start = timer->GetMilliseconds();
  XmlTreeHandle snapshot(SaveLevelToNode());
  m_undoQueue->Update(snapshot);
  // The time covers both building the tree and the queue's update. Unsigned subtraction stays
  // right when a 32-bit counter wraps: from 4294967290 to 10 it gives 16.
  const unsigned elapsed = timer->GetMilliseconds() - start;
  vemo::CLog* log = vemo::CLog::GetSingletonPtr();
  if (elapsed > kSlowSnapshotMs) log->Debug() << "ERROR PROFILER TAKES WAY TOO LONG" << std::endl;
  log->Debug() << "Profiler UpdateUndoState(): " << elapsed << std::endl;
}

}  // namespace tazzle
