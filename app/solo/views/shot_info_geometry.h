#pragma once

#include <QPointF>
#include <QSizeF>

namespace tarvex::solo
{

// Where the floating shot information panel may sit in a window.
struct ShotInfoGeometry {
    explicit ShotInfoGeometry(QSizeF window);

    QSizeF window;
    bool compact;
    // The panel's width as drawn.
    double width;
    // The regular width, which the drag rules always use.
    double dragWidth;
    // The height used for placing it.
    double height;
    // Top margin and inset of the default position.
    double inset;

    // Bottom right on a regular window; right edge at 35 % height on a compact one.
    QPointF defaultPosition() const;
    // Inside the window, below the top margin.
    QPointF clamped(QPointF position) const;
    // After a drag step; a panel may hang 60 % over the left edge, and up to 60 %
    // over the right and bottom ones.
    QPointF dragged(QPointF position, QPointF delta) const;
};

} // namespace tarvex::solo
