// CBackgroundHandler: the background of one level, kept by the physics task:
// its picture (a sprite loaded from a file the level names), its hand-drawn
// background drawing rendered into one sprite, the sprites of strokes the
// editor drew on it, and its elements: further drawings and pictures with an
// id and a visibility rule (shown always, shown after the player's first pin,
// hidden after it, or hidden until a command shows it) that fade in and out
// over a second. The handler draws nothing itself: it makes, keeps, fades and
// releases sprites of the screen layer.
//
// The physics task makes it with itself, clears it whenever the level is
// cleared, reads and writes it as the level's "Background" element and tells
// it when the player has placed a pin; the gameplay commands add, show and
// hide elements; the editor hands it the strokes drawn on the background.
//
// What a caller must know:
// - Every file name read from a level (the picture, an element's picture, an
//   external element's data file) passes the confined-name check; a refused
//   picture gives the missing-picture placeholder, a refused data file an
//   empty element.
// - "ExternalBackgroundElement" entries are read from their files and
//   written back inline as "BackgroundElement"; the program never writes
//   background data files.
// - Hiding an element releases its sprites (after their fade) but keeps its
//   drawing, so showing it again, or saving the level, keeps the drawing.
// - ShowPageIfBare puts a page behind a level that names no picture (the
//   levels players make in the editor name none), so that the game never
//   plays such a level on black. The page is no part of the level: it is
//   never written, and it goes with the next Clear or read.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "vemo/gfx/sprite.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class CTazzleDrawingData;
class CTazzleDrawingDataCollection;
class IBackgroundImage;

class CBackgroundHandler {
 public:
  CBackgroundHandler();
  ~CBackgroundHandler();

  CBackgroundHandler(const CBackgroundHandler&) = delete;
  CBackgroundHandler& operator=(const CBackgroundHandler&) = delete;

  // Drops the drawing, the sprites (at once, no fade) and the elements.
  void Clear();
  // Reads (clearing first) or writes the content of "Background".
  void Serialize(vemo::CXmlSerializer& serializer);

  // Appends an element read from a background data file, with `id`.
  void AddElement(const std::string& fileName, const std::string& id);
  // The first element with the id fades in (or out); nothing without one.
  void ShowElement(const std::string& id);
  void HideElement(const std::string& id);
  // The player has placed a pin: each element reacts to its first one.
  void OnUserPinPlaced();
  // An editor stroke on the background; the handler owns `drawing` from now
  // on (null is ignored). Without a sprite, a blank canvas of the screen's
  // size becomes the drawing sprite the first time.
  void AddSprite(CTazzleDrawingData* drawing, vemo::CSmartPtr<vemo::CSprite> sprite);

  // The background drawing, null when the level has none. Owned here.
  CTazzleDrawingDataCollection* GetBackgroundDrawingData() const { return m_drawingData; }
  vemo::CSprite* GetFileSprite() const { return m_fileSprite.Get(); }
  // When the level has no picture: the picture of `pageFile` behind it.
  void ShowPageIfBare(const std::string& pageFile);
  vemo::CSprite* GetDrawingSprite() const { return m_drawingSprite.Get(); }
  size_t GetStrokeSpriteCount() const { return m_strokeSprites.size(); }
  const std::vector<vemo::CSmartPtr<vemo::CSprite>>& GetStrokeSprites() const {
    return m_strokeSprites;
  }
  size_t GetElementCount() const { return m_elements->size(); }
  // What tests and the console may ask of an element by index: its id, whether
  // it is shown, and its sprites (null when none).
  std::string GetElementId(size_t index) const;
  bool IsElementShown(size_t index) const;
  vemo::CSprite* GetElementFileSprite(size_t index) const;
  vemo::CSprite* GetElementDrawingSprite(size_t index) const;

 private:
  IBackgroundImage* FindElement(const std::string& id) const;

  vemo::CSmartPtr<vemo::CSprite> m_drawingSprite;
  vemo::CSmartPtr<vemo::CSprite> m_fileSprite;
  vemo::CSmartPtr<vemo::CSprite> m_pageSprite;
  std::vector<vemo::CSmartPtr<vemo::CSprite>> m_strokeSprites;
  CTazzleDrawingDataCollection* m_drawingData = nullptr;
  std::vector<IBackgroundImage*>* m_elements;
};

}  // namespace tazzle
