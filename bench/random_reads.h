#pragma once

#include <QByteArray>
#include <QList>

#include <random>

namespace tarvex::bench
{

// The stream cut into socket reads of 1 to 256 bytes, as a busy link delivers them; the same
// cuts for the same seed.
inline QList<QByteArray> randomReads(const QByteArray& stream, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> size(1, 256);
    QList<QByteArray> chunks;
    for (qsizetype offset = 0; offset < stream.size();) {
        const qsizetype length = std::min<qsizetype>(size(random), stream.size() - offset);
        chunks.append(stream.mid(offset, length));
        offset += length;
    }
    return chunks;
}

} // namespace tarvex::bench
