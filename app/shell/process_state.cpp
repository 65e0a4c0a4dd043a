#include "shell/process_state.h"

namespace tarvex::shell
{

namespace
{

struct ProcessValues {
    bool controllerActive = false;
    std::function<void()> onControllerActivated;
    AfterSessionCompleted afterSessionCompleted;
    AccountSessionPush accountSessionPush;
    std::function<void()> startupAccountSync;
    TiedPlayerRemoval tiedPlayerRemoval;
    bool finalsLdStandingsEnabled = true;
    int finalsChampionHoldSeconds = 6;
};

ProcessValues& values()
{
    static ProcessValues instance;
    return instance;
}

} // namespace

bool controllerActive()
{
    return values().controllerActive;
}

void setControllerActive(bool active)
{
    const bool starting = active && !values().controllerActive;
    values().controllerActive = active;
    if (starting && values().onControllerActivated) {
        values().onControllerActivated();
    }
}

void setOnControllerActivated(std::function<void()> slot)
{
    values().onControllerActivated = std::move(slot);
}

const AfterSessionCompleted& afterSessionCompleted()
{
    return values().afterSessionCompleted;
}

void setAfterSessionCompleted(AfterSessionCompleted slot)
{
    values().afterSessionCompleted = std::move(slot);
}

const AccountSessionPush& accountSessionPush()
{
    return values().accountSessionPush;
}

void setAccountSessionPush(AccountSessionPush slot)
{
    values().accountSessionPush = std::move(slot);
}

const std::function<void()>& startupAccountSync()
{
    return values().startupAccountSync;
}

void setStartupAccountSync(std::function<void()> slot)
{
    values().startupAccountSync = std::move(slot);
}

const TiedPlayerRemoval& tiedPlayerRemoval()
{
    return values().tiedPlayerRemoval;
}

void setTiedPlayerRemoval(TiedPlayerRemoval slot)
{
    values().tiedPlayerRemoval = std::move(slot);
}

bool finalsLdStandingsEnabled()
{
    return values().finalsLdStandingsEnabled;
}

void setFinalsLdStandingsEnabled(bool enabled)
{
    values().finalsLdStandingsEnabled = enabled;
}

int finalsChampionHoldSeconds()
{
    return values().finalsChampionHoldSeconds;
}

void setFinalsChampionHoldSeconds(int seconds)
{
    values().finalsChampionHoldSeconds = seconds;
}

} // namespace tarvex::shell
