// The map hints' records: CMapTutorialData is one "MapHint" element of
// "data/tutorials/map_hints.xml" (the level file and star count it is meant
// for, how the two are combined, and its pages), CMapTutorialPage one of its
// "TutorialPage" children:
//
//   <MapHint level_filename="data/levels/a.xml" star_amount="0" operator_and_or="2">
//     <TutorialPage image_filename="data/tutorials/p.xml" event_trigger="event_none"
//                   timeout="6000" use_timeout="1" allow_mouseovers="0"/>
//   </MapHint>
//
// Attributes that are missing leave their field as it was; a record made for
// reading has star count and operator 0, so a hint without them never starts.
// Main thread only.
#pragma once

#include <list>
#include <string>

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class CMapTutorialPage {
 public:
  // Two-way binding of one "TutorialPage" element. The trigger is read by its
  // exact name; any other text gives 0 ("event_none").
  void Serialize(vemo::CXmlSerializer* serializer);

  std::string imageFile;
  int eventTrigger = 0;
  unsigned int timeout = 0;
  bool useTimeout = false;
  // Kept with the page; nothing on the map consults it.
  bool allowMouseOvers = false;
};

class CMapTutorialData {
 public:
  // Two-way binding of one "MapHint" element: its three attributes, then its
  // "TutorialPage" children in order (others are skipped when reading).
  void Serialize(vemo::CXmlSerializer* serializer);

  std::list<CMapTutorialPage> pages;
  std::string levelFile;
  int starAmount = 0;
  // 1: the level file or the star count matches; 2: both; else never.
  int operatorAndOr = 0;
};

}  // namespace tazzle
