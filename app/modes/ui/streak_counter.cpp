#include "modes/ui/streak_counter.h"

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

void StreakCounter::setFace(const QColor& face)
{
    m_label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;")
                               .arg(shell::readableInkOn(QColor(0xFF, 0x6B, 0x35), face).name()));
}

QString StreakCounter::text() const
{
    return m_label->text();
}

} // namespace tarvex::modes

#include "moc_streak_counter.cpp"
