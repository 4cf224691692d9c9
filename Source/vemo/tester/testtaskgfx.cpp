#include "vemo/tester/testtaskgfx.h"

#include <cstdlib>
#include <ctime>

#include "vemo/gfx/gfx.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/tasks/taskfactory.h"

namespace vemo {

namespace {

const CTaskPlugFactory::RegisterMaker<CTestTaskGfx> s_gfxTestMaker("gfxtest");

const float kStep = 0.05f;
const float kFullTurn = 6.283185f;
// Far behind every other sprite: the pattern is the backdrop.
const int kPatternZ = 100000;
// Sprites are placed in this scene, which the renderer scales to the window.
const int kSceneWidth = 1024;
const int kSceneHeight = 768;

// The window's size in pixels: the screen surface's own, or the screen
// rectangle when the surface does not know it (the OpenGL back buffer).
void ScreenSize(int* width, int* height) {
  *width = Gfx::ScreenSurface != nullptr ? Gfx::ScreenSurface->GetWidth() : 0;
  *height = Gfx::ScreenSurface != nullptr ? Gfx::ScreenSurface->GetHeight() : 0;
  if (*width <= 0 || *height <= 0) {
    *width = Gfx::ScreenRect.w;
    *height = Gfx::ScreenRect.h;
  }
}

}  // namespace

CTestTaskGfx::CTestTaskGfx() {
  std::srand(static_cast<unsigned int>(std::time(nullptr)));
}

CTestTaskGfx::~CTestTaskGfx() {
  Exit();
}

CColor<unsigned char> CTestTaskGfx::PatternColor(int x, int y) {
  return CColor<unsigned char>(static_cast<unsigned char>((x / 3) % 256),
                               static_cast<unsigned char>((2 * y) % 256),
                               static_cast<unsigned char>((x % 128) + (y % 128)), 255);
}

float CTestTaskGfx::WrapAngle(float angle) {
  if (angle < 0.0f) angle += kFullTurn;
  if (angle > 7.0f) angle -= kFullTurn;
  return angle;
}

bool CTestTaskGfx::InitWithParameters(CParameterList*) {
  Exit();
  m_rotation = new CRotation;

  // The screen surface of the OpenGL device takes no pixel writes, so the
  // pattern goes into a surface of its own, one pixel per window pixel, drawn
  // as a sprite over the whole scene: scaled to the window, each of its
  // pixels lands on the window pixel it was painted for.
  int width = 0;
  int height = 0;
  ScreenSize(&width, &height);
  if (width > 0 && height > 0 && Gfx::GetFactory() != nullptr) {
    IPixel* surface = Gfx::NewBuffer(width, height);
    for (int y = 0; y < surface->GetHeight(); ++y)
      for (int x = 0; x < surface->GetWidth(); ++x) surface->PutPixel(x, y, PatternColor(x, y));
    m_rotation->pattern = new CSprite(surface);
    m_rotation->pattern->SetZ(kPatternZ);
    m_rotation->pattern->SetPosition(0, 0);
    m_rotation->pattern->Resize(kSceneWidth, kSceneHeight);
    m_rotation->pattern->SetLayer(CScreenLayer::GetSingletonPtr());
  }

  m_rotation->sprite = CSpriteFactory::GetSingletonPtr()->LoadSprite("data/dev/rotation_tester.xml");
  if (m_rotation->sprite != nullptr) {
    m_rotation->sprite->SetPosition(120, 120);
    m_rotation->sprite->SetRotationCenterXY(0, 100);
  }
  return true;
}

void CTestTaskGfx::Update() {
  if (m_rotation == nullptr) return;
  // The sprite gets the angle before it is brought back, so it sees angles up
  // to just over 7.
  m_rotation->angle += kStep;
  if (m_rotation->sprite != nullptr) m_rotation->sprite->SetAngle(m_rotation->angle);
  m_rotation->angle = WrapAngle(m_rotation->angle);
}

void CTestTaskGfx::Exit() {
  if (m_rotation == nullptr) return;
  delete m_rotation->sprite;
  delete m_rotation->pattern;
  delete m_rotation;
  m_rotation = nullptr;
}

}  // namespace vemo
