// A driver for the OpenGL surfaces that needs no context: it keeps every
// texture's pixels in memory (so uploads, clears and read-backs can be
// checked byte by byte), records each call in a journal ("gen 1", "upload 1
// 0,0 4x4", "quad 1", "clear", "polygons", "loop 1,0,0,1 0:0 10:0" (colour,
// then each point), "swap", "delete 1", "device"), and
// installs itself while it lives. `alive` plays the context: false makes the
// texture layer skip every OpenGL call.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "vemo/gfx/opengl/opengldriver.h"

namespace vemo_test {

// Models textures as byte arrays in a map keyed by texture name, so calls made through the driver
// interface can be checked afterwards. GenTexture hands out a name, DefineTexture gives it a size
// and storage, UploadRect writes into that storage, and ReadTexture and PixelOf read it back.
// Drawing calls change no texture: they leave journal lines, and quads are also kept as
// structures. DefineTexture and a failed ReadTexture add nothing to the journal.
class CRecordingOpenGLDriver : public vemo::IOpenGLDriver {
 public:
  struct STexture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
  };
  struct SQuad {
    uint32_t name = 0;
    float colour[4] = {0, 0, 0, 0};
    SVertex corners[4];
    bool blended = true;
  };

  CRecordingOpenGLDriver() { vemo::SetOpenGLDriver(this); }
  // Passes null instead of an earlier driver, so with two overlapping instances the first to end
  // uninstalls the other as well.
  ~CRecordingOpenGLDriver() override { vemo::SetOpenGLDriver(nullptr); }

  bool IsContextAlive() override { return alive; }
  uint32_t GenTexture() override {
    // Incremented before use, so the first name is 1, and a deleted name does not come back.
    const uint32_t name = ++lastName;
    textures[name];
    Note("gen " + std::to_string(name));
    return name;
  }
  void DeleteTexture(uint32_t name) override {
    textures.erase(name);
    // Counted apart from the texture map, so the count outlives the texture and a second delete of
    // one name shows as 2.
    ++deletes[name];
    Note("delete " + std::to_string(name));
  }
  void DefineTexture(uint32_t name, int width, int height, const void* rgba) override {
    STexture& t = textures[name];
    t.width = width;
    t.height = height;
    // Sets the size that the copy below relies on: 4 x 4 gives 64 bytes. With null pixels the
    // texture stays all zero.
    t.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    if (rgba != nullptr) {
      const auto* bytes = static_cast<const unsigned char*>(rgba);
      t.rgba.assign(bytes, bytes + t.rgba.size());
    }
  }
  void UploadRect(uint32_t name, int x, int y, int width, int height, const void* rgba) override {
    std::ostringstream note;
    note << "upload " << name << " " << x << "," << y << " " << width << "x" << height;
    Note(note.str());
    lastUpload.assign(
        static_cast<const unsigned char*>(rgba),
        static_cast<const unsigned char*>(rgba) + static_cast<std::size_t>(width) * height * 4);
    STexture& t = textures[name];
    const auto* bytes = static_cast<const unsigned char*>(rgba);
    // The source rows are packed by the rectangle's width, the target's by the texture's. For a
    // 2x2 upload at 1,2 into a texture 4 wide, row 1, column 0 goes from byte 8 to byte (3 * 4 +
    // 1) * 4 = 52. The rectangle must lie inside the defined texture.
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column)
        for (int k = 0; k < 4; ++k)
          t.rgba[((static_cast<std::size_t>(y + row)) * t.width + x + column) * 4 + k] =
              bytes[(static_cast<std::size_t>(row) * width + column) * 4 + k];
  }
  bool ReadTexture(uint32_t name, int, int, void* rgba) override {
    auto found = textures.find(name);
    if (found == textures.end()) return false;
    // Copies the whole texture whatever size is passed, so the buffer must hold the defined width
    // * height * 4 bytes.
    std::copy(found->second.rgba.begin(), found->second.rgba.end(),
              static_cast<unsigned char*>(rgba));
    Note("read " + std::to_string(name));
    return true;
  }
  void DrawQuad(uint32_t name, const float colour[4], const SVertex corners[4],
                bool blended) override {
    SQuad quad;
    quad.name = name;
    quad.blended = blended;
    for (int i = 0; i < 4; ++i) {
      quad.colour[i] = colour[i];
      quad.corners[i] = corners[i];
    }
    quads.push_back(quad);
    Note("quad " + std::to_string(name));
  }
  void ClearFrame() override { Note("clear"); }
  void DrawPolygons() override { Note("polygons"); }
  void DrawLineLoop(const float colour[4], const SVertex* points, int count) override {
    std::ostringstream note;
    note << "loop";
    for (int i = 0; i < 4; ++i) note << (i == 0 ? " " : ",") << colour[i];
    for (int i = 0; i < count; ++i) note << " " << points[i].x << ":" << points[i].y;
    Note(note.str());
  }
  void SwapBuffers() override { Note("swap"); }
  void SetupDevice(int x, int y, int width, int height, int, int) override {
    std::ostringstream note;
    note << "device " << x << "," << y << " " << width << "x" << height;
    Note(note.str());
  }

  // The pixel (x, y) of a texture as the four bytes red, green, blue, alpha.
  std::vector<int> PixelOf(uint32_t name, int x, int y) {
    const STexture& t = textures[name];
    const std::size_t i = (static_cast<std::size_t>(y) * t.width + x) * 4;
    return {t.rgba[i], t.rgba[i + 1], t.rgba[i + 2], t.rgba[i + 3]};
  }
  std::string Journal() const {
    std::string text;
    for (const std::string& line : journal) text += (text.empty() ? "" : "; ") + line;
    return text;
  }
  // Empties the text lines only; quads, delete counts and the last upload carry on.
  void ClearJournal() { journal.clear(); }

  // Reported by IsContextAlive only; the other methods here record even when it is false.
  bool alive = true;
  uint32_t lastName = 0;
  std::map<uint32_t, STexture> textures;
  std::map<uint32_t, int> deletes;
  std::vector<std::string> journal;
  std::vector<unsigned char> lastUpload;
  std::vector<SQuad> quads;

 private:
  void Note(const std::string& line) { journal.push_back(line); }
};

}  // namespace vemo_test
