#pragma once

#include "range/dashboard/ui/dashboard_operations.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/display_link/tests/display_link_fixture.h"
#include "shell/ui/navigator.h"

#include <memory>

namespace tarvex::range::test
{

template <typename T> std::shared_ptr<T> lentToDashboard(T* object)
{
    return std::shared_ptr<T>(object, [](T*) {});
}

// The real controller and display link on loopback, and the dashboard over them on a shown navigator.
struct OperationsDashboardRig {
    DisplayLinkFixture f;
    shell::Navigator navigator;
    RangeDashboardScreen* screen = nullptr;

    explicit OperationsDashboardRig(QSize size = QSize(1280, 800), int testShotWindowMs = 6000)
        : m_testShotWindowMs(testShotWindowMs)
    {
        navigator.resize(size);
        navigator.show();
    }

    // Lanes added beforehand show in the grid from the start.
    void open()
    {
        DashboardServices services;
        services.controller = lentToDashboard(f.controller.get());
        services.lanes = lentToDashboard(&f.lanes);
        services.health = lentToDashboard(&f.health);
        RangeDashboardScreen::Options options;
        options.displayLink = f.link.get();
        options.testShotWindowMs = m_testShotWindowMs;
        screen = new RangeDashboardScreen(services, options);
        navigator.push(screen);
    }

    DashboardOperations& operations() { return *screen->operations(); }

private:
    int m_testShotWindowMs = 6000;
};

} // namespace tarvex::range::test
