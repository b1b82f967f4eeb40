#pragma once
// A fixture whose `temp` is a folder of the test's own, removed with everything in it when the test ends.

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace test_support {

struct TempFolderTest : ::testing::Test {
    TempFolder temp{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

}  // namespace test_support
