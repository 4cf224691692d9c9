/*
 * Looks up each cursor type in a fixed picture table and keeps its sprites at the last pointer
 * position. SetType is the one place where the visible cursor changes: it loads the picture,
 * places it and tints its overlay from the current colour. Push and pop only save or bring back a
 * type and colour pair and leave the drawing to SetType and SetColor. Visibility is a separate
 * flag, applied to sprites already loaded and to those loaded later.
 */
#include "tazzle_full/drawing/cmousecursor.h"

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "vemo/gfx/pixel.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/input/mouse.h"
#include "vemo/utils/containers/anycontainer.h"

namespace tazzle {

namespace {

// A null sprite marks a type that loads no picture; a null overlay means there is nothing to tint.
struct CCursorPicture {
  const char* name;
  const char* sprite;
  int offsetX;
  int offsetY;
  const char* overlay;
};

// Indexed by type; the offsets put each picture's tip on the pointer.
const CCursorPicture kPictures[] = {
    {"cursor_normal_arrow", nullptr, 0, 0, nullptr},
    {"cursor_draw_icon", "data/gfx/cursor_draw.xml", -1, -70, "data/gfx/cursor_color.xml"},
    {"cursor_kickball_icon", "data/gfx/cursor_kickball.xml", -9, -10, nullptr},
    {"cursor_cantkickball_icon", "data/gfx/cursor_cantkickball.xml", -10, -15, nullptr},
    {"cursor_hidden_cursor", nullptr, 0, 0, nullptr},
    {"cursor_move_arrow", "data/gfx/cursor_arrow.xml", -1, -1, nullptr},
    {"cursor_draw_rope", "data/gfx/cursor_rope.xml", -6, -10, "data/gfx/cursor_rope_color.xml"},
    {"cursor_anything", nullptr, 0, 0, nullptr},
};
constexpr int kPictureCount = static_cast<int>(sizeof kPictures / sizeof kPictures[0]);

// Read afresh on each call, so a changed option takes effect at the next SetType.
bool CustomCursorsInUse() {
  return CGlobalOptions::GetSingletonPtr()->gameplayOptions->customCursorsInUse;
}

}  // namespace

CMouseCursor::CMouseCursor() {
  vemo::CMouse::GetSingletonPtr()->AddGlobalMouseable(this);
}

CMouseCursor::~CMouseCursor() {
  if (vemo::CMouse::HasInstance()) vemo::CMouse::GetSingletonPtr()->RemoveGlobalMouseable(this);
  m_stack.clear();
  m_overlaySprite = nullptr;
  m_cursorSprite = nullptr;
}

// The match is exact and case-sensitive.
int CMouseCursor::TypeFromName(const std::string& name) {
  for (int type = 0; type < kPictureCount; ++type)
    if (name == kPictures[type].name) return type;
  return kNormalArrow;
}

void CMouseCursor::OnMouseMove(int x, int y) {
  if (x == m_x && y == m_y) return;
  // Stored even when no sprite is loaded, so that the next picture starts at the pointer.
  m_x = x;
  m_y = y;
  if (m_cursorSprite) m_cursorSprite->SetPosition(m_x + m_offsetX, m_y + m_offsetY);
  if (m_overlaySprite) m_overlaySprite->SetPosition(m_x + m_offsetX, m_y + m_offsetY);
}

void CMouseCursor::OnMouseButtonDown(int) {
  if (m_cursorSprite) m_cursorSprite->PlayAnimation("mouse_down");
  if (m_overlaySprite) m_overlaySprite->PlayAnimation("mouse_down");
}

void CMouseCursor::OnMouseButtonUp(int) {
  if (m_cursorSprite) m_cursorSprite->PlayAnimation("mouse_up");
  if (m_overlaySprite) m_overlaySprite->PlayAnimation("mouse_up");
}

void CMouseCursor::SetType(int type) {
  if (!CustomCursorsInUse()) return;
  // Asking for the current type again does not reload its sprites.
  if (type == m_type) return;
  if (m_type == kNormalArrow) vemo::CMouse::GetSingletonPtr()->HideCursor();
  if (m_overlaySprite) m_overlaySprite = nullptr;

  if (type == kNormalArrow) {
    vemo::CMouse::GetSingletonPtr()->ShowCursor();
    m_cursorSprite = nullptr;
  } else if (type == kHiddenCursor) {
    m_cursorSprite = nullptr;
  } else if (type > 0 && type < kPictureCount && kPictures[type].sprite != nullptr) {
    const CCursorPicture& picture = kPictures[type];
    SetCursorSprite(picture.sprite, picture.offsetX, picture.offsetY);
    if (picture.overlay != nullptr) SetOverlay(picture.overlay);
  }
  m_type = type;
}

// Needs the offsets already set. With the pointer at (100, 200), type 1 has offsets -1 and -70, so
// its sprite goes to (99, 130).
void CMouseCursor::PlaceSprite(vemo::CSprite* sprite) {
  sprite->SetUseCamera(false);
  sprite->SetPosition(m_x + m_offsetX, m_y + m_offsetY);
  // A picture loaded between Hide and Show must stay invisible until Show.
  if (m_hidden) sprite->SetVisible(false);
}

void CMouseCursor::SetCursorSprite(const char* fileName, int offsetX, int offsetY) {
  vemo::CMouse::GetSingletonPtr()->HideCursor();
  // The offsets must be stored before PlaceSprite reads them; the overlay shares them, which keeps
  // both pictures aligned.
  m_offsetX = offsetX;
  m_offsetY = offsetY;
  vemo::CSprite* loaded = vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(fileName);
  if (loaded != m_cursorSprite.Get()) m_cursorSprite = loaded;
  if (m_cursorSprite) PlaceSprite(m_cursorSprite.Get());
  m_overlaySprite = nullptr;
}

void CMouseCursor::SetOverlay(const char* fileName) {
  m_overlaySprite = vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(fileName);
  if (!m_overlaySprite) return;
  PlaceSprite(m_overlaySprite.Get());
  // Only the tint: SetType sets the type member last, so SetColor would still
  // see a hidden cursor here and recolour the saved state below it.
  TintOverlay();
}

void CMouseCursor::PushCursor(int type) {
  m_stack.emplace_front(m_type, m_color);
  SetType(type);
}

void CMouseCursor::PopCursor(int type) {
  if (m_stack.empty()) {
    ClearCursorStack();
    return;
  }
  if (type == kAnything || type == m_type) {
    // A copy, because pop_front destroys the element.
    const auto top = m_stack.front();
    m_stack.pop_front();
    SetType(top.first);
    // Must follow SetType: if the type were still hidden, SetColor would write this colour into
    // the next saved state.
    SetColor(top.second);
    return;
  }
  // Pushing 1 and then 2 from the arrow leaves types 1, 0 saved. PopCursor(1) drops the 1 and
  // keeps showing 2; PopCursor(2) then returns to the arrow.
  for (auto it = m_stack.begin(); it != m_stack.end(); ++it) {
    if (it->first == type) {
      m_stack.erase(it);
      return;
    }
  }
}

void CMouseCursor::ClearCursorStack() {
  m_stack.clear();
  SetType(kNormalArrow);
}

void CMouseCursor::SetColor(const vemo::CColor<unsigned char>& color) {
  // While hidden the colour also goes to the state the next pop brings back.
  if (m_type == kHiddenCursor && !m_stack.empty()) m_stack.front().second = color;
  // Kept even without an overlay, since the next one loaded takes its tint from here.
  m_color = color;
  TintOverlay();
}

void CMouseCursor::TintOverlay() {
  if (!m_overlaySprite) return;
  const vemo::CColor<unsigned char> color = m_color;
  vemo::IPixel* image = m_overlaySprite->GetImage(m_overlaySprite.Get());
  if (image != nullptr)
    image->SetProperty(vemo::IPixel::kPropertyColor, vemo::CAnyContainer(color));
}

// Leaves the type, the stack and the system cursor alone, unlike switching to the hidden type.
void CMouseCursor::Hide() {
  if (m_hidden) return;
  if (m_cursorSprite) m_cursorSprite->SetVisible(false);
  if (m_overlaySprite) m_overlaySprite->SetVisible(false);
  m_hidden = true;
}

void CMouseCursor::Show() {
  if (!m_hidden) return;
  if (m_cursorSprite) m_cursorSprite->SetVisible(true);
  if (m_overlaySprite) m_overlaySprite->SetVisible(true);
  m_hidden = false;
}

}  // namespace tazzle
