// peklar-window-watch: waits, from outside the program, until the program's window shows what a
// measuring script waits for, and says when. It reads the window's pixels from the X server
// (XGetImage) as often as it can, so that a change is seen within a few milliseconds, which a
// screenshot tool started once per look cannot do.
//
//   peklar-window-watch [--name TITLE] [--timeout S] [--interval S] CONDITION
//
// CONDITION, with a region in picture coordinates (the 640 x 350 page, mapped onto the window,
// which shows it stretched to fill it; default: the whole page) and a colour as RRGGBB:
//   window                          the window exists and is mapped
//   any-not RRGGBB [X0 Y0 X1 Y1]    some pixel of the region is not the colour
//   any RRGGBB [X0 Y0 X1 Y1]        some pixel of the region is the colour
//   none RRGGBB [X0 Y0 X1 Y1]       no pixel of the region is the colour
// A pixel is the colour when each of its channels is within 8 of it (the window's scaling
// blends neighbouring pixels at their edges).
//
// Prints one line on standard output once the condition holds:
//   window ID seen T before T0 looks N
// T is the moment (seconds since 1970, CLOCK_REALTIME) at which the look that found the
// condition ended, T0 the moment at which the last look that did not find it began (for the
// first look of the window, the last search that did not find the window): the change happened
// between the two. N counts the looks at the window's pixels. Exit status 0, or 1 when
// the timeout (default 60 s) passed first, 2 for a bad command line. Between two looks it sleeps
// the interval (default 0: look again at once, for the sharpest timing).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kPageWidth = 640;
constexpr int kPageHeight = 350;
constexpr int kTolerance = 8;

double RealSeconds() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int Usage() {
  std::fprintf(stderr,
               "usage: peklar-window-watch [--name TITLE] [--timeout S] [--interval S] window\n"
               "       peklar-window-watch [...] any-not|any|none RRGGBB [X0 Y0 X1 Y1]\n");
  return 2;
}

bool IsNamed(Display* display, Window window, const std::string& name) {
  char* text = nullptr;
  bool same = false;
  if (XFetchName(display, window, &text) != 0 && text != nullptr) {
    same = name == text;
    XFree(text);
  }
  return same;
}

// The first viewable window with the name, searched through the whole tree; 0 when none.
Window FindWindow(Display* display, Window top, const std::string& name) {
  XWindowAttributes attributes{};
  if (IsNamed(display, top, name) && XGetWindowAttributes(display, top, &attributes) != 0 &&
      attributes.map_state == IsViewable) {
    return top;
  }
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, top, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) found = FindWindow(display, children[i], name);
  if (children != nullptr) XFree(children);
  return found;
}

