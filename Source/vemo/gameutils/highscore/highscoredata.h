// CHighScoreData: a table of best scores with a fixed number of entries (a
// name and an int score each), kept in descending order of score, with a
// two-way XML binding in which every entry carries a checksum of its name and
// score. On reading, an entry whose checksum does not match is dropped.
//
// What a caller must know:
// - A new table has no places: Resize it before offering scores. AddScore
//   never changes the size; a score equal to ones in the table goes below them.
// - Reading a file first sets the size from its "size" attribute (clamped to
//   0..kMaxSize, so a damaged file cannot make a huge table), then offers the
//   file's entries: read into a table of empty entries to get the file back.
#pragma once

#include <string>

#include "vemo/xml/xmlserializer.h"

namespace vemo {

class CHighScoreData {
 public:
  // The largest size a file may set.
  static constexpr int kMaxSize = 10000;

  CHighScoreData();
  ~CHighScoreData();

  int GetSize() const;
  void Resize(unsigned int count);
  void AddScore(const std::string& name, int score);
  // The index must be below GetSize().
  std::string GetName(int index) const;
  int GetScore(int index) const;

  void Serialize(CXmlSerializer* serializer);

  class CHighScoreDataImpl;

 private:
  CHighScoreData(const CHighScoreData&) = delete;
  CHighScoreData& operator=(const CHighScoreData&) = delete;

  CHighScoreDataImpl* m_impl;
};

}  // namespace vemo
