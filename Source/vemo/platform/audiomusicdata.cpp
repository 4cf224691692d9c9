/*
 * Loads, finds and frees music records, each holding its stream from construction to destruction
 * through the current mixer.
 */
#include "vemo/platform/audiomusicdata.h"

#include "vemo/platform/audiomixer.h"

namespace vemo {

CSDLMixerMusicData::CSDLMixerMusicData(const std::string& fileName)
    : myHandle(GetAudioMixer()->LoadMusic(fileName)), myFileName(fileName) {}

CSDLMixerMusicData::~CSDLMixerMusicData() {
  if (myHandle != nullptr) GetAudioMixer()->FreeMusic(myHandle);
}

CSDLMixerMusicData* CSDLMixerMusicData::Find(const std::string& fileName) {
  for (CSDLMixerMusicData* music : Snapshot()) {
    if (music->myFileName == fileName) return music;
  }
  return nullptr;
}

// The loop ends because deleting a record unregisters it, and the list pointer is null once none
// remain.
void CSDLMixerMusicData::DeleteAll() {
  while (GetList() != nullptr) delete Object(GetList()->front());
}

}  // namespace vemo
