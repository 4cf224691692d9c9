/*
 * Builds a set of sprites from a task's parameter list, either one brush stroke or several blocks
 * of text, and puts them on the screen layer. The first parameter picks the branch, and the
 * remaining ones are read by position, with a default for one that is absent or of the wrong kind.
 * Both branches only append to mySprites; the layer is set afterwards in one pass, and Exit
 * deletes what the list holds.
 */
#include "taskdrawscene.h"

#include <memory>
#include <ostream>
#include <string>

#include "vemo/gfx/brush.h"
#include "vemo/gfx/font.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/ogffontloader.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/systemfontloader.h"
#include "vemo/gfx/textsprite.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/tasks/variable.h"
#include "vemo/utils/log/log.h"

namespace vemo_test {

namespace {

const vemo::CTaskPlugFactory::RegisterMaker<CTaskDrawScene> kDrawScene("drawscene");

const char kParagraph[] =
    "Draw a line with the mouse and it falls into the world. Every stroke becomes a body, "
    "a rope or a pin. Touch every star with the ball to finish the level.";

// A number at this index counts as absent, so it gives an empty string just as an index past the
// end does.
std::string TextAt(vemo::CParameterList* list, int i) {
  return i < list->GetCount() && !list->IsType(i, vemo::CVariable::kNumber) ? list->GetString(i)
                                                                            : std::string();
}

// The cast drops any fraction, so 12.9 gives 12.
int NumberAt(vemo::CParameterList* list, int i) {
  return i < list->GetCount() && list->IsType(i, vemo::CVariable::kNumber)
             ? static_cast<int>(list->GetNumber(i))
             : 0;
}

}  // namespace

CTaskDrawScene::CTaskDrawScene() : CTask(50, "drawscene") {}

CTaskDrawScene::~CTaskDrawScene() {
  // Safe to repeat after an earlier Exit, because that call leaves the list empty.
  Exit();
}

bool CTaskDrawScene::InitWithParameters(vemo::CParameterList* parameters) {
  if (parameters == nullptr) return true;
  const std::string what = TextAt(parameters, 0);
  // Any other word matches neither branch, so the task still succeeds, with 0 sprites in the log.
  if (what == "brush") DrawStroke(parameters);
  if (what == "text") ShowText(parameters);
  for (vemo::CSprite* sprite : mySprites) sprite->SetLayer(vemo::CScreenLayer::GetSingletonPtr());
  *vemo::CLog::GetSingletonPtr() << "Draw scene ready: " << mySprites.size() << " sprites"
                                 << std::endl;
  return true;
}

void CTaskDrawScene::DrawStroke(vemo::CParameterList* parameters) {
  vemo::CSprite* canvas =
      new vemo::CSprite(Gfx::NewFilledBuffer(256, 64, vemo::CColor<unsigned char>(0, 0, 0, 0)));
  // On the 256 by 64 canvas this runs along the middle row and stops 10 pixels short of either
  // side.
  const vemo::CVector2<int> start(10, 32);
  const vemo::CVector2<int> end(246, 32);
  std::unique_ptr<vemo::CBrush> pencil(vemo::LoadBrush(TextAt(parameters, 1)));
  pencil->SetColor(255, 0, 0, 255);
  vemo::BrushLine(start, end, pencil.get(), canvas);
  const std::string eraserFile = TextAt(parameters, 2);
  if (!eraserFile.empty()) {
    std::unique_ptr<vemo::CBrush> eraser(vemo::LoadBrush(eraserFile));
    // Follows the same path as the pencil, so it must come second to act on the finished stroke.
    vemo::BrushLine(start, end, eraser.get(), canvas);
  }
  canvas->SetPosition(NumberAt(parameters, 3), NumberAt(parameters, 4));
  mySprites.push_back(canvas);
}

void CTaskDrawScene::ShowText(vemo::CParameterList* parameters) {
  const std::string fontFile = TextAt(parameters, 1);
  for (int kind = 0; kind < 4; ++kind) {
    auto* font = new vemo::CFont();
    vemo::COgfFontLoader loader(font, fontFile);
    font->SetAlign(kind);
    auto* sprite = new vemo::CTextSprite(font, 300, 120);
    // Kinds 0 to 2 sit in a row at x 10, 350 and 690, leaving 40 pixels between 300-wide blocks;
    // kind 3 starts a second row at y 160, below the first, which ends at 140.
    sprite->SetPosition(kind < 3 ? 10 + 340 * kind : 10, kind < 3 ? 20 : 160);
    sprite->SetText(kParagraph);
    mySprites.push_back(sprite);
  }
  auto* builtIn = new vemo::CFont();
  vemo::CSystemFontLoader loader(builtIn);
  auto* sprite = new vemo::CTextSprite(builtIn, 300, 40);
  sprite->SetPosition(10, 300);
  sprite->SetText("Built-in font");
  mySprites.push_back(sprite);
}

void CTaskDrawScene::Exit() {
  for (vemo::CSprite* sprite : mySprites) delete sprite;
  // Drops the dangling pointers, so a later Exit cannot delete them twice.
  mySprites.clear();
}

}  // namespace vemo_test
