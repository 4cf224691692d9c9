// The game task's cinematic movie bars and the start of in-level tutorials:
// two bars from "data/gfx/movie_bar.xml" slide 78 (top) and 75 (bottom)
// pixels into the 1024 x 768 screen over 2000 ms and slide out again, the
// closed sprites living 2500 ms more for their slide.
#include <algorithm>

#include "tazzle_full/gameplay/ctazzletaskimpl.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/scripting/cscriptedevents.h"
#include "vemo/gfx/deathtoasprite.h"
#include "vemo/gfx/externalanimator.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/gfx/spritemaskers.h"

namespace tazzle {

namespace {

constexpr char kMovieBarFile[] = "data/gfx/movie_bar.xml";
constexpr unsigned int kSlideLength = 2000;
constexpr unsigned int kReleaseDelay = 2500;
constexpr char kSlideFormula[] = "sin(t*1.57)";

const vemo::CVector2<int> kHidden[2] = {{-3, -81}, {-3, 768}};
const vemo::CVector2<int> kShown[2] = {{-3, -3}, {-3, 693}};
const vemo::CVector2<int> kClosed[2] = {{-3, -86}, {-3, 779}};

void Slide(vemo::CSprite* sprite, const vemo::CVector2<int>& target) {
  // The animator owns the mover and runs by itself.
  new vemo::CExternalAnimator(new vemo::CSpriteMoveToUpdator(sprite, target), kSlideLength,
                              kSlideFormula, false);
}

}  // namespace

using Impl = CTazzleTask::CTazzleTaskImpl;

void Impl::OpenMovieBars() {
  m_movieBars.resize(2);
  for (int i = 0; i < 2; ++i) {
    vemo::CSprite* sprite = vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(kMovieBarFile);
    if (sprite != m_movieBars[i].Get()) m_movieBars[i] = vemo::CSmartPtr<vemo::CSprite>(sprite);
    if (sprite == nullptr) continue;
    sprite->Resize(1030, 81);
    sprite->SetUseCamera(false);
    sprite->SetPosition(kHidden[i].x, kHidden[i].y);
  }
  for (int i = 0; i < 2; ++i) {
    if (m_movieBars[i].Get() != nullptr) Slide(m_movieBars[i].Get(), kShown[i]);
  }
}

void Impl::CloseMovieBars() {
  for (int i = 0; i < static_cast<int>(m_movieBars.size()) && i < 2; ++i) {
    if (m_movieBars[i].Get() == nullptr) continue;
    Slide(m_movieBars[i].Get(), kClosed[i]);
    vemo::CSmartPtr<vemo::CSprite> held = m_movieBars[i];
    vemo::DeathToASprite(held, kReleaseDelay);
    m_movieBars[i] = vemo::CSmartPtr<vemo::CSprite>();
  }
}

void Impl::StartTutorial() {
  if (m_tutorialRunner.Get() != nullptr) return;
  if (m_playback) return;
  if (IsTutorialFinished(std::string())) return;
  SetTutorialRunner(vemo::CSmartPtr<ITutorialRunner>(ITutorialRunner::CreateNew(0)));
}

void Impl::SetTutorialRunner(const vemo::CSmartPtr<ITutorialRunner>& runner,
                             const std::string& source) {
  m_tutorialRunner = runner;
  m_tutorialLevel = m_levelFile;
  m_tutorialSource = source;
  if (CPhysicsTask* physics = GetPhysicsTask())
    physics->GetScriptedEvents()->tutorialRunner = runner;
}

void Impl::ReleaseTutorial() {
  // The scripted events hold the same runner: both handles go together, so
  // a finished tutorial hears of nothing more.
  if (CPhysicsTask* physics = GetPhysicsTask()) {
    CScriptedEvents* events = physics->GetScriptedEvents();
    if (events->tutorialRunner.Get() == m_tutorialRunner.Get())
      events->tutorialRunner = vemo::CSmartPtr<ITutorialRunner>();
  }
  if (m_tutorialRunner.Get() != nullptr && m_tutorialRunner->IsDone() &&
      !IsTutorialFinished(m_tutorialSource))
    m_finishedTutorials.push_back(m_tutorialSource);
  m_tutorialRunner = vemo::CSmartPtr<ITutorialRunner>();
}

bool Impl::IsTutorialFinished(const std::string& source) const {
  return m_tutorialLevel == m_levelFile &&
         std::find(m_finishedTutorials.begin(), m_finishedTutorials.end(), source) !=
             m_finishedTutorials.end();
}

void Impl::StartTutorialFromFile(const std::string& file) {
  if (m_playback) return;
  // The same file's tutorial running in this level keeps its page: a reset
  // runs the level's start-up script again, and the page would blink away
  // and start over.
  if (m_tutorialRunner.Get() != nullptr && m_tutorialSource == file &&
      m_tutorialLevel == m_levelFile)
    return;
  if (IsTutorialFinished(file)) return;
  vemo::CSmartPtr<ITutorialRunner> runner(ITutorialRunner::CreateNew(1));
  if (runner.Get() != nullptr) runner->LoadFromFile(file);
  SetTutorialRunner(runner, file);
}

}  // namespace tazzle
