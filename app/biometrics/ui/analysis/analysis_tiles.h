#pragma once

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

// One finding in a tinted box: an emoji or icon, a bold title over its text.
class InsightTile : public QFrame
{
    Q_OBJECT

public:
    InsightTile(const QString& icon, const QString& title, const QString& text, const QColor& colour, double padding,
        double bodyFontSize, double captionFontSize, QWidget* parent = nullptr);
    // The same tile led by a painted sign.
    InsightTile(const QPixmap& sign, const QString& title, const QString& text, const QColor& colour,
        double padding, double bodyFontSize, double captionFontSize, QWidget* parent = nullptr);

private:
    void build(QLabel* glyph, const QString& title, const QString& text, const QColor& colour, double padding,
        double bodyFontSize, double captionFontSize);
};

} // namespace tarvex::biometrics
