/*
 * Implements the shared play-test fixture. Link-time wrappers catch sound and music calls and
 * record them. Level texts are parsed and packed into levelpack bytes held in memory. The level
 * screen is then driven one 1/60 s frame at a time, with keys pushed into the test input queue.
 * Tests call load first, then frame, press, play or settle; TearDown releases held keys and leaves
 * the level and the pack.
 */
#include "play_fixture.h"

#include <algorithm>

#include "app/game.h"
#include "data/level.h"
#include "data/level_text.h"
#include "data/levelpack.h"
#include "platform/audio.h"
#include "platform/crc.h"
#include "play/level_play.h"
#include "play/level_screen.h"
#include "play/master_animation.h"
#include "play/solid.h"
#include "pv_test.h"
#include "rl_test.h"

namespace pvplay {

// Filled by the effects wrapper below, and cleared by SetUp and at the end of load.
std::vector<std::uint8_t> fx_played;
int music_pauses;
int music_resumes;

int fx_count(std::uint8_t fx) {
    // Counts how often this effect appears in the recorded sequence.
    return static_cast<int>(std::count(fx_played.begin(), fx_played.end(), fx));
}

} // namespace pvplay

// Link-time wrappers (tests/play/CMakeLists.txt) in place of the audio module.
// Like the real one, the effects wrapper hears nothing from a thread whose
// sounds are off: the solver's threads play the rules in silence.
extern "C" void __wrap__Z13audio_fx_playh(std::uint8_t fx) {
    if (!audio_fx_silent) pvplay::fx_played.push_back(fx);
}
extern "C" void __wrap__Z17audio_pause_musicv() { pvplay::music_pauses++; }
extern "C" void __wrap__Z18audio_resume_musicv() { pvplay::music_resumes++; }

namespace pvplay {

std::string room(std::initializer_list<std::pair<int, const char *>> rows,
                 const std::string &objects) {
    return pvtest::level_room({rows.begin(), rows.end()}, objects);
}

// Writes v as four bytes, least significant first, so 0x01020304 becomes 04 03 02 01.
static void _append_u32(std::vector<std::uint8_t> &out, std::uint32_t v) {
    for (int i = 0; i < 4; i++)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The levelpack file bytes of the given raw levels.
static std::vector<std::uint8_t> _pack_bytes(const std::vector<std::vector<std::uint8_t>> &levels) {
    std::vector<std::uint8_t> out;
    // Pack name, then author. Each is written as a one-byte length that counts the terminating
    // zero, then the characters, then the zero, so "Tester" becomes 7, six letters, 0.
    for (const char *text : {"Test pack", "Tester"}) {
        const std::string s(text);
        out.push_back(static_cast<std::uint8_t>(s.size() + 1));
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    }
    // The level count takes one byte; each level follows as a four-byte size and its raw bytes.
    out.push_back(static_cast<std::uint8_t>(levels.size()));
    for (const auto &raw : levels) {
        _append_u32(out, static_cast<std::uint32_t>(raw.size()));
        out.insert(out.end(), raw.begin(), raw.end());
    }
    // The CRC32 of every byte written so far is appended last.
    _append_u32(out, CRC32(out.data(), out.size()));
    return out;
}

void PlayTest::SetUp() {
    // Resets the globals the tests share, since any test may have changed them.
    fx_played.clear();
    music_pauses = music_resumes = 0;
    game_status_new = GAME_STATUS_LEVEL;
    game_status_force_reload = false;
    delta = 1.0f / 60.0f;
    LP_trace = false;
}

void PlayTest::TearDown() {
    // Iterates over a copy because release removes the key from held_ while the loop runs.
    for (int key : std::vector<int>(held_))
        release(key);
    RLT_PollInput();
    RLT_PollInput();
    L_leave();
    // Ends the pack only if a load created one.
    if (lp != nullptr) LP_end_levelpack();
    L_draw_master_animation_clear();
}

std::vector<std::uint8_t> pack_file(const std::vector<std::string> &levels) {
    std::vector<std::vector<std::uint8_t>> raws;
    for (const std::string &text : levels) {
        LevelText parsed;
        std::string error;
        // A parse failure is reported together with the text, yet the loop goes on; load then
        // stops through HasFailure before loading anything.
        EXPECT_TRUE(L_text_parse(text, &parsed, &error)) << error << "\n" << text;
        raws.push_back(parsed.raw);
    }
    return _pack_bytes(raws);
}

void PlayTest::load(const std::vector<std::string> &levels, int start, bool opening) {
    const std::vector<std::uint8_t> bytes = pack_file(levels);
    ASSERT_FALSE(testing::Test::HasFailure());
    ASSERT_TRUE(_LP_load_levelpack("test.lvp", bytes.data(), bytes.size(), &lp));
    // The start index is stored in one byte.
    lp->current_level = static_cast<std::uint8_t>(start);
    ASSERT_TRUE(L_enter());
    // Drops any animation left over, so that the opening frames below run only what the level's
    // own first frame starts.
    L_draw_master_animation_clear();
    if (opening) {
        frame();
        while (L_draw_master_animation_active_any())
            frame();
    }
    // Forgets the opening frames' sounds so that fx_count sees only what the test itself causes.
    fx_played.clear();
}

void PlayTest::frame() {
    RLT_PollInput();
    // Set on every frame so that a test which changed delta still runs these frames at 1/60 s.
    delta = 1.0f / 60.0f;
    L_update_level();
}

void PlayTest::frames(int n) {
    for (int i = 0; i < n; i++)
        frame();
}

int PlayTest::settle(int limit) {
    // A frame that starts during a master animation moves nothing and tests
    // nothing, so it never counts as the frame that finds everything at rest.
    for (int n = 1; n <= limit; n++) {
        const bool held = L_draw_master_animation_active_any();
        frame();
        if (!held && !solid_something_no_idle() && !L_draw_master_animation_active_any()) return n;
    }
    ADD_FAILURE() << "the level did not come to rest within " << limit << " frames";
    return limit;
}

void PlayTest::hold(int key) {
    RLT_PushKey(key, true);
    held_.push_back(key);
}

void PlayTest::release(int key) {
    RLT_PushKey(key, false);
    // Removes every copy of the key, so a key held twice needs only one release.
    held_.erase(std::remove(held_.begin(), held_.end(), key), held_.end());
}

void PlayTest::press(int key) {
    hold(key);
    frame();
    release(key);
}

void PlayTest::play(const std::string &moves) {
    for (char c : moves) {
        if (c == 'L' || c == 'R') {
            // A step counts as booked when the move counter changes. Holding stops then, after 60
            // frames, or once the goal is reached.
            const unsigned before = l->moves;
            hold(c == 'L' ? KEY_LEFT : KEY_RIGHT);
            for (int i = 0; i < 60 && l->moves == before && !L_play.goal_reached; i++)
                frame();
            release(c == 'L' ? KEY_LEFT : KEY_RIGHT);
        } else {
            // Any character other than L, R and A presses the S key.
            press(c == 'A' ? KEY_A : KEY_S);
        }
        settle();
    }
}

int PlayTest::row(int i) const { return L_position_row(l->solids[i].position); }
int PlayTest::col(int i) const { return L_position_col(l->solids[i].position); }

} // namespace pvplay
