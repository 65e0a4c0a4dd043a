/*
 * Pairs a focus source with a reader for a player, falling back to the base class when no sources
 * are given.
 */
#include "analysis/biometric_sources.h"

namespace tarvex::analysis
{

BiometricSources::Pair BiometricSources::forPlayer(const QString&)
{
    return { std::make_shared<BiometricFocusSource>(), std::make_shared<BiometricDataReader>() };
}

BiometricSources::Pair BiometricSources::forPlayerOf(
    const std::shared_ptr<BiometricSources>& sources, const QString& playerId)
{
    if (sources) {
        return sources->forPlayer(playerId);
    }
    // The temporary may go at once, because the pair owns its two objects.
    return BiometricSources().forPlayer(playerId);
}

} // namespace tarvex::analysis
