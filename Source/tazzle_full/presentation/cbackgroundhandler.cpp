/*
 * Keeps what lies behind a level: one picture, a page shown in its absence, the strokes drawn so
 * far, and a list of elements that appear or vanish by rule or by id. Serialize fills all of this
 * from the level's XML, or writes it back, and reading starts with Clear. Pins and the show and
 * hide calls then reach the elements, which load their sprites when they become visible and fade
 * them out when hidden. The handler owns its elements and drops its sprite handles in Clear, so
 * pointers from its getters are only borrowed.
 */
#include "tazzle_full/presentation/cbackgroundhandler.h"

#include <memory>

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/gfx/deathtoasprite.h"
#include "vemo/gfx/externalanimator.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/gfx/spritemaskers.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

// A background element: its kind, its reaction to the player's pins and its
// XML binding.
class IBackgroundImage {
 public:
  // Elements are deleted through this base, so the destructor has to be virtual.
  virtual ~IBackgroundImage() = default;
  // The element's kind; the only one is 0.
  virtual int GetKind() const = 0;
  virtual void OnUserPinPlaced() = 0;
  virtual void Serialize(vemo::CXmlSerializer* serializer) { (void)serializer; }
};

namespace {

using SpriteHandle = vemo::CSmartPtr<vemo::CSprite>;

// The values index kRuleTexts, and Serialize loops over exactly four: a new rule needs its text at
// the same place and wider bounds there.
enum VisibilityRule {
  kShowAlways = 0,
  kShowAfterUserPin = 1,
  kHideAfterUserPin = 2,
  kHidden = 3,
};
const char* const kRuleTexts[] = {"show_always", "show_after_userpin", "hide_after_userpin",
                                  "hidden"};

constexpr unsigned kFadeMs = 1000;
// Must stay longer than kFadeMs, or the sprite would go before it has faded; the margin is 150 ms.
constexpr unsigned kReleaseDelayMs = 1150;
constexpr int kCanvasZ = 105;

// Guards the CreateDrawing calls for stored drawings, so null or empty data makes no sprite.
bool HasDrawings(const CTazzleDrawingDataCollection* drawing) {
  return drawing != nullptr && !drawing->Children.empty();
}

SpriteHandle LoadPicture(const std::string& fileName) {
  return SpriteHandle(
      vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(ConfineLevelPicture(fileName)));
}

// Takes `made` into `held` when it is another sprite.
void Replace(SpriteHandle* held, const SpriteHandle& made) {
  if (made.Get() != held->Get()) *held = made;
}

// The animator is not kept, so nothing here can stop a fade once it has begun.
void FadeTo(vemo::CSprite* sprite, unsigned char alpha) {
  new vemo::CExternalAnimator(new vemo::CSpriteSetAlphaUpdator(sprite, alpha, 1), kFadeMs, "t",
                              true);
}

// Fades the sprite out and lets it go once the fade is over.
void FadeOutAndRelease(SpriteHandle* handle) {
  if (handle->Get() == nullptr) return;
  FadeTo(handle->Get(), 0);
  // A second handle goes to the delayed release, so the element's own can be emptied at once while
  // the picture is still fading.
  SpriteHandle delayed = *handle;
  vemo::DeathToASprite(delayed, kReleaseDelayMs);
  *handle = SpriteHandle();
}

void WriteDrawingData(vemo::CXmlSerializer* serializer, CTazzleDrawingDataCollection* drawing) {
  serializer->currentNode->AddChild(vemo::XmlWriteNode(drawing, "BackgroundDrawingData"));
}

void ReadDrawingData(vemo::CXmlSerializer* serializer, CTazzleDrawingDataCollection* drawing) {
  // Without the child node the collection stays as it was.
  if (serializer->HasChild("BackgroundDrawingData"))
    vemo::XmlRead(serializer->GetChild("BackgroundDrawingData"), drawing);
}

// Has two independent sprites, one from a picture file and one from stored strokes. Either may be
// missing; `hidden` speaks for both and is the element's state, not a measure of what is on
// screen.
class CBackgroundDrawingDataImage : public IBackgroundImage {
 public:
  CBackgroundDrawingDataImage() = default;
  ~CBackgroundDrawingDataImage() override { delete drawingData; }
  // drawingData is a raw owning pointer: a copy would delete it a second time.
  CBackgroundDrawingDataImage(const CBackgroundDrawingDataImage&) = delete;
  CBackgroundDrawingDataImage& operator=(const CBackgroundDrawingDataImage&) = delete;

