// close-window WINDOW: asks the client owning WINDOW (a number, decimal or
// 0x hex, as xdotool prints it) on the display named by $DISPLAY to close
// it, as a window manager's close button does: a WM_PROTOCOLS client
// message carrying WM_DELETE_WINDOW. xdotool cannot send that, and
// destroying the window instead would leave GLUT's main loop spinning.
// Exit status 0 once the server has taken the message, 1 if it could not
// be delivered, 2 on a wrong command line.
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

bool xErrorSeen = false;

int noteXError(Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}

bool sendCloseRequest(Display* connection, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // Xlib's own handler would end the process on a window that is gone
    XSetErrorHandler(noteXError);
    const bool sent = XSendEvent(connection, window, False, NoEventMask, &event) != 0;
    XSync(connection, False);  // so that an error for this request has come back
    return sent && !xErrorSeen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: close-window WINDOW\n");
        return 2;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long window = std::strtoul(argv[1], &end, 0);
    if (errno != 0 || end == argv[1] || *end != '\0' || window == 0) {
        std::fprintf(stderr, "close-window: not a window id: %s\n", argv[1]);
        return 2;
    }
    Display* connection = XOpenDisplay(nullptr);
    if (connection == nullptr) {
        std::fprintf(stderr, "close-window: cannot open the display\n");
        return 1;
    }
    const bool sent = sendCloseRequest(connection, window);
    XCloseDisplay(connection);
    if (!sent) {
        std::fprintf(stderr, "close-window: could not send the close request to %s\n", argv[1]);
        return 1;
    }
    return 0;
}
