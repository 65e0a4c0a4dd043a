#pragma once

#include "audio/speech_engine.h"

#include <QObject>
#include <QPointer>
#include <QTextToSpeech>

namespace tarvex::audio
{

// The system's text-to-speech through QTextToSpeech (flite or speech-dispatcher).
// A line cut by stop() is not reported as completed.
class QtSpeechEngine : public QObject, public SpeechEngine
{
    Q_OBJECT

public:
    // An empty engine name takes Qt's default engine.
    explicit QtSpeechEngine(const QString& engineName = {}, QObject* parent = nullptr);
    ~QtSpeechEngine() override;

    // Whether any text-to-speech engine is installed.
    static bool isAvailable();

    QCoro::Task<> setLanguage(QString language) override;
    QCoro::Task<> setPitch(double pitch) override;
    QCoro::Task<> setSpeechRate(double rate) override;
    QCoro::Task<> setVolume(double volume) override;
    QCoro::Task<Json> voices() override;
    QCoro::Task<> setVoice(Json voice) override;
    QCoro::Task<int> speak(QString text) override;
    QCoro::Task<> stop() override;
    void setHandlers(SpeechHandlers handlers) override;

    // Qt's rate runs from -1 to 1 with 0 as normal speed, its pitch likewise.
    static double qtRateOf(double rate);
    static double qtPitchOf(double pitch);

private:
    void onStateChanged(QTextToSpeech::State state);
    void onError(const QString& message);

    QTextToSpeech* m_tts = nullptr;
    SpeechHandlers m_handlers;
    bool m_speaking = false;
    bool m_cutting = false;
};

} // namespace tarvex::audio
