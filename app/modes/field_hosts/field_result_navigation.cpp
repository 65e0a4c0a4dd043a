/*
 * Links a field mode's result page to the navigator around the shooting screen. The history action
 * pushes a further page on top, while opening a result also installs a watcher that resets the
 * engine and closes the shooting screen once the result has left the stack. Guarded pointers are
 * used because any of these widgets may go before a callback runs.
 */
#include "modes/field_hosts/field_result_navigation.h"

#include "modes/ui/historical/lobbies/mode_history_hooks.h"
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

std::function<void()> fieldHistoryAction(solo::HomeScreenController& screen, training::MatchMode mode,
    const std::optional<QString>& playerId, const historical::ModeHistoryHooks* history)
{
    QWidget* shooting = shootingScreenOf(screen);
    if (!playerId || shooting == nullptr) {
        return {};
    }
    QPointer<shell::Navigator> navigator(shell::Navigator::of(shooting));
    const QString id = *playerId;
    return [navigator, mode, id, history] {
        if (navigator) {
            navigator->push(historical::lobbyHistoryPageFor(history, mode, id));
        }
    };
}

void openFieldResultPage(solo::HomeScreenController& screen, QWidget* page, const QString& missingTitle,
    std::function<void()> resetEngine)
{
    QWidget* shooting = shootingScreenOf(screen);
    shell::Navigator* navigator = shooting ? shell::Navigator::of(shooting) : nullptr;
    if (navigator == nullptr) {
        // The page is owned here from the call on, so with nowhere to push it, it is deleted and
        // the engine reset at once.
        delete page;
        if (resetEngine) {
            resetEngine();
        }
        return;
    }
    if (page == nullptr) {
        page = new shell::NotAvailablePage(missingTitle);
    }
    // The page the navigator holds: the screen's widget may sit inside it.
    QWidget* onStack = shooting;
    // Climbs to the navigator's direct child, because the later comparison with top() would fail
    // for a widget nested deeper.
    while (onStack != nullptr && onStack->parentWidget() != navigator) {
        onStack = onStack->parentWidget();
    }
    QPointer<QWidget> heldShooting(onStack);
    QPointer<shell::Navigator> heldNavigator(navigator);
    QPointer<QWidget> heldPage(page);
    // The page leaves the stack at its own close; its deletion may come much later.
    auto watch = std::make_shared<QMetaObject::Connection>();
    *watch = QObject::connect(navigator, &shell::Navigator::topChanged, navigator,
        [watch, heldPage, heldShooting, heldNavigator, resetEngine](QWidget*) {
            // A history page pushed above the result also changes the top, but the result is then
            // still on the stack and the engine must keep its state.
            if (heldPage && shell::isOnNavigator(heldPage.data())) {
                return;
            }
            QObject::disconnect(*watch);
            if (resetEngine) {
                resetEngine();
            }
            // Popping waits for the event loop so that the navigator is not changed from inside
            // its own topChanged. The top is compared again then, so another page shown meanwhile
            // stays.
            QTimer::singleShot(0, heldNavigator.data(), [heldShooting, heldNavigator] {
                if (heldShooting && heldNavigator && heldNavigator->top() == heldShooting.data()) {
                    heldNavigator->pop();
                }
            });
        });
    navigator->push(page);
}

} // namespace tarvex::field
