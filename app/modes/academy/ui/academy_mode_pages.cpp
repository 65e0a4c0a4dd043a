#include "modes/academy/ui/academy_mode_pages.h"

#include "modes/academy/academy_modes.h"
#include "players/ui/player_pages.h"
#include "shell/ui/not_available_page.h"

namespace tarvex::academy
{

QWidget* academyModePageFor(
    const players::PlayerPages* pages, const QString& modeKey, const players::Player& player)
{
    const std::optional<AcademyModeEntry> entry
        = academyModeEntry(modeKey, players::primaryEventType(player), AcademyHost::desktop);
    if (!entry) {
        return nullptr;
    }
    if (pages != nullptr) {
        const auto& builders = pages->home.academyModePages;
        if (const auto found = builders.constFind(modeKey); found != builders.constEnd() && *found) {
            if (QWidget* page = (*found)(player)) {
                return page;
            }
        }
    }
    return new shell::NotAvailablePage(entry->title);
}

} // namespace tarvex::academy
