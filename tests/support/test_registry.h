#pragma once

#include "shell/service_locator.h"

namespace tarvex::test
{

// The registry a test runner's tests share, as the application's entry owns its one and hands it
// on: the tests that start the application's services fill it, and their cleanups empty it.
inline shell::ServiceLocator& registry()
{
    static shell::ServiceLocator locator;
    return locator;
}

} // namespace tarvex::test
