// The menu's pictures and the drawing of one menu frame in the current mode.
#include <cstdio>

#include "app/game.h"
#include "menu/menu.h"
#include "menu/menu_preview.h"
#include "platform/input.h"
#include "pv_version.h"
#include "raylib.h"
#include "ui/ux_assets.h"
#include "ui/ux_draw.h"
#include "ui/ux_picture.h"
#include "ui/ux_popup.h"

// Menu textures, filled by UX_load_pictures through the MENU_PICTURES table when M_draw_init runs,
// and unloaded by M_draw_end.
Texture2D M_background_title_texture = {};
Texture2D M_background_selector_texture = {};
Texture2D M_background_info_texture = {};
Texture2D M_help_texts_texture = {};
Texture2D M_about_text_texture = {};
Texture2D M_help_pad_texture = {};

// Heap source rectangles made by M_draw_init and freed by M_draw_end. M_draw dereferences them, so
// it may only run between those two calls.
Rectangle *M_background_title = nullptr;
Rectangle *M_background_selector = nullptr;
Rectangle *M_background_info = nullptr;
// One source rectangle per help page, each a slice of the single help strip texture.
Rectangle *M_help_texts[menu_help_text_count] = {};
Rectangle *M_about_text = nullptr;

namespace {

// Each entry pairs a texture slot with its file. The whole table is loaded and unloaded at once,
// so the order of entries does not matter.
constexpr UX_Picture MENU_PICTURES[] = {
    {&M_background_title_texture, "assets/back_title.png", 512, 272},
    {&M_background_selector_texture, "assets/back_selector.png", 512, 272},
    {&M_background_info_texture, "assets/back_info.png", 512, 272},
    {&M_help_texts_texture, "assets/help_texts.png", 939, 253},
    {&M_about_text_texture, "assets/about_text.png", 313, 253},
    {&M_help_pad_texture, "assets/help_pad.png", 309, 13},
};

// A help page is a third of the strip.
constexpr float HELP_PAGE_WIDTH = 313;
constexpr float HELP_PAGE_HEIGHT = 253;

constexpr Rectangle M_WINDOW = {0, 0, GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT};
// The help and about pictures, three times their size.
constexpr Rectangle PAGE_AREA = {489, 57, 939, 759};
// The help pages' footer of keys, covered by the pad's one on a gamepad.
constexpr Rectangle HELP_PAD_FOOTER = {489 + 2 * 3, 57 + 238 * 3, 309 * 3, 13 * 3};
constexpr Vector2 TITLE_POSITION = {164, 68};
constexpr float TITLE_SIZE = 100;
constexpr Vector2 COUNTER_POSITION = {592, 687};
constexpr float COUNTER_SIZE = 61;
// The running program's version, small in the lower left corner under Back, clear of the pipe.
constexpr Vector2 VERSION_POSITION = {124, 789};
constexpr float VERSION_SIZE = 25;
// A browser that refused its store: said on the title, over the buttons and
// clear of the pipes.
constexpr Vector2 STORE_NOTICE_POSITION = {134, 250};
constexpr float STORE_NOTICE_SIZE = 25;

// Builds a source rectangle covering the whole texture from its loaded width and height. The
// caller owns it and releases it with _M_free_rect.
Rectangle *_M_whole(const Texture2D &texture) {
    return new Rectangle{0, 0, static_cast<float>(texture.width),
                         static_cast<float>(texture.height)};
}

// Resetting to null makes a repeated free harmless, since deleting a null pointer does nothing.
void _M_free_rect(Rectangle *&rect) {
    delete rect;
    rect = nullptr;
}

// Stretches the source area over dest with no origin offset and no rotation; the WHITE tint keeps
// the picture's own colours.
void _M_draw_picture(const Texture2D &texture, const Rectangle *source, Rectangle dest) {
    DrawTexturePro(texture, *source, dest, Vector2{0, 0}, 0, WHITE);
}

void _M_draw_title(const char *title) {
    DrawTextEx(font2, title, TITLE_POSITION, TITLE_SIZE, 0, INTERFACE_GREEN);
}

// snprintf cuts the text to 31 characters plus the terminator if the version string is longer.
void _M_draw_version(void) {
    char text[32];
    std::snprintf(text, sizeof text, "v%s", PV_VERSION);
    DrawTextEx(font2, text, VERSION_POSITION, VERSION_SIZE, 0, INTERFACE_GREEN);
}

} // namespace

