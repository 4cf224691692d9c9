// The Gfx functions: the rest of the program makes and frees pixel surfaces
// only through these, and they forward to the one installed graphics factory.
// With no factory installed the making functions log a warning and hand out
// the null surface (NewFilledBuffer logs nothing), so callers never receive a
// null pointer. The same namespace holds the engine's global drawing state:
// the screen surface, the screen rectangle and the current camera (camera.h:
// Gfx::GetCamera, and Gfx::SetCamera, which the game's camera calls to write
// itself in as the installed camera).
//
// What a caller must know:
// - Surfaces handed out belong to the caller, who gives them back with
//   FreeImage; the null surface and null may be given back freely.
// - SetFactory neither deletes nor tells the previous factory; only
//   ReleaseFactory deletes the installed one.
// - ScreenSurface starts as the null surface; the graphics task sets it to its
//   screen at start and to null at exit. ScreenRect starts as (0, 0, 0, 0).
// Main thread only.
#pragma once

#include <string>

#include "vemo/gfx/camera.h"
#include "vemo/gfx/gfxfactory.h"
#include "vemo/gfx/pixel.h"

namespace Gfx {

vemo::IPixel* LoadImage(const std::string& fileName, const vemo::CColor<unsigned char>& colorKey);
void FreeImage(vemo::IPixel* surface);
void UnloadImage(const std::string& fileName);
void PreloadImage(const std::string& fileName);
vemo::IPixel* NewBuffer(int width, int height);
// A new surface showing the same image as `surface` (the factory's NewBufferFrom).
vemo::IPixel* NewBuffer(vemo::IPixel* surface);
vemo::IPixel* NewFilledBuffer(int width, int height, const vemo::CColor<unsigned char>& color);

// Installs `factory` (may be null) without touching the previous one.
void SetFactory(vemo::CGfxFactory* factory);
// Deletes the installed factory and installs none.
void ReleaseFactory();
// The installed factory, or null.
vemo::CGfxFactory* GetFactory();

// Null (false) without a factory.
void* SpareQuery(void* query);
void SpareNotify(void* notice);

extern vemo::IPixel* ScreenSurface;
extern vemo::CRect<int> ScreenRect;

}  // namespace Gfx
