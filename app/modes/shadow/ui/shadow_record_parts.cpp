/*
 * Shared helpers for the shadow record pages: tolerant reads from stored JSON, number and outcome
 * formatting, and small widget builders. The builders return widgets without a parent, so the
 * caller must place them in a layout or otherwise own them.
 */
#include "modes/shadow/ui/shadow_record_parts.h"

#include "modes/ui/historical/lane/lane_chooser_frame.h"
#include "players/shadow_finals_tally.h"
#include "shell/readable_ink.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/navigator.h"
#include "training/record_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace tarvex::shadow
{

QString textOf(const Json& row, const char* key)
{
    return training::textOf(training::member(row, key));
}

double numberOf(const Json& row, const char* key)
{
    const Json value = training::member(row, key);
    return value.is_number() ? value.get<double>() : 0.0;
}

// A fractional number is cut toward zero, not rounded: 9.7 reads as 9.
int integerOf(const Json& row, const char* key)
{
    const Json value = training::member(row, key);
    return value.is_number() ? value.get<int>() : 0;
}

// Scales, rounds, then scales back: 10.25 at one decimal becomes 102.5, then 103, then "10.3";
// -10.25 gives "-10.3". Trailing zeros are kept, so 10 gives "10.0".
QString rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return QString::number(std::round(value * scale) / scale, 'f', decimals);
}

Outcome outcomeOf(const Json& race)
{
    if (players::isShadowFinalsTie(race)) {
        return Outcome::tie;
    }
    return players::isShadowFinalsWin(race) ? Outcome::win : Outcome::loss;
}

QColor colourOf(Outcome outcome)
{
    return outcome == Outcome::win ? kHistoryGreen : outcome == Outcome::tie ? kHistoryAmber : kHistoryRed;
}

QLabel* historyLabel(const QString& text, const QString& key, const QString& style)
{
    auto* label = new QLabel(text);
    label->setObjectName(key);
    label->setStyleSheet(style);
    return label;
}

// Builds a style sheet fragment, such as "color: #4caf50; font-weight: bold;" for the bold win
// green. The name form carries no alpha.
QString colour(const QColor& c, bool bold)
{
    return QStringLiteral("color: %1;%2")
        .arg(c.name(), bold ? QStringLiteral(" font-weight: bold;") : QString());
}

// The match is on the exact text, and the first hit wins when two buttons share a label.
QPushButton* buttonLabelled(const QWidget& page, const QString& text)
{
    for (QPushButton* b : page.findChildren<QPushButton*>()) {
        if (b->text() == text) {
            return b;
        }
    }
    return nullptr;
}

// A page that is covered by another, or has no navigator, is left alone, so a late call cannot pop
// someone else's page.
void closeIfOnTop(QWidget* page)
{
    if (shell::Navigator* navigator = shell::Navigator::of(page); navigator && navigator->top() == page) {
        navigator->pop();
    }
}

QLabel* historySign(
    shell::KitIcon sign, const QColor& colour, int side, const QString& key, const QColor& face)
{
    QLabel* label = historical::LaneChooserFrame::addSign(nullptr, sign, side,
        shell::readableInkOn(colour, face.isValid() ? face : shell::palette::background));
    label->setObjectName(key.isEmpty() ? QStringLiteral("shadowHistorySign") : key);
    return label;
}

QWidget* signedLine(QLabel* sign, QLabel* text)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(sign);
    // The stretch gives the text all the spare width, keeping the sign at the left edge.
    row->addWidget(text, 1);
    return line;
}

} // namespace tarvex::shadow
