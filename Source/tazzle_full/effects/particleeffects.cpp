// The four named effects of the particle system: their pictures and their
// recipes. Random values are drawn in the order the recipes list them (the
// engine generator for F and U, the system one for I), so a seeded run plays
// the same particles again; every value is drawn into a local first, since
// C++ leaves the order of arguments open.
#include <cmath>
#include <string>
#include <vector>

#include "tazzle_full/effects/cparticlesystem.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/utils/random/random.h"

namespace tazzle {

namespace {

// In front of the sprites at the default z of 100.
constexpr int kEffectZ = 75;
// The spread of puff centres around the effect's point, in pixels.
constexpr float kPuffSpread = 15.0f;
constexpr int kFlamePuffs = 15;
constexpr int kSparks = 25;
// The farthest an effect may be played from the scene's origin, in pixels.
constexpr float kFarthestPoint = 1.0e6f;

using SpriteHandle = vemo::CSmartPtr<vemo::CSprite>;
using Point = vemo::CVector2<float>;

float U() {
  return tazzle::RandomFloat();
}
float F(float a, float b) {
  return vemo::RandomFloat(a, b);
}
int I(int a, int b) {
  return vemo::RandomInt(a, b);
}

SpriteHandle LoadEffectSprite(const std::string& fileName) {
  SpriteHandle sprite(vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(fileName));
  if (sprite) sprite->SetZ(kEffectZ);
  return sprite;
}

void SetUp(const SpriteHandle& sprite, float red, float green, float blue, const Point& centre) {
  if (!sprite) return;
  sprite->SetColor(std::vector<float>{red, green, blue, 1.0f});
  sprite->SetCenterPosition(centre);
}

}  // namespace

SpriteHandle LoadSmokeSprite() {
  const int n = I(1, 5);
  return LoadEffectSprite("data/gfx/smoke_0" + std::to_string(n) + ".png");
}

SpriteHandle LoadSparkSprite() {
  const int n = I(1, 5);
  return LoadEffectSprite("data/gfx/spark_0" + std::to_string(n) + ".png");
}

SpriteHandle LoadZetorSprite() {
  return LoadEffectSprite("data/gfx/zetor.png");
}

CParticle* CParticleSystem::AdmitParticle(const SpriteHandle& sprite, int priority) {
  if (priority < 0 && static_cast<int>(particles.size()) > limit) return placeholder;
  return NewParticle(sprite);
}

void CParticleSystem::AddLive(CParticle* particle) {
  if (particle != placeholder) particles.push_back(particle);
}

void CParticleSystem::PlayEffect(const Point& position, const std::string& name) {
  // Positions come from level scripts: one that is not a number, or lies far
  // outside any scene, would place sprites outside the range of whole pixels.
  const auto usable = [](float v) { return std::isfinite(v) && std::fabs(v) <= kFarthestPoint; };
  if (!usable(position.x) || !usable(position.y)) return;
  if (name == "smoke") {
    PlaySmoke(position);
  } else if (name == "fire") {
    PlayFire(position);
  } else if (name == "explosion") {
    PlayExplosion(position);
  } else if (name == "zetor") {
    PlayZetor(position);
  }
}

void CParticleSystem::PlaySmoke(const Point& position) {
  const int count = static_cast<int>(F(2.0f, 7.0f));
  for (int puff = 0; puff < count; ++puff) {
    const float u1 = U();
    const float u2 = U();
    const Point centre(position.x + (u2 - 0.5f) * kPuffSpread,
                       position.y + (u1 - 0.5f) * kPuffSpread);
    SpriteHandle sprite = LoadSmokeSprite();
    const float size = F(0.75f, 1.25f);
    if (sprite) sprite->Scale(size, size);
    const float grey = F(0.0f, 0.25f);
    SetUp(sprite, grey, grey, grey, centre);

    const float u3 = U();
    const float u4 = U();
    const float u5 = U();
    const int priority = I(-1, 0);
    const float spin = F(-12.0f, 12.0f);
    const float lifetime = 1.0f + (u5 - 0.5f) * 0.5f;

    CParticle* particle = AdmitParticle(sprite, priority);
    particle->lifetime = lifetime;
    particle->priority = priority;
    particle->spin = spin;
    particle->velocity = Point((u4 - 0.5f) * 0.6f * 400.0f, (u3 - 0.5f) * 400.0f);
    particle->alphaRate = -1.0f / lifetime;
    particle->acceleration = Point(0.0f, -F(300.0f, 600.0f));
    particle->drag = 1.0f;
    particle->playDeathAnimation = false;
    particle->faceMotion = false;
    AddLive(particle);
  }
}

// The start both flame pictures share: a tinted smoke puff near the position,
// turning, moving at up to `speed` (six tenths of it across); the caller sets
// the rest and adds it with AddLive. The random draws keep their order.
CParticle* CParticleSystem::NewFlameParticle(const Point& position, float speed) {
  const float u1 = U();
  const float u2 = U();
  const Point centre(position.x + (u2 - 0.5f) * kPuffSpread * 0.3f,
                     position.y + (u1 - 0.5f) * kPuffSpread * 0.3f);
  SpriteHandle sprite = LoadSmokeSprite();
  if (sprite) sprite->Scale(0.85f, 0.85f);
  const float red = F(0.75f, 1.0f);
  const float green = F(0.0f, 1.0f);
  SetUp(sprite, red, green, 0.0f, centre);

  const float u3 = U();
  const float u4 = U();
  const int priority = I(-1, 0);
  const float spin = F(-12.0f, 12.0f);

  CParticle* particle = AdmitParticle(sprite, priority);
  particle->priority = priority;
  particle->spin = spin;
  particle->velocity = Point((u4 - 0.5f) * 0.6f * speed, (u3 - 0.5f) * speed);
  particle->drag = 1.0f;
  particle->playDeathAnimation = false;
  particle->faceMotion = false;
  return particle;
}

void CParticleSystem::PlayFire(const Point& position) {
  CParticle* particle = NewFlameParticle(position, 120.00001f);
  particle->lifetime = 0.25f;
  particle->alphaRate = -4.0f;
  particle->acceleration = Point(0.0f, -F(300.0f, 600.0f));
  AddLive(particle);
}

void CParticleSystem::PlayFlamePuff(const Point& position) {
  CParticle* particle = NewFlameParticle(position, 400.0f);
  particle->lifetime = 1.0f;
  particle->colorRates = {-2.0f, -2.0f, 0.0f};
  particle->alphaRate = -1.0f;
  AddLive(particle);
}

void CParticleSystem::PlaySpark(const Point& position) {
  SpriteHandle sprite = LoadSparkSprite();
  const float a = F(-1.0f, 1.0f);
  const float b = F(-1.0f, 1.0f);
  const Point centre(position.x + 5.0f * b, position.y + 5.0f * a);
  const float red = F(0.75f, 1.0f);
  const float green = F(0.75f, 1.0f);
  SetUp(sprite, red, green, 0.0f, centre);

  const float c = F(-1.0f, 1.0f);
  const float d = F(-1.0f, 1.0f);
  const float e = F(0.1f, 0.5f);
  const float u = U();
  const float lifetime = 1.0f + (u - 0.5f) * 0.5f;

  // Sparks have priority 0: always made, after the eviction step.
  CParticle* particle = AdmitParticle(sprite, 0);
  particle->priority = 0;
  particle->spin = 0.0f;
  particle->lifetime = lifetime;
  particle->velocity = Point(d * 1.4f * e * 1500.0f, c * 1.4f * e * 1500.0f);
  particle->drag = 0.2f;
  particle->acceleration = Point(0.0f, 600.0f);
  particle->playDeathAnimation = true;
  particle->faceMotion = true;
  particle->alphaRate = -1.0f / lifetime;
  particle->colorRates[1] = -1.0f / lifetime;
  if (U() < 0.5f) particle->colorRates[0] = -1.0f / lifetime;
  AddLive(particle);
}

void CParticleSystem::PlayExplosion(const Point& position) {
  PlaySmoke(position);
  for (int i = 0; i < kFlamePuffs; ++i) PlayFlamePuff(position);
  for (int i = 0; i < kSparks; ++i) PlaySpark(position);
}

void CParticleSystem::PlayZetor(const Point& position) {
  const float u1 = U();
  const float u2 = U();
  const Point centre(position.x + (u2 - 0.5f) * 5.0f, position.y + (u1 - 0.5f) * 5.0f);
  SpriteHandle sprite = LoadZetorSprite();
  const float size = F(0.15f, 0.5f);
  if (sprite) {
    sprite->Scale(size, size);
    sprite->SetCenterPosition(centre);
  }

  const float u3 = U();
  const float u4 = U();
  const float u5 = U();
  const int priority = I(-1, 0);
  const float lifetime = 1.0f + u5;

  CParticle* particle = AdmitParticle(sprite, priority);
  particle->lifetime = lifetime;
  particle->priority = priority;
  particle->velocity = Point((u4 - 0.75f) * 40.0f, -u3 * 0.5f * 40.0f);
  particle->spin = 0.0f;
  particle->alphaRate = -1.0f / lifetime;
  particle->growth = Point(5.0f, 5.0f);
  particle->acceleration = Point(0.0f, -F(150.0f, 300.0f));
  particle->drag = 1.0f;
  particle->playDeathAnimation = false;
  particle->faceMotion = false;
  AddLive(particle);
}

}  // namespace tazzle
