// The popup: showing, focus by left and right, answers by button and by
// cancel, the text field's filter and limits, and the close callback.
#include <cstring>
#include <string>
#include <vector>

#include "rl_test.h"
#include "ui/ux_popup.h"
#include "ux_fixture.h"

namespace {

using uxfx::Toolkit;

// One call of the close callback as the test sees it; popup_open_during_call copies
// _UX_popup_enabled at the moment of the call, so a test can tell whether the popup had already
// closed when its answer went out.
struct Answer {
    std::uint8_t id;
    bool has_input;
    std::string input;
    bool popup_open_during_call;
};
// The answers are kept in a global because the callback is a plain function with no user pointer;
// the fixture empties it before each test, and tests with several cases empty it per case.
std::vector<Answer> answers;
// The input text is copied into the record's own string, so the record still holds it after the
// popup's buffer changes.
void record(std::uint8_t id, bool has_input, const char *input) {
    answers.push_back({id, has_input, input, _UX_popup_enabled});
}

// One frame of a screen with the popup open: input arrives, the popup runs.
bool frame() {
    // Polling first makes the input queued since the last frame visible to this update; the return
    // value is what the tests read as whether the popup still took the frame.
    uxfx::poll();
    return UX_popup_update();
}

// The key is down for one full frame and is then released with only a poll, so the next frame
// starts with it up and does not see it as held.
void tap(int key) {
    uxfx::key(key, true);
    frame();
    uxfx::key(key, false);
    uxfx::poll();
}

// These read the live buttons of the popup's group, so each call shows the state left by the
// latest show or update.
Button &first() { return UX_popup_button_group->buttons[0]; }
Button &second() { return UX_popup_button_group->buttons[1]; }

class Popup : public Toolkit {
  protected:
    void SetUp() override {
        Toolkit::SetUp();
        answers.clear();
    }
};

struct ShowCase {
    std::uint8_t count;
    std::uint8_t first_status, second_status;
    float first_x;
    const char *first_label, *second_label;
};

// Each case traces one button count: 1 puts the first button alone at x 660 labelled "Ok" and
// leaves the hidden second with "text 2", 2 puts them at 460 and 860, and 0 hides both and keeps
// the labels "text 1" and "text 2".
TEST_F(Popup, ShowPlacesTheButtonsByTheirCount) {
    const ShowCase cases[] = {
        {1, BUTTON_STATUS_NORMAL, BUTTON_STATUS_HIDDEN, 660, "Ok", "text 2"},
        {2, BUTTON_STATUS_NORMAL, BUTTON_STATUS_NORMAL, 460, "Yes", "No"},
        {0, BUTTON_STATUS_HIDDEN, BUTTON_STATUS_HIDDEN, 460, "text 1", "text 2"},
    };
    // The fitted size and offset are read once, before any case shows, so every case is compared
    // with the values the first init gave.
    const float fitted = first().font_size;
    const float fitted_y = first().text_offset.y;
    for (const ShowCase &c : cases) {
        SCOPED_TRACE(int(c.count));
        // Quitting and starting again gives each case freshly built buttons rather than the
        // previous case's.
        UX_popup_quit();
        UX_popup_init();
        UX_popup_show("Are you sure?", c.count, c.count == 1 ? "Ok" : "Yes", "No", false, nullptr,
                      nullptr);
        EXPECT_TRUE(_UX_popup_enabled);
        EXPECT_STREQ(_UX_popup_buffer, "Are you sure?");
        EXPECT_EQ(first().status, c.first_status);
        EXPECT_EQ(second().status, c.second_status);
        EXPECT_STREQ(first().text, c.first_label);
        EXPECT_STREQ(second().text, c.second_label);
        EXPECT_EQ(first().position.y, 394);
        // With no button shown only the row's y of 394 is checked, not the first button's x.
        if (c.count != 0) {
            EXPECT_EQ(first().position.x, c.first_x);
        }
        if (c.count == 2) {
            EXPECT_EQ(second().position.x, 860);
        }
        // The last index the focus may reach equals the count, and focus starts at 0 whatever the
        // count.
        EXPECT_EQ(_UX_popup_cursor_max_index, c.count);
        EXPECT_EQ(_UX_popup_cursor_index, 0);
        // Focus starts on the first button's corner.
        EXPECT_EQ(UX_cursor_pos.x, first().position.x);
        EXPECT_EQ(UX_cursor_pos.y, 394);
        // Labels keep the size fitted to the placeholders.
        EXPECT_EQ(first().font_size, fitted);
        EXPECT_EQ(first().text_offset.y, fitted_y);
    }
}

// A 600-character message is cut to 500, a 50-character input to 42, while an 80-character label
// is kept whole and an empty label stays empty.
TEST_F(Popup, LongTextsAreCutAndLabelsMayBeLong) {
    std::string message(600, 'm');
    std::string input(50, 'i');
    std::string label(80, 'L');
    UX_popup_show(message.c_str(), 2, label.c_str(), "", true, input.c_str(), nullptr);
    EXPECT_EQ(std::strlen(_UX_popup_buffer), 500u);
    EXPECT_EQ(std::string(_UX_popup_buffer_input), std::string(42, 'i'));
    EXPECT_EQ(std::string(first().text), label);
    EXPECT_STREQ(second().text, "");
}

struct FocusCase {
    const char *name;
    std::uint8_t count;
    std::vector<int> keys;
    std::vector<int> index_after;
};

TEST_F(Popup, LeftAndRightWrapTheFocusOverTheShownButtons) {
    const FocusCase cases[] = {
        {"two: right twice", 2, {KEY_RIGHT, KEY_RIGHT}, {1, 0}},
        {"two: left from the first", 2, {KEY_LEFT, KEY_LEFT}, {1, 0}},
        {"two: up and down do nothing", 2, {KEY_DOWN, KEY_UP}, {0, 0}},
        {"one: left and right keep it", 1, {KEY_RIGHT, KEY_LEFT}, {0, 0}},
    };
    for (const FocusCase &c : cases) {
        SCOPED_TRACE(c.name);
        UX_popup_show("Focus", c.count, "Yes", "No", false, nullptr, record);
        for (std::size_t i = 0; i < c.keys.size(); i++) {
            // Moving the point to (5, 5) first shows whether a key moved the focus: a key that
            // leaves the index as it was must leave the point there too.
            UX_cursor_pos = Vector2{5, 5}; // the point elsewhere: only a move puts it back
            tap(c.keys[i]);
            int index = c.index_after[i];
            EXPECT_EQ(_UX_popup_cursor_index, index) << "key " << i;
            // For "two: right twice" the first Right moves from 0 to 1, so the point goes to the
            // second button's x; the second Right wraps to 0 and moves it back to the first's.
            bool moved = i == 0 ? index != 0 : index != c.index_after[i - 1];
            float want_x = moved ? UX_popup_button_group->buttons[index].position.x : 5;
            EXPECT_EQ(UX_cursor_pos.x, want_x) << "key " << i;
            EXPECT_EQ(UX_cursor_pos.y, moved ? 394 : 5) << "key " << i;
        }
        // Escape closes the popup between cases, since a show while one is open is dropped.
        tap(KEY_ESCAPE);
        ASSERT_FALSE(_UX_popup_enabled);
    }
}

// Enter on the focused second button answers it; the popup is closed when
// the callback hears the answer, and the update still answers true then.
TEST_F(Popup, AcceptOnAButtonAnswersItsIdAfterClosing) {
    // Right moves the focus to the second button before Enter, so the answer must be
    // BUTTON_ID_POPUP_SECOND.
    UX_popup_show("Save?", 2, "Save", "Cancel", true, "My pack", record);
    tap(KEY_RIGHT);
    uxfx::key(KEY_ENTER, true);
    EXPECT_TRUE(frame());
    EXPECT_EQ(second().status, BUTTON_STATUS_PRESSED);
    // Pressing Enter only marks the button pressed; the answer waits for the release.
    EXPECT_TRUE(answers.empty());
    uxfx::key(KEY_ENTER, false);
    EXPECT_TRUE(frame()) << "true in the frame it closes";
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].id, BUTTON_ID_POPUP_SECOND);
    EXPECT_TRUE(answers[0].has_input);
    EXPECT_EQ(answers[0].input, "My pack");
    EXPECT_FALSE(answers[0].popup_open_during_call);
    EXPECT_FALSE(frame()) << "closed: the screen has the frame again";
    EXPECT_EQ(answers.size(), 1u);
}

