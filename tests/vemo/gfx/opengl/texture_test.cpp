// The texture layer without a context: the byte order of the upload, the
// changed rectangle and the full-upload flag, uploads in pieces, the texture
// manager's use counts with keep and its leftover report, deleting exactly
// once, release and re-creation, and reading image files as RGBA.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "gltesting.h"
#include "support/loglines.h"
#include "support/recordingopengldriver.h"
#include "vemo/gfx/opengl/opengltexture.h"
#include "vemo/gfx/opengl/pixelopengl.h"
#include "vemo/gfx/opengl/texturemanageropengl.h"
#include "vemo/io/temphome.h"

namespace {

using vemo::COpenGLTexture;
using vemo::CRamImage;
using vemo::CRect;
using vemo::CTextureManagerOpenGL;
using vemo::FullUploadFlag;

class TextureTest : public ::testing::Test {
 protected:
  // The flag outlives a single test, so it is cleared here; otherwise a whole-image change in one
  // test would show up in the next.
  void SetUp() override { FullUploadFlag() = false; }
  // Runs before the fixture's members are destroyed, so the manager can still reach the recording
  // driver while it lets go of its textures.
  void TearDown() override {
    if (CTextureManagerOpenGL::HasInstance()) CTextureManagerOpenGL::DestroyInstance();
  }
  // With the default size of 4 a quadrant is 2 x 2 pixels, so (3, 0) is green and (3, 3) is white
  // in the tests below.
  std::string Png(const std::string& name, int size = 4) {
    const std::string path = folder.Path() + "/" + name;
    vemo_test::WriteTestPng(path, size, size,
                            [size](int x, int y) { return vemo_test::QuadrantColour(x, y, size); });
    return path;
  }

