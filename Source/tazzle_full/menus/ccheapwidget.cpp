/*
 * Gives a sprite button its hit test, its hover and press reactions, and an optional hover sprite
 * and text. SetMouseState drives the hover side: it plays the button's animation, emits the
 * signal, then shows or hides the extras. Sliding is done by pushing entries into the animation
 * list the widget points to, which is stepped elsewhere. Before new entries go in, the old ones
 * for the same sprite are marked finished, so two slides never pull at it together.
 */
#include "tazzle_full/menus/ccheapwidget.h"

#include <cstdint>
#include <cstring>

#include "tazzle_full/presentation/numericfilter.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/utils/random/random.h"

namespace tazzle {

namespace {

using Point = vemo::CVector2<float>;

// The internal screen the hover sprites slide on and off.
constexpr float kScreenMiddleX = 512.0f;
constexpr float kScreenMiddleY = 384.0f;
// ExitPoint adds a seeded extra of up to the same distance again, so a slide in starts about 100
// to 200 pixels beyond the edge and a slide out ends about 400 to 800 beyond it.
constexpr float kSlideInDistance = 100.0f;
constexpr float kSlideOutDistance = 400.0f;
constexpr int kSlideInMs = 175;
constexpr int kSlideOutMs = 345;
// Hides the sprite at 90 % of its time, that is at the end of the slide out.
constexpr int kHideMs = 383;

// A value between the bounds that depends only on the seed and the constant,
// so that one centre always gives one exit point.
float SeededValue(std::uint32_t seed, std::uint32_t constant, float low, float high) {
  // Multiplications and shifts spread the seed's bits, so that nearby centres and different
  // constants give unrelated values. Unsigned overflow wraps by definition, which this relies on.
  std::uint32_t h = seed ^ (constant * 0x9E3779B9u);
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  // The upper 24 bits fit a float exactly, so unit lies in 0 to just under 1 and cannot round up
  // to 1.
  const float unit = static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
  return low + (high - low) * unit;
}

std::uint32_t BitsOf(float value) {
  std::uint32_t bits = 0;
  // Copying the bytes is the well-defined way to read a float's bits; a pointer cast would break
  // the aliasing rules.
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

Point ToScreen(const Point& scenePoint) {
  const vemo::ICamera::CTransformResult r = CCamera::GetSingletonPtr()->GetTransformer()->Transform(
      vemo::CRect<float>(scenePoint.x, scenePoint.y, 0.0f, 0.0f), 0.0f);
  return Point(r.x, r.y);
}

// The camera takes whole pixels here, so fractions of the screen point are dropped.
Point ToScene(const Point& screenPoint) {
  return CCamera::GetSingletonPtr()->InverseTransform(
      vemo::CVector2<int>(static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y)));
}

// A point off the 1024 x 768 screen towards the side the centre lies on, at
// least `distance` beyond the edge, in scene coordinates.
Point ExitPoint(const Point& centre, float distance) {
  // The work is done in screen space, where the edges are known. The sign of q1 picks a side exit
  // or a top or bottom exit, and the other axis only gets a random shift. For example, s.x = 300,
  // distance 100 and q2 = 40 give 512 - (512 + 140) = -140, which is 140 pixels off the left edge.
  const Point s = ToScreen(centre);
  const std::uint32_t seed = BitsOf(centre.x) ^ BitsOf(centre.y);
  const float q1 = SeededValue(seed, 35, -1.0f, 1.0f);
  const float q2 = SeededValue(seed, 75, 0.0f, distance);
  const float q3 = SeededValue(seed, 342, -3.0f * distance, 3.0f * distance);
  const float q4 = SeededValue(seed, 641, -3.0f * distance, 3.0f * distance);
  const float q5 = SeededValue(seed, 3145, 0.0f, distance);
  Point exit;
  if (q1 < 0.0f) {
    const float side = s.x < kScreenMiddleX ? -1.0f : 1.0f;
    exit = Point(kScreenMiddleX + side * (kScreenMiddleX + distance + q2), s.y + q3);
  } else {
    const float side = s.y < kScreenMiddleY ? -1.0f : 1.0f;
    exit = Point(s.x + q4, kScreenMiddleY + side * (kScreenMiddleY + distance + q5));
  }
  return ToScene(exit);
}

// Where a hover sprite comes to rest: above its button, kept off the edges.
Point HoverTarget(const Point& centre) {
  Point s = ToScreen(centre);
  // The rest position is 100 pixels above the centre, then pushed inwards near an edge. A centre
  // at (50, 60) becomes (50, -40) and ends at (150, 190), so close to the top edge the sprite
  // rests below the button instead.
  s.y -= 100.0f;
  if (s.x < 100.0f) s.x += 100.0f;
  if (s.x > 924.0f) s.x -= 100.0f;
  if (s.y < 100.0f) s.y += 230.0f;
  if (s.y > 668.0f) s.y -= 230.0f;
  return ToScene(s);
}

// Clears the text only while it is still this widget's own. If several widgets share one text
// sprite, leaving one must not wipe what another has just set.
void ClearTextIfShown(const vemo::CSmartPtr<vemo::CSprite>& textSprite, const std::string& text) {
  if (textSprite && textSprite->GetText() == text) textSprite->SetText("");
}

CSimpleUpdatable* NewEntry(const vemo::CSmartPtr<vemo::CSprite>& sprite,
                           ISimpleAnimation* animation, int durationMs) {
  auto* entry = new CSimpleUpdatable(sprite);
  entry->SetAnimation(animation, durationMs);
  return entry;
}

}  // namespace

CCheapWidget::CCheapWidget() = default;

CCheapWidget::~CCheapWidget() {
  // Entries still in the list would otherwise go on moving the hover sprite after its widget is
  // gone.
  if (animations != nullptr && hoverSprite) CutAnimationsOf(hoverSprite.Get());
}

// Marks entries as finished instead of erasing them, so the list keeps its size and may be in use
// by a caller. The result tells whether any entry for the sprite was found.
bool CCheapWidget::CutAnimationsOf(const vemo::CSprite* target) {
  if (animations == nullptr || target == nullptr) return false;
  bool cut = false;
  for (CSimpleUpdatable* entry : *animations) {
    if (entry != nullptr && entry->sprite.Get() == target) {
      entry->finished = true;
      cut = true;
    }
  }
  return cut;
}

bool CCheapWidget::HitTest(const Point& point) {
  bool hit = false;
  if (vemo::CSprite* picture = sprite.Get()) {
    Point p = point;
    // A screen-space sprite is tested where the point shows on the screen:
    // through the camera's full forward transform, the exact inverse of the
    // mapping the mouse controller applies, so that a moved, zoomed or
    // turned view (the main menu's flight) does not shift the hit area.
    if (!picture->GetUseCamera()) p = ToScreen(p);
    const vemo::CRect<int> rect = picture->GetRect();
    const vemo::CVector2<float> scale = picture->GetScale();
    // Width and height are scaled and cut to whole pixels: 51 wide at scale 0.5 gives 25. The left
    // and top edges belong to the area and the right and bottom ones do not, so two touching
    // buttons never both claim a point on their shared edge.
    const int width = static_cast<int>(static_cast<float>(rect.w) * scale.x);
    const int height = static_cast<int>(static_cast<float>(rect.h) * scale.y);
    const float left = static_cast<float>(rect.x);
    const float top = static_cast<float>(rect.y);
    hit = left <= p.x && p.x < left + static_cast<float>(width) && top <= p.y &&
          p.y < top + static_cast<float>(height);
  }
  // The original point is used, not the p converted for the button's own test. Testing hit as well
  // places the sprite under the pointer before SetMouseState shows it.
  if (hoverSprite && hoverFollowsPointer && (pointerOver || hit))
    hoverSprite->SetCenterPosition(point);
  return hit;
}

void CCheapWidget::SetMouseState(bool over) {
  // Repeated calls with the same state stop here, so animations and signals come once for each
  // change.
  if (over == pointerOver) return;
  pointerOver = over;
  if (sprite) {
    if (selected) {
      sprite->PlayAnimation(over ? "selected_mouse_over" : "selected_mouse_out");
    } else {
      sprite->PlayAnimation(over ? "mouse_over" : "mouse_out");
    }
  }
  // A slot may take the widget's sprites away; the handles are read again.
  vemo::vss::EmitSignal1(over ? onMouseOver : onMouseOut, id);
  if (hoverSprite) {
    const vemo::CSmartPtr<vemo::CSprite> hover = hoverSprite;
    if (over) {
      AnimateSpriteIn(hover, hoverAnimationType);
    } else {
      AnimateSpriteOut(hover, hoverAnimationType);
    }
  }
  if (textSprite) {
    if (over) {
      textSprite->SetText(text);
    } else {
      ClearTextIfShown(textSprite, text);
    }
  }
}

void CCheapWidget::SetMouseDown(bool down) {
  if (down == mouseDown) return;
  mouseDown = down;
  if (sprite) sprite->PlayAnimation(down ? "mouse_down" : "mouse_up");
}

void CCheapWidget::AnimateSpriteIn(const vemo::CSmartPtr<vemo::CSprite>& hover, int type) {
  if (!hover) return;
  if (type == kHoverAtOnce) {
    hover->SetVisible(true);
    return;
  }
  if (type != kHoverSlide || animations == nullptr) return;

  hover->SetVisible(true);
  // Must come before the new entries are pushed, or they would be cut too. It also stops the hide
  // left by an earlier slide out, which would make the returning sprite vanish.
  const bool interrupted = CutAnimationsOf(hover.Get());
  Point start;
  Point target;
  if (sprite) {
    const Point centre = sprite->GetCenterPosition();
    start = ExitPoint(centre, kSlideInDistance);
    target = HoverTarget(centre);
  }
  // An interrupted slide out turns back from where the sprite is.
  if (interrupted) start = hover->GetCenterPosition();
  hover->SetCenterPositionXY(static_cast<int>(start.x), static_cast<int>(start.y));
  // The slide starts with a random tilt and settles at a smaller one, so the sprite rarely comes
  // to rest quite straight.
  const float startAngle = vemo::RandomFloat(-0.75f, 0.75f);
  hover->SetAngle(startAngle);

  INumericFilter* smooth = GetNumericFilter(1);
  animations->push_back(
      NewEntry(hover, new animations::CMover(start.x, start.y, target.x, target.y, smooth, false),
               kSlideInMs));
  const float restAngle = vemo::RandomFloat(-0.2f, 0.2f);
  animations->push_back(
      NewEntry(hover, new animations::CRotator(startAngle, restAngle, smooth), kSlideInMs));
}

void CCheapWidget::AnimateSpriteOut(const vemo::CSmartPtr<vemo::CSprite>& hover, int type) {
  if (!hover) return;
  if (type == kHoverAtOnce) {
    hover->SetVisible(false);
    return;
  }
  if (type != kHoverSlide || animations == nullptr) return;

  const Point exit =
      sprite ? ExitPoint(sprite->GetCenterPosition(), kSlideOutDistance) : Point(-10000, -10000);
  // The slide out begins at the sprite's present place and angle, so leaving during a slide in
  // causes no jump.
  const Point start = hover->GetCenterPosition();
  const float angle = hover->GetAngle();
  CutAnimationsOf(hover.Get());

  INumericFilter* smooth = GetNumericFilter(1);
  animations->push_back(NewEntry(
      hover, new animations::CMover(start.x, start.y, exit.x, exit.y, smooth, false), kSlideOutMs));
  const float turn = vemo::RandomFloat(-0.2f, 0.2f);
  animations->push_back(
      NewEntry(hover, new animations::CRotator(angle, angle + turn, smooth), kSlideOutMs));
  animations->push_back(
      NewEntry(hover, new animations::CVisibilitySetter(false, nullptr), kHideMs));
}

void CCheapWidget::SetTextSprite(const vemo::CSmartPtr<vemo::CSprite>& newTextSprite,
                                 const std::string& newText) {
  if (newTextSprite.Get() != textSprite.Get()) textSprite = newTextSprite;
  text = newText;
  if (!textSprite) return;
  // Brings the text in line with the present hover state at once, because SetMouseState will not
  // act again until that state changes.
  if (pointerOver) {
    textSprite->SetText(text);
  } else {
    ClearTextIfShown(textSprite, text);
  }
}

void CCheapWidget::LoadHoverSprite(const std::string& hoverText, const std::string& fileName) {
  vemo::CSmartPtr<vemo::CSprite> loaded = LoadSpriteFile(fileName);
  if (loaded) {
    loaded->SetText(hoverText);
    loaded->SetVisible(false);
  }
  hoverAnimationType = kHoverAtOnce;
  // A failed load gives an empty handle, which replaces the earlier hover sprite, so the widget
  // then has none.
  if (loaded.Get() != hoverSprite.Get()) hoverSprite = loaded;
  if (!hoverSprite) return;
  // The new sprite was hidden on loading; if the pointer is already over the button it has to be
  // shown now, since no hover change will follow to do it.
  if (pointerOver) {
    AnimateSpriteIn(hoverSprite, kHoverAtOnce);
  } else {
    AnimateSpriteOut(hoverSprite, kHoverAtOnce);
  }
}

vemo::CSmartPtr<vemo::CSprite> LoadSpriteFile(const std::string& fileName) {
  return vemo::CSmartPtr<vemo::CSprite>(
      vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(fileName));
}

}  // namespace tazzle
