// What the layer costs over bare SDL: one game-like frame (300 sprite cells,
// 40 other sprites, 10 text runs) drawn through the layer, and the same
// pictures drawn with bare SDL_RenderCopy calls on the same renderer, into
// the same logical frame, presented the same way. Also the frame pacer:
// achieved rate and CPU share at 60 frames per second.
//
// This is a measuring tool, so it talks to SDL directly.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "raylib.h"
#include "rl_test.h"
#include "window_flag.h"

namespace {

// make_scene reads this font; when it does not load, the font keeps its zeroed texture and main
// stops with a message naming this file.
const char *const TTF = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The frame's pictures in the layer's own terms. draw_with_layer draws them as they are, and
// make_bare turns them once into the SDL rectangles and flips the bare paths draw.
struct Scene {
    Texture2D atlas = {};
    Font font = {};
    struct Cell {
        Rectangle src, dst;
    };
    std::vector<Cell> cells;
    struct Sprite {
        Rectangle src, dst;
        Color tint;
    };
    std::vector<Sprite> sprites;
    struct Run {
        std::string text;
        Vector2 at;
        float size;
        Color color;
    };
    std::vector<Run> runs;
};

Scene make_scene() {
    Scene s;
    // The atlas is a generated 256 by 256 pattern. Where (x + y) % 3 is 0 the alpha is 0, so one
    // pixel in three is transparent and blending is always exercised. At x 1, y 2: v = (7 + 26) &
    // 0xff = 33, and the alpha is 0.
    Image img = GenImageColor(256, 256, BLANK);
    for (int y = 0; y < 256; y++) {
        for (int x = 0; x < 256; x++) {
            unsigned char v = static_cast<unsigned char>((x * 7 + y * 13) & 0xff);
            ImageDrawPixel(&img, x, y,
                           Color{v, static_cast<unsigned char>(255 - v), 90,
                                 static_cast<unsigned char>((x + y) % 3 ? 255 : 0)});
        }
    }
    s.atlas = LoadTextureFromImage(img);
    UnloadImage(img);
    // The level grid: 15 rows of 20 cells, 16-pixel art drawn three times larger.
    for (int r = 0; r < 15; r++) {
        for (int c = 0; c < 20; c++) {
            // Tiles cycle through 0 to 63, so sources come only from the atlas's top four rows of
            // 16-pixel tiles. At r 1, c 5: tile 25 takes source (144, 16) and lands at (288, 96).
            int tile = (r * 20 + c) % 64;
            s.cells.push_back({Rectangle{static_cast<float>(tile % 16 * 16),
                                         static_cast<float>(tile / 16 * 16), 16, 16},
                               Rectangle{48.0f + c * 48, 48.0f + r * 48, 48, 48}});
        }
    }
    // Sources step 32 across the row at y 128, and every fifth sprite is drawn at half alpha. Each
    // sprite is placed 35 right and 15 down of the one before, so the last (i 39) sits at (1425,
    // 685) and its 48 by 96 box still fits the 1536 by 816 frame.
    for (int i = 0; i < 40; i++) {
        float w = (i % 3 == 0) ? -16.0f : 16.0f; // every third one mirrored
        float h = (i % 7 == 0) ? -32.0f : 32.0f; // every seventh flipped
        Color tint = (i % 5 == 0) ? Color{255, 255, 255, 128} : WHITE;
        s.sprites.push_back(
            {Rectangle{static_cast<float>(i % 8 * 32), 128, w, h},
             Rectangle{static_cast<float>(60 + i * 35), static_cast<float>(100 + i * 15), 48, 96},
             tint});
    }
    int bytes = 0;
    unsigned char *data = LoadFileData(TTF, &bytes);
    if (data != nullptr) {
        // The font is built by hand: 95 glyphs rasterised at 64 pixels with 4 pixels of padding,
        // packed into one atlas texture; glyphCount is both the count asked for and where the
        // count loaded is written.
        s.font.baseSize = 64;
        s.font.glyphCount = 95;
        s.font.glyphPadding = 4;
        s.font.glyphs = LoadFontData(data, bytes, 64, nullptr, 95, FONT_BITMAP, &s.font.glyphCount);
        Image atlas = GenImageFontAtlas(s.font.glyphs, &s.font.recs, s.font.glyphCount, 64, 4, 1);
        s.font.texture = LoadTextureFromImage(atlas);
        UnloadImage(atlas);
        UnloadFileData(data);
    }
    for (int i = 0; i < 10; i++) {
        // Ten runs, 40 pixels apart, alternating between 31 (even i) and 25 (odd i) so that two
        // scales are drawn.
        s.runs.push_back({"Level " + std::to_string(i + 1) + ": The Vault Door",
                          Vector2{1020.0f, 60.0f + i * 40}, i % 2 ? 25.0f : 31.0f, GREEN});
    }
    return s;
}

// Every draw goes through the layer between BeginDrawing and EndDrawing, with a zero origin and no
// rotation, the same pictures the bare paths copy.
void draw_with_layer(const Scene &s) {
    BeginDrawing();
    ClearBackground(BLACK);
    for (const Scene::Cell &c : s.cells)
        DrawTexturePro(s.atlas, c.src, c.dst, Vector2{0, 0}, 0, WHITE);
    for (const Scene::Sprite &p : s.sprites)
        DrawTexturePro(s.atlas, p.src, p.dst, Vector2{0, 0}, 0, p.tint);
    for (const Scene::Run &r : s.runs)
        DrawTextEx(s.font, r.text.c_str(), r.at, r.size, 0, r.color);
    EndDrawing();
}

// The bare floor: everything that can be worked out ahead is, so only the
// SDL calls themselves remain.
struct Bare {
    SDL_Renderer *renderer;
    // target is the layer's logical frame texture, which draw_bare renders into before stretching
    // it onto the window.
    SDL_Texture *target, *atlas, *font;
    std::vector<SDL_Rect> cell_src, cell_dst;
    struct Sprite {
        SDL_Rect src, dst;
        SDL_RendererFlip flip;
        Color tint;
    };
    std::vector<Sprite> sprites;
    struct Glyphs {
        std::vector<SDL_Rect> src, dst;
        Color color;
    };
    std::vector<Glyphs> runs;
};

SDL_Rect to_rect(Rectangle r) {
    return SDL_Rect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                    static_cast<int>(r.height)};
}

