// The Web Worker that runs the game's searches in the browser (the page's
// side is src/solve/solve_job_web.cpp): one call a request, the kind's byte
// first, answered with the answer's bytes or, when the search failed, with
// nothing.
#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <vector>

#include "solve/solve_job_work.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void solve_worker_serve(char *data, int size) {
    std::vector<std::uint8_t> answer;
    bool ok = false;
    if (data != nullptr && size >= 1) {
        try {
            const std::vector<std::uint8_t> request(data + 1, data + size);
            ok = solve_job_serve(static_cast<std::uint8_t>(data[0]), request, nullptr, &answer);
        } catch (const std::exception &) {
        }
    }
    if (!ok) answer.clear();
    emscripten_worker_respond(reinterpret_cast<char *>(answer.data()),
                              static_cast<int>(answer.size()));
}
}
