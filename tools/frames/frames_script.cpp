/*
 * Parses a frame script into a FramePlan of games split by "reload", each with a frame count and
 * events stamped with the frame they act on. FS_parse drops '#' comments, splits lines into words
 * and passes them to _fs_line, which checks the command, its word count and its argument against
 * the state in FsParse: the keys and finger held, the shot names used across the whole plan, and
 * input not yet followed by a "step". Keys, pad buttons and touches are stamped for the frame
 * after those stepped so far, shots and settles for the last one stepped. FS_describe prints a
 * plan back as text.
 */
#include "frames_script.h"

#include <set>
#include <sstream>

#include "raylib.h"

// Longer runs are a typo, not a test: the web side steps them synchronously.
static constexpr long FS_MAX_SEGMENT_FRAMES = 1000000;
// A shot's name becomes a file name, and the limit of 64 matches the parse's message.
static constexpr std::size_t FS_MAX_SHOT_NAME = 64;
// The game's logical frame, where a finger may land.
static constexpr int FS_FRAME_WIDTH = 1536;
// A finger must land below these sizes: X from 0 to 1535, Y from 0 to 815.
static constexpr int FS_FRAME_HEIGHT = 816;

struct FsKeyName {
    const char *name;
    int key;
};

// Named keys; letters, digits and F1..F12 are worked out below.
static constexpr FsKeyName FS_NAMED_KEYS[] = {
    {"Enter", KEY_ENTER},         {"Escape", KEY_ESCAPE}, {"Space", KEY_SPACE}, {"Tab", KEY_TAB},
    {"Backspace", KEY_BACKSPACE}, {"Left", KEY_LEFT},     {"Right", KEY_RIGHT}, {"Up", KEY_UP},
    {"Down", KEY_DOWN},
};
// Function keys run from F1 to F12.
static constexpr int FS_FUNCTION_KEYS = 12;

// The buttons of a pad with the standard layout; the browser's driver names
// them by their places in its standard mapping (tools/web/frame_script.py).
static constexpr FsKeyName FS_PAD_BUTTONS[] = {
    {"a", GAMEPAD_BUTTON_RIGHT_FACE_DOWN},   {"b", GAMEPAD_BUTTON_RIGHT_FACE_RIGHT},
    {"x", GAMEPAD_BUTTON_RIGHT_FACE_LEFT},   {"y", GAMEPAD_BUTTON_RIGHT_FACE_UP},
    {"lb", GAMEPAD_BUTTON_LEFT_TRIGGER_1},   {"rb", GAMEPAD_BUTTON_RIGHT_TRIGGER_1},
    {"back", GAMEPAD_BUTTON_MIDDLE_LEFT},    {"start", GAMEPAD_BUTTON_MIDDLE_RIGHT},
    {"up", GAMEPAD_BUTTON_LEFT_FACE_UP},     {"down", GAMEPAD_BUTTON_LEFT_FACE_DOWN},
    {"left", GAMEPAD_BUTTON_LEFT_FACE_LEFT}, {"right", GAMEPAD_BUTTON_LEFT_FACE_RIGHT},
    {"guide", GAMEPAD_BUTTON_MIDDLE},
};

// Names are matched exactly and case by case; 0 means no such button, which the parse turns into
// an error.
int FS_pad_button(const std::string &name) {
    for (const FsKeyName &b : FS_PAD_BUTTONS)
        if (name == b.name) return b.key;
    return 0;
}

// Named keys are tried first, then one capital letter, one digit, then F1 to F12; lowercase
// letters are no key. "F10" gives KEY_F1 + 9, "F0" and "F01" are refused by the leading-zero
// check, and "F13" parses but exceeds 12 and gives 0.
int FS_key_code(const std::string &name) {
    for (const FsKeyName &k : FS_NAMED_KEYS)
        if (name == k.name) return k.key;
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return KEY_A + (name[0] - 'A');
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return KEY_ZERO + (name[0] - '0');
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' &&
        name.find_first_not_of("0123456789", 1) == name.npos && name[1] != '0') {
        const int n = std::stoi(name.substr(1));
        if (n >= 1 && n <= FS_FUNCTION_KEYS) return KEY_F1 + (n - 1);
    }
    return 0;
}

