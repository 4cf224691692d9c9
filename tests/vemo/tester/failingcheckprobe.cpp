// A test build of the program with one more self-check, registered between
// the engine's own, that always fails: the self-check run under CTest must
// see its failure lines and the failing verdict.
#include "support/testprogram.h"
#include "vemo/tester/tester.h"

namespace {

int DeliberateFailure() { return 1; }

const vemo::tester::CTester s_deliberateFailure(&DeliberateFailure, "DeliberateFailure",
                                                VEMO_SOURCE_FILE);

}  // namespace

int main(int argc, char** argv) { return vemo_test::RunTestProgram(argc, argv); }
