/*
 * Stands in for the live publishing control and the practice settings cache in tests. The setters
 * write the same public fields that the getters read back, so a test can prepare a state directly
 * or check what the code under test left there.
 */
#pragma once

#include "shell/live_publishing_control.h"
#include "shell/practice_settings_cache.h"

namespace tarvex::shell::test
{

// The cloud push service's settings as plain fields, with the calls counted.
class FakeLivePublishing : public LivePublishingControl
{
public:
    bool enabled = false;
    std::optional<QString> url;
    std::optional<QString> token;
    int queued = 0;
    int configureCalls = 0;
    int enableCalls = 0;

    // The flag alone is not enough: with enabled true and url unset or empty this still answers
    // false.
    bool isLivePublishingEnabled() const override { return enabled && url && !url->isEmpty(); }
    std::optional<QString> baseUrl() const override { return url; }
    std::optional<QString> authToken() const override { return token; }
    int queuedWriteCount() const override { return queued; }

    void configureLivePublishing(const QString& baseUrl, std::optional<QString> authToken) override
    {
        ++configureCalls;
        url = baseUrl;
        token = std::move(authToken);
    }

    void setLivePublishingEnabled(bool on) override
    {
        ++enableCalls;
        enabled = on;
    }
};

class FakePracticeCache : public PracticeSettingsCache
{
public:
    int invalidations = 0;

    void invalidateSettings() override { ++invalidations; }
};

} // namespace tarvex::shell::test
