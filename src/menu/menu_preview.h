// The archive panel of the list screens: a small map of the level of the row
// in focus (in the levelpack lists, the pack's first level), "LOCKED" for a
// level not yet open, and the best count of a won one. The map is made once
// when its row comes into focus.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raylib.h"

enum : std::uint8_t {
    M_PREVIEW_EMPTY = 0, // nothing in focus, or a level that does not load
    M_PREVIEW_MAP = 1,
    M_PREVIEW_LOCKED = 2,
};

// No row has had the focus since the list opened.
inline constexpr std::size_t M_PREVIEW_NO_ROW = static_cast<std::size_t>(-1);

// Where the map goes: the panel's map area, three times the map's size.
inline constexpr Rectangle M_PREVIEW_MAP_AREA = {168, 282, 360, 270};

extern std::uint8_t M_preview_state;
extern std::size_t M_preview_row;
extern Texture2D M_preview_texture;
// Maps made since the program started.
extern std::uint32_t M_preview_made;
// Off, the panel neither follows the focus nor draws: the benches measure
// what it costs a frame.
extern bool M_preview_enabled;

// Finds the row in focus of the list showing and, when it changed, makes its
// map. The screen's update calls it after the list has been re-paged.
void M_preview_follow(void);
// Drops the map and forgets the focus; a list that opens or is rebuilt starts
// with it.
void M_preview_forget(void);
// Draws the panel's contents for the row in focus.
void M_preview_draw(void);
