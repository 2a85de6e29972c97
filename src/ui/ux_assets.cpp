/*
 * Holds the interface's textures, source rectangles and fonts as globals. Decoding files into
 * images and glyph atlases is kept apart from handing them to the window. UX_begin_loading may run
 * _UX_decode on a thread of its own, but only outside Emscripten builds. UX_init then waits for
 * the decode or runs it itself, makes textures from _ux_decoded, cuts frame rectangles from the
 * strips and builds both fonts. UX_quit frees all of it, and _ux_init and _ux_loading keep
 * repeated calls from redoing or freeing work twice.
 */
#include "ui/ux_assets.h"

#include <iterator>
#include <span>
#include <thread>

#include "ui/ux_picture.h"

Texture2D UX_popup_texture = {};
Texture2D UX_popup_2_texture = {};
Texture2D UX_btn_lg_texture = {};
Texture2D UX_btn_sm_texture = {};
Texture2D UX_btn_ico_texture = {};
Texture2D UX_btn_micro_texture = {};
Texture2D UX_icons_texture = {};
Texture2D UX_icons_micro_texture = {};
Texture2D UX_level_tab_texture = {};
Texture2D UX_level_tab_selector_texture = {};
Texture2D UX_levelpack_tab_selector_texture = {};
Texture2D UX_sound_texture = {};
Texture2D UX_marks_texture = {};
Texture2D UX_message_plate_texture = {};
Texture2D UX_turn_device_texture = {};

Rectangle *UX_popup = nullptr;
Rectangle *UX_popup_2 = nullptr;
Rectangle *UX_level_tab = nullptr;
Rectangle *UX_level_tab_selector = nullptr;
Rectangle *UX_levelpack_tab_selector = nullptr;
Rectangle *UX_message_plate = nullptr;
Rectangle *UX_mark_record_small = nullptr;

Rectangle *UX_btn_lg_frames[UX_BUTTON_FRAMES] = {};
Rectangle *UX_btn_sm_frames[UX_BUTTON_FRAMES] = {};
Rectangle *UX_btn_ico_frames[UX_BUTTON_FRAMES] = {};
Rectangle *UX_btn_micro_frames[UX_BUTTON_FRAMES] = {};
Rectangle *UX_icons_frames[UX_ICONS_COUNT] = {};
Rectangle *UX_icons_micro_frames[UX_ICONS_MICRO_COUNT] = {};
Rectangle *UX_sound_frames[UX_SOUND_FRAMES] = {};
Rectangle *UX_marks_frames[UX_MARKS_COUNT] = {};

Font font1 = {};
Font font2 = {};

bool _ux_init = false;
Vector2 _UX_mouse_pos_prev = {};

// Each entry gives the texture to fill, the file and two sizes that UX_load_decoded_pictures
// receives. The index of an entry is also its slot in _ux_decoded.pictures.
static const UX_Picture _ux_pictures[] = {
    {&UX_popup_texture, "assets/popup.png", 335, 135},
    {&UX_popup_2_texture, "assets/popup2.png", 335, 135},
    {&UX_btn_lg_texture, "assets/btn_lg.png", 288, 24},
    {&UX_btn_sm_texture, "assets/btn_sm.png", 140, 17},
    {&UX_btn_ico_texture, "assets/btn_icon.png", 96, 24},
    {&UX_btn_micro_texture, "assets/btn_micro.png", 64, 16},
    {&UX_icons_texture, "assets/icons.png", 384, 16},
    {&UX_icons_micro_texture, "assets/icons_micro.png", 150, 10},
    {&UX_level_tab_texture, "assets/tab_lvl_editor.png", 103, 40},
    {&UX_level_tab_selector_texture, "assets/level_tab_selector.png", 103, 40},
    {&UX_levelpack_tab_selector_texture, "assets/levelpack_tab_selector.png", 103, 40},
    {&UX_sound_texture, "assets/sound.png", 64, 16},
    {&UX_marks_texture, "assets/marks.png", 144, 16},
    {&UX_message_plate_texture, "assets/message_plate.png", 160, 18},
    {&UX_turn_device_texture, "assets/turn_device.png", 512, 272},
};

// The small seal's art is 7 x 7, in the top-left corner of its cell.
static constexpr float _UX_MARK_SMALL_SIZE = 7.0f;

