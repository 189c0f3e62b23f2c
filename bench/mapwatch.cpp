// Starts a program and reports how long it took until its first window was
// mapped on the X server, and the program's peak memory by then. Run it on a
// display with no window manager, so the map comes from the program itself.
//
//   mapwatch [--settle MS] PROGRAM [ARG...]
//
// Prints one line: "<milliseconds> ms <peak kB> kB". --settle waits that long
// after the map before reading memory, so painting the window counts too.

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

long peakKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

int usage()
{
    std::fprintf(stderr, "usage: mapwatch [--settle MS] PROGRAM [ARG...]\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    int first = 1;
    int settleMs = 0;
    if (argc > 2 && std::strcmp(argv[1], "--settle") == 0) {
        settleMs = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc)
        return usage();

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "mapwatch: cannot reach the X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip, so the server listens before the program starts.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[first], argv + first);
        std::perror("mapwatch: exec");
        _exit(127);
    }

    bool mapped = false;
    pollfd pfd{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (!mapped) {
        xcb_generic_event_t *event;
        while (!mapped && (event = xcb_poll_for_event(connection))) {
            mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            free(event);
        }
        if (mapped || poll(&pfd, 1, 20000) <= 0)
            break;
    }
    const auto end = std::chrono::steady_clock::now();
    if (settleMs > 0)
        usleep(static_cast<useconds_t>(settleMs) * 1000);
    const long peak = peakKilobytes(child);

    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    xcb_disconnect(connection);
    if (!mapped) {
        std::fprintf(stderr, "mapwatch: no window was mapped\n");
        return 1;
    }
    std::printf("%.1f ms %ld kB\n", std::chrono::duration<double, std::milli>(end - start).count(), peak);
    return 0;
}
