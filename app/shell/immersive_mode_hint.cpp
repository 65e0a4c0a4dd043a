/*
 * Shows a one-time hint through callbacks supplied by the caller, with a stored flag deciding
 * whether it is still due.
 */
#include "shell/immersive_mode_hint.h"

#include "platform/preference_store.h"

namespace tarvex::shell
{

QString immersiveModeHintText()
{
    return QStringLiteral("Bars hidden  -  swipe down or tap Focus button to cycle");
}

void showImmersiveModeHintOnce(PreferenceStore& store, const std::function<bool()>& screenShown,
    const std::function<void(const QString& text, int durationMs)>& show)
{
    const QString key = QLatin1String(immersiveModeTooltipShownKey);
    // A screen that is no longer shown leaves the flag unset, so a later call can still show the
    // hint.
    if (store.getBool(key, false) || !screenShown()) {
        return;
    }
    show(immersiveModeHintText(), immersiveModeHintDurationMs);
    store.setBool(key, true);
}

} // namespace tarvex::shell
