#pragma once

#include "audio/announcer_core.h"
#include "audio/speech_engine.h"

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace tarvex::audio
{

// The spoken voice of the solo shooting screen: shot results, the welcome and
// good-luck lines and the callers' call-outs. Queued lines (shots, good luck)
// are spoken one after another, at most ten waiting; an immediate line cuts
// the current speech and drops everything waiting. Its engine's failures reach
// it and are logged as levelled records.
class AnnouncementService : public AnnouncerCore
{
    Q_OBJECT

public:
    // Without an engine the system's text-to-speech is used. Starts the
    // initialisation without waiting for it.
    explicit AnnouncementService(std::unique_ptr<SpeechEngine> engine = {}, QObject* parent = nullptr);

    // Cuts speech, empties the queue, cancels the queue and good-luck timers.
    QCoro::Task<> stop();
    QCoro::Task<> announceMatchWelcome(std::chrono::milliseconds matchDuration, QString matchName,
        QString shooterName, std::optional<std::chrono::milliseconds> sightingTime, int shotCount);

    using AnnouncerCore::announceClockPosition;
    using AnnouncerCore::preferencesSnapshot;
    using AnnouncerCore::setAnnounceClockPosition;
    using AnnouncerCore::voicePreferences;
};

} // namespace tarvex::audio
