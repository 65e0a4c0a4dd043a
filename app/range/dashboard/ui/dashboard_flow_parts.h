#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace tarvex::range
{

class CompSession;
struct CompetitionDashboardPages;
class ControllerService;
class RangeDashboardPresenter;

// What the dashboard's relay prompts and lane flows share: the screen they open over, its state,
// the controller and the competition session, and whether the screen is still shown.
struct DashboardFlowParts {
    QWidget* screen = nullptr;
    RangeDashboardPresenter* presenter = nullptr;
    std::shared_ptr<ControllerService> controller;
    std::shared_ptr<CompSession> compSession;
    std::function<bool()> shown;
    // The pages other modules bring (next relay, shooter picker, relay results); none: each is
    // the not-available page.
    const CompetitionDashboardPages* pages = nullptr;
};

} // namespace tarvex::range
