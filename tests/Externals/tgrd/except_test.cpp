// The error classes: codes, kind names and the printed form.
#include <gtest/gtest.h>

#include <memory>

#include "impl/exceptfile.h"
#include "impl/exceptinter.h"
#include "impl/exceptmem.h"
#include "tgridtesting.h"

namespace {

// The three classes share the Except interface, so one loop can check them. The printed text is
// compared whole, which makes the four-space indent, the separators and the final newline part of
// the expectation.
TEST(Except, EachClassPrintsWhereAndWhat) {
  struct Case {
    std::unique_ptr<Except> e;
    int code;
    const char* kind;
    const char* printed;
  };
  Case cases[] = {
      {std::make_unique<ExceptInter>("Flat triangle !!!", kTGrdSourceFile, 905), 104, "INTERNAL",
       "FILE:Externals/tgrd/src/impl/tgrid - LINE:905;\n    INTERNAL: Flat triangle !!!\n"},
      {std::make_unique<ExceptMem>("allocation error: 'ptri = MGNEW TGrdTri'", kTGrdSourceFile,
                                   878),
       103, "MEM",
       "FILE:Externals/tgrd/src/impl/tgrid - LINE:878;\n"
       "    MEM: allocation error: 'ptri = MGNEW TGrdTri'\n"},
      {std::make_unique<ExceptFile>("cannot open", "cavity.plt", "a/b", 7), 101, "FILE",
       "FILE:a/b - LINE:7;\n    FILE: cannot open 'cavity.plt'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(c.e->Code(), c.code);
    EXPECT_STREQ(c.e->Kind(), c.kind);
    EXPECT_EQ(tgrd_test::Written([&](std::FILE* out) { c.e->Print(out); }), c.printed);
  }
}

}  // namespace
