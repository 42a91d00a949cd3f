// Start-up of the real program until its main window is first shown, beside the floor program
// (one window, one Japanese label, the same fonts) measured the same way in the same run.
//
// Both run in a private X server, bare and again with fluxbox managing it (a window manager that
// lists the request for a window's frame but answers it only once the window is shown, so a
// program that waits for the answer shows up late there). The time runs from just before the fork
// until the server reports the first top-level window mapped; the process is then given a moment to
// paint and is killed, and its peak resident memory is read from wait4(). The programs get no
// argument and no variable of their own, only the display and a session bus of the bench's own,
// as every desktop session has one: without it libdbus would start one through the X server for
// each program, tens of milliseconds that would swamp what is measured.
//
// Peak memory is measured the same way, on the bare server, against both floors (the second has a
// menu bar with Quib's titles): with the machine's fonts and with IPA Gothic and DejaVu alone.
// Each set-up is a fontconfig file of the bench's own with a font cache of its own: a program
// that rewrites the system's cache meanwhile (one run under libfaketime writes its fake times into
// it, which every other program then finds stale) makes at most one measured program scan the
// font folders, which writes the bench's cache for the others, instead of every one.
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Starts a server that tells, in one line on a descriptor named in its arguments, where it can
// be reached (Xvfb its display number, dbus-daemon its address); its output goes nowhere. Gives
// its process and that line, empty if none came within 10 seconds.
struct Started {
    pid_t Pid = -1;
    std::string Line;
};
Started StartServer(const std::function<std::vector<std::string>(const std::string& fd)>& argsFor) {
    Started started;
    int fds[2];
    if (pipe(fds) != 0)
        return started;
    std::vector<std::string> args = argsFor(std::to_string(fds[1]));
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    started.Pid = fork();
    if (started.Pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        started.Line += c;
    }
    close(fds[0]);
    return started;
}

