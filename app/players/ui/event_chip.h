#pragma once

#include "training/event_type.h"

#include <QColor>
#include <QLabel>

namespace tarvex::players
{

struct EventChipColours {
    QColor text;
    QColor background;
};

// Blue for 10 m, green for 25 m, purple for 50 m events.
EventChipColours eventChipColours(training::EventType event);

// The event's short code on a small rounded badge coloured by its distance.
class EventChip : public QLabel
{
    Q_OBJECT

public:
    explicit EventChip(training::EventType event, QWidget* parent = nullptr);

    // QLabel's event handler stays reachable beside the accessor.
    using QLabel::event;
    training::EventType event() const { return m_event; }
    EventChipColours colours() const { return eventChipColours(m_event); }

private:
    training::EventType m_event;
};

} // namespace tarvex::players
