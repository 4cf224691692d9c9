// CBackgroundHandler: the background of one level, kept by the physics task:
// its picture, its hand-drawn background drawing and its elements. The physics
// task makes it empty with itself, clears it whenever the level is cleared and
// tells it when the player has placed a pin.
//
// This form holds only the background drawing (none until a level brings
// one); it draws nothing. Main thread only.
#pragma once

namespace tazzle {

class CTazzleDrawingDataCollection;

class CBackgroundHandler {
 public:
  CBackgroundHandler();
  ~CBackgroundHandler();

  CBackgroundHandler(const CBackgroundHandler&) = delete;
  CBackgroundHandler& operator=(const CBackgroundHandler&) = delete;

  // Drops the drawing, the sprites and the elements.
  void Clear();
  // The player has placed a pin.
  void OnUserPinPlaced();

  // The background drawing, null when the level has none. Owned here.
  CTazzleDrawingDataCollection* GetBackgroundDrawingData() const { return m_drawingData; }

 private:
  CTazzleDrawingDataCollection* m_drawingData = nullptr;
};

}  // namespace tazzle
