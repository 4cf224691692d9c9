/*
 * Keeps the scores in a vector sorted from highest to lowest. AddScore is the one way a score gets
 * in, whether from a caller or from a file, so the order holds for both. Writing stores a checksum
 * beside each entry; reading sets the size first, then recomputes each checksum and offers the
 * matching entries to AddScore. Places start at score 0 and are filled only by higher scores, so
 * no stored score is negative.
 */
#include "vemo/gameutils/highscore/highscoredata.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace vemo {

namespace {

// Mixed into every checksum. Changing any of these three makes every saved
// table unreadable.
constexpr uint32_t kTableConstant = 0x5A17C0DEu;
constexpr uint32_t kShiftStep = 5;
constexpr double kScoreFactor = 1.6180339887;

const char kScoreElement[] = "ScoreElement";

struct CEntry {
  int32_t score = 0;
  std::string name;
};

// All arithmetic in unsigned 32 bits, so that it wraps instead of overflowing.
int32_t Checksum(uint32_t tableConstant, const std::string& name, int32_t score) {
  uint32_t nameSum = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Going through int8_t gives the same sum whether the platform's char is signed or not: byte
    // 0xE9 becomes 0xFFFFFFE9 either way.
    const uint32_t character =
        static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(name[i])));
    // The shifts run 5, 10, up to 30 for the sixth character, then 35 % 32 = 3. Shifting a 32-bit
    // value by 32 or more would be undefined.
    const uint32_t shift = static_cast<uint32_t>((kShiftStep * (i + 1)) % 32);
    nameSum += character << shift;
  }
  // Needs 64 bits: the largest int score times the factor is about 3.47 billion, more than int32_t
  // holds. A score of 100 gives 161.
  const int64_t scaled =
      static_cast<int64_t>(std::floor(static_cast<double>(score) * kScoreFactor));
  const uint32_t scoreTerm = ~static_cast<uint32_t>(scaled) * static_cast<uint32_t>(score);
  return static_cast<int32_t>(scoreTerm ^ tableConstant ^ nameSum);
}

}  // namespace

class CHighScoreData::CHighScoreDataImpl {
 public:
  void Serialize(CXmlSerializer* serializer);

  uint32_t tableConstant = kTableConstant;
  std::vector<CEntry> entries;
};

CHighScoreData::CHighScoreData() : m_impl(new CHighScoreDataImpl) {}

CHighScoreData::~CHighScoreData() {
  delete m_impl;
}

int CHighScoreData::GetSize() const {
  return static_cast<int>(m_impl->entries.size());
}

// Shrinking cuts off the lowest scores. Growing appends nameless entries of score 0, which keeps
// the order because no stored score is below 0.
void CHighScoreData::Resize(unsigned int count) {
  m_impl->entries.resize(count);
}

void CHighScoreData::AddScore(const std::string& name, int score) {
  std::vector<CEntry>& entries = m_impl->entries;
  if (entries.empty() || score <= entries.back().score) return;
  std::size_t position = entries.size() - 1;
  // Moves lower scores down one place, overwriting the last. Offering 45 to 50, 40, 30 drops 30,
  // moves 40 to the end and puts 45 between. The strict comparison stops below an equal score.
  while (position > 0 && entries[position - 1].score < score) {
    entries[position] = entries[position - 1];
    --position;
  }
  entries[position].score = score;
  entries[position].name = name;
}

std::string CHighScoreData::GetName(int index) const {
  if (index < 0 || index >= GetSize()) return std::string();
  return m_impl->entries[static_cast<std::size_t>(index)].name;
}

int CHighScoreData::GetScore(int index) const {
  if (index < 0 || index >= GetSize()) return 0;
  return m_impl->entries[static_cast<std::size_t>(index)].score;
}

void CHighScoreData::Serialize(CXmlSerializer* serializer) {
  if (serializer == nullptr) return;
  if (serializer->mode != CXmlSerializer::kWrite && serializer->mode != CXmlSerializer::kRead)
    return;
  // On reading this only sets the size; it must come before the loop below, since AddScore drops
  // everything offered to an empty table.
  m_impl->Serialize(serializer);
  if (serializer->mode != CXmlSerializer::kRead) return;

  // The entries are offered through AddScore, which needs the outer table.
  const CXmlNode* current = serializer->currentNode;
  for (int i = 0; i < current->GetChildCount(); ++i) {
    const CXmlNode* child = current->GetChild(i);
    if (child->GetName() != kScoreElement || !child->HasAttribute("name") ||
        !child->HasAttribute("score") || !child->HasAttribute("checksum"))
      continue;
    const std::string name = child->GetAttribute("name")->Get<std::string>();
    const int score = child->GetAttribute("score")->Get<int>();
    const int checksum = child->GetAttribute("checksum")->Get<int>();
    if (Checksum(m_impl->tableConstant, name, score) == checksum) AddScore(name, score);
  }
}

void CHighScoreData::CHighScoreDataImpl::Serialize(CXmlSerializer* serializer) {
  CXmlNode* current = serializer->currentNode;
  if (serializer->mode == CXmlSerializer::kWrite) {
    current->AddAttribute("size", CAnyContainer(static_cast<int>(entries.size())));
    for (const CEntry& entry : entries) {
      serializer->BeginNode(kScoreElement);
      serializer->currentNode->AddAttribute("name", CAnyContainer(entry.name));
      serializer->currentNode->AddAttribute("score", CAnyContainer(static_cast<int>(entry.score)));
      serializer->currentNode->AddAttribute(
          "checksum",
          CAnyContainer(static_cast<int>(Checksum(tableConstant, entry.name, entry.score))));
      serializer->EndNode(kScoreElement);
    }
  } else if (serializer->mode == CXmlSerializer::kRead) {
    // Without a "size" attribute the table keeps the size it has.
    long size = static_cast<long>(entries.size());
    if (current->HasAttribute("size")) size = current->GetAttribute("size")->Get<long>();
    if (size < 0) size = 0;
    if (size > kMaxSize) size = kMaxSize;
    entries.resize(static_cast<std::size_t>(size));
  }
}

}  // namespace vemo
