#pragma once

#include "audio/speech_engine.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTextToSpeech>
#include <QTimer>
#include <QVoice>

#include <optional>

namespace tarvex::audio
{

// The system's text-to-speech through QTextToSpeech (flite or speech-dispatcher).
// A line cut by stop() is not reported as completed.
// Qt's flite engine keeps one synthesiser thread for the whole process behind
// every QTextToSpeech: destroying one QTextToSpeech while another lives, or
// handing it a line while it still synthesises or winds down the one before
// (a stop reports Ready before its thread is done), or stopping a line it
// plays into a sound server, frees an audio output twice and takes the process
// down. So every QtSpeechEngine of one engine name speaks through one
// QTextToSpeech that lives as long as the application, each with its own voice
// settings applied to its own lines, and the lines go out one at a time across
// all of them; a line asked for meanwhile waits, and stop() drops the waiting
// lines of its own engine and lets the line already out end unreported.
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
    // The synthesiser left speaking: the line of an engine destroyed meanwhile has ended, so the
    // next engine's line may go out.
    static void endOwnerlessLine();

private:
    void onStateChanged(QTextToSpeech::State state);
    void onError(const QString& message);
    bool holdsTurn() const;
    // The line on its way to the engine has ended (spoken, cut or failed).
    void finishLine();
    void sayNext();
    void applySettings();
    // Hands the process-wide speaking turn to the next engine with a line.
    static void passTurnLater();

    QPointer<QTextToSpeech> m_tts;
    SpeechHandlers m_handlers;
    std::optional<QLocale> m_locale;
    double m_pitch = 0.0;
    double m_rate = 0.0;
    double m_volume = 1.0;
    std::optional<QVoice> m_voice;
    bool m_speaking = false;
    bool m_cutting = false;
    // A line was handed to the engine and has not ended yet.
    bool m_inFlight = false;
    QStringList m_waiting;
    // Ends a line whose engine never reports back, so one lost state change
    // cannot silence every later line.
    QTimer m_lineGuard;
};

} // namespace tarvex::audio
