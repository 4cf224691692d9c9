/*
 * Keeps one factory pointer for the whole program and forwards image requests to it, so callers
 * depend on no particular graphics back end. The pointer is tested before use: without a factory
 * the making functions fall back to the shared null surface and the others do nothing. SetFactory
 * must therefore come before the first load, and surfaces must be given back before
 * ReleaseFactory, because FreeImage needs the factory to do its work.
 */
#include "vemo/gfx/gfx.h"

#include <ostream>

#include "vemo/gfx/pixelnull.h"
#include "vemo/utils/log/log.h"

namespace {

vemo::CGfxFactory* g_factory = nullptr;

void Warn(const char* text) { vemo::CLog::GetSingletonPtr()->Warning() << text << std::endl; }

// A fresh colour of the same four bytes with the default masks and shifts.
vemo::CColor<unsigned char> PlainColor(const vemo::CColor<unsigned char>& color) {
  return vemo::CColor<unsigned char>(color.r, color.g, color.b, color.a);
}

}  // namespace

namespace Gfx {

// Starts as an object rather than null, so code that uses it before a screen is set has something
// to call.
vemo::IPixel* ScreenSurface = vemo::CPixelNull::GetInstance();
vemo::CRect<int> ScreenRect;

vemo::IPixel* LoadImage(const std::string& fileName, const vemo::CColor<unsigned char>& colorKey) {
  if (g_factory == nullptr) {
    Warn("Gfx::LoadImage() - no GFXFactory given, cannot create graphics surface.");
    return vemo::CPixelNull::GetInstance();
  }
  return g_factory->LoadImage(fileName, PlainColor(colorKey));
}

void FreeImage(vemo::IPixel* surface) {
  // The null surface is a shared instance, so it is turned away before the factory test; giving it
  // back without a factory logs nothing.
  if (surface == nullptr || surface->IsNullPixel()) return;
  if (g_factory == nullptr) {
    Warn("Gfx::FreeImage() - no GFXFactory given, cannot free graphics surface.");
    return;
  }
  g_factory->FreeImage(surface);
}

void UnloadImage(const std::string& fileName) {
  if (g_factory == nullptr) {
    Warn("Gfx::UnloadImage() - no GFXFactory given, cannot unload graphics surface.");
    return;
  }
  g_factory->UnloadImage(fileName);
}

void PreloadImage(const std::string& fileName) {
  if (g_factory == nullptr) {
    Warn("Gfx::PreloadImage() - no GFXFactory given, cannot preload graphics surface.");
    return;
  }
  g_factory->PreloadImage(fileName);
}

vemo::IPixel* NewBuffer(int width, int height) {
  if (g_factory == nullptr) {
    Warn("Gfx::NewBuffer() - no GFXFactory given, cannot create graphics surface.");
    return vemo::CPixelNull::GetInstance();
  }
  return g_factory->NewBuffer(width, height);
}

vemo::IPixel* NewBuffer(vemo::IPixel* surface) {
  if (g_factory == nullptr) {
    Warn("Gfx::NewBuffer() - no GFXFactory given, cannot create graphics surface.");
    return vemo::CPixelNull::GetInstance();
  }
  return g_factory->NewBufferFrom(surface);
}

vemo::IPixel* NewFilledBuffer(int width, int height, const vemo::CColor<unsigned char>& color) {
  if (g_factory == nullptr) return vemo::CPixelNull::GetInstance();
  return g_factory->NewBufferWithColor(width, height, PlainColor(color));
}

void SetFactory(vemo::CGfxFactory* factory) { g_factory = factory; }

void ReleaseFactory() {
  // The global is cleared before the delete, so a Gfx call made while the factory is being
  // destroyed finds none installed and takes the fallback path. With no factory, deleting null
  // does nothing.
  vemo::CGfxFactory* factory = g_factory;
  g_factory = nullptr;
  delete factory;
}

vemo::CGfxFactory* GetFactory() { return g_factory; }

void* SpareQuery(void* query) { return g_factory != nullptr ? g_factory->SpareQuery(query) : nullptr; }

void SpareNotify(void* notice) {
  if (g_factory != nullptr) g_factory->SpareNotify(notice);
}

}  // namespace Gfx
