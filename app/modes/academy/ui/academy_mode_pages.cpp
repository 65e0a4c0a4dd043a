#include "modes/academy/ui/academy_mode_pages.h"

#include "modes/academy/academy_modes.h"
#include "shell/ui/not_available_page.h"
#include "players/ui/solo_home_screens.h"

namespace tarvex::academy
{

QWidget* academyModePageFor(const QString& modeKey, const players::Player& player)
{
    const std::optional<AcademyModeEntry> entry
        = academyModeEntry(modeKey, players::primaryEventType(player), AcademyHost::desktop);
    if (!entry) {
        return nullptr;
    }
    const auto& builders = players::ui::soloHomeScreens().academyModePages;
    if (const auto found = builders.constFind(modeKey); found != builders.constEnd() && *found) {
        if (QWidget* page = (*found)(player)) {
            return page;
        }
    }
    return new shell::NotAvailablePage(entry->title);
}

} // namespace tarvex::academy
