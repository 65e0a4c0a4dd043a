/*
 * Sets up the shared announcer for the solo screen by wrapping a SpeechEngine in a pass-through
 * adapter and choosing the solo policy. Queueing, preferences and error handling all run in
 * AnnouncerCore; the methods here only forward to it.
 */
#include "audio/announcement_service.h"

#include "audio/qt_speech_engine.h"

namespace tarvex::audio
{

namespace
{

// The engine as it is: its failures reach the announcer.
class DirectSpeechAccess : public AnnouncerEngine
{
public:
    explicit DirectSpeechAccess(std::unique_ptr<SpeechEngine> engine)
        : m_engine(std::move(engine))
    {
    }

    // There is nothing to prepare, so initialise() goes straight on to configuring the engine.
    QCoro::Task<> prepare() override { co_return; }
    QCoro::Task<> setLanguage(QString language) override
    {
        // Hands back the engine's own task, so whoever awaits it receives the engine's exception.
        return m_engine->setLanguage(std::move(language));
    }
    QCoro::Task<> setPitch(double pitch) override { return m_engine->setPitch(pitch); }
    QCoro::Task<> setSpeechRate(double rate) override { return m_engine->setSpeechRate(rate); }
    QCoro::Task<> setVolume(double volume) override { return m_engine->setVolume(volume); }
    QCoro::Task<std::optional<Json>> voices() override { co_return co_await m_engine->voices(); }
    QCoro::Task<> setVoice(Json voice) override { return m_engine->setVoice(std::move(voice)); }
    QCoro::Task<std::optional<int>> speak(QString text) override
    {
        co_return co_await m_engine->speak(std::move(text));
    }
    QCoro::Task<> stop() override { return m_engine->stop(); }
    void setHandlers(SpeechHandlers handlers) override { m_engine->setHandlers(std::move(handlers)); }
    // Empty handlers replace the callbacks that point into the announcer's queue; ~AnnouncerCore()
    // relies on this.
    void releaseHandlers() override { m_engine->setHandlers({}); }

private:
    std::unique_ptr<SpeechEngine> m_engine;
};

} // namespace

// A null engine is replaced here, so the adapter can use its pointer without checking it.
AnnouncementService::AnnouncementService(std::unique_ptr<SpeechEngine> engine, QObject* parent)
    : AnnouncerCore(
        std::make_unique<DirectSpeechAccess>(engine ? std::move(engine) : std::make_unique<QtSpeechEngine>()),
        AnnouncerPolicy::soloScreen(), parent)
{
}

QCoro::Task<> AnnouncementService::stop()
{
    return stopAll();
}

QCoro::Task<> AnnouncementService::announceMatchWelcome(std::chrono::milliseconds matchDuration,
    QString matchName, QString shooterName, std::optional<std::chrono::milliseconds> sightingTime,
    int shotCount)
{
    // The nullopt is the preparation time, which this welcome has no parameter for.
    return welcome(
        matchDuration, std::move(matchName), std::move(shooterName), std::nullopt, sightingTime, shotCount);
}

} // namespace tarvex::audio

#include "moc_announcement_service.cpp"
