/*
 * Drives a group of sprites as one by passing position, angle, alpha, visibility, animation and
 * camera calls on to the members. AddSprite and reading a description fill the same entry list,
 * and the offset stored in each entry is what SetPosition later uses. Serialize walks the
 * SpriteEntry elements and leaves the inside of each to ReadSprites, which gets members from the
 * sprite factory and so may lead back here for a nested collection. The forwarding calls do not
 * test for an empty handle, so whatever fills the list must keep null sprites out.
 */
#include "vemo/gfx/spritecollection.h"

#include "vemo/gfx/spritefactory.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlattributes.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"
#include "vemo/xml/xmlvalue.h"

namespace vemo {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
}  // namespace

CSpriteCollection::~CSpriteCollection() {
  for (CEntry& entry : myEntries) entry.sprite.Release();
  myEntries.clear();
}

int CSpriteCollection::GetSpriteType() const {
  return kSpriteCollection;
}
bool CSpriteCollection::IsEmpty() const {
  return myEntries.empty();
}

void CSpriteCollection::SetVisible(bool visible) {
  for (CEntry& entry : myEntries) entry.sprite->SetVisible(visible);
}

// Resize and SetRotation reach no member, so a Resize element in a collection's description
// changes nothing; turning goes through SetAngle.
void CSpriteCollection::Resize(int, int) {}
void CSpriteCollection::SetRotation(float) {}

void CSpriteCollection::SetAngle(float radians) {
  for (CEntry& entry : myEntries) entry.sprite->SetAngle(radians);
  // Keeps the turn in degrees with the opposite sense: pi/2 radians is 90 degrees and is stored as
  // 270. The result is not wrapped, so an angle of 0 is stored as 360.
  myRotation = 360.0f - radians * kDegreesPerRadian;
}

void CSpriteCollection::SetAlpha(unsigned char alpha) {
  for (CEntry& entry : myEntries) entry.sprite->SetAlpha(alpha);
}

// Each centre is computed from the stored offset, not from the member's last place, so rounding
// cannot build up over many moves. A member added with its centre at (30, 50) while the collection
// stood at (10, 20) has the offset (20, 30); a move to (100, 100) puts that centre at (120, 130).
void CSpriteCollection::SetPosition(int x, int y) {
  if (x == myRect.x && y == myRect.y) return;
  for (CEntry& entry : myEntries)
    entry.sprite->SetCenterPosition(CVector2<float>(static_cast<float>(x) + entry.offsetX,
                                                    static_cast<float>(y) + entry.offsetY));
  myRect.x = x;
  myRect.y = y;
}

void CSpriteCollection::PlayAnimation(const std::string& name) {
  for (CEntry& entry : myEntries) entry.sprite->PlayAnimation(name);
}

void CSpriteCollection::SetUseCamera(bool useCamera) {
  for (CEntry& entry : myEntries) entry.sprite->SetUseCamera(useCamera);
}

// Duplicates are not looked for: a sprite added twice has two entries, and every forwarded call
// reaches it twice.
void CSpriteCollection::AddSprite(const CSmartPtr<CSprite>& sprite) {
  if (sprite.IsNull()) return;
  CEntry entry;
  entry.sprite = sprite;
  const CVector2<float> centre = sprite->GetCenterPosition();
  entry.offsetX = centre.x - static_cast<float>(GetX());
  entry.offsetY = centre.y - static_cast<float>(GetY());
  myEntries.push_back(entry);
}

int CSpriteCollection::RemoveSprite(const CSmartPtr<CSprite>& sprite) {
  for (std::size_t i = 0; i < myEntries.size();) {
    if (myEntries[i].sprite == sprite) {
      // The last entry fills the gap and i stays put, so the moved entry is tested next. Removing
      // A from A, B, A leaves A, B, then B, and returns 1.
      if (i + 1 != myEntries.size()) myEntries[i] = myEntries.back();
      myEntries.pop_back();
    } else {
      ++i;
    }
  }
  return static_cast<int>(myEntries.size());
}

void CSpriteCollection::ReadSprites(CXmlSerializer* serializer, CEntry* entry) {
  if (serializer == nullptr || entry == nullptr || serializer->currentNode == nullptr) return;
  CXmlNode* node = serializer->currentNode;
  if (serializer->IsWriting()) {
    CXmlNode* member = CXmlNode::CreateNode();
    member->SetName("Sprite");
    if (!entry->sprite.IsNull()) {
      CXmlSerializer writer(CXmlSerializer::kWrite, member);
      entry->sprite->Serialize(&writer);
    }
    node->AddChild(member);
    CXmlNode* centre = CXmlNode::CreateNode();
    centre->SetName("CenterPos");
    CXmlSerializer centreWriter(CXmlSerializer::kWrite, centre);
    XmlWriteAttributes(&centreWriter, CVector2<float>(entry->offsetX, entry->offsetY));
    node->AddChild(centre);
    return;
  }
  if (!serializer->IsReading()) return;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    CXmlNode* child = node->GetChild(i);
    const std::string name = child->GetName();
    if (name == "Sprite") {
      entry->sprite = CSpriteFactory::GetSingletonPtr()->CreateFromNode(child);
    } else if (name == "SpriteFile") {
      std::string fileName;
      XmlNodeToValue(child, &fileName);
      entry->sprite = CSpriteFactory::GetSingletonPtr()->LoadSprite(fileName);
    } else if (name == "CenterPos") {
      CVector2<float> offset(entry->offsetX, entry->offsetY);
      CXmlSerializer centreReader(CXmlSerializer::kRead, child);
      XmlReadAttributes(&centreReader, &offset);
      entry->offsetX = offset.x;
      entry->offsetY = offset.y;
    }
  }
}

void CSpriteCollection::Serialize(CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  CXmlNode* node = serializer->currentNode;
  if (serializer->IsWriting()) {
    node->AddAttribute("type", CAnyContainer(CSpriteFactory::GetTypeName(GetSpriteType())));
    for (CEntry& entry : myEntries) {
      CXmlNode* element = CXmlNode::CreateNode();
      element->SetName("SpriteEntry");
      CXmlSerializer writer(CXmlSerializer::kWrite, element);
      ReadSprites(&writer, &entry);
      node->AddChild(element);
    }
    return;
  }
  if (!serializer->IsReading()) return;
  for (CEntry& entry : myEntries) entry.sprite.Release();
  myEntries.clear();
  for (int i = 0; i < node->GetChildCount(); ++i) {
    CXmlNode* child = node->GetChild(i);
    if (child->GetName() != "SpriteEntry") continue;
    // A fresh entry for each element, so one without CenterPos gets the offset (0, 0) and not that
    // of the element before it.
    CEntry entry;
    CXmlSerializer reader(CXmlSerializer::kRead, child);
    ReadSprites(&reader, &entry);
    if (entry.sprite.IsNull()) {
      CLog::GetSingletonPtr()->Warning()
          << "Sprite collection: a SpriteEntry without \"Sprite\" or \"SpriteFile\" is dropped"
          << std::endl;
      continue;
    }
    myEntries.push_back(entry);
  }
}

}  // namespace vemo
