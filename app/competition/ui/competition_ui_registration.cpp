/*
 * Fills the shell's competition list slot with a factory that fetches the registered services
 * whenever it runs.
 */
#include "competition/ui/competition_ui_registration.h"

#include "competition/ui/competition_list_screen.h"
#include "shell/ui/role_screens.h"

namespace tarvex::competition
{

void registerCompetitionScreens()
{
    shell::roleScreens().competitionList
        = [] { return new CompetitionListScreen(CompetitionUiServices::registered()); };
}

} // namespace tarvex::competition
