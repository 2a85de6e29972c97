// The random player inside one game process: every presented frame it looks at
// where the game is and pushes the next input. Most of it is random, but
// steered by the screen, so that it gets everywhere a player gets: it answers
// popups, types names, stays in a level long enough to play it (sometimes with
// the level's recorded moves, which is how it reaches game over), paints in the
// editor and saves from it.
#include "soak_player.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game.h"
#include "data/level.h"
#include "data/level_text.h"
#include "data/levelpack.h"
#include "data/savegame.h"
#include "editor/editor.h"
#include "menu/menu.h"
#include "platform/input.h"
#include "play/level_buttons.h"
#include "play/level_play.h"
#include "raylib.h"
#include "rl_test.h"
#include "ui/ux_popup.h"

namespace {

constexpr int RSS_SAMPLE_FRAMES = 60;
constexpr const char *SAVE_OK = "Levelpack saved successfully";
constexpr const char *SAVE_FAILED = "Error while saving levelpack";
constexpr const char *EDITOR_QUIT_PREFIX = "Are you sure you want to quit?\nUnsaved";

long rss_anon_kb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssAnon:", 0) == 0) return std::strtol(line.c_str() + 8, nullptr, 10);
    return 0;
}

} // namespace

int SoakPlayer::detect() const {
    if (game_status == GAME_STATUS_NONE) return seen_screen_ ? SOAK_NO_SCREEN : SOAK_INTRO;
    if (_UX_popup_enabled) {
        if (_UX_popup_has_input) return SOAK_POPUP_TEXT_ENTRY;
        if (std::strcmp(_UX_popup_buffer, M_TEXT_QUIT) == 0)
            return game_status == GAME_STATUS_MENU ? SOAK_POPUP_QUIT_GAME : SOAK_POPUP_QUIT_LEVEL;
        if (std::strncmp(_UX_popup_buffer, EDITOR_QUIT_PREFIX, std::strlen(EDITOR_QUIT_PREFIX)) ==
            0)
            return SOAK_POPUP_QUIT_EDITOR;
        return SOAK_POPUP_MESSAGE;
    }
    switch (game_status) {
    case GAME_STATUS_MENU:
        switch (menu_current_mode) {
        case MENU_MODE_HELP:
            return SOAK_HELP;
        case MENU_MODE_ABOUT:
            return SOAK_ABOUT;
        case MENU_MODE_SELECT_LEVELPACK:
            return SOAK_PACK_LIST;
        case MENU_MODE_EDIT_LEVELPACK:
            return SOAK_EDIT_PACK_LIST;
        case MENU_MODE_SELECT_LEVEL:
            return SOAK_LEVEL_LIST;
        default:
            return SOAK_TITLE;
        }
    case GAME_STATUS_LEVEL:
        return L_play.goal_reached ? SOAK_LEVEL_COMPLETE : SOAK_LEVEL;
    case GAME_STATUS_EDITOR:
        if (LE_mode == LE_MODE_OBJECTS) return SOAK_EDITOR_OBJECTS;
        if (LE_mode == LE_MODE_LEVELS) return SOAK_EDITOR_LEVELS;
        return SOAK_EDITOR_TILES;
    case GAME_STATUS_GAME_OVER:
        return SOAK_GAME_OVER;
    default:
        return SOAK_NO_SCREEN;
    }
}

// A pack the soak trusts after an editor save: the seal it now carries.
void SoakPlayer::trust_current_pack() { LP_trust_levelpack_file("levels.lvp"); }

void SoakPlayer::entered(int screen) {
    stats_->entries[screen]++;
    since_ = 0;
    if (screen == SOAK_LEVEL_COMPLETE) stats_->levels_won++;
    if (screen == SOAK_POPUP_MESSAGE && std::strcmp(_UX_popup_buffer, SAVE_OK) == 0) {
        stats_->editor_saves++;
        if (trust_edits_) trust_current_pack();
    }
    if (screen == SOAK_POPUP_MESSAGE && std::strcmp(_UX_popup_buffer, SAVE_FAILED) == 0)
        stats_->editor_save_errors++;
    // Back from the quit question the same stay in the level goes on.
    if (screen == SOAK_LEVEL && screen_ != SOAK_POPUP_QUIT_LEVEL) start_level_episode();
    if (screen == SOAK_EDITOR_TILES && screen_ != SOAK_EDITOR_OBJECTS &&
        screen_ != SOAK_EDITOR_LEVELS && screen_ != SOAK_POPUP_MESSAGE &&
        screen_ != SOAK_POPUP_TEXT_ENTRY && screen_ != SOAK_POPUP_QUIT_EDITOR)
        editor_stay_ = range(200, 2500), editor_since_ = 0;
}

