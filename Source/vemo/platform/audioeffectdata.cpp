#include "vemo/platform/audioeffectdata.h"

#include <cstddef>

#include "vemo/platform/audiomixer.h"

namespace vemo {

CSDLMixerEffectData::CSDLMixerEffectData(const std::string& fileName)
    : myHandle(GetAudioMixer()->LoadChunk(fileName)), myFileName(fileName) {}

CSDLMixerEffectData::~CSDLMixerEffectData() {
  if (myHandle != nullptr) GetAudioMixer()->FreeChunk(myHandle);
}

CSDLMixerEffectData* CSDLMixerEffectData::Find(const std::string& fileName) {
  for (CSDLMixerEffectData* effect : Snapshot()) {
    if (effect->myFileName == fileName) return effect;
  }
  return nullptr;
}

void CSDLMixerEffectData::DeleteAll() {
  while (GetList() != nullptr) delete Object(GetList()->front());
}

void CSDLMixerEffectData::DeleteUnpreloaded() {
  if (GetList() == nullptr) return;
  // Each record is looked at once: a preloaded one goes to the back, any
  // other is deleted (which may free the registry with the last one).
  const std::size_t count = GetList()->size();
  for (std::size_t i = 0; i < count && GetList() != nullptr; ++i) {
    List* registry = GetList();
    CSDLMixerEffectData* front = Object(registry->front());
    if (front->myPreloaded) {
      registry->splice(registry->end(), *registry, registry->begin());
    } else {
      delete front;
    }
  }
}

}  // namespace vemo
