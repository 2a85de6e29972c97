// The three on/off settings kept in data/config.conf.
#pragma once

struct Config {
    bool fullscreen;
    bool music;
    bool fx;
};

inline constexpr const char *CONFIG_PATH = "data/config.conf";

// Reads data/config.conf over the defaults (windowed, music on, effects on);
// an unreadable file gives the defaults.
Config config_load();
// Writes "fullscreen=F;music=M;fx=X" with 1 or 0 for each; a failed write is ignored.
void config_save(Config config);