struct CancelCase {
    const char *name;
    std::uint8_t count;
    bool button_released_too;
    std::uint8_t answer;
};

// Escape answers BUTTON_ID_POPUP_SECOND even with no buttons or with only the first shown, but a
// first button released in the same frame as Escape answers first; a popup shown without a field
// answers has_input false.
TEST_F(Popup, CancelAnswersTheSecondUnlessAButtonIsActivatedInTheSameFrame) {
    const CancelCase cases[] = {
        {"one-button message", 1, false, BUTTON_ID_POPUP_SECOND},
        {"no buttons", 0, false, BUTTON_ID_POPUP_SECOND},
        {"two buttons", 2, false, BUTTON_ID_POPUP_SECOND},
        {"first button let go in the cancel frame", 2, true, BUTTON_ID_POPUP_FIRST},
    };
    for (const CancelCase &c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        UX_popup_show("Quit?", c.count, "Yes", "No", false, nullptr, record);
        // Enter is held for one frame so the first button is pressed; its release then arrives in
        // the same poll as the Escape press.
        if (c.button_released_too) {
            uxfx::key(KEY_ENTER, true);
            frame();
            ASSERT_EQ(first().status, BUTTON_STATUS_PRESSED);
            uxfx::key(KEY_ENTER, false);
        }
        uxfx::key(KEY_ESCAPE, true);
        EXPECT_TRUE(frame());
        uxfx::key(KEY_ESCAPE, false);
        uxfx::poll();
        EXPECT_FALSE(_UX_popup_enabled);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].id, c.answer);
        EXPECT_FALSE(answers[0].has_input);
    }
}

