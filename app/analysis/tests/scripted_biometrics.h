/*
 * Stands in for the biometric sources with answers that a test writes into a shared Recordings.
 * ScriptedSources hands the same Recordings to the focus source and the reader it makes, so a
 * change made by the test shows in the next answer, and requests noted by the reader can be read
 * back. The pointer must not be null, as the answers read through it unchecked.
 */
#pragma once

#include "analysis/biometric_sources.h"

#include <QHash>

#include <memory>
#include <stdexcept>

namespace tarvex::analysis_test
{

using namespace tarvex::analysis;

// Recordings by key: what each holds, and what the verdict request was given.
struct Recordings {
    // A session absent here has no recording key.
    QHash<QString, QString> keyOfSession;
    QHash<QString, Json> focus;
    QHash<QString, HeartSummary> heart;
    QHash<QString, TriggerSummary> trigger;
    // Stored blink events by recording; a recording absent here has none.
    QHash<QString, int> blinkEvents;
    // The answer to each verdict request, whatever its arguments; when empty, there is no verdict.
    std::optional<BiometricVerdictBundle> bundle;
    // Makes focusSummary() throw; the other reads still answer.
    bool fail = false;
    struct VerdictRequest {
        bool rifle;
        QString key;
        QList<ShotTimeScore> shots;
    };
    QList<VerdictRequest> verdictRequests;
};

class ScriptedFocusSource : public BiometricFocusSource
{
public:
    explicit ScriptedFocusSource(std::shared_ptr<Recordings> recordings)
        : m_recordings(std::move(recordings))
    {
    }
    QCoro::Task<std::optional<QString>> recordingKeyFor(QString sessionId) override
    {
        // Asks contains() first because value() would turn a missing session into an empty key
        // instead of no key.
        if (m_recordings->keyOfSession.contains(sessionId)) {
            co_return m_recordings->keyOfSession.value(sessionId);
        }
        co_return std::nullopt;
    }

private:
    std::shared_ptr<Recordings> m_recordings;
};

class ScriptedReader : public BiometricDataReader
{
public:
    explicit ScriptedReader(std::shared_ptr<Recordings> recordings)
        : m_recordings(std::move(recordings))
    {
    }
    QCoro::Task<std::optional<Json>> focusSummary(QString key) override
    {
        if (m_recordings->fail) {
            // Thrown inside a coroutine, so it reaches the caller when the task is awaited.
            throw std::runtime_error("headband table locked");
        }
        if (m_recordings->focus.contains(key)) {
            co_return m_recordings->focus.value(key);
        }
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<HeartSummary>> heartSummary(QString key) override
    {
        if (m_recordings->heart.contains(key)) {
            co_return m_recordings->heart.value(key);
        }
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<TriggerSummary>> triggerSummary(QString key) override
    {
        if (m_recordings->trigger.contains(key)) {
            co_return m_recordings->trigger.value(key);
        }
        co_return std::nullopt;
    }
    QCoro::Task<bool> hasBlinkEvents(QString key) override
    {
        // Goes by presence, not by number: a recording stored with 0 events still answers true.
        co_return m_recordings->blinkEvents.contains(key);
    }
    // An absent recording counts 0, the default that QHash gives for an int.
    QCoro::Task<int> blinkEventCount(QString key) override { co_return m_recordings->blinkEvents.value(key); }
    QCoro::Task<std::optional<BiometricVerdictBundle>> verdictBundle(
        bool rifle, QString key, QList<ShotTimeScore> shots) override
    {
        // Noted before the answer is given, so requests are kept in call order even when there is
        // no bundle.
        m_recordings->verdictRequests.append({ rifle, key, shots });
        co_return m_recordings->bundle;
    }

private:
    std::shared_ptr<Recordings> m_recordings;
};

class ScriptedSources : public BiometricSources
{
public:
    explicit ScriptedSources(std::shared_ptr<Recordings> recordings)
        : m_recordings(std::move(recordings))
    {
    }
    // The player is ignored: each call makes a new pair over the same recordings.
    Pair forPlayer(const QString&) override
    {
        return { std::make_shared<ScriptedFocusSource>(m_recordings), std::make_shared<ScriptedReader>(m_recordings) };
    }

private:
    std::shared_ptr<Recordings> m_recordings;
};

} // namespace tarvex::analysis_test
