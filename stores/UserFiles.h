#pragma once

#include <QString>

// Where the user's own files live: the application settings, the profiles and
// the macros. Beside the shipped run-time tree when the program may write
// there (a portable or per-user install, as the build folder is); otherwise,
// installed read-only, in <data home>/korvan-config/modules, the same layout
// as a per-user install, filled on first use with the first-run copies of the
// shipped files. The shipped files themselves (hardware definition, key
// names, defaults, languages, sounds, pictures) are always read from the
// install.
//
// dataHome defaults to $XDG_DATA_HOME (~/.local/share). Returns the folder
// that holds setting/ and macro/.
// A tree that holds the file kSystemWideMarker was installed system-wide
// (a package, cmake --install): it is never written to, even by root.
QString userFilesRoot(const QString &shippedRoot, const QString &dataHome = QString());
inline constexpr char kSystemWideMarker[] = "system-wide";

// Its two steps. True when the settings and macro folders of root can take
// new files (every save replaces a file by a new one).
bool canKeepUserFilesIn(const QString &root);
// <dataHome>/korvan-config/modules, created, with the first-run files copied
// in where missing (the macros only into a new macro folder); empty when it
// cannot be created.
QString prepareUserFolder(const QString &shippedRoot, const QString &dataHome);
