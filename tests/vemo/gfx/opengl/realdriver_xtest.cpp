// The real OpenGL driver's copy of a frame's still part, on a real X server:
// frames of flat-coloured quads go straight to the driver, and the picture is
// read from the window after each swap. Whatever changes in a still part (its
// texture's pixels, a quad's colour or place, a texture deleted and its name
// given to another) shows from the frame it changes in; a translucent white
// layer over the whole window mixed over the copy shows what blending it
// would; and after a new video mode each picture shows as drawn. A blended
// quad over a texture with an opaque interior, drawn in pieces, shows the
// same pixels as one drawn whole, also turned, mirrored, stretched or
// partly off the window (and then blends fewer), and so does a turned or
// mirrored quad over a texture with a transparent margin, of which only the part over the
// texture's visible texels is drawn. After a new video mode that sets the
// window's viewport without a new device, each frame, also one drawn again
// only where it differs from the one before, shows at the window's size.
#include <GL/gl.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gltesting.h"
#include "vemo/gfx/opengl/opengldriver.h"
#include "vemo/gfx/opengl/opengltexture.h"
#include "vemo/platform/platformsession.h"

// Last: Xlib's macros would rename what the headers above declare.
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None
#undef Bool
#undef Status

namespace {

using Rgb = std::array<int, 3>;

struct SFlatQuad {
  uint32_t name;
  float x, y, w, h;  // internal units of the 1024 x 768 area
  std::array<float, 4> colour;
  bool blended;
};

constexpr std::array<float, 4> kWhite = {1.0f, 1.0f, 1.0f, 1.0f};

// What blending `top` with alpha `alpha` (0..255) over `under` gives.
Rgb Blend(const Rgb& top, int alpha, const Rgb& under) {
  Rgb mixed{};
  for (int c = 0; c < 3; ++c) mixed[c] = (top[c] * alpha + under[c] * (255 - alpha) + 127) / 255;
  return mixed;
}

bool Near(const Rgb& a, const Rgb& b) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(a[c] - b[c]) > 2) return false;
  return true;
}

class FrameCopyDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    vemo_test::OpenTestWindow(session);
    if (HasFatalFailure()) return;
    driver = vemo::GetOpenGLDriver();
    driver->SetupDevice(0, 0, 640, 480, 1024, 768);
  }

  // A new 4 x 4 texture of one colour.
  uint32_t Flat(int r, int g, int b, int a) {
    const uint32_t name = driver->GenTexture();
    driver->DefineTexture(name, 4, 4, Pixels(r, g, b, a).data());
    return name;
  }
  void Refill(uint32_t name, int r, int g, int b, int a) {
    driver->UploadRect(name, 0, 0, 4, 4, Pixels(r, g, b, a).data());
  }
  static std::vector<unsigned char> Pixels(int r, int g, int b, int a) {
    std::vector<unsigned char> pixels;
    for (int i = 0; i < 16; ++i)
      pixels.insert(pixels.end(), {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                   static_cast<unsigned char>(b), static_cast<unsigned char>(a)});
    return pixels;
  }

  // One frame of the quads; the colour at the window pixel (x, y), rows
  // from the top, as the window shows it after the swap (and the whole
  // picture, rows from the bottom, when asked for).
  Rgb Frame(const std::vector<SFlatQuad>& quads, int x, int y,
            std::vector<unsigned char>* picture = nullptr) {
    driver->ClearFrame();
    Queue(quads);
    driver->DrawPolygons();
    driver->SwapBuffers();
    int width = 0;
    int height = 0;
    const std::vector<unsigned char> shown = Shown(&width, &height);
    if (picture != nullptr) *picture = shown;
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    const std::size_t at = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    return {shown[at], shown[at + 1], shown[at + 2]};
  }

  // The window's pixels as the X server shows them, RGBA (alpha 255), rows
  // from the bottom as OpenGL counts them.
  static std::vector<unsigned char> Shown(int* width = nullptr, int* height = nullptr) {
    std::vector<unsigned char> picture;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return picture;
    info.info.x11.lock_func();
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    XGetWindowAttributes(display, info.info.x11.window, &attributes);
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, attributes.width,
                              attributes.height, AllPlanes, ZPixmap);
    info.info.x11.unlock_func();
    if (image == nullptr) return picture;
    const int w = attributes.width;
    const int h = attributes.height;
    picture.resize(static_cast<std::size_t>(w) * h * 4);
    const auto channel = [](unsigned long pixel, unsigned long mask) {
      int shift = 0;
      while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
      }
      return static_cast<unsigned char>((pixel >> shift) & mask);
    };
    for (int row = 0; row < h; ++row)
      for (int x = 0; x < w; ++x) {
        const unsigned long pixel = XGetPixel(image, x, row);
        unsigned char* out = &picture[(static_cast<std::size_t>(h - 1 - row) * w + x) * 4];
        out[0] = channel(pixel, image->red_mask);
        out[1] = channel(pixel, image->green_mask);
        out[2] = channel(pixel, image->blue_mask);
        out[3] = 255;
      }
    XDestroyImage(image);
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
    return picture;
  }

  void Queue(const std::vector<SFlatQuad>& quads) {
    for (const SFlatQuad& q : quads) {
      vemo::IOpenGLDriver::SVertex corners[4] = {{q.x, q.y, 0.0f, 0.0f},
                                                 {q.x, q.y + q.h, 0.0f, 1.0f},
                                                 {q.x + q.w, q.y, 1.0f, 0.0f},
                                                 {q.x + q.w, q.y + q.h, 1.0f, 1.0f}};
      driver->DrawQuad(q.name, q.colour.data(), corners, q.blended);
    }
  }

  vemo_test::CPlatformSession session;
  // Mesa keeps blocks of the drawing state its leak frames cannot name.
  vemo_test::CIgnoreDriverLeaks ignoreDriver;
  vemo::IOpenGLDriver* driver = nullptr;
};

