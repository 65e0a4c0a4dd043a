#pragma once

#include "platform/json.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace tarvex::target
{

// The lines of a target's answer to an ECHO probe, read as lines, not as the blocks a read happens
// to return: a slow reader gets two of them (or a line and a half) in one read, and a reply that
// shared its read with another line still counts. The answer is the first line that reads as one
// JSON object; lines that do not are handed to `onUnreadable` and decide nothing.
class EchoLineReader
{
public:
    struct Reply {
        Json reply;
        QString text;
    };

    explicit EchoLineReader(std::function<void(const QString&)> onUnreadable = {});

    // One read's bytes. A line without its end yet is kept for the next read, unless it already
    // reads as an object; one that grows past kUnendedTextLimit is dropped.
    std::optional<Reply> append(const QByteArray& bytes);
    // The connection ended or the window closed: what is left is read as a last line.
    std::optional<Reply> finish();
    // The unended text kept for the next read.
    qsizetype pendingSize() const { return m_pending.size(); }

private:
    std::optional<Reply> take(bool last);

    std::function<void(const QString&)> m_onUnreadable;
    QByteArray m_pending;
};

} // namespace tarvex::target
