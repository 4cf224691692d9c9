// CMapHints: the hint records of "data/tutorials/map_hints.xml", the one map
// tutorial they start and the hint text shown over the map. The level map
// object makes one for its lifetime (filled from the file at once through
// vemo::XmlLoadFromFile) and shares it with the map screen through a handle.
// When the screen is built it calls StartHintFor with the map's current level
// file and the player's total star count: the first record that fits starts
// a new tutorial. A record fits with operator 1 when the level file or the
// star count is exactly its own, with operator 2 when both are, and never
// otherwise. The screen steps the tutorial (UpdateTutorial), passes it island
// selections (1) and boat clicks (2) through OnTutorialEvent, and closing the
// map calls Reset.
//
// Only plain values cross into this class (a file name, a star count, an
// event number), so it needs nothing of the map's own classes. Picture names
// pass the confined-name check when their page is due. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/map/cmaptutorialdata.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo {
class CSprite;
class CXmlSerializer;
}  // namespace vemo

namespace tazzle {

class CMapTutorial;

class CMapHints {
 public:
  static constexpr char kHintsFile[] = "data/tutorials/map_hints.xml";
  static constexpr char kHintTextFile[] = "data/tutorials/text_map_hint.xml";

  CMapHints();
  ~CMapHints();

  CMapHints(const CMapHints&) = delete;
  CMapHints& operator=(const CMapHints&) = delete;

  // Reading drops every record and takes each "MapHint" child in order;
  // writing gives one "MapHint" per record.
  void Serialize(vemo::CXmlSerializer* serializer);

  // Makes the hint text anew (hidden, fixed on the screen) and starts the
  // tutorial of the first fitting record; with none the runner stays as it is.
  void StartHintFor(const std::string& levelFile, int starCount);
  void UpdateTutorial();
  void OnTutorialEvent(int event);
  // Shows the text and pauses the tutorial; an empty text hides it instead.
  void ShowHint(const std::string& text);
  // Hides the text and resumes the tutorial.
  void HideHint();
  // Lets the hint text and the tutorial go.
  void Reset();

  CMapTutorial* GetRunner() const { return myRunner.get(); }
  vemo::CSprite* GetTextSprite() const { return myTextSprite.Get(); }
  const std::vector<CMapTutorialData>& GetHints() const { return myHints; }

 private:
  vemo::CSmartPtr<vemo::CSprite> myTextSprite;
  std::unique_ptr<CMapTutorial> myRunner;
  std::vector<CMapTutorialData> myHints;
};

}  // namespace tazzle
