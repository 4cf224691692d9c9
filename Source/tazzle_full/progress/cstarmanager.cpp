/*
 * Keeps a map from star key to a collected flag and, apart from it, a number of solution stars;
 * the star total is the sum of both. Serialize passes the current element to Read or WriteInto,
 * which handle the flags alone, while UpdateSolutionStars obtains the other number afresh in each
 * run.
 */
#include "tazzle_full/progress/cstarmanager.h"

#include <climits>

#include "tazzle_full/progress/solutionsummary.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/io/casttostring.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

std::string CStarManager::MakeStarKey(const std::string& levelFile, int index) {
  return vemo::StringToLower(levelFile) + "_s" + vemo::CastToString<int>(index);
}

void CStarManager::SetStarCollected(const std::string& levelFile, int index) {
  myCollectedStars[MakeStarKey(levelFile, index)] = true;
}

bool CStarManager::IsStarCollected(const std::string& levelFile, int index) const {
  const auto found = myCollectedStars.find(MakeStarKey(levelFile, index));
  // A key can be present with false, as after reading the value "0", so finding it is not enough.
  return found != myCollectedStars.end() && found->second;
}

bool CStarManager::HasCollectedStars() const {
  for (const auto& star : myCollectedStars)
    if (star.second) return true;
  return false;
}

bool CStarManager::RecordCollectedStar(const std::string& levelFile, int index) {
  if (levelFile.empty() || levelFile == kPlaybackLevel || IsStarCollected(levelFile, index))
    return false;
  SetStarCollected(levelFile, index);
  return true;
}

int CStarManager::GetStarCount(bool recount) {
  int count = 0;
  for (const auto& star : myCollectedStars) count += star.second ? 1 : 0;
  // Runs before the sum, so the result includes the fresh count: 4 collected and 3 counted give 7.
  // Being the first count, it opens no box.
  if (recount && !mySolutionStarsCounted) UpdateSolutionStars();
  return count + mySolutionStars;
}

bool CStarManager::UpdateSolutionStars() {
  const int counted = CountSolutionStars();
  // The first count of a run finds the stars earned in earlier runs: only
  // growth after it is news.
  const bool grew = mySolutionStarsCounted && counted > mySolutionStars;
  // The comparison above needs the old count and flag, so they are replaced only now. Successive
  // counts of 3, 5, 4 and 5 return false, true, false and true, because a drop lowers the number
  // compared next.
  mySolutionStars = counted;
  mySolutionStarsCounted = true;
  if (grew) RunConsoleCommand("Game::OpenPopUp(popup_newstarbox)");
  return grew;
}

void CStarManager::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  if (serializer->IsReading()) {
    Read(serializer->currentNode);
    return;
  }
  if (serializer->IsWriting()) WriteInto(serializer->currentNode);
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
    // emplace leaves an existing key alone, which makes the first element win. Any value but 0
    // means collected, so "7" is later written back as "1".
    myCollectedStars.emplace(key, value != 0);
  }
  // Passing false keeps loading from starting a solution count; solution stars counted earlier are
  // still included.
  myStarsAtLoad = GetStarCount(false);
}

vemo::CXmlNode* CStarManager::Write() const {
  vemo::CXmlNode* element = vemo::CXmlNode::CreateNode();
  element->SetName("StarManager");
  WriteInto(element);
  return element;
}

void CStarManager::WriteInto(vemo::CXmlNode* element) const {
  // Keys whose flag is false are written as well, so they survive the next load.
  for (const auto& star : myCollectedStars) {
    vemo::CXmlNode* data = vemo::CXmlNode::CreateNode();
    data->SetName("StarData");
    WriteTextAttribute(data, "id", star.first);
    data->AddAttribute("value", vemo::CAnyContainer(star.second ? 1 : 0));
    element->AddChild(data);
  }
}

}  // namespace tazzle
