#include "tazzle_full/web/privatefile.h"

#include "vemo/io/safesave.h"

namespace tazzle {

namespace {

// Temporary files that earlier versions of the save made with mkostemp,
// "<name>.tmpXXXXXX", left behind when the save was killed.
bool IsOldTemporaryRest(const std::string& rest) {
  return vemo::IsMkstempRest(rest);
}

}  // namespace

bool WritePrivateFile(const std::string& path, const std::string& text) {
  return vemo::SaveFileSafely(path, text, vemo::SavedFileAccess::kPrivate, IsOldTemporaryRest);
}

}  // namespace tazzle