// A grey backdrop over the window and a translucent red layer over its left
// half, then a change; the pixel at (100, 240) under the red layer.
TEST_F(FrameCopyDisplay, AStillPartShowsEachChangeFromTheFrameItComesIn) {
  enum Change { kPixels, kColour, kPlace, kNameGivenAgain };
  const Rgb grey{40, 40, 40};
  const Rgb red = Blend({200, 0, 0}, 128, grey);
  const Rgb green = Blend({0, 200, 0}, 128, grey);
  for (Change change : {kPixels, kColour, kPlace, kNameGivenAgain}) {
    SCOPED_TRACE(change);
    const uint32_t backdrop = Flat(40, 40, 40, 255);
    uint32_t layer = Flat(200, 0, 0, 128);
    std::vector<SFlatQuad> quads{{backdrop, 0, 0, 1024, 768, kWhite, false},
                                 {layer, 0, 0, 512, 768, kWhite, true}};
    // The second frame is like the first: the still part is copied; the
    // third is drawn from the copy.
    for (int frame = 0; frame < 4; ++frame) EXPECT_TRUE(Near(Frame(quads, 100, 240), red));
    Rgb expected = green;
    switch (change) {
      case kPixels:
        Refill(layer, 0, 200, 0, 128);
        break;
      case kColour:
        quads[1].colour = {0.0f, 1.0f, 0.0f, 1.0f};
        expected = Blend({0, 0, 0}, 128, grey);
        break;
      case kPlace:
        quads[1].x = 512;
        expected = grey;
        break;
      case kNameGivenAgain:
        driver->DeleteTexture(layer);
        layer = Flat(0, 200, 0, 128);
        quads[1].name = layer;
        break;
    }
    for (int frame = 0; frame < 4; ++frame) {
      const Rgb shown = Frame(quads, 100, 240);
      EXPECT_TRUE(Near(shown, expected))
          << "frame " << frame << ": " << shown[0] << " " << shown[1] << " " << shown[2];
    }
    driver->DeleteTexture(backdrop);
    driver->DeleteTexture(layer);
  }
}

// The still part, then a translucent blue window layer that changes every
// frame: it is mixed over the copy without blending, and shows as blended.
TEST_F(FrameCopyDisplay, ATranslucentWindowLayerOverTheCopyShowsAsBlended) {
  const Rgb grey{40, 40, 40};
  const uint32_t backdrop = Flat(40, 40, 40, 255);
  const uint32_t layer = Flat(200, 0, 0, 128);
  const uint32_t darkening = Flat(0, 0, 200, 60);
  const std::vector<SFlatQuad> quads{{backdrop, 0, 0, 1024, 768, kWhite, false},
                                     {layer, 0, 0, 512, 768, kWhite, true},
                                     {darkening, 0, 0, 1024, 768, kWhite, true}};
  double blendedBefore = 0.0;
  for (int frame = 0; frame < 8; ++frame) {
    const int alpha = 60 + frame * 20;
    Refill(darkening, 0, 0, 200, alpha);
    blendedBefore = vemo::GetOpenGLFrameStatistics().blendedPixels;
    const Rgb red = Blend({0, 0, 200}, alpha, Blend({200, 0, 0}, 128, grey));
    const Rgb left = Frame(quads, 100, 240);
    const Rgb right = Frame(quads, 500, 240);
    EXPECT_TRUE(Near(left, red)) << frame << ": " << left[0] << " " << left[1] << " " << left[2];
    EXPECT_TRUE(Near(right, Blend({0, 0, 200}, alpha, grey))) << frame;
  }
  // The last frames drew the layer in the same pass as the copy.
  EXPECT_LT(vemo::GetOpenGLFrameStatistics().blendedPixels - blendedBefore, 640.0 * 480.0);
  for (uint32_t name : {backdrop, layer, darkening}) driver->DeleteTexture(name);
}

