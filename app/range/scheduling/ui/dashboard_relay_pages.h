#pragma once

namespace tarvex::competition
{

// Puts the next-relay view and the shooter picker into the competition dashboard's page slots.
void registerDashboardRelayPages();

} // namespace tarvex::competition
