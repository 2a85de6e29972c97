// The designer panel's figures, asked of the searches beside the frame loop.
#include "editor/editor_measures.h"

#include <cstdio>
#include <exception>

#include "data/level.h"
#include "editor/editor.h"
#include "editor/editor_verdict.h"
#include "platform/input.h"
#include "raylib.h"
#include "solve/solve_analyse.h"
#include "solve/solve_job.h"

bool LE_designer_shown = false;
bool LE_route_shown = false;
std::uint8_t LE_measures_state = LE_MEASURES_THINKING;
SolveMeasureAnswer LE_measures;
bool LE_measures_stale = true;

static bool _LE_measures_waiting = false;

// The figures are the open level's: known, and nothing changed since.
static bool _LE_measures_current() {
    // Both staleness flags count: an edit marks the figures stale, and so does a level whose
    // verdict has not been asked about yet, so KNOWN alone never makes the figures current.
    return LE_measures_state == LE_MEASURES_KNOWN && !LE_measures_stale && !LE_verdict_stale;
}

bool LE_designer_marks_stale() { return !_LE_measures_current(); }

// Builds a measure request with the same state and time limits as the verdict, encodes it and
// hands it to the measure job; a later poll takes the answer in.
void LE_measures_ask(const std::uint8_t *raw, std::size_t length) {
    std::vector<std::uint8_t> bytes;
    try {
        SolveMeasureRequest request;
        request.max_states = LE_VERDICT_MAX_STATES;
        request.max_seconds = LE_VERDICT_MAX_SECONDS;
        request.raw.assign(raw, raw + length);
        bytes = solve_job_encode(request);
    } catch (const std::exception &) {
        solve_job_cancel(SOLVE_JOB_MEASURE);
        _LE_measures_waiting = false;
        LE_measures_state = LE_MEASURES_UNAVAILABLE;
        return;
    }
    solve_job_ask(SOLVE_JOB_MEASURE, std::move(bytes));
    _LE_measures_waiting = true;
    LE_measures_state = LE_MEASURES_THINKING;
}

// Returns at once unless a request is out; a RUNNING job leaves waiting set so the next frame
// polls again.
void LE_measures_poll() {
    if (!_LE_measures_waiting) return;
    std::vector<std::uint8_t> bytes;
    const std::uint8_t polled = solve_job_poll(SOLVE_JOB_MEASURE, &bytes);
    if (polled == SOLVE_JOB_RUNNING) return;
    _LE_measures_waiting = false;
    SolveMeasureAnswer answer;
    // Any end other than a decodable answer, such as a failed or cancelled job or bytes that do
    // not decode, leaves the earlier figures in LE_measures and only changes the state.
    if (polled != SOLVE_JOB_ANSWERED || !solve_job_decode(bytes, &answer)) {
        LE_measures_state = LE_MEASURES_UNAVAILABLE;
        return;
    }
    // Only a search that decided the level stores its figures; any other ended value, the limits
    // among them, reads as TOO_DEEP.
    switch (answer.ended) {
    case SOLVE_ENDED_WINNABLE:
    case SOLVE_ENDED_UNWINNABLE:
        LE_measures = std::move(answer);
        LE_measures_state = LE_MEASURES_KNOWN;
        break;
    case SOLVE_ENDED_UNPLAYABLE:
        LE_measures_state = LE_MEASURES_UNPLAYABLE;
        break;
    default:
        LE_measures_state = LE_MEASURES_TOO_DEEP;
        break;
    }
}

// Stale is set as well as thinking, so the level is measured again the next time the editor asks.
void LE_measures_stop() {
    solve_job_stop(SOLVE_JOB_MEASURE);
    _LE_measures_waiting = false;
    LE_measures_state = LE_MEASURES_THINKING;
    LE_measures_stale = true;
}

void _LE_designer_keys() {
    if (LE_mode == LE_MODE_LEVELS) return;
    if (input_is_key_pressed(KEY_D)) {
        LE_designer_shown = !LE_designer_shown;
        // Hidden, the panel's figures are not worth a core: they are worked
        // out again when it is shown.
        if (!LE_designer_shown) {
            solve_job_cancel(SOLVE_JOB_MEASURE);
            _LE_measures_waiting = false;
            LE_measures_state = LE_MEASURES_THINKING;
            LE_measures_stale = true;
        }
        _LE_button_groups_update_visibility(LE_button_groups);
    }
    if (LE_designer_shown && input_is_key_pressed(KEY_P)) LE_route_shown = !LE_route_shown;
}

