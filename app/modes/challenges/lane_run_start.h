#pragma once

#include "lane_display/lane_mode_adapter.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace tarvex::modes
{

// The start that every lane challenge shares: the shooter's ladder is loaded, the run takes the
// ladder's stage when the launch named none, and the run belongs to the session the lane records.
// Gives that session's id, or none when the run is not to be tracked (the reason logged). `gone`
// is asked after every wait, for the adapter may have been stopped meanwhile; nothing of it is
// touched once it answers true.
template <typename Service, typename Stage>
QCoro::Task<std::optional<QString>> prepareLaneChallengeRun(QCoro::Task<bool> loading, Service& service,
    std::optional<Stage>& stage, lane_display::SoloModeHost* const& host, std::function<bool()> gone,
    std::function<void(const QString&)> log)
{
    const bool loaded = co_await std::move(loading);
    if (gone()) {
        co_return std::nullopt;
    }
    if (!loaded) {
        log(QStringLiteral("init failed — mode inert for this session"));
        co_return std::nullopt;
    }
    if (!service.progress()) {
        co_return std::nullopt;
    }
    if (!stage) {
        stage = service.progress()->currentStage;
    }
    if (host == nullptr) {
        co_return std::nullopt;
    }
    co_await host->awaitSessionRecorded();
    if (gone() || host == nullptr) {
        co_return std::nullopt;
    }
    const std::optional<QString> sessionId = host->currentSessionIdOf();
    if (!sessionId) {
        log(QStringLiteral("no recorded session id — progression is not tracked for this run"));
    }
    co_return sessionId;
}

} // namespace tarvex::modes
