#include "tazzle_full/effects/soundeffects.h"

#include <cmath>
#include <map>
#include <utility>

#include "Dynamics/rbBody.h"
#include "Dynamics/rbGraphicsBridge.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace tazzle {

namespace {

// A pair of bodies that keeps touching sounds once; it sounds again only after
// its contacts have paused for more than this.
constexpr unsigned kPairRestMs = 100;
// Hit sounds are at least this far apart, and the larger gap holds once more
// than kWindowBurst have come within kWindowMs of the window's first one.
constexpr unsigned kMinimumGapMs = 10;
constexpr unsigned kThrottledGapMs = 50;
constexpr unsigned kWindowMs = 1000;
constexpr int kWindowBurst = 20;

// Impacts up to this make no sound at all; below kFaintImpact half of them are
// dropped at random.
constexpr float kSilentImpact = 1.0f;
constexpr float kFaintImpact = 2.0f;

using BodyPair = std::pair<const rbBody*, const rbBody*>;

// The time of each pair's last counted contact; (a, b) and (b, a) share an
// entry. Program-wide, emptied when a level is cleared.
std::map<BodyPair, unsigned>& CollisionHistory() {
  static std::map<BodyPair, unsigned> history;
  return history;
}

// The hit-sound limiter; it lives for the whole run.
struct SHitLimiter {
  unsigned lastHit = 0;
  unsigned windowStart = 0;
  int windowCount = 0;
  bool throttled = false;
};

SHitLimiter& Limiter() {
  static SHitLimiter limiter;
  return limiter;
}

BodyPair PairOf(const rbBody* a, const rbBody* b) {
  return a < b ? BodyPair(a, b) : BodyPair(b, a);
}

// Whether the limiter lets a contact at `now` through, counting it when so.
bool PassLimiter(unsigned now) {
  SHitLimiter& limiter = Limiter();
  const unsigned sinceLast = now - limiter.lastHit;
  if (sinceLast < kMinimumGapMs) return false;
  if (limiter.throttled && sinceLast < kThrottledGapMs) return false;
  limiter.lastHit = now;
  if (now - limiter.windowStart > kWindowMs) {
    limiter.windowStart = now;
    limiter.throttled = false;
    limiter.windowCount = 1;
  } else if (++limiter.windowCount > kWindowBurst) {
    limiter.throttled = true;
  }
  return true;
}

// A body with a graphics bridge that is no rope piece: the pieces of a rope
// (with a neighbour either way) never make hit sounds.
bool MakesHitSounds(const rbBody* body) {
  if (body == nullptr || body->m_userData == nullptr) return false;
  auto* bridge = dynamic_cast<const CTazzleGraphicsBridge*>(
      static_cast<const vemo::physics::IGraphicsBridge*>(body->m_userData));
  return bridge == nullptr ||
         (bridge->nextRopeBody == nullptr && bridge->previousRopeBody == nullptr);
}

}  // namespace

void PlaySoundEffect(const std::string& fileName) {
  RunConsoleCommand("Audio::PlayEffect( \"" + fileName + "\" );");
}

void PlaySoundEffectById(int id) {
  switch (id) {
    case 1:
    case 2:
      PlaySoundEffect("data/sfx/star_pick.wav");
      break;
    case 3:
      PlaySoundEffect("data/sfx/menu_click.wav");
      break;
    default:
      break;
  }
}

void PlayCollisionSound(rbBody* a, rbBody* b, float impact) {
  if (!MakesHitSounds(a) || !MakesHitSounds(b)) return;
  const unsigned now = vemo::CGlobalAppTimer::GetSingletonPtr()->GetMilliseconds();
  // Not a number and infinity count as no impact: they would give no sound
  // number.
  if (!std::isfinite(impact) || impact <= kSilentImpact) return;

  unsigned& lastContact = CollisionHistory()[PairOf(a, b)];
  const unsigned sinceContact = now - lastContact;
  lastContact = now;
  if (sinceContact <= kPairRestMs) return;

  if (impact < kFaintImpact && vemo::RandomFloat(0.0f, 1.0f) < 0.5f) return;
  if (!PassLimiter(now)) return;

  const float strength = impact / 13.0f;
  int number = static_cast<int>(strength * 7.0f + vemo::RandomFloat(-1.0f, strength * 2.5f));
  if (number > 6) number = 7;
  if (number <= 1) return;
  PlaySoundEffect("data/sfx/hit_00" + std::to_string(number) + ".wav");
}

void ClearCollisionSoundHistory() {
  CollisionHistory().clear();
}

}  // namespace tazzle
