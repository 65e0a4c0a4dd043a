/*
 * Simulates a speech engine for tests by logging calls and keeping the values it was given. The
 * asynchronous operations log first, then let maybeFail throw if the test listed their name, and
 * only then change state. speak can report its start through the handlers, while the end of a line
 * comes from the test through finishSpeaking or failSpeaking.
 */
#include "recording_speech_engine.h"

namespace tarvex::audio::test
{

void RecordingSpeechEngine::record(const QString& call)
{
    calls.append(call);
}

void RecordingSpeechEngine::maybeFail(const char* operation) const
{
    // Names must match the operation exactly, as in "setVoice". The throw happens inside a
    // coroutine, so it reaches the caller on awaiting the task.
    if (failing.contains(QLatin1String(operation))) {
        throw std::runtime_error(std::string(operation) + " refused");
    }
}

QCoro::Task<> RecordingSpeechEngine::setLanguage(QString language)
{
    record(QStringLiteral("setLanguage ") + language);
    maybeFail("setLanguage");
    co_return;
}

QCoro::Task<> RecordingSpeechEngine::setPitch(double pitch)
{
    record(QStringLiteral("setPitch ") + QString::number(pitch));
    maybeFail("setPitch");
    co_return;
}

QCoro::Task<> RecordingSpeechEngine::setSpeechRate(double value)
{
    record(QStringLiteral("setSpeechRate ") + QString::number(value));
    maybeFail("setSpeechRate");
    rate = value;
    co_return;
}

QCoro::Task<> RecordingSpeechEngine::setVolume(double value)
{
    record(QStringLiteral("setVolume ") + QString::number(value));
    maybeFail("setVolume");
    volume = value;
    co_return;
}

QCoro::Task<Json> RecordingSpeechEngine::voices()
{
    record(QStringLiteral("voices"));
    maybeFail("voices");
    Json copy = voiceList;
    co_return copy;
}

QCoro::Task<> RecordingSpeechEngine::setVoice(Json voice)
{
    record(QStringLiteral("setVoice ") + QString::fromStdString(voice.dump()));
    maybeFail("setVoice");
    chosenVoice = voice;
    co_return;
}

QCoro::Task<int> RecordingSpeechEngine::speak(QString text)
{
    record(QStringLiteral("speak ") + text);
    maybeFail("speak");
    // A line refused through speakResult is still listed here; one that throws is only in calls.
    spoken.append(text);
    if (speakResult == 1 && startOnSpeak) {
        speaking = true;
        // onStart runs before speak returns its result, so the announcer must cope with that
        // order.
        if (handlers.onStart) {
            handlers.onStart();
        }
    }
    co_return speakResult;
}

QCoro::Task<> RecordingSpeechEngine::stop()
{
    record(QStringLiteral("stop"));
    maybeFail("stop");
    speaking = false;
    co_return;
}

void RecordingSpeechEngine::setHandlers(SpeechHandlers newHandlers)
{
    // Replacing handlers is counted but not logged in calls.
    ++handlerSets;
    handlers = std::move(newHandlers);
}

void RecordingSpeechEngine::finishSpeaking()
{
    speaking = false;
    if (handlers.onComplete) {
        handlers.onComplete();
    }
}

void RecordingSpeechEngine::failSpeaking(const QString& message)
{
    speaking = false;
    if (handlers.onError) {
        handlers.onError(message);
    }
}

} // namespace tarvex::audio::test
