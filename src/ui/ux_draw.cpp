// Drawing of button trees (with the list rows' tabs) and of the sound indicator.
#include "ui/ux_draw.h"

#include <cstdio>

#include "app/game.h"
#include "platform/audio.h"
#include "ui/ux_assets.h"

// Seconds the sound indicator still shows. UX_audio_enable_display sets it, and UX_audio_draw
// lowers it by the frame time and clamps it at zero, which means hidden.
float _UX_audio_draw_ttl = 0.0f;

static constexpr Vector2 _UX_NO_ORIGIN = {0, 0};
static constexpr float _UX_ROW_TEXT_SIZE = 25.0f;
// Offsets from a row's origin. A level row's subtitle starts at x 138, right of its number and of
// the seal that spans 87 to 108. A levelpack row draws no number, so its subtitle takes the
// number's place.
static constexpr Vector2 _UX_ROW_TITLE_AT = {30, 17};
static constexpr Vector2 _UX_ROW_NUMBER_AT = {30, 62};
static constexpr Vector2 _UX_LEVEL_ROW_SUBTITLE_AT = {138, 62};
static constexpr Vector2 _UX_LEVELPACK_ROW_SUBTITLE_AT = {30, 62};
// An editor row's marked or unmarked micro icon is drawn 30 x 30 from here, so it ends at x 294,
// inside the 309-pixel tab.
static constexpr Vector2 _UX_MARK_AT = {264, 74};
// The vault record's small seal, in the number's screen right of "#001".
static constexpr Rectangle _UX_ROW_RECORD_MARK = {87, 63, 21, 21};
static constexpr float _UX_MICRO_ICON_SIZE = 30.0f;
static constexpr float _UX_ICON_SIZE = 48.0f;
static constexpr float _UX_SOUND_SIZE = 48.0f;
static constexpr Vector2 _UX_SOUND_FX_AT = {1386, 20};
static constexpr Vector2 _UX_SOUND_MUSIC_AT = {1461, 20};

static void _UX_draw_cell(const Texture2D &texture, const Rectangle &source, Rectangle dest) {
    DrawTexturePro(texture, source, dest, _UX_NO_ORIGIN, 0.0f, WHITE);
}

static void _UX_draw_row_text(const char *text, Vector2 g, Vector2 at) {
    if (text == nullptr) return;
    DrawTextEx(font2, text, Vector2{g.x + at.x, g.y + at.y}, _UX_ROW_TEXT_SIZE, 0, INTERFACE_GREEN);
}

// The tab is stretched to the full row size whatever its source rectangle. A null source, an asset
// not loaded, draws nothing.
static void _UX_draw_row_tab(const Texture2D &texture, const Rectangle *source, Vector2 g) {
    if (source == nullptr) return;
    _UX_draw_cell(texture, *source, Rectangle{g.x, g.y, UX_ROW_WIDTH, UX_ROW_HEIGHT});
}

static void _UX_draw_row_record_mark(const ButtonGroup *group, Vector2 g) {
    if (!group->record_mark || UX_mark_record_small == nullptr) return;
    const Rectangle &at = _UX_ROW_RECORD_MARK;
    _UX_draw_cell(UX_marks_texture, *UX_mark_record_small,
                  Rectangle{g.x + at.x, g.y + at.y, at.width, at.height});
}

// The status indexes the frame table directly, so HIDDEN and anything above SELECTED draw nothing.
// So does a button with no frames or no texture.
static void _UX_draw_button(const Button &button, Vector2 group_origin) {
    if (button.status > BUTTON_STATUS_SELECTED || button.frames == nullptr ||
        button.texture == nullptr || button.frames[button.status] == nullptr) {
        return;
    }
    // Truncated to whole pixels so the frame, the icon and the label all start from the same
    // integer corner.
    int x = static_cast<int>(button.position.x + group_origin.x);
    int y = static_cast<int>(button.position.y + group_origin.y);
    _UX_draw_cell(*button.texture, *button.frames[button.status],
                  Rectangle{static_cast<float>(x), static_cast<float>(y),
                            static_cast<float>(button.width), static_cast<float>(button.height)});
    // Only a pressed button moves its content. The frame stays put, so a large button's label
    // shifts 4 pixels right and down inside it.
    int shift_x = 0, shift_y = 0;
    if (button.status == BUTTON_STATUS_PRESSED) {
        shift_x = static_cast<int>(button.pressed_shift.x);
        shift_y = static_cast<int>(button.pressed_shift.y);
    }
    // Centre for icons: a 72 x 72 icon button at (100, 200) gives (136, 236), and its 48-pixel
    // icon is drawn from (112, 212).
    int cx = x + shift_x + button.width / 2;
    int cy = y + shift_y + button.height / 2;
    // An icon index at or past the strip's count falls through to the label, so an icon button
    // without an icon still shows its text.
    if (button.type == BUTTON_ICON && button.icon < UX_ICONS_COUNT &&
        UX_icons_frames[button.icon] != nullptr) {
        int half = static_cast<int>(_UX_ICON_SIZE) / 2;
        _UX_draw_cell(UX_icons_texture, *UX_icons_frames[button.icon],
                      Rectangle{static_cast<float>(cx - half), static_cast<float>(cy - half),
                                _UX_ICON_SIZE, _UX_ICON_SIZE});
        return;
    }
    if (button.type == BUTTON_MICRO && button.icon < UX_ICONS_MICRO_COUNT &&
        UX_icons_micro_frames[button.icon] != nullptr) {
        int half = static_cast<int>(_UX_MICRO_ICON_SIZE) / 2;
        _UX_draw_cell(UX_icons_micro_texture, *UX_icons_micro_frames[button.icon],
                      Rectangle{static_cast<float>(cx - half), static_cast<float>(cy - half),
                                _UX_MICRO_ICON_SIZE, _UX_MICRO_ICON_SIZE});
        return;
    }
    // The label starts at the type's text offset from the whole-pixel corner, truncated, and then
    // the pressed shift is added. A large button at x 460 draws its label at 475, or at 479 when
    // pressed.
    float tx = static_cast<float>(static_cast<int>(button.text_offset.x + static_cast<float>(x)) +
                                  shift_x);
    float ty = static_cast<float>(static_cast<int>(button.text_offset.y + static_cast<float>(y)) +
                                  shift_y);
    DrawTextEx(font1, button.text, Vector2{tx, ty}, button.font_size, 0, BLACK);
}

