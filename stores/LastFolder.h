#pragma once

#include <QString>

// The folder the file dialogs start in: the one a file was last chosen in,
// kept in a small file of its own so that it lasts from run to run, else the
// documents folder, else home. A damaged or stale record is passed over.
class LastFolder
{
public:
    explicit LastFolder(QString recordFile);

    QString folder() const;
    // `chosen` is the file a dialog returned; its folder is kept.
    void remember(const QString &chosen);

private:
    QString recordFile;
};
