/*
 * Turns mouse input into strokes, ball kicks, erasing and pins, and keeps the cursor in step with
 * the ball. A press starts a stroke, moves feed both the mouse path and the ink canvas, and the
 * release hands the path to the installed stroke-to-object step or discards it as a click. World
 * access goes through m_physics, and without it presses do nothing beyond resetting the move
 * count. The flag m_overBall ties hovering, kicking and the cursor stack together, while a kick
 * bar blocks further kicks until its time has run out.
 */
#include "tazzle_full/drawing/cmousecontroller.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/drawing/cstrokecanvas.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/truncation.h"
#include "vemo/gfx/deathtoasprite.h"
#include "vemo/gfx/externalanimator.h"
#include "vemo/gfx/slidersprite.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/gfx/spritemaskers.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;
using Color = vemo::CColor<unsigned char>;

const Color kBlack(0, 0, 0, 255);
const char* const kKickBarFile = "data/gfx/ballkick_bar.xml";
// The longest step a kick bar counts, so a stall does not end it at once.
constexpr unsigned int kLongestCountedStep = 50;
// The fade-out starts when this much of the time-out or less is left.
constexpr unsigned int kFadeOutLead = 349;
constexpr unsigned int kFadeTime = 500;
// Longer than the fade of 500, so the sprite is still there when the fade reaches its end.
constexpr unsigned int kBarKeptAfterFade = 550;

// What the level installs (InstallLevelServices).
PhysicsTaskAccessMaker g_physicsTaskAccessMaker = nullptr;
IStrokeToObject* g_strokeToObject = nullptr;

COptionsGameplay* Gameplay() {
  return CGlobalOptions::GetSingletonPtr()->gameplayOptions;
}

bool CustomCursors() {
  return Gameplay()->customCursorsInUse;
}

CMouseCursor* Cursor() {
  return CMouseCursor::GetSingletonPtr();
}

vemo::CVector2<int> TruncPoint(const Vec& p) {
  return vemo::CVector2<int>(TruncToInt(p.x), TruncToInt(p.y));
}

float SquaredLength(const Vec& v) {
  return v.x * v.x + v.y * v.y;
}

}  // namespace

// ---------------------------------------------------------------------------
// Kick bar

CBallKickBar::CBallKickBar(unsigned int timeoutMs)
    : timer(vemo::CGlobalAppTimer::GetSingletonPtr()), timeout(timeoutMs) {
  sprite = vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(kKickBarFile);
  // Without a sprite the bar still counts its time and blocks kicks; it just shows nothing.
  if (!sprite) return;
  sprite->SetUseCamera(false);
  sprite->SetAlpha(0);
  new vemo::CExternalAnimator(new vemo::CSpriteSetAlphaUpdator(sprite.Get(), 255, 1), kFadeTime,
                              "t", true);
}

CBallKickBar::~CBallKickBar() = default;

// ---------------------------------------------------------------------------
// What the level hands down

void SetPhysicsTaskAccessMaker(PhysicsTaskAccessMaker maker) {
  // The maker is called inside SetPhysicsTask, so it has to be installed before a controller gets
  // its task. A later change does not reach controllers already set up.
  g_physicsTaskAccessMaker = maker;
}

void SetStrokeToObject(IStrokeToObject* step) {
  // The pointer is borrowed and read again at each finished stroke, so the step must stay alive
  // until it is replaced or set to null.
  g_strokeToObject = step;
}

// ---------------------------------------------------------------------------
// Owned helpers

void DeleteMousePath(CMousePath* path) {
  delete path;
}

void DeleteStrokeCanvas(CStrokeCanvas* canvas) {
  if (canvas != nullptr) DestroyStrokeCanvas(canvas);
}

// ---------------------------------------------------------------------------
// Construction

CMouseController::CMouseController()
    : m_mousePath(new CMousePath()), m_strokeCanvas(CreateStrokeCanvas(true)) {
  // Paired with the pop in the destructor, so the draw icon stays on the cursor stack for the
  // controller's lifetime.
  Cursor()->PushCursor(CMouseCursor::kDrawIcon);
}

CMouseController::~CMouseController() {
  Cursor()->PopCursor(CMouseCursor::kDrawIcon);
  DeleteKickBar();
  colors.colors.clear();
  DeleteStrokeCanvas(m_strokeCanvas);
  m_strokeCanvas = nullptr;
  DeleteMousePath(m_mousePath);
  m_mousePath = nullptr;
}