// The frame tables cut from the strips once every picture is accepted.
struct _UXStrip {
    const Texture2D *texture;
    std::span<Rectangle *> frames;
};

// The frame count of each strip is the size of its table: btn_lg's 288 pixels split into 4 cells
// of 72.
static const _UXStrip _ux_strips[] = {
    {&UX_btn_lg_texture, UX_btn_lg_frames},   {&UX_btn_sm_texture, UX_btn_sm_frames},
    {&UX_btn_ico_texture, UX_btn_ico_frames}, {&UX_btn_micro_texture, UX_btn_micro_frames},
    {&UX_icons_texture, UX_icons_frames},     {&UX_icons_micro_texture, UX_icons_micro_frames},
    {&UX_sound_texture, UX_sound_frames},     {&UX_marks_texture, UX_marks_frames},
};

// Equal cells side by side in one row, read from left to right.
static void _UX_build_frames(std::span<Rectangle *> frames, const Texture2D &texture) {
    // The width is divided as an integer before conversion, so leftover pixels at the right are
    // dropped. For example, 150 / 15 gives cells of 10.
    float cell_width = static_cast<float>(texture.width / static_cast<int>(frames.size()));
    float height = static_cast<float>(texture.height);
    for (size_t i = 0; i < frames.size(); i++) {
        // Each frame is a separate heap record that _UX_free_frames deletes and nulls.
        frames[i] = new Rectangle{static_cast<float>(i) * cell_width, 0.0f, cell_width, height};
    }
}

static void _UX_free_frames(std::span<Rectangle *> frames) {
    for (Rectangle *&frame : frames) {
        delete frame;
        frame = nullptr;
    }
}

static Rectangle *_UX_whole(const Texture2D &texture) {
    return new Rectangle{0.0f, 0.0f, static_cast<float>(texture.width),
                         static_cast<float>(texture.height)};
}

static void _UX_free_rect(Rectangle *&rect) {
    delete rect;
    rect = nullptr;
}

// A font's glyphs and their atlas, made without a window.
struct _UXFontParts {
    GlyphInfo *glyphs = nullptr;
    int glyph_count = 0;
    Rectangle *recs = nullptr;
    Image atlas = {};
};

// Bitmap glyphs for the printable ASCII range, packed into one atlas.
static _UXFontParts _UX_make_font(const char *path) {
    _UXFontParts parts;
    int size = 0;
    unsigned char *data = LoadFileData(path, &size);
    // With no codepoint list, LoadFontData makes 95 glyphs starting at the space character and
    // writes the count it actually made back here.
    parts.glyph_count = 95;
    parts.glyphs = LoadFontData(data, size, 64, nullptr, 95, FONT_BITMAP, &parts.glyph_count);
    if (parts.glyphs != nullptr) {
        parts.atlas = GenImageFontAtlas(parts.glyphs, &parts.recs, parts.glyph_count, 64, 4, 1);
    } else {
        // A failed load leaves a font with no glyphs, and the atlas stays an empty image.
        parts.glyph_count = 0;
    }
    UnloadFileData(data);
    return parts;
}

static void _UX_load_font(Font &font, _UXFontParts &parts) {
    font = Font{};
    font.baseSize = 64;
    font.glyphCount = parts.glyph_count;
    font.glyphs = parts.glyphs;
    font.recs = parts.recs;
    // The texture is made only when glyphs exist. The atlas image is released either way, and
    // parts is reset because the font now owns the glyphs and rectangles, so _UX_drop_fonts must
    // not free them again.
    if (parts.glyphs != nullptr) font.texture = LoadTextureFromImage(parts.atlas);
    UnloadImage(parts.atlas);
    parts = _UXFontParts{};
}

// What the window needs none of, decoded on a thread of its own while the
// window opens: the pictures and the fonts' atlases. A page has no threads to
// spare and decodes them when they are wanted.
struct _UXDecoded {
    Image pictures[std::size(_ux_pictures)] = {};
    _UXFontParts font1;
    _UXFontParts font2;
};
static _UXDecoded _ux_decoded;
static std::thread _ux_loader;
// This flag is true from UX_begin_loading until _UX_finish_loading has the decoded data.
static bool _ux_loading = false;

static void _UX_decode() {
    for (size_t i = 0; i < std::size(_ux_pictures); i++)
        _ux_decoded.pictures[i] = LoadImage(_ux_pictures[i].path);
    _ux_decoded.font2 = _UX_make_font("assets/font2.ttf");
    _ux_decoded.font1 = _UX_make_font("assets/font1.ttf");
}

