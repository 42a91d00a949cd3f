// Whether a window can be shown, judged from the display settings before Qt starts. A live
// Wayland compositor is stood in for by a listening socket; an X server that answers is left to
// the end-to-end tests, which start the program on one.
#include "DisplayCheck.h"
#include "PlatformChoice.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Every variable a case sets has to be listed here. The class below walks this list alone, so a
// name missing from it would be neither applied by Use nor put back afterwards, and the value from
// the tester's own desktop would leak into the cases.
const char* const kVariables[] = {"QT_QPA_PLATFORM",    "DISPLAY",          "WAYLAND_DISPLAY",
                                  "WAYLAND_SOCKET",     "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR",
                                  "XDG_CURRENT_DESKTOP"};

// Sets the display variables for one case and puts the test program's own back afterwards.
class DisplaySettings {
public:
    // A variable that is not set gets no entry in Saved, which keeps "unset" apart from "set but
    // empty" when the destructor puts things back.
    DisplaySettings() {
        for (const char* name : kVariables)
            if (qEnvironmentVariableIsSet(name))
                Saved[name] = qgetenv(name);
    }
    // Covers whatever changed the variables since construction, not just Use: ChoosePlatform
    // writes QT_QPA_PLATFORM in the second test, and that is undone here too.
    ~DisplaySettings() {
        for (const char* name : kVariables)
            if (const auto saved = Saved.find(name); saved != Saved.end())
                qputenv(name, saved->second);
            else
                qunsetenv(name);
    }
    DisplaySettings(const DisplaySettings&) = delete;
    DisplaySettings& operator=(const DisplaySettings&) = delete;

    // Variables the case does not name are removed, so each case starts from a bare environment
    // rather than from the desktop the tests run on. An empty string is still set, as an empty
    // value.
    void Use(const std::map<std::string, std::string>& values) {
        for (const char* name : kVariables)
            if (const auto value = values.find(name); value != values.end())
                qputenv(name, QByteArray::fromStdString(value->second));
            else
                qunsetenv(name);
    }

private:
    std::map<std::string, QByteArray> Saved;
};

// A socket that accepts connections, as a compositor's does.
class ListeningSocket {
public:
    explicit ListeningSocket(const QString& path) {
        const QByteArray name = path.toLocal8Bit();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The extra byte copies the terminating zero that QByteArray keeps after its data;
        // sun_path must have room for the name and that zero.
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()) + 1);
        Socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        EXPECT_EQ(::bind(Socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // Nothing calls accept. The kernel completes a connection while the queue has room, so a
        // client finds a live server without a thread here. Connections stay queued across the
        // cases, so many more cases using one socket may need a larger backlog than 8.
        EXPECT_EQ(::listen(Socket, 8), 0);
    }
    // Closing ends the listening but leaves the socket's file in place; the temporary folder
    // removes it.
    ~ListeningSocket() { ::close(Socket); }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

private:
    int Socket = -1;
};

TEST(Display, FoundUnreachableWhereEveryDisplayQtWouldTryFails) {
    // Declared before the sockets so that it is destroyed after them, when both are closed and the
    // folder can go with the files they left.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString live = QDir(runtime.path()).filePath(QStringLiteral("live"));
    const ListeningSocket compositor(live);
    // Wayland clients fall back to the name wayland-0 when WAYLAND_DISPLAY is not set. This socket
    // is there for the case that gives only the session type and the runtime folder.
    const ListeningSocket defaultCompositor(QDir(runtime.path()).filePath("wayland-0"));
    const std::string dir = runtime.path().toStdString();
    // An X display number far above those servers take.
    const std::string noX = ":7391";
    // An X server for display N listens on /tmp/.X11-unix/XN. If one were there, the cases that
    // count on ":7391" staying silent would mean nothing, so the test stops first.
    ASSERT_FALSE(QFile::exists(QStringLiteral("/tmp/.X11-unix/X7391")));

    // The expected text also fixes the order of the attempts. With WAYLAND_DISPLAY set to "gone"
    // and DISPLAY to ":7391", the Wayland failure is named first; with nothing set, DISPLAY is.
    // With QT_QPA_PLATFORM set to "xcb" only DISPLAY is named, even though a Wayland socket
    // answers.
    const struct {
        const char* What;
        std::map<std::string, std::string> Settings;
        const char* Problem; // empty: a window can be shown
    } cases[] = {
        {"nothing set", {}, "DISPLAY is not set; WAYLAND_DISPLAY is not set"},
        {"an X display without a server",
         {{"DISPLAY", noX}},
         "DISPLAY \":7391\" does not answer; WAYLAND_DISPLAY is not set"},
        {"a Wayland compositor that answers",
         {{"WAYLAND_DISPLAY", "live"}, {"XDG_RUNTIME_DIR", dir}},
         ""},
        {"a Wayland compositor by absolute path", {{"WAYLAND_DISPLAY", live.toStdString()}}, ""},
        {"a Wayland session on the default socket",
         {{"XDG_SESSION_TYPE", "wayland"}, {"XDG_RUNTIME_DIR", dir}},
         ""},
        {"a Wayland display without a compositor",
         {{"WAYLAND_DISPLAY", "gone"}, {"XDG_RUNTIME_DIR", dir}},
         "WAYLAND_DISPLAY \"gone\" does not answer; DISPLAY is not set"},
        {"a Wayland display without a runtime folder",
         {{"WAYLAND_DISPLAY", "live"}},
         "WAYLAND_DISPLAY \"live\" does not answer; DISPLAY is not set"},
        {"neither display answers",
         {{"WAYLAND_DISPLAY", "gone"}, {"XDG_RUNTIME_DIR", dir}, {"DISPLAY", noX}},
         R"(WAYLAND_DISPLAY "gone" does not answer; DISPLAY ":7391" does not answer)"},
        {"offscreen needs no display", {{"QT_QPA_PLATFORM", "offscreen"}}, ""},
        {"X chosen, not there", {{"QT_QPA_PLATFORM", "xcb"}}, "DISPLAY is not set"},
        {"X chosen while Wayland answers",
         {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "live"}, {"XDG_RUNTIME_DIR", dir}},
         "DISPLAY is not set"},
        {"a list whose second entry answers",
         {{"QT_QPA_PLATFORM", "xcb;wayland-egl:option"},
          {"WAYLAND_DISPLAY", "live"},
          {"XDG_RUNTIME_DIR", dir}},
         ""},
        {"a list whose last entry needs no display", {{"QT_QPA_PLATFORM", "xcb;offscreen"}}, ""},
        {"a handed-over Wayland connection",
         {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_SOCKET", "3"}},
         ""},
    };
    for (const auto& c : cases) {
        // Made anew in each round, so the variables are back to the test program's own before the
        // next case saves them.
        DisplaySettings settings;
        settings.Use(c.Settings);
        EXPECT_EQ(DisplayProblem(), c.Problem) << c.What;
    }
}

