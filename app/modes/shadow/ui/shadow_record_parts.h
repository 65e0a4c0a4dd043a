#pragma once

#include "platform/json.h"
#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace tarvex::shadow
{

// The colours of a race's outcome on both track records: green the user's win, amber a tie, red a loss.
inline const QColor kHistoryGreen { 0x4C, 0xAF, 0x50 };
inline const QColor kHistoryAmber { 0xFF, 0xB3, 0x00 };
inline const QColor kHistoryRed { 0xEF, 0x53, 0x50 };
inline const QColor kHistoryGrey { 0xBD, 0xBD, 0xBD };

// A stored race's or statistics' value; absent or mistyped reads as empty text or 0.
QString textOf(const Json& row, const char* key);
double numberOf(const Json& row, const char* key);
int integerOf(const Json& row, const char* key);

// Half away from zero, as the figures are written.
QString rounded(double value, int decimals);

enum class Outcome { win, tie, loss };

// A tie first, then a win, else a loss.
Outcome outcomeOf(const Json& race);
QColor colourOf(Outcome outcome);

QLabel* historyLabel(const QString& text, const QString& key = {}, const QString& style = {});
// The kit's painted sign in the colour as it reads on face (the page's when none is given), side
// pixels square, named key: the range machine's fonts draw the picture characters in colour or as
// empty boxes.
QLabel* historySign(
    shell::KitIcon sign, const QColor& colour, int side, const QString& key = {}, const QColor& face = {});
// A line led by a sign: the sign, then its words, held together.
QWidget* signedLine(QLabel* sign, QLabel* text);
QString colour(const QColor& c, bool bold = false);
// The page's button with the label, none without one.
QPushButton* buttonLabelled(const QWidget& page, const QString& text);
// Closes the page when it is the navigator's top.
void closeIfOnTop(QWidget* page);

} // namespace tarvex::shadow
