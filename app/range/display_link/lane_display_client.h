#pragma once

#include "platform/json.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWebSocket;

namespace tarvex::range
{

// One registered lane tablet connection.
struct LaneDisplayClient {
    QString tabletId = QStringLiteral("unknown");
    int lane = 0;
    // Identity only: the server owns the socket.
    QWebSocket* socket = nullptr;
    // Encoding and write errors are swallowed.
    std::function<void(const Json&)> send;
    // The same for a message already encoded (one encoding for all tablets of a lane).
    std::function<void(const QString&)> sendText;
    std::function<void()> close;
    qint64 connectedAtMs = 0;
    qint64 lastSeenMs = 0;
    std::optional<qint64> lastAckedSeq;
    std::optional<qint64> lastResumeSeq;
    std::optional<qint64> lastResumeAtMs;
    int resumeRepeat = 0;
};

using LaneDisplayClientPtr = std::shared_ptr<LaneDisplayClient>;

} // namespace tarvex::range
