/*
 * Declares the screen that holds a relay's lane plan in memory between loading and saving it.
 */
#pragma once

#include "range/scheduling/shooter_picker_filter.h"
#include "range/competition_ui/competition_ui_support.h"

#include <QCoroTask>
#include <QList>
#include <QMap>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace tarvex::range::contest
{

// "Assign Relay <R>": the shooters on the lanes whose targets are connected, saved as the
// relay's roster on those lanes.
class AssignRelayScreen : public CompetitionResultScreen
{
    Q_OBJECT

public:
    AssignRelayScreen(CompetitionUiServices services, competition::Competition competition, competition::RelayGroup group, competition::Relay relay,
        QList<int> lanes, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    const QMap<int, competition::MovableShooter>& laneShooters() const { return m_laneShooters; }
    // The shooters offered for the lane: its own and those on no lane.
    ShooterPickerInputs candidatesFor(int lane) const;

    QCoro::Task<> loadAssignRelay();
    QCoro::Task<> pickShooterForLane(int lane);
    void clearLane(int lane);
    QCoro::Task<> saveRelayLanes();

Q_SIGNALS:
    void loaded();

private:
    void redraw();

    CompetitionUiServices m_services;
    competition::Competition m_competition;
    competition::RelayGroup m_group;
    competition::Relay m_relay;
    QList<int> m_lanes;
    // Starts true so that the first draw shows the loading page; loadAssignRelay clears it once
    // its data is in place.
    bool m_loading = true;
    bool m_saving = false;
    bool m_picking = false;
    // The shooters as loaded, including those already on a lane; candidatesFor filters them out
    // for each request.
    QList<competition::MovableShooter> m_available;
    QHash<QString, QList<training::EventType>> m_eventTypesByPlayer;
    QHash<QString, QSet<competition::RuleSet>> m_ruleSetsByPlayer;
    // Keyed by lane number, and a free lane has no entry. It holds the same keys as m_laneEvents,
    // so code that inserts or removes a lane here must do so there as well.
    QMap<int, competition::MovableShooter> m_laneShooters;
    QMap<int, std::optional<training::EventType>> m_laneEvents;
    QStackedWidget* m_body = nullptr;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_columnLayout = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace tarvex::range::contest
