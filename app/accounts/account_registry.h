#pragma once

namespace tarvex::shell
{
class ServiceLocator;
struct CloudOptions;
struct ProcessHooks;
} // namespace tarvex::shell

namespace tarvex::accounts
{

// The account services in the registry: the link service always; the sign-in service, the cloud
// stores, the sync and its coordinator only when the cloud backend started and names every account
// peer. Fills the hooks' account sync steps (session completion, start-up, the tied player's
// removal) when they exist, and empties them otherwise. The hooks reach into the registry, so
// they must not outlive it.
void registerAccountServices(shell::ServiceLocator& locator, shell::ProcessHooks& hooks);

struct AuthEndpoints;
// The sign-in peers named by the deployment's cloud options.
AuthEndpoints authEndpointsFrom(const shell::CloudOptions& options);

} // namespace tarvex::accounts
