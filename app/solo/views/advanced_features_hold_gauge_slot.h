#pragma once

#include <functional>

class QAbstractButton;
class QWidget;

namespace tarvex::shell
{
class AdvancedFeaturesService;
}

namespace tarvex::solo
{

// The title bar's lightbulb button, whose long press holds towards the advanced features' unlock;
// the Academy puts its gauge in at start, the solo module never links it. Unset, the bar has none.
// size: the bar's icon edge; unlocked: what a long press does once the features are unlocked;
// service: the screen's unlock service (null: never unlocked, and a finished hold opens nothing).
using AdvancedFeaturesGaugeFactory = std::function<QAbstractButton*(QWidget* screen, int size,
    std::function<void()> unlocked, shell::AdvancedFeaturesService* service, QWidget* parent)>;

void setAdvancedFeaturesGaugeFactory(AdvancedFeaturesGaugeFactory factory);
const AdvancedFeaturesGaugeFactory& advancedFeaturesGaugeFactory();

} // namespace tarvex::solo