// Every code from 1 to 255, typed alone into an empty field.
TEST_F(Popup, FieldKeepsExactlyTheListedCharacters) {
    // Each code is typed alone into an emptied field and must leave exactly one or zero
    // characters: the range '0' to 'Z' also takes ':', '?' and '@', so '?' at 63 is kept while '+'
    // at 43 is refused, and no code from 128 up is kept.
    UX_popup_show("Name", 2, "Ok", "Cancel", true, "", nullptr);
    const std::string listed = " !#(),-._";
    for (int code = 1; code < 256; code++) {
        _UX_popup_buffer_input[0] = '\0';
        RLT_PushChar(code);
        frame();
        bool wanted = (code >= '0' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
                      (code < 128 && listed.find(static_cast<char>(code)) != std::string::npos);
        EXPECT_EQ(std::strlen(_UX_popup_buffer_input), wanted ? 1u : 0u) << "code " << code;
    }
    _UX_popup_buffer_input[0] = '\0';
    // Each string is typed in full before one frame, so several characters are taken in a single
    // frame; every character of "Level #1!" is kept, and "+", "/" and the quote are all refused.
    for (const char *typed : {"Level #1!", "+/\""}) {
        for (const char *p = typed; *p != '\0'; p++)
            RLT_PushChar(*p);
        frame();
    }
    RLT_PushChar(0xE9); // an accented letter
    frame();
    EXPECT_STREQ(_UX_popup_buffer_input, "Level #1!");
}

// Starting from 40 characters, "x" and "y" reach 42 and "z" is refused in the same frame; a later
// "q" is refused as well.
TEST_F(Popup, FieldTakesAt42Characters) {
    std::string start(40, 'a');
    UX_popup_show("Name", 2, "Ok", "Cancel", true, start.c_str(), nullptr);
    for (const char *p = "xyz"; *p != '\0'; p++)
        RLT_PushChar(*p);
    frame();
    EXPECT_EQ(std::string(_UX_popup_buffer_input), start + "xy") << "the 43rd is refused";
    RLT_PushChar('q');
    frame();
    EXPECT_EQ(std::strlen(_UX_popup_buffer_input), 42u);
}

// One character per press or key repeat; typing in the same frame is lost.
TEST_F(Popup, BackspaceRemovesOneCharacterPerRepeat) {
    // Setting Backspace down while it is already down counts as a repeat, so each loop frame
    // removes one character from "abcdef".
    UX_popup_show("Name", 2, "Ok", "Cancel", true, "abcdef", nullptr);
    const char *const after[] = {"abcde", "abcd", "abc"};
    for (const char *want : after) {
        uxfx::key(KEY_BACKSPACE, true); // pressed, then repeated while held
        frame();
        EXPECT_STREQ(_UX_popup_buffer_input, want);
    }
    frame(); // held without a repeat
    EXPECT_STREQ(_UX_popup_buffer_input, "abc");
    // A repeat and a typed 'Z' in the same frame remove one character and drop the 'Z'.
    uxfx::key(KEY_BACKSPACE, true);
    RLT_PushChar('Z');
    frame();
    EXPECT_STREQ(_UX_popup_buffer_input, "ab");
    uxfx::key(KEY_BACKSPACE, false);
    frame();
    // Four repeats from "ab" empty the field, and the extra ones leave it empty rather than
    // failing.
    for (int i = 0; i < 4; i++) {
        uxfx::key(KEY_BACKSPACE, true);
        frame();
    }
    EXPECT_STREQ(_UX_popup_buffer_input, "") << "an empty field stays empty";
}

// The field keeps its text between popups; one without a field types nothing.
TEST_F(Popup, FieldSurvivesClosingAndOnlyTakesTextWhenShown) {
    // A second show given no input text keeps "first", and a show without a field keeps it too,
    // ignoring both its text and a typed 'x'; the third answer still carries "first".
    UX_popup_show("Name", 2, "Ok", "Cancel", true, "first", record);
    tap(KEY_ESCAPE);
    UX_popup_show("Again", 2, "Ok", "Cancel", true, nullptr, record);
    EXPECT_STREQ(_UX_popup_buffer_input, "first");
    tap(KEY_ESCAPE);
    UX_popup_show("No field", 1, "Ok", "", false, "ignored", record);
    EXPECT_STREQ(_UX_popup_buffer_input, "first");
    RLT_PushChar('x');
    frame();
    EXPECT_STREQ(_UX_popup_buffer_input, "first");
    tap(KEY_ESCAPE);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2].input, "first");
}

