// Building trees: shortened titles, fitted labels, button records and paging.
#include <cstring>
#include <string>

#include "ui/ux_assets.h"
#include "ux_fixture.h"

namespace {

using uxfx::Toolkit;
using uxfx::Tree;

constexpr float kTitleSize = 25.0f;

// Width in pixels of the text in font2 at the title size, with no extra spacing between glyphs.
float title_width(const std::string &text) {
    return MeasureTextEx(font2, text.c_str(), kTitleSize, 0).x;
}

// A build callback that does nothing, for trees whose groups the tests fill in themselves.
void build_nothing(ButtonGroup **, std::size_t, std::size_t) {}

// A cut copy is the text's first k characters and "...", no wider than the
// limit, and the longest such copy: one more character would not fit.
void expect_cut_well(const std::string &text, const std::string &cut, float limit) {
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    std::size_t kept = cut.size() - 3;
    EXPECT_EQ(cut.substr(0, kept), text.substr(0, kept));
    EXPECT_LE(title_width(cut), limit);
    // The one-more-character check runs only while four or more characters lie beyond those kept.
    // For example, "abcd" cut to "a..." keeps 1, and 1 + 3 is not below 4, so the check is
    // skipped.
    if (kept + 3 < text.size()) {
        EXPECT_GT(title_width(text.substr(0, kept + 1) + "..."), limit) << "cut more than needed";
    }
}

struct ShortenCase {
    const char *text;
};

// A text exactly as wide as the limit stays whole; a limit one pixel
// narrower cuts it to the longest copy ending in "..." that fits.
TEST_F(Toolkit, ShorteningKeepsTextAtTheLimitAndCutsOnePixelLess) {
    // Wide, narrow and mixed glyphs make the cut land at different character counts for the same
    // kind of limit.
    const ShortenCase cases[] = {
        {"Level 12: The long way round the vault"},
        {"WWWWWWWWWWWWWWWWWWWW"},
        {"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"},
        {"abcd"},
    };
    for (const ShortenCase &c : cases) {
        SCOPED_TRACE(c.text);
        float width = title_width(c.text);
        ASSERT_GT(width, 0);
        // UX_shorten_text returns a new[] array for both whole and cut copies, and the caller
        // frees it with delete[].
        char *whole = UX_shorten_text(c.text, width);
        EXPECT_STREQ(whole, c.text);
        delete[] whole;
        char *cut = UX_shorten_text(c.text, width - 1);
        expect_cut_well(c.text, cut, width - 1);
        delete[] cut;
    }
    // A null text gives null. An empty text with a zero limit still gives a fresh empty string to
    // free.
    EXPECT_EQ(UX_shorten_text(nullptr, 100), nullptr);
    char *empty = UX_shorten_text("", 0);
    EXPECT_STREQ(empty, "");
    delete[] empty;
}

// A title of exactly 250 pixels: two glyphs whose counts add up to it.
std::string title_of_width(float target) {
    // Tries na copies of one glyph followed by nb of another, up to 60 each, and returns the first
    // string whose width equals target exactly. The nb loop stops at the first width past the
    // target. An empty result means no pair hit it, which the caller asserts against.
    const char *const glyphs = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (const char *a = glyphs; *a != '\0'; a++) {
        for (const char *b = glyphs; *b != '\0'; b++) {
            for (int na = 0; na <= 60; na++) {
                for (int nb = 0; nb <= 60; nb++) {
                    std::string text = std::string(na, *a) + std::string(nb, *b);
                    float w = title_width(text);
                    if (w == target) return text;
                    if (w > target) break;
                }
            }
        }
    }
    return "";
}

TEST_F(Toolkit, GroupTitlesAreShortenedTo250AndSubtitlesTo150) {
    // exact sits right on the title limit and wider is one "i" past it, so one title must stay
    // whole and the other must be cut.
    std::string exact = title_of_width(UX_TITLE_MAX_WIDTH);
    ASSERT_FALSE(exact.empty()) << "no title of exactly 250 px in this font";
    std::string wider = exact + "i";
    std::string subtitle = "Author: somebody with a long name";
    Tree tree(2, 0, build_nothing);
    // The two counts after the group are its buttons and its children, as the other tests index
    // them. Both are zero here, so buttons and children stay null.
    UX_set_button_group(&tree.root->children[0], 0, 0, GROUP_MENU_LEVELPACK_ROW, 7, Vector2{1, 2},
                        exact.c_str(), subtitle.c_str());
    UX_set_button_group(&tree.root->children[1], 0, 0, GROUP_MENU_LEVEL_ROW, 8, Vector2{3, 4},
                        wider.c_str(), nullptr);
    const ButtonGroup &whole = tree.root->children[0];
    const ButtonGroup &cut = tree.root->children[1];
    EXPECT_STREQ(whole.title, exact.c_str());
    EXPECT_STREQ(whole.title_display, exact.c_str());
    EXPECT_STREQ(whole.subtitle, subtitle.c_str());
    ASSERT_GT(title_width(subtitle), UX_SUBTITLE_MAX_WIDTH);
    expect_cut_well(subtitle, whole.subtitle_display, UX_SUBTITLE_MAX_WIDTH);
    // title keeps the full text while title_display holds the cut copy. subtitle and
    // subtitle_display split the same way against the subtitle limit.
    EXPECT_STREQ(cut.title, wider.c_str()) << "the full title is kept";
    expect_cut_well(wider, cut.title_display, UX_TITLE_MAX_WIDTH);
    // A null subtitle leaves both subtitle fields null rather than empty strings.
    EXPECT_EQ(cut.subtitle, nullptr);
    EXPECT_EQ(cut.subtitle_display, nullptr);
    EXPECT_EQ(whole.kind, GROUP_MENU_LEVELPACK_ROW);
    EXPECT_EQ(whole.value, 7u);
    EXPECT_EQ(whole.position.x, 1);
    EXPECT_EQ(whole.position.y, 2);
    EXPECT_EQ(whole.visible, 1);
    EXPECT_EQ(whole.paging, nullptr);
    EXPECT_EQ(whole.buttons, nullptr);
    EXPECT_EQ(whole.children, nullptr);
}

// Written by record_build so the test can check, after start returns, what the callback received.
ButtonGroup **seen_slot = nullptr;
std::size_t seen_children = 0, seen_buttons = 0;
int build_calls = 0;
void record_build(ButtonGroup **slot, std::size_t children, std::size_t buttons) {
    build_calls++;
    seen_slot = slot;
    seen_children = children;
    seen_buttons = buttons;
    // The root is already set up when the callback runs.
    EXPECT_EQ((*slot)->children_count, 3u);
    EXPECT_EQ((*slot)->buttons_count, 2u);
}

TEST_F(Toolkit, StartMakesRootAndCallsBuildOnce) {
    build_calls = 0;
    ButtonGroup *root = nullptr;
    // Start allocates the root through the slot and passes that same slot to build, which is why
    // seen_slot equals &root.
    UX_button_groups_start(&root, 3, 2, record_build);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(build_calls, 1);
    EXPECT_EQ(seen_slot, &root);
    EXPECT_EQ(seen_children, 3u);
    EXPECT_EQ(seen_buttons, 2u);
    EXPECT_EQ(root->kind, GROUP_ROOT);
    EXPECT_EQ(root->value, 0u);
    EXPECT_EQ(root->visible, 1);
    EXPECT_EQ(root->title, nullptr);
    EXPECT_EQ(root->position.x, 0);
    EXPECT_NE(root->children, nullptr);
    EXPECT_NE(root->buttons, nullptr);
    // Freed before the children were set up: nothing to release in them.
    UX_button_groups_free(root);
}

// Per button type: its size, the box its label must fit, the label's x offset and the box top, the
// pressed shift, and the frame table and texture the button must point to.
struct FitCase {
    std::uint8_t type;
    const char *label;
    float width, height; // the button
    float fit_w, fit_h;  // the box the label must fit in
    float offset_x, top; // label start and top of the fit box
    float shift;         // pressed shift on both axes
    Rectangle **frames;
    Texture2D *texture;
};

// Each type's size, frames, shift and the largest size below 40 at which its
// label fits the type's box, centred in it; drawn one size smaller.
TEST_F(Toolkit, LabelsFitTheirButtonType) {
    const FitCase cases[] = {
        {BUTTON_LARGE, "A", 216, 72, 151, 62, 15, 5, 4, UX_btn_lg_frames, &UX_btn_lg_texture},
        {BUTTON_LARGE, "Levelpacks", 216, 72, 151, 62, 15, 5, 4, UX_btn_lg_frames,
         &UX_btn_lg_texture},
        {BUTTON_SMALL, "Back", 105, 51, 75, 45, 6, 3, 2, UX_btn_sm_frames, &UX_btn_sm_texture},
        {BUTTON_SMALL, "Author LP", 105, 51, 75, 45, 6, 3, 2, UX_btn_sm_frames, &UX_btn_sm_texture},
        {BUTTON_ICON, "sw plate D", 72, 72, 56, 72, 8, 0, 1, UX_btn_ico_frames,
         &UX_btn_ico_texture},
        {BUTTON_MICRO, "lvl", 48, 48, 40, 48, 4, 0, 1, UX_btn_micro_frames, &UX_btn_micro_texture},
    };
    // One button per case, each set in turn on its own slot.
    Tree tree(0, std::size(cases), build_nothing);
    for (std::size_t i = 0; i < std::size(cases); i++) {
        const FitCase &c = cases[i];
        SCOPED_TRACE(c.label);
        Button &b = tree.root->buttons[i];
        UX_set_button(&b, 42, c.label, c.type, Vector2{10, 20});
        EXPECT_EQ(b.width, c.width);
        EXPECT_EQ(b.height, c.height);
        EXPECT_EQ(b.frames, c.frames);
        EXPECT_EQ(b.texture, c.texture);
        EXPECT_EQ(b.frames_count, 4);
        EXPECT_EQ(b.pressed_shift.x, c.shift);
        EXPECT_EQ(b.pressed_shift.y, c.shift);
        EXPECT_EQ(b.status, BUTTON_STATUS_NORMAL);
        EXPECT_EQ(b.icon, BUTTON_ICON_NONE);
        EXPECT_EQ(b.id, 42);
        EXPECT_STREQ(b.text, c.label);
        // The size the fit was found at is one above the stored font_size. For example, "A" fits
        // at the cap of 40 and is drawn at 39.
        float fitted = b.font_size + 1;
        ASSERT_LE(fitted, 40.0f);
        Vector2 at = MeasureTextEx(font1, c.label, fitted, 0);
        EXPECT_LT(at.x, c.fit_w);
        EXPECT_LT(at.y, c.fit_h);
        // At the cap no larger size is tried, so the "one size larger fits too" check applies only
        // below 40.
        if (fitted < 40.0f) {
            Vector2 above = MeasureTextEx(font1, c.label, fitted + 1, 0);
            EXPECT_TRUE(above.x >= c.fit_w || above.y >= c.fit_h) << "one size larger fits too";
        }
        EXPECT_EQ(b.text_offset.x, c.offset_x);
        // The label is centred on the box using the height measured at the fitted size. For a
        // large button that is 5 + 31 - height / 2.
        EXPECT_FLOAT_EQ(b.text_offset.y, c.top + c.fit_h / 2 - at.y / 2);
    }
    EXPECT_EQ(tree.root->buttons[0].font_size, 39.0f) << "one letter fits at 40, drawn at 39";
}

TEST_F(Toolkit, NullLabelIsEmptyAndIconAndStatusAreStored) {
    Tree tree(0, 1, build_nothing);
    Button &b = tree.root->buttons[0];
    // A null label is stored as an empty string, which fits at the cap, so it is drawn at 39.
    UX_set_button(&b, 3, nullptr, BUTTON_MICRO, Vector2{0, 0});
    EXPECT_STREQ(b.text, "");
    EXPECT_EQ(b.font_size, 39.0f);
    UX_set_button_icon(&b, UX_MICRO_ICON_PLAY);
    UX_set_button_status(&b, BUTTON_STATUS_SELECTED);
    EXPECT_EQ(b.icon, UX_MICRO_ICON_PLAY);
    EXPECT_EQ(b.status, BUTTON_STATUS_SELECTED);
}

TEST_F(Toolkit, TypeSizeOfUnknownTypeIsLarge) {
    // 4 and 255 are outside the four named types and fall back to the large size of 216 x 72.
    const std::uint8_t types[] = {BUTTON_LARGE, BUTTON_SMALL, BUTTON_ICON, BUTTON_MICRO, 4, 255};
    const float widths[] = {216, 105, 72, 48, 216, 216};
    const float heights[] = {72, 51, 72, 48, 72, 72};
    for (std::size_t i = 0; i < std::size(types); i++) {
        Vector2 size = _UX_get_button_type_size(types[i]);
        EXPECT_EQ(size.x, widths[i]) << int(types[i]);
        EXPECT_EQ(size.y, heights[i]) << int(types[i]);
    }
}

// A list of `rows` children under child 0 of the root, paged by `paging`.
void make_list(Tree &tree, std::size_t rows, std::int32_t first_y, std::int32_t step_y,
               std::size_t page) {
    ButtonGroup &list = tree.root->children[0];
    // The list has no buttons and `rows` children. Its rows sit at (0, 0) until paging places
    // them.
    UX_set_button_group(&list, 0, rows, GROUP_MENU_LIST, 0, Vector2{100, 50}, nullptr, nullptr);
    UX_set_button_group_offset(&list, first_y, step_y, page);
    for (std::size_t r = 0; r < rows; r++) {
        UX_set_button_group(&list.children[r], 0, 0, GROUP_MENU_LEVEL_ROW, r, Vector2{0, 0}, "row",
                            nullptr);
    }
}

struct PagingCase {
    const char *name;
    std::size_t rows;
    std::int32_t first_y, step_y;
    std::size_t page;
    // Index of the first row to show. Rows before it are hidden.
    std::uint8_t first;
    std::size_t shown_from, shown_to; // shown rows: [from, to)
};

TEST_F(Toolkit, PagingShowsPageSizeRowsFromFirstAtTheirSteps) {
    // For "menu list from 3", rows 3 to 7 show: row 3 at y 0 and row 7 at 135 * 4 = 540. "near the
    // end" shows only rows 8 and 9. "past the end" starts beyond the 10 rows, so none show.
    const PagingCase cases[] = {
        {"menu list from 3", 10, 0, 135, 5, 3, 3, 8},
        {"editor list from 0", 7, 70, 132, 4, 0, 0, 4},
        {"near the end", 10, 0, 135, 5, 8, 8, 10},
        {"past the end", 10, 0, 135, 5, 12, 10, 10},
    };
    for (const PagingCase &c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree(1, 0, build_nothing);
        make_list(tree, c.rows, c.first_y, c.step_y, c.page);
        UX_set_level_single_offsets(tree.root, c.first);
        const ButtonGroup &list = tree.root->children[0];
        for (std::size_t r = 0; r < c.rows; r++) {
            bool shown = r >= c.shown_from && r < c.shown_to;
            EXPECT_EQ(list.children[r].visible, shown ? 1 : 0) << "row " << r;
            if (!shown) continue;
            float k = static_cast<float>(r - c.shown_from);
            EXPECT_EQ(list.children[r].position.x, 0) << "row " << r;
            // The k-th shown row is placed at first_y + step_y * k, and its x is set to 0.
            EXPECT_EQ(list.children[r].position.y, c.first_y + c.step_y * k) << "row " << r;
        }
    }
}

// A second call overwrites the paging record; a list deeper in the tree is
// paged by the same call, and groups without paging keep their rows.
TEST_F(Toolkit, PagingReachesNestedListsAndLeavesOthersAlone) {
    Tree tree(2, 0, build_nothing);
    make_list(tree, 6, 0, 135, 2);
    // Replaces the record set by make_list. With first row 1 and page 3, rows 1 to 3 show, and row
    // 3 lands at 10 + 20 * 2 = 50.
    UX_set_button_group_offset(&tree.root->children[0], 10, 20, 3);
    ButtonGroup &other = tree.root->children[1];
    UX_set_button_group(&other, 0, 1, GROUP_EDITOR_LEVELS, 0, Vector2{0, 0}, nullptr, nullptr);
    UX_set_button_group(&other.children[0], 0, 4, GROUP_MENU_LIST, 0, Vector2{5, 5}, nullptr,
                        nullptr);
    ButtonGroup &nested = other.children[0];
    UX_set_button_group_offset(&nested, 0, 100, 1);
    for (std::size_t r = 0; r < 4; r++)
        UX_set_button_group(&nested.children[r], 0, 0, GROUP_EDITOR_LEVEL_ROW, r, Vector2{7, 7},
                            nullptr, nullptr);
    // One call from the root reaches both lists, including the nested one inside a group that has
    // no paging of its own.
    UX_set_level_single_offsets(tree.root, 1);
    const ButtonGroup &list = tree.root->children[0];
    EXPECT_EQ(list.paging->first_y, 10);
    EXPECT_EQ(list.paging->step_y, 20);
    EXPECT_EQ(list.paging->page_size, 3u);
    const int list_shown[] = {0, 1, 1, 1, 0, 0};
    for (std::size_t r = 0; r < 6; r++)
        EXPECT_EQ(list.children[r].visible, list_shown[r]) << "row " << r;
    EXPECT_EQ(list.children[3].position.y, 50);
    const int nested_shown[] = {0, 1, 0, 0};
    for (std::size_t r = 0; r < 4; r++)
        EXPECT_EQ(nested.children[r].visible, nested_shown[r]) << "nested row " << r;
    // With a page size of 1, only row 1 shows, and it sits at first_y 0 as the first shown row.
    EXPECT_EQ(nested.children[1].position.y, 0);
    EXPECT_EQ(other.children[0].position.x, 5) << "a group without paging keeps its place";
    EXPECT_EQ(other.children[0].visible, 1);
}

} // namespace
