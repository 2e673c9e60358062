#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

#include <future>

// The program's logo in every size its file holds. The file is decoded on
// another core (seven sizes, some milliseconds) while the scene is made; the
// icon itself is put together on the GUI thread, where pixmaps belong.
class AppIcon
{
public:
    explicit AppIcon(const QString &path);
    // Waits for the decoding; once only.
    QIcon take();

private:
    std::future<QList<QImage>> images;
};
