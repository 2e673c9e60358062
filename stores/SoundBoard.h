#pragma once

#include "SceneSounds.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QThread;
class SoundPlayers;

// The scene's sounds, as the GUI thread sees them: the audio switch, the
// record of what sounded, and requests passed to players on a thread of their
// own. Opening a stream waits for the sound server, and decoding the
// background takes a while; a server that does not answer stalls a click's
// sound there, never the window. The thread and its players are made for the
// first request: a program that never sounds (hidden in the tray, or with
// the audio off) runs no thread for them.
class SoundBoard : public QObject, public SceneSounds
{
    Q_OBJECT
public:
    static constexpr int kPlayers = 5;

    SoundBoard(const QString &root, QObject *parent);
    ~SoundBoard() override;

    void setAudioEnabled(bool enabled) override;
    bool audioEnabled() const { return enabled; }

    // Each returns at once, whatever the back-end does.
    void playIndex(uchar index) override;
    void playBackground() override;
    // Stops every player.
    void clearAll() override;

    QUrl sourceFor(int index) const;
    // At most this many, for checks of the scene.
    static constexpr int kPlayedKept = 16;
    QList<int> playedSinceClear() const override { return played; }

    // Runs look on the audio thread once every earlier request has been
    // handled, and waits for it: for tests, which may wait on the back-end.
    void inspect(const std::function<void(SoundPlayers &)> &look) const;
    // The audio thread, so a test can hold it up.
    QThread *audioThread() const;

private:
    void post(std::function<void(SoundPlayers &)> request);
    SoundPlayers *ensurePlayers() const;

    QString root;
    bool enabled = true;
    QList<int> played;
    mutable QThread *thread = nullptr;
    mutable SoundPlayers *players = nullptr;
};
