#pragma once

#include "CtlArgs.h"
#include "CtlErrors.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// What korvanctl prints: one compact JSON document per result (and per watch
// event), or a short text for people. No I/O.
namespace ctlout {

QByteArray json(const QVariantMap &document);
// {"error": {"name", "message", "exitCode"}}
QVariantMap errorDocument(const CtlError &error);

QString statusText(const QVariantMap &status);
QString profileText(const QVariantMap &status);
QString lightingText(const QVariantMap &lighting);
// lighting get without the keyboard: where the answer comes from.
QString storedLightingNote(const QVariantMap &lighting, const QVariantMap &status);
QString keyText(const QVariantMap &key);
QString keysText(const QVariantList &keys);
QString functionsText(const QVariantList &functions);
QString macrosText(const QVariantList &macros);
QString eventText(const QVariantMap &event);
QString doctorText(const QVariantList &checks);

} // namespace ctlout