void SoakPlayer::start_level_episode() {
    if (l == nullptr || lp == nullptr) return;
    level_since_ = 0;
    level_stay_ = range(100, 1500);
    solution_.stop();
    const std::string *moves = solution_for(lp->current_level);
    if (moves != nullptr && chance(solution_chance_)) {
        solution_.start(*moves);
        stats_->solutions_started++;
    }
}

const std::string *SoakPlayer::solution_for(int index) {
    if (lp == nullptr || index < 0 || index >= lp->level_count) return nullptr;
    if (!solutions_loaded_) load_solutions();
    const LevelpackEntry &e = lp->entries[index];
    // Only a level as shipped can be won with its recorded moves.
    for (const Recorded &r : solutions_)
        if (r.raw.size() == e.raw_len && std::memcmp(r.raw.data(), e.raw_data, e.raw_len) == 0)
            return &r.moves;
    return nullptr;
}

void SoakPlayer::load_solutions() {
    solutions_loaded_ = true;
    std::ifstream pack(plan_.levels_dir + "/pack.txt");
    for (std::string line; std::getline(pack, line);) {
        if (line.rfind("level:", 0) != 0) continue;
        std::string file = line.substr(6);
        file.erase(0, file.find_first_not_of(" \t"));
        file.erase(file.find_last_not_of(" \t\r") + 1);
        std::ifstream in(plan_.levels_dir + "/" + file);
        std::stringstream text;
        text << in.rdbuf();
        LevelText parsed;
        std::string error;
        if (L_text_parse(text.str(), &parsed, &error) && !parsed.solution.empty())
            solutions_.push_back(Recorded{parsed.raw, parsed.solution});
    }
}

void SoakPlayer::act_level() {
    level_since_++;
    if (solution_.active()) return;
    if (level_since_ > level_stay_ && chance(0.05)) {
        if (chance(0.6))
            tap_key(KEY_ESCAPE, range(1, 3));
        else if (!click_button(GROUP_LEVEL_HUD, BUTTON_ID_QUIT))
            tap_pad(GAMEPAD_BUTTON_MIDDLE_RIGHT, 2);
        return;
    }
    if (!chance(0.2)) return;
    switch (range(0, 9)) {
    case 0:
    case 1:
    case 2:
        tap_key(chance(0.5) ? KEY_LEFT : KEY_RIGHT, range(2, 40));
        break;
    case 3:
        tap_pad(chance(0.5) ? GAMEPAD_BUTTON_LEFT_FACE_LEFT : GAMEPAD_BUTTON_LEFT_FACE_RIGHT,
                range(2, 40));
        break;
    case 4:
        tap_key(KEY_A, range(1, 4));
        break;
    case 5:
        tap_key(chance(0.5) ? KEY_R : KEY_S, 1);
        break;
    case 6:
        if (chance(0.2)) click_random_button();
        break;
    default:
        noise();
        break;
    }
}

void SoakPlayer::paint() {
    const int cells = range(1, 12);
    float x = rangef(LE_GRID_LEFT + 1, LE_GRID_RIGHT - 1);
    float y = rangef(LE_GRID_TOP + 1, LE_GRID_BOTTOM - 1);
    at(0, [x, y] { RLT_PushMouseMove(x, y); });
    at(1, [] { RLT_PushMouseButton(MOUSE_BUTTON_LEFT, true); });
    for (int i = 0; i < cells; i++) {
        x += rangef(-60, 60);
        y += rangef(-60, 60);
        float cx = x, cy = y;
        at(2 + i, [cx, cy] { RLT_PushMouseMove(cx, cy); });
    }
    at(2 + cells, [] { RLT_PushMouseButton(MOUSE_BUTTON_LEFT, false); });
}

