// Interface pictures, their frame tables and the two interface fonts, loaded
// once at start and shared by every screen. Pictures are pixel art drawn at
// three times their size.
#pragma once

#include "raylib.h"

// Colour of all interface text drawn in font2; button labels are black.
inline constexpr Color INTERFACE_GREEN{6, 255, 4, 255};

// Button frames by button status: 0 normal, 1 hover, 2 pressed, 3 selected.
inline constexpr int UX_BUTTON_FRAMES = 4;
inline constexpr int UX_ICONS_COUNT = 24;
inline constexpr int UX_ICONS_MICRO_COUNT = 15;
inline constexpr int UX_SOUND_FRAMES = 4;
inline constexpr int UX_MARKS_COUNT = 9;

// Cells of UX_sound_frames.
enum {
    UX_SOUND_FX_ON = 0,
    UX_SOUND_FX_OFF = 1,
    UX_SOUND_MUSIC_ON = 2,
    UX_SOUND_MUSIC_OFF = 3,
};

// Cells of UX_icons_micro_frames.
enum {
    UX_MICRO_ICON_LOAD = 0,
    UX_MICRO_ICON_SAVE = 1,
    UX_MICRO_ICON_RENAME = 2,
    UX_MICRO_ICON_ADD = 3,
    UX_MICRO_ICON_DELETE = 4,
    UX_MICRO_ICON_DOWN = 5,
    UX_MICRO_ICON_UP = 6,
    UX_MICRO_ICON_TOGGLE = 7,
    UX_MICRO_ICON_LEVEL = 8,
    UX_MICRO_ICON_EXIT = 9,
    UX_MICRO_ICON_BACK = 10,
    UX_MICRO_ICON_UNMARKED = 11,
    UX_MICRO_ICON_MARKED = 12,
    UX_MICRO_ICON_PLAY = 13,
    UX_MICRO_ICON_TEST = 14,
};

// Cells of UX_marks_frames: the vault record's seal, the hint's marks drawn
// above the player's head, and the level list's small seal, which fills only
// the top-left corner of its cell (UX_mark_record_small is its rectangle).
enum {
    UX_MARK_RECORD = 0,
    UX_MARK_HINT_LEFT = 1,
    UX_MARK_HINT_RIGHT = 2,
    UX_MARK_HINT_ACTION = 3,
    UX_MARK_THINKING = 4, // four frames, UX_MARK_THINKING to UX_MARK_THINKING + 3
    UX_MARK_RECORD_SMALL = 8,
};
inline constexpr int UX_MARK_THINKING_FRAMES = 4;

extern Texture2D UX_popup_texture;
extern Texture2D UX_popup_2_texture;
extern Texture2D UX_btn_lg_texture;
extern Texture2D UX_btn_sm_texture;
extern Texture2D UX_btn_ico_texture;
extern Texture2D UX_btn_micro_texture;
extern Texture2D UX_icons_texture;
extern Texture2D UX_icons_micro_texture;
extern Texture2D UX_level_tab_texture;
extern Texture2D UX_level_tab_selector_texture;
extern Texture2D UX_levelpack_tab_selector_texture;
extern Texture2D UX_sound_texture;
extern Texture2D UX_marks_texture;
extern Texture2D UX_message_plate_texture;
// The notice over a touch screen held upright, a whole frame at a third.
extern Texture2D UX_turn_device_texture;

// Whole-texture source rectangles (heap records, null while not loaded).
extern Rectangle *UX_popup;
extern Rectangle *UX_popup_2;
extern Rectangle *UX_level_tab;
extern Rectangle *UX_level_tab_selector;
extern Rectangle *UX_levelpack_tab_selector;
extern Rectangle *UX_message_plate;
extern Rectangle *UX_mark_record_small;

// Frame tables: cell i of a strip is (i * cell width, 0, cell width, cell height).
extern Rectangle *UX_btn_lg_frames[UX_BUTTON_FRAMES];
extern Rectangle *UX_btn_sm_frames[UX_BUTTON_FRAMES];
extern Rectangle *UX_btn_ico_frames[UX_BUTTON_FRAMES];
extern Rectangle *UX_btn_micro_frames[UX_BUTTON_FRAMES];
extern Rectangle *UX_icons_frames[UX_ICONS_COUNT];
extern Rectangle *UX_icons_micro_frames[UX_ICONS_MICRO_COUNT];
extern Rectangle *UX_sound_frames[UX_SOUND_FRAMES];
extern Rectangle *UX_marks_frames[UX_MARKS_COUNT];

// font1: button labels and the popup's message; font2: every other text.
extern Font font1;
extern Font font2;

extern bool _ux_init;
// Mouse position of the previous frame, read by the focus handling of buttons.
extern Vector2 _UX_mouse_pos_prev;

// Starts decoding the interface's pictures and fonts on a thread of its own
// (where there is one), so that UX_init only hands them to the window.
void UX_begin_loading();
// Loads every picture (each tested for its exact size), its frame table and
// both fonts (what UX_begin_loading started, if it was called); on a failed
// picture nothing stays loaded and the answer is false.
bool UX_init();
// Releases everything UX_init made; does nothing unless it succeeded.
void UX_quit();
