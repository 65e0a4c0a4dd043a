/*
 * Keeps waiting lines and hands them one at a time to the owner's speak hook. enqueue() and
 * process() push lines out, while the engine's reports, arriving through speechHandlers(), switch
 * m_state, which process() checks before taking a line. A completion schedules the next process()
 * call, and the watchdog makes that call when no report has left the state at playing. The
 * good-luck timer runs independently of the lines.
 */
#include "audio/announcement_queue.h"

#include <utility>

namespace tarvex::audio
{

AnnouncementQueue::AnnouncementQueue(QObject* owner, const NamedLogger& log, Hooks hooks)
    : m_owner(owner)
    , m_log(log)
    , m_hooks(std::move(hooks))
{
    m_watchdogTimer.setSingleShot(true);
    m_goodLuckTimer.setSingleShot(true);
    // A timeout during playback does nothing, because the completion report then brings up the
    // next line.
    QObject::connect(&m_watchdogTimer, &QTimer::timeout, owner, [this] {
        if (m_state != TtsState::playing) {
            process();
        }
    });
    QObject::connect(&m_goodLuckTimer, &QTimer::timeout, owner, [this] { m_hooks.goodLuckDue(); });
}

AnnouncementQueue::~AnnouncementQueue()
{
    stopTimers();
}

void AnnouncementQueue::enqueue(const QString& text)
{
    // Makes room before appending: with ten lines waiting, the oldest goes and the new one becomes
    // the tenth.
    while (m_lines.size() >= maxLines) {
        m_lines.removeFirst();
    }
    m_lines.append(text);
    process();
}

void AnnouncementQueue::process()
{
    if (m_lines.isEmpty() || m_state == TtsState::playing) {
        return;
    }
    m_watchdogTimer.stop();
    const QString line = m_lines.takeFirst();
    m_hooks.speak(line);
    // An unset hook counts as yes, so it must be tested before the call; calling an empty
    // std::function throws.
    if (!m_hooks.keepWatching || m_hooks.keepWatching()) {
        m_watchdogTimer.start(watchdog);
    }
}

void AnnouncementQueue::clear()
{
    m_lines.clear();
    m_watchdogTimer.stop();
}

void AnnouncementQueue::startGoodLuck()
{
    m_goodLuckTimer.stop();
    m_goodLuckTimer.start(goodLuckDelay);
}

void AnnouncementQueue::cancelGoodLuck()
{
    m_goodLuckTimer.stop();
}

void AnnouncementQueue::stopTimers()
{
    m_watchdogTimer.stop();
    m_goodLuckTimer.stop();
}

SpeechHandlers AnnouncementQueue::speechHandlers()
{
    // The queue lives exactly as long as its owner.
    QPointer<QObject> owner(m_owner);
    return {
        [owner, this] {
            if (owner) {
                onStarted();
            }
        },
        [owner, this] {
            if (owner) {
                onCompleted();
            }
        },
        [owner, this](const QString& message) {
            if (owner) {
                onEngineError(message);
            }
        },
    };
}

void AnnouncementQueue::onStarted()
{
    m_log.info(QStringLiteral("TTS Started"));
    m_state = TtsState::playing;
}

void AnnouncementQueue::onCompleted()
{
    m_log.info(QStringLiteral("TTS Completed"));
    m_state = TtsState::stopped;
    // With m_owner as context, Qt drops the pending call if the owner is destroyed within the
    // delay.
    QTimer::singleShot(afterCompletion, m_owner, [this] { process(); });
}

void AnnouncementQueue::onEngineError(const QString& message)
{
    m_log.severe(QStringLiteral("TTS Error: ") + message);
    m_hooks.engineError(message);
    m_state = TtsState::stopped;
}

} // namespace tarvex::audio
