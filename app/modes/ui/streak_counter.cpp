#include "modes/ui/streak_counter.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tarvex::modes
{

StreakCounter::StreakCounter(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("streak_counter_value"));
    m_label->setStyleSheet(QStringLiteral("color: #FF6B35; font-weight: bold;"));
    row->addWidget(m_label);
    setStreak(0, 1);
}

void StreakCounter::setStreak(int current, int needed)
{
    m_label->setText(QStringLiteral("🔥 %1/%2").arg(current).arg(needed));
}

QString StreakCounter::text() const
{
    return m_label->text();
}

} // namespace tarvex::modes

#include "moc_streak_counter.cpp"
