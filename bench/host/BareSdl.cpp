// The smallest SDL2 program: video up and down again (the dummy driver when
// there is no display), for comparing start-up times.
#include <SDL.h>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_Quit();
    return 0;
}
