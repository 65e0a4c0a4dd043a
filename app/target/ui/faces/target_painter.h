#pragma once

#include <QSizeF>

class QPainter;

namespace tarvex::target
{

// Draws one picture into any paint device (a widget, an image, a PDF
// picture). A painter is an immutable value: the picture depends only on its
// inputs and the view size.
class TargetPainter
{
public:
    virtual ~TargetPainter() = default;

    // Leaves the painter's transform, clip and pen as it found them.
    virtual void paint(QPainter& painter, QSizeF size) const = 0;

    // Whether a view that showed previous must paint again to show this one.
    virtual bool differsFrom(const TargetPainter& previous) const = 0;

protected:
    TargetPainter() = default;
    TargetPainter(const TargetPainter&) = default;
    TargetPainter& operator=(const TargetPainter&) = default;
};

} // namespace tarvex::target
