#pragma once

#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include <cstdlib>

namespace tarvex::test
{

// The shown labels within a page that paint a face of their own where their style gives none: the
// colour at the label's corner differs from the colour just beside it, outside the label, so the
// text sits in a box the page did not ask for. A label whose style names a background, or that
// fills its background, is a chip or a pill and is left out.
inline QStringList labelsOnBoxes(QWidget& window, const QWidget& within, int tolerance = 6)
{
    const QImage picture = window.grab().toImage();
    const auto differs = [tolerance](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) > tolerance || std::abs(a.green() - b.green()) > tolerance
            || std::abs(a.blue() - b.blue()) > tolerance;
    };
    QStringList found;
    for (QLabel* label : within.findChildren<QLabel*>()) {
        static const QRegularExpression ownFace(QStringLiteral("background(-color)?\\s*:\\s*(?!transparent)"));
        if (!label->isVisible() || label->text().trimmed().isEmpty() || label->autoFillBackground()
            || ownFace.match(label->styleSheet()).hasMatch() || label->width() < 4 || label->height() < 4) {
            continue;
        }
        const QPoint corner = label->mapTo(&window, QPoint(0, 0));
        // Two pixels left of the label, or right of it at the window's edge.
        QPoint beside = corner + QPoint(-2, 0);
        if (beside.x() < 0) {
            beside = corner + QPoint(label->width() + 1, 0);
        }
        if (!picture.rect().contains(corner) || !picture.rect().contains(beside)) {
            continue;
        }
        const QColor inside = picture.pixelColor(corner);
        const QColor outside = picture.pixelColor(beside);
        if (differs(inside, outside)) {
            found << QStringLiteral("\"%1\" on %2 beside %3").arg(label->text().left(40), inside.name(), outside.name());
        }
    }
    return found;
}

} // namespace tarvex::test
