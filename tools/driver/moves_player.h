// Plays a recorded move string on the running level screen as the designers'
// sim does: a step holds its direction until the move is booked or play rests
// without one, the action is pressed for one frame, and play settles between
// moves. Keys go out through the caller's push(key, down).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "play/play_snapshot.h"

class MovesPlayer {
  public:
    using Push = std::function<void(int key, bool down)>;
    void start(const std::string &moves);
    void stop() { active_ = false; }
    bool active() const { return active_; }
    // The moves, counted from 0, whose step the level refused.
    const std::vector<int> &blocked() const { return blocked_; }
    // After every frame.
    void on_frame(const Push &push);

  private:
    enum Phase { SETTLE, STEP, ACTION };
    std::string moves_;
    std::size_t next_ = 0;
    Phase phase_ = SETTLE;
    int key_ = 0;
    std::uint32_t moves_before_ = 0;
    // The level as the last frame and this one left it.
    PlayPicture last_, now_;
    bool have_last_ = false;
    bool active_ = false;
    std::vector<int> blocked_;
    int index_ = 0;
};
