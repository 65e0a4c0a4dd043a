/*
 * Keeps three settings in one shared object that lasts for the whole process; the getters and
 * setters all reach it through values().
 */
#include "shell/process_state.h"

namespace tarvex::shell
{

namespace
{

struct ProcessValues {
    bool controllerActive = false;
    bool finalsLdStandingsEnabled = true;
    int finalsChampionHoldSeconds = 6;
};

// The object is built on the first call, so even a caller running during static initialisation
// finds the defaults in place.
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
    values().controllerActive = active;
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
