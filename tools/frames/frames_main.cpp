// plumvault-frames SCRIPT OUTDIR [--store refused|failing]: plays a frame script on the real game,
// headless and with a fixed frame time, in the current directory's data/ and
// assets/, and saves the frames it names as OUTDIR/NAME.png. The web test
// shoots the same script in a browser and compares the two sets; --store
// shows what a browser shows whose store is refused, or fails every write.
// Full screen follows a page's rule too: granted only in answer to input.
//
// Every event is applied from the frame hook, so that the blocking intro is
// driven exactly like the main loop. Each game between two reloads runs in a
// child process of its own: a reloaded page starts the game from nothing, on
// what the last one saved.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/game.h"
#include "frames_script.h"
#include "play/level_hint.h"
#include "raylib.h"
#include "rl_test.h"

// The web build's frame time, which its test mode fixes too.
static constexpr float FRAMES_FRAME_SECONDS = 1.0f / 60.0f;
// A hint's search on a shipped level takes a few seconds at the most; the
// browser's driver waits as long for its worker.
static constexpr auto FRAMES_SETTLE_TIMEOUT = std::chrono::seconds(20);
static constexpr auto FRAMES_SETTLE_POLL = std::chrono::milliseconds(5);

struct FramesRun {
    const FrameSegment *segment;
    std::string outdir;
    int store; // a StoreState from the game's first frame on
    std::size_t next = 0;
    bool failed = false;
};

// Between two frames, as the browser's event loop hands a worker's answer
// over: the frame after this one takes what the search found.
static bool _frames_settle(int frame) {
    const auto deadline = std::chrono::steady_clock::now() + FRAMES_SETTLE_TIMEOUT;
    while (L_hint_busy()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            std::fprintf(stderr, "plumvault-frames: the hint's search still runs after frame %d\n",
                         frame);
            return false;
        }
        std::this_thread::sleep_for(FRAMES_SETTLE_POLL);
    }
    return true;
}

static bool _frames_shot_at(const FramesRun &run, int frame) {
    const std::vector<FrameEvent> &events = run.segment->events;
    for (std::size_t i = run.next; i < events.size() && events[i].frame <= frame; i++)
        if (events[i].frame == frame && events[i].kind == FRAME_SHOT) return true;
    return false;
}

static void _frames_hook(int frame, void *user) {
    FramesRun &run = *static_cast<FramesRun *>(user);
    // The page's start writes its settings before the browser's driver makes
    // the store fail: so do the desktop's.
    if (frame == 1) RLT_SetStoreState(run.store);
    const std::vector<FrameEvent> &events = run.segment->events;
    for (; run.next < events.size() && events[run.next].frame <= frame; run.next++) {
        const FrameEvent &e = events[run.next];
        if (e.kind == FRAME_SHOT) {
            const std::string path = run.outdir + "/" + e.name + ".png";
            if (!RLT_SaveScreenshotPNG(path.c_str())) {
                std::fprintf(stderr, "plumvault-frames: cannot write %s\n", path.c_str());
                run.failed = true;
            }
        } else if (e.kind == FRAME_SETTLE) {
            if (!_frames_settle(frame)) run.failed = true;
        } else if (e.kind == FRAME_PAD_DOWN || e.kind == FRAME_PAD_UP) {
            RLT_PushGamepadButton(e.key, e.kind == FRAME_PAD_DOWN);
        } else if (e.kind == FRAME_TOUCH_DOWN || e.kind == FRAME_TOUCH_UP) {
            RLT_PushTouch(0, e.kind == FRAME_TOUCH_DOWN, static_cast<float>(e.x) + 0.5f,
                          static_cast<float>(e.y) + 0.5f);
        } else {
            RLT_PushKey(e.key, e.kind == FRAME_KEY_DOWN);
        }
    }
    // Only the frames shot are drawn, as the page under test draws only those:
    // the rest would cost most of the run in software drawing.
    RLT_SetDrawingSkipped(!_frames_shot_at(run, frame + 1));
    if (frame < run.segment->frames) return;
    // The page is reloaded or closed here without the game's shutdown, and so
    // this game ends: mid-intro too, where the frame loop's close flag is
    // never looked at.
    std::fflush(nullptr);
    _exit(run.failed ? 1 : 0);
}

// Runs in the child: answers only when the game ended before the script did.
static int _frames_play(const FrameSegment &segment, bool pad, int store,
                        const std::string &outdir) {
    RLT_SetHeadless(true);
    if (store == STORE_REFUSED) RLT_SetStoreState(store);
    RLT_SetFixedFrameTime(FRAMES_FRAME_SECONDS);
    // As on a page: full screen only in answer to the player's input.
    RLT_SetFullscreenGestureNeeded(true);
    // Taken at the first input poll, where the page samples its gamepad first.
    if (pad) RLT_SetGamepadConnected(true);
    FramesRun run{&segment, outdir, store};
    RLT_SetDrawingSkipped(!_frames_shot_at(run, 1));
    RLT_SetFrameHook(_frames_hook, &run);
    game_main();
    std::fprintf(stderr, "plumvault-frames: the game ended at frame %d, before frame %d\n",
                 RLT_GetFrameCount(), segment.frames);
    return 1;
}

static bool _frames_read(const char *path, std::string *text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    return true;
}

int main(int argc, char **argv) {
    const bool describe = argc == 3 && std::string(argv[1]) == "--describe";
    int store = STORE_KEPT;
    if (argc == 5 && std::string(argv[3]) == "--store") {
        const std::string how = argv[4];
        store = how == "refused" ? STORE_REFUSED : how == "failing" ? STORE_FAILING : -1;
    }
    if ((argc != 3 && argc != 5) || (argc == 5 && store < 0)) {
        std::fprintf(stderr, "usage: plumvault-frames SCRIPT OUTDIR [--store refused|failing]\n"
                             "       plumvault-frames --describe SCRIPT\n");
        return 2;
    }
    const char *script = describe ? argv[2] : argv[1];
    std::string text, error;
    if (!_frames_read(script, &text)) {
        std::fprintf(stderr, "plumvault-frames: cannot read %s\n", script);
        return 1;
    }
    FramePlan plan;
    if (!FS_parse(text, &plan, &error)) {
        std::fprintf(stderr, "plumvault-frames: %s: %s\n", script, error.c_str());
        return 1;
    }
    if (describe) {
        std::fputs(FS_describe(plan).c_str(), stdout);
        return 0;
    }
    std::error_code made;
    std::filesystem::create_directories(argv[2], made);
    if (made) {
        std::fprintf(stderr, "plumvault-frames: cannot make %s: %s\n", argv[2],
                     made.message().c_str());
        return 1;
    }
    for (std::size_t i = 0; i < plan.segments.size(); i++) {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child < 0) {
            std::perror("plumvault-frames: fork");
            return 1;
        }
        if (child == 0) _exit(_frames_play(plan.segments[i], plan.uses_pad, store, argv[2]));
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "plumvault-frames: game %zu of %s failed\n", i, script);
            return 1;
        }
    }
    return 0;
}
