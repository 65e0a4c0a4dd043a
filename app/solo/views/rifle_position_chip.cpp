/*
 * Draws a small rounded chip with a label and an optional count for the current position. The
 * constructor creates both labels empty and lets setInputs fill them; later changes go through
 * setInputs too, which sets texts, visibility and background together.
 */
#include "solo/views/rifle_position_chip.h"

#include "solo/views/panel_style.h"
#include "solo/views/rifle_position_style.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tarvex::solo
{

namespace
{

constexpr int kChipRadius = 12;

} // namespace

RiflePositionChip::RiflePositionChip(const Inputs& inputs, QWidget* parent)
    : QWidget(parent)
    , m_label(icelandLabel({}, 14, true, Qt::white, this, QStringLiteral("positionChipLabel")))
    , m_count(icelandLabel({}, 13, false, QColor(255, 255, 255, 230), this, QStringLiteral("positionChipCount")))
{
    setObjectName(QStringLiteral("riflePositionChip"));
    setAttribute(Qt::WA_StyledBackground);
    // A style sheet radius above half the height is dropped: the chip would be drawn square.
    setMinimumHeight(2 * kChipRadius);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(6);
    row->addWidget(m_label);
    row->addWidget(m_count);
    setInputs(inputs);
}

// The initial sighting overrides position and phase. Prone in the match phase with 7 of 20 gives
// "P-M" and "7/20"; prone in the sighting phase gives "P-S" and hides the count.
void RiflePositionChip::setInputs(const Inputs& inputs)
{
    const bool match = inputs.phase == training::Position3PPhase::match;
    m_label->setText(inputs.initialSighting
            ? QStringLiteral("SIGHT")
            : riflePositionLetter(inputs.position) + (match ? QStringLiteral("-M") : QStringLiteral("-S")));
    const bool counted = !inputs.initialSighting && match;
    m_count->setText(counted ? QStringLiteral("%1/%2").arg(inputs.shots).arg(inputs.perPosition) : QString());
    m_count->setVisible(counted);
    m_background = inputs.initialSighting ? QColor(0x21, 0x26, 0x2D) : riflePositionColour(inputs.position);
    setStyleSheet(QStringLiteral("#riflePositionChip { background: %1; border-radius: %2px; }")
                      .arg(m_background.name())
                      .arg(kChipRadius));
}

QString RiflePositionChip::labelText() const
{
    return m_label->text();
}

QString RiflePositionChip::countText() const
{
    // isVisibleTo asks whether the count would show if the chip did, so the text is right even
    // before the chip is on screen.
    return m_count->isVisibleTo(this) ? m_count->text() : QString();
}

} // namespace tarvex::solo

#include "moc_rifle_position_chip.cpp"
