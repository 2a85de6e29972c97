// Shared set-up of the play tests: fixture levels in the level text form,
// loaded into an in-memory pack, and frames of the level screen driven with
// scripted keys at 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "pv_test.h"

namespace pvplay {

// Every sound effect played, in order, and the music pauses and resumes.
extern std::vector<std::uint8_t> fx_played;
extern int music_pauses;
extern int music_resumes;
int fx_count(std::uint8_t fx);

// A walled 15 x 20 room in the level text form. `rows` replace grid rows by
// number (20 characters each); `objects` holds the object lines.
std::string room(std::initializer_list<std::pair<int, const char *>> rows,
                 const std::string &objects);

// The levelpack file bytes of the level texts (sealed, named "Test pack").
std::vector<std::uint8_t> pack_file(const std::vector<std::string> &levels);

class PlayTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the texts as the levels of lp ("test.lvp") and starts level
    // `start`. With `opening`, plays the level's first frame and any master
    // animation it starts (an exit with no boxes to wait for opens at once),
    // then forgets the sounds so far.
    void load(const std::vector<std::string> &levels, int start = 0, bool opening = true);
    // One frame of the level screen: input poll, update, master-animation advance.
    void frame();
    void frames(int n);
    // Frames until one that ran in full finds every solid idle and no master
    // animation running; a level still in motion after `limit` frames fails
    // the test.
    int settle(int limit = 2000);
    void hold(int key);
    void release(int key);
    // One frame with the key pressed, then released.
    void press(int key);
    // Plays a move string as a player would, letting everything settle after
    // each move: L and R hold the direction until a step is booked, A and U
    // (key S) are one-frame presses.
    void play(const std::string &moves);

    // The cell of solid i.
    int row(int i) const;
    int col(int i) const;

  private:
    pvtest::TempDir dir_;
    std::vector<int> held_;
};

} // namespace pvplay
