/*
 * Draws the button as a pill in the colour of a rifle position; the constructor and later changes
 * of position both go through setPosition, which writes the whole style sheet anew.
 */
#include "solo/views/start_match_button.h"

#include "shell/ui/readable_text.h"

#include "solo/views/rifle_position_style.h"

namespace tarvex::solo
{

namespace
{

// Twice this is the minimum height, 44 pixels, so the two values must change together.
constexpr int kPillRadius = 22;

} // namespace

StartMatchButton::StartMatchButton(training::RiflePosition position, QWidget* parent)
    : QPushButton(QStringLiteral("\u25B6 Start Match"), parent)
{
    setObjectName(QStringLiteral("startMatchButton"));
    setCursor(Qt::PointingHandCursor);
    // A style sheet radius above half the height is dropped: the pill would be drawn square.
    setMinimumHeight(2 * kPillRadius);
    setPosition(position);
}

void StartMatchButton::setPosition(training::RiflePosition position)
{
    // The arguments fill %1, %2 and %3 by number, not by place in the text: background, radius,
    // then the text colour, which is derived from that same background.
    setStyleSheet(QStringLiteral("QPushButton { font-family: \"Iceland\"; font-size: 16px; font-weight: 700; "
                                 "color: %3; background: %1; border: none; border-radius: %2px; "
                                 "padding: 10px 20px; }")
                      .arg(riflePositionColour(position).name())
                      .arg(kPillRadius)
                      .arg(shell::readableTextOn(riflePositionColour(position)).name()));
}

} // namespace tarvex::solo

#include "moc_start_match_button.cpp"
