// OpenURL hands http and https addresses to the desktop's opener as a single
// argument, with no shell in between, and refuses everything else.
#include "layer_helpers.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A stand-in opener that records its arguments, one call per line.
std::string install_recording_opener() {
    std::string path = "opener.sh";
    pvtest::write_file(
        path, "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"$(dirname \"$0\")/opened.txt\"\n");
    chmod(path.c_str(), 0755);
    char cwd[4096];
    return std::string(getcwd(cwd, sizeof cwd)) + "/" + path;
}

std::string wait_for_lines(const char *path, size_t lines) {
    for (int i = 0; i < 500; i++) {
        std::string text = pvtest::read_file(path);
        if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return pvtest::read_file(path);
}

TEST(OpenURL, PassesWebAddressesAsOneArgumentWithoutAShell) {
    pvtest::TempDir dir;
    RLT_SetURLOpener(install_recording_opener().c_str());
    // What a shell would run; spaces are spelled ${IFS} since addresses hold none.
    const char *tricky =
        "https://example.org/?q=$(touch${IFS}pwned)&x=`touch${IFS}pwned2`;touch${IFS}pwned3|x";
    OpenURL("http://example.org/maker");
    wait_for_lines("opened.txt", 1);
    OpenURL(tricky);
    std::string log = wait_for_lines("opened.txt", 2);
    EXPECT_EQ(log, std::string("1|http://example.org/maker\n1|") + tricky + "\n");
    EXPECT_FALSE(FileExists("pwned"));
    EXPECT_FALSE(FileExists("pwned2"));
    EXPECT_FALSE(FileExists("pwned3"));
    RLT_SetURLOpener(nullptr);
}

TEST(OpenURL, RefusesAnythingButHttpAndHttps) {
    pvtest::TempDir dir;
    RLT_SetURLOpener(install_recording_opener().c_str());
    const char *refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.org/",
        "http://",
        "https:/example.org",
        "",
        "-https://example.org",
        "https://exa mple.org",
        "https://example.org/\nfile:///etc/passwd",
        "mailto:someone@example.org",
    };
    for (const char *url : refused)
        OpenURL(url);
    OpenURL(nullptr);
    // A last, valid call marks the end: it must be the only one recorded.
    OpenURL("HTTPS://example.org/Author");
    std::string log = wait_for_lines("opened.txt", 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    log = pvtest::read_file("opened.txt");
    EXPECT_EQ(log, "1|HTTPS://example.org/Author\n");
    RLT_SetURLOpener(nullptr);
}

} // namespace
