// CTaskScene: a test-only task ("scene") that puts image files on the screen
// before the game's own screens exist. Its start-up values name sprites and
// their places, read by position: a text followed by two numbers is a file
// and the sprite's x and y; a text that is not followed by a number is the
// name of an animation the sprite before it plays. For example
//   starttask(scene, Scene, 50, "a.png", 200, 150, "b.png", 10, 10, "walk")
// Sprites are made by the sprite factory (images and sprite descriptions;
// SetSpriteMaker installs another maker). They go into the screen layer and
// are deleted at Exit.
// Start it after the graphics task (which installs the factory and the
// screen layer's strategy) but with a lower priority value, so that it ends,
// and frees its images, before the graphics task shuts down. Its log line "Scene ready: N sprites"
// says that they are placed.
#pragma once

#include <string>
#include <vector>

#include "vemo/tasks/task.h"

namespace vemo {
class CSprite;
}

namespace vemo_test {

class CTaskScene : public vemo::CTask {
 public:
  using SpriteMaker = vemo::CSprite* (*)(const std::string& fileName);

  CTaskScene();
  ~CTaskScene() override;

  bool Init() override { return true; }
  bool InitWithParameters(vemo::CParameterList* parameters) override;
  void Update() override {}
  void Exit() override;

  static void SetSpriteMaker(SpriteMaker maker);

 private:
  std::vector<vemo::CSprite*> mySprites;
};

}  // namespace vemo_test
