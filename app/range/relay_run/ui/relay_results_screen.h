#pragma once

#include "range/relay_run/relay_results_flow.h"

#include <QWidget>

#include <memory>

class QLabel;
class QTabBar;
class QVBoxLayout;

namespace tarvex::shell
{
class ServiceLocator;
class SystemActions;
}

namespace tarvex::range::contest
{

class CompetitionTitleBar;
struct CompetitionScreens;

// The results between two relays (log tag RelayResults): this relay and the combined event table,
// the next relay and its lanes, LOAD RELAY or FINISH EVENT, and the exports.
class RelayResultsScreen : public QWidget
{
    Q_OBJECT

public:
    // The exports' share sheet is the actions' (none: the desktop's own); the next relay's wizard
    // opens the competition pages of screens.
    explicit RelayResultsScreen(RelayResultsServices services, std::shared_ptr<shell::SystemActions> actions = nullptr,
        const CompetitionScreens* screens = nullptr, QWidget* parent = nullptr);
    ~RelayResultsScreen() override;

    RelayResultsFlow& flow() { return *m_flow; }
    CompetitionTitleBar* titleBar() const { return m_bar; }
    int currentTab() const;
    void setCurrentTab(int tab);

    static RelayResultsServices registeredServices(shell::ServiceLocator& locator);

private:
    void redraw();
    QWidget* buildTable(const QList<Json>& rows, bool combined);
    RelayResultsPrompts prompts();

    std::shared_ptr<shell::SystemActions> m_actions;
    const CompetitionScreens* m_screens = nullptr;
    std::unique_ptr<RelayResultsFlow> m_flow;
    CompetitionTitleBar* m_bar = nullptr;
    QTabBar* m_tabs = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QWidget* m_body = nullptr;
    bool m_leaving = false;
};

QWidget* buildRelayResultsScreen(shell::ServiceLocator& locator, const CompetitionScreens* screens);

} // namespace tarvex::range::contest
