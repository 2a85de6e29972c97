// Placeholder until the full test interface lands: selects SDL's dummy drivers.
#include "rl_test.h"

#include <SDL.h>

void RLT_SetHeadless(bool headless) {
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
}
