/* Starts a program and reports, in milliseconds from its start, when its
 * top-level window titled TITLE is mapped and when that window first shows a
 * drawn pixel (the first frame of the scene, not only an empty mapped window).
 *   first_frame TITLE TIMEOUT_MS PROGRAM [ARGS...]
 * Prints "PID MAPPED_MS DRAWN_MS" and leaves the program running. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static Window find_named(Display *d, Window w, const char *title)
{
    char *name = NULL;
    if (XFetchName(d, w, &name) && name) {
        int match = strcmp(name, title) == 0;
        XFree(name);
        if (match) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable)
                return w;
        }
    }
    Window root, parent, *kids = NULL;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &kids, &n)) {
        for (unsigned i = 0; i < n && !found; ++i)
            found = find_named(d, kids[i], title);
        if (kids)
            XFree(kids);
    }
    return found;
}

static int drawn(Display *d, Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a))
        return 0;
    XImage *img = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!img)
        return 0;
    int any = 0;
    for (int y = 0; y < a.height && !any; y += 2)
        for (int x = 0; x < a.width && !any; x += 2)
            any = (XGetPixel(img, x, y) & 0xFFFFFF) != 0;
    XDestroyImage(img);
    return any;
}

static int ignore_errors(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s TITLE TIMEOUT_MS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const char *title = argv[1];
    double timeout = atof(argv[2]);
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "first_frame: no display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);

    double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    Window w = 0;
    double mapped = -1, shown = -1;
    while (now_ms() - start < timeout) {
        if (!w) {
            w = find_named(d, DefaultRootWindow(d), title);
            if (w)
                mapped = now_ms() - start;
        }
        if (w && drawn(d, w)) {
            shown = now_ms() - start;
            break;
        }
        if (kill(pid, 0) != 0)
            break;
        usleep(1000);
    }
    printf("%d %.0f %.0f\n", (int)pid, mapped, shown);
    XCloseDisplay(d);
    return shown < 0 ? 1 : 0;
}
