// One physics step of a pile against Chipmunk2D: N shapes (every fourth a
// circle of radius 0.5, the others boxes of half-extent 0.5; density 1,
// friction 0.5) in 20 columns on a static ground box, gravity (0, -10), 10
// iterations, steps of 1/60 s, sleeping off. One run is 600 steps of a freshly
// built scene (the building is not timed); the figures are CPU time per step.
// The columns stand 2 m apart (each column its own island) or 1.05 m apart,
// where the piles lean on each other and most of the 480 bodies end up in one
// island. The peer is Debian's Chipmunk, built with its debug checks on, or
// one built here from its source without them (TAZZLE_CHIPMUNK_SOURCE, see
// CMakeLists.txt); the lines name which.
#include <chipmunk/chipmunk.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Collision/Shapes/rbShapeDef.h"
#include "Dynamics/Contacts/rbContact.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "sidebyside.h"

#ifndef TAZZLE_CHIPMUNK_PEER
#define TAZZLE_CHIPMUNK_PEER "Chipmunk2D"
#endif

namespace {

constexpr int kSteps = 600;
constexpr int kColumns = 20;
constexpr float kHalf = 0.5f;

// Column spacings: apart, each column standing alone; touching, the columns
// leaning on each other.
constexpr float kApart = 2.0f;
constexpr float kTouching = 1.05f;

float ColumnX(int column, float spacing) {
  return -20.0f + spacing * column;
}

float RowY(int row) {
  return kHalf + 1.05f * row + 0.05f;
}

std::unique_ptr<rbWorld> BuildProject(int count, float spacing) {
  rbAABB box;
  box.minVertex.Set(-100.0f, -20.0f);
  box.maxVertex.Set(100.0f, 200.0f);
  std::unique_ptr<rbWorld> world(new rbWorld(box, rbVec2(0.0f, -10.0f), false));
  rbBoxDef groundShape;
  groundShape.extents.Set(50.0f, 1.0f);
  groundShape.friction = 0.5f;
  rbBodyDef ground;
  ground.position.Set(0.0f, -1.0f);
  ground.AddShape(&groundShape);
  world->CreateBody(&ground);
  for (int i = 0; i < count; ++i) {
    rbBodyDef body;
    body.position.Set(ColumnX(i % kColumns, spacing), RowY(i / kColumns));
    rbCircleDef circle;
    circle.radius = kHalf;
    circle.density = 1.0f;
    circle.friction = 0.5f;
    rbBoxDef square;
    square.extents.Set(kHalf, kHalf);
    square.density = 1.0f;
    square.friction = 0.5f;
    if (i % 4 == 3)
      body.AddShape(&circle);
    else
      body.AddShape(&square);
    world->CreateBody(&body);
  }
  return world;
}

struct SChipmunkScene {
  cpSpace* space = nullptr;
  std::vector<cpShape*> shapes;
  std::vector<cpBody*> bodies;
  ~SChipmunkScene() {
    for (cpShape* shape : shapes) {
      cpSpaceRemoveShape(space, shape);
      cpShapeFree(shape);
    }
    for (cpBody* body : bodies) {
      cpSpaceRemoveBody(space, body);
      cpBodyFree(body);
    }
    cpSpaceFree(space);
  }
};

std::unique_ptr<SChipmunkScene> BuildChipmunk(int count, float spacing) {
  std::unique_ptr<SChipmunkScene> scene(new SChipmunkScene);
  scene->space = cpSpaceNew();
  cpSpaceSetGravity(scene->space, cpv(0, -10));
  cpSpaceSetIterations(scene->space, 10);
  cpSpaceSetSleepTimeThreshold(scene->space, INFINITY);
  cpBody* static_body = cpSpaceGetStaticBody(scene->space);
  cpShape* ground =
      cpSpaceAddShape(scene->space, cpBoxShapeNew2(static_body, cpBBNew(-50, -2, 50, 0), 0.0));
  cpShapeSetFriction(ground, 0.5);
  scene->shapes.push_back(ground);
  for (int i = 0; i < count; ++i) {
    const bool isCircle = i % 4 == 3;
    const double side = 2.0 * kHalf;
    const double mass = isCircle ? CP_PI * kHalf * kHalf : side * side;
    const double moment =
        isCircle ? cpMomentForCircle(mass, 0, kHalf, cpvzero) : cpMomentForBox(mass, side, side);
    cpBody* body = cpSpaceAddBody(scene->space, cpBodyNew(mass, moment));
    cpBodySetPosition(body, cpv(ColumnX(i % kColumns, spacing), RowY(i / kColumns)));
    cpShape* shape =
        isCircle ? cpCircleShapeNew(body, kHalf, cpvzero) : cpBoxShapeNew(body, side, side, 0.0);
    cpSpaceAddShape(scene->space, shape);
    cpShapeSetFriction(shape, 0.5);
    scene->bodies.push_back(body);
    scene->shapes.push_back(shape);
  }
  return scene;
}

double CpuSeconds() {
  timespec now;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The bodies of the largest island at the end of a run: dynamic bodies joined
// by touching contacts (the ground joins none together).
int LargestIsland(rbWorld& world) {
  std::vector<rbBody*> stack;
  int largest = 0;
  for (rbBody* b = world.GetBodyList(); b; b = b->m_next) b->m_flags &= ~rbBody::e_islandFlag;
  for (rbBody* seed = world.GetBodyList(); seed; seed = seed->m_next) {
    if (seed->IsStatic() || (seed->m_flags & rbBody::e_islandFlag)) continue;
    int size = 0;
    seed->m_flags |= rbBody::e_islandFlag;
    stack.push_back(seed);
    while (!stack.empty()) {
      rbBody* b = stack.back();
      stack.pop_back();
      ++size;
      for (rbContactNode* cn = b->m_contactList; cn; cn = cn->next) {
        rbBody* other = cn->other;
        if (other->IsStatic() || (other->m_flags & rbBody::e_islandFlag)) continue;
        other->m_flags |= rbBody::e_islandFlag;
        stack.push_back(other);
      }
    }
    largest = std::max(largest, size);
  }
  return largest;
}

// Runs the building outside the timing: each side's run builds its scene,
// then only the stepping is timed and added to the side's samples.
void Compare(int count, float spacing) {
  std::vector<double> project;
  std::vector<double> chipmunk;
  constexpr int kRounds = 7;
  int largestIsland = 0;
  for (int round = -1; round < kRounds; ++round) {
    {
      std::unique_ptr<rbWorld> world = BuildProject(count, spacing);
      const double start = CpuSeconds();
      for (int step = 0; step < kSteps; ++step) world->Step(1.0f / 60.0f, 10);
      const double seconds = CpuSeconds() - start;
      if (round >= 0) project.push_back(seconds / kSteps);
      largestIsland = LargestIsland(*world);
    }
    {
      std::unique_ptr<SChipmunkScene> scene = BuildChipmunk(count, spacing);
      const double start = CpuSeconds();
      for (int step = 0; step < kSteps; ++step) cpSpaceStep(scene->space, 1.0 / 60.0);
      const double seconds = CpuSeconds() - start;
      if (round >= 0) chipmunk.push_back(seconds / kSteps);
    }
  }
  const peers::SSideResult p = peers::Summarise(project);
  const peers::SSideResult c = peers::Summarise(chipmunk);
  std::printf(
      "physics step, %d shapes, columns %.2f m apart, largest island %d bodies (CPU time per "
      "step, %d steps a run)\n",
      count, spacing, largestIsland, kSteps);
  std::printf("  %-28s median %12s  mean %12s\n", "rigid2d rbWorld::Step",
              peers::FormatTime(p.median).c_str(), peers::FormatTime(p.mean).c_str());
  std::printf("  %-28s median %12s  mean %12s  ratio %.2fx\n", TAZZLE_CHIPMUNK_PEER,
              peers::FormatTime(c.median).c_str(), peers::FormatTime(c.mean).c_str(),
              p.median / c.median);
  std::fflush(stdout);
}

}  // namespace

int main() {
  for (int count : {50, 200, 480}) Compare(count, kApart);
  Compare(480, kTouching);
  return 0;
}
