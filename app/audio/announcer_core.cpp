/*
 * Runs an announcer on top of an AnnouncerEngine and an AnnouncementQueue, with the policy
 * deciding where the two kinds of announcer differ. Initialisation starts in the constructor and
 * must finish before announce(), announceShot() or queued lines are spoken. Shot and good-luck
 * lines go through the queue, which calls back into speak(); immediate and welcome lines go
 * directly to speakNow(). The object can be destroyed while a coroutine waits for the engine, so
 * the coroutines hold a QPointer to it and check that before touching members again.
 */
#include "audio/announcer_core.h"

#include "audio/error_text.h"
#include "audio/spoken_text.h"
#include "audio/voice_selection.h"
#include "platform/debug_log.h"

#include <QPointer>

#include <QCoroTimer>

namespace tarvex::audio
{

// Everything but the logger name keeps its default: levelled records, a stop that also empties the
// queue, and a remembered voice.
AnnouncerPolicy AnnouncerPolicy::soloScreen()
{
    AnnouncerPolicy policy;
    policy.loggerName = QStringLiteral("AnnouncementService");
    return policy;
}

AnnouncerPolicy AnnouncerPolicy::laneDisplay()
{
    AnnouncerPolicy policy;
    policy.loggerName = QStringLiteral("SoloAnnouncer");
    policy.logStyle = NamedLogger::Style::tagged;
    policy.stopsOnlySpeech = true;
    policy.remembersVoice = false;
    policy.oneLinePerEvent = true;
    return policy;
}

// m_log is built from m_policy, not from the parameter, which has been moved from by then. The
// declaration order in the class matters: m_policy comes before m_log, and m_log before m_queue,
// which keeps a reference to it.
AnnouncerCore::AnnouncerCore(std::unique_ptr<AnnouncerEngine> engine, AnnouncerPolicy policy, QObject* parent)
    : QObject(parent)
    , m_engine(std::move(engine))
    , m_policy(std::move(policy))
    , m_log(m_policy.loggerName, m_policy.logStyle)
{
    // The task is not awaited. It runs up to its first suspension here and continues from the
    // event loop, so the announcer may not be ready when the constructor returns.
    initialise();
}

AnnouncerCore::~AnnouncerCore()
{
    // Timers and engine callbacks both lead into m_queue, so both are cut off before the members
    // are destroyed.
    m_queue.stopTimers();
    m_engine->releaseHandlers();
}

void AnnouncerCore::write(Level level, const QString& text) const
{
    switch (level) {
    case Level::info:
        m_log.info(text);
        break;
    case Level::warning:
        m_log.warning(text);
        break;
    case Level::severe:
        m_log.severe(text);
        break;
    }
}

// Carries both wordings of an event and picks by policy: either the record plus a debug line, or
// the single line at its own level.
void AnnouncerCore::logEvent(Level level, const QString& record, const QString& debugLine, Level singleLevel,
    const QString& singleLine) const
{
    if (m_policy.oneLinePerEvent) {
        write(singleLevel, singleLine);
        return;
    }
    write(level, record);
    debugPrint(debugLine);
}

QCoro::Task<> AnnouncerCore::initialise()
{
    QPointer<AnnouncerCore> self(this);
    try {
        co_await m_engine->prepare();
        if (!self) {
            co_return;
        }
        // False means the announcer was destroyed during one of the settings, so no member may be
        // used, not even for logging.
        if (!co_await configureSpeech(*m_engine, QPointer<QObject>(this), m_queue, m_rate, m_volume)) {
            co_return;
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        const QString error = currentErrorText();
        m_log.severe(QStringLiteral("TTS Initialization Error: ") + error);
        setLastError(error);
        // Leaves the announcer uninitialised, so a later setEnabled(true) or welcome() tries
        // again.
        m_initialised = false;
        setReady(false);
        co_return;
    }
    m_log.info(QStringLiteral("Setting default voice to Indian English Male"));
    // The voice is optional: a failure here is only logged, and the announcer still becomes ready
    // with whatever voice the engine has.
    try {
        co_await applyVoicePreferences(shell::VoicePreferences {});
    } catch (...) {
        if (self) {
            m_log.warning(QStringLiteral("Default voice selection failed: ") + currentErrorText());
        }
    }
    if (!self) {
        co_return;
    }
    m_initialised = true;
    setReady(true);
    m_log.info(QStringLiteral("TTS Initialized successfully"));
}

// Enabling starts a missing initialisation without waiting for it. Disabling empties the queue
// under either policy; the policy only decides whether a pending good-luck line is cancelled too.
void AnnouncerCore::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (enabled) {
        if (!m_initialised) {
            initialise();
        }
        return;
    }
    m_queue.clear();
    ownStop();
}

QCoro::Task<> AnnouncerCore::ownStop()
{
    if (m_policy.stopsOnlySpeech) {
        co_await stopSpeech();
    } else {
        co_await stopAll();
    }
}

QCoro::Task<> AnnouncerCore::stopSpeech()
{
    QPointer<AnnouncerCore> self(this);
    try {
        co_await m_engine->stop();
        // The state changes only once the engine has accepted the stop; after a failure it stays
        // as last reported.
        if (self) {
            m_queue.setState(TtsState::stopped);
        }
    } catch (...) {
        if (self) {
            const QString error = currentErrorText();
            m_log.severe(QStringLiteral("Stop TTS Error: ") + error);
            setLastError(error);
        }
    }
}

QCoro::Task<> AnnouncerCore::stopAll()
{
    // The queue and the good-luck timer are cleared before the wait, so no waiting line can start
    // while the engine is stopping.
    m_queue.clear();
    m_queue.cancelGoodLuck();
    co_await stopSpeech();
}

void AnnouncerCore::dispose()
{
    // Set first, because setReady(), setLastError() and the queue's keepWatching hook all test it;
    // anything the stop below triggers then changes neither value.
    m_disposed = true;
    try {
        m_engine->stop();
        m_queue.stopTimers();
    } catch (...) {
        m_log.info(QStringLiteral("Error during disposal: ") + currentErrorText());
    }
}

// The text is taken by value so that it lives in the coroutine and survives the suspensions,
// whatever the caller does with its own string.
QCoro::Task<> AnnouncerCore::announce(QString text)
{
    if (!m_enabled || !m_initialised) {
        m_log.warning(QStringLiteral("TTS not enabled or initialized"));
        co_return;
    }
    QPointer<AnnouncerCore> self(this);
    try {
        // Only speech reported as playing is cut off. How much goes with it depends on the policy:
        // the line alone, or also the waiting lines and the good-luck line.
        if (m_queue.state() == TtsState::playing) {
            co_await ownStop();
            if (!self) {
                co_return;
            }
        }
        co_await speakNow(text);
        if (self) {
            m_log.info(QStringLiteral("Announced message: ") + text);
        }
    } catch (...) {
        if (self) {
            const QString error = currentErrorText();
            m_log.severe(QStringLiteral("Announcement Error: ") + error);
            setLastError(error);
        }
    }
}

QCoro::Task<> AnnouncerCore::speakIfEnabled(QString text)
{
    // Tests the same conditions as announce() beforehand, so a stage line that is switched off is
    // skipped without the warning announce() would log.
    if (m_announceStages && m_enabled && m_initialised) {
        co_await announce(std::move(text));
    }
}

void AnnouncerCore::announceShot(const training::Shot& shot, training::TargetType)
{
    if (!m_enabled || !m_initialised) {
        m_log.warning(QStringLiteral("TTS not enabled or initialized"));
        return;
    }
    if (!m_announceScores) {
        return;
    }
    try {
        const QString text = shotAnnouncementText(shot);
        enqueue(text);
        // Affects the log only: a shot scoring 0.0 is queued like any other but leaves no record
        // here.
        if (shot.decimalScore > 0.0) {
            m_log.info(QStringLiteral("Queued shot announcement: ") + text);
        }
    } catch (...) {
        const QString error = currentErrorText();
        m_log.severe(QStringLiteral("Shot Announcement Error: ") + error);
        setLastError(error);
    }
}

QCoro::Task<> AnnouncerCore::welcome(std::chrono::milliseconds matchDuration, QString matchName,
    QString shooterName, std::optional<std::chrono::milliseconds> preparationTime,
    std::optional<std::chrono::milliseconds> sightingTime, int shotCount)
{
    QPointer<AnnouncerCore> self(this);
    m_log.info(QStringLiteral("Attempting to announce match welcome"));
    if (!m_enabled) {
        const QString skipped = QStringLiteral("🔇 announceMatchWelcome: skipped (announcements disabled)");
        logEvent(Level::info, QStringLiteral("Announcements disabled, skipping welcome"), skipped,
            Level::info, skipped);
        co_return;
    }
    // A welcome may come before the constructor's initialisation has finished, or after it failed.
    // It then initialises again and pauses for 500 ms before speaking.
    if (!m_initialised) {
        m_log.info(QStringLiteral("TTS not initialized, attempting to initialize"));
        co_await initialise();
        if (!self) {
            co_return;
        }
        co_await QCoro::sleepFor(afterLateInitialisation);
        if (!self) {
            co_return;
        }
    }
    const QString text
        = matchWelcomeText(matchDuration, matchName, shooterName, preparationTime, sightingTime, shotCount);
    m_log.info(QStringLiteral("Queuing welcome message: ") + text);
    bool spoken = true;
    try {
        co_await speakNow(text);
    } catch (...) {
        spoken = false;
        if (self) {
            m_log.severe(QStringLiteral("Error speaking welcome message: ") + currentErrorText());
        }
    }
    if (!self) {
        co_return;
    }
    if (spoken) {
        m_log.info(QStringLiteral("Welcome message spoken directly"));
    } else {
        enqueue(text);
    }
    // Starts the three-second wait once the speak call has returned. A second welcome within that
    // time restarts the wait, so one good-luck line follows, not two.
    m_queue.startGoodLuck();
}

QCoro::Task<> AnnouncerCore::applyPreferences(shell::TrainingAppAnnouncementPreferences preferences)
{
    QPointer<AnnouncerCore> self(this);
    m_log.info(
        QStringLiteral("Applying announcement preferences: ") + shell::announcementSummaryLabel(preferences));
    try {
        // The four switches take effect before the first wait, so shots arriving while the engine
        // is still being adjusted already follow the new settings.
        setEnabled(preferences.isEnabled);
        m_announceScores = preferences.announceScores;
        m_announceClockPosition = preferences.announceClockPosition;
        m_announceStages = preferences.announceStages;
        // setVolume() and setRate() handle their own engine failures, so a rejected volume does
        // not keep the rate or the voice from being applied.
        co_await setVolume(preferences.volume);
        if (!self) {
            co_return;
        }
        co_await setRate(preferences.rate);
        if (!self) {
            co_return;
        }
        co_await applyVoicePreferences(preferences.voicePreferences);
        if (!self) {
            co_return;
        }
        m_log.info(QStringLiteral("Announcement preferences applied successfully"));
    } catch (...) {
        if (self) {
            const QString error = currentErrorText();
            const QString debugLine = QStringLiteral("❌ applyPreferences ERROR: ") + error;
            logEvent(Level::severe, QStringLiteral("Error applying announcement preferences: ") + error,
                debugLine, Level::info, debugLine);
            setLastError(error);
        }
    }
}

QCoro::Task<> AnnouncerCore::setRate(double rate)
{
    // Remembered before the engine is asked: initialise() and preferencesSnapshot() read this
    // member, so the chosen rate counts even if the engine refuses it now. setVolume() works the
    // same way.
    m_rate = rate;
    co_await engineSetting(
        [this, rate] { return m_engine->setSpeechRate(rate); }, QStringLiteral("Error setting rate: "));
}

QCoro::Task<> AnnouncerCore::setVolume(double volume)
{
    m_volume = volume;
    co_await engineSetting(
        [this, volume] { return m_engine->setVolume(volume); }, QStringLiteral("Error setting volume: "));
}

QCoro::Task<> AnnouncerCore::engineSetting(std::function<QCoro::Task<>()> call, QString failure)
{
    QPointer<AnnouncerCore> self(this);
    try {
        // The call is made inside the try block, so an exception thrown while creating the task is
        // handled like one raised while awaiting it.
        co_await call();
    } catch (...) {
        if (self) {
            const QString error = currentErrorText();
            m_log.severe(failure + error);
            setLastError(error);
        }
    }
}

QCoro::Task<> AnnouncerCore::applyVoicePreferences(shell::VoicePreferences voice)
{
    QPointer<AnnouncerCore> self(this);
    // Stored before any check, so the snapshot reports the voice that was asked for even when
    // selection is skipped or finds no match.
    if (m_policy.remembersVoice) {
        m_voicePreferences = voice;
    }
    m_log.info(QStringLiteral("🎙️ Applying voice preferences: ") + voicePreferenceLabel(voice));
    if (!supportsVoiceSelection()) {
        const QString skipping
            = QStringLiteral("macOS < 13 detected  -  skipping voice selection to avoid native crash");
        logEvent(Level::warning, skipping,
            QStringLiteral("⚠️ Skipping voice selection on macOS < 13 (using system default)"),
            Level::warning, QStringLiteral("⚠️ ") + skipping);
        co_return;
    }
    try {
        const std::optional<Json> voices = co_await m_engine->voices();
        if (!self) {
            co_return;
        }
        // The order of the tests matters: an engine may answer none, and only a present value may
        // be looked into. A value that is not an array is treated like an empty list.
        if (!voices || !voices->is_array() || voices->empty()) {
            const QString none = QStringLiteral("No voices available for selection");
            logEvent(Level::warning, none, QStringLiteral("❌ No voices available"), Level::warning,
                QStringLiteral("❌ ") + none);
            co_return;
        }
        const std::optional<Json> chosen = selectVoice(groupVoices(*voices), voice, m_log);
        if (!chosen) {
            m_log.warning(QStringLiteral("Could not find suitable voice for preferences"));
            co_return;
        }
        co_await m_engine->setVoice(*chosen);
        if (!self) {
            co_return;
        }
        m_log.info(QStringLiteral("Voice successfully set to: ") + jsonString(*chosen, "name")
            + QStringLiteral(" (") + jsonString(*chosen, "locale") + QLatin1Char(')'));
    } catch (...) {
        if (self) {
            const QString error = currentErrorText();
            const QString failed = QStringLiteral("Error applying voice preferences: ") + error;
            logEvent(Level::severe, failed, QStringLiteral("❌ Voice application error: ") + error,
                Level::severe, QStringLiteral("❌ ") + failed);
            setLastError(error);
        }
    }
}

void AnnouncerCore::enqueue(const QString& text)
{
    m_queue.enqueue(text);
}

shell::TrainingAppAnnouncementPreferences AnnouncerCore::preferencesSnapshot() const
{
    // The values are matched by position. Four neighbouring switches and two neighbouring numbers
    // share a type, so a swapped pair would still compile and store the wrong settings.
    return { m_enabled, m_announceScores, m_announceClockPosition, m_announceStages, m_volume, m_rate,
        m_voicePreferences };
}

// The queue's speak hook. The line has already left the queue, so one refused here is lost, not
// retried; the task is not awaited.
void AnnouncerCore::speak(const QString& text)
{
    if (m_enabled && m_initialised) {
        speakNow(text);
    }
}

QCoro::Task<> AnnouncerCore::speakNow(QString text)
{
    if (text.isEmpty()) {
        co_return;
    }
    QPointer<AnnouncerCore> self(this);
    try {
        const std::optional<int> result = co_await m_engine->speak(text);
        if (!self) {
            co_return;
        }
        // Only 1 counts as started. Another number or no answer is logged as a warning and leaves
        // lastError alone; only an exception sets it.
        if (result == 1) {
            m_log.info(QStringLiteral("Speech started successfully"));
        } else {
            m_log.warning(QStringLiteral("Speech failed with result: ")
                + (result ? QString::number(*result) : QStringLiteral("null")));
        }
    } catch (...) {
        if (self) {
            const QString error = currentErrorText();
            m_log.severe(QStringLiteral("Error during speech: ") + error);
            setLastError(error);
        }
    }
}

void AnnouncerCore::onGoodLuckDue()
{
    // Needed because switching off under the stopsOnlySpeech policy leaves the good-luck timer
    // running, so it can fire while announcements are disabled.
    if (!m_enabled) {
        return;
    }
    m_log.info(QStringLiteral("Queuing good luck message: ") + QLatin1String(goodLuckText));
    enqueue(QLatin1String(goodLuckText));
}

void AnnouncerCore::setReady(bool ready)
{
    // Listeners hear about changes only; repeating the current value emits nothing.
    if (m_disposed || m_ready == ready) {
        return;
    }
    m_ready = ready;
    Q_EMIT readyChanged(ready);
}

void AnnouncerCore::setLastError(const QString& error)
{
    if (m_disposed || m_lastError == error) {
        return;
    }
    // Stored before the signal, so a slot that calls lastError() reads the new text. The same
    // error twice in a row is signalled once.
    m_lastError = error;
    Q_EMIT lastErrorChanged(error);
}

} // namespace tarvex::audio

#include "moc_announcer_core.cpp"
