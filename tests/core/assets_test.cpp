#include <gtest/gtest.h>

#include "common/assets.h"

// Both an unknown asset path and an empty text path find nothing.
TEST(Assets, UnknownPathIsAbsent) {
    EXPECT_FALSE(hueloom::assets::find("no/such/asset.bin").has_value());
    EXPECT_FALSE(hueloom::assets::findText("").has_value());
}
