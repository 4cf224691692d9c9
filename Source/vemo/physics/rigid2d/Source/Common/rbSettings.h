// Engine-wide tuning constants, limits, the heap entry points and the
// process-wide pair-overflow flag of the physics engine.
//
// The limits are fixed at build time and every fixed-size array of the engine
// is sized from them. The pair-overflow flag is false at program start, cleared
// by every world constructor and raised by the pair manager whenever it cannot
// add a pair; while it is raised the world refuses to step. Everything here is
// process-wide and unlocked: one thread (the main thread) owns the engine.
#pragma once

#include <cstddef>
#include <cstdint>

const float rb_pi = 3.14159274f;

const int32_t rb_maxManifoldPoints = 2;
const int32_t rb_maxShapesPerBody = 64;
const int32_t rb_maxPolyVertices = 8;
const int32_t rb_maxProxies = 512;  // a power of two
const int32_t rb_maxPairs = 8 * rb_maxProxies;
const int32_t rb_tableCapacity = 4096;  // a power of two: hashes are masked
const int32_t rb_tableMask = rb_tableCapacity - 1;

const uint16_t rb_maxUint16 = 0xFFFF;
const uint16_t rb_nullProxy = 0xFFFF;
const uint16_t rb_nullPair = 0xFFFF;
const uint16_t rb_invalid = 0xFFFF;
const uint8_t rb_nullFeature = 255;

const float rb_linearSlop = 0.005f;
const float rb_angularSlop = 0.034906588f;  // 2 degrees
const float rb_velocityThreshold = 1.0f;
const float rb_maxLinearCorrection = 0.2f;
const float rb_maxAngularCorrection = 0.13962635f;  // 8 degrees
// The farthest a body moves and turns in one step (117 m/s and 29 turns a
// second at the game's 0.017 s step). No scene a level can hold comes near
// either; they only keep a body that stiff joints have thrown into runaway
// from growing without bound until its numbers overflow (a velocity already
// out of the float range is dropped).
const float rb_maxTranslation = 2.0f;
const float rb_maxRotation = rb_pi;
const float rb_contactBaumgarte = 0.2f;
const float rb_coreMargin = 0.04f;

const float rb_timeToSleep = 0.5f;
const float rb_linearSleepTolerance = 0.01f;
// 2/180 rad/s, not 2 degrees in radians: the value the recorded games rely on.
const float rb_angularSleepTolerance = 0.011111111f;

// The heap behind every allocator of the engine. rbFree ignores null.
void* rbAlloc(int32_t size);
void rbFree(void* mem);

void rbSetPairOverflow(bool flag);
bool rbGetPairOverflow();

// Writes one finished line to the engine log as a debug line.
void rbLogDebug(const char* line);

// For lines of per-step code: counts one more occurrence in `count` and
// writes the line only at the first, so a fault met at every step of a level
// (whose world owns the count) writes one line, not one per step.
void rbLogDebugOnce(int32_t* count, const char* line);
