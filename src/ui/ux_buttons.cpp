// Building and releasing button trees: groups, buttons, shortened titles,
// fitted labels and the paging of long lists.
#include "ui/ux_buttons.h"

#include <cstring>
#include <iterator>

#include "ui/ux_assets.h"

Vector2 UX_cursor_pos = {0, 0};

// Titles and subtitles are measured as they are drawn.
static constexpr float _UX_TITLE_FONT_SIZE = 25.0f;
// Labels are fitted downwards from this size.
static constexpr float _UX_LABEL_START_SIZE = 40.0f;
// A label that fits at no positive size stops here rather than shrinking on.
static constexpr float _UX_LABEL_MIN_SIZE = 0.0f;

// Everything a button takes from its type. The label must fit inside
// (width - fit_dw) x (height - fit_dh); it starts at text_x and is centred
// vertically in the fit box, which begins text_top below the button's top.
struct _UXButtonType {
    std::int32_t width;
    std::int32_t height;
    std::int32_t fit_dw;
    std::int32_t fit_dh;
    float text_x;
    float text_top;
    float shift;
    Rectangle **frames;
    Texture2D *texture;
};

static constexpr _UXButtonType _ux_button_types[] = {
    {216, 72, 65, 10, 15.0f, 5.0f, 4.0f, UX_btn_lg_frames, &UX_btn_lg_texture},
    {105, 51, 30, 6, 6.0f, 3.0f, 2.0f, UX_btn_sm_frames, &UX_btn_sm_texture},
    {72, 72, 16, 0, 8.0f, 0.0f, 1.0f, UX_btn_ico_frames, &UX_btn_ico_texture},
    {48, 48, 8, 0, 4.0f, 0.0f, 1.0f, UX_btn_micro_frames, &UX_btn_micro_texture},
};
static constexpr std::size_t _UX_BUTTON_TYPES = std::size(_ux_button_types);

