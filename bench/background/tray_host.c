/* A minimal system tray (the XEmbed protocol's host side) for the hidden-start
 * benchmark: it owns the screen's tray selection and docks every icon into a
 * window of its own, so the program started with --background waits in a
 * tray as at login, its window hidden rather than minimised. Prints "ready"
 * once it owns the selection; runs until killed. */
#include <X11/Xlib.h>
#include <stdio.h>

enum { kRequestDock = 0, kIconSize = 24 };

int main(void)
{
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "tray_host: no display\n");
        return 1;
    }
    const int screen = DefaultScreen(d);
    const Window root = RootWindow(d, screen);
    const Window tray = XCreateSimpleWindow(d, root, 0, 0, 10 * kIconSize, kIconSize, 0, 0, 0);
    char name[32];
    snprintf(name, sizeof name, "_NET_SYSTEM_TRAY_S%d", screen);
    const Atom selection = XInternAtom(d, name, False);
    XSetSelectionOwner(d, selection, tray, CurrentTime);
    if (XGetSelectionOwner(d, selection) != tray) {
        fprintf(stderr, "tray_host: another tray owns %s\n", name);
        return 1;
    }
    XMapWindow(d, tray);

    /* Icons already waiting for a tray find it by this. */
    XClientMessageEvent manager = {0};
    manager.type = ClientMessage;
    manager.window = root;
    manager.message_type = XInternAtom(d, "MANAGER", False);
    manager.format = 32;
    manager.data.l[0] = CurrentTime;
    manager.data.l[1] = (long)selection;
    manager.data.l[2] = (long)tray;
    XSendEvent(d, root, False, StructureNotifyMask, (XEvent *)&manager);
    XFlush(d);
    printf("ready\n");
    fflush(stdout);

    const Atom opcode = XInternAtom(d, "_NET_SYSTEM_TRAY_OPCODE", False);
    int docked = 0;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != ClientMessage || e.xclient.message_type != opcode || e.xclient.data.l[1] != kRequestDock)
            continue;
        const Window icon = (Window)e.xclient.data.l[2];
        XReparentWindow(d, icon, tray, docked++ * kIconSize, 0);
        XResizeWindow(d, icon, kIconSize, kIconSize);
        XMapWindow(d, icon);
        XFlush(d);
    }
}
