#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// The macro files <root>/macro/<name>.bin: one INI file per macro, holding its
// step lines and the keyboard slot it fills. Nothing is cached: every call
// opens the file, uses it and closes it.
//
// A name is only ever used as the base name of a file in the macro folder;
// a name that could leave it (separators, "..", control characters, empty)
// is treated as a macro that does not exist.
class MacroStore
{
public:
    explicit MacroStore(const QString &root);

    // Slots 0..kMaxSendSlot are sent to the keyboard as soon as they are saved.
    static constexpr int kMaxSendSlot = 16;
    // More step lines than this are never read from one file.
    static constexpr int kMaxLines = 10000;

    static bool isValidName(const QString &name);
    static QString numberedName(int k);   // "Macro. 001"

    QString directory() const;             // <root>/macro
    // Path of the macro's file, or empty for a name that is not valid.
    QString filePath(const QString &name) const;
    bool exists(const QString &name) const;

    // File names (with ".bin") of the folder, sorted ignoring case.
    QStringList fileNames() const;

    // Creates the first free "Macro. NNN" and returns its name; empty on failure.
    QString create();
    bool remove(const QString &name);
    bool rename(const QString &oldName, const QString &newName);

    // Step lines; empty when the file is missing.
    QStringList lines(const QString &name) const;
    // Replaces the step lines of an existing file; false when it is missing or
    // could not be written.
    bool saveLines(const QString &name, const QStringList &lines);

    // [index, repeat]; empty when the file is missing.
    QVariantList config(const QString &name) const;
    // index := config[0], repeat := config[2], did := deviceNumber. False when missing.
    bool setConfig(const QString &name, const QVariantList &config, int deviceNumber);
    int slotIndex(const QString &name) const;   // -1 when missing
    int repeat(const QString &name) const;      // 1 when missing

    // Leaves exactly one file per slot 0..maxMacro-1: later files of a taken
    // slot and files without a slot in range are removed, free slots get a new file.
    void reconcile(int maxMacro);

    // Replaces the macro's file by a copy of source, once the copy is complete.
    bool importFrom(const QString &name, const QString &source);
    // Copies the macro's file to dest, replacing dest.
    bool exportTo(const QString &name, const QString &dest) const;

private:
    QString pathOfFile(const QString &fileName) const;
    bool writeNew(const QString &path, int index);

    QString root;
};
