/*
 * Turns away an oversized random-access device by its remaining size, then checks the count of
 * bytes actually read.
 */
#include "platform/bounded_read.h"

namespace tarvex
{

std::optional<QByteArray> readAtMost(QIODevice& device, qint64 maxBytes)
{
    if (!device.isSequential() && device.size() - device.pos() > maxBytes) {
        return std::nullopt;
    }
    QByteArray bytes = device.read(maxBytes + 1);
    if (bytes.size() > maxBytes) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace tarvex
