#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarvex::accounts
{

// One HTTP/1.1 answer, parsed as its bytes arrive. It holds at most the limit of the body: the
// first byte past it ends the parse as too large, whatever length the peer announced, or none.
// Bodies come sized, chunked or until the connection closes; interim answers (1xx) are skipped.
class HttpReplyParser
{
public:
    // The head of an answer (status line and header fields) is small; a longer one is not a service's.
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;

    HttpReplyParser(qint64 limit, bool headOnly);

    void feed(const QByteArray& bytes);
    // The peer closed the connection: the end of a body without an announced length, or too soon.
    void closed();

    bool finished() const { return m_stage == Stage::done || m_stage == Stage::failed; }
    bool succeeded() const { return m_stage == Stage::done; }
    bool tooLarge() const { return m_tooLarge; }
    int status() const { return m_status; }
    // Why the parse failed; empty while it has not.
    QString failure() const { return m_failure; }
    qint64 bodySize() const { return m_body.size(); }
    QByteArray takeBody() { return std::move(m_body); }

private:
    enum class Stage { head, sized, untilClose, chunkSize, chunkData, chunkEnd, trailer, done, failed };

    void fail(const QString& why);
    void failTooLarge();
    bool takeBody(qint64 count);
    std::optional<QByteArray> takeLine(qsizetype longest);
    bool step();
    bool readHead();

    qint64 m_limit;
    bool m_headOnly;
    Stage m_stage = Stage::head;
    QByteArray m_pending;
    QByteArray m_body;
    qint64 m_remaining = 0;
    int m_status = 0;
    bool m_tooLarge = false;
    QString m_failure;
};

} // namespace tarvex::accounts
