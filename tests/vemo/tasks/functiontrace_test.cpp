// The call-trace scope object brackets what is logged inside it.
#include "vemo/tasks/functiontrace.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "vemo/io/temphome.h"
#include "vemo/utils/log/log.h"

namespace vemo {
namespace {

TEST(FunctionTrace, WritesDebugLinesAroundAnIndentedGroup) {
  vemo_test::CTempHome home;
  {
    // The inner block ends the trace before "after" is logged. Its destructor writes the closing
    // tag and takes the indentation back, so "inside" is shifted by two spaces and "after" is not.
    CFunctionTrace trace("Load");
    *CLog::GetSingletonPtr() << "inside" << std::endl;
  }
  *CLog::GetSingletonPtr() << "after" << std::endl;
  const std::string log = vemo_test::ReadFile(home.Path() + "/.Tazzle/log.txt");
  EXPECT_NE(log.find("(d) <Load> [TRACE]\n( )   inside\n(d) </Load> [TRACE]\n( ) after\n"),
            std::string::npos)
      << log;
}

}  // namespace
}  // namespace vemo
