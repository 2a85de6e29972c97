// Everything a frame of play can change, in one picture: the play state, the
// moves and the solids. Two equal pictures on either side of a
// frame mean nothing moved, opened or counted in it. The grid's gates and the
// beams are left out: they change only with the plates or the keycard, whose
// flags the play state holds. The headless players, the solver and the tests
// use it to tell a level at rest.
#pragma once

#include <cstdint>
#include <vector>

#include "data/level.h"
#include "play/play_state.h"

struct PlayPicture {
    PlayState play;
    std::uint32_t moves = 0;
    std::vector<Solid> solids;

    bool operator==(const PlayPicture &) const = default;
};

// Takes the picture of the running level into `out`, reusing its storage, so
// that taking one a frame costs no allocation. It leaves out the play state's
// echoes of the frame before (play/play_state.h): they change one frame after
// the change they repeat, which the picture has already seen.
inline void L_play_picture(PlayPicture *out) {
    out->play = L_play;
    out->play.gravity_switched = false;
    out->play.switch_plate_pressed_previous = false;
    out->play.keycard_activated_previous = false;
    out->play.goal_activated_previous = false;
    out->moves = l->moves;
    out->solids.assign(l->solids, l->solids + l->solids_count);
}
