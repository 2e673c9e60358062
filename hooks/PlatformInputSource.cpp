#include "PlatformInputSource.h"

#include "X11InputSource.h"

std::unique_ptr<InputSource> createPlatformInputSource()
{
    // Under Wayland this still works through XWayland; where there is no X
    // server the source fails to start and nothing is captured.
    return createX11InputSource();
}
