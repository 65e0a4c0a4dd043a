#pragma once

#include "competition/competition_records.h"
#include "range/scheduling/day_planner.h"

#include "range/competition_ui/competition_ui_support.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::competition
{
class CompetitionRepository;
} // namespace tarvex::competition

namespace tarvex::range
{
struct CompetitionDashboardPages;
} // namespace tarvex::range

namespace tarvex::range::contest
{

// The "Day Planner": the competition days as cards of relay slots, the Quick Schedule, the
// settings, and the actions that store, fill and re-deal the relays.
class DayPlannerScreen : public QWidget
{
    Q_OBJECT

public:
    DayPlannerScreen(CompetitionUiServices services, competition::Competition competition, QWidget* parent = nullptr);

    DayPlanner& planner() { return *m_planner; }

    QCoro::Task<> openQuickSchedule();
    QCoro::Task<> openScheduleSettings();
    QCoro::Task<> saveSchedule();
    QCoro::Task<> autoFillRelays();
    QCoro::Task<> shuffleAllGroups();
    QCoro::Task<> addRelaySlots(int dayIndex);
    QCoro::Task<> releaseOrHideSchedule();
    QCoro::Task<> exportSchedulePdfs(QString kind);

private:
    void rebuild();
    QWidget* dayCard(int dayIndex);
    QWidget* coverageCard();
    void notify(const ScheduleNotice& notice);

    CompetitionUiServices m_services;
    DayPlanner* m_planner = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_board = nullptr;
    QVBoxLayout* m_boardLayout = nullptr;
};

// Puts the scheduling screens into the competition screens and the dashboard's relay pages into
// pages; both outlive every screen built from them.
void registerSchedulingScreens(
    shell::ServiceLocator& locator, CompetitionScreens& screens, range::CompetitionDashboardPages& pages);

} // namespace tarvex::range::contest
