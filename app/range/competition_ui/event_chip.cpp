#include "range/competition_ui/event_chip.h"

#include "competition/competition_labels.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/readable_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>

namespace tarvex::range::contest
{

EventChip::EventChip(training::EventType eventType, QWidget* parent)
    : QLabel(competition::eventTypeShortCode(eventType), parent)
    , m_colour(competition::eventWeaponLabel(eventType) == QLatin1String("Rifle") ? QColor(0x58, 0xA6, 0xFF)
                                                                     : QColor(0xFF, 0x6B, 0x35))
{
    setObjectName(QStringLiteral("eventChip"));
    restyle();
}

void EventChip::restyle()
{
    QColor fill = m_colour;
    fill.setAlphaF(0.15);
    QColor border = m_colour;
    border.setAlphaF(0.4);
    // The chip sits on dark screens and on light sheets alike: its words take its colour as far as
    // it reads on the face it is drawn on (the rifles' blue reads 2.2 : 1 on a light sheet).
    bool light = false;
    for (const QWidget* up = this; up != nullptr && !light; up = up->parentWidget()) {
        light = up->property("appTheme").toString() == QLatin1String("light");
    }
    const QColor under = light ? shell::paletteFor(shell::appLightScheme()).color(QPalette::Window)
                               : shell::palette::background;
    const QColor face = shell::shownFace(fill, under);
    const QString style
        = QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 6px; "
                         "padding: 1px 6px; font-size: 11px; font-weight: bold; }")
              .arg(shell::readableInkOn(m_colour, face).name(), fill.name(QColor::HexArgb),
                  border.name(QColor::HexArgb));
    // Only a new face makes a new sheet: setting one polishes the chip again.
    if (style != styleSheet()) {
        setStyleSheet(style);
    }
}

bool EventChip::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::ParentChange:
        // Polished, it knows which theme the sheet or screen it sits on was given.
        restyle();
        break;
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
        // A row built before its sheet was themed hears of the theme as the sheet's new style,
        // which may come before the sheet is marked light: it looks now and once that is done.
        restyle();
        if (!m_restylePending) {
            m_restylePending = true;
            QTimer::singleShot(0, this, [this] {
                m_restylePending = false;
                restyle();
            });
        }
        break;
    default:
        break;
    }
    return QLabel::event(event);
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
