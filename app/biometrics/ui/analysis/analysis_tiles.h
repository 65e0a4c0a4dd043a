#pragma once

#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QString>

class QLabel;

namespace tarvex::biometrics
{

// One figure in a tinted box: a small label over its value in the tile's colour.
class BiometricStatTile : public QFrame
{
    Q_OBJECT

public:
    BiometricStatTile(const QString& label, const QString& value, const QColor& colour, double width, double spacing,
        double bodyFontSize, double captionFontSize, QWidget* parent = nullptr);
};

// One finding in a tinted box: a painted sign, a bold title over its text.
class InsightTile : public QFrame
{
    Q_OBJECT

public:
    InsightTile(const QPixmap& sign, const QString& title, const QString& text, const QColor& colour,
        double padding, double bodyFontSize, double captionFontSize, QWidget* parent = nullptr);

    // The sign a tile of the colour leads with: the kit's sign at 18, in the colour taken only as far
    // as it needs to read at 4.5 : 1 on the tile's tint over the section's face.
    static QPixmap signPixmap(shell::KitIcon sign, const QColor& colour);

private:
    void build(QLabel* glyph, const QString& title, const QString& text, const QColor& colour, double padding,
        double bodyFontSize, double captionFontSize);
};

} // namespace tarvex::biometrics
