#pragma once

namespace tarvex::shell
{
class ServiceLocator;
struct CloudOptions;
struct ProcessHooks;
} // namespace tarvex::shell

namespace tarvex::accounts
{

// The account link service in the registry, whether or not the cloud backend started.
void registerAccountServices(shell::ServiceLocator& locator);

// The registry's cloud block: the sign-in service, the cloud stores, the sync and its coordinator,
// run only when the cloud backend started. Throws when the cloud options leave out an account peer
// (the registry logs it and keeps what came before). Fills the hooks' account sync steps (session
// completion, start-up, the tied player's removal) when they exist, and empties them otherwise. The
// hooks reach into the registry, so they must not outlive it.
void registerAccountCloudServices(shell::ServiceLocator& locator, shell::ProcessHooks& hooks);

struct AuthEndpoints;
// The sign-in peers named by the deployment's cloud options.
AuthEndpoints authEndpointsFrom(const shell::CloudOptions& options);

} // namespace tarvex::accounts
