#pragma once

#include "range/controller/lane_state.h"
#include "range/lane_tools/practice_progress_service.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

class QWidget;

namespace tarvex::shell
{
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::range
{

class ControllerService;
struct CompetitionDashboardPages;
class LaneManager;
class RangeDashboardPresenter;

// How the dashboard's range session ends: the practice range's finish summary and its practice
// finals, the return home that ends the range session, and the typed-out exit from competition mode.
class DashboardFinishFlows : public QObject
{
    Q_OBJECT

public:
    struct Parts {
        RangeDashboardPresenter* presenter = nullptr;
        std::shared_ptr<ControllerService> controller;
        std::shared_ptr<LaneManager> lanes;
        // The share sheet of the practice documents (the application's when empty).
        std::shared_ptr<shell::SystemActions> actions;
        // Ends the range session and the competition mode; nothing to end when empty.
        std::function<QCoro::Task<>()> leaveCompetitionMode;
        std::function<void(const QString& title)> notAvailable;
        std::function<bool()> shown;
        // Where "Practice Finals" opens; none: the not-available page.
        const CompetitionDashboardPages* pages = nullptr;
    };

    DashboardFinishFlows(Parts parts, QWidget* screen);

    QCoro::Task<> runHomeFlow();
    QCoro::Task<> runExitCompetitionFlow();
    void showPracticeFinish(const QList<LaneState>& finished, const QList<PersonalRecordEntry>& records);
    void openPracticeFinals();

private:
    Parts m_parts;
    QPointer<QWidget> m_screen;
};

} // namespace tarvex::range
