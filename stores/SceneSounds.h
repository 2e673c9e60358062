#pragma once

#include <QList>
#include <QtGlobal>

// The scene's sounds as the view forwards them. They are played by the
// scene's library (Qt Multimedia comes with it): a program waiting hidden in
// the tray loads neither.
class SceneSounds
{
public:
    virtual ~SceneSounds() = default;

    virtual void setAudioEnabled(bool enabled) = 0;
    // Disabled: nothing. 0: the background; 1..4: that effect from its start;
    // anything else: nothing.
    virtual void playIndex(uchar index) = 0;
    // The background whatever the audio flag says.
    virtual void playBackground() = 0;
    virtual void clearAll() = 0;
    // The sound numbers played (not refused) since the last clearAll(), oldest first.
    virtual QList<int> playedSinceClear() const = 0;
};
