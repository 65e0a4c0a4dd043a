#pragma once

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::biometrics
{

// The headband service, one for the process, on the radio that makeBleCentral chooses.
void registerBiometricsServices(shell::ServiceLocator& locator);

} // namespace tarvex::biometrics