// Builds an access object that this controller owns and points m_physics at it. A null task or a
// missing maker leaves m_physics null, which the other methods treat as having no world.
void CMouseController::SetPhysicsTask(CPhysicsTask* task) {
  m_physicsTask = task;
  m_ownPhysics = task != nullptr && g_physicsTaskAccessMaker != nullptr
                     ? g_physicsTaskAccessMaker(task)
                     : nullptr;
  m_physics = m_ownPhysics.get();
}

void CMouseController::SetPhysics(IMouseControllerPhysics* physics) {
  // Drops an access object made by SetPhysicsTask. The one passed in is borrowed and has to
  // outlive its use here.
  m_ownPhysics.reset();
  m_physics = physics;
}

vemo::CVector2<float> CMouseController::ToWorld(Vec scenePoint) {
  // Fractions are dropped before the conversion, so scene x 10.2 and 10.9 give the same world x.
  // ToScene does not round.
  const vemo::CVector2<int> whole = TruncPoint(scenePoint);
  return CCamera::GetSingletonPtr()->ScreenToWorld(
      Vec(static_cast<float>(whole.x), static_cast<float>(whole.y)));
}

vemo::CVector2<float> CMouseController::ToScene(Vec worldPoint) {
  return CCamera::GetSingletonPtr()->WorldToScreen(worldPoint);
}

// ---------------------------------------------------------------------------
// From a stroke to an object

bool CMouseController::CreateObjectFromPath(bool doubleClick, CMousePath& path,
                                            vemo::CSmartPtr<vemo::CSprite> callerSprite) {
  if (g_strokeToObject != nullptr)
    return g_strokeToObject->CreateObjectFromPath(*this, doubleClick, path, callerSprite);
  vemo::CLog::GetSingletonPtr()->Error()
      << "CMouseController: no stroke-to-object step installed; the stroke makes nothing"
      << std::endl;
  // The path is emptied here too, or the next stroke would be appended to this one.
  path.Clear();
  return false;
}

bool CMouseController::CreateObjectFromRecordedPath(CMousePath& path,
                                                    vemo::CSmartPtr<vemo::CSprite> callerSprite) {
  return CreateObjectFromPath(false, path, callerSprite);
}

