#pragma once

#include "audio/announcer_core.h"
#include "audio/tts_gateway.h"

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace tarvex::audio
{

// The announcer of a lane display and the solo modes there. It speaks like
// AnnouncementService, with these differences: it reaches the engine through a
// TtsGateway that catches every failure, an immediate line cuts only the line
// being spoken (the queue and a pending good-luck line stay), the voice asked
// for is applied but not remembered, its welcome names a preparation time, and
// it can be disposed. All its lines are "[SoloAnnouncer] ..." debug lines.
class SoloAnnouncer : public AnnouncerCore
{
    Q_OBJECT

public:
    // Starts the initialisation without waiting for it.
    explicit SoloAnnouncer(std::unique_ptr<TtsGateway> gateway, QObject* parent = nullptr);

    QCoro::Task<> announceMatchWelcome(std::chrono::milliseconds matchDuration, QString matchName,
        QString shooterName, std::optional<std::chrono::milliseconds> preparationTime,
        std::optional<std::chrono::milliseconds> sightingTime, int shotCount);

    using AnnouncerCore::dispose;
    using AnnouncerCore::disposed;
    using AnnouncerCore::queueTimerActive;
    using AnnouncerCore::stopAll;
    using AnnouncerCore::stopSpeech;
};

} // namespace tarvex::audio
