#pragma once

#include <QSizeF>

namespace tarvex::shell
{

// Named sizes for one layout pass: each a fraction of the window's width or
// height, kept between bounds chosen by the form factor. Build a fresh value
// on every layout pass; never cache it.
class ResponsiveMetrics
{
public:
    explicit ResponsiveMetrics(QSizeF windowSize);

    static ResponsiveMetrics of(QSizeF windowSize) { return ResponsiveMetrics(windowSize); }
    // From a view: the size of the window that holds it. Any widget works
    // (templated so that this header stays free of QtWidgets).
    template <class View>
    requires requires(const View* v) { v->window()->size(); }
    static ResponsiveMetrics of(const View* view)
    {
        return ResponsiveMetrics(QSizeF(view->window()->size()));
    }

    QSizeF size;
    bool isLandscape;
    double width;
    double height;

    double shortestSide() const;
    bool isLargeDisplay() const;
    bool isDesktopDisplay() const;
    bool isMediumWidth() const;
    double scaleFactor() const;

    double scaleByWidth(double fraction, double min, double max) const;
    double scaleByHeight(double fraction, double min, double max) const;

    double cardPadding() const;
    double bodyFontSize() const;
    double titleFontSize() const;
    double squareSize() const;
    double iconSize() const;
    double captionFontSize() const;
    double largeIconSize() const;
    double spacing() const;
    double pagePadding() const;
    double headlineSize() const;
    double displaySize() const;
    double titleSize() const;
    double labelSize() const;
    double spacingSize() const;
    double buttonHeight() const;
    double buttonWidth() const;
};

} // namespace tarvex::shell
