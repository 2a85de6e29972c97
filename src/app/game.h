// The frame loop and the screen-state machine: which screen is active, the
// requests that change it, and the start-up and shutdown of the whole game.
#pragma once

#include <cstdint>

enum : uint8_t {
    GAME_STATUS_NONE = 0,
    GAME_STATUS_MENU = 1,
    GAME_STATUS_LEVEL = 2,
    GAME_STATUS_EDITOR = 3,
    GAME_STATUS_GAME_OVER = 4,
    GAME_STATUS_COUNT = 5,
};

// The screen that is active now; GAME_STATUS_NONE before the first frame and
// for the one frame after a screen failed to start.
extern uint8_t game_status;
// The screen any code asks for; the change happens at the start of the next frame.
extern uint8_t game_status_new;
// The screen left at the latest change (the menu reads it to pick its mode).
extern uint8_t game_status_prev;
// Leave and re-enter the current screen at the next frame.
extern bool game_status_force_reload;
// Ends the frame loop at the start of the next frame.
extern bool close_game;
// The one window every screen draws into, in pixels.
inline constexpr int GAME_WINDOW_WIDTH = 1536;
inline constexpr int GAME_WINDOW_HEIGHT = 816;

// Seconds the previous frame lasted; every timer and animation advances by it.
extern thread_local float delta;

// The six entry points of a screen. enter sets up its data, draw_init loads its
// textures; leave and draw_end undo them; update and draw run once a frame, and
// draw opens and closes the frame itself. A null enter means the screen cannot
// start; any other null entry does nothing (and a null draw_init succeeds).
struct GameScreen {
    bool (*enter)();
    bool (*draw_init)();
    void (*leave)();
    void (*draw_end)();
    void (*update)();
    void (*draw)();
};

// Makes a screen available under a state (null removes it). A state with no
// screen fails its entry, which for the menu ends the game at the fatal screen.
void game_screen_register(uint8_t status, const GameScreen *screen);
// Registers every screen the game is built with (src/app/screens.cpp).
void game_register_screens();

// Shows the fatal screen until a new key or button press or a close request.
void hcf();

// Start-up: window, configuration, interface assets, audio, intro. Answers
// false when the game cannot start; the fatal screen has then been shown and
// everything is released already.
bool game_start();
// All of game_start but the intro: what a measured start-up runs up to its
// first frame.
bool game_open();
// Resets the screen state and the pending configuration write, as at start,
// without opening anything (game_start does this too).
void game_reset_state();
// One pass of the frame loop. Answers false when the loop is over: close_game
// was set, or the menu could not start (after the fatal screen).
bool game_frame();
// Saves the full-screen setting if the window went into or out of full screen
// since it was last seen: each frame does, and a browser's page as soon as
// the change is announced.
void game_follow_fullscreen();
// Releases the interface assets and the audio and closes the window.
void game_shutdown();
// Runs the active screen's leave and draw_end and leaves no screen active. The
// game's own shutdown skips this; tests and tools that end a run use it to
// leave nothing held.
void game_leave_screen();
// The whole program; the exit status, which is 0 on every path.
int game_main();
