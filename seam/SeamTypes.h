#pragma once

#include "AppProfilesFace.h"
#include "SceneSeam.h"

#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

// The seam's types as the scene's module Korvan.Seam names them. The classes
// live with the native side, which runs without QML until the scene is built.
struct SeamForeign
{
    Q_GADGET
    QML_FOREIGN(SceneSeam)
    QML_NAMED_ELEMENT(Seam)
    QML_SINGLETON
public:
    // The engine's instance: the one the view attached to it before loading
    // the scene, else (a scene loaded alone, as in its tests) one of its own.
    static SceneSeam *create(QQmlEngine *engine, QJSEngine *);
};

struct AppProfilesFaceForeign
{
    Q_GADGET
    QML_FOREIGN(AppProfilesFace)
    QML_NAMED_ELEMENT(AppProfilesFace)
    QML_UNCREATABLE("the program makes it")
};
