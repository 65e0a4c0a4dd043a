#include "analysis/biometric_sources.h"

#include "shell/service_locator.h"

namespace tarvex::analysis
{

BiometricSources::Pair BiometricSources::forPlayer(const QString&)
{
    return { std::make_shared<BiometricFocusSource>(), std::make_shared<BiometricDataReader>() };
}

BiometricSources::Pair BiometricSources::lookup(const QString& playerId)
{
    auto& locator = shell::ServiceLocator::instance();
    if (locator.isRegistered<BiometricSources>()) {
        return locator.lookup<BiometricSources>()->forPlayer(playerId);
    }
    return BiometricSources().forPlayer(playerId);
}

} // namespace tarvex::analysis
