#pragma once

#include "range/dashboard/ui/dashboard_flow_parts.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

class QWidget;

namespace tarvex::competition
{
class CompetitionRepository;
} // namespace tarvex::competition

namespace tarvex::range
{

class CompSession;
class ControllerService;
class RangeDashboardPresenter;

// The dashboard's short flows on one lane or on all of them in a competition relay: a late
// shooter on an empty lane, Did Not Finish, and every lane to the match or back to sighting. Each
// asks first where the answer matters and ends silently once the dashboard is no longer shown.
class LaneActionFlows : public QObject
{
    Q_OBJECT

public:
    struct Parts : DashboardFlowParts {
        std::shared_ptr<competition::CompetitionRepository> competition;
        std::function<void(const QString& text, const QColor& colour, int durationMs)> notice;
        // Microseconds for the lanes' clocks; the lanes' own clock when empty.
        std::function<qint64()> clockUs;
    };

    explicit LaneActionFlows(Parts parts, QObject* parent = nullptr);

    QCoro::Task<> lateJoin(int lane);
    QCoro::Task<> markDnf(int lane);
    // "MATCH" or "SIGHTER".
    QCoro::Task<> allLanesToPhase(QString phase);

private:
    bool shown() const;
    void notice(const QString& text, const QColor& colour) const;

    Parts m_parts;
    QPointer<QWidget> m_screen;
};

} // namespace tarvex::range
