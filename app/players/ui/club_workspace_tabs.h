#pragma once

#include <functional>

class QWidget;

namespace tarvex::players
{

// The club screens sit above this module: the club module puts the builders of the hub's "Coaches"
// and "Club" tabs into the player pages when it starts. A missing builder leaves the not-yet page
// in the tab.
struct ClubWorkspaceTabs {
    using Builder = std::function<QWidget*(QWidget* parent)>;

    Builder coaches;
    Builder club;
};

} // namespace tarvex::players
