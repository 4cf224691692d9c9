// Self-check of the high-score table: twelve scores offered to a table of ten,
// written to a file, and read back into a new table.
#include <string>
#include <utility>
#include <vector>

#include "vemo/gameutils/highscore/highscoredata.h"
#include "vemo/io/userfolders.h"
#include "vemo/tester/tester.h"
#include "vemo/xml/xmlfile.h"

namespace vemo {
namespace test {

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

Entries EntriesOf(const CHighScoreData& table) {
  Entries entries;
  for (int i = 0; i < table.GetSize(); ++i) entries.emplace_back(table.GetName(i), table.GetScore(i));
  return entries;
}

}  // namespace

int CHighScoreDataTest() {
  tester::CCheck check;
  // Written to the per-user temporary folder, never into the installed game.
  const std::string fileName = GetTempPath("chighscore_test.xml");
  const std::pair<int, int> offers[] = {{3, 9998}, {2, 9999},  {10, 9991}, {4, 9997},
                                        {6, 9995}, {5, 9996},  {1, 10000}, {11, 9991},
                                        {7, 9994}, {9, 9992},  {8, 9993},  {12, 9991}};
  Entries written;
  {
    CHighScoreData table;
    table.Resize(10);
    for (const auto& offer : offers) table.AddScore("player" + std::to_string(offer.first), offer.second);
    written = EntriesOf(table);
    check.Expect(XmlSaveToFile(&table, fileName, "Highscore"));
  }
  check.Expect(written.size() == 10 && written.front() == Entries::value_type("player1", 10000));
  for (std::size_t i = 1; i < written.size(); ++i)
    check.Expect(written[i - 1].second >= written[i].second);
  {
    CHighScoreData table;
    XmlLoadFromFile(&table, fileName);
    check.Expect(EntriesOf(table) == written);
  }
  return check.Result();
}

namespace {
const tester::CTester s_highScoreDataTest(&CHighScoreDataTest, "CHighScoreDataTest",
                                          VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
