#include "tazzle_full/utils/clevelmetadata.h"

namespace tazzle {

void CLevelMetaData::Clear() {
  UID.clear();
  Author.clear();
  DateCreated.clear();
  GameVersion.clear();
  LevelName.clear();
  LevelDescription.clear();
  is_editable = true;
}

}  // namespace tazzle