// Everything the layer works out per call is done here once: integer rectangles, flips from
// negative source sizes, and each glyph's placed rectangle.
Bare make_bare(const Scene &s) {
    Bare b;
    b.renderer = static_cast<SDL_Renderer *>(RLT_GetSDLRenderer());
    b.target = static_cast<SDL_Texture *>(RLT_GetSDLFrameTarget());
    b.atlas = static_cast<SDL_Texture *>(RLT_GetSDLTexture(s.atlas));
    b.font = static_cast<SDL_Texture *>(RLT_GetSDLTexture(s.font.texture));
    for (const Scene::Cell &c : s.cells) {
        b.cell_src.push_back(to_rect(c.src));
        b.cell_dst.push_back(to_rect(c.dst));
    }
    for (const Scene::Sprite &p : s.sprites) {
        // Sprite 0 has width -16 and height -32, so it gets both flags, and positive sizes are
        // kept for the source; a nonzero flip sends it through SDL_RenderCopyEx.
        int flip = (p.src.width < 0 ? SDL_FLIP_HORIZONTAL : 0) |
                   (p.src.height < 0 ? SDL_FLIP_VERTICAL : 0);
        Rectangle src = {p.src.x, p.src.y, p.src.width < 0 ? -p.src.width : p.src.width,
                         p.src.height < 0 ? -p.src.height : p.src.height};
        b.sprites.push_back(
            {to_rect(src), to_rect(p.dst), static_cast<SDL_RendererFlip>(flip), p.tint});
    }
    for (const Scene::Run &r : s.runs) {
        Bare::Glyphs g;
        g.color = r.color;
        // A run of size 31 on the 64-pixel font gives a scale of about 0.484. Offsets and sizes
        // are scaled, and x moves by each glyph's scaled advance; spaces still advance but add no
        // copy.
        float scale = r.size / s.font.baseSize, x = r.at.x;
        for (char ch : r.text) {
            int i = GetGlyphIndex(s.font, ch);
            const Rectangle &rec = s.font.recs[i];
            if (ch != ' ') {
                g.src.push_back(to_rect(rec));
                g.dst.push_back(to_rect(Rectangle{x + s.font.glyphs[i].offsetX * scale,
                                                  r.at.y + s.font.glyphs[i].offsetY * scale,
                                                  rec.width * scale, rec.height * scale}));
            }
            x += s.font.glyphs[i].advanceX * scale;
        }
        b.runs.push_back(g);
    }
    return b;
}

// The frame's work as bare calls, into whatever target is set.
void draw_bare_work(const Bare &b) {
    SDL_Renderer *r = b.renderer;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    // Texture modulation persists between frames: the sprite loop leaves the last tint's alpha on
    // the atlas, so both mods are reset first. Only alpha is set per sprite, since every tint here
    // is white in colour.
    SDL_SetTextureColorMod(b.atlas, 255, 255, 255);
    SDL_SetTextureAlphaMod(b.atlas, 255);
    for (size_t i = 0; i < b.cell_src.size(); i++)
        SDL_RenderCopy(r, b.atlas, &b.cell_src[i], &b.cell_dst[i]);
    for (const Bare::Sprite &p : b.sprites) {
        SDL_SetTextureAlphaMod(b.atlas, p.tint.a);
        if (p.flip == SDL_FLIP_NONE)
            SDL_RenderCopy(r, b.atlas, &p.src, &p.dst);
        else
            SDL_RenderCopyEx(r, b.atlas, &p.src, &p.dst, 0, nullptr, p.flip);
    }
    for (const Bare::Glyphs &g : b.runs) {
        SDL_SetTextureColorMod(b.font, g.color.r, g.color.g, g.color.b);
        for (size_t i = 0; i < g.src.size(); i++)
            SDL_RenderCopy(r, b.font, &g.src[i], &g.dst[i]);
    }
}

