/*
 * Builds sprites from a task's start-up values in one pass, judging each text by the value that
 * follows it. The sprites made are owned by the task until Exit. The maker in g_maker is shared by
 * all tasks of this type, so a replacement must be set before InitWithParameters runs.
 */
#include "tasksceneopengl.h"

#include <ostream>

#include "vemo/gfx/gfx.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/gfx/sprite.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/tasks/variable.h"
#include "vemo/utils/log/log.h"

namespace vemo_test {

namespace {

vemo::CSprite* FactorySprite(const std::string& fileName) {
  return vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(fileName);
}

CTaskScene::SpriteMaker g_maker = &FactorySprite;

const vemo::CTaskPlugFactory::RegisterMaker<CTaskScene> kScene("scene");

bool IsNumber(vemo::CParameterList* list, int i) {
  return i < list->GetCount() && list->IsType(i, vemo::CVariable::kNumber);
}

}  // namespace

CTaskScene::CTaskScene() : CTask(50, "scene") {}

// Exit empties the list after deleting, so running it again from here deletes nothing twice.
CTaskScene::~CTaskScene() {
  Exit();
}

void CTaskScene::SetSpriteMaker(SpriteMaker maker) {
  g_maker = maker != nullptr ? maker : &FactorySprite;
}

bool CTaskScene::InitWithParameters(vemo::CParameterList* parameters) {
  vemo::CLog& log = *vemo::CLog::GetSingletonPtr();
  const int count = parameters != nullptr ? parameters->GetCount() : 0;
  // Numbers are skipped because the text before them has read them: with "a.png", 200, 150,
  // "walk", i = 0 takes both numbers, 1 and 2 are passed over, and 3 goes to the sprite just made.
  for (int i = 0; i < count; ++i) {
    if (parameters->IsType(i, vemo::CVariable::kNumber)) continue;
    const std::string text = parameters->GetString(i);
    if (IsNumber(parameters, i + 1)) {
      vemo::CSprite* sprite = g_maker(text);
      const int x = static_cast<int>(parameters->GetNumber(i + 1));
      // A lone number is x, and y becomes 0.
      const int y =
          IsNumber(parameters, i + 2) ? static_cast<int>(parameters->GetNumber(i + 2)) : 0;
      sprite->SetPosition(x, y);
      sprite->SetLayer(vemo::CScreenLayer::GetSingletonPtr());
      mySprites.push_back(sprite);
      log << "Scene: " << text << " at " << x << ", " << y << std::endl;
    } else if (!mySprites.empty()) {
      mySprites.back()->PlayAnimation(text);
      log << "Scene: playing " << text << std::endl;
    }
  }
  log << "Scene ready: " << mySprites.size() << " sprites" << std::endl;
  return true;
}

void CTaskScene::Exit() {
  for (vemo::CSprite* sprite : mySprites) delete sprite;
  mySprites.clear();
}

}  // namespace vemo_test
