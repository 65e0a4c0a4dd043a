#include "range/competition_ui/event_chip.h"

#include "competition/competition_labels.h"

#include <QHBoxLayout>
#include <QScrollArea>

namespace tarvex::range::contest
{

EventChip::EventChip(training::EventType eventType, QWidget* parent)
    : QLabel(competition::eventTypeShortCode(eventType), parent)
    , m_colour(competition::eventWeaponLabel(eventType) == QLatin1String("Rifle") ? QColor(0x58, 0xA6, 0xFF)
                                                                     : QColor(0xFF, 0x6B, 0x35))
{
    setObjectName(QStringLiteral("eventChip"));
    QColor fill = m_colour;
    fill.setAlphaF(0.15);
    QColor border = m_colour;
    border.setAlphaF(0.4);
    setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 6px; "
                       "padding: 1px 6px; font-size: 11px; font-weight: bold; }")
            .arg(m_colour.name(), fill.name(QColor::HexArgb), border.name(QColor::HexArgb)));
}

FilterChipRow::FilterChipRow(const QString& label, const QList<QWidget*>& chips, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("filterChipRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(label, this);
    title->setObjectName(QStringLiteral("filterLabel"));
    title->setFixedWidth(72);
    row->addWidget(title);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("filterChips"));
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* strip = new QWidget;
    auto* chipLayout = new QHBoxLayout(strip);
    chipLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* chip : chips) {
        chipLayout->addWidget(chip);
    }
    chipLayout->addStretch(1);
    scroll->setWidget(strip);
    row->addWidget(scroll, 1);
}

} // namespace tarvex::range::contest

#include "moc_event_chip.cpp"