void UX_begin_loading() {
    // Calling this after a successful UX_init, or while a decode is pending, does nothing.
    if (_ux_init || _ux_loading) return;
    _ux_loading = true;
#ifndef __EMSCRIPTEN__
    // On the web only the flag is set, and _UX_finish_loading decodes in place.
    _ux_loader = std::thread([] {
        _UX_decode();
        ReleaseThreadResources();
    });
#endif
}

static void _UX_finish_loading() {
    // Without an earlier call, a thread starts here only to be joined at once, or on the web
    // nothing starts and the decode runs inline.
    if (!_ux_loading) UX_begin_loading();
    // Joining makes the thread's writes to _ux_decoded visible here before anything reads them.
    if (_ux_loader.joinable())
        _ux_loader.join();
    else
        _UX_decode();
    _ux_loading = false;
}

// A font with no texture: UnloadFont releases the glyphs and the atlas's
// rectangles, and the atlas goes with its image.
static void _UX_drop_fonts() {
    for (_UXFontParts *parts : {&_ux_decoded.font1, &_ux_decoded.font2}) {
        // The fields are, in order, base size, glyph count, padding, an empty texture, rectangles
        // and glyphs, so nothing on the GPU is released.
        UnloadFont(Font{64, parts->glyph_count, 0, Texture2D{}, parts->recs, parts->glyphs});
        UnloadImage(parts->atlas);
        *parts = _UXFontParts{};
    }
}

static bool _UX_load_pictures() {
    // Frames are cut only after every picture loads, because their widths come from the loaded
    // textures.
    if (!UX_load_decoded_pictures(_ux_pictures, _ux_decoded.pictures)) return false;
    for (const _UXStrip &strip : _ux_strips)
        _UX_build_frames(strip.frames, *strip.texture);
    return true;
}

static void _UX_unload_pictures() {
    UX_unload_pictures(_ux_pictures);
    for (const _UXStrip &strip : _ux_strips)
        _UX_free_frames(strip.frames);
}

// UnloadFont also frees the atlas rectangles, which releasing only the glyphs
// and the texture would leak.
static void _UX_unload_font(Font &font) {
    UnloadFont(font);
    font = Font{};
}

bool UX_init() {
    _UX_mouse_pos_prev = GetMousePosition();
    _UX_finish_loading();
    if (!_UX_load_pictures()) {
        // The decoded fonts would otherwise stay in memory, and because _ux_init stays false,
        // UX_quit does nothing.
        _UX_drop_fonts();
        return false;
    }
    UX_popup = _UX_whole(UX_popup_texture);
    UX_popup_2 = _UX_whole(UX_popup_2_texture);
    UX_level_tab = _UX_whole(UX_level_tab_texture);
    UX_levelpack_tab_selector = _UX_whole(UX_levelpack_tab_selector_texture);
    UX_level_tab_selector = _UX_whole(UX_level_tab_selector_texture);
    UX_message_plate = _UX_whole(UX_message_plate_texture);
    // This depends on the marks frames built by _UX_load_pictures: it keeps cell 8's origin but
    // uses the 7 x 7 size of the art.
    const Rectangle *small = UX_marks_frames[UX_MARK_RECORD_SMALL];
    UX_mark_record_small =
        new Rectangle{small->x, small->y, _UX_MARK_SMALL_SIZE, _UX_MARK_SMALL_SIZE};
    _UX_load_font(font2, _ux_decoded.font2);
    _UX_load_font(font1, _ux_decoded.font1);
    // The flag is set last, so UX_quit only runs after a full success.
    _ux_init = true;
    return true;
}

void UX_quit() {
    if (!_ux_init) return;
    _UX_unload_pictures();
    _UX_free_rect(UX_popup);
    _UX_free_rect(UX_popup_2);
    _UX_free_rect(UX_level_tab);
    _UX_free_rect(UX_level_tab_selector);
    _UX_free_rect(UX_levelpack_tab_selector);
    _UX_free_rect(UX_message_plate);
    _UX_free_rect(UX_mark_record_small);
    _UX_unload_font(font2);
    _UX_unload_font(font1);
    // Clearing the flag lets a later UX_begin_loading and UX_init decode and load everything
    // again.
    _ux_init = false;
}
