// The editor screen run through the real frame loop, headless, with the
// shipped assets, a pack written into the test's data folder and loaded into
// lp as the menu would, and scripted mouse and keys.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pv_test.h"
#include "raylib.h"

namespace pvedit {

inline constexpr const char *kPackFile = "test.lvp";
inline constexpr const char *kPackPath = "data/test.lvp";

// Where the editor's controls are on screen: the centre of each, from the
// documented layout.
Vector2 tool_button(std::uint8_t id);
Vector2 tile_button(std::uint8_t code);
Vector2 object_button(std::uint8_t tool);
Vector2 list_button(std::uint8_t id);
// The button `id` of the k-th row shown in the level list.
Vector2 row_button(int shown_row, std::uint8_t id);
Vector2 cell_centre(int row, int col);
// The popup's buttons: the first, or the first and second of two.
Vector2 popup_single_button();
Vector2 popup_first_of_two();
Vector2 popup_second_of_two();

// The file bytes of a pack of the given level texts.
std::vector<std::uint8_t> pack_file(const std::vector<std::string> &levels,
                                    const std::string &name = "Test pack",
                                    const std::string &author = "Tester");
// A level text named `name` (an empty walled room unless objects are given).
std::string named_level(const std::string &name, const std::string &objects = "");

class EditorScreen : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the pack to data/test.lvp, accepts it into lp as the menu does
    // and asks for the editor; runs the frame that enters it.
    void open(const std::vector<std::string> &levels, const std::string &name = "Test pack",
              const std::string &author = "Tester");
    void frame(int n = 1);
    // A click: press over p, let go there, and the frame that sees the release.
    void click(Vector2 p);
    void move(Vector2 p);
    void mouse_down();
    void mouse_up();
    void tap(int key);
    void type(const std::string &text);
    // Clears the popup's text field with backspaces.
    void clear_field();
    // The names of lp's entries, in order, joined with ",".
    std::string entry_names() const;
    // The title of every level row shown in the list, joined with ",".
    std::string shown_rows() const;
    // The verdict in the message panel, its lines joined with a space.
    std::string verdict_shown() const;
    // Runs frames until the panel no longer says "STILL THINKING".
    std::string verdict_settled();

    pvtest::TempDir dir_;
};

} // namespace pvedit
