/*
 * Builds test levels and packs and offers menu helpers on top of the Game fixture. level_raw and
 * player_room make levels from text. write_pack serializes them under data/ and returns the pack's
 * trailing checksum, which use_pack makes the game expect, so a pack of fixture levels stands in
 * for the built-in one. use_catalogue swaps the menu's catalogue reader for one that loads a fixed
 * list of files. TearDown puts back the reader, the expected checksum and the store state, and the
 * other helpers read button groups and pixels of the last drawn frame.
 */
#include "menu_fixture.h"

#include <cstdlib>
#include <cstring>

#include "app/game.h"
#include "data/catalogue.h"
#include "data/level_text.h"
#include "data/levelpack.h"
#include "menu/menu.h"
#include "pv_test.h"
#include "rl_test.h"
#include "ui/ux_assets.h"

namespace pvgame {

std::vector<std::uint8_t> level_raw(const std::string &text) {
    LevelText parsed;
    std::string error;
    // A parse error is recorded as a test failure, but the test goes on with an empty level.
    if (!L_text_parse(text, &parsed, &error)) {
        ADD_FAILURE() << "fixture level does not parse: " << error;
        return {};
    }
    return parsed.raw;
}

std::string player_room(int col) {
    return pvtest::level_room({}, "player 13 " + std::to_string(col) + "\nexit 13 18\n");
}

std::uint32_t write_pack(const std::string &file, const std::string &name,
                         const std::vector<std::vector<std::uint8_t>> &levels) {
    // The entries point into the caller's vectors, so those must stay alive until LP_serialize has
    // run; the const_casts only fit the struct's field types.
    std::vector<LevelpackEntry> entries(levels.size());
    for (std::size_t i = 0; i < levels.size(); i++) {
        entries[i].raw_len = static_cast<std::uint32_t>(levels[i].size());
        entries[i].raw_data = const_cast<std::uint8_t *>(levels[i].data());
    }
    Levelpack pack = {};
    pack.name = const_cast<char *>(name.c_str());
    pack.author = const_cast<char *>("Tester");
    // level_count is eight bits wide, so only the low byte of the count is kept.
    pack.level_count = static_cast<std::uint8_t>(levels.size());
    pack.entries = entries.data();
    std::uint8_t *bytes = nullptr;
    std::size_t length = 0;
    if (!LP_serialize(&pack, &bytes, &length)) {
        ADD_FAILURE() << "fixture pack does not serialize";
        return 0;
    }
    pvtest::write_file("data/" + file, std::string(reinterpret_cast<const char *>(bytes), length));
    // The seal is the file's last four bytes, little-endian.
    std::uint32_t checksum = 0;
    // Reading from the last byte backwards and shifting left puts the final byte highest: a file
    // ending 78 56 34 12 gives 0x12345678.
    for (int i = 1; i <= 4; i++)
        checksum = checksum << 8 | bytes[length - static_cast<std::size_t>(i)];
    std::free(bytes);
    return checksum;
}

// Kept at file scope because the catalogue reader is a plain function pointer with no context
// argument.
static std::vector<std::string> _catalogue_files;

// Loads each listed file in order and appends a preview with strdup'ed name, author and file name,
// the level count and the checksum, growing the array by one each time. Each loaded pack is then
// freed. A file that fails to load is reported and skipped, so count covers only the packs that
// loaded.
static void _read_catalogue(LevelpackPreview **list, int *count) {
    *list = nullptr;
    *count = 0;
    if (lp != nullptr) LP_end_levelpack();
    for (const std::string &file : _catalogue_files) {
        Levelpack *pack = nullptr;
        if (!LP_load_levelpack_from_file(file.c_str(), &pack)) {
            ADD_FAILURE() << file << " does not load";
            continue;
        }
        *list = static_cast<LevelpackPreview *>(
            std::realloc(*list, sizeof(LevelpackPreview) * static_cast<std::size_t>(*count + 1)));
        (*list)[*count] = LevelpackPreview{strdup(pack->name), strdup(pack->author),
                                           pack->level_count, strdup(file.c_str()), pack->checksum};
        (*count)++;
        LP_free_levelpack(&pack);
    }
}

void use_catalogue(const std::vector<std::string> &files) {
    _catalogue_files = files;
    // From now on the menu reads its catalogue through _read_catalogue; MenuScreen::TearDown sets
    // LP_init_preview_list back.
    M_catalogue_read = _read_catalogue;
}

void MenuScreen::SetUp() {
    Game::SetUp();
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame());
    ASSERT_EQ(game_status, GAME_STATUS_MENU);
}

