#pragma once

#include "audio/named_logger.h"
#include "audio/speech_engine.h"
#include "audio/tts_state.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <functional>

namespace tarvex::audio
{

// The line queue both announcers share: at most maxLines waiting, one spoken
// at a time, a watchdog that moves on when the engine never reports back, the
// good-luck timer and what the engine last reported. The owner decides what
// speaking, an engine error and a due good-luck line mean.
class AnnouncementQueue
{
public:
    static constexpr int maxLines = 10;
    static constexpr std::chrono::milliseconds watchdog { 1000 };
    static constexpr std::chrono::milliseconds afterCompletion { 500 };
    static constexpr std::chrono::milliseconds goodLuckDelay { 3000 };

    struct Hooks {
        std::function<void(const QString& line)> speak;
        std::function<void(const QString& message)> engineError;
        std::function<void()> goodLuckDue;
        // The watchdog is restarted after a line only while this holds; unset means always.
        std::function<bool()> keepWatching;
    };

    // The timers run on the owner's thread and die with it; log is the owner's.
    AnnouncementQueue(QObject* owner, const NamedLogger& log, Hooks hooks);
    ~AnnouncementQueue();
    AnnouncementQueue(const AnnouncementQueue&) = delete;
    AnnouncementQueue& operator=(const AnnouncementQueue&) = delete;

    // Drops the oldest lines beyond maxLines, then speaks the next one if idle.
    void enqueue(const QString& text);
    void process();
    // Empties the queue and stops the watchdog; the good-luck timer stays.
    void clear();
    void startGoodLuck();
    void cancelGoodLuck();
    void stopTimers();

    // Started, completed and error reports, dropped once the owner is gone.
    SpeechHandlers speechHandlers();

    TtsState state() const { return m_state; }
    void setState(TtsState state) { m_state = state; }
    QStringList lines() const { return m_lines; }
    bool goodLuckPending() const { return m_goodLuckTimer.isActive(); }
    bool watchdogActive() const { return m_watchdogTimer.isActive(); }

private:
    void onStarted();
    void onCompleted();
    void onEngineError(const QString& message);

    QObject* m_owner;
    const NamedLogger& m_log;
    Hooks m_hooks;
    TtsState m_state = TtsState::stopped;
    QStringList m_lines;
    QTimer m_watchdogTimer;
    QTimer m_goodLuckTimer;
};

// The announcers' fixed language and pitch, their rate and volume, and the
// queue's handlers. Engine failures raise to the caller; false when the owner
// went away meanwhile.
template <class Engine>
QCoro::Task<bool> configureSpeech(
    Engine& engine, QPointer<QObject> owner, AnnouncementQueue& queue, double rate, double volume)
{
    co_await engine.setLanguage(QStringLiteral("en-US"));
    if (!owner) {
        co_return false;
    }
    co_await engine.setPitch(1.0);
    if (!owner) {
        co_return false;
    }
    co_await engine.setSpeechRate(rate);
    if (!owner) {
        co_return false;
    }
    co_await engine.setVolume(volume);
    if (!owner) {
        co_return false;
    }
    engine.setHandlers(queue.speechHandlers());
    co_return true;
}

} // namespace tarvex::audio
