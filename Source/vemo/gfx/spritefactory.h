// CSpriteFactory: the one place where sprites are made from files. A name
// ending exactly in "xml" is a sprite description: an XML file whose root
// "type" attribute names the sprite kind (the table below) and whose other
// attributes and children are the kind's own keys, plus an optional child
// <Resize size_x=".." size_y=".."/> applied after the keys were read. Any other
// name is an image file, wrapped in a plain sprite.
//
//   kind  "type"                made
//   0     "sprite_base"         CSprite (also for a missing or unknown type)
//   1     "sprite_layer"        CSpriteLayer, empty
//   2     "sprite_screenlayer"  refused: an error line and a plain sprite
//   3     "sprite_text"         CTextSprite
//   4     "sprite_animated"     CAnimatedSprite
//   5     "sprite_slider"       CSliderSprite
//   6     "sprite_collection"   CSpriteCollection, empty
//
// What a caller must know:
// - Every call returns a new sprite, never null, which the caller owns (wrap
//   it in a CSmartPtr<CSprite> to share it). Nothing is cached; images are
//   shared by file name through the graphics factory.
// - Every sprite made is put into the screen layer, except sliders and
//   collections, which only hold other sprites (those are in it).
// - A file name that the localisation table holds as an id stands for the
//   file its text names: the current language's own picture or description
//   (a word drawn in German, say). Other names are passed on unchanged; the
//   factory resolves no path.
// - A kind this build cannot make gives a plain sprite and a warning line.
// - A description that is already being loaded further up the same load (it
//   names itself, directly or through other files), or one nested deeper than
//   kMaxDepth descriptions and embedded sprites, is refused with an error line
//   naming the file: a plain sprite named after the file takes its place.
// - One load (a call from outside the factory, with every description and
//   sprite element it reaches) reads at most kMaxFilesPerLoad description
//   files and makes at most kMaxSpritesPerLoad sprites from elements, so
//   files that name the next file several times cannot multiply the work.
//   Past either bound every further description or element gives a plain
//   sprite, and one error line per load says so.
// A static singleton made on first use. Main thread only.
#pragma once

#include <set>
#include <string>

#include "vemo/designpatterns/singleton/staticsingleton.h"
#include "vemo/utils/math/vector2.h"

namespace vemo {

class CSprite;
class CXmlNode;

class CSpriteFactory : public CStaticSingleton<CSpriteFactory> {
 public:
  enum sprite_type {
    sprite_base = 0,
    sprite_layer = 1,
    sprite_screenlayer = 2,
    sprite_text = 3,
    sprite_animated = 4,
    sprite_slider = 5,
    sprite_collection = 6,
  };

  // Descriptions and embedded sprite elements one load may nest.
  static constexpr int kMaxDepth = 32;
  // The work one load may do.
  static constexpr int kMaxFilesPerLoad = 1000;
  static constexpr int kMaxSpritesPerLoad = 100000;

  CSpriteFactory() = default;
  ~CSpriteFactory() override = default;

  // A description (name ending in "xml") or an image sprite, named after the
  // file name, which the current language may replace (LocalFileName).
  CSprite* LoadSprite(const std::string& fileName);
  // The current language's own file for `fileName`: the localisation table's
  // text for it when it has a non-empty one, else the name itself. Looking a
  // name up never enters it into the table.
  static std::string LocalFileName(const std::string& fileName);
  CSprite* LoadDescription(const std::string& fileName);
  // One sprite from a description element (may be null: a plain sprite);
  // the sprite is not named.
  CSprite* CreateFromNode(CXmlNode* node);
  // The object of the table for a kind, or null (kinds outside 0..6, the
  // screen layer, and kinds this build cannot make).
  CSprite* CreateByType(int kind);
  CSprite* LoadImageSprite(const std::string& fileName);
  // The two-way binding of the "Resize" element: reading takes "size_x" and
  // "size_y" when present, writing writes both.
  void ReadResize(CVector2<int>* size, int mode, CXmlNode* element);

  // The "type" name of a kind, empty outside the table; and the kind of a
  // name, sprite_base for any other text.
  static std::string GetTypeName(int kind);
  static int GetTypeFromName(const std::string& name);

 private:
  // A plain sprite in the screen layer, named after the file, for a
  // description that is refused.
  CSprite* RefuseDescription(const std::string& fileName, const char* why);
  // Past a bound of the load: a plain sprite, with the error line the first
  // time in the load.
  CSprite* RefuseOverBudget(const std::string& fileName, const char* what, int bound);
  // Starts the counts of a load when no load is in progress; the returned
  // flag tells the caller to end it.
  bool BeginLoad();

  // The description files of the load in progress, and how
  // deep descriptions and embedded sprite elements are nested right now.
  std::set<std::string> myFilesInProgress;
  int myDepth = 0;
  // The load in progress: whether there is one, what it has read and made,
  // and whether it has said it went past a bound.
  bool myLoading = false;
  int myFilesRead = 0;
  int mySpritesMade = 0;
  bool myBudgetReported = false;
};

}  // namespace vemo