// The callback shows a new popup; this only takes effect because the popup is already closed when
// its callback runs.
void open_follow_up(std::uint8_t, bool, const char *) {
    UX_popup_show("Saved", 1, "Ok", "", false, nullptr, nullptr);
}

// A show while "First" is open leaves the message, the second label, its status, the field flag
// and the callback all as "First" set them; Escape then answers "First", whose callback opens
// "Saved", and record never runs.
TEST_F(Popup, SecondShowWhileOpenIsDroppedButTheCallbackMayOpenOne) {
    UX_popup_show("First", 2, "Yes", "No", false, nullptr, open_follow_up);
    UX_popup_show("Second", 1, "Ok", "", true, "typed", record);
    EXPECT_STREQ(_UX_popup_buffer, "First");
    EXPECT_STREQ(second().text, "No");
    EXPECT_EQ(second().status, BUTTON_STATUS_NORMAL);
    EXPECT_FALSE(_UX_popup_has_input);
    EXPECT_EQ(_UX_popup_close_callback, &open_follow_up);
    tap(KEY_ESCAPE);
    EXPECT_TRUE(_UX_popup_enabled) << "the callback's popup is open";
    EXPECT_STREQ(_UX_popup_buffer, "Saved");
    EXPECT_TRUE(answers.empty());
}

} // namespace