  int GetKind() const override { return 0; }

  void OnUserPinPlaced() override {
    // Only the first pin after a read counts. An element that a script shows or hides later is
    // therefore not switched back by the next pin.
    if (userPinSeen) return;
    userPinSeen = true;
    if (type == kShowAfterUserPin && hidden)
      Show();
    else if (type == kHideAfterUserPin && !hidden)
      Hide();
  }

  void Serialize(vemo::CXmlSerializer* serializer) override {
    if (serializer == nullptr || serializer->currentNode == nullptr) return;
    vemo::CXmlNode* node = serializer->currentNode;
    const bool reading = serializer->IsReading();
    // Old drawing and sprites go before anything is read, and the element counts as hidden until
    // its rule says otherwise, so reading twice leaves no remains of the first.
    if (reading) {
      delete drawingData;
      drawingData = nullptr;
      drawingSprite = SpriteHandle();
      fileSprite = SpriteHandle();
      userPinSeen = false;
      hidden = true;
    }
    if (drawingData == nullptr) drawingData = new CTazzleDrawingDataCollection();
    if (serializer->IsWriting()) {
      WriteTextAttribute(node, "id", id);
      // The range check keeps an odd type from reading past the table; it is written as empty
      // text.
      WriteTextAttribute(node, "type", type >= 0 && type <= 3 ? kRuleTexts[type] : "");
      WriteDrawingData(serializer, drawingData);
      WriteEscapedText(serializer, "BackgroundFile", fileName);
      return;
    }
    if (!reading) return;
    ReadTextAttribute(node, "id", &id);
    std::string typeText = type >= 0 && type <= 3 ? kRuleTexts[type] : "";
    ReadTextAttribute(node, "type", &typeText);
    // Text that matches no rule ends as kShowAlways, while "hide_after_userpin" matches at index
    // 2.
    type = kShowAlways;
    for (int rule = 0; rule < 4; ++rule)
      if (typeText == kRuleTexts[rule]) type = rule;
    ReadDrawingData(serializer, drawingData);
    ReadText(serializer, "BackgroundFile", &fileName);
    // Only the two rules that start visible load sprites now. For the others nothing is loaded
    // until Show, which a pin triggers under kShowAfterUserPin and only a call by id under
    // kHidden.
    if (type == kShowAlways || type == kHideAfterUserPin) {
      Replace(&fileSprite, LoadPicture(fileName));
      if (HasDrawings(drawingData)) Replace(&drawingSprite, CreateDrawing(drawingData, 0, 1.0f));
      hidden = false;
    }
  }

  void Show() {
    // Repeated calls do nothing, so a visible drawing is not animated again.
    if (!hidden) return;
    hidden = false;
    if (!fileName.empty()) Replace(&fileSprite, LoadPicture(fileName));
    if (HasDrawings(drawingData)) {
      const unsigned duration =
          CGlobalOptions::GetSingletonPtr()->gameplayOptions->drawingAnimationDuration;
      // Slow drawing is a setting outside this element, so it is switched on just for this
      // CreateDrawing and off again right after, or later drawings would be animated too. A
      // duration of 0 draws at once.
      SetSlowDrawing(duration != 0, static_cast<int>(duration));
      Replace(&drawingSprite, CreateDrawing(drawingData, 0, 1.0f));
      SetSlowDrawing(false, 2000);
    }
    if (fileSprite.Get() != nullptr) FadeTo(fileSprite.Get(), 255);
  }

  // The sprites fade out and go; the drawing stays, so the element can be
  // shown again, and saved, with it.
  void Hide() {
    if (hidden) return;
    hidden = true;
    // Both handles are empty after this, so the element's sprite getters return null while the
    // pictures are still fading.
    FadeOutAndRelease(&fileSprite);
    FadeOutAndRelease(&drawingSprite);
  }

