#pragma once

#include "training/discipline_enums.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace tarvex::solo
{

// The three-positions views' colour, letter ("K") and word ("Kneeling") of a position.
QColor riflePositionColour(training::RiflePosition position);
QString riflePositionLetter(training::RiflePosition position);
using training::riflePositionWord;

// A label of the three-positions views: font "Iceland" at the size and weight.
QLabel* icelandLabel(const QString& text, int pixelSize, bool bold, const QColor& colour, QWidget* parent,
    const QString& objectName = {});

} // namespace tarvex::solo