// A new video mode of another size: the copy of the old viewport is not
// drawn into the new one, and a texture given a name the copy had (where
// the new context names its textures from the start again) keeps its own
// picture.
TEST_F(FrameCopyDisplay, AfterANewVideoModeEachPictureShowsAsDrawn) {
  const uint32_t backdrop = Flat(40, 40, 40, 255);
  const uint32_t layer = Flat(200, 0, 0, 128);
  for (int frame = 0; frame < 4; ++frame)
    Frame({{backdrop, 0, 0, 1024, 768, kWhite, false}, {layer, 0, 0, 512, 768, kWhite, true}}, 100,
          240);
  session.Execute("Window::Resize(800, 600)");
  // The window task has set the new viewport and projection.
  std::vector<uint32_t> names;
  for (int i = 0; i < 8; ++i) names.push_back(Flat(0, 30 * i, 200, 255));
  const auto quads = [&names](int i) {
    return std::vector<SFlatQuad>{{names[0], 0, 0, 1024, 768, kWhite, false},
                                  {names[i], 0, 0, 512, 768, kWhite, false}};
  };
  // Each picture is copied and drawn from its copy; then each shows again.
  for (int i = 0; i < 8; ++i)
    for (int frame = 0; frame < 3; ++frame)
      EXPECT_TRUE(Near(Frame(quads(i), 100, 300), Rgb{0, 30 * i, 200}));
  for (int i = 0; i < 8; ++i) {
    const Rgb shown = Frame(quads(i), 100, 300);
    EXPECT_TRUE(Near(shown, Rgb{0, 30 * i, 200}))
        << i << ": " << shown[0] << " " << shown[1] << " " << shown[2];
  }
  for (uint32_t name : names) driver->DeleteTexture(name);
}

// 32 x 32 texels of many colours, opaque within a translucent border two
// texels wide; `holed` makes the middle texel transparent, so that the
// texture has no opaque interior and its quads are drawn whole.
std::vector<unsigned char> Bordered(bool holed) {
  std::vector<unsigned char> rgba;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool border = x < 2 || y < 2 || x >= 30 || y >= 30;
      const bool hole = holed && x == 16 && y == 16;
      rgba.insert(rgba.end(), {static_cast<unsigned char>(x * 8), static_cast<unsigned char>(y * 8),
                               static_cast<unsigned char>((x + y) % 3 * 100),
                               static_cast<unsigned char>(border ? 90
                                                          : hole ? 0
                                                                 : 255)});
    }
  return rgba;
}

// A 32 x 32 picture of stripes with a clear border two texels wide, once
// with an opaque centre (drawn in pieces) and once with one clear texel in
// the middle (drawn whole), stretched and placed off the pixel grid: away
// from the middle the two pictures are the same to the pixel.
TEST_F(FrameCopyDisplay, AQuadDrawnAroundItsOpaqueInteriorShowsAsDrawnWhole) {
  const auto pixels = Bordered;
  const uint32_t backdrop = Flat(40, 60, 80, 255);
  std::vector<unsigned char> shown[2];
  for (int holed = 0; holed < 2; ++holed) {
    const uint32_t striped = driver->GenTexture();
    driver->DefineTexture(striped, 32, 32, pixels(holed != 0).data());
    Frame({{backdrop, 0, 0, 1024, 768, kWhite, false},
           {striped, 100.3f, 80.7f, 613.1f, 421.9f, {1.0f, 0.9f, 0.8f, 1.0f}, true}},
          0, 0, &shown[holed]);
    driver->DeleteTexture(striped);
  }
  ASSERT_EQ(shown[0].size(), shown[1].size());
  // The middle texel is 12 x 8.2 window pixels round (260, 186), rows from
  // the top; the texels next to it, which the filter mixes with it, are left
  // out too.
  int differing = 0;
  for (int row = 0; row < 480; ++row)
    for (int x = 0; x < 640; ++x) {
      const int y = 479 - row;
      if (std::abs(x - 260) < 24 && std::abs(y - 186) < 18) continue;
      for (int c = 0; c < 3; ++c)
        if (shown[0][(static_cast<std::size_t>(row) * 640 + x) * 4 + c] !=
            shown[1][(static_cast<std::size_t>(row) * 640 + x) * 4 + c])
          ++differing;
    }
  EXPECT_EQ(differing, 0);
  driver->DeleteTexture(backdrop);
}

