#pragma once

#include <QByteArray>

#include <optional>

namespace tarvex
{

// One "Name: value" line of an HTTP head, the name lower-cased and both trimmed.
struct HttpHeaderField {
    QByteArray name;
    QByteArray value;
};

// None for a line without a name before its colon, which a head may carry and a reader skips.
std::optional<HttpHeaderField> httpHeaderField(const QByteArray& line);

} // namespace tarvex
