#pragma once

#include "players/ui/athlete_club_card_slot.h"
#include "players/ui/club_workspace_tabs.h"
#include "players/ui/solo_home_screens.h"

namespace tarvex::players
{

// What the player screens open and show that modules above this one build: the solo home's
// pages, the profile's club card and the hub's club tabs. The application owns one and hands it
// to the registrations that fill it and to the screens that read it, so it outlives every such
// screen; a screen handed none opens the not-yet pages and shows no club card.
struct PlayerPages {
    ui::SoloHomeScreens home;
    AthleteClubCardBuilder clubCard;
    ClubWorkspaceTabs clubTabs;
};

} // namespace tarvex::players
