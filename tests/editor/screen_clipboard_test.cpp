// Levels in and out of the editor through the clipboard, as level text:
// Ctrl+C copies the open level, Ctrl+V replaces it with a pasted one, and a
// text that is not a level leaves it exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/level.h"
#include "data/level_text.h"
#include "editor/editor.h"
#include "editor/editor_clipboard.h"
#include "editor/editor_draw.h"
#include "pv_test.h"
#include "raylib.h"
#include "rl_test.h"
#include "screen_fixture.h"

namespace pvedit {
namespace {

// The open level's raw data, to compare whole.
std::vector<std::uint8_t> open_level_raw() {
    std::uint8_t *data = nullptr;
    std::uint32_t length = 0;
    char *name = nullptr;
    std::int32_t extra = 0;
    L_set_to_raw(&data, &length, &name, &extra);
    std::vector<std::uint8_t> raw(data, data + length);
    L_free_raw_data(data, name);
    return raw;
}

// What is in the data folder, each file with its bytes.
std::vector<std::pair<std::string, std::string>> data_folder() {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto &entry : std::filesystem::directory_iterator("data"))
        files.emplace_back(entry.path().string(), pvtest::read_file(entry.path().string()));
    std::sort(files.begin(), files.end());
    return files;
}

class Clipboard : public EditorScreen {
  protected:
    void control(int key) {
        RLT_PushKey(KEY_LEFT_CONTROL, true);
        tap(key);
        RLT_PushKey(KEY_LEFT_CONTROL, false);
        frame();
    }
    std::string panel() const {
        std::string text = LE_verdict_lines[0];
        if (LE_verdict_lines[1][0] != '\0') text += std::string(" ") + LE_verdict_lines[1];
        return text;
    }
};

TEST_F(Clipboard, CopyPutsTheOpenLevelOnTheClipboardAsText) {
    // Three steps, then three pushes put the box on its goal at the exit.
    open({named_level("Ledge", "player 13 2\nbox 13 6\ngoal 13 9\nexit 13 8\n")});
    EXPECT_EQ(verdict_settled(), "WINNABLE IN 6 MOVES");
    const auto before = data_folder();
    control(KEY_C);
    EXPECT_EQ(panel(), "LEVEL COPIED AS TEXT");
    const std::string text = GetClipboardText();
    LevelText parsed;
    std::string error;
    ASSERT_TRUE(L_text_parse(text, &parsed, &error)) << error << "\n" << text;
    EXPECT_EQ(parsed.raw, open_level_raw());
    EXPECT_NE(text.find("name: \"Ledge\"\n"), std::string::npos) << text;
    EXPECT_EQ(parsed.optimal, 6) << "the fewest moves the verdict knows";
    EXPECT_EQ(data_folder(), before) << "a copy writes nothing";
}

TEST_F(Clipboard, PasteReplacesTheOpenLevelAndItIsJudged) {
    open({named_level("A", "player 13 5\nexit 13 8\n")});
    EXPECT_EQ(verdict_settled(), "WINNABLE IN 3 MOVES");
    const auto before = data_folder();
    SetClipboardText(named_level("Pasted", "player 13 2\nexit 13 3\n").c_str());
    control(KEY_V);
    EXPECT_EQ(panel(), "LEVEL PASTED");
    EXPECT_STREQ(l->name, "Pasted");
    frame(200); // the note gives way to the verdict, worked out for the pasted level
    EXPECT_EQ(verdict_settled(), "WINNABLE IN 1 MOVE");
    EXPECT_EQ(data_folder(), before) << "a paste writes nothing until Save";
}

TEST_F(Clipboard, EveryShippedLevelRoundTripsExactly) {
    open({named_level("Start", "player 13 5\n")});
    for (const pvtest::ShippedLevel &s : pvtest::shipped_levels()) {
        ASSERT_TRUE(s.parsed) << s.file;
        char why[64] = "";
        ASSERT_TRUE(LE_paste_level_text(s.text.c_str(), why, sizeof why)) << s.file << ": " << why;
        EXPECT_EQ(open_level_raw(), s.level.raw) << s.file;
        std::string copied;
        ASSERT_TRUE(LE_level_text(&copied));
        // Pasted back over another level, the copy is the same level again.
        ASSERT_TRUE(
            LE_paste_level_text(named_level("Between", "player 13 5\n").c_str(), why, sizeof why));
        ASSERT_TRUE(LE_paste_level_text(copied.c_str(), why, sizeof why)) << s.file << ": " << why;
        EXPECT_EQ(open_level_raw(), s.level.raw) << s.file;
    }
}

struct BadPaste {
    const char *what;
    std::string text;
    const char *message;
};

std::vector<BadPaste> bad_pastes() {
    std::string binary = "\x89PNG\r\n\x1a\n";
    binary += std::string(200, '\x01');
    return {
        {"empty", "", "NOTHING TO PASTE"},
        {"prose", "Try my level, it is great!\n", "NOT A LEVEL: LINE 1"},
        {"no_player", named_level("Empty", "exit 13 8\n"), "NO PLAYER IN THAT LEVEL"},
        {"oversized", named_level("Big", "player 13 5\n") + std::string(70000, ';'),
         "TOO LONG FOR A LEVEL"},
        {"binary", binary, "NOT A LEVEL TEXT"},
        {"grid_cut_short", "name: \"Short\"\ngrid:\n####################\n", "NOT A LEVEL: LINE 4"},
    };
}

class ClipboardRefuses : public Clipboard, public testing::WithParamInterface<BadPaste> {};

TEST_P(ClipboardRefuses, LeavesTheOpenLevelAsItWasAndSaysWhy) {
    const BadPaste &c = GetParam();
    open({named_level("Kept", "player 13 5\nbarrel 13 7\nexit 13 8\n")});
    verdict_settled();
    const std::vector<std::uint8_t> raw = open_level_raw();
    const auto before = data_folder();
    SetClipboardText(c.text.c_str());
    control(KEY_V);
    EXPECT_EQ(panel(), c.message);
    EXPECT_EQ(open_level_raw(), raw);
    EXPECT_STREQ(l->name, "Kept");
    EXPECT_EQ(data_folder(), before);
    // The note gives way to the verdict after a few seconds.
    frame(200);
    EXPECT_EQ(panel(), "WINNABLE IN 3 MOVES");
}

INSTANTIATE_TEST_SUITE_P(Texts, ClipboardRefuses, testing::ValuesIn(bad_pastes()),
                         [](const testing::TestParamInfo<BadPaste> &info) {
                             return std::string(info.param.what);
                         });

} // namespace
} // namespace pvedit
