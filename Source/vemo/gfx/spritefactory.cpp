/*
 * Turns a file name or an XML element into a new sprite. LoadSprite translates the name and picks
 * the image or the description path; LoadDescription parses the file and hands its root to
 * CreateFromNode, which makes the object, lets it read its own keys, resizes it and puts it into
 * the screen layer. Reading a kind's keys can call the factory again, so these methods are
 * re-entrant and share the depth, the counts and the set of open files. The outermost call resets
 * the counts, and a refused request still yields a plain sprite.
 */
#include "vemo/gfx/spritefactory.h"

#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/gfx/animatedsprite.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/slidersprite.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spritecollection.h"
#include "vemo/gfx/spritelayer.h"
#include "vemo/gfx/textsprite.h"
#include "vemo/utils/localization/localization.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlhandler.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlparser.h"
#include "vemo/xml/xmlserializer.h"

namespace vemo {

namespace {

// Indexed by kind, so the order must match both sprite_type and CSprite::SpriteType: a collection
// writes its type by passing GetSpriteType() to GetTypeName. A new kind needs its name here and a
// higher kTypeCount.
const char* const kTypeNames[] = {"sprite_base",      "sprite_layer",    "sprite_screenlayer",
                                  "sprite_text",      "sprite_animated", "sprite_slider",
                                  "sprite_collection"};
constexpr int kTypeCount = 7;

bool EndsInXml(const std::string& name) {
  // The size test keeps size() - 3 from wrapping round on short names. The match is case-sensitive
  // and needs no dot: "menu.xml" and "menuxml" pass, "menu.XML" is treated as an image.
  return name.size() > 2 && name.compare(name.size() - 3, 3, "xml") == 0;
}

}  // namespace

std::string CSpriteFactory::GetTypeName(int kind) {
  return kind >= 0 && kind < kTypeCount ? kTypeNames[kind] : "";
}

int CSpriteFactory::GetTypeFromName(const std::string& name) {
  for (int kind = 0; kind < kTypeCount; ++kind)
    if (name == kTypeNames[kind]) return kind;
  return sprite_base;
}

std::string CSpriteFactory::LocalFileName(const std::string& fileName) {
  CLocalization* texts = CSingleton<CLocalization>::GetSingletonPtr();
  if (fileName.empty() || !texts->HasText(fileName)) return fileName;
  // The text is not looked up again, so one that happens to be an id itself is still taken as a
  // file name.
  const std::string local = texts->GetText(fileName);
  return local.empty() ? fileName : local;
}

CSprite* CSpriteFactory::LoadSprite(const std::string& fileName) {
  const std::string name = LocalFileName(fileName);
  // The ending is tested on the translated name, so a language may replace a picture with a
  // description or the other way round.
  if (EndsInXml(name)) return LoadDescription(name);
  return LoadImageSprite(name);
}

CSprite* CSpriteFactory::RefuseDescription(const std::string& fileName, const char* why) {
  CLog::GetSingletonPtr()->Error()
      << "CSpriteFactory: "
      << (fileName.empty() ? std::string("an embedded sprite element")
                           : "the sprite description \"" + EscapeControlCharacters(fileName) + "\"")
      << " " << why << "; a plain sprite takes its place" << std::endl;
  auto* sprite = new CSprite;
  sprite->SetLayer(CScreenLayer::GetSingletonPtr());
  sprite->SetName(fileName);
  return sprite;
}

// Returns true just for the outermost call, which then owns the load. When LoadDescription calls
// CreateFromNode, the inner call gets false, leaves the counts running, and its CLoadScope does
// not end the load.
bool CSpriteFactory::BeginLoad() {
  if (myLoading) return false;
  myLoading = true;
  myFilesRead = 0;
  mySpritesMade = 0;
  myBudgetReported = false;
  return true;
}

namespace {

// Ends the load that its owner began.
struct CLoadScope {
  bool& loading;
  const bool began;
  ~CLoadScope() {
    if (began) loading = false;
  }
};

}  // namespace

CSprite* CSpriteFactory::RefuseOverBudget(const std::string& fileName, const char* what,
                                          int bound) {
  // Both bounds share this flag, so a load that passes the file bound and later the sprite bound
  // logs the first of them alone.
  if (!myBudgetReported) {
    myBudgetReported = true;
    CLog::GetSingletonPtr()->Error()
        << "CSpriteFactory: one sprite load may read at most " << bound << " " << what << "; "
        << (fileName.empty()
                ? std::string("an embedded sprite element")
                : "the sprite description \"" + EscapeControlCharacters(fileName) + "\"")
        << " and every further one are plain sprites" << std::endl;
  }
  auto* sprite = new CSprite;
  sprite->SetLayer(CScreenLayer::GetSingletonPtr());
  sprite->SetName(fileName);
  return sprite;
}

CSprite* CSpriteFactory::LoadDescription(const std::string& fileName) {
  const CLoadScope load{myLoading, BeginLoad()};
  // Catches loops such as a.xml naming b.xml naming a.xml. The name leaves the set when its load
  // returns, so two siblings may use the same file one after the other.
  if (myFilesInProgress.count(fileName) != 0)
    return RefuseDescription(fileName, "is already being loaded (it names itself)");
  if (myDepth >= kMaxDepth) return RefuseDescription(fileName, "is nested too deeply");
  if (myFilesRead >= kMaxFilesPerLoad)
    return RefuseOverBudget(fileName, "description files", kMaxFilesPerLoad);
  ++myFilesRead;
  myFilesInProgress.insert(fileName);
  struct CInProgress {
    std::set<std::string>& files;
    const std::string name;  // a copy: the caller's text may change meanwhile
    ~CInProgress() { files.erase(name); }
  } inProgress{myFilesInProgress, fileName};

  CXmlHandler handler;
  CXmlParser parser(&handler, true);
  parser.ParseFile(fileName);
  CXmlNode* root = handler.GetRootNode();
  CSprite* sprite = CreateFromNode(root);
  // Set after reading, so the file name replaces whatever name the description may have given.
  sprite->SetName(fileName);
  // The node tree ends here, so a sprite must copy what it needs during Serialize and keep no
  // pointer into it.
  CXmlNode::DeleteNode(root);
  return sprite;
}

CSprite* CSpriteFactory::CreateByType(int kind) {
  switch (kind) {
    case sprite_base:
      return new CSprite;
    case sprite_layer:
      return new CSpriteLayer;
    // The screen layer is never handed out: the caller would own it.
    case sprite_screenlayer:
      return nullptr;
    case sprite_text:
      return new CTextSprite;
    case sprite_animated:
      return new CAnimatedSprite;
    case sprite_slider:
      return new CSliderSprite;
    case sprite_collection:
      return new CSpriteCollection;
    default:
      return nullptr;
  }
}

CSprite* CSpriteFactory::CreateFromNode(CXmlNode* node) {
  // Embedded "Sprite" elements nest without files; the same bound holds them.
  const CLoadScope load{myLoading, BeginLoad()};
  // Depth is raised here and not in LoadDescription, so a file and its root element count as one
  // level. Levels 1 to 32 are made and the 33rd is refused.
  if (myDepth >= kMaxDepth) return RefuseDescription("", "is nested too deeply");
  if (mySpritesMade >= kMaxSpritesPerLoad)
    return RefuseOverBudget("", "sprite elements", kMaxSpritesPerLoad);
  ++mySpritesMade;
  struct CNesting {
    int& depth;
    explicit CNesting(int& d) : depth(d) { ++depth; }
    ~CNesting() { --depth; }
  } nesting(myDepth);

  int kind = sprite_base;
  if (node != nullptr && node->HasAttribute("type"))
    kind = GetTypeFromName(node->GetAttribute("type")->Get<std::string>());
  CSprite* sprite = CreateByType(kind);
  if (sprite == nullptr) {
    if (kind == sprite_screenlayer) {
      CLog::GetSingletonPtr()->Error()
          << "CSpriteFactory: a sprite description may not make the screen layer; a plain "
             "sprite takes its place"
          << std::endl;
    } else {
      CLog::GetSingletonPtr()->Warning()
          << "CSpriteFactory: sprite kind \"" << GetTypeName(kind)
          << "\" cannot be made in this build; a plain sprite takes its place" << std::endl;
    }
    // The kind follows the substitute, so the layer test below treats it as a plain sprite.
    kind = sprite_base;
    sprite = new CSprite;
  }

  // -1 stands for "not given". An element with size_x 64 and no size_y leaves (64, -1), and the
  // sprite is not resized.
  CVector2<int> size(-1, -1);
  if (node != nullptr) {
    CXmlSerializer reader(CXmlSerializer::kRead, node);
    sprite->Serialize(&reader);
    if (reader.HasChild("Resize"))
      ReadResize(&size, CXmlSerializer::kRead, reader.GetChild("Resize"));
  }
  if (size.x != -1 && size.y != -1) sprite->Resize(size.x, size.y);
  // Entering the layer comes last, when the keys and the size are already in place.
  if (kind != sprite_slider && kind != sprite_collection)
    sprite->SetLayer(CScreenLayer::GetSingletonPtr());
  return sprite;
}

CSprite* CSpriteFactory::LoadImageSprite(const std::string& fileName) {
  // The sprite takes ownership of the loaded image.
  auto* sprite = new CSprite(Gfx::LoadImage(fileName, kColorKey));
  sprite->SetLayer(CScreenLayer::GetSingletonPtr());
  sprite->SetName(fileName);
  return sprite;
}

void CSpriteFactory::ReadResize(CVector2<int>* size, int mode, CXmlNode* element) {
  if (size == nullptr || element == nullptr) return;
  if (mode == CXmlSerializer::kWrite) {
    element->AddAttribute("size_x", CAnyContainer(size->x));
    element->AddAttribute("size_y", CAnyContainer(size->y));
    return;
  }
  if (mode != CXmlSerializer::kRead) return;
  if (element->HasAttribute("size_x")) size->x = element->GetAttribute("size_x")->Get<int>();
  if (element->HasAttribute("size_y")) size->y = element->GetAttribute("size_y")->Get<int>();
}

}  // namespace vemo