// Only letters, digits, '_' and '-' are allowed, so a name is usable as a file name.
static bool _fs_shot_name_ok(const std::string &name) {
    if (name.empty() || name.size() > FS_MAX_SHOT_NAME) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// The state of the parse: what the segment being read holds so far.
struct FsParse {
    FramePlan plan;
    FrameSegment segment;
    // Pad buttons are held under "the pad's " and their name, apart from keys; the set is cleared
    // at every reload.
    std::set<std::string> held;
    // Shot names are never cleared between games, so each name is unique across the whole plan.
    std::set<std::string> shots;
    int pending_keys = 0; // keys written since the segment's last `step`
    bool finger_down = false;
    int finger_x = 0, finger_y = 0;
};

// A reloaded game starts with nothing down, so held keys and the finger are cleared here, while
// shot names carry on.
static bool _fs_close_segment(FsParse *p, std::string *why) {
    if (p->segment.frames == 0) {
        *why = "a game between reloads must run at least one frame";
        return false;
    }
    if (p->pending_keys > 0) {
        *why = "a key has no step after it to reach the game";
        return false;
    }
    p->plan.segments.push_back(std::move(p->segment));
    p->segment = FrameSegment{};
    p->held.clear();
    p->finger_down = false;
    return true;
}

// A key or a pad's button goes down or up: `what` names it in the messages.
static bool _fs_press(FsParse *p, bool pad, bool down, const std::string &arg, int code,
                      std::string *why) {
    const std::string what = pad ? "the pad's " + arg : arg;
    // Pressing a key that is already down or releasing one that is up is refused.
    if (down == (p->held.count(what) != 0)) {
        *why = what + (down ? " is already down" : " is not down");
        return false;
    }
    if (down)
        p->held.insert(what);
    else
        p->held.erase(what);
    const FrameEventKind kind =
        pad ? (down ? FRAME_PAD_DOWN : FRAME_PAD_UP) : (down ? FRAME_KEY_DOWN : FRAME_KEY_UP);
    // The event acts on the first frame of the next step: after "step 3", "down Enter" is stamped
    // frame 4.
    p->segment.events.push_back({p->segment.frames + 1, kind, arg, code});
    // Counting the event as pending makes a later settle, reload or the end of the text fail until
    // a step follows it.
    p->pending_keys++;
    return true;
}

static bool _fs_pad(FsParse *p, const std::vector<std::string> &words, std::string *why) {
    if (words[1] != "down" && words[1] != "up") {
        *why = "'pad' takes 'down' or 'up' and a button";
        return false;
    }
    const int button = FS_pad_button(words[2]);
    if (button == 0) {
        *why = "unknown gamepad button '" + words[2] + "'";
        return false;
    }
    // Any pad command marks the plan as needing a connected pad.
    p->plan.uses_pad = true;
    return _fs_press(p, true, words[1] == "down", words[2], button, why);
}

// A whole number in [0, limit), written without a sign or leading zeros.
static bool _fs_coordinate(const std::string &word, int limit, int *out) {
    // At most four digits keeps stoi in range; "0" alone is taken, "07" is refused.
    if (word.empty() || word.size() > 4 || word.find_first_not_of("0123456789") != word.npos ||
        (word.size() > 1 && word[0] == '0'))
        return false;
    *out = std::stoi(word);
    return *out < limit;
}

static bool _fs_touch(FsParse *p, const std::vector<std::string> &words, std::string *why) {
    const bool down = words.size() > 1 && words[1] == "down";
    if (words.size() < 2 || (!down && words[1] != "up")) {
        *why = "'touch' takes 'down X Y' or 'up'";
        return false;
    }
    // "touch down" takes four words, "touch up" two.
    if (words.size() != (down ? 4u : 2u)) {
        *why = down ? "'touch down' takes a point, X and Y" : "'touch up' takes nothing after it";
        return false;
    }
    if (down == p->finger_down) {
        *why = down ? "a finger is already down" : "no finger is down";
        return false;
    }
    if (down && (!_fs_coordinate(words[2], FS_FRAME_WIDTH, &p->finger_x) ||
                 !_fs_coordinate(words[3], FS_FRAME_HEIGHT, &p->finger_y))) {
        *why = "a finger lands inside the frame: X from 0 to " +
               std::to_string(FS_FRAME_WIDTH - 1) + ", Y from 0 to " +
               std::to_string(FS_FRAME_HEIGHT - 1);
        return false;
    }
    p->finger_down = down;
    // A touch up carries the point kept from the last touch down.
    p->segment.events.push_back({p->segment.frames + 1, down ? FRAME_TOUCH_DOWN : FRAME_TOUCH_UP,
                                 "", 0, p->finger_x, p->finger_y});
    p->pending_keys++;
    return true;
}

static bool _fs_line(FsParse *p, const std::vector<std::string> &words, std::string *why) {
    // Looked up by want minus one: 1 word means nothing after the command, 3 means two words.
    static constexpr const char *WANTED_WORDS[] = {"nothing", "one word", "two words"};
    const std::string &command = words[0];
    // Touch goes first because its word count depends on down or up.
    if (command == "touch") return _fs_touch(p, words, why);
    // Unknown commands get a want of 2 here but are refused just below.
    const std::size_t want = command == "reload" || command == "settle" ? 1
                             : command == "pad"                         ? 3
                                                                        : 2;
    if (command != "reload" && command != "step" && command != "down" && command != "up" &&
        command != "shot" && command != "settle" && command != "pad") {
        *why = "unknown command '" + command + "'";
        return false;
    }
    if (words.size() != want) {
        *why = "'" + command + "' takes " + WANTED_WORDS[want - 1] + " after it";
        return false;
    }
    if (command == "pad") return _fs_pad(p, words, why);
    if (command == "reload") return _fs_close_segment(p, why);
    if (command == "settle") {
        if (p->segment.frames == 0) {
            *why = "no frame has run yet to settle after";
            return false;
        }
        // The browser's driver sends a key a frame before the poll that takes
        // it, this tool at that poll: a key not yet stepped in would come
        // before the wait on one side and after it on the other.
        if (p->pending_keys > 0) {
            *why = "a key before 'settle' has no step after it to reach the game";
            return false;
        }
        // Stamped at the last frame stepped, so the wait runs after that frame and before the
        // next.
        p->segment.events.push_back({p->segment.frames, FRAME_SETTLE, "", 0});
        return true;
    }
    const std::string &arg = words[1];
    if (command == "step") {
        // Up to seven digits with no leading zero gives a value from 1 that stol holds, before the
        // total is checked against the limit.
        if (arg.size() > 7 || arg.find_first_not_of("0123456789") != arg.npos || arg[0] == '0') {
            *why = "'step' needs a whole number of frames from 1";
            return false;
        }
        const long frames = std::stol(arg) + p->segment.frames;
        if (frames > FS_MAX_SEGMENT_FRAMES) {
            *why = "more than " + std::to_string(FS_MAX_SEGMENT_FRAMES) + " frames in one game";
            return false;
        }
        p->segment.frames = static_cast<int>(frames);
        // A step delivers every pending input.
        p->pending_keys = 0;
        return true;
    }
    if (command == "shot") {
        if (!_fs_shot_name_ok(arg)) {
            *why = "a shot's name is 1 to 64 letters, digits, '_' or '-'";
            return false;
        }
        if (p->segment.frames == 0) {
            *why = "no frame has been drawn yet to shoot";
            return false;
        }
        if (!p->shots.insert(arg).second) {
            *why = "the shot '" + arg + "' is taken twice";
            return false;
        }
        // A shot is stamped at the last frame stepped, so it shoots that frame.
        p->segment.events.push_back({p->segment.frames, FRAME_SHOT, arg, 0});
        return true;
    }
    // Only "down" and "up" reach here.
    const int key = FS_key_code(arg);
    if (key == 0) {
        *why = "unknown key '" + arg + "'";
        return false;
    }
    return _fs_press(p, false, command == "down", arg, key, why);
}

bool FS_parse(const std::string &text, FramePlan *plan, std::string *error) {
    FsParse p;
    std::istringstream in(text);
    int number = 0;
    std::string why;
    for (std::string line; std::getline(in, line);) {
        number++;
        // Text from '#' on is dropped, so a line with only a comment or spaces is skipped.
        line = line.substr(0, line.find('#'));
        std::istringstream words_in(line);
        std::vector<std::string> words;
        for (std::string w; words_in >> w;)
            words.push_back(w);
        if (words.empty()) continue;
        if (!_fs_line(&p, words, &why)) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    // The end of the text closes the last game like a reload, so a script ending in "reload" fails
    // with an empty game.
    if (!_fs_close_segment(&p, &why)) {
        *error = "at the end: " + why;
        return false;
    }
    *plan = std::move(p.plan);
    return true;
}

std::string FS_describe(const FramePlan &plan) {
    // Looked up by e.kind, so this order has to follow the values of FrameEventKind.
    static constexpr const char *KINDS[] = {"down",     "up",     "shot",       "settle",
                                            "pad down", "pad up", "touch down", "touch up"};
    std::string out = plan.uses_pad ? "gamepad plugged in\n" : "";
    for (std::size_t i = 0; i < plan.segments.size(); i++) {
        const FrameSegment &s = plan.segments[i];
        out += "game " + std::to_string(i) + " frames " + std::to_string(s.frames) + "\n";
        for (const FrameEvent &e : s.events) {
            // Each event prints its frame, its kind and its key, button or shot name if any; a
            // touch down adds its point.
            out += std::to_string(e.frame) + " " + KINDS[e.kind] +
                   (e.name.empty() ? "" : " " + e.name);
            if (e.kind == FRAME_TOUCH_DOWN)
                out += " " + std::to_string(e.x) + " " + std::to_string(e.y);
            out += "\n";
        }
    }
    return out;
}
