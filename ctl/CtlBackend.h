#pragma once

#include "CtlErrors.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

// Where korvanctl sends its commands: the running program over D-Bus, or the
// keyboard itself. Results are plain maps (the JSON documents' content).
class CtlBackend
{
public:
    virtual ~CtlBackend() = default;

    virtual QString via() const = 0;   // "dbus" or "direct"
    // The changes that follow drop the window's edits not applied yet
    // instead of being refused for them (only a window can hold any).
    void setDiscardEdits(bool discard) { discardEdits = discard; }
    // {connected, accessible, status, firmware, layout, activeProfile, profileCount}
    virtual CtlError status(QVariantMap *out) = 0;
    virtual CtlError setActiveProfile(uint profile) = 0;
    virtual CtlError exportProfile(uint profile, const QString &path) = 0;
    virtual CtlError importProfile(uint profile, const QString &path) = 0;
    virtual CtlError resetProfile(uint profile) = 0;
    virtual CtlError getLighting(QVariantMap *out) = 0;
    virtual CtlError setLighting(const QVariantMap &change, QVariantMap *out) = 0;
    virtual CtlError getKey(const QString &key, QVariantMap *out) = 0;
    virtual CtlError setKey(const QString &key, const QString &function, QVariantMap *out) = 0;
    virtual CtlError keys(QList<QVariantMap> *out) = 0;
    virtual CtlError functions(QList<QVariantMap> *out) = 0;
    virtual CtlError macros(QList<QVariantMap> *out) = 0;

    // One event of watch: {signal: "LightingChanged"|"ProfileChanged"|"ConnectionChanged", ...}.
    using Sink = std::function<void(const QVariantMap &event)>;
    // Starts delivering events from the event loop; an error when it cannot.
    // ended is called (once) when no more events can come.
    virtual CtlError watch(const Sink &sink, const std::function<void(const CtlError &)> &ended) = 0;

protected:
    bool discardEdits = false;
};
