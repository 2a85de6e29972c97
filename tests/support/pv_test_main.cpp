// Every test program runs headless: SDL's dummy video and audio drivers, so
// that tests pass on a machine with no display and no sound card.
#include <gtest/gtest.h>

#include "rl_test.h"

int main(int argc, char **argv) {
    RLT_SetHeadless(true);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
