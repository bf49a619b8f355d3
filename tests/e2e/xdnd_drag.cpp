// Drags files from the X desktop onto a window, as a file manager does with
// the XDND protocol: it owns XdndSelection, offers the names as
// text/uri-list, moves over the window, drops once the window accepts, hands
// the names over whenever the window asks for them, and waits until the
// window says the drop is finished.
//   xdnd_drag [--timeout SECONDS] --window ID [--at X Y] FILE...
//   xdnd_drag [--timeout SECONDS] --at X Y FILE...
// ID is an X window id (decimal or 0x...); X Y are screen coordinates, by
// default the window's centre. Without --window the drag goes to the window
// under the point that takes drops. Exits 0 once the window finished the drop
// and reported it done; otherwise prints what went wrong and exits 1
// (2 for a wrong command line).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr long kOurVersion = 5;

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "xdnd_drag: %s\n", message.c_str());
    std::exit(1);
}

[[noreturn]] void Usage(const std::string& message) {
    std::fprintf(stderr,
                 "xdnd_drag: %s\n"
                 "usage: xdnd_drag [--timeout SECONDS] --window ID [--at X Y] FILE...\n"
                 "       xdnd_drag [--timeout SECONDS] --at X Y FILE...\n",
                 message.c_str());
    std::exit(2);
}

std::optional<long> ParseNumber(const char* text) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0') return std::nullopt;
    return value;
}

struct Options {
    Window window = None;
    std::optional<std::pair<int, int>> at;
    double timeoutSeconds = 10;
    std::vector<std::string> files;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    int k = 1;
    for (; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "--window" && k + 1 < argc) {
            const auto id = ParseNumber(argv[++k]);
            if (!id || *id <= 0) Usage("not a window id: " + std::string(argv[k]));
            options.window = static_cast<Window>(*id);
        } else if (arg == "--at" && k + 2 < argc) {
            const auto x = ParseNumber(argv[k + 1]);
            const auto y = ParseNumber(argv[k + 2]);
            // XdndPosition carries each coordinate in 16 bits.
            if (!x || !y || *x < 0 || *y < 0 || *x > 0xFFFF || *y > 0xFFFF) {
                Usage("not a point on the screen: " + std::string(argv[k + 1]) + " " + argv[k + 2]);
            }
            options.at = {static_cast<int>(*x), static_cast<int>(*y)};
            k += 2;
        } else if (arg == "--timeout" && k + 1 < argc) {
            const auto seconds = ParseNumber(argv[++k]);
            if (!seconds || *seconds <= 0)
                Usage("not a number of seconds: " + std::string(argv[k]));
            options.timeoutSeconds = static_cast<double>(*seconds);
        } else if (arg == "--") {
            ++k;
            break;
        } else if (arg.starts_with("--")) {
            Usage("unknown or incomplete option " + arg);
        } else {
            break;
        }
    }
    for (; k < argc; ++k) options.files.emplace_back(argv[k]);
    if (options.window == None && !options.at) Usage("give --window or --at");
    if (options.files.empty()) Usage("no file to drag");
    return options;
}

// A file name as a file:// URI: an absolute path, every byte but the
// unreserved characters and "/" percent-encoded (UTF-8 names stay UTF-8).
std::string FileUri(const std::string& path) {
    std::string absolute = path;
    if (!absolute.starts_with('/')) {
        std::vector<char> here(PATH_MAX);
        if (!getcwd(here.data(), here.size())) Fail("cannot read the current folder");
        absolute = std::string(here.data()) + "/" + path;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : absolute) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~' || byte == '/';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0x0F];
        }
    }
    return uri;
}

int ReportXError(Display* display, XErrorEvent* error) {
    char text[256]{};
    XGetErrorText(display, error->error_code, text, sizeof text);
    char detail[64]{};
    std::snprintf(detail, sizeof detail, " (request %d, resource 0x%lx)", error->request_code,
                  error->resourceid);
    Fail(std::string("X error: ") + text + detail);
}

struct Atoms {
    Atom aware, selection, enter, position, status, leave, drop, finished, actionCopy, uriList,
        targets;

