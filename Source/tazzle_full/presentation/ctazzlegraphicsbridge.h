// CTazzleGraphicsBridge: ties one rigid body to the sprites that show it. The
// physics task makes one per body, keeps it in the body's user-data slot (as
// a vemo::physics::IGraphicsBridge pointer) and deletes it with the body.
// After every world step it hands the bridge the body's pose, and the bridge
// places and turns the body's sprites through the camera's metre-to-pixel
// scale; rope pieces are stretched between their neighbours instead. The
// bridge also keeps the body's strokes (in the frame of its first sprite when
// it got it, the home frame), the body's game data that other parts read and
// set directly (the public fields below), the editor's selection highlight,
// and the debug wireframe of the body's shapes.
//
// What a caller must know:
// - The bridge owns its drawing data, its collision listener and its reset
//   record; sprites are shared through handles; the body and the rope
//   neighbours are only pointed at.
// - A body at rest costs nothing: Update places the sprites only when the
//   pose changed.
// - World to scene is trunc(metres x pixels per metre) + trunc(origin) per
//   axis, each term cut toward zero (camera defaults: trunc(32x) + 512,
//   trunc(32y) + 584).
// - The "Gfx" binding of the level file (Serialize) is the level file code's.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Dynamics/rbGraphicsBridge.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/color/color.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"

class rbBody;

namespace tazzle {

class ICollisionListener;

// The start pose of a body that returns to its start when it leaves the play
// area: filled and used by the physics task.
struct CResetRecord {
  float x = 0.0f;
  float y = 0.0f;
  float rotation = 0.0f;
  float linearVelocityX = 0.0f;
  float linearVelocityY = 0.0f;
  float angularVelocity = 0.0f;
};

// Shape types of the bodies (SetShapeType).
inline constexpr int kShapeTypeNone = -1;
inline constexpr int kShapeTypeBall = 1;
inline constexpr int kShapeTypeOpenStroke = 3;
inline constexpr int kShapeTypeRopePiece = 4;

// Where the wireframe of a body goes: a closed outline in whole scene pixels
// (the first point repeated at the end) and its colour. The program installs
// one that queues the outline for the OpenGL frame; none is installed at
// first, and then no outline is built.
using WireframeSink = void (*)(const std::vector<vemo::CVector2<int>>& outline,
                               const vemo::CColor<unsigned char>& color);
void SetWireframeSink(WireframeSink sink);

class CTazzleGraphicsBridge : public vemo::physics::IGraphicsBridge {
 public:
  // The first sprite may be an empty handle; when it is not, the home centre
  // becomes its centre.
  explicit CTazzleGraphicsBridge(const vemo::CSmartPtr<vemo::CSprite>& firstSprite);
  ~CTazzleGraphicsBridge() override;
  CTazzleGraphicsBridge(const CTazzleGraphicsBridge&) = delete;
  CTazzleGraphicsBridge& operator=(const CTazzleGraphicsBridge&) = delete;

  // The bridge of a body (its user-data slot), or null.
  static CTazzleGraphicsBridge* OfBody(const rbBody* body);

  // Takes the body's pose; places the sprites when it changed, and queues
  // the wireframe while its debug option is on.
  void Update(const rbVec2& position, float angle, const rbVec2& center) override;
  void SetShapeType(int type) override { shapeType = type; }
  // The body's "Gfx" element of the level file, both ways
  // (ctazzlegraphicsbridgegfx.cpp).
  void Serialize(vemo::CXmlSerializer* serializer) override;

  // Stores the body and hands it to the collision listener.
  void SetBody(rbBody* body);
  // Deletes the listener held when it is another one, and keeps `listener`.
  void SetCollisionListener(ICollisionListener* listener);

  // Places every sprite from the stored pose (rope pieces: stretched between
  // their neighbours).
  void UpdateSprites();
  // Places a sprite like the bridge's own ones, without adding it.
  void PlaceSprite(const vemo::CSmartPtr<vemo::CSprite>& sprite);
  // Appends a sprite that turns about the first sprite's centre and is upright
  // at `initialRotation` radians.
  void AddSprite(const vemo::CSmartPtr<vemo::CSprite>& sprite, float initialRotation);
  // Replaces the overlay (the sprite put in front, such as the selection
  // highlight); an empty handle only takes the old one away.
  void SetSprite(const vemo::CSmartPtr<vemo::CSprite>& sprite);
  // Stores the tint and applies it to every sprite's image.
  void SetColor(const vemo::CColor<unsigned char>& tint);

  // 0 off, 1 on (a dashed outline of the stroke as the overlay, or the first
  // sprite's "highlight" animation), 2 flash (an outline that fades over
  // 1500 ms); other modes do nothing.
  void SetSelectionHighlight(int mode);
  // Takes over a stroke given in the current scene frame and keeps it in the
  // home frame. Null is ignored.
  void AddDrawingData(CTazzleDrawingData* drawing);
  // The drawing data with the transform from the home frame to the current
  // one attached, or null.
  CTazzleDrawingDataCollection* GetDrawingDataCollection();
  // A copy of the drawing data in the current scene frame, owned by the
  // caller, or null.
  CTazzleDrawingData* CreateDrawingData() const;

  // The first sprite's handle (possibly empty).
  const vemo::CSmartPtr<vemo::CSprite>& GetFirstSprite() const { return sprites.front(); }
  // The scene point of a world point (whole pixels, see the header comment).
  static vemo::CVector2<int> WorldToScene(float x, float y);

  // The body's sprites; the first is its own picture (never removed: an empty
  // handle when it has none), the others added pictures and the overlay.
  std::vector<vemo::CSmartPtr<vemo::CSprite>> sprites;
  // Also one of the sprites while it is set.
  vemo::CSmartPtr<vemo::CSprite> overlay;
  // Tint; opaque white means none.
  vemo::CColor<unsigned char> color{255, 255, 255, 255};
  // The pose taken by the last Update that changed it (metres, radians).
  vemo::CVector2<float> position;
  float angle = 1.0f;
  vemo::CVector2<float> centerOffset;
  bool rotates = true;
  // Per sprite, by index: the angle at which its picture is upright.
  std::vector<float> initialRotations{0.0f};
  // The first sprite's centre when the bridge got it (scene pixels).
  vemo::CVector2<float> homeCenter;
  int shapeType = kShapeTypeNone;
  // Application time at construction (ms); the wireframe waits 500 ms.
  unsigned int creationTime = 0;
  // The body's name and game text ("da_ball", "da_rope_N", "...removeable...").
  std::string name;
  // The sprites fade out over 1000 ms when the bridge is destroyed.
  bool fadeOnDestruction = false;
  rbBody* body = nullptr;
  bool ropeLinked = false;
  rbBody* nextRopeBody = nullptr;
  rbBody* previousRopeBody = nullptr;
  // The strokes of a drawn body, in the home frame; owned.
  std::unique_ptr<CTazzleDrawingDataCollection> drawingData;
  // Owned; deleted with the bridge.
  ICollisionListener* collisionListener = nullptr;
  std::unique_ptr<CResetRecord> resetRecord;
};

// The contact pass's debug line hook (world metres): draws nothing.
void DebugDrawLine(const rbVec2& from, const rbVec2& to, const vemo::CColor<unsigned char>& color);

}  // namespace tazzle
