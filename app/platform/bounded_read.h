#pragma once

#include <QByteArray>
#include <QIODevice>

#include <optional>

namespace tarvex
{

// The device's bytes when it holds at most maxBytes; none when it holds more, having read no more
// than one byte past the bound (a file's stated size is not trusted: pipes and special files have none).
std::optional<QByteArray> readAtMost(QIODevice& device, qint64 maxBytes);

} // namespace tarvex
