#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>

// The seven-byte lighting record of a profile. Bytes 0-4 belong to the key
// lights (type, brightness, speed, direction, colour); bytes 5 and 6 pack the
// second lighting group:
//   bl0: effect in bits 0-4, brightness in bits 5-7;
//   bl1: 8 - speed in bits 0-2, colour in bits 3-5, direction in bit 6 (7 too
//        when the direction is "none").
// Each lighting page changes its own half and sends the record whole, the
// other half as read; the record goes out through the target's
// ui_08H_SetLEDType.
class LightingRecord : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool hasKeyPart READ hasKeyPart NOTIFY changed)
    Q_PROPERTY(bool complete READ complete NOTIFY changed)
    Q_PROPERTY(int type READ type NOTIFY changed)
    Q_PROPERTY(int brightness READ brightness NOTIFY changed)
    Q_PROPERTY(int speed READ speed NOTIFY changed)
    Q_PROPERTY(int direction READ direction NOTIFY changed)
    Q_PROPERTY(int colour READ colour NOTIFY changed)
    Q_PROPERTY(int bl0 READ bl0 NOTIFY changed)
    Q_PROPERTY(int bl1 READ bl1 NOTIFY changed)
    Q_PROPERTY(int backEffect READ backEffect NOTIFY changed)
    Q_PROPERTY(int backBrightness READ backBrightness NOTIFY changed)
    Q_PROPERTY(int backSpeed READ backSpeed NOTIFY changed)
    Q_PROPERTY(int backColour READ backColour NOTIFY changed)
    Q_PROPERTY(int backDirection READ backDirection NOTIFY changed)
public:
    static constexpr int kSize = 7;
    static constexpr int kKeyPartSize = 5;

    // The second group's fields packed as bl0, bl1; speed is the slider's
    // step (8 - speed is sent), direction the wheel's index - 1.
    static int packBl0(int effect, int brightness);
    static int packBl1(int speed, int colour, int direction);

    // The key lights' effect types: the built-in effects, then the five
    // user pictures.
    static constexpr int kLastEffect = 0x0B;
    static constexpr int kFirstPicture = 0x33;
    static constexpr int kPictures = 5;
    static QList<int> effectTypes();
    // The colour page's four-step levels and the record's bytes: brightness
    // 0..60 in steps of 15, speed 5 (slowest) .. 1; values beyond the
    // steps read as the nearest.
    Q_INVOKABLE static int brightnessOfLevel(int level) { return 15 * level; }
    Q_INVOKABLE static int speedOfLevel(int level) { return 5 - level; }
    static int levelOfBrightness(int value);
    static int levelOfSpeed(int value);

    using QObject::QObject;

    QObject *target() const { return m_target; }
    void setTarget(QObject *target);

    bool hasKeyPart() const { return m_size >= kKeyPartSize; }
    bool complete() const { return m_size >= kSize; }
    int type() const { return m_bytes[0]; }
    int brightness() const { return m_bytes[1]; }
    int speed() const { return m_bytes[2]; }
    int direction() const { return m_bytes[3]; }
    int colour() const { return m_bytes[4]; }
    int bl0() const { return m_bytes[5]; }
    int bl1() const { return m_bytes[6]; }
    int backEffect() const { return bl0() & 0x1F; }
    int backBrightness() const { return (bl0() >> 5) & 0x07; }
    // The slider's step, 0 to 7 (the keyboard's 0 is step 0).
    int backSpeed() const { return (8 - (bl1() & 0x07)) % 8; }
    int backColour() const { return (bl1() >> 3) & 0x07; }
    int backDirection() const { return (bl1() >> 6) & 0x01; }

    // Takes a stored record: whole (7 entries), the key part only (5 or 6),
    // or nothing (shorter, or not a list). Entries that are not numbers
    // read as 0. Returns complete().
    Q_INVOKABLE bool read(const QVariant &record);
    // The record as read, one entry per byte held.
    Q_INVOKABLE QVariantList bytes() const;

    // Sends the key lights' part with the second group as read; needs a
    // complete record. Returns whether it was sent.
    Q_INVOKABLE bool writeKeyPart(int type, int brightness, int speed, int direction, int colour);
    // Sends the second group with the key part as read; needs the key part.
    Q_INVOKABLE bool writeBackPart(int effect, int brightness, int speed, int colour, int direction);

signals:
    void targetChanged();
    void changed();

private:
    bool send(const int (&bytes)[kSize]);

    QPointer<QObject> m_target;
    int m_bytes[kSize] = {};
    int m_size = 0;
};
