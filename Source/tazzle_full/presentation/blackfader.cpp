#include "tazzle_full/presentation/blackfader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tazzle_full/drawing/cmousecursor.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/utils/timer/timer.h"

namespace tazzle {

namespace {

// Below this visibility a fade to black hides the cursor; above it a fade
// from black shows it again. Both comparisons are strict.
constexpr float kCursorThreshold = 0.35f;
// The overlay covers the screen with one pixel to spare on every side.
constexpr int kOverlayWidth = 1026;
constexpr int kOverlayHeight = 770;
constexpr int kOverlayZ = -55;
// How long the job outlives the end of the last fade, in milliseconds.
constexpr std::uint32_t kKeepAlive = 250;
constexpr int kJobInterval = 8;

std::string FaderImageName(int index) {
  return "data/gfx/title_fader_0" + std::to_string(index) + ".png";
}

std::string BrushImageName(int index) {
  return "data/gfx/tazzle_brush_0" + std::to_string(index) + ".png";
}

// The game's cursor, hidden while the screen is dark. Each call changes the
// cursor only when its state has to change.
void HideFaderCursor() {
  CMouseCursor* cursor = CMouseCursor::GetSingletonPtr();
  if (!cursor->IsHidden()) cursor->Hide();
}
void ShowFaderCursor() {
  CMouseCursor* cursor = CMouseCursor::GetSingletonPtr();
  if (cursor->IsHidden()) cursor->Show();
}

enum FadeMode { kIdle = 0, kToBlack = 1, kFromBlack = 2 };

class CBlackFader {
 public:
  int mode = kIdle;
  int shownImage = -1;
  vemo::CSmartPtr<vemo::CSprite> sprite;
  vemo::CTimer clock;
  std::uint32_t length = 0;
  std::vector<std::string> images;

  void FillImageList() {
    if (!images.empty()) return;
    for (int i = 0; i < 2; ++i) images.push_back(FaderImageName(i));
  }

  void Step() {
    if (mode == kIdle) return;
    const std::uint32_t elapsed = clock.GetMilliseconds();
    const float progress =
        elapsed < length ? static_cast<float>(elapsed) / static_cast<float>(length) : 1.0f;
    if (mode == kToBlack) {
      const float visibility = 1.0f - progress;
      if (visibility < kCursorThreshold) HideFaderCursor();
      if (visibility > 0.0f)
        Draw(visibility);
      else
        mode = kIdle;  // the opaque overlay stays until the job ends
    } else {
      const float visibility = progress;
      if (visibility > kCursorThreshold) ShowFaderCursor();
      if (visibility < 1.0f) {
        Draw(visibility);
      } else {
        sprite = nullptr;
        mode = kIdle;
      }
    }
  }

 private:
  void Draw(float visibility) {
    const int count = static_cast<int>(images.size());
    const int wanted = static_cast<int>(static_cast<float>(count) * visibility);
    if (count > 0 && (sprite.Get() == nullptr || wanted != shownImage)) {
      shownImage = std::clamp(wanted, 0, count - 1);
      vemo::CSprite* made = vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(images[shownImage]);
      if (made != sprite.Get()) sprite = made;
      sprite->Resize(kOverlayWidth, kOverlayHeight);
      sprite->SetPosition(-1, -1);
      sprite->SetZ(kOverlayZ);
      sprite->SetUseCamera(false);
    }
    if (sprite.Get() == nullptr) return;
    const float alpha = std::clamp((1.0f - visibility) * 280.0f, 0.0f, 255.0f);
    sprite->SetAlpha(static_cast<unsigned char>(alpha));
  }
};

class CBlackFaderUpdator;
CBlackFaderUpdator* g_job = nullptr;

class CBlackFaderUpdator : public vemo::CFakeThread {
 public:
  CBlackFaderUpdator() : m_fader(new CBlackFader) {}
  ~CBlackFaderUpdator() override {
    if (g_job == this) g_job = nullptr;
    m_fader->Step();
    delete m_fader;
  }

  void Update() override {
    m_fader->Step();
    if (GetTime() >= m_keepAlive) Kill();
  }

  void SetKeepAlive(std::uint32_t time) { m_keepAlive = time; }
  CBlackFader* GetFader() const { return m_fader; }

 private:
  std::uint32_t m_keepAlive = 0;
  CBlackFader* m_fader;
};

void StartFade(int mode, std::uint32_t length) {
  // A job that killed itself waits for the scheduler to delete it; a fade
  // started in between gets a job of its own rather than a dying one.
  if (g_job != nullptr && g_job->IsDead()) g_job = nullptr;
  if (g_job == nullptr) {
    auto* job = new CBlackFaderUpdator;
    job->SetKeepAlive(length + kKeepAlive);
    job->SetInterval(kJobInterval);
    job->Start();
    g_job = job;
  } else {
    g_job->SetKeepAlive(g_job->GetTime() + length + kKeepAlive);
  }
  CBlackFader* fader = g_job->GetFader();
  fader->length = length;
  fader->mode = mode;
  fader->clock.Reset();
  fader->shownImage = -1;
  fader->FillImageList();
  fader->Step();
}

}  // namespace

void FadeToBlack(std::uint32_t milliseconds) {
  StartFade(kToBlack, milliseconds);
}

void FadeFromBlack(std::uint32_t milliseconds) {
  StartFade(kFromBlack, milliseconds);
}

void PreloadFaderImages() {
  for (int i = 0; i < 8; ++i) Gfx::PreloadImage(FaderImageName(i));
  for (int i = 1; i <= 6; ++i) Gfx::PreloadImage(BrushImageName(i));
}

void UnloadFaderImages() {
  for (int i = 0; i < 8; ++i) Gfx::UnloadImage(FaderImageName(i));
}

void StopBlackFader() {
  if (g_job == nullptr) return;
  CBlackFader* fader = g_job->GetFader();
  fader->mode = kIdle;
  fader->sprite = nullptr;
  if (!g_job->IsDead()) g_job->Kill();
  g_job = nullptr;
}

vemo::CSprite* GetBlackFaderOverlay() {
  return g_job == nullptr ? nullptr : g_job->GetFader()->sprite.Get();
}

bool IsBlackFaderRunning() {
  return g_job != nullptr;
}

}  // namespace tazzle
