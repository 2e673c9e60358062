/*
 * Builds the tray's context menu from scratch on every aboutToShow and on each new toggle. Profile
 * names, the check on the active profile and the translated labels are therefore current whenever
 * the menu opens, without the program telling the menu about changes. Each entry forwards to one
 * of the menu's signals.
 */
#include "TrayMenu.h"

#include "ProfileStore.h"
#include "myQQuickView.h"

namespace {
// The tray's menu is a plain widget menu: dark like the window, whatever the
// desktop's style.
const char kTrayMenuStyle[] =
    "QMenu { border: 1px solid rgb(100, 100, 100); background: rgb(68, 69, 73); } "
    "QMenu::item { height: 22px; padding: 0px 25px 0px 20px; } "
    "QMenu::item:enabled { color: rgb(225, 225, 225); } "
    "QMenu::item:!enabled { color: rgb(155, 155, 155); } "
    "QMenu::item:enabled:selected { color: rgb(230, 230, 230); background: rgba(255, 255, 255, 40); } "
    "QMenu::separator { height: 1px; background: rgb(100, 100, 100); } "
    "QMenu::indicator { width: 13px; height: 13px; } "
    "QMenu::icon { padding-left: 2px; padding-right: 2px; } ";
} // namespace

TrayMenu::TrayMenu(const myQQuickView *view, QWidget *parent) : QMenu(parent), view(view)
{
    setObjectName(QStringLiteral("trayMenu"));
    setStyleSheet(QString::fromLatin1(kTrayMenuStyle));
    connect(this, &QMenu::aboutToShow, this, &TrayMenu::fill);
    // Filled once now too, so the menu has entries before its first showing.
    fill();
}

void TrayMenu::addToggle(QAction *toggle)
{
    toggles << toggle;
    fill();
}

void TrayMenu::fill()
{
    clear();
    addAction(view->statusText("trayShow", "Show"), this, &TrayMenu::showRequested);
    addSeparator();
    const ProfileStore *profiles = view->profileStore();
    // One checkable entry per profile: index i is both the one compared with currentIndex and the
    // one emitted, so the first profile sends 0.
    for (int i = 0; i < profiles->count(); ++i) {
        QAction *entry = addAction(ProfileStore::nameOf(i));
        entry->setCheckable(true);
        entry->setChecked(i == profiles->currentIndex());
        connect(entry, &QAction::triggered, this, [this, i] { emit profileRequested(i); });
    }
    addSeparator();
    toggles.removeAll(nullptr);
    for (QAction *toggle : std::as_const(toggles))
        addAction(toggle);
    // Without this check, an empty toggle list would leave two separators side by side.
    if (!toggles.isEmpty())
        addSeparator();
    addAction(view->statusText("trayAbout", "About"), this, &TrayMenu::aboutRequested);
    addSeparator();
    addAction(view->statusText("trayQuit", "Quit"), this, &TrayMenu::quitRequested);
}
