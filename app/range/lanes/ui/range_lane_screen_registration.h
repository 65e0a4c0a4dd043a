#pragma once

namespace tarvex::shell
{
class ServiceLocator;
struct RoleScreens;
}

namespace tarvex::range
{

// Puts the range type screen in as the first screen of the range controller role.
void registerRangeLaneScreens(shell::RoleScreens& roles, shell::ServiceLocator& locator);

} // namespace tarvex::range
