/*
 * Pins the exact version text, which a version change must update.
 */
#include <gtest/gtest.h>

#include <string>

#include "vemo/version.h"

TEST(Version, TextNamesTheEngineAndItsVersion) {
  EXPECT_EQ(std::string(vemo::GetVersionText()), "Vemo version 0.3.0");
}
