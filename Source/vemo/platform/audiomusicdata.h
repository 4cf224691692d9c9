// CSDLMixerMusicData: one loaded music file. Every live object sits in the
// process-wide music registry (CAutoList), in order of making, so that a file
// is loaded once and found again by its name, compared byte for byte. Only the
// audio task makes and deletes these records; deleting one frees its stream.
#pragma once

#include <string>

#include "vemo/designpatterns/singleton/autolist.h"

namespace vemo {

struct SAudioMusic;

class CSDLMixerMusicData : public CAutoList<CSDLMixerMusicData> {
 public:
  // Loads `fileName` as given; the handle is null when loading failed.
  explicit CSDLMixerMusicData(const std::string& fileName);
  ~CSDLMixerMusicData() override;

  // The first registered record of that file name, or null.
  static CSDLMixerMusicData* Find(const std::string& fileName);
  // Deletes every record of the registry.
  static void DeleteAll();

  SAudioMusic* myHandle = nullptr;
  std::string myFileName;
  bool myPreloaded = false;

 private:
  CSDLMixerMusicData(const CSDLMixerMusicData&) = delete;
  CSDLMixerMusicData& operator=(const CSDLMixerMusicData&) = delete;
};

}  // namespace vemo
