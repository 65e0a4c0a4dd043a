/*
 * Connects the announcer core to a TtsGateway. An adapter forwards the core's engine operations to
 * the gateway, and the SoloAnnouncer constructor hands that adapter to AnnouncerCore together with
 * the lane display policy. The match welcome goes straight to the core's welcome, so this code
 * holds no speech state beyond the gateway itself.
 */
#include "audio/solo_announcer.h"

namespace tarvex::audio
{

namespace
{

// The gateway answers none where the engine failed; it has logged the failure.
class GatewaySpeechAccess : public AnnouncerEngine
{
public:
    // A null gateway is replaced by a default one, so the methods below can use m_gateway without
    // a check.
    explicit GatewaySpeechAccess(std::unique_ptr<TtsGateway> gateway)
        : m_gateway(gateway ? std::move(gateway) : std::make_unique<TtsGateway>())
    {
    }

    // The platform's audio session comes first; this platform has none to set up.
    QCoro::Task<> prepare() override
    {
        co_await configureAudioSession();
        co_await m_gateway->prepare();
    }
    static QCoro::Task<> configureAudioSession() { co_return; }
    QCoro::Task<> setLanguage(QString language) override
    {
        // The gateway's task is returned as it is, without a coroutine in between; the caller
        // awaits it directly.
        return m_gateway->setLanguage(std::move(language));
    }
    QCoro::Task<> setPitch(double pitch) override { return m_gateway->setPitch(pitch); }
    QCoro::Task<> setSpeechRate(double rate) override { return m_gateway->setSpeechRate(rate); }
    QCoro::Task<> setVolume(double volume) override { return m_gateway->setVolume(volume); }
    QCoro::Task<std::optional<Json>> voices() override { return m_gateway->getVoices(); }
    QCoro::Task<> setVoice(Json voice) override { return m_gateway->setVoice(std::move(voice)); }
    QCoro::Task<std::optional<int>> speak(QString text) override { return m_gateway->speak(std::move(text)); }
    QCoro::Task<> stop() override { return m_gateway->stop(); }
    void setHandlers(SpeechHandlers handlers) override { m_gateway->setHandlers(std::move(handlers)); }
    void releaseHandlers() override
    {
        // An empty SpeechHandlers clears the callbacks, which is done only while the gateway
        // reports an engine.
        if (m_gateway->hasEngine()) {
            m_gateway->setHandlers({});
        }
    }

private:
    std::unique_ptr<TtsGateway> m_gateway;
};

} // namespace

SoloAnnouncer::SoloAnnouncer(std::unique_ptr<TtsGateway> gateway, QObject* parent)
    : AnnouncerCore(
        std::make_unique<GatewaySpeechAccess>(std::move(gateway)), AnnouncerPolicy::laneDisplay(), parent)
{
}

QCoro::Task<> SoloAnnouncer::announceMatchWelcome(std::chrono::milliseconds matchDuration, QString matchName,
    QString shooterName, std::optional<std::chrono::milliseconds> preparationTime,
    std::optional<std::chrono::milliseconds> sightingTime, int shotCount)
{
    // Preparation and sighting time have the same type, so swapping them here would still compile.
    return welcome(matchDuration, std::move(matchName), std::move(shooterName), preparationTime, sightingTime,
        shotCount);
}

} // namespace tarvex::audio

#include "moc_solo_announcer.cpp"
