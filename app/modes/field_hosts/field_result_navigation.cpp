#include "modes/field_hosts/field_result_navigation.h"

#include "modes/ui/historical/lobbies/lobby_history_pages.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "solo/screen/home_screen_controller.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tarvex::field
{

namespace
{

QWidget* shootingScreenOf(solo::HomeScreenController& screen)
{
    return qobject_cast<QWidget*>(screen.parent());
}

} // namespace

std::function<void()> fieldHistoryAction(
    solo::HomeScreenController& screen, training::MatchMode mode, const std::optional<QString>& playerId)
{
    QWidget* shooting = shootingScreenOf(screen);
    if (!playerId || shooting == nullptr) {
        return {};
    }
    QPointer<shell::Navigator> navigator(shell::Navigator::of(shooting));
    const QString id = *playerId;
    return [navigator, mode, id] {
        if (navigator) {
            navigator->push(historical::lobbyHistoryPageFor(mode, id));
        }
    };
}

void openFieldResultPage(solo::HomeScreenController& screen, QWidget* page, const QString& missingTitle,
    std::function<void()> resetEngine)
{
    QWidget* shooting = shootingScreenOf(screen);
    shell::Navigator* navigator = shooting ? shell::Navigator::of(shooting) : nullptr;
    if (navigator == nullptr) {
        delete page;
        if (resetEngine) {
            resetEngine();
        }
        return;
    }
    if (page == nullptr) {
        page = new shell::NotAvailablePage(missingTitle);
    }
    QPointer<QWidget> heldShooting(shooting);
    QPointer<shell::Navigator> heldNavigator(navigator);
    QObject::connect(page, &QObject::destroyed, navigator, [heldShooting, heldNavigator, resetEngine] {
        if (resetEngine) {
            resetEngine();
        }
        // The navigator is still taking the result page off; the shooting screen goes after it.
        QTimer::singleShot(0, heldNavigator.data(), [heldShooting, heldNavigator] {
            if (heldShooting && heldNavigator && heldNavigator->top() == heldShooting.data()) {
                heldNavigator->pop();
            }
        });
    });
    navigator->push(page);
}

} // namespace tarvex::field
