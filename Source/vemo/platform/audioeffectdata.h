// CSDLMixerEffectData: one loaded sound effect. Every live object sits in the
// process-wide effect registry (CAutoList), in order of making, so that a file
// is loaded once and found again by its name, compared byte for byte. Only the
// audio task makes and deletes these records; deleting one frees its chunk, so
// it must not happen while a mixing channel still plays it.
#pragma once

#include <string>

#include "vemo/designpatterns/singleton/autolist.h"

namespace vemo {

struct SAudioChunk;

class CSDLMixerEffectData : public CAutoList<CSDLMixerEffectData> {
 public:
  // Loads `fileName` as given; the handle is null when loading failed.
  explicit CSDLMixerEffectData(const std::string& fileName);
  ~CSDLMixerEffectData() override;

  // The first registered record of that file name, or null.
  static CSDLMixerEffectData* Find(const std::string& fileName);
  // Deletes every record of the registry.
  static void DeleteAll();
  // Deletes every record that is not preloaded; preloaded ones keep their
  // order behind the others' places.
  static void DeleteUnpreloaded();

  SAudioChunk* myHandle = nullptr;
  std::string myFileName;
  bool myPreloaded = false;

 private:
  CSDLMixerEffectData(const CSDLMixerEffectData&) = delete;
  CSDLMixerEffectData& operator=(const CSDLMixerEffectData&) = delete;
};

}  // namespace vemo
