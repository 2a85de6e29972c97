/*
 * Checks that config_load reads the settings file into a Config and that config_save writes back
 * its normal form, "fullscreen=%d;music=%d;fx=%d". Each table case runs inside its own
 * pvtest::TempDir: it writes the file only when has_file is set, loads it, compares the three
 * flags, then saves and compares the rewritten text with the normal form of the expected flags. A
 * separate test checks that a save over a longer file leaves no trailing bytes behind.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>

#include "app/config.h"
#include "pv_test.h"

namespace {

struct ConfigCase {
    const char *name;
    bool has_file;
    std::string text;
    Config expected;
};

// Each case reads a file, then writes it back: the rewritten text must be the
// normal form of what was read.
const ConfigCase kCases[] = {
    {"no file gives defaults", false, "", {false, true, true}},
    {"empty file gives defaults", true, "", {false, true, true}},
    {"normal form all off", true, "fullscreen=0;music=0;fx=0", {false, false, false}},
    {"normal form all on", true, "fullscreen=1;music=1;fx=1", {true, true, true}},
    {"only music off", true, "music=0", {false, false, true}},
    {"fx zero then line break is not zero", true, "fx=0\n", {false, true, true}},
    {"fx zero then space is not zero", true, "fx=0 ", {false, true, true}},
    {"keys are case-sensitive", true, "FULLSCREEN=1;Music=0", {false, true, true}},
    {"empty value counts as on", true, "fullscreen=;music=;fx=", {true, true, true}},
    {"any other value counts as on", true, "fullscreen=yes;music=00;fx=false", {true, true, true}},
    {"later pair overrides", true, "music=0;music=1;fx=1;fx=0", {false, true, false}},
    {"pair without '=' swallows the next pair", true, "junk;music=0;fx=0", {false, true, false}},
    {"unknown keys ignored", true, "volume=0;fx=0;fullscreen=1", {true, true, false}},
    {"leading ';' joins the key", true, ";;music=0;", {false, true, true}},
    {"trailing ';'", true, "music=0;", {false, false, true}},
    {"key without '=' at the end reads as on", true, "fx=0;fullscreen", {true, true, false}},
    {"value stops at ';' only", true, "music=0=0;fx=0", {false, true, false}},
};

// Lets gtest show a failing case by its name instead of dumping its bytes.
void PrintTo(const ConfigCase &c, std::ostream *os) { *os << c.name; }

class ConfigTable : public testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigTable, ReadsAndRewritesNormalForm) {
    pvtest::TempDir dir;
    const ConfigCase &c = GetParam();
    if (c.has_file) pvtest::write_file(CONFIG_PATH, c.text);

    Config got = config_load();
    EXPECT_EQ(got.fullscreen, c.expected.fullscreen);
    EXPECT_EQ(got.music, c.expected.music);
    EXPECT_EQ(got.fx, c.expected.fx);

    config_save(got);
    // The normal form is 25 characters, since %d of a bool gives a single 0 or 1, so 32 bytes hold
    // it with its terminator.
    char want[32];
    std::snprintf(want, sizeof want, "fullscreen=%d;music=%d;fx=%d", c.expected.fullscreen,
                  c.expected.music, c.expected.fx);
    std::string written = pvtest::read_file(CONFIG_PATH);
    EXPECT_EQ(written, want);
    // A size other than 25 means bytes of the old file survived the save or extra text was
    // written.
    EXPECT_EQ(written.size(), 25u);
}

// gtest names allow only letters, digits and '_', so every other character becomes '_': "fx=0 "
// becomes "fx_0_".
INSTANTIATE_TEST_SUITE_P(Config, ConfigTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ConfigCase> &info) {
                             std::string name;
                             for (char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(Config, SaveReplacesLongerFile) {
    pvtest::TempDir dir;
    // 200 bytes, far longer than the 25 the save writes, so the comparison fails unless the save
    // truncates the file.
    pvtest::write_file(CONFIG_PATH, std::string(200, 'x'));
    config_save(Config{true, false, true});
    EXPECT_EQ(pvtest::read_file(CONFIG_PATH), "fullscreen=1;music=0;fx=1");
    Config back = config_load();
    EXPECT_TRUE(back.fullscreen);
    EXPECT_FALSE(back.music);
    EXPECT_TRUE(back.fx);
}

} // namespace
