#pragma once

#include "range/controller/lane_state.h"
#include "range/lane_tools/quick_start_matrix_model.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

class QWidget;

namespace tarvex::players
{
class PlayerRepository;
} // namespace tarvex::players

namespace tarvex::range
{

class ControllerService;
class PracticeGroupService;
class PracticeLiveSync;
class PracticeTemplateService;
class RangeDashboardPresenter;

// The dashboard's Quick Start of the chosen lanes: the matrix on a large window, the compact dialog
// on a small one, each lane started through the dashboard's own start; then, in practice mode, the
// group session published live until the range stops.
class QuickStartFlow : public QObject
{
    Q_OBJECT

public:
    struct Parts {
        RangeDashboardPresenter* presenter = nullptr;
        std::shared_ptr<ControllerService> controller;
        std::shared_ptr<players::PlayerRepository> players;
        std::shared_ptr<PracticeGroupService> squads;
        std::shared_ptr<PracticeTemplateService> templates;
        std::shared_ptr<PracticeLiveSync> liveSync;
        std::function<bool()> shown;
        std::function<void(const QString& text, const QColor& colour, int durationMs)> notice;
    };

    QuickStartFlow(Parts parts, QWidget* screen);

    QCoro::Task<> quickStartTargetLanes();
    QCoro::Task<> startLanesFromMatrix(MatrixStarts starts);
    QCoro::Task<> startPracticeLiveSync(int laneCount);
    QCoro::Task<> stopPracticeLiveSync();

    // The compact dialog over context: each chosen lane assigned through the controller and
    // started through the presenter's start.
    static QCoro::Task<> runCompactDialog(QWidget* context, RangeDashboardPresenter* presenter,
        players::PlayerRepository* players, QList<LaneState> lanes);

private:
    Parts m_parts;
    QPointer<QWidget> m_screen;
};

} // namespace tarvex::range