void SoakPlayer::act_editor() {
    editor_since_++;
    if (editor_since_ > editor_stay_ && chance(0.03)) {
        if (chance(0.5))
            tap_key(KEY_ESCAPE, 1);
        else if (!click_button(GROUP_EDITOR_TOOLS, BUTTON_ID_LE_EXIT))
            click_button(GROUP_EDITOR_LEVELS, BUTTON_ID_LE_LIST_BACK);
        return;
    }
    if (!chance(0.2)) return;
    switch (range(0, 11)) {
    case 0:
    case 1:
    case 2:
        paint();
        break;
    case 3:
    case 4:
    case 5:
    case 6:
        click_random_button();
        break;
    case 7:
        // Saving is what the soak is most after: steer to the Save button.
        if (chance(0.3) && !click_button(GROUP_EDITOR_TOOLS, BUTTON_ID_LE_SAVE))
            click_button(GROUP_EDITOR_LEVELS, BUTTON_ID_LE_LIST_BACK);
        break;
    case 8:
        // The levels page: add, load, move and delete levels.
        if (!click_button(GROUP_EDITOR_TOOLS, BUTTON_ID_LE_LEVELS)) click_random_button();
        break;
    default:
        noise();
        break;
    }
}

void SoakPlayer::act_popup(int screen) {
    if (!chance(0.15)) return;
    if (screen == SOAK_POPUP_TEXT_ENTRY && chance(0.6)) {
        if (chance(0.2))
            tap_key(KEY_BACKSPACE, range(1, 40));
        else
            type_text();
        return;
    }
    switch (range(0, 5)) {
    case 0:
    case 1:
        tap_key(KEY_ENTER, range(1, 3));
        break;
    case 2:
        tap_key(KEY_ESCAPE, 1);
        break;
    case 3:
        tap_key(chance(0.5) ? KEY_LEFT : KEY_RIGHT, 1);
        break;
    case 4:
        click_random_button();
        break;
    default:
        if (chance(0.3))
            noise();
        else
            tap_pad(chance(0.5) ? GAMEPAD_BUTTON_RIGHT_FACE_DOWN : GAMEPAD_BUTTON_RIGHT_FACE_RIGHT,
                    1);
        break;
    }
}

void SoakPlayer::act_menu(int screen) {
    if (!chance(0.12)) return;
    if (chance(0.25)) {
        noise();
        return;
    }
    switch (screen) {
    case SOAK_TITLE:
        switch (range(0, 9)) {
        case 0:
        case 1:
            tap_key(chance(0.8) ? KEY_ENTER : KEY_KP_ENTER, range(1, 3));
            break;
        case 2:
        case 3:
            tap_key(chance(0.6) ? KEY_DOWN : KEY_UP, 1);
            break;
        case 4:
        case 5:
        case 6:
            // The editor's key: the editor is as much the soak's as the levels.
            tap_key(KEY_E, 1);
            break;
        case 7:
            tap_key(KEY_ESCAPE, 1);
            break;
        default:
            click_random_button();
            break;
        }
        break;
    case SOAK_HELP:
    case SOAK_ABOUT:
        switch (range(0, 4)) {
        case 0:
            tap_key(chance(0.5) ? KEY_LEFT : KEY_RIGHT, 1);
            break;
        case 1:
            click(rangef(0, SOAK_SCREEN_W), rangef(0, SOAK_SCREEN_H));
            break;
        case 2:
            tap_key(KEY_ESCAPE, 1);
            break;
        default:
            click_random_button();
            break;
        }
        break;
    default: // the lists
        switch (range(0, 6)) {
        case 0:
        case 1:
            tap_key(KEY_ENTER, range(1, 3));
            break;
        case 2:
        case 3:
            tap_key(chance(0.5) ? KEY_DOWN : KEY_UP, 1);
            break;
        case 4:
            tap_key(KEY_ESCAPE, 1);
            break;
        default:
            click_random_button();
            break;
        }
        break;
    }
}

