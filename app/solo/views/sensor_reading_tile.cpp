/*
 * Shows one sensor's label and reading in a column and draws a rounded outline around them. The
 * constructor fixes everything from the reading: m_dead then picks the colours, the extra note and
 * the outline, and nothing changes it later.
 */
#include "solo/views/sensor_reading_tile.h"

#include "solo/views/panel_style.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tarvex::solo
{

namespace
{

const QColor kSensorDead(0xF4, 0x43, 0x36);
const QColor kSensorGrey(0x61, 0x61, 0x61);

} // namespace

// An empty optional does not equal 0, so a missing reading gives the dash and never marks the
// sensor dead.
SensorReadingTile::SensorReadingTile(const QString& label, std::optional<int> reading, QWidget* parent)
    : QWidget(parent)
    , m_dead(reading == 0)
{
    setObjectName(QStringLiteral("sensorReadingTile_") + label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    // The margin of 3 left and right lies outside the drawn box.
    column->setContentsMargins(3, 8, 3, 8);
    column->setSpacing(2);
    // The sensor's letter in a grey that reads on the dark tile; its ring keeps the darker grey.
    column->addWidget(styledLabel(label, 11, 700, m_dead ? kSensorDead : QColor(0x9E, 0x9E, 0x9E), this,
                          QStringLiteral("sensorLabel")),
        0, Qt::AlignCenter);
    const QString text = reading ? QString::number(*reading) : QStringLiteral("\u2014");
    m_reading = m_dead ? styledLabel(text, 16, 700, kSensorDead, this, QStringLiteral("sensorReading"))
                       : styledLabel(text, 16, 700, palette().color(QPalette::WindowText), this,
                             QStringLiteral("sensorReading"));
    column->addWidget(m_reading, 0, Qt::AlignCenter);
    if (m_dead) {
        m_note = styledLabel(QStringLiteral("SENSOR DEAD"), 8, 700, kSensorDead, this, QStringLiteral("sensorNote"));
        column->addWidget(m_note, 0, Qt::AlignCenter);
    }
}

QString SensorReadingTile::readingText() const
{
    return m_reading->text();
}

QString SensorReadingTile::noteText() const
{
    // m_note stays null for a live sensor, as the constructor creates it only when m_dead is set.
    return m_note ? m_note->text() : QString();
}

void SensorReadingTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = m_dead ? 2.0 : 1.0;
    painter.setPen(QPen(m_dead ? kSensorDead : kSensorGrey, width));
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so the box shrinks by half the pen width to keep the stroke inside
    // the widget. With the dead width of 2 the left edge lies at 4 and the stroke covers 3 to 5.
    const QRectF box = QRectF(rect()).adjusted(3 + width / 2, width / 2, -3 - width / 2, -width / 2);
    painter.drawRoundedRect(box, 6, 6);
}

} // namespace tarvex::solo

#include "moc_sensor_reading_tile.cpp"
