#pragma once

#include "platform/json.h"
#include "tv/tv_ops_figures.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace tarvex::tv
{

// The drawn symbols of the operations dashboard.
enum class TvOpsGlyph { heartMonitor, circuitBoard, tablet, television, warning, tickedCircle };

// Green when every device is there, amber when some are missing, grey when there are none.
QColor tvOpsDeviceColour(const TvOpsDevice& device);
QColor tvOpsEventColour(const QString& severity);
// The local time of milliseconds since the epoch: "14:03:09".
QString tvOpsTimeText(qint64 ts);
// A drawn symbol of side × side points.
QWidget* tvOpsSymbolWidget(TvOpsGlyph glyph, int side, const QColor& colour, QWidget* parent);

// The operations dashboard of one ops_update: system health, the trouble counters, the alerts
// (first five) and the event log.
class TvOperationsMonitor : public QWidget
{
    Q_OBJECT

public:
    struct DeviceRowShown {
        QString label;
        QString count;
        QColor colour;
        TvOpsGlyph mark = TvOpsGlyph::warning;
    };
    struct EventRowShown {
        QString time;
        QString lane;
        QString message;
        QColor colour;
    };

    explicit TvOperationsMonitor(QWidget* parent = nullptr);

    void setUpdate(const Json& update);

    QList<DeviceRowShown> deviceRows() const;
    // The four counters' values, in their order on screen.
    QStringList counterValues() const;
    // Empty while the alerts card is hidden.
    QString alertsTitle() const;
    QStringList alertLines() const;
    QList<QColor> alertColours() const;
    QString eventLogTitle() const;
    bool noEventsShown() const;
    QList<EventRowShown> eventRows() const;

private:
    struct DeviceRow {
        QLabel* label = nullptr;
        QWidget* symbol = nullptr;
        QLabel* count = nullptr;
        QWidget* mark = nullptr;
        QColor colour;
        TvOpsGlyph markGlyph = TvOpsGlyph::warning;
    };

    QWidget* buildHealthCard();
    QWidget* buildCountersCard();
    QWidget* buildAlertsCard();
    QWidget* buildEventLogCard();
    void fillAlerts(const QList<TvOpsAlert>& alerts);
    void fillEvents(const QList<TvOpsEvent>& events);

    QList<DeviceRow> m_devices;
    QList<QLabel*> m_counters;
    QWidget* m_alertsCard = nullptr;
    QLabel* m_alertsTitle = nullptr;
    QVBoxLayout* m_alertLines = nullptr;
    QList<QLabel*> m_alerts;
    QLabel* m_eventsTitle = nullptr;
    QLabel* m_noEvents = nullptr;
    QWidget* m_eventList = nullptr;
    QVBoxLayout* m_eventRowsLayout = nullptr;
    QList<EventRowShown> m_eventRows;
};

} // namespace tarvex::tv
