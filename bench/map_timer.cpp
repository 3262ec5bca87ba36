// Starts a program, waits for its first top-level window to be mapped on
// the X display, lets it settle, ends it, and prints
// "<milliseconds to map> <peak resident KiB>", with --pixels followed by
// "<milliseconds to finished pixels> <picture>": the last time the window's
// image changed before it stayed the same for a quiet period, and a hash of
// that finished image, which shows whether two programs finish alike. Gives
// up with a message and status 1 when the program ends first or nothing maps
// in time.
// Usage: map_timer [--timeout SECONDS] [--pixels] PROGRAM [ARGUMENTS]
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long the image must stay the same to count as finished, and how often
// it is looked at meanwhile.
constexpr auto kQuietPeriod = 500ms;
constexpr auto kSampleInterval = 5ms;
constexpr auto kSettle = 300ms;

Clock::duration seconds(double count) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(count));
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Options {
    double timeoutSeconds = 60;
    bool pixels = false;
    char** program = nullptr;
};

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        const std::string_view option = argv[i];
        if (option == "--pixels") {
            options.pixels = true;
        } else if (option == "--timeout" && i + 1 < argc) {
            options.timeoutSeconds = std::atof(argv[++i]);
        } else {
            return std::nullopt;
        }
    }
    if (i == argc || options.timeoutSeconds <= 0) {
        return std::nullopt;
    }
    options.program = argv + i;
    return options;
}

// The program started, reaped once.
struct Child {
    pid_t pid;
    bool reaped = false;
    rusage usage{};

    // Its status when it has ended.
    std::optional<int> ended() {
        int status = 0;
        if (reaped || wait4(pid, &status, WNOHANG, &usage) != pid) {
            return std::nullopt;
        }
        reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    void end() {
        if (!reaped && !ended()) {
            kill(pid, SIGTERM);
            int status = 0;
            wait4(pid, &status, 0, &usage);
            reaped = true;
        }
    }
};

// Waits for the first top-level window mapped; none when the child ends or
// the time runs out, each said on stderr.
std::optional<Window> waitForMap(Display* display, Child& child, const Options& options) {
    const auto deadline = Clock::now() + seconds(options.timeoutSeconds);
    while (true) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify) {
                return event.xmap.window;
            }
        }
        if (const std::optional<int> status = child.ended()) {
            std::fprintf(stderr, "map_timer: %s ended with status %d before it mapped a window\n",
                         options.program[0], *status);
            return std::nullopt;
        }
        if (Clock::now() >= deadline) {
            std::fprintf(stderr, "map_timer: %s mapped no window within %g s; ended it\n",
                         options.program[0], options.timeoutSeconds);
            return std::nullopt;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 10);
    }
}

// The window's pixels as the X server holds them; empty while it cannot be
// read (not yet viewable, or gone).
std::vector<char> imageOf(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
        return {};
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
        return {};
    }
    std::vector<char> bytes(
        image->data, image->data + static_cast<std::size_t>(image->bytes_per_line) * image->height);
    XDestroyImage(image);
    return bytes;
}

// Hashes an image's bytes (64-bit FNV-1a).
std::uint64_t hashOf(const std::vector<char>& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3u;
    }
    return hash;
}

// When the image last changed, and a hash of the image it came to.
struct Finished {
    Clock::time_point at;
    std::uint64_t picture;
};

// The last time the image changed before a quiet period, or before the
// deadline when it never settles.
Finished finishedPixels(Display* display, Window window, Clock::time_point mapped,
                        Clock::time_point deadline) {
    std::vector<char> last = imageOf(display, window);
    Clock::time_point changed = mapped;
    while (Clock::now() - changed < kQuietPeriod && Clock::now() < deadline) {
        std::this_thread::sleep_for(kSampleInterval);
        std::vector<char> now = imageOf(display, window);
        if (now != last) {
            changed = Clock::now();
            last = std::move(now);
        }
    }
    return {changed, hashOf(last)};
}

// A window gone while its image is read is no failure of the measurement.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: map_timer [--timeout SECONDS] [--pixels] PROGRAM [ARGUMENTS]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "map_timer: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto started = Clock::now();
    Child child{fork()};
    if (child.pid == 0) {
        execvp(options->program[0], options->program);
        _exit(127);
    }
    const std::optional<Window> window = waitForMap(display, child, *options);
    const auto mapped = Clock::now();
    std::optional<Finished> finished;
    if (window && options->pixels) {
        finished =
            finishedPixels(display, *window, mapped, started + seconds(options->timeoutSeconds));
    } else if (window) {
        std::this_thread::sleep_for(kSettle);
    }
    child.end();
    XCloseDisplay(display);
    if (!window) {
        return 1;
    }
    std::printf("%.1f %ld", millisecondsBetween(started, mapped), child.usage.ru_maxrss);
    if (finished) {
        std::printf(" %.1f %016llx", millisecondsBetween(started, finished->at),
                    static_cast<unsigned long long>(finished->picture));
    }
    std::printf("\n");
}