    explicit Atoms(Display* display) {
        const auto get = [display](const char* name) { return XInternAtom(display, name, False); };
        aware = get("XdndAware");
        selection = get("XdndSelection");
        enter = get("XdndEnter");
        position = get("XdndPosition");
        status = get("XdndStatus");
        leave = get("XdndLeave");
        drop = get("XdndDrop");
        finished = get("XdndFinished");
        actionCopy = get("XdndActionCopy");
        uriList = get("text/uri-list");
        targets = get("TARGETS");
    }
};

// The XDND version a window takes drops with, or nothing when it takes none.
std::optional<long> AwareVersion(Display* display, Window window, const Atoms& atoms) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, atoms.aware, 0, 1, False, XA_ATOM, &type, &format,
                           &count, &after, &data) != Success) {
        return std::nullopt;
    }
    std::optional<long> version;
    if (type == XA_ATOM && format == 32 && count == 1) {
        version = static_cast<long>(*reinterpret_cast<Atom*>(data));
    }
    if (data) XFree(data);
    return version;
}

// The window under the point that takes drops: the top-level one, or
// below a window manager's frame the first one down that is XdndAware.
Window WindowAt(Display* display, int x, int y, const Atoms& atoms) {
    const Window root = DefaultRootWindow(display);
    Window from = root;
    for (int depth = 0; depth < 16; ++depth) {
        int childX = 0, childY = 0;
        Window child = None;
        if (!XTranslateCoordinates(display, root, from, x, y, &childX, &childY, &child)) {
            return None;
        }
        if (child == None) return None;
        if (AwareVersion(display, child, atoms)) return child;
        from = child;
    }
    return None;
}

class Drag {
public:
    Drag(Display* display, Window target, std::pair<int, int> point, long version,
         std::string uriList, std::chrono::steady_clock::time_point deadline)
        : display_(display),
          atoms_(display),
          target_(target),
          point_(point),
          version_(version),
          uriList_(std::move(uriList)),
          deadline_(deadline) {
        const Window root = DefaultRootWindow(display);
        // The source needs a window of its own to own the selection and to
        // be answered at; it is never shown.
        source_ = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
        XSelectInput(display, source_, PropertyChangeMask);
        time_ = ServerTime();
    }

    void Run() {
        XSetSelectionOwner(display_, atoms_.selection, source_, time_);
        if (XGetSelectionOwner(display_, atoms_.selection) != source_) {
            Fail("could not own XdndSelection");
        }
        Send(atoms_.enter,
             {static_cast<long>(source_), version_ << 24, static_cast<long>(atoms_.uriList), 0, 0});
        SendPosition();

        bool dropped = false;
        while (true) {
            XEvent event{};
            if (!NextEvent(event)) {
                if (!dropped) Send(atoms_.leave, {static_cast<long>(source_), 0, 0, 0, 0});
                XFlush(display_);
                Fail(std::string("no answer from window 0x") + Hex(target_) + " within the time: " +
                     (dropped          ? "the drop was never reported finished"
                      : statuses_ == 0 ? "it never answered XdndPosition"
                                       : "it did not accept the drag") +
                     " (names handed over " + std::to_string(requests_) + " times)");
            }
            switch (event.type) {
                case SelectionRequest: Answer(event.xselectionrequest); break;
                case SelectionClear:
                    if (event.xselectionclear.selection == atoms_.selection) {
                        Fail("another program took XdndSelection during the drag");
                    }
                    break;
                case ClientMessage: {
                    const XClientMessageEvent& message = event.xclient;
                    if (static_cast<Window>(message.data.l[0]) != target_) break;
                    if (message.message_type == atoms_.status && !dropped) {
                        ++statuses_;
                        if (message.data.l[1] & 1) {
                            Send(atoms_.drop,
                                 {static_cast<long>(source_), 0, static_cast<long>(time_), 0, 0});
                            dropped = true;
                        } else {
                            // Refused for now: move again, as a hand on the mouse would.
                            usleep(100 * 1000);
                            SendPosition();
                        }
                    } else if (message.message_type == atoms_.finished && dropped) {
                        // From version 5 on the target says whether the drop worked.
                        if (version_ >= 5 && !(message.data.l[1] & 1)) {
                            Fail("the window reported the drop as failed");
                        }
                        std::printf(
                            "xdnd_drag: window 0x%s took the drop at %d,%d (%zu bytes"
                            " of names, handed over %d times)\n",
                            Hex(target_).c_str(), point_.first, point_.second, uriList_.size(),
                            requests_);
                        return;
                    }
                    break;
                }
                default: break;
            }
        }
    }

