#include <gtest/gtest.h>

#include <string>

#include "confirm/Placement.h"
#include "support/RowName.h"

namespace {

struct OffsetCase {
    const char* name;
    Extent desktop;
    Offset offset;
};

class CentredOffsetTest : public testing::TestWithParam<OffsetCase> {};

TEST_P(CentredOffsetTest, HalvesTowardsZeroAndNeverGoesNegative) {
    const Offset offset = centredOffset(GetParam().desktop, {345, 396});
    EXPECT_EQ(offset.x, GetParam().offset.x);
    EXPECT_EQ(offset.y, GetParam().offset.y);
}

INSTANTIATE_TEST_SUITE_P(
    Placement, CentredOffsetTest,
    testing::Values(OffsetCase{"FullHd", {1920, 1080}, {787, 342}},
                    OffsetCase{"OddRemainderDropped", {1921, 1081}, {788, 342}},
                    OffsetCase{"TwoMonitorsSideBySide", {3840, 1080}, {1747, 342}},
                    OffsetCase{"OnePixelSmallerThanTheWindow", {344, 395}, {0, 0}},
                    OffsetCase{"MuchSmallerThanTheWindow", {200, 100}, {0, 0}}),
    testsupport::RowName());

}  // namespace
