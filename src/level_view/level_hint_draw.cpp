/*
 * Draws the current hint over the play field: either a mark sprite in the cell next to the player,
 * or a text message on a plate centred over the grid. _L_draw_hint finds the player among the
 * level's solids and works out the mark's cell from its position and gravity. It then switches on
 * L_hint_shown to pick the mark or the message. The thinking mark cycles its frames through the
 * L_anim_hint_count / L_anim_hint_current_frame clock, which advances only on draws that show that
 * hint. The message plate's height depends on the player's row.
 */
#include "level_view/level_hint_draw.h"

#include "app/game.h"
#include "data/level.h"
#include "platform/input.h"
#include "play/level_hint.h"
#include "ui/ux_assets.h"

float L_anim_hint_count;
std::uint8_t L_anim_hint_current_frame;

// The grid's horizontal centre in window pixels; the message plate is centred on it.
static constexpr float GRID_CENTRE_X = LEVEL_ORIGIN + LEVEL_COLS * LEVEL_CELL_SIZE_F / 2.0f;

Rectangle L_hint_message_rect(int player_row) {
    // Example: player_row 2 is below L_HINT_MESSAGE_TOP_ROWS (3), so the plate goes to y 696; row
    // 3 and beyond keep it at y 66.
    const float y =
        player_row < L_HINT_MESSAGE_TOP_ROWS ? L_HINT_MESSAGE_BOTTOM_Y : L_HINT_MESSAGE_TOP_Y;
    return Rectangle{GRID_CENTRE_X - L_HINT_MESSAGE_WIDTH / 2.0f, y, L_HINT_MESSAGE_WIDTH,
                     L_HINT_MESSAGE_HEIGHT};
}

Vector2 L_hint_mark_position(Vector2 player, std::int8_t gravity) {
    // Gravity -1 puts the mark one cell below the player's y; any other gravity puts it one cell
    // above.
    return Vector2{player.x,
                   gravity == -1 ? player.y + LEVEL_CELL_SIZE_F : player.y - LEVEL_CELL_SIZE_F};
}

// Returns the first SOLID_PLAYER in the level's solids, or null when the level has none.
static const Solid *_L_hint_player(void) {
    for (int i = 0; i < l->solids_count; i++)
        if (l->solids[i].type == SOLID_PLAYER) return &l->solids[i];
    return nullptr;
}

static void _L_draw_hint_mark(int cell, Vector2 at) {
    // A mark with no frame in the strip is skipped instead of being dereferenced.
    if (UX_marks_frames[cell] == nullptr) return;
    DrawTexturePro(UX_marks_texture, *UX_marks_frames[cell],
                   Rectangle{at.x, at.y, LEVEL_CELL_SIZE_F, LEVEL_CELL_SIZE_F}, Vector2{0.0f, 0.0f},
                   0.0f, WHITE);
}

static void _L_draw_hint_message(const char *text, int player_row) {
    const Rectangle plate = L_hint_message_rect(player_row);
    if (UX_message_plate != nullptr)
        DrawTexturePro(UX_message_plate_texture, *UX_message_plate, plate, Vector2{0.0f, 0.0f},
                       0.0f, WHITE);
    // Spacing is 0 here and in DrawTextEx below, so the measured width matches the drawn text.
    const Vector2 size = MeasureTextEx(font2, text, L_HINT_MESSAGE_TEXT_SIZE, 0.0f);
    // Whole pixels, as every other text of the game stands.
    const Vector2 at{static_cast<float>(static_cast<int>(plate.x + (plate.width - size.x) / 2.0f)),
                     static_cast<float>(static_cast<int>(
                         plate.y + (plate.height - L_HINT_MESSAGE_TEXT_SIZE) / 2.0f))};
    DrawTextEx(font2, text, at, L_HINT_MESSAGE_TEXT_SIZE, 0.0f, INTERFACE_GREEN);
}

static void _L_draw_hint_thinking(Vector2 at) {
    // At 8 steps a second and 60 draws a second, each draw adds about 0.133, so the frame steps
    // about every 8 draws. The count drops back to 0 and does not keep the overshoot.
    L_anim_hint_count += L_ANIM_HINT_THINKING_RATE * delta;
    if (L_anim_hint_count >= 1.0f) {
        L_anim_hint_count = 0.0f;
        L_anim_hint_current_frame =
            static_cast<std::uint8_t>((L_anim_hint_current_frame + 1) % UX_MARK_THINKING_FRAMES);
    }
    _L_draw_hint_mark(UX_MARK_THINKING + L_anim_hint_current_frame, at);
}

void _L_draw_hint(void) {
    // Every hint needs the player, messages included, because a message's plate position comes
    // from the player's row.
    if (l == nullptr || L_hint_shown == HINT_NONE) return;
    const Solid *player = _L_hint_player();
    if (player == nullptr) return;
    const Vector2 at = L_hint_mark_position(player->position, player->gravity);
    switch (L_hint_shown) {
    case HINT_THINKING:
        _L_draw_hint_thinking(at);
        break;
    case HINT_LEFT:
        _L_draw_hint_mark(UX_MARK_HINT_LEFT, at);
        break;
    case HINT_RIGHT:
        _L_draw_hint_mark(UX_MARK_HINT_RIGHT, at);
        break;
    case HINT_ACTION:
        _L_draw_hint_mark(UX_MARK_HINT_ACTION, at);
        break;
    case HINT_DEAD:
        // While input is on a gamepad, the dead message names pad buttons instead of keys.
        _L_draw_hint_message(input_on_gamepad() ? L_HINT_DEAD_TEXT_PAD : L_HINT_DEAD_TEXT,
                             L_position_row(player->position));
        break;
    case HINT_DEEP:
        _L_draw_hint_message(L_HINT_DEEP_TEXT, L_position_row(player->position));
        break;
    case HINT_UNAVAILABLE:
        _L_draw_hint_message(L_HINT_UNAVAILABLE_TEXT, L_position_row(player->position));
        break;
    // Any other hint value draws nothing.
    default:
        break;
    }
}
