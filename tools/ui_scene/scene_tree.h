// The scene's button tree: every button type in every status, a paged list
// of level rows, levelpack rows and editor level rows.
#pragma once

#include <cstddef>

#include "ui/ux_buttons.h"

// The editor row that stands for the loaded level (drawn marked).
inline constexpr std::size_t SCENE_SELECTED_LEVEL = 1;
// The paged list shows its rows from this one on.
inline constexpr std::uint8_t SCENE_LIST_FIRST = 3;

void scene_build(ButtonGroup **root_slot, std::size_t children_count, std::size_t buttons_count);
std::size_t scene_children_count();
std::size_t scene_buttons_count();