class XServer {
public:
    // With a window manager: fluxbox, with a home of its own that tells it to set no wallpaper.
    explicit XServer(bool managed) : Managed(managed) {
        const Started xvfb = StartServer([](const std::string& fd) {
            return std::vector<std::string>{"Xvfb", "-displayfd",  fd,          "-screen",
                                            "0",    "1024x768x24", "-nolisten", "tcp"};
        });
        Pid = xvfb.Pid;
        const std::string& number = xvfb.Line;
        if (number.empty()) {
            Error = "Xvfb did not start (is the xvfb package installed?)";
            return;
        }
        Display = ":" + number;
        int screen = 0;
        Conn = xcb_connect(Display.c_str(), &screen);
        if (xcb_connection_has_error(Conn)) {
            Error = "cannot connect to Xvfb";
            return;
        }
        const xcb_setup_t* setup = xcb_get_setup(Conn);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
        for (int i = 0; i < screen; ++i)
            xcb_screen_next(&it);
        Root = it.data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(Conn, Root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(Conn);
        if (managed)
            StartWindowManager();
    }
    ~XServer() {
        if (WmPid > 0) {
            // fluxbox can sit through a SIGTERM; the run's figures are printed only after this.
            kill(WmPid, SIGTERM);
            bool ended = false;
            for (int tries = 0; tries < 40 && !ended; ++tries) {
                ended = waitpid(WmPid, nullptr, WNOHANG) == WmPid;
                if (!ended)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (!ended) {
                kill(WmPid, SIGKILL);
                waitpid(WmPid, nullptr, 0);
            }
        }
        if (!WmHome.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(WmHome, ignored);
        }
        if (Conn)
            xcb_disconnect(Conn);
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    void Drain() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(Conn))
            std::free(e);
    }
    // Waits for a top-level window to be mapped; false after the timeout.
    bool WaitForMap(std::chrono::milliseconds timeout) {
        const auto end = Clock::now() + timeout;
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(Conn)) {
                // fluxbox makes its frames override-redirect windows; on a bare server those
                // are a program's menus and tooltips, never its first window.
                const bool mapped =
                    (e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                    (Managed || !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect);
                std::free(e);
                if (mapped)
                    return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{xcb_get_file_descriptor(Conn), POLLIN, 0};
            poll(&p, 1, static_cast<int>(left.count()));
        }
    }

    std::string Error;
    std::string Display;

private:
    void StartWindowManager() {
        char pattern[] = "/tmp/quib-bench-wm-XXXXXX";
        if (const char* made = mkdtemp(pattern))
            WmHome = made;
        std::filesystem::create_directories(WmHome / ".fluxbox");
        std::ofstream(WmHome / ".fluxbox" / "overlay") << "background: none\n";
        const std::string home = "HOME=" + WmHome.string();
        const std::string display = "DISPLAY=" + Display;
        WmPid = fork();
        if (WmPid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            char* const argv[] = {const_cast<char*>("fluxbox"), nullptr};
            char* const envp[] = {const_cast<char*>(home.c_str()),
                                  const_cast<char*>(display.c_str()), nullptr};
            execvpe("fluxbox", argv, envp);
            _exit(127);
        }
        // Ready once it has announced itself on the root window.
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(Conn, xcb_intern_atom(Conn, 0, sizeof name - 1, name), nullptr);
        const xcb_atom_t check = atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(atom);
        for (int tries = 0; tries < 200; ++tries) {
            auto* reply = xcb_get_property_reply(
                Conn, xcb_get_property(Conn, 0, Root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
            const bool announced = reply && xcb_get_property_value_length(reply) == 4;
            std::free(reply);
            if (announced)
                return;
            int status = 0;
            if (waitpid(WmPid, &status, WNOHANG) == WmPid) {
                WmPid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Error = "fluxbox did not start (is the fluxbox package installed?)";
    }

    bool Managed = false;
    pid_t WmPid = -1;
    std::filesystem::path WmHome;
    pid_t Pid = -1;
    xcb_connection_t* Conn = nullptr;
    xcb_window_t Root = 0;
};

// A private session bus for the programs: its address, or empty if it did not start.
class SessionBus {
public:
    SessionBus() {
        const Started bus = StartServer([](const std::string& fd) {
            return std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nosyslog",
                                            "--print-address=" + fd};
        });
        Pid = bus.Pid;
        Address = bus.Line;
    }
    ~SessionBus() {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;
    std::string Address;

private:
    pid_t Pid = -1;
};

const std::string& BusAddress() {
    static SessionBus bus;
    return bus.Address;
}

XServer& Server(bool managed) {
    static XServer bare(false);
    if (!managed)
        return bare;
    static XServer withFluxbox(true);
    return withFluxbox;
}

// A directory holding a proper birth date file, so start-up shows no message.
class WorkDirectory {
public:
    WorkDirectory() {
        char pattern[] = "/tmp/quib-bench-XXXXXX";
        if (const char* made = mkdtemp(pattern))
            Path = made;
        std::ofstream(Path / "Birth.txt") << "1945 8 15 ";
    }
    ~WorkDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    WorkDirectory(const WorkDirectory&) = delete;
    WorkDirectory& operator=(const WorkDirectory&) = delete;
    std::filesystem::path Path;
};

const std::string& WorkDir() {
    static WorkDirectory dir;
    static const std::string path = dir.Path.string();
    return path;
}

// The fontconfig files of the peak memory bench, in a folder of their own with their cache.
class FontSetups {
public:
    FontSetups() {
        char pattern[] = "/tmp/quib-bench-fonts-XXXXXX";
        if (const char* made = mkdtemp(pattern))
            Folder = made;
        const std::string cache = "  <cachedir>" + (Folder / "cache").string() + "</cachedir>\n";
        const char* head = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                           "<fontconfig>\n";
        // The bench's cache comes first: fontconfig writes the first cache folder it may.
        std::ofstream(Folder / "machine.conf")
            << head << cache
            << "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
            << "</fontconfig>\n";
        std::ofstream(Folder / "ipa.conf")
            << head << cache << "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
            << "  <dir>/usr/share/fonts/opentype/ipafont-gothic</dir>\n"
            << "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n</fontconfig>\n";
    }
    ~FontSetups() {
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
    FontSetups(const FontSetups&) = delete;
    FontSetups& operator=(const FontSetups&) = delete;
    std::string File(bool ipaOnly) const {
        return (Folder / (ipaOnly ? "ipa.conf" : "machine.conf")).string();
    }

private:
    std::filesystem::path Folder;
};

const FontSetups& Fonts() {
    static FontSetups setups;
    return setups;
}

struct Launch {
    bool Ok = false;
    double Seconds = 0;
    double PeakMiB = 0;
};

// The process's peak resident memory so far (VmHWM), in MiB; 0 if it cannot be read.
double PeakResidentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0; // in kB
    return 0;
}

// With a fontconfig file, the program sees only what it lists.
Launch StartAndWaitForWindow(XServer& x, const char* exe,
                             const std::optional<std::string>& fontConfig = std::nullopt) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
            v.rfind("WAYLAND_DISPLAY=", 0) == 0 || v.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) == 0 ||
            (fontConfig && v.rfind("FONTCONFIG_FILE=", 0) == 0))
            continue;
        env.push_back(v);
    }
    env.push_back("DISPLAY=" + x.Display);
    env.push_back("DBUS_SESSION_BUS_ADDRESS=" + BusAddress());
    env.push_back("QT_QPA_PLATFORM=xcb");
    if (fontConfig)
        env.push_back("FONTCONFIG_FILE=" + *fontConfig);
    std::vector<char*> envp;
    for (std::string& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    char* const argv[] = {const_cast<char*>(exe), nullptr};
    const std::string& dir = WorkDir();

    x.Drain();
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execve(exe, argv, envp.data());
        _exit(127);
    }
    Launch result;
    result.Ok = pid > 0 && x.WaitForMap(std::chrono::seconds(20));
    result.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Let the first paint happen before reading the peak memory.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (pid > 0) {
        result.PeakMiB = PeakResidentMiB(pid);
        kill(pid, SIGKILL);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (result.PeakMiB == 0)
            result.PeakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    }
    return result;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each iteration starts the floor and Quib once each, alternating which goes first. The time
// shown is Quib's; the counters give the floor's figures and the ratios.
// The argument is 1 with fluxbox managing the server, 0 without a window manager.
void BM_StartupToFirstShow(benchmark::State& state) {
    XServer& x = Server(state.range(0) != 0);
    if (!x.Error.empty()) {
        state.SkipWithError(x.Error.c_str());
        return;
    }
    if (BusAddress().empty()) {
        state.SkipWithError("dbus-daemon did not start (is the dbus package installed?)");
        return;
    }
    // Warm the file system cache and the font cache for both programs.
    StartAndWaitForWindow(x, QUIB_FLOOR_EXE);
    StartAndWaitForWindow(x, QUIB_EXE);

    double quibTime = 0, floorTime = 0, quibMem = 0, floorMem = 0;
    bool quibFirst = false;
    for (auto _ : state) {
        quibFirst = !quibFirst;
        Launch quib, floor;
        if (quibFirst) {
            quib = StartAndWaitForWindow(x, QUIB_EXE);
            floor = StartAndWaitForWindow(x, QUIB_FLOOR_EXE);
        } else {
            floor = StartAndWaitForWindow(x, QUIB_FLOOR_EXE);
            quib = StartAndWaitForWindow(x, QUIB_EXE);
        }
        if (!quib.Ok || !floor.Ok) {
            state.SkipWithError("a program showed no window within 20 seconds");
            return;
        }
        state.SetIterationTime(quib.Seconds);
        quibTime += quib.Seconds;
        floorTime += floor.Seconds;
        quibMem += quib.PeakMiB;
        floorMem += floor.PeakMiB;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorTime / n * 1000.0;
    state.counters["quib_ms"] = quibTime / n * 1000.0;
    state.counters["time_ratio"] = quibTime / floorTime;
    state.counters["floor_peak_MiB"] = floorMem / n;
    state.counters["quib_peak_MiB"] = quibMem / n;
    state.counters["memory_ratio"] = quibMem / floorMem;
}
BENCHMARK(BM_StartupToFirstShow)
    ->ArgName("fluxbox")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Peak resident memory a moment after the main window shows, Quib's beside the two floors', as
// medians over the iterations; each iteration starts the three programs once, each program first
// in turn. The time shown is Quib's start-up. The argument is 1 with IPA Gothic and DejaVu as the
// only fonts, 0 with the machine's fonts.
void BM_PeakMemory(benchmark::State& state) {
    XServer& x = Server(false);
    if (!x.Error.empty()) {
        state.SkipWithError(x.Error.c_str());
        return;
    }
    if (BusAddress().empty()) {
        state.SkipWithError("dbus-daemon did not start (is the dbus package installed?)");
        return;
    }
    const std::string fonts = Fonts().File(state.range(0) != 0);
    const char* const programs[] = {QUIB_EXE, QUIB_FLOOR_EXE, QUIB_FLOOR_MENU_EXE};
    // Fills the bench's font cache and warms the file system cache.
    for (const char* exe : programs)
        StartAndWaitForWindow(x, exe, fonts);

    std::vector<double> peaks[3];
    int first = 0;
    for (auto _ : state) {
        Launch runs[3];
        for (int i = 0; i < 3; ++i) {
            const int which = (first + i) % 3;
            runs[which] = StartAndWaitForWindow(x, programs[which], fonts);
            if (!runs[which].Ok) {
                state.SkipWithError("a program showed no window within 20 seconds");
                return;
            }
        }
        first = (first + 1) % 3;
        state.SetIterationTime(runs[0].Seconds);
        for (int i = 0; i < 3; ++i)
            peaks[i].push_back(runs[i].PeakMiB);
    }
    const double quib = Median(peaks[0]), floor = Median(peaks[1]), menuFloor = Median(peaks[2]);
    state.counters["quib_peak_MiB"] = quib;
    state.counters["floor_peak_MiB"] = floor;
    state.counters["memory_ratio"] = quib / floor;
    state.counters["menu_floor_peak_MiB"] = menuFloor;
    state.counters["menu_memory_ratio"] = quib / menuFloor;
}
BENCHMARK(BM_PeakMemory)
    ->ArgName("ipa_only")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