static char *_UX_copy_text(const char *text) {
    std::size_t length = std::strlen(text);
    char *copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

char *UX_shorten_text(const char *text, float max_width) {
    return UX_shorten_text_sized(text, _UX_TITLE_FONT_SIZE, max_width);
}

char *UX_shorten_text_sized(const char *text, float font_size, float max_width) {
    if (text == nullptr) return nullptr;
    char *copy = _UX_copy_text(text);
    // The first cut only turns the last three characters into "...", every
    // further one drops one more character before them.
    std::size_t n = std::strlen(copy);
    float width = MeasureTextEx(font2, copy, font_size, 0).x;
    while (width > max_width && copy[0] != '\0') {
        copy[n] = '\0';
        if (n > 2) std::memset(copy + n - 3, '.', 3);
        n--;
        width = MeasureTextEx(font2, copy, font_size, 0).x;
    }
    return copy;
}

void UX_set_button_group(ButtonGroup *group, std::size_t buttons_count, std::size_t children_count,
                         std::uint8_t kind, std::size_t value, Vector2 position, const char *title,
                         const char *subtitle) {
    // Zeroed records: a tree freed before its build callback set up every
    // child or button releases nothing that was never allocated.
    group->buttons = buttons_count > 0 ? new Button[buttons_count]{} : nullptr;
    group->buttons_count = buttons_count;
    group->children = children_count > 0 ? new ButtonGroup[children_count]{} : nullptr;
    group->children_count = children_count;
    group->kind = kind;
    group->value = value;
    group->position = position;
    group->visible = 1;
    group->record_mark = false;
    group->paging = nullptr;
    group->title = title != nullptr ? _UX_copy_text(title) : nullptr;
    group->title_display = UX_shorten_text(title, UX_TITLE_MAX_WIDTH);
    group->subtitle = subtitle != nullptr ? _UX_copy_text(subtitle) : nullptr;
    group->subtitle_display = UX_shorten_text(subtitle, UX_SUBTITLE_MAX_WIDTH);
}

void UX_button_groups_start(ButtonGroup **root_slot, std::size_t children_count,
                            std::size_t buttons_count, UX_build_callback build) {
    ButtonGroup *root = new ButtonGroup{};
    *root_slot = root;
    UX_set_button_group(root, buttons_count, children_count, GROUP_ROOT, 0, Vector2{0, 0}, nullptr,
                        nullptr);
    build(root_slot, children_count, buttons_count);
}

void UX_set_button_group_offset(ButtonGroup *group, std::int32_t first_y, std::int32_t step_y,
                                std::size_t page_size) {
    if (group->paging == nullptr) group->paging = new ButtonGroupPaging{};
    *group->paging = ButtonGroupPaging{first_y, step_y, page_size};
}

Vector2 _UX_get_button_type_size(std::uint8_t type) {
    const _UXButtonType &t =
        _ux_button_types[type < _UX_BUTTON_TYPES ? type : std::size_t{BUTTON_LARGE}];
    return Vector2{static_cast<float>(t.width), static_cast<float>(t.height)};
}

// The size is lowered until the label is narrower and lower than the fit box;
// the label is then drawn one size below the one that fitted.
static void _UX_fit_label(Button *button, const _UXButtonType &type) {
    float fit_width = static_cast<float>(type.width - type.fit_dw);
    float fit_height = static_cast<float>(type.height - type.fit_dh);
    float size = _UX_LABEL_START_SIZE;
    Vector2 measured = {static_cast<float>(type.width), static_cast<float>(type.height)};
    while ((measured.x >= fit_width || measured.y >= fit_height) && size > _UX_LABEL_MIN_SIZE) {
        measured = MeasureTextEx(font1, button->text, size, 0);
        size -= 1.0f;
    }
    button->font_size = size;
    button->text_offset = Vector2{type.text_x, type.text_top + fit_height / 2 - measured.y / 2};
}

void UX_set_button(Button *button, std::uint8_t id, const char *text, std::uint8_t type,
                   Vector2 position) {
    button->status = BUTTON_STATUS_NORMAL;
    button->id = id;
    button->type = type;
    button->position = position;
    button->icon = BUTTON_ICON_NONE;
    button->text = _UX_copy_text(text != nullptr ? text : "");
    if (type >= _UX_BUTTON_TYPES) return;
    const _UXButtonType &t = _ux_button_types[type];
    button->width = t.width;
    button->height = t.height;
    button->frames_count = UX_BUTTON_FRAMES;
    button->frames = t.frames;
    button->texture = t.texture;
    button->pressed_shift = Vector2{t.shift, t.shift};
    _UX_fit_label(button, t);
}

void UX_set_button_icon(Button *button, std::uint8_t icon) { button->icon = icon; }

void UX_set_button_status(Button *button, std::uint8_t status) { button->status = status; }

void _UX_set_level_single_offsets_rec(ButtonGroup *group, std::uint8_t first) {
    if (group->paging != nullptr) {
        const ButtonGroupPaging &paging = *group->paging;
        std::size_t shown = 0;
        for (std::size_t j = 0; j < group->children_count; j++) {
            ButtonGroup &child = group->children[j];
            if (j < first || shown >= paging.page_size) {
                child.visible = 0;
                continue;
            }
            float y = static_cast<float>(paging.first_y) +
                      static_cast<float>(paging.step_y) * static_cast<float>(shown);
            child.position = Vector2{0, y};
            child.visible = 1;
            shown++;
        }
    }
    for (std::size_t j = 0; j < group->children_count; j++)
        _UX_set_level_single_offsets_rec(&group->children[j], first);
}

void UX_set_level_single_offsets(ButtonGroup *root, std::uint8_t first) {
    if (root != nullptr) _UX_set_level_single_offsets_rec(root, first);
}

void _UX_button_groups_free_rec(ButtonGroup *group) {
    for (std::size_t i = 0; i < group->buttons_count; i++)
        delete[] group->buttons[i].text;
    delete[] group->buttons;
    for (std::size_t i = 0; i < group->children_count; i++)
        _UX_button_groups_free_rec(&group->children[i]);
    delete[] group->children;
    delete[] group->title;
    delete[] group->title_display;
    delete[] group->subtitle;
    delete[] group->subtitle_display;
    delete group->paging;
    *group = ButtonGroup{};
}

void UX_button_groups_free(ButtonGroup *root) {
    if (root == nullptr) return;
    _UX_button_groups_free_rec(root);
    delete root;
}
