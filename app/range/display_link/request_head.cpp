/*
 * Decides from the first bytes of a connection whether they are a WebSocket handshake, a plain
 * HTTP request, or a head still unfinished or too long. It finds the blank line, checks the
 * method, then gathers four conditions from the header lines; all four must hold for an upgrade.
 */
#include "range/display_link/request_head.h"

#include "platform/http_header_field.h"

#include <QList>

namespace tarvex::range
{

namespace
{

bool hasToken(QByteArrayView value, QByteArrayView token)
{
    // The value is a comma-separated list, so "keep-alive, Upgrade" holds the token "upgrade".
    for (QByteArrayView part : QByteArray(value.data(), value.size()).split(',')) {
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

RequestHeadKind classifyRequestHead(QByteArrayView bytes, qsizetype limit)
{
    qsizetype end = bytes.indexOf(QByteArrayView("\r\n\r\n"));
    qsizetype separator = 4;
    if (end < 0) {
        // Bare line feeds are accepted as line ends, as HTTP readers commonly do.
        end = bytes.indexOf(QByteArrayView("\n\n"));
        separator = 2;
    }
    // The blank line itself counts towards the limit.
    if (end < 0 || end + separator > limit) {
        // With a limit of 100, 100 bytes without a blank line are still incomplete and 101 are too
        // large.
        return bytes.size() > limit || (end >= 0) ? RequestHeadKind::tooLarge : RequestHeadKind::incomplete;
    }
    const QByteArray head(bytes.data(), end);
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty()) {
        return RequestHeadKind::httpRequest;
    }
    const QByteArray requestLine = lines.first().trimmed();
    if (!requestLine.startsWith("GET ")) {
        return RequestHeadKind::httpRequest;
    }
    bool connectionUpgrade = false;
    bool upgradeWebSocket = false;
    bool version13 = false;
    bool key = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const std::optional<HttpHeaderField> field = httpHeaderField(lines[i]);
        if (!field) {
            continue;
        }
        const QByteArray& name = field->name;
        const QByteArray& value = field->value;
        if (name == "connection") {
            // Connection and Upgrade may be repeated and one match is enough; for the version and
            // the key the last header read decides.
            connectionUpgrade = connectionUpgrade || hasToken(value, "upgrade");
        } else if (name == "upgrade") {
            upgradeWebSocket = upgradeWebSocket || value.compare("websocket", Qt::CaseInsensitive) == 0;
        } else if (name == "sec-websocket-version") {
            version13 = value == "13";
        } else if (name == "sec-websocket-key") {
            key = !value.isEmpty();
        }
    }
    return connectionUpgrade && upgradeWebSocket && version13 && key ? RequestHeadKind::webSocketUpgrade
                                                                    : RequestHeadKind::httpRequest;
}

} // namespace tarvex::range