  vemo_test::CRecordingOpenGLDriver driver;
  vemo_test::CTempFolder folder;
};

// The copy holds a pixel as one 32-bit word and the upload wants four bytes. 0x0100FF20 has alpha
// 0x01, red 0x00, green 0xFF and blue 0x20, so it must go out as 0, 255, 0x20, 1. Four different
// values in one pixel expose any swapped pair of channels.
TEST_F(TextureTest, UploadSendsRedGreenBlueAlphaFromBits16_8_0_24) {
  COpenGLTexture texture(vemo::OpenGL_CreateBlankTexture(2, 1), 2, 1, "");
  CRamImage copy(2, 1);
  copy.pixels.At(0, 0) = 0x80FF0000u;  // 255 in bits 16-23, 128 in bits 24-31
  copy.pixels.At(1, 0) = 0x0100FF20u;
  copy.MarkDirty(CRect<int>(0, 0, 2, 1));
  copy.Upload(&texture);
  const std::vector<unsigned char> expected = {255, 0, 0, 128, 0, 255, 0x20, 1};
  EXPECT_EQ(driver.lastUpload, expected);
  EXPECT_FALSE(copy.changed);
}

// Rectangles are x, y, width, height. The first ends at (15, 15) and the second starts at (0, 0),
// so the union is 15 x 15 although most of it was never marked. The third ends at (20, 20), which
// makes the union the whole image and raises the flag, even though no single call covered it.
TEST_F(TextureTest, ChangedRectangleIsTheUnionAndWholeImageSetsTheFullUploadFlag) {
  CRamImage copy(20, 20);
  copy.MarkDirty(CRect<int>(10, 10, 5, 5));
  copy.MarkDirty(CRect<int>(0, 0, 2, 2));
  EXPECT_EQ(copy.changedRect, CRect<int>(0, 0, 15, 15));
  EXPECT_FALSE(FullUploadFlag());
  copy.MarkDirty(CRect<int>(5, 5, 15, 15));
  EXPECT_EQ(copy.changedRect, CRect<int>(0, 0, 20, 20));
  EXPECT_TRUE(FullUploadFlag());
}

TEST_F(TextureTest, UploadIsClippedToTheImageAndSplitWhenLargerThanTheStagingBuffer) {
  COpenGLTexture small(vemo::OpenGL_CreateBlankTexture(8, 8), 8, 8, "");
  CRamImage copy(8, 8);
  // Spans x -3 .. 17 and y 6 .. 26; cut to the 8 x 8 image this leaves x 0 .. 8 and y 6 .. 8,
  // hence 8x2 at 0,6.
  copy.MarkDirty(CRect<int>(-3, 6, 20, 20));
  // Creating a texture uploads its blank picture too, so the journal is emptied to leave just the
  // upload under test.
  driver.ClearJournal();
  copy.Upload(&small);
  EXPECT_EQ(driver.Journal(), "upload 1 0,6 8x2");

  // One row more than fits in a piece of 4096 x 1024: the second piece must start at row 1024 and
  // hold the single row left over.
  COpenGLTexture wide(vemo::OpenGL_CreateBlankTexture(4096, 1025), 4096, 1025, "");
  CRamImage big(4096, 1025);
  big.MarkDirty(CRect<int>(0, 0, 4096, 1025));
  driver.ClearJournal();
  big.Upload(&wide);
  EXPECT_EQ(driver.Journal(), "upload 2 0,0 4096x1024; upload 2 0,1024 4096x1");
}

// The manager keys its entries by file name. Each surface adds one to the use count and its
// deletion takes one off; at 0 an entry that is not marked as kept disappears together with its
// texture. Textures are numbered from 1 by the recording driver, so deletes[1] belongs to this
// file.
TEST_F(TextureTest, FilesAreSharedByNameWithUseCountsAndDeletedWithTheLastSurface) {
  const std::string file = Png("a.png");
  vemo::IPixel* first = CTextureManagerOpenGL::GetPointer(file, vemo::kColorKey);
  vemo::IPixel* second = CTextureManagerOpenGL::GetPointer(file, vemo::kColorKey);
  ASSERT_FALSE(first->IsNullPixel());
  const auto& entries = CTextureManagerOpenGL::Get()->GetEntries();
  EXPECT_EQ(entries.at(file).useCount, 2u);
  EXPECT_EQ(driver.textures.size(), 1u) << "one texture for both";
  delete first;
  EXPECT_EQ(entries.at(file).useCount, 1u);
  EXPECT_FALSE(second->IsEmpty());
  delete second;
  EXPECT_EQ(entries.count(file), 0u);
  EXPECT_EQ(driver.deletes[1], 1);
}

// Two files cover both leftovers: one is kept without a user, the other has a user but is not
// kept. A kept entry survives a use count of 0, and UnloadFile on a file in use leaves the entry
// to its surface.
TEST_F(TextureTest, KeptTexturesWaitForUnloadAndTheReportListsWhatIsLeft) {
  const std::string kept = Png("kept.png");
  const std::string used = Png("used.png");
  CTextureManagerOpenGL::PreloadFile(kept);
  const auto& entries = CTextureManagerOpenGL::Get()->GetEntries();
  EXPECT_EQ(entries.at(kept).useCount, 0u);
  vemo::IPixel* surface = CTextureManagerOpenGL::GetPointer(kept, vemo::kColorKey);
  delete surface;
  EXPECT_EQ(entries.count(kept), 1u) << "kept with count 0";
  vemo::IPixel* user = CTextureManagerOpenGL::GetPointer(used, vemo::kColorKey);
  CTextureManagerOpenGL::UnloadFile(used);  // still in use: only the keeping ends
  EXPECT_EQ(entries.count(used), 1u);

  vemo_test::CLogLines log;
  CTextureManagerOpenGL::UnloadFile("missing.png");
  EXPECT_EQ(log.CountOf("CTextureManager::UnloadFile() - trying to unload a file that doesn't "
                        "exist: missing.png"),
            1);
  CTextureManagerOpenGL::DestroyInstance();
  EXPECT_EQ(log.CountOf("CTextureManager unreleased garbage!"), 1);
  // The report gives the use count and then the keep mark: 0, 1 is kept without users, 1, 0 is
  // used but not kept.
  EXPECT_EQ(log.CountOf(kept + "\t0, 1"), 1);
  EXPECT_EQ(log.CountOf(used + "\t1, 0"), 1);
  EXPECT_EQ(driver.deletes[1], 1) << "no surface can reach the kept texture any more";

  // The surface outlives the manager: its texture goes with it.
  EXPECT_EQ(driver.deletes[2], 0);
  delete user;
  EXPECT_EQ(driver.deletes[2], 1);
  // Drops the first manager's report, so that the lines counted next come from the new, empty
  // manager that Get creates.
  log.lines.clear();
  CTextureManagerOpenGL::Get();
  CTextureManagerOpenGL::DestroyInstance();
  EXPECT_EQ(log.CountOf("CTextureManager died gracefully"), 1);
}

// With the manager gone there is no entry left to count users in, so the surfaces must still know
// between them who is the last. Deleting on the first would blank the second; deleting on both
// would free the same texture name twice.
TEST_F(TextureTest, TwoSurfacesOverAFileTextureDeleteItOnceAfterTheManagerHasGone) {
  const std::string file = Png("twice.png");
  vemo::IPixel* first = CTextureManagerOpenGL::GetPointer(file, vemo::kColorKey);
  vemo::IPixel* second = CTextureManagerOpenGL::GetPointer(file, vemo::kColorKey);
  {
    vemo_test::CLogLines quiet;
    CTextureManagerOpenGL::DestroyInstance();
  }
  delete first;
  EXPECT_EQ(driver.deletes[1], 0) << "the second surface still shows it";
  EXPECT_FALSE(second->IsEmpty());
  delete second;
  EXPECT_EQ(driver.deletes[1], 1);
}

TEST_F(TextureTest, BlankBuffersAreUnmanagedAndNoCallIsMadeWithoutAContext) {
  vemo::CPixelOpenGL* buffer = vemo::OpenGL_NewBuffer(3, 2);
  EXPECT_EQ(driver.Journal(), "gen 1; upload 1 0,0 3x2") << "cleared once at birth";
  // HasInstance is asked first because Get would create a manager. Either no manager or one
  // without entries is accepted.
  EXPECT_FALSE(CTextureManagerOpenGL::HasInstance() &&
               !CTextureManagerOpenGL::Get()->GetEntries().empty());
  // From here the driver reports that no context exists, so deleting the buffer must free its
  // memory without touching the texture.
  driver.alive = false;
  driver.ClearJournal();
  delete buffer;
  EXPECT_EQ(driver.Journal(), "") << "SDL is gone: no OpenGL call";
}

// Covers three sources of a picture after the context is lost: the file is read again, the drawn
// buffer comes back from its copy in memory, and the untouched buffer comes back transparent.
TEST_F(TextureTest, ReleaseEmptiesEverySurfaceAndRecreateRestoresFilesAndRamCopies) {
  const std::string file = Png("file.png");
  vemo::IPixel* image = CTextureManagerOpenGL::GetPointer(file, vemo::kColorKey);
  vemo::CPixelOpenGL* drawn = vemo::OpenGL_NewBuffer(2, 2);
  drawn->PutPixel(1, 1, vemo::CColor<unsigned char>(255, 0, 0, 255));
  vemo::CPixelOpenGL* blank = vemo::OpenGL_NewBuffer(2, 2);
  // Sends the red pixel before the release, so nothing is waiting for upload when the textures go
  // and the restored pixel cannot come from a pending change.
  vemo::OpenGL_UpdateDirtyTextures();

  vemo::OpenGL_ReleaseAllTextures();
  EXPECT_TRUE(image->IsEmpty());
  EXPECT_TRUE(drawn->IsEmpty());
  EXPECT_TRUE(blank->IsEmpty());
  EXPECT_TRUE(driver.textures.empty());

  vemo::OpenGL_RecreateAllTextures();
  vemo::OpenGL_UpdateDirtyTextures();
  EXPECT_FALSE(image->IsEmpty());
  // Names are looked up after the re-creation, since the release deleted the textures the earlier
  // names stood for.
  const uint32_t fileName = static_cast<vemo::CPixelOpenGL*>(image)->GetTexture()->glName;
  EXPECT_EQ(driver.PixelOf(fileName, 3, 3), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(driver.PixelOf(drawn->GetTexture()->glName, 1, 1), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(driver.PixelOf(blank->GetTexture()->glName, 1, 1), (std::vector<int>{0, 0, 0, 0}));
  delete image;
  delete drawn;
  delete blank;
}

TEST_F(TextureTest, ImagesAreReadAsRgbaAndAnImageWithoutAlphaIsOpaque) {
  // The last mask is 0, so the surface has no alpha and the loader has to supply 255. Three
  // different colour values show a red and blue swap.
  SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 1, 24, 0xFF, 0xFF00, 0xFF0000, 0);
  ASSERT_NE(rgb, nullptr);
  SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 10, 20, 30));
  const std::string bmp = folder.Path() + "/rgb.bmp";
  ASSERT_EQ(SDL_SaveBMP(rgb, bmp.c_str()), 0);
  SDL_FreeSurface(rgb);
  const auto image = vemo::OpenGL_LoadImageData(bmp);
  ASSERT_EQ(image.GetWidth(), 2);
  EXPECT_EQ(image.At(1, 0), vemo::CColor<unsigned char>(10, 20, 30, 255));

  const auto quadrants = vemo::OpenGL_LoadImageData(Png("q.png"));
  EXPECT_EQ(quadrants.At(3, 0), vemo::CColor<unsigned char>(0, 255, 0, 255));

  vemo_test::CLogLines log;
  // A failed read gives an image of width 0, and GetPointer turns that into a null pixel object,
  // so callers can still call methods on the result.
  EXPECT_EQ(vemo::OpenGL_LoadImageData("nothing.png").GetWidth(), 0);
  EXPECT_EQ(log.CountOf("OpenGL_LoadImageData() - Failed to load image: nothing.png"), 1);
  EXPECT_TRUE(CTextureManagerOpenGL::GetPointer("nothing.png", vemo::kColorKey)->IsNullPixel());
  EXPECT_EQ(log.CountOf("COULDN'T LOAD IMAGE: nothing.png"), 1);
}

}  // namespace