CShapeDescription CMouseController::MakeBoxShape(const std::vector<Vec>& points) {
  // These start values assume coordinates within 100000 of zero. With no points they stay as they
  // are, and the result is a minimum-size box near (100000, 100000).
  float minX = 100000.0f;
  float maxX = -100000.0f;
  float minY = 100000.0f;
  float maxY = -100000.0f;
  for (const Vec& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  CShapeDescription box;
  box.Type = CShapeDescription::kBox;
  box.Angle = 0.0f;
  const float w = maxX - minX;
  const float h = maxY - minY;
  // A side is at least 0.05 and grows from its low edge: x from 2.0 to 2.01 gives a width of 0.05
  // centred at 2.025.
  if (w < 0.05f) {
    box.Width = 0.05f;
    box.Center.x = minX + 0.025f;
  } else {
    box.Width = w;
    box.Center.x = minX + w * 0.5f;
  }
  if (h < 0.05f) {
    box.Height = 0.05f;
    box.Center.y = minY + 0.025f;
  } else {
    box.Height = h;
    box.Center.y = minY + h * 0.5f;
  }
  return box;
}

bool CMouseController::TryAddPinFromShape(const CShapeDescription& description,
                                          vemo::CSmartPtr<vemo::CSprite> sprite) {
  if (m_physics == nullptr) return false;
  const float w = description.BoundsMax.x - description.BoundsMin.x;
  const float h = description.BoundsMax.y - description.BoundsMin.y;
  const Vec largest = Gameplay()->userPinMaxWidths;
  // The upper limits are exclusive. Written as a negated range, the test also turns away sizes
  // that are not a number.
  if (!(w >= 0.0f && w < largest.x && h >= 0.0f && h < largest.y)) return false;
  return AddPinAt(Vec(description.BoundsMin.x + w * 0.5f, description.BoundsMin.y + h * 0.5f),
                  sprite);
}

// ---------------------------------------------------------------------------
// The virtual operations

bool CMouseController::IsEditor() {
  return false;
}

void CMouseController::OnMouseMove(Vec position) {
  if (position.x == m_mousePosition.x && position.y == m_mousePosition.y) {
    m_mousePosition = position;
    // The mouse is still, but the ball may have rolled under it or away. Update relies on this
    // branch, which leaves m_moves alone so that a resting mouse still counts as a click.
    UpdateCursor();
    return;
  }
  ++m_moves;
  m_mousePosition = position;
  if (m_drawing) {
    // The ink is drawn at whole pixels, while the path keeps the exact position for the shape.
    if (m_strokeCanvas != nullptr) m_strokeCanvas->LineTo(TruncPoint(position));
    m_mousePath->AddPoint(position);
  }
  UpdateCursor();
}

void CMouseController::OnMouseButtonDown(int button) {
  // Reset ahead of the world check, since the release uses the count to tell a click from a
  // stroke.
  if (button == 1) m_moves = 0;
  // Every other step needs the world.
  if (m_physics == nullptr) return;
  const Vec world = ToWorld(m_mousePosition);
  const vemo::CVector2<int> point = TruncPoint(m_mousePosition);

  if ((button == 1 || button == 4) && m_overBall) {
    const Vec direction = button == 1 ? Vec(1.0f, 0.0f) : Vec(-1.0f, 0.0f);
    // A kick uses up the press. KickBall tests the distance afresh, as the ball can have moved
    // since m_overBall was set; if it declines, the press goes on to draw or erase.
    if (KickBall(point, direction)) return;
  }
  if (Cursor()->GetType() == CMouseCursor::kHiddenCursor) return;

  if (!m_drawing && button == 1) {
    m_drawing = true;
    m_mousePath->AddPoint(m_mousePosition);
    if (m_strokeCanvas != nullptr) m_strokeCanvas->BeginStroke(point);
    // Remembers the pin under the first point of the stroke, searched with an extra radius so that
    // a near miss still finds it.
    m_mousePath->StartPin = m_physics->FindUserPinAt(world, Gameplay()->ropeUserPinExtraRadius);
  } else if (Gameplay()->useTheRightMouseButton && button == 4) {
    EraseAt(point);
    if (listener != nullptr) listener->OnRightClick(point);
  }
}

void CMouseController::OnMouseButtonUp(int button) {
  bool doubleClick = false;
  if (button == 1) {
    const unsigned int now = vemo::CTimer::GetGlobalTimer()->GetMilliseconds();
    // The unsigned difference stays right when the clock wraps. With a limit of 300, releases at
    // 1000 and 1250 make a double click if the mouse moved at most twice since the press.
    doubleClick = now - m_lastReleaseTime < Gameplay()->touchpadDoubleClickTime && m_moves <= 2;
    m_lastReleaseTime = vemo::CTimer::GetGlobalTimer()->GetMilliseconds();
  } else if (button == 8) {
    NextDrawingColor();
  } else if (button == 16) {
    PrevDrawingColor();
  }

  // A release without a stroke, such as the one after a kick, ends here, but its time has already
  // been stored for the next double-click test.
  if (!m_drawing || button != 1) return;
  m_drawing = false;
  if (m_moves <= 2 && !doubleClick) {
    // A click: its ink must not stay on the canvas, nor be cut out with the
    // next stroke, so the canvas stroke ends here too.
    if (m_strokeCanvas != nullptr) CreateSpriteFromCanvas(m_strokeCanvas);
    m_mousePath->Clear();
    return;
  }
  const bool made =
      CreateObjectFromPath(doubleClick, *m_mousePath, vemo::CSmartPtr<vemo::CSprite>());
  // A double click without movement keeps the colour, as does a stroke that made nothing.
  if (m_moves != 0 && made && randomColor) RandomDrawingColor();
}

bool CMouseController::IsBusy() {
  return m_drawing;
}

void CMouseController::SetDrawingColor(Color color) {
  // Without a canvas the cursor keeps its tint too, so the two do not drift apart.
  if (m_strokeCanvas == nullptr) return;
  m_strokeCanvas->SetColor(color);
  // The cursor's tint factors are red, green and blue in that order, as the
  // canvas's colour: the overlay gets the colour unchanged, so the pencil
  // shows the colour the stroke will have.
  if (cursorControl && CustomCursors()) Cursor()->SetColor(color);
}

void CMouseController::SetBrushFile(const std::string& fileName) {
  if (m_strokeCanvas != nullptr) m_strokeCanvas->SetBrushFile(fileName);
}

void CMouseController::NextDrawingColor() {
  const int count = static_cast<int>(colors.colors.size());
  if (count == 0) {
    SetDrawingColor(kBlack);
    return;
  }
  // An index the owner left outside the list counts as the last colour.
  if (colors.current < 0 || colors.current >= count) colors.current = count - 1;
  // Wraps round: with 3 colours, index 2 goes to 0. An index from outside the list was set to 2
  // above and so also leads to the first colour.
  colors.current = (colors.current + 1) % count;
  SetDrawingColor(colors.colors[colors.current]);
}

void CMouseController::PrevDrawingColor() {
  const int count = static_cast<int>(colors.colors.size());
  if (count == 0) {
    SetDrawingColor(kBlack);
    return;
  }
  if (colors.current < 0 || colors.current >= count) colors.current = count - 1;
  colors.current -= 1;
  // Index 0 becomes -1 and then the last colour; with a single colour it returns to 0.
  if (colors.current < 0) colors.current += count;
  SetDrawingColor(colors.colors[colors.current]);
}

void CMouseController::RandomDrawingColor() {
  const int count = static_cast<int>(colors.colors.size());
  if (count == 0) {
    SetDrawingColor(kBlack);
    return;
  }
  // Nothing excludes the current index, so the colour can stay the same.
  colors.current = vemo::RandomInt(0, count - 1);
  SetDrawingColor(colors.colors[colors.current]);
}

void CMouseController::SetDraggingDisabled(bool disabled) {
  m_draggingDisabled = disabled;
}

bool CMouseController::IsInEditMode() {
  return false;
}

// Returns whether the press has been dealt with, not whether the ball was pushed: while a kick bar
// runs the answer is true and no force is applied. Otherwise the point must lie within the ball's
// radius, measured in world units.
bool CMouseController::KickBall(vemo::CVector2<int> point, Vec direction) {
  COptionsGameplay* options = Gameplay();
  if (!options->ballClickForceInUse) return false;
  if (m_kickBar) return true;
  if (m_physics == nullptr) return false;

  const Vec ball = m_physics->GetBallPosition();
  const Vec at = ToWorld(Vec(static_cast<float>(point.x), static_cast<float>(point.y)));
  const float radius = options->tazzleBallRadius;
  if (!(radius * radius > SquaredLength(ball - at))) return false;

  const float length = std::sqrt(SquaredLength(direction));
  float sign = 1.0f;
  // A direction of zero length leaves this at (0, 0): the ball gets no push but still gets the
  // positive spin.
  Vec unit(0.0f, 0.0f);
  if (length > 0.0f) {
    unit = Vec(direction.x / length, direction.y / length);
    // Pointing up the screen spins the other way.
    if (static_cast<float>(std::atan2(unit.y, unit.x)) < 0.0f) sign = -1.0f;
  }
  m_physics->KickBall(
      Vec(options->ballClickForceLinear * unit.x, options->ballClickForceLinear * unit.y),
      sign * options->ballClickForceAngular);

  if (listener != nullptr) {
    const vemo::CVector2<int> mouse = TruncPoint(m_mousePosition);
    if (direction.x > 0.0f)
      listener->OnLeftClick(mouse);
    else
      listener->OnRightClick(mouse);
  }
  // A time-out of 0 makes no bar, so the next kick can follow at once.
  if (options->ballClickTimeout != 0) CreateKickBar(options->ballClickTimeout);
  if (m_overBall && cursorControl && CustomCursors()) {
    // Leaves the hover and lets MoveTo enter it again, which picks the icon anew. The bar has to
    // exist by now, or the icon would still offer a kick.
    m_overBall = false;
    Cursor()->PopCursor(CMouseCursor::kAnything);
    MoveTo(m_mousePosition);
  }
  return true;
}

bool CMouseController::EraseAt(vemo::CVector2<int> point) {
  if (m_physics == nullptr) return false;
  return m_physics->EraseBodyAt(
      ToWorld(Vec(static_cast<float>(point.x), static_cast<float>(point.y))));
}

Vec CMouseController::ClampPoint(Vec point) {
  // The limits hold just during a stroke, when (1100, -5) becomes (1024, 0); otherwise the mouse
  // may lie outside the scene.
  if (!m_drawing) return point;
  return Vec(std::clamp(point.x, 0.0f, 1024.0f), std::clamp(point.y, 0.0f, 768.0f));
}

// Pushes an icon when the mouse enters the ball and pops it when it leaves. Acting on the change
// alone keeps pushes and pops balanced, and during a stroke the state is frozen.
void CMouseController::UpdateCursor() {
  const bool custom = cursorControl && CustomCursors();
  if (m_drawing || IsInEditMode()) return;
  if (Cursor()->GetType() == CMouseCursor::kHiddenCursor) return;
  if (m_physics == nullptr) return;

  const Vec ball = m_physics->GetBallPosition();
  const Vec mouse = ToWorld(m_mousePosition);
  const float radius = Gameplay()->tazzleBallRadius;
  const bool inside = radius * radius > SquaredLength(ball - mouse);
  if (inside) {
    if (m_overBall) return;
    // Set even without custom cursors, because OnMouseButtonDown needs it to offer a kick.
    m_overBall = true;
    if (custom)
      Cursor()->PushCursor(m_kickBar ? CMouseCursor::kCantKickBallIcon
                                     : CMouseCursor::kKickBallIcon);
  } else if (m_overBall) {
    m_overBall = false;
    if (custom) Cursor()->PopCursor(CMouseCursor::kAnything);
  }
}

bool CMouseController::AddPinAt(Vec point, vemo::CSmartPtr<vemo::CSprite> sprite) {
  if (m_physics == nullptr) return false;
  return m_physics->AddUserPinByColor(point, sprite, GetDrawingColor());
}

// ---------------------------------------------------------------------------
// Other operations

vemo::CColor<unsigned char> CMouseController::GetDrawingColor() const {
  // Without a canvas the colour is fully transparent black, and AddPinAt passes that on as the
  // pin's colour.
  if (m_strokeCanvas == nullptr) return Color(0, 0, 0, 0);
  return m_strokeCanvas->GetColor();
}

void CMouseController::MoveTo(Vec point) {
  OnMouseMove(ClampPoint(point));
}

void CMouseController::CreateKickBar(unsigned int timeout) {
  DeleteKickBar();
  m_kickBar = std::make_unique<CBallKickBar>(timeout);
}

void CMouseController::DeleteKickBar() {
  m_kickBar.reset();
}

void CMouseController::Update() {
  bool custom = false;
  if (cursorControl && CustomCursors()) {
    custom = true;
    // Repeating the current position makes UpdateCursor look at the ball again, so the icon
    // follows a ball that moves under a resting mouse.
    if (!m_drawing) MoveTo(m_mousePosition);
  }
  if (!m_kickBar) return;

  CBallKickBar& bar = *m_kickBar;
  const unsigned int step = bar.timer.GetMilliseconds();
  bar.timer.Reset();
  // A stall of 400 ms adds 50 here, so the bar can last longer than its time-out in real time.
  bar.elapsed += std::min(step, kLongestCountedStep);

  if (bar.sprite && bar.sprite->GetSpriteType() == vemo::CSprite::kSpriteSlider) {
    auto* slider = static_cast<vemo::CSliderSprite*>(bar.sprite.Get());
    float value = bar.timeout == 0
                      ? 0.0f
                      : 1.0f - static_cast<float>(bar.elapsed) / static_cast<float>(bar.timeout);
    value = std::clamp(value, 0.0f, 1.0f);
    if (value != slider->GetValue()) slider->SetValue(value);
    // With a time-out of 1000 the fade starts at 651 counted ms. The difference is unsigned; steps
    // of at most 50 cannot jump the 349 window, so for time-outs of 50 or more it is met before
    // the value could wrap.
    if (!bar.fadingOut && bar.timeout - bar.elapsed <= kFadeOutLead) {
      bar.fadingOut = true;
      new vemo::CExternalAnimator(new vemo::CSpriteSetAlphaUpdator(bar.sprite.Get(), 0, 1),
                                  kFadeTime, "t", true);
      // Extends the sprite's life past the bar, which is deleted before the fade has finished.
      vemo::DeathToASprite(bar.sprite, kBarKeptAfterFade);
    }
  }

  if (bar.elapsed >= bar.timeout) {
    // The reference bar is dead after this call and must not be used below.
    DeleteKickBar();
    if (m_overBall && custom && Cursor()->GetType() == CMouseCursor::kCantKickBallIcon) {
      // The kick is allowed again, so the blocked icon is popped and MoveTo enters the hover
      // afresh with the kick icon. This works because m_kickBar is already empty.
      m_overBall = false;
      Cursor()->PopCursor(CMouseCursor::kCantKickBallIcon);
      MoveTo(m_mousePosition);
    }
  }
  if (m_overBall && custom && Cursor()->GetType() != CMouseCursor::kCantKickBallIcon) {
    // While a bar runs, a hover should show the blocked icon. Any other icon is popped and the
    // hover is entered again, which chooses by the bar's presence.
    m_overBall = false;
    Cursor()->PopCursor(CMouseCursor::kAnything);
    MoveTo(m_mousePosition);
  }
}

}  // namespace tazzle
