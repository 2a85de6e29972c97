// The short soak: a few thousand frames of the random player through the whole
// game, with a seed fixed so that the run is the same every time, and the soak
// shown to fail when the data it checks are refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>

namespace {

struct SoakRun {
    int status;
    std::string output;
};

SoakRun soak(const std::string &args) {
    const std::string command = std::string(PV_SOAK_TOOL) + " " + args + " 2>&1";
    SoakRun run{-1, ""};
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A figure of the report: "<label> <number>" or a screen's entry count.
long figure(const std::string &output, const std::string &pattern) {
    std::smatch m;
    if (!std::regex_search(output, m, std::regex(pattern))) return -1;
    return std::stol(m[1]);
}

long screen_entries(const std::string &output, const std::string &screen) {
    return figure(output, "\\n    " + screen + " +([0-9]+) +[0-9]+\\n");
}

// Fixed so that CI runs the same frames every time; the frame budget, not the
// clock, ends it, so a slow machine plays the same game. The figures below
// are what this seed reaches in these frames.
constexpr const char *SHORT_RUN = "--frames 5000 --seed 20261216 --draw-every 25";

TEST(Soak, ShortRunIsCleanAndGetsAround) {
    const SoakRun run = soak(SHORT_RUN);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("seed 20261216: clean"), std::string::npos) << run.output;
    EXPECT_EQ(figure(run.output, "([0-9]+) frames"), 5000) << run.output;
    EXPECT_GE(figure(run.output, "([0-9]+) games"), 1) << run.output;
    for (const char *screen : {"title", "level list", "level", "editor tiles"})
        EXPECT_GT(screen_entries(run.output, screen), 0) << screen << "\n" << run.output;
    EXPECT_GT(figure(run.output, "editor saves ([0-9]+)"), 0) << run.output;
    EXPECT_GT(figure(run.output, "peak RssAnon ([0-9]+) kB"), 0) << run.output;
    EXPECT_GT(figure(run.output, "\\(([0-9]+) drawn\\)"), 0) << run.output;
}

// The data checks can fail: a pack tool that refuses every pack ends the soak
// after its first game with the failure named and the data kept.
TEST(Soak, RefusedPackFailsTheSoak) {
    const SoakRun run = soak("--frames 200 --seed 1 --pack-tool /bin/false");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("FAILED: after game 1: plumvault-pack check data/levels.lvp"),
              std::string::npos)
        << run.output;
    std::smatch kept;
    const std::string text = run.output;
    ASSERT_TRUE(std::regex_search(text, kept, std::regex("data are kept in (\\S+)"))) << text;
    const std::string dir = kept[1];
    EXPECT_NE(dir.find("plumvault-soak-"), std::string::npos) << dir;
    EXPECT_TRUE(std::filesystem::exists(dir + "/data/levels.lvp")) << dir;
    std::filesystem::remove_all(dir);
}

} // namespace