  int type = kShowAlways;
  bool userPinSeen = false;
  SpriteHandle drawingSprite;
  SpriteHandle fileSprite;
  std::string fileName;
  std::string id;
  // Starts true, so an element whose file could not be read counts as hidden and has nothing to
  // draw.
  bool hidden = true;
  CTazzleDrawingDataCollection* drawingData = nullptr;
};

// An element read from a background data file, the name confined to the
// game's data; a refused or unreadable file leaves the element as made.
CBackgroundDrawingDataImage* LoadElement(const std::string& fileName) {
  // The result is never null, and the caller owns it.
  auto* element = new CBackgroundDrawingDataImage();
  const std::string path = GetConfinedReadPath(fileName);
  if (!path.empty()) vemo::XmlLoadFromFile(element, path);
  return element;
}

// An unchecked cast: it holds because each element put into the list is created as this class.
// Another kind would need a look at GetKind first.
CBackgroundDrawingDataImage* AsImage(IBackgroundImage* element) {
  return static_cast<CBackgroundDrawingDataImage*>(element);
}

void DeleteElements(std::vector<IBackgroundImage*>* elements) {
  for (IBackgroundImage* element : *elements) delete element;
  elements->clear();
}

void SerializeBackgroundElements(vemo::CXmlSerializer* serializer,
                                 std::vector<IBackgroundImage*>* elements) {
  if (serializer->IsWriting()) {
    for (IBackgroundImage* element : *elements) {
      // Each element is written out in full, including one that came from an external file: saving
      // turns the reference into inline data.
      vemo::CXmlNode* child = vemo::CXmlNode::CreateNode();
      child->SetName("BackgroundElement");
      vemo::CXmlSerializer childSerializer(vemo::CXmlSerializer::kWrite, child);
      element->Serialize(&childSerializer);
      serializer->currentNode->AddChild(child);
    }
    return;
  }
  if (!serializer->IsReading()) return;
  DeleteElements(elements);
  vemo::CXmlNode* node = serializer->currentNode;
  // Elements keep the order of the XML, which decides between equal ids in FindElement. Children
  // with other names are skipped.
  for (int i = 0; i < node->GetChildCount(); ++i) {
    vemo::CXmlNode* child = node->GetChild(i);
    if (child->GetName() == "BackgroundElement") {
      auto* element = new CBackgroundDrawingDataImage();
      vemo::XmlRead(child, element);
      elements->push_back(element);
    } else if (child->GetName() == "ExternalBackgroundElement") {
      std::string fileName;
      std::string id;
      ReadTextAttribute(child, "filename", &fileName);
      ReadTextAttribute(child, "id", &id);
      CBackgroundDrawingDataImage* element = LoadElement(fileName);
      // Set after loading, because the external file can bring an id of its own; the one given in
      // the level wins.
      element->id = id;
      elements->push_back(element);
    }
  }
}

}  // namespace

CBackgroundHandler::CBackgroundHandler() : m_elements(new std::vector<IBackgroundImage*>()) {}

CBackgroundHandler::~CBackgroundHandler() {
  // Clear leaves a new, empty vector behind, which is why m_elements still has to be deleted
  // afterwards.
  Clear();
  DeleteElements(m_elements);
  delete m_elements;
}

void CBackgroundHandler::Clear() {
  delete m_drawingData;
  m_drawingData = nullptr;
  m_fileSprite = SpriteHandle();
  m_pageSprite = SpriteHandle();
  m_drawingSprite = SpriteHandle();
  // The new list is in place before the old elements are deleted, so m_elements is never null and
  // never holds deleted elements.
  std::vector<IBackgroundImage*>* old = m_elements;
  m_elements = new std::vector<IBackgroundImage*>();
  DeleteElements(old);
  delete old;
  m_strokeSprites.clear();
}

void CBackgroundHandler::Serialize(vemo::CXmlSerializer& serializer) {
  if (serializer.currentNode == nullptr) return;
  const bool reading = serializer.IsReading();
  const bool writing = serializer.IsWriting();
  if (!reading && !writing) return;
  if (reading) Clear();
  if (m_drawingData == nullptr) m_drawingData = new CTazzleDrawingDataCollection();

  // The picture's name is not stored separately but taken from its sprite. When reading, Clear has
  // already dropped that sprite, so the name starts empty and no earlier level's picture carries
  // over.
  std::string fileName = m_fileSprite.Get() != nullptr ? m_fileSprite->GetName() : "";
  if (writing) {
    WriteDrawingData(&serializer, m_drawingData);
    WriteEscapedText(&serializer, "BackgroundFile", fileName);
    // The elements get a node of their own, so their tags do not mix with the handler's drawing
    // data and picture name.
    vemo::CXmlNode* list = vemo::CXmlNode::CreateNode();
    list->SetName("BackgroundHandler");
    vemo::CXmlSerializer listSerializer(vemo::CXmlSerializer::kWrite, list);
    SerializeBackgroundElements(&listSerializer, m_elements);
    serializer.currentNode->AddChild(list);
    return;
  }
  ReadDrawingData(&serializer, m_drawingData);
  ReadText(&serializer, "BackgroundFile", &fileName);
  if (serializer.HasChild("BackgroundHandler")) {
    vemo::CXmlSerializer listSerializer(vemo::CXmlSerializer::kRead,
                                        serializer.GetChild("BackgroundHandler"));
    SerializeBackgroundElements(&listSerializer, m_elements);
  }
  Replace(&m_fileSprite, LoadPicture(fileName));
  if (HasDrawings(m_drawingData)) Replace(&m_drawingSprite, CreateDrawing(m_drawingData, 0, 1.0f));
}

