/*
 * Builds a row of a painted flame and a bold "current/needed" label, and recolours both together
 * when the background changes. The text lives in the label alone, so text() reads back what
 * setStreak last wrote.
 */
#include "modes/ui/streak_counter.h"

#include "modes/ui/historical/lane/lane_chooser_frame.h"
#include "shell/readable_ink.h"
#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tarvex::modes
{

StreakCounter::StreakCounter(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_flame
        = historical::LaneChooserFrame::addSign(nullptr, shell::KitIcon::flame, 16, QColor(0xFF, 0x6B, 0x35));
    m_flame->setObjectName(QStringLiteral("streak_counter_flame"));
    // The layout already belongs to this widget, so adding the flame makes it a child that Qt
    // deletes with the counter.
    row->addWidget(m_flame);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("streak_counter_value"));
    m_label->setStyleSheet(QStringLiteral("color: #FF6B35; font-weight: bold;"));
    row->addWidget(m_label);
    setStreak(0, 1);
}

void StreakCounter::setStreak(int current, int needed)
{
    m_label->setText(QStringLiteral("%1/%2").arg(current).arg(needed));
}

void StreakCounter::setFace(const QColor& face)
{
    // The ink is worked out from the fixed orange each time, not from the last ink, so repeated
    // calls do not drift.
    const QColor ink = shell::readableInkOn(QColor(0xFF, 0x6B, 0x35), face);
    m_label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(ink.name()));
    // A style sheet cannot recolour a pixmap, so the flame is painted again.
    m_flame->setPixmap(shell::kitIcon(shell::KitIcon::flame, ink, 16).pixmap(16, 16));
}

QString StreakCounter::text() const
{
    return m_label->text();
}

} // namespace tarvex::modes

#include "moc_streak_counter.cpp"
