#pragma once

#include "audio/sound_player.h"
#include "audio/speech_engine.h"
#include "training/stored_names.h"

#include <QObject>

#include <QCoroTask>

#include <functional>
#include <memory>

namespace tarvex::audio
{

enum class FinalsTone { start, stop, warning };

// The finals announcer's voice and tones. The engine and the tone player are
// made on first use; every failure is written as "[Announcer] ... failed: ".
class FinalsVoiceBackend : public QObject
{
    Q_OBJECT

public:
    using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

    // Without factories the system's speech and QSoundEffect are used.
    explicit FinalsVoiceBackend(
        EngineFactory engineFactory = {}, SoundPlayerFactory playerFactory = {}, QObject* parent = nullptr);
    ~FinalsVoiceBackend() override;

    // Stops what is being said, then says the text.
    QCoro::Task<> speak(QString text);
    // Stops the tone player, then plays the tone's built-in sound.
    QCoro::Task<> playTone(FinalsTone tone);

    static QString toneAsset(FinalsTone tone);

private:
    EngineFactory m_engineFactory;
    SoundPlayerFactory m_playerFactory;
    std::unique_ptr<SpeechEngine> m_engine;
    std::unique_ptr<SoundPlayer> m_tonePlayer;
};

} // namespace tarvex::audio

namespace tarvex::training
{

template <> struct StoredNames<audio::FinalsTone> {
    static constexpr std::string_view prefix { "FinalsTone" };
    static constexpr std::array<std::string_view, 3> names { "start", "stop", "warning" };
    static constexpr audio::FinalsTone fallback = audio::FinalsTone::start;
};

} // namespace tarvex::training