// The framed path renders into the logical frame, switches to the window, clears it, copies the
// whole target over it (null rectangles) and presents.
void draw_bare(const Bare &b) {
    SDL_Renderer *r = b.renderer;
    SDL_SetRenderTarget(r, b.target);
    draw_bare_work(b);
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, b.target, nullptr, nullptr);
    SDL_RenderPresent(r);
}

// The same bare calls drawn straight into the window: no logical frame at all.
void draw_bare_direct(const Bare &b) {
    // On return the logical frame is set as the render target again.
    SDL_SetRenderTarget(b.renderer, nullptr);
    draw_bare_work(b);
    SDL_RenderPresent(b.renderer);
    SDL_SetRenderTarget(b.renderer, b.target);
}

// main points these at its own locals before any benchmark runs.
Scene *g_scene;
Bare *g_bare;

// The argument picks the path: 0 the layer, 1 bare through the logical frame, 2 bare straight into
// the window.
void BM_Frame(benchmark::State &state) {
    for (auto _ : state) {
        if (state.range(0) == 0)
            draw_with_layer(*g_scene);
        else if (state.range(0) == 1)
            draw_bare(*g_bare);
        else
            draw_bare_direct(*g_bare);
    }
}

// This thread's CPU seconds, so time that other processes take is not counted.
double thread_cpu_seconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The layer and the bare floor frame by frame in turn, so both see the same
// machine; timed in this thread's CPU time, which other processes on a busy
// machine do not inflate.
void BM_SideBySide(benchmark::State &state) {
    double layer = 0, bare = 0, direct = 0;
    for (auto _ : state) {
        double t0 = thread_cpu_seconds();
        draw_with_layer(*g_scene);
        double t1 = thread_cpu_seconds();
        draw_bare(*g_bare);
        double t2 = thread_cpu_seconds();
        draw_bare_direct(*g_bare);
        double t3 = thread_cpu_seconds();
        layer += t1 - t0;
        bare += t2 - t1;
        direct += t3 - t2;
    }
    // Each variant ran n times, so the ratios of sums equal the ratios of means. For example, 300
    // µs of layer against 200 µs direct gives a ratio of 1.5.
    double n = static_cast<double>(state.iterations());
    // The floor is the bare calls straight into the window; "framed" is the
    // same bare calls through a logical frame, as a scaled window needs.
    state.counters["layer_us"] = layer / n * 1e6;
    state.counters["floor_us"] = direct / n * 1e6;
    state.counters["framed_us"] = bare / n * 1e6;
    state.counters["ratio"] = layer / direct;
    state.counters["ratio_framed"] = layer / bare;
}

void BM_Pacing(benchmark::State &state) {
    // The fixed frame time is turned off and a 60-frame target is set, so EndDrawing really waits.
    // At 60 frames a second, 120 frames take about 2 seconds.
    RLT_SetFixedFrameTime(0);
    SetTargetFPS(60);
    const int frames = 120;
    for (auto _ : state) {
        timespec c0, c1;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
        double t0 = GetTime();
        for (int i = 0; i < frames; i++) {
            BeginDrawing();
            EndDrawing();
        }
        double wall = GetTime() - t0;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
        // cpu_share divides the whole process's CPU time by the wall time, so a value near 0 means
        // the pacer sleeps between frames rather than spinning.
        double cpu = (c1.tv_sec - c0.tv_sec) + (c1.tv_nsec - c0.tv_nsec) * 1e-9;
        state.counters["fps"] = frames / wall;
        state.counters["cpu_share"] = cpu / wall;
    }
    // Puts back the frame time main set, undoing this benchmark's pacing.
    SetTargetFPS(0);
    RLT_SetFixedFrameTime(1.0f / 60.0f);
}

} // namespace

BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_SideBySide)->Repetitions(5)->ReportAggregatesOnly(true);
// Real time is reported, because the pacer's waiting is what is being measured.
BENCHMARK(BM_Pacing)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    // The window flag is read before benchmark::Initialize sees the command line.
    const bool window = BENCH_take_window_flag(&argc, &argv);
    RLT_SetHeadless(!window);
    RLT_SetFixedFrameTime(1.0f / 60.0f);
    // 1536 by 816 is the logical frame that every path draws into.
    InitWindow(1536, 816, "bench");
    Scene scene = make_scene();
    if (scene.font.texture.id == 0) {
        std::printf("the bench needs %s (fonts-dejavu-core)\n", TTF);
        return 1;
    }
    Bare bare = make_bare(scene);
    g_scene = &scene;
    g_bare = &bare;
    SDL_RendererInfo info;
    // The renderer's name is printed so the figures can be read against the backend that produced
    // them.
    SDL_GetRendererInfo(bare.renderer, &info);
    std::printf("renderer: %s\n", info.name);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Font and atlas are unloaded while the window, and so the renderer, still exist.
    UnloadFont(scene.font);
    UnloadTexture(scene.atlas);
    CloseWindow();
    benchmark::Shutdown();
    return 0;
}
