/*
 * Keeps one process-wide set of tab builders, empty until assigned.
 */
#include "players/ui/club_workspace_tabs.h"

namespace tarvex::players
{

ClubWorkspaceTabs& clubWorkspaceTabs()
{
    static ClubWorkspaceTabs tabs;
    return tabs;
}

} // namespace tarvex::players
