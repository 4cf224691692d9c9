// IWidgetSpriteSource: where widgets get their sprites from. A widget made
// with a sprite file name asks the installed source for a sprite of that
// file; the program installs one that loads through the sprite factory (which
// puts the sprite into the screen layer), tests install a recording stub.
//
// What a caller must know:
//  - The source is not owned; whoever installs it takes it out
//    (SetWidgetSpriteSource(nullptr)) before it dies.
//  - While no source is installed, and for an empty file name, widgets have
//    no sprite: every sprite step is then skipped.
// Main thread only.
#pragma once

#include <string>

#include "vemo/gfx/sprite.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo::ui {

class IWidgetSpriteSource {
 public:
  virtual ~IWidgetSpriteSource() = default;
  // A sprite made from the file (an image, or a description ending in
  // "xml"); an empty handle when none could be made.
  virtual CSmartPtr<CSprite> LoadSprite(const std::string& fileName) = 0;
};

void SetWidgetSpriteSource(IWidgetSpriteSource* source);
IWidgetSpriteSource* GetWidgetSpriteSource();

// The installed source's sprite for the file; an empty handle without a
// source or for an empty name.
CSmartPtr<CSprite> LoadWidgetSprite(const std::string& fileName);

}  // namespace vemo::ui
