// The level screen run by the real frame loop in a headless window, with the
// shipped pictures, fonts and levelpack copied into a temporary directory, a
// stand-in menu (the menu is not built yet) and read-back of what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pv_test.h"
#include "raylib.h"

namespace lvfx {

inline constexpr float kFrameSeconds = 1.0f / 60.0f;

// Frames the stand-in menu has run since the fixture started.
extern int menu_frames;

class LevelScreen : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the shipped pack (data/levels.lvp) into lp.
    void load_shipped_pack();
    // Loads the level texts as the pack "test.lvp" into lp.
    void load_pack(const std::vector<std::string> &levels);
    // Requests level `index` of lp and runs the frame that enters it.
    void enter_level(int index);
    // One pass of the frame loop; input queued before it is seen by the next one.
    void frame();
    void frames(int n);

    pvtest::TempDir dir;
};

// A walled 15 x 20 room in the level text form with grid rows replaced by
// number and the given object lines.
std::string room(std::vector<std::pair<int, const char *>> rows, const std::string &objects);

// The last presented frame with its source pictures, for comparing what was
// drawn with the picture it came from.
class Shot {
  public:
    Shot();
    ~Shot();
    Shot(const Shot &) = delete;
    Shot &operator=(const Shot &) = delete;
    Color at(int x, int y) const;
    // Every opaque pixel of `source` in picture `path`, drawn three times its
    // size at `dest` (upside down with flip_y, mirrored with flip_x), shows
    // exactly in this frame. Reports the first differing pixel otherwise.
    testing::AssertionResult shows(const char *path, Rectangle source, Vector2 dest,
                                   bool flip_y = false, bool flip_x = false) const;
    // The background picture shows unchanged over the rectangle.
    testing::AssertionResult shows_background(Rectangle area) const;
    // How many pixels inside the rectangle have exactly this colour.
    int count(Rectangle area, Color color) const;

  private:
    Image frame_;
};

// A source rectangle of the sprite atlas.
inline Rectangle sprite(int col, int row) {
    return Rectangle{16.0f * col, 16.0f * row, 16.0f, 16.0f};
}
inline Rectangle digit(int d) { return Rectangle{12.0f * d, 0.0f, 12.0f, 18.0f}; }

} // namespace lvfx
