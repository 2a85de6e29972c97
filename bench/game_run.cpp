// The game as a whole process, for start-up time and memory, run where
// assets/ and data/ are (scripts/bench-game.sh prepares such a directory):
//
//   game_run first-frame [--headless]  starts as the game does, skipping the
//                                      intro, and ends at its first title frame
//   game_run bare [--headless]         the floor: bare SDL opens the same window
//                                      and presents one frame
//   game_run tour [--headless]         a scripted run through every screen;
//                                      prints the peak private memory
//
// Private memory is the anonymous resident set (RssAnon in /proc/self/status):
// the shared libraries a GL driver maps are not the game's. The first two end
// with _Exit right after their frame, so the time of a whole run is the time
// to the first picture; --headless uses SDL's dummy video and software
// renderer instead of the display's.
//
// This is a measuring tool, so it talks to SDL directly.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/game.h"
#include "menu/menu.h"
#include "platform/audio.h"
#include "raylib.h"
#include "rl_test.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point g_start = Clock::now();

double ms_since_start() {
    return std::chrono::duration<double, std::milli>(Clock::now() - g_start).count();
}

// RssAnon in kB; 0 when it cannot be read.
long rss_anon_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("RssAnon:", 0) == 0) return std::strtol(line.c_str() + 8, nullptr, 10);
    return 0;
}

[[noreturn]] void end_now(const char *what) {
    std::printf("%s: %.1f ms, RssAnon %.1f MB\n", what, ms_since_start(), rss_anon_kb() / 1024.0);
    std::fflush(stdout);
    std::_Exit(0);
}

int first_frame() {
    game_register_screens();
    if (!game_open()) return 1;
    if (!game_frame() || game_status != GAME_STATUS_MENU) return 1;
    end_now("first title frame");
}

int bare(bool headless) {
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window *w = SDL_CreateWindow("Plumvault", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT, SDL_WINDOW_RESIZABLE);
    SDL_Renderer *r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (r == nullptr) return 1;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    end_now("bare first frame");
}

// The tour: steps that each start with some input and are done when the game
// shows what was asked for, each within a bound of frames.
struct Step {
    const char *what;
    std::function<void()> act;
    std::function<bool()> done;
    int max_frames;
};

struct Tour {
    std::vector<Step> steps;
    std::size_t current = 0;
    int step_start = -1;
    int frame = 0;
    // Input to push at given frames.
    std::vector<std::pair<int, std::function<void()>>> input;
    long peak_kb = 0;
    std::string peak_at = "start";
    std::string failed;
};
Tour g_tour;

void at(int after, std::function<void()> fn) {
    g_tour.input.push_back({g_tour.frame + 1 + after, std::move(fn)});
}

void tap(int key, int after = 0) {
    at(after, [key] { RLT_PushKey(key, true); });
    at(after + 1, [key] { RLT_PushKey(key, false); });
}

// The pointer rests over the place for a frame before the button goes down.
void click(float x, float y) {
    at(0, [x, y] { RLT_PushMouseMove(x, y); });
    at(2, [] { RLT_PushMouseButton(MOUSE_BUTTON_LEFT, true); });
    at(3, [] { RLT_PushMouseButton(MOUSE_BUTTON_LEFT, false); });
}

std::function<bool()> menu_mode(std::uint8_t mode) {
    return [mode] { return game_status == GAME_STATUS_MENU && menu_current_mode == mode; };
}
std::function<bool()> screen(std::uint8_t status) {
    return [status] { return game_status == status; };
}
std::function<bool()> frames_pass(int n) {
    return [n] { return g_tour.frame - g_tour.step_start >= n; };
}

void tour_frame(int, void *) {
    Tour &t = g_tour;
    t.frame++;
    long kb = rss_anon_kb();
    if (kb > t.peak_kb) {
        t.peak_kb = kb;
        t.peak_at = t.current < t.steps.size() ? t.steps[t.current].what : "end";
    }
    for (auto it = t.input.begin(); it != t.input.end();) {
        if (it->first > t.frame) {
            ++it;
            continue;
        }
        auto fn = std::move(it->second);
        it = t.input.erase(it);
        fn();
    }
    if (!t.failed.empty()) return;
    if (t.current >= t.steps.size()) {
        close_game = true;
        return;
    }
    Step &s = t.steps[t.current];
    if (t.step_start < 0) {
        t.step_start = t.frame;
        std::printf("frame %d: %s\n", t.frame, s.what);
        if (s.act) s.act();
        return;
    }
    if (s.done()) {
        t.current++;
        t.step_start = -1;
    } else if (t.frame - t.step_start > s.max_frames) {
        t.failed = s.what;
        std::printf("screen %d, asked %d, menu mode %d\n", game_status, game_status_new,
                    menu_current_mode);
        close_game = true;
    }
}

