/*
 * Picks a text and background colour pair by an event's distance and paints the event's short code
 * as a rounded badge in that pair.
 */
#include "players/ui/event_chip.h"

#include "players/player_labels.h"

namespace tarvex::players
{

EventChipColours eventChipColours(training::EventType event)
{
    switch (eventDistance(event)) {
    case 25:
        return { QColor(0x2E, 0x7D, 0x32), QColor(0xDC, 0xFB, 0xE5) };
    case 50:
        return { QColor(0x6A, 0x1B, 0x9A), QColor(0xED, 0xE0, 0xFB) };
    // Takes 10 m and any other distance too, so a new distance shows blue until it gets a case of
    // its own.
    default:
        return { QColor(0x15, 0x65, 0xC0), QColor(0xDC, 0xEE, 0xFB) };
    }
}

EventChip::EventChip(training::EventType event, QWidget* parent)
    : QLabel(eventShortCode(event), parent)
    , m_event(event)
{
    setObjectName(QStringLiteral("eventChip"));
    const EventChipColours c = eventChipColours(event);
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 3px 8px; "
                                 "font-weight: 500; font-size: 12px; }")
                      .arg(c.text.name(), c.background.name()));
    // Keeps the badge at its text's size when a layout has room to spare.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace tarvex::players

#include "moc_event_chip.cpp"
