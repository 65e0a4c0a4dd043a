#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <limits>
#include <stdexcept>

namespace tarvex
{

// A stream that is not a complete, undamaged gzip stream, or that inflates beyond its bound.
class GzipError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One gzip member: deflate level 6, 32 KiB window, memory level 8, default strategy, a header
// without name or comment.
QByteArray gzipCompress(QByteArrayView data);

// The inflated bytes of a gzip stream (one member or several in a row). Raises GzipError for a
// damaged or truncated stream and as soon as the output would pass maxSize bytes.
QByteArray gunzip(QByteArrayView compressed, qsizetype maxSize = std::numeric_limits<qsizetype>::max());

} // namespace tarvex