// The window went away between two requests: note it instead of ending the program.
bool xError = false;
int OnXError(Display*, XErrorEvent*) {
  xError = true;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string name = "PEKLAR";
  double timeout = 60;
  double interval = 0;
  int i = 1;
  for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
    std::string option = argv[i];
    if (option == "--name") {
      name = argv[i + 1];
    } else if (option == "--timeout") {
      timeout = std::atof(argv[i + 1]);
    } else if (option == "--interval") {
      interval = std::atof(argv[i + 1]);
    } else {
      return Usage();
    }
  }
  if (i >= argc) return Usage();
  const std::string condition = argv[i++];
  unsigned long colour = 0;
  int region[4] = {0, 0, kPageWidth - 1, kPageHeight - 1};
  if (condition != "window") {
    if (condition != "any-not" && condition != "any" && condition != "none") return Usage();
    if (i >= argc) return Usage();
    colour = std::strtoul(argv[i++], nullptr, 16);
    if (argc - i == 4) {
      for (int& r : region) r = std::atoi(argv[i++]);
    } else if (argc != i) {
      return Usage();
    }
  }

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "peklar-window-watch: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(OnXError);
  const double deadline = RealSeconds() + timeout;
  const int wantR = static_cast<int>((colour >> 16) & 0xFF);
  const int wantG = static_cast<int>((colour >> 8) & 0xFF);
  const int wantB = static_cast<int>(colour & 0xFF);
  // The bit position of a channel's lowest bit in the image's pixels.
  auto shiftOf = [](unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
      mask >>= 1;
      ++shift;
    }
    return shift;
  };

  Window window = 0;
  // The start of the last look that did not find the condition (or the window).
  double before = RealSeconds();
  long looks = 0;
  while (RealSeconds() < deadline) {
    if (window == 0) {
      const double start = RealSeconds();
      window = FindWindow(display, DefaultRootWindow(display), name);
      if (window == 0) {
        before = start;
        struct timespec pause {
          0, 1'000'000
        };
        nanosleep(&pause, nullptr);
        continue;
      }
      if (condition == "window") {
        std::printf("window %lu seen %.6f before %.6f looks 0\n", window, RealSeconds(), before);
        return 0;
      }
    }
    const double start = RealSeconds();
    xError = false;
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    XSync(display, False);
    if (xError || attributes.width <= 0 || attributes.height <= 0) {
      window = 0;
      continue;
    }
    // The window's pixels whose centres fall inside the region of the page.
    const int w = attributes.width;
    const int h = attributes.height;
    auto toWindow = [](int page, int pageSize, int size) {
      return static_cast<int>((2L * page * size + size) / (2L * pageSize));
    };
    int x0 = toWindow(region[0], kPageWidth, w);
    int x1 = toWindow(region[2], kPageWidth, w);
    int y0 = toWindow(region[1], kPageHeight, h);
    int y1 = toWindow(region[3], kPageHeight, h);
    if (x1 >= w) x1 = w - 1;
    if (y1 >= h) y1 = h - 1;
    XImage* image = XGetImage(display, window, x0, y0, static_cast<unsigned>(x1 - x0 + 1),
                              static_cast<unsigned>(y1 - y0 + 1), AllPlanes, ZPixmap);
    XSync(display, False);
    if (image == nullptr || xError) {
      if (image != nullptr) XDestroyImage(image);
      window = 0;
      continue;
    }
    const int shiftR = shiftOf(image->red_mask);
    const int shiftG = shiftOf(image->green_mask);
    const int shiftB = shiftOf(image->blue_mask);
    auto same = [&](unsigned long pixel) {
      auto near = [&](int shift, int want) {
        return std::abs(static_cast<int>((pixel >> shift) & 0xFF) - want) <= kTolerance;
      };
      return near(shiftR, wantR) && near(shiftG, wantG) && near(shiftB, wantB);
    };
    bool anySame = false;
    bool anyOther = false;
    // 32-bit pixels are read straight from the image's rows; others through XGetPixel.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    auto pixelAt = [&](int x, int y) -> unsigned long {
      if (!direct) return XGetPixel(image, x, y);
      std::uint32_t value = 0;
      std::memcpy(&value, image->data + static_cast<long>(y) * image->bytes_per_line + 4L * x, 4);
      return value;
    };
    for (int y = 0; y < image->height && !(anySame && anyOther); ++y) {
      for (int x = 0; x < image->width; ++x) {
        if (same(pixelAt(x, y))) {
          anySame = true;
        } else {
          anyOther = true;
        }
      }
    }
    XDestroyImage(image);
    ++looks;
    const double end = RealSeconds();
    const bool met = condition == "any-not" ? anyOther : condition == "any" ? anySame : !anySame;
    if (met) {
      std::printf("window %lu seen %.6f before %.6f looks %ld\n", window, end, before, looks);
      XCloseDisplay(display);
      return 0;
    }
    before = start;
    if (interval > 0) {
      const auto nanoseconds = static_cast<long>(interval * 1e9);
      struct timespec pause {
        nanoseconds / 1'000'000'000, nanoseconds % 1'000'000'000
      };
      nanosleep(&pause, nullptr);
    }
  }
  std::fprintf(stderr, "peklar-window-watch: %s not seen within %g s\n", condition.c_str(),
               timeout);
  XCloseDisplay(display);
  return 1;
}