void CBackgroundHandler::ShowPageIfBare(const std::string& pageFile) {
  // The sprite factory gives a sprite for the empty name too, with nothing
  // to draw.
  if (m_fileSprite.Get() != nullptr && !m_fileSprite->GetName().empty()) {
    // A real picture makes the page unnecessary, so it is dropped here, even if an earlier call
    // had loaded it.
    m_pageSprite = SpriteHandle();
    return;
  }
  // A page already held stays, even when another file is named; Clear makes room for a new one.
  if (m_pageSprite.Get() == nullptr) m_pageSprite = LoadPicture(pageFile);
}

void CBackgroundHandler::AddElement(const std::string& fileName, const std::string& id) {
  CBackgroundDrawingDataImage* element = LoadElement(fileName);
  // Overrides any id from the file. Duplicates are not refused, but a later element with the same
  // id cannot be reached by id.
  element->id = id;
  m_elements->push_back(element);
}

IBackgroundImage* CBackgroundHandler::FindElement(const std::string& id) const {
  for (IBackgroundImage* element : *m_elements)
    if (AsImage(element)->id == id) return element;
  return nullptr;
}

void CBackgroundHandler::ShowElement(const std::string& id) {
  // An unknown id is ignored without a message.
  if (IBackgroundImage* element = FindElement(id)) AsImage(element)->Show();
}

void CBackgroundHandler::HideElement(const std::string& id) {
  if (IBackgroundImage* element = FindElement(id)) AsImage(element)->Hide();
}

void CBackgroundHandler::OnUserPinPlaced() {
  for (IBackgroundImage* element : *m_elements) element->OnUserPinPlaced();
}

void CBackgroundHandler::AddSprite(CTazzleDrawingData* drawing,
                                   vemo::CSmartPtr<vemo::CSprite> sprite) {
  // A stroke with its own sprite is simply kept. Without one, a screen-sized canvas is made,
  // unless a drawing sprite from the level or an earlier call is there already.
  if (sprite.Get() != nullptr) {
    m_strokeSprites.push_back(sprite);
  } else if (m_drawingSprite.Get() == nullptr) {
    const COptionsGameplay* options = CGlobalOptions::GetSingletonPtr()->gameplayOptions;
    auto* canvas = new vemo::CSprite();
    canvas->SetLayer(vemo::CScreenLayer::GetSingletonPtr());
    canvas->SetPosition(0, 0);
    canvas->SetBackgroundUsage(true);
    canvas->SetImage(Gfx::NewBuffer(options->screenWidth, options->screenHeight));
    canvas->SetZ(kCanvasZ);
    m_drawingSprite = SpriteHandle(canvas);
  }
  // The sprite or canvas above is set up even without stroke data; only the data to be saved is
  // skipped.
  if (drawing == nullptr) return;
  if (m_drawingData == nullptr) m_drawingData = new CTazzleDrawingDataCollection();
  // Appended as it is: the collection's own AddDrawing would flatten and
  // filter the stroke.
  m_drawingData->Children.push_back(drawing);
}

std::string CBackgroundHandler::GetElementId(size_t index) const {
  return index < m_elements->size() ? AsImage((*m_elements)[index])->id : std::string();
}

// An index past the end counts as not shown. A true result does not promise a sprite, since a
// shown element may have neither picture nor drawing.
bool CBackgroundHandler::IsElementShown(size_t index) const {
  return index < m_elements->size() && !AsImage((*m_elements)[index])->hidden;
}

// Null means a bad index or no sprite held, as after a hide.
vemo::CSprite* CBackgroundHandler::GetElementFileSprite(size_t index) const {
  return index < m_elements->size() ? AsImage((*m_elements)[index])->fileSprite.Get() : nullptr;
}

vemo::CSprite* CBackgroundHandler::GetElementDrawingSprite(size_t index) const {
  return index < m_elements->size() ? AsImage((*m_elements)[index])->drawingSprite.Get() : nullptr;
}

}  // namespace tazzle
