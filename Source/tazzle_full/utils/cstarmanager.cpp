/*
 * Remembers which stars have been collected, as a map from a text key, made of level file and star
 * index, to a flag. RecordCollectedStar builds on IsStarCollected and SetStarCollected and answers
 * whether a star is new, while Read and Write carry the whole map from and to a StarManager XML
 * element. Read replaces the map, so stars recorded before it are dropped.
 */
#include "tazzle_full/utils/cstarmanager.h"

#include <climits>

#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/io/casttostring.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle {

std::string CStarManager::MakeStarKey(const std::string& levelFile, int index) {
  // Lower case makes lookups ignore the case of the file name: "A.xml" with index 2 gives
  // "a.xml_s2".
  return vemo::StringToLower(levelFile) + "_s" + vemo::CastToString<int>(index);
}

void CStarManager::SetStarCollected(const std::string& levelFile, int index) {
  myCollectedStars[MakeStarKey(levelFile, index)] = true;
}

bool CStarManager::IsStarCollected(const std::string& levelFile, int index) const {
  const auto found = myCollectedStars.find(MakeStarKey(levelFile, index));
  return found != myCollectedStars.end() && found->second;
}

bool CStarManager::RecordCollectedStar(const std::string& levelFile, int index) {
  // True is kept for a star that was not there before; an empty name and the playback level never
  // record one.
  if (levelFile.empty() || levelFile == kPlaybackLevel || IsStarCollected(levelFile, index))
    return false;
  SetStarCollected(levelFile, index);
  return true;
}

int CStarManager::GetStarCount(bool recount) {
  int count = 0;
  for (const auto& star : myCollectedStars) count += star.second ? 1 : 0;
  if (mySolutionStars == 0 && recount) UpdateSolutionStars();
  return count + mySolutionStars;
}

bool CStarManager::UpdateSolutionStars() {
  // No solutions are counted as stars yet, so the count never grows.
  mySolutionStars = 0;
  return false;
}

void CStarManager::Read(const vemo::CXmlNode* element) {
  myCollectedStars.clear();
  for (int i = 0; i < element->GetChildCount(); ++i) {
    const vemo::CXmlNode* child = element->GetChild(i);
    if (child->GetName() != "StarData") continue;
    std::string key;
    ReadTextAttribute(child, "id", &key);
    int value = 0;
    ReadIntAttribute(child, "value", INT_MIN, INT_MAX, &value);
    // A repeated id keeps its first entry, and a missing value leaves 0, which is stored as not
    // collected.
    myCollectedStars.emplace(key, value != 0);
  }
  myStarsAtLoad = GetStarCount(false);
}

vemo::CXmlNode* CStarManager::Write() const {
  vemo::CXmlNode* element = vemo::CXmlNode::CreateNode();
  element->SetName("StarManager");
  for (const auto& star : myCollectedStars) {
    vemo::CXmlNode* data = vemo::CXmlNode::CreateNode();
    data->SetName("StarData");
    WriteTextAttribute(data, "id", star.first);
    data->AddAttribute("value", vemo::CAnyContainer(star.second ? 1 : 0));
    element->AddChild(data);
  }
  return element;
}

}  // namespace tazzle
