/* Empty windows that do the least a windowed program can, measured beside the game by
 * whole_program.py as the floors under its figures:
 *   floors sdl        an SDL window (window surface, as the game presents), waiting
 *   floors sdl-clock  the same with a timer each second that redraws a small area, and a
 *                     click that redraws one: the floor of a clock tick and of a tap
 *   floors sdl-sound  the same, whose click also plays a 60 ms tone through a sound device
 *                     opened at start and kept open, in the game's format (16-bit mono at
 *                     11,025 Hz, 128-frame buffers, a callback): the floor of a tap with
 *                     its sound while the device is open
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

/* The tone and how much of it has played, under the device's lock. */
enum { TONE_FRAMES = 11025 * 60 / 1000 };
static Sint16 tone[TONE_FRAMES];
static int tonePlayed = TONE_FRAMES;

static void FeedTone(void* unused, Uint8* stream, int length) {
    (void)unused;
    int frames = length / (int)sizeof(Sint16);
    int taken = TONE_FRAMES - tonePlayed < frames ? TONE_FRAMES - tonePlayed : frames;
    memcpy(stream, tone + tonePlayed, (size_t)taken * sizeof(Sint16));
    memset(stream + taken * (int)sizeof(Sint16), 0, (size_t)(length - taken * (int)sizeof(Sint16)));
    tonePlayed += taken;
}

static SDL_AudioDeviceID OpenToneDevice(void) {
    for (int i = 0; i < TONE_FRAMES; ++i) tone[i] = (Sint16)((i / 12) % 2 ? 8000 : -8000);
    SDL_AudioSpec wanted;
    memset(&wanted, 0, sizeof wanted);
    wanted.freq = 11025;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 128;
    wanted.callback = FeedTone;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(NULL, 0, &wanted, NULL, 0);
    if (device != 0) SDL_PauseAudioDevice(device, 0);
    return device;
}

static void Flash(SDL_Window* window, SDL_Surface* surface, Uint8 shade) {
    SDL_Rect area = {340, 40, 120, 40};
    SDL_FillRect(surface, &area, SDL_MapRGB(surface->format, shade, shade, 255));
    SDL_UpdateWindowSurfaceRects(window, &area, 1);
}

static int RunSdl(int clock, int sound) {
    /* As the game does: no GL renderer behind the window surface. */
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | (clock ? SDL_INIT_TIMER : 0) | (sound ? SDL_INIT_AUDIO : 0)) != 0) {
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
    SDL_AudioDeviceID device = sound ? OpenToneDevice() : 0;
    if (sound && device == 0) {
        fprintf(stderr, "floors: %s\n", SDL_GetError());
        return 1;
    }
    Uint8 shade = 0;
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_USEREVENT || event.type == SDL_MOUSEBUTTONDOWN) {
            shade = (Uint8)(shade + 37);
            Flash(window, surface, shade);
            if (device != 0 && event.type == SDL_MOUSEBUTTONDOWN) {
                SDL_LockAudioDevice(device);
                tonePlayed = 0;
                SDL_UnlockAudioDevice(device);
            }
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
    if (argc == 2 && strcmp(argv[1], "sdl") == 0) return RunSdl(0, 0);
    if (argc == 2 && strcmp(argv[1], "sdl-clock") == 0) return RunSdl(1, 0);
    if (argc == 2 && strcmp(argv[1], "sdl-sound") == 0) return RunSdl(1, 1);
    if (argc == 2 && strcmp(argv[1], "xlib") == 0) return RunXlib();
    fprintf(stderr, "usage: floors sdl|sdl-clock|sdl-sound|xlib\n");
    return 2;
}
