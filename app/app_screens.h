#pragma once

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex
{

// Every screen, page and mode host the application shows, put into the registry and the
// modules' slots before the first screen opens: the one list the entry point and the tests that
// walk the whole application share, so both reach the same pages by the same roads.
void registerApplicationScreens(shell::ServiceLocator& locator);

} // namespace tarvex
