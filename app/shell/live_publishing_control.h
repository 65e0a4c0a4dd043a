#pragma once

#include <QString>

#include <optional>

namespace tarvex::shell
{

// What the controller settings dialog reads and sets of the cloud push
// service that publishes live competition results. The service lives above
// the shell and is registered in the service locator under this type too.
class LivePublishingControl
{
public:
    virtual ~LivePublishingControl() = default;

    // Switched on and a base URL set.
    virtual bool isLivePublishingEnabled() const = 0;
    virtual std::optional<QString> baseUrl() const = 0;
    virtual std::optional<QString> authToken() const = 0;
    // Writes waiting in the offline queue.
    virtual int queuedWriteCount() const = 0;

    virtual void configureLivePublishing(const QString& baseUrl, std::optional<QString> authToken) = 0;
    virtual void setLivePublishingEnabled(bool enabled) = 0;
};

} // namespace tarvex::shell
