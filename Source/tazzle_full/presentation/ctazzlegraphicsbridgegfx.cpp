// The "Gfx" element of a body in a level file: the graphics bridge's shape
// type, name, tint, collision listener, reset flag and picture (a sprite file
// or drawn strokes) with the picture's rotation centre, bound both ways by
// CTazzleGraphicsBridge::Serialize. Names of picture files pass the confined
// name check; a refused name gives the missing-picture placeholder.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/presentation/icollisionlistener.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "tazzle_full/utils/scriptutils.h"
#include "tazzle_full/utils/truncation.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/xml/xmlchildren.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

using Color = vemo::CColor<unsigned char>;

// The ids handed to collision listeners, over every level read since start.
int g_lastListenerId = 0;

constexpr float kNoCenterPoint = -10000.0f;
// A rotation centre fraction beyond this is no position on a picture.
constexpr double kMaxCenterFraction = 1000.0;

bool IsOpaqueWhite(const Color& color) {
  return color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
}

void WriteColor(vemo::CXmlSerializer* serializer, const Color& color) {
  AppendColorElement(serializer->currentNode, "SpriteColor", color, true);
}

void ReadColorByte(const vemo::CXmlNode* node, const char* name, unsigned char* byte) {
  int value = 0;
  if (ReadIntAttribute(node, name, -1000000, 1000000, &value))
    *byte = static_cast<unsigned char>(((value % 256) + 256) % 256);
}

void ReadColor(vemo::CXmlSerializer* serializer, Color* color) {
  if (!serializer->HasChild("SpriteColor")) return;
  const vemo::CXmlNode* node = serializer->GetChild("SpriteColor");
  if (node == nullptr) return;
  ReadColorByte(node, "r", &color->r);
  ReadColorByte(node, "g", &color->g);
  ReadColorByte(node, "b", &color->b);
  ReadColorByte(node, "a", &color->a);
}

// (A - low) / (high - low), or the middle when the extent is empty.
float Fraction(float a, float low, float high) {
  const float extent = high - low;
  if (!(extent != 0.0f) || !std::isfinite(extent)) return 0.5f;
  const float fraction = (a - low) / extent;
  return std::isfinite(fraction) ? fraction : 0.5f;
}

// The extent of a drawn picture in its home frame: the strokes' bounds, moved
// by the collection's move-by offset as the picture is drawn from them.
struct SExtent {
  vemo::CVector2<float> low;
  vemo::CVector2<float> high;
};
SExtent DrawnExtent(CTazzleDrawingDataCollection* drawing) {
  drawing->RecalculateBounds();
  const vemo::CVector2<float> shift(static_cast<float>(drawing->MoveByOffset.x),
                                    static_cast<float>(drawing->MoveByOffset.y));
  return {vemo::CVector2<float>(drawing->MinX + shift.x, drawing->MinY + shift.y),
          vemo::CVector2<float>(drawing->MaxX + shift.x, drawing->MaxY + shift.y)};
}

std::string PictureType(const CTazzleDrawingDataCollection* drawing) {
  if (drawing == nullptr) return "file";
  switch (drawing->GetType()) {
    case 1:
      return "drawing";
    case 2:
      return "drawing_collection";
    default:
      return "";
  }
}

vemo::CSmartPtr<vemo::CSprite> LoadConfinedSprite(const std::string& fileName) {
  const std::string accepted = ConfineLevelPicture(fileName);
  return vemo::CSmartPtr<vemo::CSprite>(
      vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(accepted));
}

}  // namespace