// If any picture fails to load, this returns false before any rectangle is made, so those pointers
// stay null.
bool M_draw_init(void) {
    if (!UX_load_pictures(MENU_PICTURES)) return false;
    M_background_title = _M_whole(M_background_title_texture);
    M_background_selector = _M_whole(M_background_selector_texture);
    M_background_info = _M_whole(M_background_info_texture);
    // Page i starts at x = 313 * i: pages 0, 1 and 2 start at 0, 313 and 626, which together span
    // the strip's 939 pixels.
    for (std::uint8_t i = 0; i < menu_help_text_count; i++)
        M_help_texts[i] = new Rectangle{HELP_PAGE_WIDTH * i, 0, HELP_PAGE_WIDTH, HELP_PAGE_HEIGHT};
    M_about_text = _M_whole(M_about_text_texture);
    return true;
}

// Works after a failed init as well, because the rectangles that were never made are still null.
void M_draw_end(void) {
    UX_unload_pictures(MENU_PICTURES);
    _M_free_rect(M_background_title);
    _M_free_rect(M_background_selector);
    _M_free_rect(M_background_info);
    for (Rectangle *&page : M_help_texts)
        _M_free_rect(page);
    _M_free_rect(M_about_text);
}

// Draws the current mode's background and title, then whichever button trees exist, then the popup
// and audio overlays. Later draws cover earlier ones, so this order keeps popups above the
// buttons.
void M_draw(void) {
    BeginDrawing();
    switch (menu_current_mode) {
    case MENU_MODE_HELP:
        _M_draw_picture(M_background_info_texture, M_background_info, M_WINDOW);
        _M_draw_title("HELP");
        // The modulo keeps the page in 0..2 however far the index has run; for example, an index
        // of 4 shows page 1.
        _M_draw_picture(M_help_texts_texture,
                        M_help_texts[menu_help_text_index % menu_help_text_count], PAGE_AREA);
        // The gamepad footer is drawn over the keyboard footer that is already printed inside the
        // help page.
        if (input_on_gamepad()) {
            const Rectangle whole = {0, 0, static_cast<float>(M_help_pad_texture.width),
                                     static_cast<float>(M_help_pad_texture.height)};
            _M_draw_picture(M_help_pad_texture, &whole, HELP_PAD_FOOTER);
        }
        break;
    case MENU_MODE_ABOUT:
        _M_draw_picture(M_background_info_texture, M_background_info, M_WINDOW);
        _M_draw_title("ABOUT");
        _M_draw_picture(M_about_text_texture, M_about_text, PAGE_AREA);
        _M_draw_version();
        break;
    case MENU_MODE_SELECT_LEVELPACK:
        _M_draw_picture(M_background_selector_texture, M_background_selector, M_WINDOW);
        _M_draw_title("SELECT LEVELPACK");
        M_preview_draw();
        break;
    case MENU_MODE_EDIT_LEVELPACK:
        _M_draw_picture(M_background_selector_texture, M_background_selector, M_WINDOW);
        _M_draw_title("EDIT LEVELPACK");
        M_preview_draw();
        break;
    case MENU_MODE_SELECT_LEVEL: {
        _M_draw_picture(M_background_selector_texture, M_background_selector, M_WINDOW);
        _M_draw_title("SELECT LEVEL");
        char counter[16];
        // Counts are padded to three digits: 7 of 42 gives "007 / 042". Even 255 / 255 is only 9
        // characters, so it fits in 16.
        std::snprintf(counter, sizeof counter, "%03d / %03d", menu_loaded_finished_levels_count,
                      menu_loaded_total_levels_count);
        DrawTextEx(font2, counter, COUNTER_POSITION, COUNTER_SIZE, 0, INTERFACE_GREEN);
        M_preview_draw();
        break;
    }
    default:
        // The title and any mode value without its own case land here.
        _M_draw_picture(M_background_title_texture, M_background_title, M_WINDOW);
        if (GetStoreState() == STORE_REFUSED) {
            DrawTextEx(font2, "PROGRESS WILL NOT BE KEPT\nIN THIS BROWSER", STORE_NOTICE_POSITION,
                       STORE_NOTICE_SIZE, 0, INTERFACE_GREEN);
        }
        break;
    }
    // Each tree is drawn only while it has been built. A null pointer means that tree is absent in
    // the current mode.
    if (menu_button_groups != nullptr) UX_draw_button_group(menu_button_groups, 0);
    if (levelpacks_preview_button_groups != nullptr)
        UX_draw_button_group(levelpacks_preview_button_groups, 0);
    if (levels_button_groups != nullptr) UX_draw_button_group(levels_button_groups, 0);
    UX_popup_draw();
    UX_audio_draw();
    EndDrawing();
}
