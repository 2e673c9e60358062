// Loaded by korvan-config into KWin (org.kde.KWin /Scripting): tells the
// program which application is in front, on every activation.
function report(window) {
    if (!window)
        return;
    callDBus("org.korvan.Config", "/org/korvan/Config", "org.korvan.Config1",
             "SetFocusedApplication", String(window.resourceClass), String(window.caption));
}

// Plasma 6 names it windowActivated, Plasma 5 clientActivated.
if (workspace.windowActivated)
    workspace.windowActivated.connect(report);
else
    workspace.clientActivated.connect(report);
report(workspace.activeWindow || workspace.activeClient);
