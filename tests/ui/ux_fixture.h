// A window with the shipped interface assets and the popup loaded, a fixed
// frame time, and scripted input for the toolkit's tests.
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

// Input queued so far takes effect now, as at the end of a frame.
void poll();
void mouse_to(Vector2 p);
void mouse_button(bool down);
void key(int key, bool down);

// A tree freed with the object.
struct Tree {
    ButtonGroup *root = nullptr;
    Tree() = default;
    Tree(std::size_t children, std::size_t buttons, UX_build_callback build) {
        UX_button_groups_start(&root, children, buttons, build);
    }
    ~Tree() { UX_button_groups_free(root); }
    Tree(const Tree &) = delete;
    Tree &operator=(const Tree &) = delete;
};

} // namespace uxfx
