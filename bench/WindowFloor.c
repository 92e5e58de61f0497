/* peklar-window-floor: the least a frugal SDL program costs in a window, the floor that
 * bench/measure-window.sh measures peklar against in the same run. A window (640 x 480 unless
 * told otherwise) filled with one colour, in which a band two text rows high (28 of the page's
 * 350 rows, where peklar's clock line is) changes colour twice a second; between the changes it
 * sleeps in SDL_WaitEventTimeout. Written in C against SDL2 alone, so it loads nothing beyond
 * what any SDL window needs.
 *
 *   peklar-window-floor [--video=surface|renderer] [--size=WxH] [--title=TITLE]
 *
 * --video=surface (the default) draws into the window surface and sends the band alone
 * (SDL_UpdateWindowSurfaceRects), with SDL told not to back the surface with a renderer, as
 * peklar's window-surface path does; --video=renderer draws a 640 x 350 streaming texture,
 * updates the band's rows of it and presents it stretched to the window with SDL's renderer.
 * SIGINT, SIGTERM or closing the window end it with status 0. */
#include <SDL.h>
#include <stdio.h>
#include <string.h>

enum {
  kPageWidth = 640,
  kPageHeight = 350,
  /* Rows 23 and 24 of the 25 text rows of 14 pixels: page rows 308 to 335. */
  kBandTop = 308,
  kBandRows = 28,
  kChangeMs = 500
};

/* The page's background and the band's two colours, as the program's palette gives them. */
static const Uint32 kBackground = 0x55FFFF; /* light cyan */
static const Uint32 kBandColours[2] = {0x0000AA, 0xFFFFFF};

struct Floor {
  SDL_Window* window;
  SDL_Renderer* renderer;
  SDL_Texture* texture;
  Uint32 page[kPageWidth * kBandRows]; /* one band of the texture's rows */
  int band;                            /* which colour the band shows */
};

/* The window rows that show page rows [top, top + rows). */
static SDL_Rect WindowBand(int width, int height, int top, int rows) {
  SDL_Rect r;
  r.x = 0;
  r.w = width;
  r.y = top * height / kPageHeight;
  r.h = (top + rows) * height / kPageHeight - r.y;
  return r;
}

static int DrawSurface(struct Floor* f, int whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(f->window);
  if (surface == NULL) return -1;
  const Uint32 background = SDL_MapRGB(surface->format, (kBackground >> 16) & 0xFF,
                                       (kBackground >> 8) & 0xFF, kBackground & 0xFF);
  const Uint32 c = kBandColours[f->band];
  const Uint32 band = SDL_MapRGB(surface->format, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
  SDL_Rect r = WindowBand(surface->w, surface->h, kBandTop, kBandRows);
  if (whole) SDL_FillRect(surface, NULL, background);
  SDL_FillRect(surface, &r, band);
  return whole ? SDL_UpdateWindowSurface(f->window)
               : SDL_UpdateWindowSurfaceRects(f->window, &r, 1);
}

static int DrawTexture(struct Floor* f, int whole) {
  int i;
  SDL_Rect rows;
  if (whole) {
    /* The whole page once: the background, row by row through the band buffer. */
    for (i = 0; i < kPageWidth * kBandRows; ++i) f->page[i] = 0xFF000000u | kBackground;
    for (rows.y = 0; rows.y < kPageHeight; rows.y += kBandRows) {
      rows.x = 0;
      rows.w = kPageWidth;
      rows.h = rows.y + kBandRows <= kPageHeight ? kBandRows : kPageHeight - rows.y;
      SDL_UpdateTexture(f->texture, &rows, f->page, kPageWidth * 4);
    }
  }
  for (i = 0; i < kPageWidth * kBandRows; ++i) f->page[i] = 0xFF000000u | kBandColours[f->band];
  rows.x = 0;
  rows.y = kBandTop;
  rows.w = kPageWidth;
  rows.h = kBandRows;
  SDL_UpdateTexture(f->texture, &rows, f->page, kPageWidth * 4);
  SDL_RenderClear(f->renderer);
  SDL_RenderCopy(f->renderer, f->texture, NULL, NULL);
  SDL_RenderPresent(f->renderer);
  return 0;
}

static int Draw(struct Floor* f, int whole) {
  return f->renderer != NULL ? DrawTexture(f, whole) : DrawSurface(f, whole);
}

int main(int argc, char** argv) {
  int useRenderer = 0;
  int width = 640;
  int height = 480;
  const char* title = "peklar-window-floor";
  struct Floor f;
  Uint32 next;
  int i;
  for (i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--video=surface") == 0) {
      useRenderer = 0;
    } else if (strcmp(argv[i], "--video=renderer") == 0) {
      useRenderer = 1;
    } else if (strncmp(argv[i], "--size=", 7) == 0 &&
               sscanf(argv[i] + 7, "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
    } else if (strncmp(argv[i], "--title=", 8) == 0) {
      title = argv[i] + 8;
    } else {
      fprintf(stderr,
              "usage: peklar-window-floor [--video=surface|renderer] [--size=WxH] "
              "[--title=TITLE]\n");
      return 2;
    }
  }
  memset(&f, 0, sizeof f);
  if (!useRenderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "peklar-window-floor: %s\n", SDL_GetError());
    return 1;
  }
  f.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE);
  if (f.window == NULL) {
    fprintf(stderr, "peklar-window-floor: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  if (useRenderer) {
    f.renderer = SDL_CreateRenderer(f.window, -1, 0);
    if (f.renderer != NULL) {
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
      f.texture = SDL_CreateTexture(f.renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, kPageWidth, kPageHeight);
    }
    if (f.texture == NULL) {
      fprintf(stderr, "peklar-window-floor: no renderer: %s\n", SDL_GetError());
      SDL_Quit();
      return 1;
    }
  }
  if (Draw(&f, 1) != 0) {
    fprintf(stderr, "peklar-window-floor: cannot draw: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  next = SDL_GetTicks() + kChangeMs;
  for (;;) {
    SDL_Event e;
    const Sint32 left = (Sint32)(next - SDL_GetTicks());
    if (left <= 0) {
      f.band = 1 - f.band;
      Draw(&f, 0);
      next += kChangeMs;
      continue;
    }
    if (SDL_WaitEventTimeout(&e, left) == 0) continue;
    do {
      if (e.type == SDL_QUIT) {
        SDL_Quit();
        return 0;
      }
      if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                        e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        Draw(&f, 1);
      }
    } while (SDL_PollEvent(&e) != 0);
  }
}
