// The menu through the real frame loop: the game started on its title, with
// helpers to reach the lists, read rows and read the drawn frame back, and
// packs of the tests' own levels in place of the shipped one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "raylib.h"
#include "ui/ux_buttons.h"

namespace pvgame {

// Raw level data of a level in the text form; an empty result when it does not parse.
std::vector<std::uint8_t> level_raw(const std::string &text);
// A walled room with only the player, at row 13 and the given column, and the
// exit at row 13, column 18: a level told apart by where its player stands.
std::string player_room(int col);

// Writes data/<file>, a pack of these levels; returns the pack's checksum.
std::uint32_t write_pack(const std::string &file, const std::string &name,
                         const std::vector<std::vector<std::uint8_t>> &levels);

// The catalogue as the menu would find it holding the packs of these files in
// data/, in this order, whatever their names (the shipped game takes one).
void use_catalogue(const std::vector<std::string> &files);

class MenuScreen : public Game {
  protected:
    // Started, with the first frame (which enters the menu) run.
    void SetUp() override;
    void TearDown() override;
    // These levels as the built-in pack, accepted by the game.
    void use_pack(const std::vector<std::vector<std::uint8_t>> &levels);
    static ButtonGroup &level_row(std::size_t i);
    static ButtonGroup &pack_row(std::size_t i);
    static const Button &title_button(std::size_t i);
    // Indices of the level rows shown, top first (rows page from the top).
    static std::vector<std::size_t> shown_rows();
    static bool cursor_at(Vector2 p);
    // Play on the title (focused when the menu opens) with one pack: the level list.
    void open_level_list();
    // Moves the mouse and runs the frames until the menu has seen it.
    void point_at(float x, float y);
    // Pixels of one colour in a window rectangle of the last frame.
    static int count_colour(Color c, int x0, int y0, int x1, int y1);
    // Whether the interface-green pixels of the last frame inside `area` are
    // exactly those of `text` drawn alone at `at` in font2 at `size`.
    testing::AssertionResult shows_text(const char *text, Vector2 at, float size, Rectangle area);
};

// The top row's Play button, where keyboard focus rests in a list.
inline constexpr Vector2 TOP_ROW_PLAY = {1245, 136};
inline constexpr Vector2 TITLE_PLAY = {163, 389};
// A list row, its height and the step between rows, in window pixels.
inline constexpr Vector2 LIST_AT = {1012, 76};
inline constexpr float ROW_STEP = 135;

} // namespace pvgame
