#pragma once

#include "range_simulation_app.h"

#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/dashboard/ui/range_dashboard_screen.h"

#include <QAbstractButton>

namespace tarvex::test
{

// The range door's first use, the dashboard, chosen from the start screen; null when it is not shown.
inline range::RangeDashboardScreen* openRangeDashboard(AppWindow& app, shell::Navigator* nav)
{
    if (!openRangeUseChoice(app, nav)) {
        return nullptr;
    }
    static_cast<shell::RangeUseChooser*>(nav->top())->cards().at(0)->activate();
    range::RangeDashboardScreen* dashboard = nullptr;
    waitUntil([&] { return (dashboard = qobject_cast<range::RangeDashboardScreen*>(nav->top())) != nullptr; });
    return dashboard;
}

// The bar remakes its buttons when the window's width changes: ask again after a resize.
inline QAbstractButton* playersButton(range::RangeDashboardScreen* dashboard)
{
    return qobject_cast<QAbstractButton*>(dashboard->appBar()->control(range::AppBarControl::players));
}

// The dashboard's PLAYERS button pressed: its panel once shown, or null.
inline QWidget* openPlayersPanel(AppWindow& app, range::RangeDashboardScreen* dashboard)
{
    QAbstractButton* players = nullptr;
    if (!waitUntil([&] { return (players = playersButton(dashboard)) != nullptr && players->isVisible(); })) {
        return nullptr;
    }
    QTest::mouseClick(players, Qt::LeftButton);
    QWidget* panel = nullptr;
    const bool shown = waitUntil([&] {
        panel = app.window.findChild<QWidget*>(QStringLiteral("playerPickerPanel"));
        return panel != nullptr && panel->isVisible();
    });
    return shown ? panel : nullptr;
}

} // namespace tarvex::test