// Turned quads (mirrored, stretched, small, partly off the window) over a
// texture with an opaque interior show the pixels they show drawn whole,
// and the large ones blend fewer pixels. Each is drawn over the same
// texture with a hole in its middle texel, which is drawn whole.
TEST_F(FrameCopyDisplay, TurnedQuadsDrawnAroundTheirOpaqueInteriorShowAsDrawnWhole) {
  struct SCase {
    float cx, cy, w, h, angle;
    bool mirrored;
    bool large;
  };
  const SCase cases[] = {{480, 380, 500, 500, 0.5f, false, true},
                         {500, 400, 300, 560, 2.0f, true, true},
                         {300, 300, 100, 100, 1.0f, false, false},
                         {980, 60, 600, 400, -0.3f, false, true}};
  const uint32_t backdrop = Flat(40, 60, 80, 255);
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.angle);
    std::vector<unsigned char> shown[2];
    double blended[2] = {0.0, 0.0};
    for (int holed = 0; holed < 2; ++holed) {
      const uint32_t bordered = driver->GenTexture();
      driver->DefineTexture(bordered, 32, 32, Bordered(holed != 0).data());
      driver->ClearFrame();
      const vemo::IOpenGLDriver::SVertex whole[4] = {
          {0, 0, 0, 0}, {0, 768, 0, 1}, {1024, 0, 1, 0}, {1024, 768, 1, 1}};
      driver->DrawQuad(backdrop, kWhite.data(), whole, false);
      const float c = std::cos(k.angle), sn = std::sin(k.angle);
      const float offsets[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}};
      vemo::IOpenGLDriver::SVertex turned[4];
      for (int i = 0; i < 4; ++i) {
        const float x = offsets[i][0] * k.w, y = offsets[i][1] * k.h;
        const float u = offsets[i][0] + 0.5f;
        turned[i] = {k.cx + x * c - y * sn, k.cy + x * sn + y * c, k.mirrored ? 1.0f - u : u,
                     offsets[i][1] + 0.5f};
      }
      const double before = vemo::GetOpenGLFrameStatistics().blendedPixels;
      const float colour[4] = {1.0f, 0.9f, 0.8f, 1.0f};
      driver->DrawQuad(bordered, colour, turned, true);
      driver->DrawPolygons();
      blended[holed] = vemo::GetOpenGLFrameStatistics().blendedPixels - before;
      GLint viewport[4] = {0, 0, 0, 0};
      glGetIntegerv(GL_VIEWPORT, viewport);
      shown[holed].resize(static_cast<std::size_t>(viewport[2]) * viewport[3] * 4);
      glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE,
                   shown[holed].data());
      driver->SwapBuffers();
      driver->DeleteTexture(bordered);
    }
    ASSERT_EQ(shown[0].size(), shown[1].size());
    ASSERT_EQ(shown[0].size(), 640u * 480u * 4u);
    // Left out: the hole, the quad's middle, and the texels round it, in
    // window pixels (the window shows 0.625 of the internal units); the
    // pieces may round a texture coordinate apart.
    const float hx = k.cx * 0.625f, hy = k.cy * 0.625f;
    const float reach = 3.0f * std::max(k.w, k.h) / 32.0f * 0.625f + 2.0f;
    int differing = 0;
    for (int row = 0; row < 480; ++row)
      for (int x = 0; x < 640; ++x) {
        const int y = 479 - row;
        if (std::hypot(static_cast<float>(x) + 0.5f - hx, static_cast<float>(y) + 0.5f - hy) <
            reach)
          continue;
        const std::size_t at = (static_cast<std::size_t>(row) * 640 + x) * 4;
        for (int ch = 0; ch < 3; ++ch)
          if (std::abs(shown[0][at + ch] - shown[1][at + ch]) > 2) ++differing;
      }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(blended[1], 0.0);
    if (k.large) {
      EXPECT_LT(blended[0], 0.6 * blended[1]);
    }
  }
  driver->DeleteTexture(backdrop);
}

