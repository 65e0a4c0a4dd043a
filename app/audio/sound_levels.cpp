#include "audio/sound_levels.h"

#include <QtGlobal>

namespace tarvex::audio
{

namespace
{

double volumeOfIndex(int index)
{
    switch (index) {
    case 1:
        return 0.5;
    case 2:
        return 1.0;
    default:
        return 0.0;
    }
}

} // namespace

double volumeOf(ShotFxLevel level)
{
    return volumeOfIndex(static_cast<int>(level));
}

double volumeOf(CrowdFxLevel level)
{
    return volumeOfIndex(static_cast<int>(level));
}

bool runningUnderTestHarness()
{
#ifdef TARVEX_WITH_TEST_HARNESS
    return qEnvironmentVariableIsSet("TARVEX_TEST_HARNESS");
#else
    // A shipped build plays its sounds whatever its environment says.
    return false;
#endif
}

} // namespace tarvex::audio
