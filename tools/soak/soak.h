// plumvault-soak: the whole game played by a seeded random player for a
// bounded time, one game process after another, in a scratch copy of the
// shipped assets and data. Each game ends by the player quitting or by the
// budget running out; after each one the data directory must still hold a
// pack the pack tool accepts, a readable savegame and a readable
// configuration. Built with the sanitizers, every game process is also checked
// for memory errors and, at its exit, for leaks.
#pragma once

#include <cstdint>
#include <string>

// What the player can be seen doing; counted on every entry and every frame.
enum SoakScreen : int {
    SOAK_INTRO,
    SOAK_TITLE,
    SOAK_HELP,
    SOAK_ABOUT,
    SOAK_PACK_LIST,
    SOAK_EDIT_PACK_LIST,
    SOAK_LEVEL_LIST,
    SOAK_LEVEL,
    SOAK_LEVEL_COMPLETE,
    SOAK_EDITOR_TILES,
    SOAK_EDITOR_OBJECTS,
    SOAK_EDITOR_LEVELS,
    SOAK_GAME_OVER,
    SOAK_POPUP_QUIT_GAME,
    SOAK_POPUP_QUIT_LEVEL,
    SOAK_POPUP_QUIT_EDITOR,
    SOAK_POPUP_TEXT_ENTRY,
    SOAK_POPUP_MESSAGE,
    SOAK_NO_SCREEN,
    SOAK_SCREEN_COUNT,
};

const char *soak_screen_name(int screen);

// Figures shared between the soak and its game processes (a shared mapping,
// so they survive a game process that crashes).
struct SoakStats {
    std::uint64_t frames;
    std::uint64_t games;
    std::uint64_t entries[SOAK_SCREEN_COUNT];
    std::uint64_t screen_frames[SOAK_SCREEN_COUNT];
    std::uint64_t editor_saves;       // "Levelpack saved successfully"
    std::uint64_t editor_save_errors; // "Error while saving levelpack"
    std::uint64_t levels_won;
    std::uint64_t solutions_started; // levels played with their recorded moves
    std::uint64_t quits;             // games that ended by the quit question's Yes
    std::uint64_t close_requests;
    std::uint64_t drawn_frames;
    std::uint64_t peak_rss_anon_kb;
    // Where the current game is, for a report when it dies.
    int current_screen;
    std::uint64_t game_frame;
};

// One game process's orders.
struct SoakGamePlan {
    std::uint64_t seed;
    std::uint64_t frame_budget; // frames this game may still run
    double deadline;            // CLOCK_MONOTONIC seconds at which it must end
    int draw_every;             // draw one frame in this many (0: never)
    std::string pristine_pack;  // the shipped pack, kept outside data/
    std::string levels_dir;     // the shipped levels' sources (recorded solutions)
};

// Runs one game in this process (the program's own main loop) and answers its
// exit status. Uses and updates *stats.
int soak_play_game(const SoakGamePlan &plan, SoakStats *stats);

// The data directory's health after a game: the pack accepted by the pack
// tool, the savegame and the configuration readable. Answers "" or what is wrong.
std::string soak_check_data(const std::string &pack_tool);

// Monotonic clock, seconds.
double soak_now();
// splitmix64: seeds for each game from the soak's seed.
std::uint64_t soak_mix(std::uint64_t x);