// index is the group's place among its parent's children. Row kinds draw their tab and texts but
// never descend into their children; other kinds draw their children. Buttons come last either
// way, so they lie over the tab.
void _UX_draw_button_group_rec(const ButtonGroup *group, std::size_t index, Vector2 origin,
                               std::size_t selected) {
    if (!group->visible) return;
    Vector2 g = {origin.x + group->position.x, origin.y + group->position.y};
    switch (group->kind) {
    case GROUP_MENU_LEVEL_ROW: {
        _UX_draw_row_tab(UX_level_tab_selector_texture, UX_level_tab_selector, g);
        _UX_draw_row_text(group->title_display, g, _UX_ROW_TITLE_AT);
        _UX_draw_row_text(group->subtitle_display, g, _UX_LEVEL_ROW_SUBTITLE_AT);
        char number[24];
        // Numbered by place among siblings, not by place on the page: the 42nd row shows #042 even
        // when paging shows it first.
        std::snprintf(number, sizeof number, "#%03zu", index + 1);
        _UX_draw_row_text(number, g, _UX_ROW_NUMBER_AT);
        _UX_draw_row_record_mark(group, g);
        break;
    }
    case GROUP_EDITOR_LEVEL_ROW: {
        _UX_draw_row_tab(UX_level_tab_texture, UX_level_tab, g);
        // The editor row whose value equals selected gets the marked icon; every other row gets
        // the unmarked one.
        int mark = group->value == selected ? UX_MICRO_ICON_MARKED : UX_MICRO_ICON_UNMARKED;
        if (UX_icons_micro_frames[mark] != nullptr) {
            _UX_draw_cell(UX_icons_micro_texture, *UX_icons_micro_frames[mark],
                          Rectangle{g.x + _UX_MARK_AT.x, g.y + _UX_MARK_AT.y, _UX_MICRO_ICON_SIZE,
                                    _UX_MICRO_ICON_SIZE});
        }
        _UX_draw_row_text(group->title_display, g, _UX_ROW_TITLE_AT);
        break;
    }
    case GROUP_MENU_LEVELPACK_ROW:
        _UX_draw_row_tab(UX_levelpack_tab_selector_texture, UX_levelpack_tab_selector, g);
        _UX_draw_row_text(group->title_display, g, _UX_ROW_TITLE_AT);
        _UX_draw_row_text(group->subtitle_display, g, _UX_LEVELPACK_ROW_SUBTITLE_AT);
        break;
    default:
        for (std::size_t i = 0; i < group->children_count; i++)
            _UX_draw_button_group_rec(&group->children[i], i, g, selected);
        break;
    }
    for (std::size_t i = 0; i < group->buttons_count; i++)
        _UX_draw_button(group->buttons[i], g);
}

void UX_draw_button_group(const ButtonGroup *root, std::size_t selected) {
    if (root != nullptr) _UX_draw_button_group_rec(root, 0, Vector2{0, 0}, selected);
}

void UX_audio_enable_display(void) { _UX_audio_draw_ttl = UX_AUDIO_DISPLAY_SECONDS; }

void UX_audio_draw(void) {
    if (_UX_audio_draw_ttl == 0.0f) return;
    int fx = audio_has_fx ? UX_SOUND_FX_ON : UX_SOUND_FX_OFF;
    int music = audio_has_music ? UX_SOUND_MUSIC_ON : UX_SOUND_MUSIC_OFF;
    if (UX_sound_frames[fx] != nullptr && UX_sound_frames[music] != nullptr) {
        _UX_draw_cell(
            UX_sound_texture, *UX_sound_frames[fx],
            Rectangle{_UX_SOUND_FX_AT.x, _UX_SOUND_FX_AT.y, _UX_SOUND_SIZE, _UX_SOUND_SIZE});
        _UX_draw_cell(
            UX_sound_texture, *UX_sound_frames[music],
            Rectangle{_UX_SOUND_MUSIC_AT.x, _UX_SOUND_MUSIC_AT.y, _UX_SOUND_SIZE, _UX_SOUND_SIZE});
    }
    // The time runs down only while this is called, by one frame's delta per call. At 60 frames
    // per second, 1.0 second lasts about 60 calls.
    _UX_audio_draw_ttl -= delta;
    if (_UX_audio_draw_ttl < 0.0f) _UX_audio_draw_ttl = 0.0f;
}
