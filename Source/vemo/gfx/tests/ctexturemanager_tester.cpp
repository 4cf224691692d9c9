// Self-check of the texture manager, over a texture kind of the check's own
// (no graphics device needed): a file is loaded once however many surfaces
// show it, its texture goes with the last of them, a preloaded file waits
// until it is unloaded, and no file name loads nothing.
#include <string>

#include "vemo/gfx/opengl/texturemanager.h"
#include "vemo/gfx/pixelnull.h"
#include "vemo/tester/tester.h"

namespace vemo {
namespace test {

namespace {

struct CCheckTexture {
  int surfaces = 0;
};

int s_loads = 0;
int s_deletes = 0;

class CCheckTextureReleaser {
 public:
  static CCheckTexture* Load(const std::string&) {
    ++s_loads;
    return new CCheckTexture;
  }
  static void Delete(CCheckTexture* texture) {
    ++s_deletes;
    delete texture;
  }
  static IPixel* NewSurface(CCheckTexture* texture, const CColor<unsigned char>&, const std::string&) {
    ++texture->surfaces;
    return CPixelNull::GetInstance();
  }
  static bool HasSurfaces(CCheckTexture* texture) { return texture->surfaces > 0; }
  static IPixel* NullSurface() { return CPixelNull::GetInstance(); }
};

using CCheckTextureManager = CTextureManager<CCheckTexture*, CCheckTextureReleaser>;

// A surface over `texture` goes: it leaves the texture's count, then the
// manager hears of it.
void DropSurface(CCheckTexture* texture) {
  --texture->surfaces;
  CCheckTextureManager::ReleaseTexture(texture);
}

}  // namespace

int CTextureManagerTest() {
  tester::CCheck check;
  s_loads = 0;
  s_deletes = 0;
  CCheckTextureManager* manager = CCheckTextureManager::Get();

  CCheckTextureManager::GetPointer("", kColorKey);
  check.Expect(s_loads == 0 && manager->GetEntries().empty());

  CCheckTextureManager::GetPointer("a.png", kColorKey);
  CCheckTextureManager::GetPointer("a.png", kColorKey);
  check.Expect(s_loads == 1 && manager->GetEntries().size() == 1);
  CCheckTexture* shared = manager->GetEntries().at("a.png").texture;
  check.Expect(shared->surfaces == 2 && manager->GetEntries().at("a.png").useCount == 2);
  DropSurface(shared);
  check.Expect(s_deletes == 0 && manager->GetEntries().count("a.png") == 1);
  DropSurface(shared);
  check.Expect(s_deletes == 1 && manager->GetEntries().empty());

  CCheckTextureManager::PreloadFile("b.png");
  check.Expect(s_loads == 2 && manager->GetEntries().at("b.png").useCount == 0);
  CCheckTextureManager::GetPointer("b.png", kColorKey);
  check.Expect(s_loads == 2);
  CCheckTexture* kept = manager->GetEntries().at("b.png").texture;
  DropSurface(kept);
  check.Expect(s_deletes == 1 && manager->GetEntries().count("b.png") == 1);
  CCheckTextureManager::UnloadFile("b.png");
  check.Expect(s_deletes == 2 && manager->GetEntries().empty());

  CCheckTextureManager::DestroyInstance();
  return check.Result();
}

namespace {
const tester::CTester s_textureManagerTest(&CTextureManagerTest, "CTextureManagerTest",
                                           VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