void CTazzleGraphicsBridge::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  serializer->fileName = "Source/tazzle_full/ctazzlegraphicsbridge";
  vemo::CXmlNode* node = serializer->currentNode;

  if (serializer->IsWriting()) {
    node->AddAttribute("shape", vemo::CAnyContainer(shapeType));
    WriteEscapedText(serializer, "GameSpecificData", name);
    if (!IsOpaqueWhite(color)) WriteColor(serializer, color);
    if (collisionListener != nullptr)
      node->AddChild(vemo::XmlWriteNode(collisionListener, "CollisionListener"));
    if (resetRecord != nullptr || name == "da_ball")
      node->AddAttribute("reset_phys_pos", vemo::CAnyContainer(std::string("1")));
    const vemo::CSmartPtr<vemo::CSprite>& first = sprites.front();
    if (first.Get() == nullptr) return;
    const std::string type = PictureType(drawingData.get());
    node->AddAttribute("type", vemo::CAnyContainer(type));
    vemo::WriteValueChild(serializer, "InitialRotation", initialRotations.front());

    const vemo::CVector2<float> a = first->GetCenterPosition();
    vemo::CVector2<float> fraction;
    if (drawingData != nullptr) {
      const SExtent extent = DrawnExtent(drawingData.get());
      const vemo::CVector2<float> moved = a - homeCenter;
      fraction.x = Fraction(a.x, extent.low.x + moved.x, extent.high.x + moved.x);
      fraction.y = Fraction(a.y, extent.low.y + moved.y, extent.high.y + moved.y);
    } else {
      const vemo::CRect<int> rect = first->GetRect();
      fraction.x = Fraction(a.x, static_cast<float>(rect.x), static_cast<float>(rect.x + rect.w));
      fraction.y = Fraction(a.y, static_cast<float>(rect.y), static_cast<float>(rect.y + rect.h));
    }
    WritePointChild(serializer, "CenterPoint", fraction.x, fraction.y);

    if (type == "file") {
      WriteEscapedText(serializer, "GfxFilename", first->GetName());
    } else if (drawingData != nullptr) {
      node->AddChild(vemo::XmlWriteNode(drawingData.get(), "DrawingData"));
    }
    return;
  }
  if (!serializer->IsReading()) return;

  int shape = shapeType;
  if (ReadIntAttribute(node, "shape", -1000000, 1000000, &shape)) shapeType = shape;
  ReadText(serializer, "GameSpecificData", &name);

  sprites.assign(1, vemo::CSmartPtr<vemo::CSprite>());
  initialRotations.assign(1, initialRotations.empty() ? 0.0f : initialRotations.front());
  overlay = vemo::CSmartPtr<vemo::CSprite>();

  bool reset = false;
  int resetValue = 0;
  if (ReadIntAttribute(node, "reset_phys_pos", -1000000, 1000000, &resetValue))
    reset = resetValue != 0;
  if (name == "da_ball") reset = true;
  if (reset) resetRecord = std::make_unique<CResetRecord>();

  ReadColor(serializer, &color);

  ICollisionListener* listener = nullptr;
  if (serializer->HasChild("CollisionListener")) {
    vemo::CXmlNode* element = serializer->GetChild("CollisionListener");
    std::string listenerType;
    ReadTextAttribute(element, "type", &listenerType);
    listener = ICollisionListener::CreateNew(listenerType);
    if (listener != nullptr) vemo::XmlRead(element, listener);
  }
  delete collisionListener;
  collisionListener = listener;
  if (collisionListener != nullptr && body != nullptr) collisionListener->SetBody(body);

  std::string type;
  ReadTextAttribute(node, "type", &type);
  float rotation = 0.0f;
  if (ReadNumberChild(serializer, "InitialRotation", 1.0e6, &rotation))
    initialRotations.front() = rotation;
  float cx = kNoCenterPoint;
  float cy = kNoCenterPoint;
  ReadPointChild(serializer, "CenterPoint", kMaxCenterFraction, &cx, &cy);

  vemo::CSmartPtr<vemo::CSprite>& first = sprites.front();
  const bool drawn = type == "drawing" || type == "drawing_collection";
  if (type == "file") {
    std::string fileName;
    ReadText(serializer, "GfxFilename", &fileName);
    if (!fileName.empty()) first = LoadConfinedSprite(fileName);
  } else if (type == "drawing") {
    drawingData = std::make_unique<CTazzleDrawingDataCollection>();
    auto drawing = std::make_unique<CTazzleDrawingData>();
    if (serializer->HasChild("DrawingData"))
      vemo::XmlRead(serializer->GetChild("DrawingData"), drawing.get());
    if (drawingData->AddDrawing(drawing.get())) drawing.release();
    first = CreateDrawing(drawingData.get(), 0, 1.0f);
  } else if (type == "drawing_collection") {
    drawingData = std::make_unique<CTazzleDrawingDataCollection>();
    if (serializer->HasChild("DrawingData"))
      vemo::XmlRead(serializer->GetChild("DrawingData"), drawingData.get());
    first = CreateDrawing(drawingData.get(), 0, 1.0f);
  }

  if (first.Get() != nullptr) {
    if (cx > kNoCenterPoint && cy > kNoCenterPoint) {
      const vemo::CRect<int> rect = first->GetRect();
      if (drawn && drawingData != nullptr) {
        // The writer measures the centre against the strokes' extent, not
        // against the picture's rectangle, which has the brush's margin round
        // it and whole-pixel sides; read against the same extent, unrounded,
        // a centre comes back where it was written instead of creeping off
        // the middle at every save and every undo snapshot.
        const SExtent extent = DrawnExtent(drawingData.get());
        first->SetRotationCenter(
            extent.low.x + (extent.high.x - extent.low.x) * cx - static_cast<float>(rect.x),
            extent.low.y + (extent.high.y - extent.low.y) * cy - static_cast<float>(rect.y));
      } else {
        first->SetRotationCenterXY(TruncToInt(static_cast<double>(rect.w) * cx),
                                   TruncToInt(static_cast<double>(rect.h) * cy));
      }
    }
    // The home frame is anchored at the point the body holds the picture by,
    // its rotation centre, before the body moves the picture: the current
    // frame then differs from it by exactly the move of that point. Anchored
    // at the picture's middle, a body held off the middle (the corner of a
    // ramp) would have its picture thrown off it at the next save or undo
    // snapshot, which measure the centre point against the moved drawing.
    homeCenter = first->GetCenterPosition();
  }
  if (!IsOpaqueWhite(color)) SetColor(color);

  if (collisionListener != nullptr) {
    ++g_lastListenerId;
    collisionListener->SetUid(g_lastListenerId);
    name = ReplaceUidTags(name, std::to_string(g_lastListenerId));
  }
}

}  // namespace tazzle
