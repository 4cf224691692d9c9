// Self-check of the texture manager, over a texture kind of the check's own
// (no graphics device needed): a file is loaded once however many surfaces
// show it, its texture goes with the last of them, a preloaded file waits
// until it is unloaded, and no file name loads nothing.
#include <set>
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
// The check's textures that the manager has not deleted.
std::set<CCheckTexture*> s_live;

class CCheckTextureReleaser {
 public:
  static CCheckTexture* Load(const std::string&) {
    ++s_loads;
    CCheckTexture* texture = new CCheckTexture;
    s_live.insert(texture);
    return texture;
  }
  static void Delete(CCheckTexture* texture) {
    ++s_deletes;
    s_live.erase(texture);
    delete texture;
  }
  static IPixel* NewSurface(CCheckTexture* texture, const CColor<unsigned char>&,
                            const std::string&) {
    ++texture->surfaces;
    return CPixelNull::GetInstance();
  }
  static bool HasSurfaces(CCheckTexture* texture) { return texture->surfaces > 0; }
  static IPixel* NullSurface() { return CPixelNull::GetInstance(); }
};

using CCheckTextureManager = CTextureManager<CCheckTexture*, CCheckTextureReleaser>;

// A surface over `texture` goes: it leaves the texture's count, then the
// manager hears of it. False, and nothing done, when the manager has
// already deleted the texture.
bool DropSurface(CCheckTexture* texture) {
  if (s_live.count(texture) == 0) return false;
  --texture->surfaces;
  CCheckTextureManager::ReleaseTexture(texture);
  return true;
}

}  // namespace

int CTextureManagerTest() {
  tester::CCheck check;
  s_loads = 0;
  s_deletes = 0;
  s_live.clear();
  CCheckTextureManager* manager = CCheckTextureManager::Get();
  // The entry of a file, or an empty one (no texture) when there is none.
  auto entry = [manager](const std::string& fileName) {
    const auto found = manager->GetEntries().find(fileName);
    return found == manager->GetEntries().end() ? CCheckTextureManager::SEntry() : found->second;
  };

  CCheckTextureManager::GetPointer("", kColorKey);
  check.Expect(s_loads == 0 && manager->GetEntries().empty());

  CCheckTextureManager::GetPointer("a.png", kColorKey);
  CCheckTextureManager::GetPointer("a.png", kColorKey);
  check.Expect(s_loads == 1 && manager->GetEntries().size() == 1);
  CCheckTexture* shared = entry("a.png").texture;
  check.Expect(s_live.count(shared) == 1 && shared->surfaces == 2 && entry("a.png").useCount == 2);
  check.Expect(DropSurface(shared));
  check.Expect(s_deletes == 0 && entry("a.png").texture == shared);
  check.Expect(DropSurface(shared));
  check.Expect(s_deletes == 1 && manager->GetEntries().empty());

  CCheckTextureManager::PreloadFile("b.png");
  check.Expect(s_loads == 2 && entry("b.png").texture != nullptr && entry("b.png").useCount == 0);
  CCheckTextureManager::GetPointer("b.png", kColorKey);
  check.Expect(s_loads == 2);
  CCheckTexture* kept = entry("b.png").texture;
  check.Expect(DropSurface(kept));
  check.Expect(s_deletes == 1 && entry("b.png").texture == kept);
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