TEST_F(FrameCopyDisplay, TurnedAndMirroredQuadsOverATransparentMarginShowAsDrawnWhole) {
  // A ring off the texture's centre in a wide transparent margin; `marked`
  // adds a barely visible texel of the backdrop's colour in each corner, so
  // that the whole texture counts visible and the quads are drawn whole.
  const auto pixels = [](bool marked) {
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const int d2 = (x - 40) * (x - 40) + (y - 22) * (y - 22);
        const bool ring = d2 >= 36 && d2 < 144;
        const bool corner = marked && (x == 0 || x == 63) && (y == 0 || y == 63);
        if (corner) {
          rgba.insert(rgba.end(), {40, 60, 80, 1});
        } else {
          rgba.insert(rgba.end(),
                      {static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 4), 200,
                       static_cast<unsigned char>(ring ? (d2 < 90 ? 255 : 128) : 0)});
        }
      }
    return rgba;
  };
  const uint32_t backdrop = Flat(40, 60, 80, 255);
  std::vector<unsigned char> shown[2];
  for (int marked = 0; marked < 2; ++marked) {
    const uint32_t ring = driver->GenTexture();
    driver->DefineTexture(ring, 64, 64, pixels(marked != 0).data());
    std::vector<unsigned char>& picture = shown[marked];
    driver->ClearFrame();
    vemo::IOpenGLDriver::SVertex whole[4] = {
        {0, 0, 0, 0}, {0, 768, 0, 1}, {1024, 0, 1, 0}, {1024, 768, 1, 1}};
    driver->DrawQuad(backdrop, kWhite.data(), whole, false);
    // Turned by 0.5 radians about (400, 380), 500 units a side; then the
    // same texture mirrored left to right and upside down, smaller.
    const float c = std::cos(0.5f), sn = std::sin(0.5f);
    vemo::IOpenGLDriver::SVertex turned[4];
    const float corners[4][2] = {{-250, -250}, {-250, 250}, {250, -250}, {250, 250}};
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; ++i)
      turned[i] = {400 + corners[i][0] * c - corners[i][1] * sn,
                   380 + corners[i][0] * sn + corners[i][1] * c, uv[i][0], uv[i][1]};
    driver->DrawQuad(ring, kWhite.data(), turned, true);
    vemo::IOpenGLDriver::SVertex mirrored[4] = {
        {700, 100, 1, 1}, {700, 400, 1, 0}, {1000, 100, 0, 1}, {1000, 400, 0, 0}};
    driver->DrawQuad(ring, kWhite.data(), mirrored, true);
    driver->DrawPolygons();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    picture.resize(static_cast<std::size_t>(viewport[2]) * viewport[3] * 4);
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.data());
    driver->SwapBuffers();
    driver->DeleteTexture(ring);
  }
  ASSERT_EQ(shown[0].size(), shown[1].size());
  // The ring shows (its colours differ from the backdrop's somewhere) and
  // every pixel is the same, but for the rounding of the corner texels.
  int ringPixels = 0;
  int differing = 0;
  for (std::size_t i = 0; i + 3 < shown[0].size(); i += 4) {
    if (shown[0][i + 2] > 120) ++ringPixels;
    for (int k = 0; k < 3; ++k)
      if (std::abs(shown[0][i + k] - shown[1][i + k]) > 1) ++differing;
  }
  EXPECT_GT(ringPixels, 1000);
  EXPECT_EQ(differing, 0);
  driver->DeleteTexture(backdrop);
}

}  // namespace

namespace {

// Frames of flat quads (each texture one colour) checked against a model of
// blending them one over the other, at window pixels well inside or outside
// every quad.
class FrameLayersDisplay : public FrameCopyDisplay {
 protected:
  struct SModelQuad {
    SFlatQuad quad;
    Rgb colour;  // the texture's
    int alpha;   // the texture's
  };

  SModelQuad Make(const Rgb& colour, int alpha, float x, float y, float w, float h,
                  float strength = 1.0f) {
    const uint32_t name = Flat(colour[0], colour[1], colour[2], alpha);
    names.push_back(name);
    return SModelQuad{{name, x, y, w, h, {1.0f, 1.0f, 1.0f, strength}, true}, colour, alpha};
  }

  // What blending the quads one over the other shows at window pixel (x, y)
  // of a `width` x `height` viewport.
  static Rgb Model(const std::vector<SModelQuad>& quads, int x, int y, int width, int height) {
    const float ix = (static_cast<float>(x) + 0.5f) * 1024.0f / static_cast<float>(width);
    const float iy = (static_cast<float>(y) + 0.5f) * 768.0f / static_cast<float>(height);
    Rgb shown{0, 0, 0};
    for (const SModelQuad& m : quads) {
      const SFlatQuad& q = m.quad;
      if (ix < q.x || ix >= q.x + q.w || iy < q.y || iy >= q.y + q.h) continue;
      shown = Blend(m.colour, static_cast<int>(m.alpha * q.colour[3] + 0.5f), shown);
    }
    return shown;
  }

  // Draws the frame and compares every sample pixel; gives how many differ.
  int CheckFrame(const std::vector<SModelQuad>& quads, int width, int height) {
    std::vector<SFlatQuad> flat;
    for (const SModelQuad& m : quads) flat.push_back(m.quad);
    std::vector<unsigned char> picture;
    Frame(flat, 0, 0, &picture);
    if (picture.size() != static_cast<std::size_t>(width) * height * 4) return -1;
    int differing = 0;
    for (int y = 2; y < height; y += 7)
      for (int x = 3; x < width; x += 7) {
        if (NearAnEdge(quads, x, y, width, height)) continue;
        const std::size_t at = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        const Rgb shown{picture[at], picture[at + 1], picture[at + 2]};
        const Rgb expected = Model(quads, x, y, width, height);
        for (int c = 0; c < 3; ++c)
          if (std::abs(shown[c] - expected[c]) > 3) {
            if (differing++ == 0)
              ADD_FAILURE() << "at " << x << ", " << y << ": " << shown[0] << " " << shown[1] << " "
                            << shown[2] << " for " << expected[0] << " " << expected[1] << " "
                            << expected[2];
            break;
          }
      }
    return differing;
  }

