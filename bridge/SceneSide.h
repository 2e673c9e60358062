#pragma once

#include <QString>

class QObject;
class QWidget;
class myQQuickView;

// The scene and the widget that draws it come from the scene's library
// (libkorvan-scene.so beside the program), loaded when the window is first
// shown: until then the program runs its tray, D-Bus service, link and key
// capture without Qt Quick, QML or Qt Multimedia.
class SceneSide
{
public:
    virtual ~SceneSide() = default;

    // Loads main.qml into the window and sizes the window to it (once).
    virtual void load() = 0;
    virtual bool loaded() const = 0;
    // The scene's busy protection; 0 ends it.
    virtual void setBusy(int busyTime) = 0;
};

// What the library exports (extern "C", kSceneSideMaker): the scene's side
// over the window and the view, with hid published to the scene as "hid".
// It belongs to the window.
using SceneSideMaker = SceneSide *(*)(QWidget *window, myQQuickView *view, QObject *hid);
inline constexpr char kSceneSideMaker[] = "korvanMakeSceneSide";
inline constexpr char kSceneLibrary[] = "libkorvan-scene.so";

// The scene's side from the library (found beside the program, or in the
// build tree of a program built there), or from the maker a
// program linked in itself (tests). Null, with the loader's reason in
// *error, when the library cannot be loaded.
SceneSide *makeSceneSide(QWidget *window, myQQuickView *view, QObject *hid, QString *error);
void useLinkedScene(SceneSideMaker maker);

// Closes the program's window. Closing one hidden in the tray is no "last
// window closed": the program ends the same way as when it is shown.
void closeProgramWindow(QWidget *window);
