#pragma once

#include "platform/json.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>

namespace tarvex::audio
{

// What the engine reports while it speaks.
struct SpeechHandlers {
    std::function<void()> onStart;
    std::function<void()> onComplete;
    std::function<void(const QString& message)> onError;
};

// The text-to-speech engine the announcers talk to. Every operation may throw
// (std::exception) when the engine refuses it; the announcers catch and log.
// Rates and pitches are in the announcers' scale: rate 0.5 is normal speed and
// 1.0 the fastest offered, pitch 1.0 the voice's own.
class SpeechEngine
{
public:
    virtual ~SpeechEngine() = default;

    virtual QCoro::Task<> setLanguage(QString language) = 0;
    virtual QCoro::Task<> setPitch(double pitch) = 0;
    virtual QCoro::Task<> setSpeechRate(double rate) = 0;
    virtual QCoro::Task<> setVolume(double volume) = 0;
    // A list of maps, each with at least "name" and "locale".
    virtual QCoro::Task<Json> voices() = 0;
    // A map with "name" and "locale".
    virtual QCoro::Task<> setVoice(Json voice) = 0;
    // 1 when speaking has started or is about to; anything else is a refusal.
    virtual QCoro::Task<int> speak(QString text) = 0;
    virtual QCoro::Task<> stop() = 0;
    // Replaces the handlers set before.
    virtual void setHandlers(SpeechHandlers handlers) = 0;
};

} // namespace tarvex::audio
