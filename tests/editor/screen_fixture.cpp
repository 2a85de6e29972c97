/*
 * Runs the editor screen headless through the real game loop, with scripted mouse and key input
 * from the raylib test layer. SetUp prepares the window, assets, fixed frame time and global UI
 * state, and puts a bare menu screen in place of the real one; TearDown undoes all of it. open()
 * must run before any input helper: it builds the pack bytes, writes them, accepts the pack with a
 * matching checksum and runs the frame that enters the editor. Each input helper queues events and
 * then runs just enough frames for the editor to act on them. The position helpers turn button
 * ids, palette codes and grid cells into screen centres using the layout constants below.
 */
#include "screen_fixture.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "editor/editor.h"
#include "editor/editor_draw.h"
#include "editor_fixture.h"
#include "platform/audio.h"
#include "platform/crc.h"
#include "rl_test.h"
#include "ui/ux_assets.h"
#include "ui/ux_buttons.h"
#include "ui/ux_draw.h"
#include "ui/ux_popup.h"

namespace pvedit {

namespace {

// A fixed frame time keeps every frame's timing the same, whatever the machine.
constexpr float kFrameSeconds = 1.0f / 60.0f;
// Half the width of the small buttons and of the palette icons, added to a top-left corner to
// reach the centre.
constexpr float kMicroHalf = 24.0f;
constexpr float kIconHalf = 36.0f;
constexpr Vector2 kPalette{1139, 323};
// The level list's top-left corner, which is also where the toggle button sits.
constexpr Vector2 kList{1128, 224};
// List rows start 70 pixels below the list and are 132 pixels apart.
constexpr float kRowsFirstY = 70, kRowsStepY = 132;
// A mouse position clear of every control.
constexpr Vector2 kRestingMouse{1300, 20};

// The menu is not under test: a screen that only presents frames.
bool fake_menu_enter() { return true; }
// Only clears and presents a frame, so a return to the menu still runs a frame loop.
void fake_menu_draw() {
    BeginDrawing();
    ClearBackground(BLACK);
    EndDrawing();
}
// Only the enter and draw slots are filled; the others are left null.
const GameScreen kFakeMenu = {fake_menu_enter, nullptr, nullptr, nullptr, nullptr, fake_menu_draw};

// Top-left corner plus offset plus half a button gives the centre: the toggle at (1128, 224) gives
// (1152, 248).
Vector2 plus(Vector2 a, Vector2 b, float half) {
    return Vector2{a.x + b.x + half, a.y + b.y + half};
}

} // namespace

Vector2 tool_button(std::uint8_t id) {
    switch (id) {
    case BUTTON_ID_LE_PACK_NAME:
        return plus({1139, 33}, {}, kMicroHalf);
    case BUTTON_ID_LE_PACK_AUTHOR:
        return plus({1139, 90}, {}, kMicroHalf);
    case BUTTON_ID_LE_LEVEL_NAME:
        return plus({1139, 147}, {}, kMicroHalf);
    case BUTTON_ID_LE_TOGGLE:
        return plus({1128, 224}, {}, kMicroHalf);
    case BUTTON_ID_LE_LEVELS:
        return plus({1194, 224}, {}, kMicroHalf);
    case BUTTON_ID_LE_TEST:
        return plus({1336, 743}, {}, kMicroHalf);
    case BUTTON_ID_LE_SAVE:
        return plus({1402, 743}, {}, kMicroHalf);
    case BUTTON_ID_LE_EXIT:
        return plus({1468, 743}, {}, kMicroHalf);
    default:
        // An unknown id fails the test and returns (0, 0).
        ADD_FAILURE() << "no tool button " << int(id);
        return {};
    }
}

// Indexed by cell code; codes with no palette button have a zero offset and so land on the first
// icon. Code 1 gives (1139 + 96 + 36, 323 + 36) = (1271, 359).
Vector2 tile_button(std::uint8_t code) {
    const Vector2 offsets[18] = {{0, 0},    {96, 0}, {},        {192, 0}, {},       {288, 0},
                                 {},        {},      {},        {},       {0, 96},  {96, 96},
                                 {192, 96}, {},      {288, 96}, {},       {0, 192}, {90, 192}};
    return plus(kPalette, offsets[code], kIconHalf);
}

Vector2 object_button(std::uint8_t tool) {
    // Tool 0 sits at (288, 288), after every other tool; tools 1 to 13 run row by row, four to a
    // row, 96 pixels apart.
    const Vector2 offsets[14] = {{288, 288}, {0, 0},     {96, 0},    {192, 0},  {288, 0},
                                 {0, 96},    {96, 96},   {192, 96},  {288, 96}, {0, 192},
                                 {96, 192},  {192, 192}, {288, 192}, {0, 288}};
    return plus(kPalette, offsets[tool], kIconHalf);
}

Vector2 list_button(std::uint8_t id) {
    switch (id) {
    case BUTTON_ID_LE_LIST_BACK:
        return plus(kList, {0, 0}, kMicroHalf);
    case BUTTON_ID_LE_ADD_LEVEL:
        return plus(kList, {66, 0}, kMicroHalf);
    case BUTTON_ID_LE_LIST_UP:
        return plus(kList, {342, 16}, kMicroHalf);
    case BUTTON_ID_LE_LIST_DOWN:
        return plus(kList, {342, 544}, kMicroHalf);
    default:
        ADD_FAILURE() << "no list button " << int(id);
        return {};
    }
}

Vector2 row_button(int shown_row, std::uint8_t id) {
    // Row k lies at y = 224 + 70 + 132k, and any id not named here gets the x offset 198. Row 1's
    // load button is at (1170, 507).
    const Vector2 row{kList.x, kList.y + kRowsFirstY + kRowsStepY * float(shown_row)};
    const float x = id == BUTTON_ID_LE_LOAD_LEVEL     ? 18
                    : id == BUTTON_ID_LE_DELETE_LEVEL ? 78
                    : id == BUTTON_ID_LE_LEVEL_DOWN   ? 138
                                                      : 198;
    return plus(row, {x, 57}, kMicroHalf);
}

Vector2 cell_centre(int row, int col) {
    // 48-pixel cells after a 48-pixel border: cell (4, 6) is centred at (360, 264).
    return Vector2{48.0f + 48.0f * float(col) + 24.0f, 48.0f + 48.0f * float(row) + 24.0f};
}

// Each popup button is its top-left corner plus (108, 36).
Vector2 popup_single_button() { return Vector2{660 + 108, 394 + 36}; }
Vector2 popup_first_of_two() { return Vector2{460 + 108, 394 + 36}; }
Vector2 popup_second_of_two() { return Vector2{860 + 108, 394 + 36}; }

static void put_u32(std::vector<std::uint8_t> &out, std::uint32_t v) {
    // Least significant byte first.
    for (int i = 0; i < 4; i++)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// Name and author are each a length byte (text plus its terminating zero), the text and a zero, so
// "Me" becomes 3, 'M', 'e', 0. Then come a level-count byte, each level as a u32 length followed
// by its raw bytes, and a CRC32 of everything before it.
std::vector<std::uint8_t> pack_file(const std::vector<std::string> &levels, const std::string &name,
                                    const std::string &author) {
    std::vector<std::uint8_t> out;
    for (const std::string &text : {name, author}) {
        out.push_back(std::uint8_t(text.size() + 1));
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
    }
    out.push_back(std::uint8_t(levels.size()));
    for (const std::string &level : levels) {
        const std::vector<unsigned char> raw = raw_of(level);
        put_u32(out, std::uint32_t(raw.size()));
        out.insert(out.end(), raw.begin(), raw.end());
    }
    put_u32(out, CRC32(out.data(), out.size()));
    return out;
}

std::string named_level(const std::string &name, const std::string &objects) {
    std::string text = room({}, objects);
    // room() names its level "Fixture"; the 9 characters replaced are that word and its quotes.
    text.replace(text.find("\"Fixture\""), 9, "\"" + name + "\"");
    return text;
}

void EditorScreen::SetUp() {
    pvtest::copy_shipped_assets();
    RLT_SetFixedFrameTime(kFrameSeconds);
    // Only the drawing tests look at the frames; the others run without
    // drawing, which is most of their time.
    RLT_SetDrawingSkipped(true);
    // The window is always created, even with drawing skipped; UX_init must succeed before
    // anything else runs.
    InitWindow(GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT, "editor test");
    ASSERT_TRUE(UX_init());
    UX_popup_init();
    UX_cursor_pos = Vector2{0, 0};
    _UX_mouse_pos_prev = Vector2{1, 1}; // a mouse already seen: the first move counts
    _UX_audio_draw_ttl = 0;
    _UX_popup_buffer_input[0] = '\0';
    audio_has_music = true;
    audio_has_fx = true;
    // The real screens are registered first, then the menu slot is replaced by the fake one.
    game_reset_state();
    game_register_screens();
    game_screen_register(GAME_STATUS_MENU, &kFakeMenu);
    // Turned off for the test and turned back on in TearDown.
    LP_trace = false;
}

void EditorScreen::TearDown() {
    // Undoes SetUp: leaves the screen, ends any level and the pack, restores the built-in
    // checksum, clears every screen slot and resets the test layer's settings for the next test.
    game_leave_screen();
    if (l) L_end_level();
    LP_end_levelpack();
    LP_expected_checksum = LP_BUILTIN_CHECKSUM;
    LP_trace = true;
    for (int s = 0; s < GAME_STATUS_COUNT; s++)
        game_screen_register(std::uint8_t(s), nullptr);
    UX_popup_quit();
    UX_quit();
    CloseWindow();
    RLT_SetFixedFrameTime(0);
    RLT_SetDrawingSkipped(false);
}

void EditorScreen::open(const std::vector<std::string> &levels, const std::string &name,
                        const std::string &author) {
    const std::vector<std::uint8_t> bytes = pack_file(levels, name, author);
    pvtest::write_file(kPackPath, std::string(bytes.begin(), bytes.end()));
    // Covers every byte except the trailing CRC, so the pack is accepted.
    LP_expected_checksum = CRC32(bytes.data(), bytes.size() - 4);
    // The pack is written at kPackPath and loaded by the name kPackFile.
    ASSERT_TRUE(LP_init_levelpack(kPackFile));
    game_status_new = GAME_STATUS_EDITOR;
    // This frame makes the switch to the editor, so game_status must then be the editor.
    frame();
    ASSERT_EQ(game_status, GAME_STATUS_EDITOR);
    // The toolkit takes the mouse's first reading for where it rests, not a
    // move: give it one away from every control.
    RLT_PushMouseMove(kRestingMouse.x, kRestingMouse.y);
    frame(2);
}

void EditorScreen::frame(int n) {
    // A failed ASSERT returns only from this helper: the remaining frames are skipped, but the
    // calling test carries on.
    for (int i = 0; i < n; i++)
        ASSERT_TRUE(game_frame());
}

void EditorScreen::move(Vector2 p) {
    RLT_PushMouseMove(p.x, p.y);
    frame(2); // the second frame's update sees the move, and its drawing shows it
}

void EditorScreen::mouse_down() {
    RLT_PushMouseButton(MOUSE_BUTTON_LEFT, true);
    frame();
}

void EditorScreen::mouse_up() {
    RLT_PushMouseButton(MOUSE_BUTTON_LEFT, false);
    frame();
}

// The move and the press come in the same frame; after the release, two frames let the update see
// it and the drawing show it.
void EditorScreen::click(Vector2 p) {
    RLT_PushMouseMove(p.x, p.y);
    RLT_PushMouseButton(MOUSE_BUTTON_LEFT, true);
    frame();
    RLT_PushMouseButton(MOUSE_BUTTON_LEFT, false);
    frame(2);
}

void EditorScreen::tap(int key) {
    // One frame sees the key down and the next sees it up.
    RLT_PushKey(key, true);
    frame();
    RLT_PushKey(key, false);
    frame();
}

void EditorScreen::type(const std::string &text) {
    // One character per frame.
    for (char c : text) {
        RLT_PushChar(static_cast<unsigned char>(c));
        frame();
    }
}

void EditorScreen::clear_field() {
    // The count is taken once, so one backspace is sent for each character in the field.
    for (std::size_t n = std::strlen(_UX_popup_buffer_input); n > 0; n--)
        tap(KEY_BACKSPACE);
}

std::string EditorScreen::entry_names() const {
    std::string out;
    // Empty when no pack is loaded; an entry without a name shows as "?".
    for (int i = 0; lp && i < lp->level_count; i++)
        out += std::string(i ? "," : "") + (lp->entries[i].name ? lp->entries[i].name : "?");
    return out;
}

std::string EditorScreen::shown_rows() const {
    std::string out;
    // Reads the editor's button groups, so the editor must have been entered; hidden rows are
    // skipped.
    const ButtonGroup &list = LE_button_groups->children[LE_GROUP_LEVELS];
    for (std::size_t i = 0; i < list.children_count; i++) {
        if (!list.children[i].visible) continue;
        out += std::string(out.empty() ? "" : ",") + list.children[i].title;
    }
    return out;
}

std::string EditorScreen::verdict_shown() const {
    std::string out = LE_verdict_lines[0];
    // The second line is added only when it is non-empty.
    if (LE_verdict_lines[1][0] != '\0') out += std::string(" ") + LE_verdict_lines[1];
    return out;
}

std::string EditorScreen::verdict_settled() {
    // Sleeps 1 ms between frames to give the analysis time to finish, and after 20 seconds returns
    // whatever is shown.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    frame();
    while (verdict_shown() == "STILL THINKING" && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frame();
    }
    return verdict_shown();
}

} // namespace pvedit
