/*
 * Names a final's event and title, and passes the finals list on to the setup, connection and live
 * control screens through the slots of FinalsScreens. A filled slot is awaited and its answer
 * returned; otherwise a placeholder page is pushed and the answer is the one for leaving.
 */
#include "range/finals_ui/finals_screens.h"

#include "range/competition_ui/competition_ui_support.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/snack_bar_messenger.h"

namespace tarvex::range::finals_ui
{

QString eventLabel(training::EventType event)
{
    return training::eventFullName(event);
}

training::EventType finalsEventOf(const QString& weapon)
{
    // A stored name that does not parse falls back to air pistol, so callers get a usable event
    // for any text.
    return training::tryFromStoredName<training::EventType>(weapon).value_or(
        training::EventType::airPistol10m);
}

QString finalTitle(const QString& weapon)
{
    return eventLabel(finalsEventOf(weapon)) + QStringLiteral(" Final");
}

QCoro::Task<std::optional<finals::Final>> openFinalsSetup(const FinalsScreens* screens, QWidget* context,
    competition::Competition competition, training::EventType event, std::optional<finals::Final> existing)
{
    // The register is optional as a whole and slot by slot, so both are tested before the call.
    if (screens && screens->setup) {
        co_return co_await screens->setup(context, std::move(competition), event, std::move(existing));
    }
    co_await range::contest::pushAndWait(context, new shell::NotAvailablePage(QStringLiteral("Finals setup")));
    // Once the placeholder is closed, the caller sees the same answer as when the officer left
    // without confirming.
    co_return std::nullopt;
}

QCoro::Task<bool> openFinalsConnect(const FinalsScreens* screens, QWidget* context, QList<int> lanes, QString title)
{
    if (screens && screens->connect) {
        co_return co_await screens->connect(context, std::move(lanes), std::move(title));
    }
    co_await range::contest::pushAndWait(
        context, new shell::NotAvailablePage(QStringLiteral("Finals target connection")));
    // False keeps the caller from going on as if the targets had been accepted.
    co_return false;
}

QCoro::Task<> openFinalsLiveControl(const FinalsScreens* screens, QWidget* context, QString title)
{
    if (screens && screens->liveControl) {
        co_await screens->liveControl(context, std::move(title));
        co_return;
    }
    co_await range::contest::pushAndWait(
        context, new shell::NotAvailablePage(QStringLiteral("Finals live control")));
}

} // namespace tarvex::range::finals_ui
