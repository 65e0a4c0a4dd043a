/*
 * Stores whether the controller is locked as one boolean preference that is present only while the
 * lock is on, so a store without the key reads as not locked.
 */
#include "shell/controller_lock.h"

#include "platform/preference_store.h"

namespace tarvex::shell
{

namespace
{

const QString kControllerLockedKey = QStringLiteral("controller_locked");

} // namespace

void setControllerLocked(PreferenceStore& preferences, bool locked)
{
    if (locked) {
        preferences.setBool(kControllerLockedKey, true);
    } else {
        preferences.remove(kControllerLockedKey);
    }
    preferences.sync();
}

bool isControllerLocked(const PreferenceStore& preferences)
{
    return preferences.getBool(kControllerLockedKey, false);
}

} // namespace tarvex::shell
