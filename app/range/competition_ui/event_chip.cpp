/*
 * Draws event codes as tinted chips and lays chips out in a scrolling filter row. A chip is styled
 * in its constructor against its parent's window colour, then again on show if an ancestor uses
 * the light theme. Both go through styleFor(), which remembers the last background and skips a
 * repeat.
 */
#include "range/competition_ui/event_chip.h"

#include "competition/competition_labels.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QScrollArea>

namespace tarvex::range::contest
{

// The tint hangs on the weapon label: exactly "Rifle" gives blue, any other label orange. Without
// a parent the chip's own palette supplies the background.
EventChip::EventChip(training::EventType eventType, QWidget* parent)
    : QLabel(competition::eventTypeShortCode(eventType), parent)
    , m_colour(competition::eventWeaponLabel(eventType) == QLatin1String("Rifle") ? QColor(0x58, 0xA6, 0xFF)
                                                                     : QColor(0xFF, 0x6B, 0x35))
{
    setObjectName(QStringLiteral("eventChip"));
    styleFor(
        parent != nullptr ? parent->palette().color(QPalette::Window) : palette().color(QPalette::Window));
}

void EventChip::showEvent(QShowEvent* event)
{
    // The face is known once the chip lies in its screen or sheet: one drawn in the light theme has
    // that theme's surface, whatever the palette of the button or row the chip sits on says.
    for (const QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (up->property("appTheme").toString() == QLatin1String("light")) {
            styleFor(shell::appLightScheme().surface);
            break;
        }
    }
    QLabel::showEvent(event);
}

void EventChip::styleFor(const QColor& behind)
{
    // m_behind starts as an invalid colour, so the constructor's call gets past this check and
    // sets the first style sheet.
    if (behind == m_behind) {
        return;
    }
    m_behind = behind;
    QColor fill = m_colour;
    fill.setAlphaF(0.15);
    QColor border = m_colour;
    border.setAlphaF(0.4);
    const QColor ink = shell::readableInkOn(m_colour, shell::shownFace(fill, behind));
    // HexArgb keeps the alpha of fill and border; plain name() would drop it and paint them solid.
    setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 6px; "
                       "padding: 1px 6px; font-size: 11px; font-weight: bold; }")
            .arg(ink.name(), fill.name(QColor::HexArgb), border.name(QColor::HexArgb)));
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
    // No parent is needed: the scroll area takes ownership in setWidget(), and the strip's layout
    // reparents the caller's chips, so the strip ends up owning them.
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
