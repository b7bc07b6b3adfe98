// Start-up and exit as a user sees them, next to the floor dialog, in one run: each program is
// started, and the X server tells when its window is mapped (shown); its resident memory is read
// then. After a pause it is asked to close as the close box asks (WM_DELETE_WINDOW), and the
// X server tells when the window goes away, the kernel when the process has ended.
//
// Usage: bench_startup RUNS FLOOR NAME=PROGRAM [NAME=PROGRAM ...]
// The programs take turns within each run, so that a busy moment of the machine does not fall
// on one of them only; each figure is the median over the runs.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "bench_startup: %s\n", what.c_str());
    std::exit(1);
}

struct X {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t pidAtom = 0, protocols = 0, deleteWindow = 0;

    xcb_atom_t Atom(const char* name)
    {
        auto* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        if (!r)
            Fail(std::string("no atom ") + name);
        const xcb_atom_t a = r->atom;
        std::free(r);
        return a;
    }

    X()
    {
        c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c))
            Fail("cannot connect to the X server ($DISPLAY)");
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        pidAtom = Atom("_NET_WM_PID");
        protocols = Atom("WM_PROTOCOLS");
        deleteWindow = Atom("WM_DELETE_WINDOW");
        xcb_flush(c);
    }

    long PidOf(xcb_window_t w)
    {
        auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        long pid = -1;
        if (r && xcb_get_property_value_length(r) == 4)
            pid = *static_cast<uint32_t*>(xcb_get_property_value(r));
        std::free(r);
        return pid;
    }

    void AskToClose(xcb_window_t w)
    {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = protocols;
        e.data.data32[0] = deleteWindow;
        e.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
        xcb_flush(c);
    }
};

struct Run {
    double startMs = 0; // fork to the window mapped
    double rssKib = 0;  // resident memory when it was mapped
    double closeMs = 0; // close asked to the window unmapped (the save at exit lies here)
    double exitMs = 0;  // the window unmapped to the process ended
};

long RssKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

Run Measure(X& x, const std::string& program)
{
    Run run;
    // Events of an earlier program must not be taken for this one's.
    while (auto* e = xcb_poll_for_event(x.c))
        std::free(e);
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1), dup2(null, 2);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0)
        Fail("pidfd_open failed");

    xcb_window_t window = 0;
    bool mapped = false, unmapped = false, ended = false;
    Clock::time_point tMapped, tAsked, tUnmapped, tEnded;
    const auto deadline = t0 + std::chrono::seconds(30);
    while (!(unmapped && ended)) {
        pollfd fds[2] = {{xcb_get_file_descriptor(x.c), POLLIN, 0}, {pidfd, POLLIN, 0}};
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            Fail(program + " showed no window, or did not end, within 30 s");
        }
        poll(fds, 2, 100);
        if (fds[1].revents & POLLIN && !ended) {
            tEnded = Clock::now();
            ended = true;
            if (!mapped)
                Fail(program + " ended without showing its window");
        }
        while (auto* e = xcb_poll_for_event(x.c)) {
            const auto now = Clock::now();
            const int type = e->response_type & 0x7F;
            if (type == XCB_MAP_NOTIFY && !mapped) {
                auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (!m->override_redirect && x.PidOf(m->window) == pid) {
                    window = m->window;
                    tMapped = now;
                    mapped = true;
                    run.rssKib = static_cast<double>(RssKib(pid));
                }
            } else if ((type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY) && mapped && !unmapped) {
                const xcb_window_t w = type == XCB_UNMAP_NOTIFY
                                           ? reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window
                                           : reinterpret_cast<xcb_destroy_notify_event_t*>(e)->window;
                if (w == window) {
                    tUnmapped = ended ? std::min(now, tEnded) : now;
                    unmapped = true;
                }
            }
            std::free(e);
        }
        if (mapped && tAsked == Clock::time_point()) {
            // Let it settle (first paint, idle work) before asking it to close.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            tAsked = Clock::now();
            x.AskToClose(window);
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(pidfd);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail(program + " did not end normally");
    run.startMs = Ms(tMapped - t0);
    run.closeMs = Ms(tUnmapped - tAsked);
    run.exitMs = Ms(tEnded - tUnmapped);
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        Fail("usage: bench_startup RUNS FLOOR NAME=PROGRAM [NAME=PROGRAM ...]");
    const int runs = std::atoi(argv[1]);
    struct Subject {
        std::string name, program;
        std::vector<Run> runs;
    };
    std::vector<Subject> subjects{{"floor dialog", argv[2], {}}};
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        if (eq == std::string::npos)
            Fail("expected NAME=PROGRAM: " + arg);
        subjects.push_back({arg.substr(0, eq), arg.substr(eq + 1), {}});
    }
    X x;
    for (int r = 0; r < runs; ++r)
        for (Subject& s : subjects)
            s.runs.push_back(Measure(x, s.program));

    auto median = [](const Subject& s, double Run::*field) {
        std::vector<double> v;
        for (const Run& run : s.runs)
            v.push_back(run.*field);
        return Median(v);
    };
    const Subject& floor = subjects.front();
    const double floorStart = median(floor, &Run::startMs), floorRss = median(floor, &Run::rssKib);
    std::printf("%d runs each, medians; ratios against the floor dialog\n", runs);
    std::printf("%-14s %9s %6s %10s %6s %10s %9s\n", "", "shown ms", "ratio", "RSS MiB", "ratio", "close ms",
                "exit ms");
    for (const Subject& s : subjects) {
        const double start = median(s, &Run::startMs), rss = median(s, &Run::rssKib);
        std::printf("%-14s %9.1f %6.2f %10.1f %6.2f %10.1f %9.1f\n", s.name.c_str(), start, start / floorStart,
                    rss / 1024, rss / floorRss, median(s, &Run::closeMs), median(s, &Run::exitMs));
    }
    return 0;
}
