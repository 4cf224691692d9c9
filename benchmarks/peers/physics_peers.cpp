// One physics step of a pile against Chipmunk2D: N shapes (every fourth a
// circle of radius 0.5, the others boxes of half-extent 0.5; density 1,
// friction 0.5) in 20 columns on a static ground box, gravity (0, -10), 10
// iterations, steps of 1/60 s, sleeping off. One run is 600 steps of a freshly
// built scene (the building is not timed); the figures are per step. Debian's
// Chipmunk is built with its debug checks on, which costs it some speed.
#include <chipmunk/chipmunk.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Collision/Shapes/rbShapeDef.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "sidebyside.h"

namespace {

constexpr int kSteps = 600;
constexpr int kColumns = 20;
constexpr float kHalf = 0.5f;

float ColumnX(int column) {
  return -20.0f + 2.0f * column;
}

float RowY(int row) {
  return kHalf + 1.05f * row + 0.05f;
}

std::unique_ptr<rbWorld> BuildProject(int count) {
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
    body.position.Set(ColumnX(i % kColumns), RowY(i / kColumns));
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

std::unique_ptr<SChipmunkScene> BuildChipmunk(int count) {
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
    cpBodySetPosition(body, cpv(ColumnX(i % kColumns), RowY(i / kColumns)));
    cpShape* shape =
        isCircle ? cpCircleShapeNew(body, kHalf, cpvzero) : cpBoxShapeNew(body, side, side, 0.0);
    cpSpaceAddShape(scene->space, shape);
    cpShapeSetFriction(shape, 0.5);
    scene->bodies.push_back(body);
    scene->shapes.push_back(shape);
  }
  return scene;
}

// Runs the building outside the timing: each side's run builds its scene,
// then only the stepping is timed and added to the side's samples.
void Compare(int count) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> project;
  std::vector<double> chipmunk;
  constexpr int kRounds = 7;
  for (int round = -1; round < kRounds; ++round) {
    {
      std::unique_ptr<rbWorld> world = BuildProject(count);
      const Clock::time_point start = Clock::now();
      for (int step = 0; step < kSteps; ++step) world->Step(1.0f / 60.0f, 10);
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      if (round >= 0) project.push_back(seconds / kSteps);
    }
    {
      std::unique_ptr<SChipmunkScene> scene = BuildChipmunk(count);
      const Clock::time_point start = Clock::now();
      for (int step = 0; step < kSteps; ++step) cpSpaceStep(scene->space, 1.0 / 60.0);
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      if (round >= 0) chipmunk.push_back(seconds / kSteps);
    }
  }
  const peers::SSideResult p = peers::Summarise(project);
  const peers::SSideResult c = peers::Summarise(chipmunk);
  std::printf("physics step, %d shapes (time per step, %d steps a run)\n", count, kSteps);
  std::printf("  %-28s median %12s  mean %12s\n", "rigid2d rbWorld::Step",
              peers::FormatTime(p.median).c_str(), peers::FormatTime(p.mean).c_str());
  std::printf("  %-28s median %12s  mean %12s  ratio %.2fx\n", "Chipmunk2D cpSpaceStep",
              peers::FormatTime(c.median).c_str(), peers::FormatTime(c.mean).c_str(),
              p.median / c.median);
  std::fflush(stdout);
}

}  // namespace

int main() {
  for (int count : {50, 200, 480}) Compare(count);
  return 0;
}
