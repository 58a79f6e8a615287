// The main of the tests that give up on attaches: they end as the program ends.
#include <gtest/gtest.h>

#include "support/EndTestProcess.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    endTestProcess(RUN_ALL_TESTS());
}
