// A window with the shipped interface assets loaded, a fixed frame time and
// helpers that script input frame by frame, for the toolkit's tests.
#pragma once

#include <gtest/gtest.h>

#include "pv_test.h"
#include "raylib.h"
#include "ui/ux_buttons.h"

namespace uxfx {

inline constexpr float kFrameSeconds = 1.0f / 64.0f;

class Toolkit : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    pvtest::TempDir dir;
};

// Presents an empty frame, so that input queued before it is polled at its end.
void next_frame();
// The mouse moved to p, seen from the next frame on.
void mouse_to(Vector2 p);
void mouse_button(bool down);
void key(int key, bool down);
// A key pressed for one frame and let go in the next.
void tap(int key);

// A one-group tree: the root holds `count` buttons built from the rows.
struct ButtonRow {
    const char *label;
    std::uint8_t id;
    std::uint8_t type;
    Vector2 position;
};

} // namespace uxfx
