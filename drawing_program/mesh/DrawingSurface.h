#pragma once

#include "drawing/DrawDevice.h"
#include "log/Timers.h"

#include <string>

namespace vantrope {

// The window a mesh is drawn on, as the mesh needs it. Sizes in pixels.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    // The device the elements draw on; it stays the same for the run.
    virtual DrawDevice* device() = 0;
    virtual double clientWidth() = 0;
    virtual double clientHeight() = 0;
    // Fills the surface with its background.
    virtual void clear() = 0;
    // A drawing is complete: show it.
    virtual void drawingDone() {}
    // The inputs read were refused: the surface shows no drawing, so none
    // of an earlier design stays to be taken for them. The window also says
    // why (`why`, one or more sentences).
    virtual void nothingDrawn(const std::string& why)
    {
        (void)why;
        clear();
        drawingDone();
    }
    // Where the time of the last drawing is shown (the "*" menu item).
    virtual CaptionTarget* timeTarget() = 0;
};

} // namespace vantrope
