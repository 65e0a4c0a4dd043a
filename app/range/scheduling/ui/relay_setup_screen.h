#pragma once

#include "range/scheduling/relay_setup.h"

#include "range/competition_ui/competition_ui_support.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>

class QStackedWidget;
class QVBoxLayout;

namespace tarvex::range::contest
{

// "Relay Setup": the competition's totals and relay groups, the player filters and the creation of
// relay groups dealt at once.
class RelaySetupScreen : public QWidget
{
    Q_OBJECT

public:
    RelaySetupScreen(CompetitionUiServices services, competition::Competition competition, QWidget* parent = nullptr);

    RelaySetup& setup() { return *m_setup; }

    QCoro::Task<> createRelaysFromFilters();
    QCoro::Task<> confirmDeleteRelayGroup(competition::RelayGroup group);

private:
    void rebuild();
    QWidget* totalsCard();
    QWidget* readyCard();
    QWidget* groupCard(const competition::RelayGroup& group);
    QWidget* filtersCard();
    QWidget* creationCard();

    CompetitionUiServices m_services;
    RelaySetup* m_setup = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_columnLayout = nullptr;
};

} // namespace tarvex::range::contest
