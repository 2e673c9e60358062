/*
 * Exposes the simulated keyboard's recorded traffic and on-board state to QML as lists of ints and
 * maps, and lets a test send it a notification. Each query reads ksim's traffic or state at the
 * moment it is called. Profile queries go through profileOf, and fixed byte arrays become
 * QVariantLists through list.
 */
#pragma once

#include "korvan_sim.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

// The simulated keyboard as the scene tests see it ("simKeyboard"): what it
// received, its on-board state, and the notification it can send.
class SimKeyboard : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE void clearTraffic() { ksim::clearTraffic(); }

    // Command bytes of the feature reports the keyboard received, in order.
    Q_INVOKABLE QVariantList commands() const
    {
        QVariantList codes;
        for (const ksim::Record &r : ksim::traffic())
            if (r.dir == ksim::Dir::HostToDevice && r.kind == ksim::Kind::Feature && r.bytes.size() > 1)
                codes << int(r.bytes[1]);
        return codes;
    }

    // Every report both ways: { toDevice, kind ("feature", "output", "input",
    // "notify"), bytes }.
    Q_INVOKABLE QVariantList records() const
    {
        // Indexed by int(r.kind), so this order must match ksim::Kind's enumerators.
        static const char *const kinds[] = {"feature", "output", "input", "notify"};
        QVariantList out;
        for (const ksim::Record &r : ksim::traffic()) {
            QVariantList bytes;
            for (uint8_t b : r.bytes)
                bytes << int(b);
            out << QVariantMap{{QStringLiteral("toDevice"), r.dir == ksim::Dir::HostToDevice},
                               {QStringLiteral("kind"), QString::fromLatin1(kinds[int(r.kind)])},
                               {QStringLiteral("bytes"), bytes}};
        }
        return out;
    }

    Q_INVOKABLE int activeProfile() const { return ksim::state().activeProfile; }
    Q_INVOKABLE QVariantList ledType(int profile) const { return list(profileOf(profile).ledType); }
    Q_INVOKABLE QVariantList palette(int profile) const { return list(profileOf(profile).palette); }
    Q_INVOKABLE QVariantList keyMatrix(int profile) const { return list(profileOf(profile).keyMatrix); }
    Q_INVOKABLE QVariantList comboTable(int profile) const { return list(profileOf(profile).comboTable); }
    // Plane 0 holds the modes, 1 to 3 red, green and blue.
    Q_INVOKABLE QVariantList picture(int profile, int index, int plane) const
    {
        const auto &pictures = profileOf(profile).pictures;
        // An index or plane out of range gives an empty list instead of a read past the array.
        if (index < 0 || index >= int(pictures.size()) || plane < 0 || plane > 3)
            return {};
        return list(pictures[index][plane]);
    }
    Q_INVOKABLE QVariantList macroSlot(int slot) const
    {
        const ksim::State s = ksim::state();
        return slot >= 0 && slot < int(s.macroSlots.size()) ? list(s.macroSlots[slot]) : QVariantList();
    }
    Q_INVOKABLE QVariantList options() const { return list(ksim::state().options); }

    Q_INVOKABLE void notify(const QVariantList &led)
    {
        std::array<uint8_t, 7> bytes{};
        // Missing values stay zero and values past the seventh are ignored. Each value keeps only
        // its low 8 bits, so 300 becomes 44.
        for (int i = 0; i < 7 && i < led.size(); ++i)
            bytes[i] = uint8_t(led[i].toInt());
        ksim::notify(bytes);
    }

private:
    static ksim::ProfileState profileOf(int profile)
    {
        const ksim::State s = ksim::state();
        // A profile out of range reads profile 0, so asking for profile -1 returns profile 0's
        // data.
        return s.profiles[profile >= 0 && profile < ksim::kProfiles ? profile : 0];
    }
    // Works for any fixed-size byte array; each byte is widened to int so QML sees numbers 0 to
    // 255.
    template <size_t N>
    static QVariantList list(const std::array<uint8_t, N> &bytes)
    {
        QVariantList out;
        for (uint8_t b : bytes)
            out << int(b);
        return out;
    }
};
