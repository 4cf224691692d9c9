// Self-check of the text sprite's XML form: a default text sprite written to
// a file under the root "TextSprite".
#include <string>

#include "vemo/gfx/textsprite.h"
#include "vemo/io/userfolders.h"
#include "vemo/tester/tester.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace vemo {
namespace test {

int CTextSpriteTest() {
  tester::CCheck check;
  // Written to the per-user temporary folder, never into the installed game.
  const std::string fileName = GetTempPath("textsprite.xml");
  {
    CTextSprite sprite;
    check.Expect(XmlSaveToFile(&sprite, fileName, "TextSprite"));
  }
  CXmlNode* root = XmlParseFileToTree(fileName);
  check.Expect(root != nullptr && root->GetName() == "TextSprite");
  CXmlNode::DeleteNode(root);
  return check.Result();
}

namespace {
const tester::CTester s_textSpriteTest(&CTextSpriteTest, "CTextSpriteTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
