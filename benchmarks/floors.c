/* Empty windows that do the least a windowed program can, measured beside the game by
 * whole_program.py as the floors under its figures:
 *   floors sdl        an SDL window (window surface, as the game presents), waiting
 *   floors sdl-clock  the same with a timer each second that redraws a small area, and a
 *                     click that redraws one: the floor of a clock tick and of a tap
 *   floors xlib       a bare Xlib window, waiting
 * Each opens 480 x 640 titled "Floor", fills it once and sleeps until an event. */
#include <SDL.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>

enum { WIDTH = 480, HEIGHT = 640 };

static Uint32 PushTick(Uint32 interval, void* unused) {
    (void)unused;
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
    return interval;
}

static void Flash(SDL_Window* window, SDL_Surface* surface, Uint8 shade) {
    SDL_Rect area = {340, 40, 120, 40};
    SDL_FillRect(surface, &area, SDL_MapRGB(surface->format, shade, shade, 255));
    SDL_UpdateWindowSurfaceRects(window, &area, 1);
}

static int RunSdl(int clock) {
    /* As the game does: no GL renderer behind the window surface. */
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | (clock ? SDL_INIT_TIMER : 0)) != 0) {
        fprintf(stderr, "floors: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          WIDTH, HEIGHT, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : NULL;
    if (surface == NULL) {
        fprintf(stderr, "floors: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 128, 0));
    SDL_UpdateWindowSurface(window);
    if (clock) SDL_AddTimer(1000, PushTick, NULL);
    Uint8 shade = 0;
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_USEREVENT || event.type == SDL_MOUSEBUTTONDOWN) {
            shade = (Uint8)(shade + 37);
            Flash(window, surface, shade);
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_UpdateWindowSurface(window);
        }
    }
    SDL_Quit();
    return 0;
}

static int RunXlib(void) {
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "floors: no display\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, WIDTH, HEIGHT,
                                        0, 0, 0x008000);
    XStoreName(display, window, "Floor");
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

int main(int argc, char** argv) {
    if (argc == 2 && strcmp(argv[1], "sdl") == 0) return RunSdl(0);
    if (argc == 2 && strcmp(argv[1], "sdl-clock") == 0) return RunSdl(1);
    if (argc == 2 && strcmp(argv[1], "xlib") == 0) return RunXlib();
    fprintf(stderr, "usage: floors sdl|sdl-clock|xlib\n");
    return 2;
}
