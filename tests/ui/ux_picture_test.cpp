// The one picture loader every screen uses, from the files or from pictures
// decoded ahead: exact sizes, and nothing left loaded when a picture of the
// list is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "app/game.h"
#include "pv_test.h"
#include "raylib.h"
#include "rl_test.h"
#include "ui/ux_picture.h"

namespace {

// The pictures decoded first, as the start does on a thread of its own; the
// decoded images are released whatever the answer.
bool load_decoded(std::span<const UX_Picture> list) {
    std::vector<Image> images;
    for (const UX_Picture &picture : list)
        images.push_back(LoadImage(picture.path));
    const bool loaded = UX_load_decoded_pictures(list, images);
    for (const Image &image : images)
        EXPECT_EQ(image.data, nullptr) << "released";
    return loaded;
}

struct Loader {
    const char *name;
    bool (*load)(std::span<const UX_Picture>);
};
const Loader kLoaders[] = {{"from the files", UX_load_pictures}, {"decoded ahead", load_decoded}};

class Pictures : public testing::Test {
  protected:
    void SetUp() override {
        RLT_SetFixedFrameTime(1.0f / 60.0f);
        InitWindow(GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT, "pictures");
        ASSERT_TRUE(IsWindowReady());
        write("assets/a.png", 16, 8);
        write("assets/b.png", 32, 4);
        write("assets/c.png", 5, 5);
    }
    void TearDown() override {
        CloseWindow();
        RLT_SetFixedFrameTime(0);
    }
    static void write(const char *path, int width, int height) {
        Image image = GenImageColor(width, height, Color{10, 20, 30, 255});
        ExportImage(image, path);
        UnloadImage(image);
    }
    pvtest::TempDir dir;
    Texture2D a{}, b{}, c{};
};

TEST_F(Pictures, EveryPictureOfTheRightSizeIsLoaded) {
    const UX_Picture list[] = {
        {&a, "assets/a.png", 16, 8}, {&b, "assets/b.png", 32, 4}, {&c, "assets/c.png", 5, 5}};
    for (const Loader &loader : kLoaders) {
        SCOPED_TRACE(loader.name);
        const int before = RLT_CountLoadedTextures();
        ASSERT_TRUE(loader.load(std::span<const UX_Picture>(list)));
        EXPECT_EQ(RLT_CountLoadedTextures(), before + 3);
        EXPECT_NE(a.id, 0u);
        EXPECT_EQ(b.width, 32);
        EXPECT_EQ(c.height, 5);
        UX_unload_pictures(list);
        // Unloaded in the layer, not only forgotten by the screen.
        EXPECT_EQ(RLT_CountLoadedTextures(), before);
        for (const Texture2D *t : {&a, &b, &c})
            EXPECT_EQ(t->id, 0u);
    }
}

struct Refused {
    const char *what;
    int b_width, b_height;
    bool b_missing;
};

TEST_F(Pictures, ARefusedPictureLeavesNothingOfTheListLoaded) {
    const Refused cases[] = {
        {"too wide", 33, 4, false}, {"too high", 32, 5, false}, {"missing", 32, 4, true}};
    for (const Loader &loader : kLoaders) {
        for (const Refused &r : cases) {
            SCOPED_TRACE(std::string(loader.name) + ", " + r.what);
            if (r.b_missing) std::remove("assets/b.png");
            const UX_Picture list[] = {{&a, "assets/a.png", 16, 8},
                                       {&b, "assets/b.png", r.b_width, r.b_height},
                                       {&c, "assets/c.png", 5, 5}};
            const int before = RLT_CountLoadedTextures();
            EXPECT_FALSE(loader.load(std::span<const UX_Picture>(list)));
            // The one before it and the refused one are unloaded; the one after is never loaded.
            EXPECT_EQ(RLT_CountLoadedTextures(), before);
            EXPECT_EQ(a.id, 0u);
            EXPECT_EQ(b.id, 0u);
            EXPECT_EQ(c.id, 0u);
            EXPECT_EQ(a.width, 0);
            write("assets/b.png", 32, 4);
        }
    }
}

} // namespace
