/* korvan-xping WINDOW SECONDS: asks a window's client, over and over, whether
 * it still answers (_NET_WM_PING, which the client answers from its event
 * loop), for SECONDS seconds. Prints the slowest answer and how many took
 * longer than 2.5 s; exits 1 when any did or the window went away. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static int gone = 0;
static int onError(Display *d, XErrorEvent *e)
{
    (void)d;
    if (e->error_code == BadWindow)
        gone = 1;
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: korvan-xping WINDOW SECONDS [LIMIT_MS]\n");
        return 2;
    }
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const double seconds = atof(argv[2]);
    const double limitMs = argc > 3 ? atof(argv[3]) : 2500.0;
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "korvan-xping: no display\n");
        return 2;
    }
    XSetErrorHandler(onError);
    const Window root = DefaultRootWindow(dpy);
    /* The answer goes to the root window for whoever listens there. */
    XSelectInput(dpy, root, StructureNotifyMask | SubstructureNotifyMask);
    const Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(dpy, "_NET_WM_PING", False);

    const double end = nowMs() + seconds * 1000.0;
    double worst = 0;
    int pings = 0, late = 0;
    unsigned long serial = 1;
    while (nowMs() < end && !gone) {
        XEvent ev;
        memset(&ev, 0, sizeof ev);
        ev.xclient.type = ClientMessage;
        ev.xclient.window = window;
        ev.xclient.message_type = protocols;
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = (long)ping;
        ev.xclient.data.l[1] = (long)serial; /* stands in for the time stamp */
        ev.xclient.data.l[2] = (long)window;
        XSendEvent(dpy, window, False, NoEventMask, &ev);
        XFlush(dpy);
        const double sent = nowMs();
        int answered = 0;
        while (!answered && !gone) {
            while (XPending(dpy)) {
                XEvent in;
                XNextEvent(dpy, &in);
                if (in.type == ClientMessage && in.xclient.message_type == protocols
                    && (Atom)in.xclient.data.l[0] == ping
                    && (unsigned long)in.xclient.data.l[1] == serial)
                    answered = 1;
            }
            if (answered)
                break;
            const double waited = nowMs() - sent;
            if (waited > 30000) {
                fprintf(stderr, "korvan-xping: no answer for 30 s\n");
                gone = 1;
                break;
            }
            struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
            poll(&p, 1, 20);
            /* Notice a window that was destroyed meanwhile. */
            XWindowAttributes attrs;
            if (!XGetWindowAttributes(dpy, window, &attrs))
                gone = 1;
        }
        if (!answered)
            break;
        const double took = nowMs() - sent;
        ++pings;
        if (took > worst)
            worst = took;
        if (took > limitMs) {
            ++late;
            fprintf(stderr, "korvan-xping: answer %d took %.0f ms\n", pings, took);
        }
        ++serial;
        struct timespec pause = {0, 100 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
    printf("pings %d, slowest %.0f ms, over %.0f ms: %d%s\n", pings, worst, limitMs, late,
           gone ? ", window gone" : "");
    XCloseDisplay(dpy);
    return (late || gone || pings == 0) ? 1 : 0;
}
