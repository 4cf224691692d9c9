// CTextureManager<T, R>: shares the textures of image files by exact file
// name. Each entry holds the texture, the number of surfaces made from it and
// not yet destroyed, and a keep flag (kept textures stay when nobody uses
// them, until UnloadFile). The releaser R supplies what the manager does with
// textures of type T:
//   static T Load(const std::string& fileName);        // null on failure
//   static void Delete(T texture);
//   static IPixel* NewSurface(T texture, const CColor<unsigned char>& key,
//                             const std::string& fileName);
//   static bool HasSurfaces(T texture);                // surfaces still over it
//   static IPixel* NullSurface();
// The program's manager is CTextureManager<COpenGLTexture*,
// COpenGLTextureReleaser> (texturemanageropengl.h).
//
// What a caller must know:
//  - A singleton made on first use and deleted by DestroyInstance (the
//    graphics task's exit) or at program exit. Its destructor writes the
//    leftover report: "CTextureManager died gracefully" (debug) when no entry
//    is left, else "CTextureManager unreleased garbage!" (error) and one line
//    per entry. It deletes the textures that no surface shows (kept ones);
//    the others go with their last surface.
//  - A preloaded file counts no use: its entry waits with count 0 and keep
//    set, and UnloadFile then deletes it.
//  - ReleaseTexture of a texture the manager does not hold (a blank buffer, or
//    a file texture of a manager that has since been destroyed) deletes it
//    only when no surface is over it any more, so a texture is deleted once.
// Main thread only.
#pragma once

#include <map>
#include <ostream>
#include <string>

#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/utils/color/color.h"
#include "vemo/utils/log/log.h"

namespace vemo {

class IPixel;

template <class T, class R>
class CTextureManager : public CSingleton<CTextureManager<T, R>> {
 public:
  struct SEntry {
    T texture{};
    unsigned long useCount = 0;
    bool keep = false;
  };

  CTextureManager() = default;
  virtual ~CTextureManager() {
    CLog& log = *CLog::GetSingletonPtr();
    if (myEntries.empty()) {
      log.Debug() << "CTextureManager died gracefully" << std::endl;
      return;
    }
    log.Error() << "CTextureManager unreleased garbage!" << std::endl;
    log.BeginGroup();
    for (const auto& named : myEntries)
      log.Error() << named.first << "\t" << named.second.useCount << ", "
                  << (named.second.keep ? 1 : 0) << std::endl;
    log.EndGroup();
    // A texture no surface shows (a kept one) could never be deleted later.
    for (const auto& named : myEntries)
      if (!R::HasSurfaces(named.second.texture)) R::Delete(named.second.texture);
  }

  static CTextureManager* Get() { return CSingleton<CTextureManager>::GetSingletonPtr(); }

  // A new surface over the file's shared texture, or the null surface.
  static IPixel* GetPointer(const std::string& fileName, const CColor<unsigned char>& key) {
    if (fileName.empty()) return R::NullSurface();
    CTextureManager* manager = Get();
    auto found = manager->myEntries.find(fileName);
    if (found == manager->myEntries.end()) {
      T texture = R::Load(fileName);
      if (texture == nullptr) {
        CLog::GetSingletonPtr()->Error() << "COULDN'T LOAD IMAGE: " << fileName << std::endl;
        return R::NullSurface();
      }
      manager->AddNew(fileName, texture, false);
    } else {
      ++found->second.useCount;
    }
    return R::NewSurface(manager->myEntries[fileName].texture, key, fileName);
  }

  void AddNew(const std::string& fileName, T texture, bool keep) {
    if (myEntries.count(fileName) != 0) {
      CLog::GetSingletonPtr()->Error()
          << "CTextureManager::AddNew() - trying to add a new texture, but we already have one "
             "of the same name: "
          << fileName << std::endl;
      return;
    }
    SEntry entry;
    entry.texture = texture;
    entry.useCount = 1;
    entry.keep = keep;
    myEntries[fileName] = entry;
  }

  static void PreloadFile(const std::string& fileName) {
    CTextureManager* manager = Get();
    if (manager->myEntries.count(fileName) != 0) return;
    T texture = R::Load(fileName);
    if (texture == nullptr) return;
    manager->AddNew(fileName, texture, true);
    manager->myEntries[fileName].useCount = 0;
  }

  static void UnloadFile(const std::string& fileName) {
    CTextureManager* manager = Get();
    auto found = manager->myEntries.find(fileName);
    if (found == manager->myEntries.end()) {
      CLog::GetSingletonPtr()->Warning()
          << "CTextureManager::UnloadFile() - trying to unload a file that doesn't exist: "
          << fileName << std::endl;
      return;
    }
    found->second.keep = false;
    if (found->second.useCount == 0) {
      T texture = found->second.texture;
      manager->myEntries.erase(found);
      R::Delete(texture);
    }
  }

  // One surface over `texture` has gone (the surface has already taken itself
  // off the texture's own count).
  static void ReleaseTexture(T texture) {
    if (texture == nullptr) return;
    if (CSingleton<CTextureManager>::HasInstance()) {
      CTextureManager* manager = Get();
      for (auto it = manager->myEntries.begin(); it != manager->myEntries.end(); ++it) {
        if (it->second.texture != texture) continue;
        if (it->second.useCount > 0) --it->second.useCount;
        if (it->second.useCount > 0 || it->second.keep) return;
        manager->myEntries.erase(it);
        R::Delete(texture);
        return;
      }
    }
    if (!R::HasSurfaces(texture)) R::Delete(texture);
  }

  // One more surface over a texture the manager holds; false when it does not
  // hold it.
  static bool AddUse(T texture) {
    if (texture == nullptr || !CSingleton<CTextureManager>::HasInstance()) return false;
    for (auto& named : Get()->myEntries)
      if (named.second.texture == texture) {
        ++named.second.useCount;
        return true;
      }
    return false;
  }

  static void DestroyInstance() {
    Get();
    CSingleton<CTextureManager>::SetSingletonPtr(nullptr);
  }

  const std::map<std::string, SEntry>& GetEntries() const { return myEntries; }

 private:
  std::map<std::string, SEntry> myEntries;
};

}  // namespace vemo
