// The archive panel of the lists, through the real frame loop: the map of the
// row in focus (the top row while the keyboard scrolls, the row under the
// pointer), "LOCKED" for a locked level, the best count of a won one, and a
// pack's first level in the pack lists. The fixture levels differ only in
// the player's column, which the panel must show.
#include <cstring>
#include <string>
#include <vector>

#include "app/game.h"
#include "data/levelpack.h"
#include "menu/menu.h"
#include "menu/menu_preview.h"
#include "menu_fixture.h"
#include "raylib.h"
#include "rl_test.h"
#include "ui/ux_assets.h"

namespace pvgame {
namespace {

// Window pixels of one map cell: the map's six pixels, three times.
constexpr int CELL = 18;
constexpr Rectangle MAP = M_PREVIEW_MAP_AREA;
constexpr float PANEL_TEXT = 38.4f;
constexpr Vector2 BEST_AT = {558, 507};
constexpr Rectangle BEST_AREA = {550, 500, 300, 45};
constexpr Color PLAYER_WHITE = {255, 255, 255, 255};

// Level i of a fixture pack: its player in column `first + 2 i`.
std::vector<std::vector<std::uint8_t>> rooms(int count, int first = 1) {
    std::vector<std::vector<std::uint8_t>> levels;
    for (int i = 0; i < count; i++)
        levels.push_back(level_raw(player_room(first + 2 * i)));
    return levels;
}

class Preview : public MenuScreen {
  protected:
    // The map column of the player drawn in the panel, -1 when none is.
    static int player_column() {
        Image img = RLT_GetFrameImage();
        const Color *px = static_cast<const Color *>(img.data);
        int left = -1;
        for (int y = static_cast<int>(MAP.y); y < static_cast<int>(MAP.y + MAP.height); y++)
            for (int x = static_cast<int>(MAP.x); x < static_cast<int>(MAP.x + MAP.width); x++) {
                const Color &p = px[y * img.width + x];
                if (p.r == 255 && p.g == 255 && p.b == 255 && (left < 0 || x < left)) left = x;
            }
        UnloadImage(img);
        return left < 0 ? -1 : (left - static_cast<int>(MAP.x)) / CELL;
    }
    static int best_green() {
        return count_colour(INTERFACE_GREEN, static_cast<int>(BEST_AREA.x),
                            static_cast<int>(BEST_AREA.y),
                            static_cast<int>(BEST_AREA.x + BEST_AREA.width),
                            static_cast<int>(BEST_AREA.y + BEST_AREA.height));
    }
    // "LOCKED", centred in the map's place.
    testing::AssertionResult shows_locked() {
        Vector2 size = MeasureTextEx(font2, "LOCKED", PANEL_TEXT, 0);
        Vector2 at = {MAP.x + (MAP.width - size.x) / 2, MAP.y + (MAP.height - size.y) / 2};
        return shows_text("LOCKED", at, PANEL_TEXT, MAP);
    }
    // The middle of row k of the page, away from its Play button.
    void point_at_row(int k) { point_at(LIST_AT.x + 100, LIST_AT.y + ROW_STEP * float(k) + 30); }
};

// Two won, one open, the rest locked; the list opens on the open one.
TEST_F(Preview, KeyboardScrollingShowsTheTopRow) {
    use_pack(rooms(7));
    write_savegame({7, 12});
    open_level_list();
    struct ScrollCase {
        int key; // 0: none, the list as it opens
        std::size_t top;
        const char *best; // nullptr: not won
        bool locked;
    };
    const ScrollCase cases[] = {
        {0, 2, nullptr, false},
        {KEY_UP, 1, "BEST: 012", false},
        {KEY_UP, 0, "BEST: 007", false},
        {KEY_UP, 6, nullptr, true},
        {KEY_UP, 5, nullptr, true},
        {KEY_DOWN, 6, nullptr, true},
        {KEY_DOWN, 0, "BEST: 007", false},
    };
    for (const ScrollCase &c : cases) {
        if (c.key != 0) tap(c.key);
        SCOPED_TRACE("top row " + std::to_string(c.top));
        ASSERT_EQ(menu_level_offset, c.top);
        EXPECT_EQ(M_preview_row, c.top);
        if (c.locked) {
            EXPECT_EQ(player_column(), -1) << "no map";
            EXPECT_TRUE(shows_locked());
            frame();
        } else {
            EXPECT_EQ(player_column(), 1 + 2 * static_cast<int>(c.top));
        }
        if (c.best != nullptr) {
            EXPECT_TRUE(shows_text(c.best, BEST_AT, PANEL_TEXT, BEST_AREA));
            frame();
        } else {
            EXPECT_EQ(best_green(), 0);
        }
    }
}

// The pointer over a row focuses it; off the rows the last focused row keeps
// the panel while it is shown; the keyboard brings the focus back on top.
TEST_F(Preview, PointerFocusesTheRowUnderIt) {
    use_pack(rooms(7));
    write_savegame({1, 1, 1, 1, 1, 1, 1});
    open_level_list();
    for (int i = 0; i < 6; i++)
        tap(KEY_DOWN); // from the last level on top, wrapped round to the first
    ASSERT_EQ(menu_level_offset, 5);
    tap(KEY_UP);
    tap(KEY_UP);
    tap(KEY_UP);
    ASSERT_EQ(menu_level_offset, 2);
    struct PointCase {
        const char *where;
        Vector2 at;
        std::size_t row;
    };
    const PointCase cases[] = {
        {"second row", {LIST_AT.x + 100, LIST_AT.y + ROW_STEP + 30}, 3},
        {"fourth row, at its right end", {LIST_AT.x + 308, LIST_AT.y + 3 * ROW_STEP + 119}, 5},
        {"the gap under it", {LIST_AT.x + 100, LIST_AT.y + 3 * ROW_STEP + 125}, 5},
        {"the map", {300, 400}, 5},
        {"first row", {LIST_AT.x + 1, LIST_AT.y + 1}, 2},
        {"the Back button", {150, 680}, 2},
    };
    for (const PointCase &c : cases) {
        SCOPED_TRACE(c.where);
        point_at(c.at.x, c.at.y);
        EXPECT_EQ(M_preview_row, c.row);
        EXPECT_EQ(player_column(), 1 + 2 * static_cast<int>(c.row));
    }
    point_at_row(4);
    ASSERT_EQ(M_preview_row, 6u);
    tap(KEY_DOWN);
    EXPECT_EQ(M_preview_row, 3u) << "the keyboard's new top row";
    EXPECT_EQ(player_column(), 7);
    // The mouse's Down button scrolls the page under a pointer that rests on
    // the button, over no row: the focused row stays while it is shown.
    click(1362 + 5, 690 + 5);
    ASSERT_EQ(menu_level_offset, 4);
    EXPECT_EQ(M_preview_row, 4u) << "row 3 scrolled away: the top row";
}

// The map is made when its row comes into focus, not every frame; a locked
// row makes none; leaving the list leaves no map behind.
TEST_F(Preview, MapIsMadeOnceWhenTheFocusMoves) {
    use_pack(rooms(7));
    write_savegame({3, 3, 3});
    const int textures = RLT_CountLoadedTextures();
    const std::uint32_t opened = M_preview_made;
    open_level_list();
    EXPECT_EQ(M_preview_made, opened + 1);
    EXPECT_EQ(RLT_CountLoadedTextures(), textures + 1);
    for (int i = 0; i < 3; i++)
        tap(KEY_UP);
    ASSERT_EQ(M_preview_row, 0u);
    const std::uint32_t made = M_preview_made;
    for (int i = 0; i < 20; i++)
        frame();
    point_at_row(0);
    point_at(LIST_AT.x + 200, LIST_AT.y + 90);
    EXPECT_EQ(M_preview_made, made) << "frames and moves within the row make nothing";
    point_at_row(1);
    EXPECT_EQ(M_preview_made, made + 1);
    point_at_row(0);
    EXPECT_EQ(M_preview_made, made + 2);
    point_at_row(4);
    ASSERT_EQ(M_preview_state, M_PREVIEW_LOCKED);
    EXPECT_EQ(M_preview_made, made + 2) << "a locked level has no map";
    EXPECT_EQ(RLT_CountLoadedTextures(), textures);
    point_at_row(3);
    EXPECT_EQ(RLT_CountLoadedTextures(), textures + 1);
    tap(KEY_ESCAPE);
    ASSERT_EQ(menu_current_mode, MENU_MODE_TITLE);
    EXPECT_EQ(RLT_CountLoadedTextures(), textures) << "the map goes with its list";
}

int _pack_reads = 0;
void _count_pack_reads(const char *file, void *) {
    if (std::strcmp(file, "data/b.lvp") == 0) _pack_reads++;
}

// The pack lists show each pack's first level, read from its file once the
// row comes into focus; they show no best count and nothing locked.
TEST_F(Preview, PackListsShowThePacksFirstLevel) {
    write_pack("a.lvp", "Pack A", rooms(3, 3));
    write_pack("b.lvp", "Pack B", rooms(2, 9));
    use_catalogue({"a.lvp", "b.lvp"});
    tap(KEY_ENTER);
    ASSERT_EQ(menu_current_mode, MENU_MODE_SELECT_LEVELPACK);
    EXPECT_EQ(M_preview_row, 0u) << "the pointer is over no row: the top one";
    EXPECT_EQ(player_column(), 3);
    RLT_SetFileReadHook(_count_pack_reads, nullptr);
    point_at_row(1);
    EXPECT_EQ(M_preview_row, 1u);
    EXPECT_EQ(M_preview_state, M_PREVIEW_MAP);
    EXPECT_EQ(player_column(), 9);
    for (int i = 0; i < 10; i++)
        frame();
    RLT_SetFileReadHook(nullptr, nullptr);
    EXPECT_EQ(_pack_reads, 1);
    EXPECT_EQ(best_green(), 0);
    // The title took the focus point back to its buttons: the edit list
    // opens with its top row in focus.
    tap(KEY_ESCAPE);
    tap(KEY_E);
    ASSERT_EQ(menu_current_mode, MENU_MODE_EDIT_LEVELPACK);
    EXPECT_EQ(M_preview_row, 0u);
    EXPECT_EQ(player_column(), 3);
    point_at(LIST_AT.x + 150, LIST_AT.y + ROW_STEP + 60); // a move, not the place it rests
    EXPECT_EQ(player_column(), 9);
}

} // namespace
} // namespace pvgame
