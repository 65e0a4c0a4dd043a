#include "target/echo_line_reader.h"

#include "target/message_framing.h"

#include <QStringDecoder>

#include <utility>

namespace tarvex::target
{

namespace
{

// One line, decoded and parsed once: its trimmed text (none when it is not strict UTF-8) and what
// it reads as (discarded when it is blank).
struct ReadLine {
    std::optional<QString> text;
    Json reply = Json(Json::value_t::discarded);
};

ReadLine parseLine(const QByteArray& line)
{
    ReadLine read;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(line);
    if (!decoder.hasError()) {
        read.text = text.trimmed();
        if (!read.text->isEmpty()) {
            read.reply = parseJson(*read.text);
        }
    }
    return read;
}

} // namespace

EchoLineReader::EchoLineReader(std::function<void(const QString&)> onUnreadable)
    : m_onUnreadable(std::move(onUnreadable))
{
}

std::optional<EchoLineReader::Reply> EchoLineReader::append(const QByteArray& bytes)
{
    m_pending += bytes;
    return take(false);
}

std::optional<EchoLineReader::Reply> EchoLineReader::finish()
{
    return take(true);
}

std::optional<EchoLineReader::Reply> EchoLineReader::take(bool last)
{
    const auto answerOf = [this](ReadLine line) -> std::optional<Reply> {
        if (!line.text) {
            if (m_onUnreadable) {
                m_onUnreadable(QStringLiteral("invalid UTF-8"));
            }
            return std::nullopt;
        }
        if (line.text->isEmpty()) {
            return std::nullopt;
        }
        if (line.reply.is_object()) {
            return Reply { std::move(line.reply), *line.text };
        }
        if (m_onUnreadable) {
            m_onUnreadable(QStringLiteral("not a JSON object: ") + *line.text);
        }
        return std::nullopt;
    };
    qsizetype end = m_pending.indexOf('\n');
    while (end >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        if (std::optional<Reply> answer = answerOf(parseLine(line))) {
            return answer;
        }
        end = m_pending.indexOf('\n');
    }
    if (last) {
        const QByteArray rest = std::exchange(m_pending, QByteArray());
        return rest.trimmed().isEmpty() ? std::nullopt : answerOf(parseLine(rest));
    }
    if (!m_pending.trimmed().isEmpty()) {
        ReadLine remainder = parseLine(m_pending);
        if (remainder.reply.is_object()) {
            m_pending.clear();
            return answerOf(std::move(remainder));
        }
    }
    // An echo reply is a short line: a peer that never ends one (blank or not) is not kept in memory.
    if (m_pending.size() > kUnendedTextLimit) {
        m_pending.clear();
        if (m_onUnreadable) {
            m_onUnreadable(QStringLiteral("a line longer than %1 bytes").arg(kUnendedTextLimit));
        }
    }
    return std::nullopt;
}

} // namespace tarvex::target