std::vector<LE_Mark> LE_designer_marks() {
    std::vector<LE_Mark> marks;
    // Hidden panel, figures not current, or no level open: no marks at all.
    if (!LE_designer_shown || !_LE_measures_current() || l == nullptr) return marks;
    const SolveMeasureAnswer &m = LE_measures;
    // Inert marks are read in threes, with the second and third entries taken as row and col; a
    // trailing group shorter than three is skipped.
    for (std::size_t i = 0; i + 2 < m.inert.size(); i += 3)
        marks.push_back({LE_MARK_INERT, m.inert[i + 1], m.inert[i + 2]});
    for (std::uint8_t solid : m.settling) {
        // A settling index past the open level's solids is skipped, since it cannot name one of
        // its solids.
        if (solid >= l->solids_count) continue;
        const Vector2 p = l->solids[solid].position;
        marks.push_back({LE_MARK_SETTLING, static_cast<std::uint8_t>(L_position_row(p)),
                         static_cast<std::uint8_t>(L_position_col(p))});
    }
    if (!LE_route_shown) return marks;
    // Each route entry is a cell index split by LEVEL_COLS; an index of 2 * LEVEL_COLS + 5 gives
    // row 2, col 5. A state flagged in route_traps draws as a trap instead of a route dot.
    for (std::size_t k = 0; k < m.route.size(); k++) {
        const std::uint8_t kind = m.route_traps[k] ? LE_MARK_TRAP : LE_MARK_ROUTE;
        marks.push_back({kind, static_cast<std::uint8_t>(m.route[k] / LEVEL_COLS),
                         static_cast<std::uint8_t>(m.route[k] % LEVEL_COLS)});
    }
    return marks;
}

// Copies the label and formats one double into the value, truncating both to their fixed buffers;
// a format with no conversion, such as "" or "NONE", ignores the value.
static LE_DesignerLine _LE_line(const char *label, const char *format, double value) {
    LE_DesignerLine line{};
    std::snprintf(line.label, sizeof line.label, "%s", label);
    std::snprintf(line.value, sizeof line.value, format, value);
    return line;
}

// Any state but KNOWN gives one line, a label with an empty value, which the draw code colours as
// a value. Only a known answer gives the figures, and an unwinnable level skips the lines that
// need a route.
std::vector<LE_DesignerLine> LE_designer_lines() {
    std::vector<LE_DesignerLine> lines;
    const char *state = nullptr;
    switch (LE_measures_state) {
    case LE_MEASURES_KNOWN:
        break;
    case LE_MEASURES_TOO_DEEP:
        state = "TOO DEEP TO TELL";
        break;
    case LE_MEASURES_UNPLAYABLE:
        state = "NO PLAYER OR NO EXIT";
        break;
    case LE_MEASURES_UNAVAILABLE:
        state = "UNAVAILABLE";
        break;
    default:
        state = "STILL THINKING";
        break;
    }
    // Known figures of an older level still read as thinking, matching LE_designer_marks.
    if (LE_measures_state == LE_MEASURES_KNOWN && !_LE_measures_current()) state = "STILL THINKING";
    if (state != nullptr) {
        lines.push_back(_LE_line(state, "", 0));
        return lines;
    }
    const SolveMeasureAnswer &m = LE_measures;
    const bool won = m.ended == SOLVE_ENDED_WINNABLE;
    // With no decisions the per-decision figure is the whole move count; 30 moves over 6 decisions
    // gives 5.0.
    const double per = m.decisions == 0 ? m.opt : double(m.opt) / m.decisions;
    if (won) {
        lines.push_back(_LE_line("FEWEST MOVES", "%.0f", m.opt));
    } else {
        lines.push_back(_LE_line("CANNOT BE WON", "", 0));
    }
    lines.push_back(_LE_line("STATES", "%.0f", double(m.states)));
    lines.push_back(
        _LE_line("DEAD", "%.1f%%", m.states == 0 ? 0.0 : 100.0 * double(m.dead) / m.states));
    lines.push_back(_LE_line("TRAPS", "%.0f", m.traps));
    if (won) {
        lines.push_back(_LE_line("FIRST TRAP", m.first_trap < 0 ? "NONE" : "%.0f", m.first_trap));
        lines.push_back(_LE_line("WALKING", "%.0f%%", m.opt == 0 ? 0.0 : 100.0 * m.walks / m.opt));
        lines.push_back(_LE_line("LONGEST WALK", "%.0f", m.walk_run));
        lines.push_back(_LE_line("PER DECISION", "%.1f", per));
        lines.push_back(_LE_line("RANDOM WIN", "%.1f%%", 100.0 * m.random_win));
        lines.push_back(_LE_line("REPEATS", "%.0f%%", 100.0 * m.repeat_share));
    }
    lines.push_back(_LE_line("UNUSED", "%.0f%%",
                             m.open_cells == 0 ? 0.0 : 100.0 * m.unused_cells / m.open_cells));
    // The inert list holds three entries a mark, so its size over three is the mark count, integer
    // division first.
    const double inert = double(m.inert.size() / 3);
    // Not measured shows "-", measured with no marks "NONE", otherwise the count, e.g. "2 MARKED".
    lines.push_back(_LE_line("INERT",
                             !m.inert_measured ? "-"
                             : inert == 0      ? "NONE"
                                               : "%.0f MARKED",
                             inert));
    lines.push_back(
        _LE_line("MID-AIR", m.settling.empty() ? "NO" : "%.0f MARKED", double(m.settling.size())));
    return lines;
}
