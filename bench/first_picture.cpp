// The time from starting a program to its window on the screen with its
// first picture, as the X server shows it:
//
//     first_picture <program> [arguments...]
//
// Starts the program (exec after fork) on $DISPLAY, which must have no other
// top-level windows being mapped, waits for its window to be mapped and
// samples rows of the window's pixels about every millisecond until they
// have not changed for a while. The first picture is the first sample that
// already shows what the window settles on; prints the milliseconds from
// just before the exec to that sample, then stops the program.

#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int sampledRows[] = {60, 150, 250, 350, 450, 530};  // across the picture and the text panel
constexpr int sampleWidth = 800;
constexpr double settledMs = 500;    // unchanged this long: the window has settled
constexpr double giveUpMs = 20000;

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};

// The sampled rows of the window, or empty when they cannot be read (yet).
std::vector<uint32_t> sample(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_image_cookie_t cookies[std::size(sampledRows)];
    for (size_t i = 0; i < std::size(sampledRows); ++i)
        cookies[i] = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, int16_t(sampledRows[i]),
                                   sampleWidth, 1, ~0u);
    std::vector<uint32_t> pixels;
    bool complete = true;
    for (xcb_get_image_cookie_t cookie : cookies) {
        std::unique_ptr<xcb_get_image_reply_t, FreeDeleter> reply(
            xcb_get_image_reply(connection, cookie, nullptr));
        if (!reply || xcb_get_image_data_length(reply.get()) < int(sampleWidth * 4)) {
            complete = false;
            continue;
        }
        const auto *data = reinterpret_cast<const uint32_t *>(xcb_get_image_data(reply.get()));
        pixels.insert(pixels.end(), data, data + sampleWidth);
    }
    return complete ? pixels : std::vector<uint32_t>();
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s program [arguments...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "first_picture: cannot connect to the X server\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection);

    const double start = nowMs();
    const pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror("first_picture: exec");
        _exit(127);
    }
    auto stopChild = [child] {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    };

    // The program's top-level window, when it is mapped.
    xcb_window_t window = 0;
    while (!window) {
        std::unique_ptr<xcb_generic_event_t, FreeDeleter> event(xcb_wait_for_event(connection));
        if (!event) {
            stopChild();
            return 2;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event.get());
            if (!map->override_redirect)
                window = map->window;
        }
    }

    // Every change of the sampled rows, with its time.
    std::vector<uint32_t> last;
    double lastChange = 0, now = nowMs();
    while (now - start < giveUpMs) {
        std::vector<uint32_t> pixels = sample(connection, window);
        now = nowMs();
        if (!pixels.empty() && pixels != last) {
            last = std::move(pixels);
            lastChange = now;
        } else if (!last.empty() && now - lastChange >= settledMs) {
            break;
        }
        usleep(1000);
    }
    stopChild();
    if (last.empty() || now - lastChange < settledMs) {
        std::fprintf(stderr, "first_picture: the window did not settle\n");
        return 1;
    }
    std::printf("%.1f\n", lastChange - start);
    return 0;
}