void build_tour() {
    std::vector<Step> &s = g_tour.steps;
    // The pointer seen once over no button, so that a later move counts as one.
    s.push_back({"title", [] { RLT_PushMouseMove(1530, 400); }, menu_mode(MENU_MODE_TITLE), 60});
    s.push_back({"help", [] { tap(KEY_DOWN), tap(KEY_ENTER, 3); }, menu_mode(MENU_MODE_HELP), 60});
    s.push_back({"help pages two and three", [] { tap(KEY_RIGHT), tap(KEY_RIGHT, 3); },
                 [] { return menu_help_text_index == 2; }, 60});
    s.push_back({"back to the title", [] { tap(KEY_ESCAPE); }, menu_mode(MENU_MODE_TITLE), 60});
    s.push_back(
        {"about", [] { tap(KEY_DOWN), tap(KEY_ENTER, 3); }, menu_mode(MENU_MODE_ABOUT), 60});
    s.push_back({"back to the title", [] { tap(KEY_ESCAPE); }, menu_mode(MENU_MODE_TITLE), 60});
    s.push_back({"level list", [] { tap(KEY_UP), tap(KEY_UP, 3), tap(KEY_ENTER, 6); },
                 menu_mode(MENU_MODE_SELECT_LEVEL), 60});
    s.push_back({"level 1", [] { tap(KEY_ENTER); }, screen(GAME_STATUS_LEVEL), 60});
    s.push_back({"level 1 played a bit",
                 [] {
                     for (int i = 0; i < 6; i++)
                         tap(i % 3 == 2 ? KEY_LEFT : KEY_RIGHT, 20 * i);
                 },
                 frames_pass(150), 200});
    s.push_back({"quit question", [] { tap(KEY_ESCAPE); },
                 [] { return game_status == GAME_STATUS_MENU || frames_pass(10)(); }, 60});
    s.push_back({"back to the menu", [] { tap(KEY_ENTER); }, screen(GAME_STATUS_MENU), 60});
    s.push_back({"title", [] { tap(KEY_ESCAPE); }, menu_mode(MENU_MODE_TITLE), 60});
    s.push_back(
        {"pack list for the editor", [] { tap(KEY_E); }, menu_mode(MENU_MODE_EDIT_LEVELPACK), 60});
    // The pack's row in the list.
    s.push_back({"editor", [] { click(1250, 141); }, screen(GAME_STATUS_EDITOR), 60});
    s.push_back({"editor used a bit",
                 [] {
                     for (int i = 0; i < 4; i++)
                         tap(i % 2 ? KEY_DOWN : KEY_RIGHT, 10 * i);
                 },
                 frames_pass(90), 120});
    // Play reaches the game over screen only after the last level of a pack;
    // the tour asks for it directly.
    s.push_back({"game over", [] { game_status_new = GAME_STATUS_GAME_OVER; },
                 screen(GAME_STATUS_GAME_OVER), 60});
    s.push_back({"game over shown", nullptr, frames_pass(120), 200});
}

int tour() {
    build_tour();
    RLT_SetFixedFrameTime(1.0f / 60.0f);
    RLT_SetFrameHook(tour_frame, nullptr);
    game_register_screens();
    if (!game_open()) return 1;
    while (game_frame()) {
    }
    RLT_SetFrameHook(nullptr, nullptr);
    game_leave_screen();
    game_shutdown();
    std::printf("frames %d, peak RssAnon %.1f MB (at: %s)\n", g_tour.frame, g_tour.peak_kb / 1024.0,
                g_tour.peak_at.c_str());
    if (!g_tour.failed.empty()) {
        std::printf("the tour stopped at: %s\n", g_tour.failed.c_str());
        return 3;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool headless = argc > 2 && std::strcmp(argv[2], "--headless") == 0;
    RLT_SetHeadless(headless);
    if (mode == "first-frame") return first_frame();
    if (mode == "bare") return bare(headless);
    if (mode == "tour") return tour();
    std::printf("usage: game_run first-frame|bare|tour [--headless]\n");
    return 2;
}
