/*
 * Steps short-lived sprites and recycles the objects that carry them. CParticleSystem::Update
 * steps the live particles, which move their own sprites and flag themselves dead; RemoveParticle
 * and Dispose then pool or delete them. NewParticle draws on that same pool, so a pointer must not
 * be used after its particle is removed. Pooled particles fill the slots below the push index.
 */
#include "tazzle_full/effects/cparticlesystem.h"

#include <algorithm>
#include <cmath>

#include "vemo/gfx/sprite.h"
#include "vemo/utils/random/random.h"

namespace tazzle {

namespace {

constexpr float kQuarterTurn = 1.5707963f;
// The pool takes a particle only below this push index, so its two last slots
// stay empty and an empty pool reads as null at index 2047.
constexpr int kPoolFillLimit = CParticleSystem::kPoolSize - 2;

float Clamp01(float value) {
  return std::min(1.0f, std::max(0.0f, value));
}

bool HoldsSprite(const vemo::CSmartPtr<vemo::CSprite>& sprite) {
  return sprite.Get() != nullptr;
}

}  // namespace

// --- CParticle ---------------------------------------------------------------

CParticle::CParticle(const vemo::CSmartPtr<vemo::CSprite>& sprite) : sprite(sprite) {
  CParticle::Update(0.0f);
}

CParticle::~CParticle() {
  if (playDeathAnimation && HoldsSprite(sprite)) sprite->PlayAnimation("death");
}

// Dropping the sprite here also keeps the destructor from playing the animation a second time when
// the pool is deleted.
void CParticle::Retire() {
  if (!HoldsSprite(sprite)) return;
  if (playDeathAnimation) sprite->PlayAnimation("death");
  sprite.Release();
}

void CParticle::Update(float dt) {
  if (!HoldsSprite(sprite)) return;
  vemo::CSprite* picture = sprite.Get();

  if (fixedAlpha >= 0.0f) {
    const int alpha = static_cast<int>(fixedAlpha * 255.0f);
    picture->SetAlpha(static_cast<unsigned char>(std::min(255, std::max(0, alpha))));
  }

  age += dt;
  // Only a flag: the rest of the step still runs, and the owner removes the particle.
  if (age >= lifetime) dead = true;

  std::vector<float> factors = picture->GetColor();
  if (factors.size() >= 4) {
    for (int c = 0; c < 3; ++c) {
      const float rate = c < static_cast<int>(colorRates.size()) ? colorRates[c] : 0.0f;
      factors[c] = Clamp01(factors[c] + dt * rate);
    }
    factors[3] = Clamp01(factors[3] + dt * alphaRate);
    picture->SetColor(factors);
  }

  // Uses the velocity from before this step's drag and acceleration, which show in the next step.
  picture->SetCenterPosition(picture->GetCenterPosition() + velocity * dt);
  picture->SetAngle(picture->GetAngle() + dt * spin);

  if (faceMotion) {
    // Only the direction counts; the particle keeps its speed.
    const float length = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    vemo::CVector2<float> direction;
    if (length > 0.0f) direction = vemo::CVector2<float>(velocity.x / length, velocity.y / length);
    // Replaces the spin applied above. Motion straight down, (0, 1), gives angle 0; motion to the
    // right gives minus a quarter turn.
    picture->SetAngle(std::atan2(direction.y, direction.x) - kQuarterTurn);
  }

  // The centre is put back after scaling, so growth does not shift the particle.
  const vemo::CVector2<float> centre = picture->GetCenterPosition();
  const vemo::CVector2<float> scale = picture->GetScale();
  picture->Scale(scale.x + dt * growth.x, scale.y + dt * growth.y);
  picture->SetCenterPosition(centre);

  if (drag != 0.0f) {
    // The share lost in this step: drag 1 over 0.02 s takes off 2 percent.
    const float kept = dt * drag;
    growth.x -= kept * growth.x;
    growth.y -= kept * growth.y;
    velocity.x -= kept * velocity.x;
    velocity.y -= kept * velocity.y;
  }

  velocity.x += dt * acceleration.x;
  velocity.y += dt * acceleration.y;
}

// --- CPhysicsParticle --------------------------------------------------------

CPhysicsParticle::CPhysicsParticle(const vemo::CSmartPtr<vemo::CSprite>& sprite)
    : CParticle(sprite) {}

void CPhysicsParticle::Update(float dt) {
  CParticle::Update(dt);
  if (!HoldsSprite(sprite)) return;

  const float c = std::cos(groundAngle);
  const float s = std::sin(groundAngle);
  // The velocity in the line's frame: y across the line, positive downwards.
  const float alongLine = c * velocity.x + s * velocity.y;
  float acrossLine = -s * velocity.x + c * velocity.y;
  const vemo::CVector2<float> centre = sprite->GetCenterPosition();
  // At groundAngle 0 this is centre.y - groundPoint.y: a centre at 370 with the line at 360 is 10
  // deep.
  const float depth = -s * (centre.x - groundPoint.x) + c * (centre.y - groundPoint.y);
  if (acrossLine < 0.0f || depth <= 0.0f) return;

  if (bounce) {
    // At bounciness 0.75 a speed of 200 across the line becomes -150. The position is not
    // corrected; the negative sign makes the test above skip the particle while it moves away.
    acrossLine = -bounciness * acrossLine;
    velocity.x = c * alongLine - s * acrossLine;
    velocity.y = s * alongLine + c * acrossLine;
  }
  if (dieOnGround) dead = true;
}

// --- CParticleSystem ---------------------------------------------------------

CParticleSystem::CParticleSystem()
    : placeholder(new CPhysicsParticle(vemo::CSmartPtr<vemo::CSprite>())) {
  placeholder->recyclable = false;
}

CParticleSystem::~CParticleSystem() {
  // Clear can move live particles into the pool and compares them with the placeholder, so it must
  // run before both are deleted.
  Clear();
  for (int i = 0; i < kPoolSize; ++i) {
    delete pool[i];
    pool[i] = nullptr;
  }
  delete placeholder;
}

int CParticleSystem::GetPooledCount() const {
  int count = 0;
  for (int i = 0; i < kPoolSize; ++i) count += pool[i] != nullptr ? 1 : 0;
  return count;
}

void CParticleSystem::Dispose(CParticle* particle) {
  if (particle == nullptr || particle == placeholder) return;
  const int push = pool.GetPushIndex();
  if (particle->recyclable && push < kPoolFillLimit) {
    particle->Retire();
    pool[push] = particle;
    pool.SetPushIndex(push + 1);
    return;
  }
  delete particle;
}

void CParticleSystem::RemoveParticle(int index) {
  if (index < 0 || index >= static_cast<int>(particles.size())) return;
  Dispose(particles[index]);
  // Constant time, but the list order changes. For the last index this is a self-assignment before
  // the pop.
  particles[index] = particles.back();
  particles.pop_back();
}

CParticle* CParticleSystem::NewParticle(const vemo::CSmartPtr<vemo::CSprite>& sprite) {
  const int count = static_cast<int>(particles.size());
  // Eviction starts at limit + 1: 651 live drop to 650 and the newcomer makes 651 again. A
  // protected victim is not redrawn, so the list can grow. Evicting before the pool lookup lets
  // the evicted particle be reused at once.
  if (count > limit) {
    const int victim = vemo::RandomInt(0, count - 1);
    if (particles[victim]->priority < 1) RemoveParticle(victim);
  }

  const int top = (pool.GetPushIndex() - 1 + kPoolSize) % kPoolSize;
  CParticle* reused = pool[top];
  if (reused == nullptr) return new CParticle(sprite);

  if (reused->sprite != sprite) reused->sprite = sprite;
  // Age and lifetime must be reset before the zero-length Update below, which would otherwise flag
  // the particle dead again.
  reused->dead = false;
  reused->age = 0.0f;
  reused->lifetime = 1.0f;
  reused->alphaRate = 0.0f;
  reused->velocity = vemo::CVector2<float>();
  reused->spin = 0.0f;
  reused->growth = vemo::CVector2<float>();
  reused->drag = 0.0f;
  reused->fixedAlpha = -1.0f;
  reused->faceMotion = false;
  reused->playDeathAnimation = false;
  reused->acceleration = vemo::CVector2<float>();
  reused->Update(0.0f);
  reused->colorRates.assign(3, 0.0f);
  // The slot is emptied because the caller now owns the particle; the destructor deletes whatever
  // the slots hold.
  pool[top] = nullptr;
  pool.SetPushIndex(top);
  return reused;
}

void CParticleSystem::Update(unsigned int elapsedMilliseconds) {
  const int count = static_cast<int>(particles.size());
  int excess = count > limit ? count - limit : 0;
  const float dt = static_cast<float>(elapsedMilliseconds) / 1000.0f;

  // A removal moves the last particle into the freed slot; it has not been
  // stepped yet, so the same index is visited again.
  std::size_t i = 0;
  while (i < particles.size()) {
    CParticle* particle = particles[i];
    particle->Update(dt);
    if (excess > 0) {
      const int draw = vemo::RandomInt(0, static_cast<int>(particles.size()));
      // With 700 live and a limit of 650, excess is 50 and draws below 100 cull, about one in
      // seven, until 50 are gone.
      if (draw < 2 * excess && particle->priority < 1) {
        RemoveParticle(static_cast<int>(i));
        --excess;
        continue;
      }
    }
    if (particle->dead) {
      RemoveParticle(static_cast<int>(i));
      // Natural deaths count towards the excess too. It may go below zero, which just leaves
      // culling off.
      --excess;
      continue;
    }
    ++i;
  }
  peakCount = std::max(peakCount, static_cast<int>(particles.size()));
}

void CParticleSystem::Clear() {
  for (CParticle* particle : particles) Dispose(particle);
  particles.clear();
}

}  // namespace tazzle
