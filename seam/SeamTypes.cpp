#include "SeamTypes.h"

#include <QJSEngine>
#include <QQmlEngine>

SceneSeam *SeamForeign::create(QQmlEngine *engine, QJSEngine *)
{
    if (SceneSeam *seam = SceneSeam::attachedTo(engine)) {
        // The view owns it; the engine must not delete it.
        QJSEngine::setObjectOwnership(seam, QJSEngine::CppOwnership);
        return seam;
    }
    return new SceneSeam(nullptr);
}
