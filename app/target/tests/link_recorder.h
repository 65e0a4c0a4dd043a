/*
 * Records what a connection handler reports through its callbacks, so that a test can compare it
 * afterwards. callbacks() makes functions that append to the lists here, and the query helpers
 * search those lists. fastTiming() supplies the handler's waits: short for steps tests wait on, an
 * hour for those that should stay out of the way.
 */
#pragma once

#include "target/connection_handler.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <utility>

namespace tarvex::target::test
{

// Collects everything a ConnectionHandler tells its owner.
struct LinkRecorder {
    QStringList messages;
    QList<training::Shot> shots;
    // Grows together with shots: the entry at an index belongs to the shot at the same index.
    QList<std::optional<Json>> shotReplies;
    int disconnects = 0;
    QList<std::pair<DeviceInfo, training::EventType>> incompatibles;

    // The functions capture this, so the recorder must stay at its address and outlive the handler
    // that holds them.
    ConnectionCallbacks callbacks()
    {
        ConnectionCallbacks callbacks;
        callbacks.onMessage = [this](const QString& text) { messages.append(text); };
        callbacks.onShot = [this](const training::Shot& shot, const std::optional<Json>& reply) {
            shots.append(shot);
            shotReplies.append(reply);
        };
        callbacks.onDisconnected = [this] { ++disconnects; };
        callbacks.onIncompatible = [this](const DeviceInfo& info, training::EventType event) {
            incompatibles.append({ info, event });
        };
        return callbacks;
    }

    bool has(const QString& line) const { return messages.contains(line); }
    int count(const QString& line) const { return static_cast<int>(messages.count(line)); }
    bool hasPrefix(const QString& prefix) const
    {
        for (const QString& line : messages) {
            if (line.startsWith(prefix)) {
                return true;
            }
        }
        return false;
    }
    // The lines with traffic times replaced by "T", so whole lists can be compared.
    QStringList timeless() const
    {
        static const QRegularExpression time(
            QStringLiteral("^(<<|>>) (\\w+) \\[\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d\\]: "));
        QStringList lines;
        for (const QString& line : messages) {
            QString copy = line;
            // The pattern is anchored at the start, so a time inside a payload stays: ">> SENT
            // [10:02:03.004]: PING" becomes ">> SENT [T]: PING".
            copy.replace(time, QStringLiteral("\\1 \\2 [T]: "));
            lines.append(copy);
        }
        return lines;
    }
    void clear()
    {
        messages.clear();
        shots.clear();
        shotReplies.clear();
        disconnects = 0;
        incompatibles.clear();
    }
};

// Waits short: what the tests shorten keeps its order.
inline ConnectionTiming fastTiming()
{
    ConnectionTiming timing;
    timing.connectTimeoutMs = 3000;
    // One hour, so keep-alives do not mix into the received lines unless a test sets a shorter
    // period.
    timing.keepAliveMs = 3600000;
    timing.statusDelayMs = 40;
    timing.echoFollowUpMs = 3600000;
    timing.nameFallbackMs = 3600000;
    timing.reconnectWaitMs = 40;
    timing.attemptSpacingMs = 40;
    return timing;
}

} // namespace tarvex::target::test