  static bool NearAnEdge(const std::vector<SModelQuad>& quads, int x, int y, int width,
                         int height) {
    const float sx = 1024.0f / static_cast<float>(width);
    const float sy = 768.0f / static_cast<float>(height);
    const float ix = (static_cast<float>(x) + 0.5f) * sx;
    const float iy = (static_cast<float>(y) + 0.5f) * sy;
    for (const SModelQuad& m : quads) {
      const SFlatQuad& q = m.quad;
      const bool insideY = iy > q.y - 3 * sy && iy < q.y + q.h + 3 * sy;
      const bool insideX = ix > q.x - 3 * sx && ix < q.x + q.w + 3 * sx;
      if (insideY && (std::abs(ix - q.x) < 3 * sx || std::abs(ix - q.x - q.w) < 3 * sx))
        return true;
      if (insideX && (std::abs(iy - q.y) < 3 * sy || std::abs(iy - q.y - q.h) < 3 * sy))
        return true;
    }
    return false;
  }

  void TearDown() override {
    for (uint32_t name : names) driver->DeleteTexture(name);
  }

  std::vector<uint32_t> names;
};

// A backdrop, a translucent square that moves in every frame, and a still
// run of translucent quads over it (drawn once into a layer and laid over
// the frame from there): each frame shows what blending them all gives,
// also when the still run changes (in every frame, or now and then and then
// no more, so that it is drawn as it comes for a while and then into a
// layer again), the mover goes above it and back, zero sized quads come and
// go in both parts, or the window gets a new size.
TEST_F(FrameLayersDisplay, AStillRunAtTheTopShowsAsBlendedOverWhatMovesUnderIt) {
  enum Case {
    kStill,
    kTopChangesEveryFrame,
    kTopChangesNowAndThen,
    kMoverCrossesTheRun,
    kZeroSizeQuads,
    kResize
  };
  for (Case c : {kStill, kTopChangesEveryFrame, kTopChangesNowAndThen, kMoverCrossesTheRun,
                 kZeroSizeQuads, kResize}) {
    SCOPED_TRACE(c);
    int width = 640;
    int height = 480;
    driver->SetupDevice(0, 0, width, height, 1024, 768);
    std::vector<SModelQuad> still{
        Make({20, 40, 200}, 100, 0, 0, 512, 768), Make({0, 220, 40}, 80, 256, 100, 512, 400),
        Make({250, 250, 250}, 60, 600, 50, 300, 300), Make({200, 30, 30}, 255, 900, 600, 100, 100),
        Make({240, 200, 0}, 150, 80, 500, 200, 200, 0.5f)};
    const SModelQuad backdrop = Make({40, 40, 40}, 255, 0, 0, 1024, 768);
    SModelQuad mover = Make({200, 0, 0}, 128, 0, 200, 160, 160);
    SModelQuad dot = Make({255, 255, 255}, 200, 300, 300, 0, 0);
    for (int frame = 0; frame < 24; ++frame) {
      SCOPED_TRACE(frame);
      mover.quad.x = 40.0f + 30.0f * static_cast<float>(frame);
      std::vector<SModelQuad> quads{backdrop};
      quads.back().quad.blended = false;
      const bool above = c == kMoverCrossesTheRun && frame % 6 >= 3;
      if (!above) quads.push_back(mover);
      if (c == kZeroSizeQuads && frame % 2 == 0) quads.push_back(dot);
      if (c == kTopChangesEveryFrame) still[frame % 5].quad.colour[3] = frame % 2 ? 0.75f : 1.0f;
      if (c == kTopChangesNowAndThen && frame <= 9 && frame % 3 == 0)
        still[1].quad.colour[3] = frame % 2 ? 0.75f : 1.0f;
      quads.insert(quads.end(), still.begin(), still.end());
      if (c == kZeroSizeQuads && frame % 3 == 0) quads.insert(quads.end() - 2, dot);
      if (above) quads.push_back(mover);
      if (c == kResize && frame == 12) {
        session.Execute("Window::Resize(800, 600)");
        width = 800;
        height = 600;
      }
      EXPECT_EQ(CheckFrame(quads, width, height), 0);
    }
    if (c == kResize) session.Execute("Window::Resize(640, 480)");
    for (uint32_t name : names) driver->DeleteTexture(name);
    names.clear();
  }
}

// A new video mode sets the window's viewport without a new device (the
// game's device is not made again on a resize): the frames after it are
// drawn at the window's size, so a 4 x 4 checkerboard shown texel for pixel
// keeps its black and white texels, in the frames drawn whole and in those
// drawn again only where a small square moves.
TEST_F(FrameLayersDisplay, AfterANewVideoModeWithoutANewDeviceFramesShowAtTheWindowsSize) {
  const uint32_t before = Flat(40, 40, 40, 255);
  names.push_back(before);
  for (int frame = 0; frame < 3; ++frame) Frame({{before, 0, 0, 1024, 768, kWhite, false}}, 0, 0);
  session.Execute("Window::Resize(800, 600)");
  std::vector<unsigned char> board;
  for (int texel = 0; texel < 16; ++texel) {
    const unsigned char v = (texel % 4 + texel / 4) % 2 != 0 ? 255 : 0;
    board.insert(board.end(), {v, v, v, 255});
  }
  const uint32_t checker = driver->GenTexture();
  names.push_back(checker);
  driver->DefineTexture(checker, 4, 4, board.data());
  SModelQuad backdrop = Make({40, 40, 40}, 255, 0, 0, 1024, 768);
  backdrop.quad.blended = false;
  // Window pixels 100..103 of 800 x 600 in the 1024 x 768 area.
  const SFlatQuad board4{checker, 128.0f, 128.0f, 5.12f, 5.12f, kWhite, false};
  SModelQuad mover = Make({200, 0, 0}, 255, 500, 300, 20, 20);
  mover.quad.blended = false;
  for (int frame = 0; frame < 6; ++frame) {
    SCOPED_TRACE(frame);
    mover.quad.x = 500.0f + 10.0f * static_cast<float>(frame);
    std::vector<unsigned char> picture;
    Frame({backdrop.quad, board4, mover.quad}, 0, 0, &picture);
    ASSERT_EQ(picture.size(), 800u * 600u * 4u);
    int differing = 0;
    for (int texel = 0; texel < 16; ++texel) {
      const int x = 100 + texel % 4;
      const int y = 100 + texel / 4;
      const std::size_t at = (static_cast<std::size_t>(599 - y) * 800 + x) * 4;
      if (std::abs(picture[at] - board[static_cast<std::size_t>(texel) * 4]) > 2) ++differing;
    }
    EXPECT_EQ(differing, 0);
  }
  session.Execute("Window::Resize(640, 480)");
}

// The in-game menu's darkening: a still level, then a black layer and four
// textured backdrops over the whole window whose strengths change in every
// frame (mixed over the copy of the level in one pass), then the menu's
// sheet. A backdrop with translucent texels at a strength below one cannot
// be mixed so and is blended: the picture is the same.
TEST_F(FrameLayersDisplay, WindowLayersOfChangingStrengthOverTheCopyShowAsBlended) {
  for (bool translucentBackdrop : {false, true}) {
    SCOPED_TRACE(translucentBackdrop);
    SModelQuad backdrop = Make({40, 60, 80}, 255, 0, 0, 1024, 768);
    backdrop.quad.blended = false;
    std::vector<SModelQuad> level{backdrop, Make({200, 200, 0}, 200, 100, 100, 300, 300),
                                  Make({0, 100, 200}, 255, 500, 300, 200, 200)};
    std::vector<SModelQuad> darkening{
        Make({0, 0, 0}, 255, 0, 0, 1024, 768, 0.0f), Make({30, 32, 46}, 255, 0, 0, 1024, 768, 0.0f),
        Make({34, 29, 29}, translucentBackdrop ? 128 : 255, 0, 0, 1024, 768, 0.0f),
        Make({23, 34, 33}, 255, 0, 0, 1024, 768, 0.0f),
        Make({16, 17, 25}, 255, 0, 0, 1024, 768, 0.0f)};
    const SModelQuad sheet = Make({230, 220, 200}, 255, 300, 150, 400, 450);
    for (int frame = 0; frame < 20; ++frame) {
      SCOPED_TRACE(frame);
      darkening[0].quad.colour[3] = std::min(1.0f, static_cast<float>(frame) * 0.05f);
      for (int i = 1; i < 5; ++i)
        darkening[i].quad.colour[3] = static_cast<float>((frame * 7 + i * 13) % 97) / 255.0f;
      std::vector<SModelQuad> quads = level;
      quads.insert(quads.end(), darkening.begin(), darkening.end());
      quads.push_back(sheet);
      EXPECT_EQ(CheckFrame(quads, 640, 480), 0);
    }
    for (uint32_t name : names) driver->DeleteTexture(name);
    names.clear();
  }
}

// Frames shown in the window, read from the window after each swap; each
// is drawn again afterwards as if it were new (RedrawNextFrame), which gives
// what it draws. A frame whose quads are those of the frame the window shows
// is not drawn, and the window then shows what drawing it would; one that
// differs in anything is drawn: a strength one step of 255 away, a
// texture's new pixels, a move of a quarter of a unit (a sixth of a pixel:
// the filter makes it show) or of a whole pixel, a frame after lines were
// drawn over the one before, after RedrawNextFrame, after a new video mode.
class UnchangedFramesDisplay : public FrameCopyDisplay {
 protected:
  // Presents the frame; true when it was drawn and swapped.
  bool Present(const std::vector<SFlatQuad>& quads) {
    const unsigned long unchanged = vemo::GetOpenGLFrameStatistics().unchangedFrames;
    Frame(quads, 0, 0);
    return vemo::GetOpenGLFrameStatistics().unchangedFrames == unchanged;
  }

