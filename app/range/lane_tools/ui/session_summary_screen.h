#pragma once

#include "range/controller/lane_state.h"
#include "shell/range_type.h"

#include <QDateTime>
#include <QWidget>

class QHBoxLayout;

#include <QCoroTask>

#include <functional>
#include <memory>

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::range
{

class ControllerService;
class LaneManager;

// SESSION RESULTS: the ranked lanes of a finished practice, their exports, and the ways on: a new
// session on the same range or leaving range operations. It draws the lanes once, as they stand.
class SessionSummaryScreen : public QWidget
{
    Q_OBJECT

public:
    struct Services {
        std::shared_ptr<ControllerService> controller;
        std::shared_ptr<LaneManager> lanes;
        std::shared_ptr<shell::SystemActions> actions;
        // The current time (the wall clock when empty).
        std::function<QDateTime()> clock;
        // Ends a competition the range was in before the screen leaves range operations.
        std::function<QCoro::Task<>()> leaveCompetitionMode;
    };

    explicit SessionSummaryScreen(Services services, QWidget* parent = nullptr);

    // "10m Range Practice 2026-03-14", or "Practice 2026-03-14" without a range type.
    QString sessionTitle() const;

    void exportScoresheets();
    void exportLeaderboard();
    void exportCsv();
    void startNewSession();
    QCoro::Task<> exitRangeOperations();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QDateTime now() const;
    std::optional<shell::RangeType> rangeType() const;
    QWidget* buildHeader(int participants);
    QWidget* buildResultCard(const LaneState& lane, int rank);
    // The lanes to export, or "No lanes to export"; a failure shows the text and the error.
    void runExport(const QString& failure,
        const std::function<void(const QList<LaneState>&, shell::SystemActions&)>& exporter);

    Services m_services;
    QHBoxLayout* m_tiles = nullptr;
};

} // namespace tarvex::range
