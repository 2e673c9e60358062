#include "LightingRecord.h"

#include <algorithm>
#include <cmath>

#include "FormatValues.h"

#include <QMetaObject>

QList<int> LightingRecord::effectTypes()
{
    QList<int> types;
    for (int t = 0; t <= kLastEffect; ++t)
        types << t;
    for (int p = 0; p < kPictures; ++p)
        types << kFirstPicture + p;
    return types;
}

int LightingRecord::levelOfBrightness(int value)
{
    return value > 63 ? 4 : std::clamp(int(std::lround(value * 4.0 / 60.0)), 0, 4);
}

int LightingRecord::levelOfSpeed(int value)
{
    return value <= 0 ? 4 : std::clamp(5 - value, 0, 4);
}

int LightingRecord::packBl0(int effect, int brightness)
{
    return (effect & 0x1F) + ((brightness * 32) & 0xE0);
}

int LightingRecord::packBl1(int speed, int colour, int direction)
{
    return ((8 - speed) & 0x07) + ((colour * 8) & 0x38) + ((direction * 64) & 0xC0);
}

void LightingRecord::setTarget(QObject *target)
{
    if (m_target == target)
        return;
    m_target = target;
    emit targetChanged();
}

bool LightingRecord::read(const QVariant &record)
{
    const QVariantList list = FormatValues::listOf(record);
    const int size = list.size() >= kSize ? kSize : (list.size() >= kKeyPartSize ? kKeyPartSize : 0);
    for (int i = 0; i < kSize; ++i)
        m_bytes[i] = i < size ? FormatValues::intOr(list.at(i), 0) : 0;
    m_size = size;
    emit changed();
    return complete();
}

QVariantList LightingRecord::bytes() const
{
    QVariantList out;
    for (int i = 0; i < m_size; ++i)
        out.append(m_bytes[i]);
    return out;
}

bool LightingRecord::writeKeyPart(int type, int brightness, int speed, int direction, int colour)
{
    if (!complete())
        return false;
    return send({type, brightness, speed, direction, colour, m_bytes[5], m_bytes[6]});
}

bool LightingRecord::writeBackPart(int effect, int brightness, int speed, int colour, int direction)
{
    if (!hasKeyPart())
        return false;
    return send({m_bytes[0], m_bytes[1], m_bytes[2], m_bytes[3], m_bytes[4],
                 packBl0(effect, brightness), packBl1(speed, colour, direction)});
}

bool LightingRecord::send(const int (&bytes)[kSize])
{
    if (!m_target)
        return false;
    // Each value goes out as its low byte, as the view's parameters take it.
    const auto b = [&bytes](int i) { return uchar(bytes[i] & 0xFF); };
    const bool sent = QMetaObject::invokeMethod(m_target, "ui_08H_SetLEDType", Qt::DirectConnection,
                                                Q_ARG(uchar, b(0)), Q_ARG(uchar, b(1)), Q_ARG(uchar, b(2)),
                                                Q_ARG(uchar, b(3)), Q_ARG(uchar, b(4)), Q_ARG(uchar, b(5)),
                                                Q_ARG(uchar, b(6)));
    if (!sent)
        return false;
    for (int i = 0; i < kSize; ++i)
        m_bytes[i] = bytes[i];
    m_size = kSize;
    emit changed();
    return true;
}