  // What the frame draws, as a new frame would.
  std::vector<unsigned char> Drawn(const std::vector<SFlatQuad>& quads) {
    driver->RedrawNextFrame();
    std::vector<unsigned char> picture;
    Frame(quads, 0, 0, &picture);
    return picture;
  }
};

TEST_F(UnchangedFramesDisplay, OnlyFramesLikeTheOneShownAreLeftOutAndTheWindowKeepsThem) {
  enum Change { kNone, kStrengthStep, kPixels, kQuarterUnit, kWholePixel, kLinesOver, kRedraw };
  const uint32_t backdrop = Flat(40, 60, 80, 255);
  std::vector<unsigned char> stripes;
  for (int i = 0; i < 16; ++i)
    stripes.insert(stripes.end(), {static_cast<unsigned char>(i * 16), 200, 30, 255});
  const uint32_t fader = driver->GenTexture();
  driver->DefineTexture(fader, 4, 4, stripes.data());
  std::vector<SFlatQuad> quads{
      {backdrop, 0, 0, 1024, 768, kWhite, false},
      {fader, 100, 100, 400, 300, {1.0f, 1.0f, 1.0f, 96.0f / 255.0f}, true}};
  const struct {
    Change change;
    bool drawn;
  } cases[] = {{kNone, false},     {kStrengthStep, true}, {kNone, false},      {kPixels, true},
               {kNone, false},     {kQuarterUnit, true},  {kWholePixel, true}, {kNone, false},
               {kLinesOver, true}, {kNone, true},         {kRedraw, true},     {kNone, false}};
  Present(quads);
  for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    SCOPED_TRACE(i);
    bool linesOver = false;
    switch (cases[i].change) {
      case kNone:
        break;
      case kStrengthStep:
        quads[1].colour[3] = 97.0f / 255.0f;
        break;
      case kPixels:
        std::reverse(stripes.begin(), stripes.end());
        driver->UploadRect(fader, 0, 0, 4, 4, stripes.data());
        break;
      case kQuarterUnit:
        quads[1].x += 0.25f;
        break;
      case kWholePixel:
        quads[1].x += 1.6f;
        break;
      case kLinesOver:
        linesOver = true;
        break;
      case kRedraw:
        driver->RedrawNextFrame();
        break;
    }
    const std::vector<unsigned char> before = Shown();
    const unsigned long unchanged = vemo::GetOpenGLFrameStatistics().unchangedFrames;
    driver->ClearFrame();
    Queue(quads);
    driver->DrawPolygons();
    if (linesOver) {
      const vemo::IOpenGLDriver::SVertex line[2] = {{0, 300, 0, 0}, {1024, 300, 0, 0}};
      driver->DrawLineLoop(kWhite.data(), line, 2);
    }
    driver->SwapBuffers();
    const bool drawn = vemo::GetOpenGLFrameStatistics().unchangedFrames == unchanged;
    const std::vector<unsigned char> shown = Shown();
    EXPECT_EQ(drawn, cases[i].drawn);
    if (!drawn) {
      EXPECT_TRUE(shown == before);
    }
    if (cases[i].change == kWholePixel) {
      EXPECT_FALSE(shown == before);
    }
    if (linesOver) continue;
    // Drawn anew, the frame draws what the window shows.
    EXPECT_TRUE(Drawn(quads) == shown);
  }
  driver->DeleteTexture(backdrop);
  driver->DeleteTexture(fader);
}

