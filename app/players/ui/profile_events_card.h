#pragma once

#include "players/player.h"
#include "players/player_event.h"
#include "players/ui/profile_services.h"
#include "training/event_type.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

namespace tarvex::players
{

// Every event in declared order that the player has no record for.
QList<training::EventType> addableEvents(const Player& player);

// "Events": one row per event record of the player with its statistics, or the legacy row of its
// primary event; "Add" adds a record for another event.
class ProfileEventsCard : public QWidget
{
    Q_OBJECT

public:
    ProfileEventsCard(const Player& player, ProfileServices services, QWidget* parent = nullptr);

    // "Add": the snack bar when nothing is left, else the dialog.
    QCoro::Task<> addEvent();

Q_SIGNALS:
    // The player's records as read again after an addition.
    void eventsChanged(QList<players::PlayerEvent> events);

private:
    Player m_player;
    ProfileServices m_services;
};

} // namespace tarvex::players
