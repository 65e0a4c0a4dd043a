/*
 * Speaks the finals announcer's texts and plays the tones, keeping the speech engine and the tone
 * player after their first use. Both coroutines catch and log their own failures, so a caller that
 * awaits them carries on either way. Speech and tones do not stop each other, since each call
 * touches only its own device.
 */
#include "audio/finals_voice_backend.h"

#include "audio/built_in_sounds.h"
#include "audio/effect_sound_player.h"
#include "audio/error_text.h"
#include "audio/qt_speech_engine.h"
#include "platform/debug_log.h"

#include <QPointer>

#include <stdexcept>

namespace tarvex::audio
{

FinalsVoiceBackend::FinalsVoiceBackend(
    EngineFactory engineFactory, SoundPlayerFactory playerFactory, QObject* parent)
    : QObject(parent)
    , m_engineFactory(engineFactory ? std::move(engineFactory)
                                    : EngineFactory([] { return std::make_unique<QtSpeechEngine>(); }))
    , m_playerFactory(playerFactory ? std::move(playerFactory) : EffectSoundPlayer::factory())
{
}

FinalsVoiceBackend::~FinalsVoiceBackend() = default;

QString FinalsVoiceBackend::toneAsset(FinalsTone tone)
{
    return QStringLiteral("sounds/finals/tone_") + training::valueName(tone) + QStringLiteral(".wav");
}

// The text is taken by value, so the coroutine has its own copy while it is suspended.
QCoro::Task<> FinalsVoiceBackend::speak(QString text)
{
    QPointer<FinalsVoiceBackend> self(this);
    try {
        if (!m_engine) {
            m_engine = m_engineFactory();
        }
        co_await m_engine->stop();
        // This object may be destroyed while the stop is awaited. The QPointer is then null, and
        // returning here keeps m_engine from being used.
        if (!self) {
            co_return;
        }
        co_await m_engine->speak(text);
    } catch (...) {
        debugLog("Announcer", QStringLiteral("speak failed: ") + currentErrorText());
    }
}

QCoro::Task<> FinalsVoiceBackend::playTone(FinalsTone tone)
{
    try {
        if (!m_tonePlayer) {
            m_tonePlayer = m_playerFactory();
        }
        // Comes before the asset check, so the previous tone falls silent even when the new one is
        // missing.
        m_tonePlayer->stop();
        const QString asset = toneAsset(tone);
        if (!BuiltInSounds::exists(asset)) {
            throw std::runtime_error("no built-in sound " + asset.toStdString());
        }
        m_tonePlayer->setSource(BuiltInSounds::url(asset));
        m_tonePlayer->play();
    } catch (...) {
        debugLog("Announcer", QStringLiteral("playTone failed: ") + currentErrorText());
    }
    co_return;
}

} // namespace tarvex::audio

#include "moc_finals_voice_backend.cpp"
