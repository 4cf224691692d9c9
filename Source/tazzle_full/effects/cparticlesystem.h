// The particles of a running level: short-lived sprites that move, spin, grow,
// change colour and fade (the smoke, flames, sparks and pictures of the named
// effects). The level's scripted events own one CParticleSystem and step it
// once per gameplay step, after their timed lines and body emitters; the
// effects add particles to it through NewParticle.
//
// What a caller must know:
// - Positions, velocities and accelerations are in the pixel space sprites are
//   placed in (y down); particle times are seconds, Update takes milliseconds.
// - The system owns every live particle and every pooled one. A particle from
//   NewParticle is the caller's until it is appended to `particles`, which the
//   caller must then do (or give it back with delete).
// - The live count is held near `limit` (650) by refusing newcomers of
//   priority -1, evicting one random particle of priority below 1 before each
//   other newcomer, and culling at random in Update. Particles of priority 1
//   or more are never evicted or culled.
// - Retired particles (without their sprites) wait in a 2048-slot pool, most
//   recent first; slots 2046 and 2047 stay empty, so at most 2046 wait there.
// - The placeholder takes the settings of a particle an effect chose not to
//   make; it is never live, pooled or shown.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "vemo/utils/containers/staticarray.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo {
class CSprite;
}

namespace tazzle {

class CParticle {
 public:
  // Holds one more reference to the sprite (which may be empty) and runs one
  // update of 0 s, which puts the sprite into the particle's first state.
  explicit CParticle(const vemo::CSmartPtr<vemo::CSprite>& sprite);
  // Plays "death" on a sprite still held when asked to.
  virtual ~CParticle();

  CParticle(const CParticle&) = delete;
  CParticle& operator=(const CParticle&) = delete;

  // Advances the particle by dt seconds. Without a sprite nothing happens, not
  // even ageing.
  virtual void Update(float dt);

  // Lets go of the sprite before the particle goes into the pool, playing
  // "death" first when asked to.
  void Retire();

  vemo::CSmartPtr<vemo::CSprite> sprite;
  bool dead = false;
  float age = 0.0f;
  float lifetime = 1.0f;
  // Per second: the alpha colour factor, and red, green and blue.
  float alphaRate = 0.0f;
  std::vector<float> colorRates{0.0f, 0.0f, 0.0f};
  vemo::CVector2<float> velocity;
  float spin = 0.0f;  // radians per second
  // Per second, of the sprite's horizontal and vertical scale factors.
  vemo::CVector2<float> growth;
  // Per second, damping of velocity and growth.
  float drag = 0.0f;
  // 0 to 1: the sprite's alpha at every update; below 0: left alone.
  float fixedAlpha = -1.0f;
  bool faceMotion = false;
  bool playDeathAnimation = false;
  vemo::CVector2<float> acceleration;
  bool recyclable = true;
  // 1 or more: never evicted or culled. -1 on a particle about to be made: not
  // made while the system is over its limit.
  int priority = 0;
};

// A particle that meets a straight ground line through `groundPoint` at
// `groundAngle` (radians; 0 is horizontal): once its centre is below the line
// and it moves towards that side, it bounces (keeping `bounciness` of its
// speed across the line) when `bounce` is set, and dies when `dieOnGround` is.
class CPhysicsParticle : public CParticle {
 public:
  explicit CPhysicsParticle(const vemo::CSmartPtr<vemo::CSprite>& sprite);

  void Update(float dt) override;

  vemo::CVector2<float> groundPoint{620.0f, 360.0f};
  bool bounce = false;
  float bounciness = 0.75f;
  bool dieOnGround = false;
  float groundAngle = 0.0f;
};

class CParticleSystem {
 public:
  static constexpr int kDefaultLimit = 650;
  static constexpr int kPoolSize = 2048;

  CParticleSystem();
  // Clears the live list; the pooled particles and the placeholder go too.
  ~CParticleSystem();

  CParticleSystem(const CParticleSystem&) = delete;
  CParticleSystem& operator=(const CParticleSystem&) = delete;

  // A particle holding the sprite, from the pool when one waits there (most
  // recent first, its settings back to the defaults but for its priority and
  // recyclable flag), else a new one. Over the limit one random live particle
  // of priority below 1 is evicted first.
  CParticle* NewParticle(const vemo::CSmartPtr<vemo::CSprite>& sprite);
  // Retires (or deletes) the live particle at that index; the last live
  // particle takes its place. An index outside the list does nothing.
  void RemoveParticle(int index);
  // One step of every live particle, removing the dead ones and, while the
  // system is over its limit, culling others at random.
  void Update(unsigned int elapsedMilliseconds);
  // Removes every live particle; the pool keeps what it holds.
  void Clear();

  // Plays "smoke", "fire", "explosion" or "zetor" (exactly so) centred on the
  // position; any other name does nothing, and so does a position that is not
  // finite or lies more than a million pixels out.
  void PlayEffect(const vemo::CVector2<float>& position, const std::string& name);
  void PlaySmoke(const vemo::CVector2<float>& position);
  void PlayFire(const vemo::CVector2<float>& position);
  void PlayExplosion(const vemo::CVector2<float>& position);
  void PlayZetor(const vemo::CVector2<float>& position);

  int GetLiveCount() const { return static_cast<int>(particles.size()); }
  // How many particles wait in the pool.
  int GetPooledCount() const;

  int limit = kDefaultLimit;
  std::vector<CParticle*> particles;
  vemo::CStaticArrayWithPush<CParticle*, kPoolSize> pool;
  CParticle* placeholder;
  // The largest live count seen at the end of a step.
  int peakCount = 0;

 private:
  // The particle for an effect's newcomer of that priority: the placeholder
  // when it may not be made, else one from NewParticle.
  CParticle* AdmitParticle(const vemo::CSmartPtr<vemo::CSprite>& sprite, int priority);
  // Appends a particle from AdmitParticle to the live list (not the placeholder).
  void AddLive(CParticle* particle);
  CParticle* NewFlameParticle(const vemo::CVector2<float>& position, float speed);
  void PlayFlamePuff(const vemo::CVector2<float>& position);
  void PlaySpark(const vemo::CVector2<float>& position);
  // Pools or deletes a particle that has left (or is leaving) the live list.
  void Dispose(CParticle* particle);
};

// The effects' pictures, each at z 75: one of "data/gfx/smoke_01.png" to
// "smoke_05.png" at random, one of "spark_01.png" to "spark_05.png", and
// "data/gfx/zetor.png".
vemo::CSmartPtr<vemo::CSprite> LoadSmokeSprite();
vemo::CSmartPtr<vemo::CSprite> LoadSparkSprite();
vemo::CSmartPtr<vemo::CSprite> LoadZetorSprite();

}  // namespace tazzle
