#include "play/level_touch.h"

#include <algorithm>
#include <iterator>

bool L_touch_held[L_TOUCH_COUNT] = {};

// The ids of the fingers down at the last read: a finger not among them has
// just landed.
static constexpr int _L_TOUCH_MAX = 10;
static int _l_touch_prev_ids[_L_TOUCH_MAX] = {};
static int _l_touch_prev_count = 0;

static bool _L_touch_inside(Vector2 p, const Rectangle &r) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

static bool _L_touch_was_down(int id) {
    const int *begin = _l_touch_prev_ids;
    const int *end = begin + _l_touch_prev_count;
    return std::find(begin, end, id) != end;
}

void L_touch_read(LevelRequests *asked) {
    bool landed[L_TOUCH_COUNT] = {};
    std::fill(std::begin(L_touch_held), std::end(L_touch_held), false);
    const int count = std::min(GetTouchPointCount(), _L_TOUCH_MAX);
    int ids[_L_TOUCH_MAX] = {};
    for (int i = 0; i < count; i++) {
        ids[i] = GetTouchPointId(i);
        const Vector2 p = GetTouchPosition(i);
        for (int c = 0; c < L_TOUCH_COUNT; c++) {
            if (!_L_touch_inside(p, L_touch_areas[c])) continue;
            L_touch_held[c] = true;
            if (!_L_touch_was_down(ids[i])) landed[c] = true;
        }
    }
    std::copy(ids, ids + count, _l_touch_prev_ids);
    _l_touch_prev_count = count;
    // A key held at the same time keeps its say; as with the keys, left wins.
    if (asked->direction == 0 && L_touch_held[L_TOUCH_LEFT])
        asked->direction = -1;
    else if (asked->direction == 0 && L_touch_held[L_TOUCH_RIGHT])
        asked->direction = 1;
    if (landed[L_TOUCH_ACTION]) asked->action = true;
    if (landed[L_TOUCH_UNDO]) asked->undo = true;
    if (landed[L_TOUCH_HINT]) asked->hint = true;
}

void L_touch_clear(void) {
    std::fill(std::begin(L_touch_held), std::end(L_touch_held), false);
    _l_touch_prev_count = 0;
}