void MenuScreen::TearDown() {
    Game::TearDown();
    // These globals may be changed by a test, so they are restored to the shipped game's values
    // for the next test.
    RLT_SetStoreState(STORE_KEPT);
    LP_expected_checksum = LP_BUILTIN_CHECKSUM;
    M_catalogue_read = LP_init_preview_list;
}

void MenuScreen::use_pack(const std::vector<std::vector<std::uint8_t>> &levels) {
    // The game expects the checksum of the pack written here, so this fixture pack is accepted in
    // place of the shipped levels.lvp.
    LP_expected_checksum = write_pack("levels.lvp", "Fixture", levels);
}

ButtonGroup &MenuScreen::level_row(std::size_t i) {
    return levels_button_groups->children[MENU_LIST_GROUP_ROWS].children[i];
}

ButtonGroup &MenuScreen::pack_row(std::size_t i) {
    return levelpacks_preview_button_groups->children[MENU_LIST_GROUP_ROWS].children[i];
}

const Button &MenuScreen::title_button(std::size_t i) {
    return menu_button_groups->children[MENU_GROUP_MAIN].buttons[i];
}

std::vector<std::size_t> MenuScreen::shown_rows() {
    std::vector<std::size_t> shown;
    // Rows are scanned in index order, so the result lists shown rows top first.
    for (std::size_t i = 0; i < levels_button_groups_len; i++)
        if (level_row(i).visible) shown.push_back(i);
    return shown;
}

// Exact float equality: p must be the very pixel position the menu sets, such as TOP_ROW_PLAY.
bool MenuScreen::cursor_at(Vector2 p) { return UX_cursor_pos.x == p.x && UX_cursor_pos.y == p.y; }

void MenuScreen::open_level_list() {
    tap(KEY_ENTER);
    frame(); // the list's first pass over its buttons
    ASSERT_EQ(menu_current_mode, MENU_MODE_SELECT_LEVEL);
    ASSERT_NE(levels_button_groups, nullptr);
}

void MenuScreen::point_at(float x, float y) {
    // The move is pushed in the next frame's hook. The first frame's input poll takes it in, and
    // the second frame's update sees it.
    driver().input.at(0, [x, y] { RLT_PushMouseMove(x, y); });
    frame();
    frame();
}

int MenuScreen::count_colour(Color c, int x0, int y0, int x1, int y1) {
    Image img = RLT_GetFrameImage();
    const Color *px = static_cast<const Color *>(img.data);
    int n = 0;
    // The rectangle is half-open, from x0 to x1 - 1 and y0 to y1 - 1. Only RGB is compared; alpha
    // is ignored.
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            const Color &p = px[y * img.width + x];
            n += p.r == c.r && p.g == c.g && p.b == c.b;
        }
    UnloadImage(img);
    return n;
}

static std::vector<bool> _green_mask(Rectangle area) {
    Image img = RLT_GetFrameImage();
    const Color *px = static_cast<const Color *>(img.data);
    std::vector<bool> mask;
    // One flag per pixel, row by row, with the area's bounds cut to whole pixels; two masks over
    // the same area line up index by index.
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); y++)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); x++) {
            const Color &p = px[y * img.width + x];
            mask.push_back(p.r == INTERFACE_GREEN.r && p.g == INTERFACE_GREEN.g &&
                           p.b == INTERFACE_GREEN.b);
        }
    UnloadImage(img);
    return mask;
}

testing::AssertionResult MenuScreen::shows_text(const char *text, Vector2 at, float size,
                                                Rectangle area) {
    const std::vector<bool> drawn = _green_mask(area);
    // Drawing the text alone replaces the last frame, so the game's frame must be read before this
    // and is gone afterwards.
    BeginDrawing();
    ClearBackground(BLACK);
    DrawTextEx(font2, text, at, size, 0, INTERFACE_GREEN);
    EndDrawing();
    const std::vector<bool> wanted = _green_mask(area);
    std::size_t differ = 0, ink = 0;
    for (std::size_t i = 0; i < drawn.size(); i++) {
        // differ counts pixels green in only one of the two masks, and ink counts the green pixels
        // of the text drawn alone.
        differ += drawn[i] != wanted[i];
        ink += wanted[i];
    }
    // With no ink, the comparison would pass even with no text drawn, so this case fails on its
    // own.
    if (ink == 0) return testing::AssertionFailure() << "\"" << text << "\" falls outside the area";
    if (differ != 0)
        return testing::AssertionFailure()
               << differ << " pixels differ from \"" << text << "\" (" << ink << " pixels)";
    return testing::AssertionSuccess();
}

} // namespace pvgame
