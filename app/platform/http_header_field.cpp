/*
 * Splits a header line at its first colon, so "Host: a:80" gives "host" and "a:80".
 */
#include "platform/http_header_field.h"

namespace tarvex
{

std::optional<HttpHeaderField> httpHeaderField(const QByteArray& line)
{
    const QByteArray whole = line.trimmed();
    const qsizetype colon = whole.indexOf(':');
    // Trimming came first, so blanks before a leading colon are no name.
    if (colon <= 0) {
        return std::nullopt;
    }
    return HttpHeaderField { whole.left(colon).trimmed().toLower(), whole.mid(colon + 1).trimmed() };
}

} // namespace tarvex