    ~Drag() { XDestroyWindow(display_, source_); }

private:
    static std::string Hex(Window window) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "%lx", window);
        return hex;
    }

    // A server timestamp, as the selection rules want one: a property
    // change on our own window reports the time it happened.
    Time ServerTime() {
        static constexpr char kName[] = "xdnd_drag";
        XChangeProperty(display_, source_, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(kName), sizeof kName - 1);
        XEvent event{};
        do {
            if (!NextEvent(event)) Fail("the X server sent no time stamp");
        } while (event.type != PropertyNotify || event.xproperty.window != source_);
        return event.xproperty.time;
    }

    void SendPosition() {
        Send(atoms_.position, {static_cast<long>(source_), 0,
                               static_cast<long>((static_cast<unsigned long>(point_.first) << 16) |
                                                 static_cast<unsigned long>(point_.second)),
                               static_cast<long>(time_), static_cast<long>(atoms_.actionCopy)});
    }

    void Send(Atom type, std::initializer_list<long> data) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.display = display_;
        event.xclient.window = target_;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        int k = 0;
        for (const long value : data) event.xclient.data.l[k++] = value;
        XSendEvent(display_, target_, False, NoEventMask, &event);
        XFlush(display_);
    }

    // The names, whenever the window asks for them (Wine asks as soon as the
    // drag enters); anything else we do not have is refused.
    void Answer(const XSelectionRequestEvent& request) {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.display = display_;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = None;
        // A requestor that names no property is an old one: use the target's name.
        const Atom property = request.property != None ? request.property : request.target;
        if (request.selection == atoms_.selection && request.target == atoms_.uriList) {
            XChangeProperty(display_, request.requestor, property, atoms_.uriList, 8,
                            PropModeReplace,
                            reinterpret_cast<const unsigned char*>(uriList_.data()),
                            static_cast<int>(uriList_.size()));
            reply.xselection.property = property;
            ++requests_;
        } else if (request.selection == atoms_.selection && request.target == atoms_.targets) {
            const Atom offered[] = {atoms_.targets, atoms_.uriList};
            XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 2);
            reply.xselection.property = property;
        }
        XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
        XFlush(display_);
    }

    // The next event, or false once the deadline has passed.
    bool NextEvent(XEvent& event) {
        while (!XPending(display_)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline_ - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, static_cast<int>(left.count()));
        }
        XNextEvent(display_, &event);
        return true;
    }

    Display* display_;
    Atoms atoms_;
    Window target_;
    Window source_ = None;
    std::pair<int, int> point_;
    long version_;
    std::string uriList_;
    std::chrono::steady_clock::time_point deadline_;
    Time time_ = CurrentTime;
    int statuses_ = 0;
    int requests_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::milliseconds(static_cast<long long>(options.timeoutSeconds * 1000));

    Display* display = XOpenDisplay(nullptr);
    if (!display) Fail("cannot open the X display (is DISPLAY set?)");
    XSetErrorHandler(ReportXError);
    const Atoms atoms(display);

    Window target = options.window;
    std::pair<int, int> point{};
    if (options.at) point = *options.at;
    if (target == None) {
        target = WindowAt(display, point.first, point.second, atoms);
        if (target == None) {
            Fail("no window that takes drops at " + std::to_string(point.first) + "," +
                 std::to_string(point.second));
        }
    } else if (!options.at) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, target, &attributes)) Fail("no such window");
        Window child = None;
        XTranslateCoordinates(display, target, DefaultRootWindow(display), attributes.width / 2,
                              attributes.height / 2, &point.first, &point.second, &child);
    }
    const std::optional<long> aware = AwareVersion(display, target, atoms);
    if (!aware) Fail("the window takes no drops (it has no XdndAware)");
    // Both sides speak the lower of their versions; below 3 is too old for this drag.
    const long version = std::min(*aware, kOurVersion);
    if (version < 3) Fail("the window speaks XDND version " + std::to_string(*aware) + " only");

    std::string uriList;
    for (const std::string& file : options.files) uriList += FileUri(file) + "\r\n";

    {
        Drag drag(display, target, point, version, uriList, deadline);
        drag.Run();
    }
    XCloseDisplay(display);
    return 0;
}
