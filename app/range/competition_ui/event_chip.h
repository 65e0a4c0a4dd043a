#pragma once

#include "training/event_type.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QWidget>

namespace tarvex::range::contest
{

// One event as a small rounded chip: its short code, blue for rifles and orange for pistols.
class EventChip : public QLabel
{
    Q_OBJECT

public:
    explicit EventChip(training::EventType eventType, QWidget* parent = nullptr);

    QColor colour() const { return m_colour; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The chip's tint and words over the face it lies on: its colour as dark or as light as it takes
    // to read there (the blue on a light sheet read at 2.2 : 1).
    void styleFor(const QColor& behind);

    QColor m_colour;
    QColor m_behind;
};

// A label in a narrow fixed column, then the caller's chips in one horizontally scrolling row.
class FilterChipRow : public QWidget
{
    Q_OBJECT

public:
    FilterChipRow(const QString& label, const QList<QWidget*>& chips, QWidget* parent = nullptr);
};

} // namespace tarvex::range::contest