// After a new video mode the same quads are drawn at the window's new size,
// and the next frame like it is left out again.
TEST_F(UnchangedFramesDisplay, AFrameAfterANewVideoModeIsDrawn) {
  const uint32_t backdrop = Flat(40, 60, 80, 255);
  const uint32_t square = Flat(200, 10, 10, 160);
  const std::vector<SFlatQuad> quads{{backdrop, 0, 0, 1024, 768, kWhite, false},
                                     {square, 100, 100, 400, 300, kWhite, true}};
  for (int frame = 0; frame < 3; ++frame) Present(quads);
  EXPECT_FALSE(Present(quads));
  session.Execute("Window::Resize(800, 600)");
  EXPECT_TRUE(Present(quads));
  const std::vector<unsigned char> shown = Shown();
  ASSERT_EQ(shown.size(), 800u * 600u * 4u);
  EXPECT_FALSE(Present(quads));
  EXPECT_TRUE(Shown() == shown);
  EXPECT_TRUE(Drawn(quads) == shown);
  // Inside the square: blended over the backdrop.
  const std::size_t at = (static_cast<std::size_t>(599 - 200) * 800 + 300) * 4;
  EXPECT_TRUE(
      Near({shown[at], shown[at + 1], shown[at + 2]}, Blend({200, 10, 10}, 160, {40, 60, 80})));
  session.Execute("Window::Resize(640, 480)");
  driver->DeleteTexture(backdrop);
  driver->DeleteTexture(square);
}

}  // namespace