void SoakPlayer::act(int screen) {
    switch (screen) {
    case SOAK_INTRO:
        if (chance(0.03)) noise();
        break;
    case SOAK_LEVEL:
        act_level();
        break;
    case SOAK_LEVEL_COMPLETE:
        if (chance(0.01)) noise();
        break;
    case SOAK_EDITOR_TILES:
    case SOAK_EDITOR_OBJECTS:
    case SOAK_EDITOR_LEVELS:
        act_editor();
        break;
    case SOAK_GAME_OVER:
        if (since_ > 200 && chance(0.05))
            tap_key(KEY_ENTER, range(1, 8));
        else if (chance(0.005))
            noise();
        break;
    case SOAK_POPUP_QUIT_GAME:
    case SOAK_POPUP_QUIT_LEVEL:
    case SOAK_POPUP_QUIT_EDITOR:
    case SOAK_POPUP_TEXT_ENTRY:
    case SOAK_POPUP_MESSAGE:
        act_popup(screen);
        break;
    case SOAK_NO_SCREEN:
        break;
    default:
        act_menu(screen);
        break;
    }
}

// The budget is spent: the game is asked to end before its next frame. Keys
// and a close request end the intro or a fatal screen that may be showing;
// the frame loop ends before any screen sees them.
void SoakPlayer::finish() {
    close_game = true;
    RLT_PushCloseRequest();
    RLT_PushKey(KEY_ESCAPE, !ending_key_down_);
    ending_key_down_ = !ending_key_down_;
}

void SoakPlayer::on_frame(int frame) {
    frame_ = frame;
    stats_->frames++;
    stats_->game_frame = std::uint64_t(frame);
    frames_run_++;
    if (frames_run_ % RSS_SAMPLE_FRAMES == 1) {
        std::uint64_t rss = std::uint64_t(rss_anon_kb());
        if (rss > stats_->peak_rss_anon_kb) stats_->peak_rss_anon_kb = rss;
    }
    if (ending_ || frames_run_ >= plan_.frame_budget ||
        (frames_run_ % 30 == 0 && soak_now() >= plan_.deadline)) {
        ending_ = true;
        finish();
        return;
    }
    if (close_game && !quit_counted_) {
        quit_counted_ = true;
        stats_->quits++;
    }

    const int screen = detect();
    if (screen != SOAK_INTRO && screen != SOAK_NO_SCREEN) seen_screen_ = true;
    stats_->current_screen = screen;
    stats_->screen_frames[screen]++;
    since_++;
    if (screen != screen_) entered(screen);
    screen_ = screen;

    if (game_status == GAME_STATUS_LEVEL)
        solution_.on_frame(
            [this](int key, bool down) { at(0, [key, down] { RLT_PushKey(key, down); }); });
    rare_events();
    if (script_.empty()) act(screen);
    run_due();

    const bool draw = plan_.draw_every > 0 && frames_run_ % std::uint64_t(plan_.draw_every) == 0;
    RLT_SetDrawingSkipped(!draw);
    if (draw) stats_->drawn_frames++;
}

void SoakPlayer::prepare_data() {
    // Now and then the shipped pack comes back, as a player would put it back
    // from the backup: the game plays only the pack it was built with.
    std::error_code ec;
    if (chance(0.4)) {
        std::filesystem::copy_file(plan_.pristine_pack, "data/levels.lvp",
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    // Or the edited pack is trusted, so that edited levels get played too.
    trust_edits_ = chance(0.5);
    if (trust_edits_) trust_current_pack();
    // A player far into the game, so that its last level and game over are
    // within reach; they play more levels with the recorded moves.
    solution_chance_ = 0.25;
    if (chance(0.35) && LP_init_levelpack("levels.lvp")) {
        solution_chance_ = 0.8;
        const int count = lp->level_count;
        const int won = chance(0.5) ? count - 1 : range(0, count);
        for (int i = 0; i < count; i++)
            lp->entries[i].par = i < won ? std::uint32_t(range(1, 300)) : 0;
        SV_write(lp);
        LP_end_levelpack();
    }
}
