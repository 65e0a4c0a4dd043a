#pragma once

#include <QString>
#include <functional>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::shell
{

// Machine-local: whether the solo screen has shown its bars-hidden hint.
inline constexpr auto immersiveModeTooltipShownKey = "immersive_mode_tooltip_shown";
inline constexpr int immersiveModeHintDurationMs = 4000;
QString immersiveModeHintText();

// Called each time the solo screen hides its bars. The first time on this
// machine, and only while the screen is still shown, hands the hint to show
// and remembers that it was shown.
void showImmersiveModeHintOnce(PreferenceStore& store, const std::function<bool()>& screenShown,
    const std::function<void(const QString& text, int durationMs)>& show);

} // namespace tarvex::shell
