#pragma once

namespace tarvex::shell
{
class ServiceLocator;
struct CloudOptions;
} // namespace tarvex::shell

namespace tarvex::accounts
{

// The account services in the registry: the link service always; the sign-in service, the cloud
// stores, the sync and its coordinator only when the cloud backend started and names every account
// peer. Fills the shell's account sync slots (session completion, start-up) when they exist.
void registerAccountServices(shell::ServiceLocator& locator);

struct AuthEndpoints;
// The sign-in peers named by the deployment's cloud options.
AuthEndpoints authEndpointsFrom(const shell::CloudOptions& options);

} // namespace tarvex::accounts
