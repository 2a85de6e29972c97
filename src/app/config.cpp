/*
 * Reads and writes the three settings as text. config_load starts from the defaults, and
 * _config_parse splits the file into pairs that _config_apply lays over them one by one. Unknown
 * keys are ignored, and a later pair overrides an earlier one.
 */
#include "app/config.h"

#include <cstdio>
#include <string_view>

#include "raylib.h"

static void _config_apply(Config &config, std::string_view key, std::string_view value) {
    // Any value but exactly "0" turns a setting on: "fx=" or "fx=yes" both enable effects.
    bool on = value != "0";
    if (key == "fullscreen")
        config.fullscreen = on;
    else if (key == "music")
        config.music = on;
    else if (key == "fx")
        config.fx = on;
}

// Pairs are "key=value" separated by ';'. Only '=' ends a key, so a pair
// without one runs on into the next pair and both are lost.
static void _config_parse(Config &config, std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eq = text.find('=', pos);
        if (eq == std::string_view::npos) eq = text.size();
        std::string_view key = text.substr(pos, eq - pos);
        // A final key with no '=' gets an empty value, so text "music" sets music on.
        size_t value_start = eq < text.size() ? eq + 1 : text.size();
        size_t semi = text.find(';', value_start);
        if (semi == std::string_view::npos) semi = text.size();
        _config_apply(config, key, text.substr(value_start, semi - value_start));
        // When the last pair ends the text, pos becomes size + 1 and the loop stops.
        pos = semi + 1;
    }
}

Config config_load() {
    Config config = {false, true, true};
    int size = 0;
    unsigned char *data = LoadFileData(CONFIG_PATH, &size);
    if (data == nullptr) return config;
    if (size > 0) _config_parse(config, {reinterpret_cast<const char *>(data), size_t(size)});
    UnloadFileData(data);
    return config;
}

void config_save(Config config) {
    // The longest text, "fullscreen=1;music=1;fx=1", is 25 characters plus the terminator, so it
    // fits.
    char text[32];
    std::snprintf(text, sizeof text, "fullscreen=%c;music=%c;fx=%c", config.fullscreen ? '1' : '0',
                  config.music ? '1' : '0', config.fx ? '1' : '0');
    SaveFileText(CONFIG_PATH, text);
}