// GNOME's Wayland session goes through its Xwayland, Wayland kept as the fallback; the user's
// own choice and every other session are left to Qt.
TEST(Display, PlatformChosenOverQtOnlyOnGnomesWaylandSession) {
    // The baseline that gets the override. The cases vary it by one or two variables, so a failure
    // points at the condition that was misjudged.
    const std::map<std::string, std::string> gnome = {{"XDG_CURRENT_DESKTOP", "GNOME"},
                                                      {"XDG_SESSION_TYPE", "wayland"},
                                                      {"WAYLAND_DISPLAY", "wayland-0"},
                                                      {"DISPLAY", ":0"}};
    // A change without a value unsets the variable; an empty value sets it empty.
    const auto with = [&gnome](const std::map<std::string, std::optional<std::string>>& changes) {
        // Works on a copy, since the other cases need the baseline unchanged.
        std::map<std::string, std::string> settings = gnome;
        for (const auto& [name, value] : changes)
            if (value)
                settings[name] = *value;
            else
                settings.erase(name);
        return settings;
    };
    const std::optional<std::string> unset;
    const struct {
        const char* What;
        std::map<std::string, std::string> Settings;
        // Empty when no override is expected, which leaves the choice to the user or to Qt.
        const char* Platforms;
    } cases[] = {
        {"GNOME on Wayland", gnome, "xcb;wayland"},
        {"a distribution's GNOME", with({{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}}), "xcb;wayland"},
        {"GNOME Classic", with({{"XDG_CURRENT_DESKTOP", "GNOME-Classic:GNOME"}}), "xcb;wayland"},
        {"a session known by its socket alone", with({{"XDG_SESSION_TYPE", unset}}), "xcb;wayland"},
        {"a session known by its type alone", with({{"WAYLAND_DISPLAY", unset}}), "xcb;wayland"},
        {"the user's choice", with({{"QT_QPA_PLATFORM", "wayland"}}), ""},
        // Set but empty, as a session script may leave it: no choice at all.
        {"an empty QT_QPA_PLATFORM", with({{"QT_QPA_PLATFORM", ""}}), "xcb;wayland"},
        {"an empty DISPLAY", with({{"DISPLAY", ""}}), ""},
        {"an empty WAYLAND_DISPLAY on a Wayland session", with({{"WAYLAND_DISPLAY", ""}}),
         "xcb;wayland"},
        {"no Xwayland to go to", with({{"DISPLAY", unset}}), ""},
        {"GNOME on X11", with({{"XDG_SESSION_TYPE", "x11"}, {"WAYLAND_DISPLAY", unset}}), ""},
        {"KDE Plasma on Wayland", with({{"XDG_CURRENT_DESKTOP", "KDE"}}), ""},
        {"sway", with({{"XDG_CURRENT_DESKTOP", "sway"}}), ""},
        {"a name that only contains GNOME", with({{"XDG_CURRENT_DESKTOP", "GNOMEish"}}), ""},
        {"no desktop named", with({{"XDG_CURRENT_DESKTOP", unset}}), ""},
    };
    for (const auto& c : cases) {
        DisplaySettings settings;
        settings.Use(c.Settings);
        // Has to come before ChoosePlatform, which may fill in QT_QPA_PLATFORM; a value found
        // there counts as the user's choice and would make the answer empty.
        EXPECT_EQ(PreferredPlatforms(), c.Platforms) << c.What;
        ChoosePlatform();
        const auto own = c.Settings.find("QT_QPA_PLATFORM");
        // What QT_QPA_PLATFORM should hold afterwards: the override if there is one, otherwise the
        // case's own value, otherwise nothing. For "the user's choice" Platforms is empty and the
        // case set "wayland", so "wayland" must survive; for "sway" neither exists and the result
        // is empty. An empty value of the user's gives way to "xcb;wayland".
        const std::string handed = *c.Platforms              ? c.Platforms
                                   : own != c.Settings.end() ? own->second
                                                             : "";
        // qgetenv returns an empty array for a variable that is not set, so unset and empty
        // compare equal here.
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM").toStdString(), handed) << c.What;
    }
}

} // namespace
