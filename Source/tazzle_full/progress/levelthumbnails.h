// The derived files of every level in "cache/" beside the installed data: a
// small (256 x 192) and a big (512 x 384) picture of the level and the
// drawing data of the whole level. The level map shows the small pictures on
// its boxes, the solutions popup the big one; a developer tool makes them
// (the manager task's DevCreateThumbnails, and the start of
// DevUpdateLevelMap), and the game only reads them.
//
// What a caller must know:
//  - The names use the level file's base name (after the last "/", up to
//    the last "."), so two levels of the same name in different folders
//    share one set of files.
//  - The tool loads each level into a physics task of its own, renders the
//    level's drawing scaled from the 1024 x 768 screen, puts it at its place
//    on a picture of the whole (scaled) screen, and writes every
//    file through a temporary file and a rename; a level it skips or a file
//    it cannot write is named in a log line.
// Main thread only; the tool blocks until every level is done.
#pragma once

#include <string>
#include <vector>

#include "vemo/gfx/sprite.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo {
class CPixelData;
}

namespace tazzle {

// "cache/" + base name + "_small_thumb.png", "_big_thumb.png", "_dd.xml".
std::string GetSmallThumbnailName(const std::string& levelFile);
std::string GetBigThumbnailName(const std::string& levelFile);
std::string GetDrawingDataCacheName(const std::string& levelFile);

// The buffer's window as 8-bit RGBA bytes, rows top to bottom; a pixel
// outside the buffer's array comes out transparent black.
std::vector<unsigned char> PixelBufferToRgba(const vemo::CPixelData& buffer);
// Writes the buffer's window as a PNG file; false when it failed.
bool SavePixelBufferToPng(const vemo::CPixelData& buffer, const std::string& fileName);
// The sprite's image saves itself; false without a sprite or an image, or
// when the image could not be saved.
bool SaveSpriteToPng(const vemo::CSmartPtr<vemo::CSprite>& sprite, const std::string& fileName);

// The three files of every level of the level list.
void CreateLevelThumbnails();
// The three files of one level; nothing (and a log line) when the level
// file does not exist.
void CreateLevelThumbnail(const std::string& levelFile, const std::string& drawingDataFile,
                          const std::string& bigFile, const std::string& smallFile);

}  // namespace tazzle
