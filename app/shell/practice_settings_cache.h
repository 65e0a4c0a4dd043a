#pragma once

namespace tarvex::shell
{

// A holder of the practice publishing settings read from the app settings
// (the practice live publisher, registered above the shell under this type):
// told to read them again at its next use.
class PracticeSettingsCache
{
public:
    virtual ~PracticeSettingsCache() = default;

    virtual void invalidateSettings() = 0;
};

} // namespace tarvex::shell
