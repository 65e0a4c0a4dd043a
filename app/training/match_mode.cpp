/*
 * Tells finals modes from the others and reads a mode from its bare name.
 */
#include "training/match_mode.h"

namespace tarvex::training
{

bool isFinalsMode(MatchMode mode)
{
    return mode == MatchMode::finals || mode == MatchMode::txFinalsComp || mode == MatchMode::shadowFinals;
}

MatchMode matchModeFromName(QStringView name)
{
    // An unknown name becomes match60 here, not the practice fallback that StoredNames declares.
    return tryFromValueName<MatchMode>(name).value_or(MatchMode::match60);
}

} // namespace tarvex::training
