#pragma once

#include "shell/system_actions.h"

#include <QCoroTimer>
#include <QList>
#include <QStringList>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace tarvex::shell::test
{

// SystemActions that launches nothing: it records each link and file and
// answers as the test sets it up. The version answer can be held back until
// the test releases it.
class RecordingSystemActions : public SystemActions
{
public:
    bool canOpen = true;
    bool openAnswer = true;
    QList<QUrl> checked;
    QList<QUrl> opened;
    QStringList revealed;

    // None: the version request fails.
    std::optional<AppVersionInfo> version = AppVersionInfo { QStringLiteral("1.2.3"), QStringLiteral("45") };
    bool holdVersion = false;
    int versionRequests = 0;

    bool canOpenUrl(const QUrl& url) override
    {
        checked << url;
        return canOpen;
    }

    bool openUrl(const QUrl& url) override
    {
        opened << url;
        return openAnswer;
    }

    bool revealFile(const QString& path) override
    {
        revealed << path;
        return true;
    }

    QCoro::Task<AppVersionInfo> appVersion() override
    {
        ++versionRequests;
        while (holdVersion) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        }
        if (!version) {
            throw std::runtime_error("no version");
        }
        co_return *version;
    }
};

} // namespace tarvex::shell::test
