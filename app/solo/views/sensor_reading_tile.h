#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace tarvex::solo
{

// One of a target's four sensors (N, E, S, W) in a zero-score report: its reading, or a dash
// when the report has none; a reading of 0 marks the sensor dead.
class SensorReadingTile : public QWidget
{
    Q_OBJECT

public:
    SensorReadingTile(const QString& label, std::optional<int> reading, QWidget* parent = nullptr);

    bool isDead() const { return m_dead; }
    QString readingText() const;
    // Empty unless the sensor is dead.
    QString noteText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_dead;
    QLabel* m_reading;
    QLabel* m_note = nullptr;
};

} // namespace tarvex::solo
