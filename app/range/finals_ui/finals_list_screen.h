#pragma once

#include "competition/competition_records.h"
#include "competition/finals/finals_records.h"
#include "training/event_type.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::shell
{
class ServiceLocator;
struct RoleScreens;
}

class QProgressBar;
class QVBoxLayout;

namespace tarvex::range
{
struct CompetitionDashboardPages;
}

namespace tarvex::range::contest
{
class CompetitionTitleBar;
struct CompetitionScreens;
}

namespace tarvex::finals
{
class FinalsRepository;
class FinalsSessionService;
} // namespace tarvex::finals

namespace tarvex::range::finals_ui
{

struct FinalsScreens;

struct FinalsListServices {
    std::shared_ptr<finals::FinalsRepository> repository;
    // None: nothing can be started or resumed.
    std::shared_ptr<finals::FinalsSessionService> session;
    // The lanes whose targets are connected now.
    std::function<QList<int>()> connectedLanes;
    // The setup, connection, live control and PDF steps; none: each is not available.
    const FinalsScreens* screens = nullptr;

    static FinalsListServices registered(shell::ServiceLocator& locator, const FinalsScreens* screens = nullptr);
};

struct FinalMenuEntry {
    QString value;
    QString label;
    bool destructive = false;
    bool operator==(const FinalMenuEntry&) const = default;
};

// The menu of a final's card: the PDFs and the lock for a complete final, the delete for an
// unlocked one.
QList<FinalMenuEntry> finalMenuEntries(const finals::Final& final);
// "Not created", or "Status: running" with "  ·  🔒 Locked" for a locked final.
QString finalStatusLine(const std::optional<finals::Final>& final);

// The finals of one competition: an air pistol and an air rifle card, each created, set up, started
// or resumed from here, with the PDFs, the lock and the delete in its menu.
class FinalsListScreen : public QWidget
{
    Q_OBJECT

public:
    FinalsListScreen(
        FinalsListServices services, competition::Competition competition, QWidget* parent = nullptr);

    QCoro::Task<> load();
    QCoro::Task<> create(training::EventType event);
    QCoro::Task<> open(finals::Final final);
    QCoro::Task<> chooseMenu(finals::Final final, QString value);

    bool isLoading() const { return m_loading; }
    const QList<finals::Final>& finals() const { return m_finals; }
    // The card's final: the first one created for that event.
    std::optional<finals::Final> finalFor(training::EventType event) const;
    const competition::Competition& competition() const { return m_competition; }

private:
    QCoro::Task<> afterSetup(std::optional<finals::Final> made);
    QCoro::Task<bool> confirmTargets(finals::Final final);
    void rebuild();
    QWidget* makeCard(training::EventType event);

    FinalsListServices m_services;
    competition::Competition m_competition;
    QList<finals::Final> m_finals;
    bool m_loading = true;
    range::contest::CompetitionTitleBar* m_bar;
    QProgressBar* m_spinner;
    QWidget* m_body;
    QVBoxLayout* m_cards;
};

// The range dashboard's "Practice Finals": the practice home, made or topped up, then its finals list
// over context while context is still shown.
QCoro::Task<> openPracticeFinals(shell::ServiceLocator& locator, const FinalsScreens& screens, QWidget* context);

// Puts the finals list into the competition screens and the range dashboard, and its steps into
// finals, which the finals lists are handed; the three outlive every screen built from them.
void registerFinalsScreens(shell::RoleScreens& roles, shell::ServiceLocator& locator,
    range::contest::CompetitionScreens& competitionScreens, FinalsScreens& finals,
    range::CompetitionDashboardPages& dashboardPages);

} // namespace tarvex::range::finals_ui
