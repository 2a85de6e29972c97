// Everything a frame of play can change, flattened: two equal snapshots on
// either side of a frame mean nothing moved, opened or counted in it. The
// headless player and the tests use it to tell a level at rest.
#pragma once

#include <cstdint>
#include <vector>

#include "data/level.h"
#include "level_view/master_animation.h"
#include "play/level_play.h"
#include "play/marker.h"
#include "play/solid.h"

inline std::vector<float> L_play_snapshot(void) {
    std::vector<float> s;
    for (int i = 0; i < l->solids_count; i++) {
        const Solid &o = l->solids[i];
        s.insert(s.end(), {o.position.x, o.position.y, o.speed_y, float(o.state), float(o.on_goal),
                           float(o.move_dir), float(o.gravity), o.target_x});
    }
    for (const auto &row : l->grid)
        for (std::uint8_t cell : row)
            s.push_back(cell);
    for (int b = 0; b < l->gravity_beams_count; b++)
        for (std::uint8_t lit : l->gravity_beams[b].lit)
            s.push_back(lit);
    s.insert(s.end(), {float(gravity_dir), float(keycard_in_inventory), float(keycard_activated),
                       float(switch_plate_pressed), float(goal_activated), float(goal_reached),
                       float(next_action_queued), float(l->moves),
                       float(L_master_animation_frames_left), L_master_animation_count});
    return s;
}
