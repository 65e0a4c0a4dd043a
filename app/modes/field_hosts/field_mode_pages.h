#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::lane_display
{
class LaneModeViews;
} // namespace tarvex::lane_display

namespace tarvex::field
{

struct FieldModePresenter;

// Puts the field pages (result pages and the TX Finals standings) into the desktop field modes'
// presenter; the lane's result pages, among the lane's mode views, share through the locator's
// actions when a result is shown.
void installFieldModePages(
    shell::ServiceLocator& locator, lane_display::LaneModeViews& views, FieldModePresenter& presenter);

} // namespace tarvex::field
