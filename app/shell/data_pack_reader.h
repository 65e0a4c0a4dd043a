#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace tarvex::shell
{

// A pack that is not a TXC1 pack, or whose text is not valid UTF-8.
class DataPackFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The payload is not a complete, undamaged gzip stream (also what a pack
// scrambled with another key gives).
class DataPackDecompressionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The JSON text of a built-in data pack: "TXC1", four bytes the reader skips,
// then the scrambled gzip of the UTF-8 text. Raises DataPackFormatError
// ("Not a TXC1 asset" for a wrong header) or DataPackDecompressionError; never
// returns part of a pack.
QString decodeDataPack(const QByteArray& pack);

// Applies the keystream of the build's pack key (TARVEX_DATA_PACK_KEY). The
// step is its own inverse and keeps the length.
QByteArray unscramblePackPayload(const QByteArray& payload);
// The same with another 32-byte key.
QByteArray unscramblePackPayload(const QByteArray& payload, const QByteArray& key);

// The build's 32-byte pack key.
QByteArray dataPackKey();

} // namespace tarvex::shell
