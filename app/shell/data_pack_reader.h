#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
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

// Reads the bytes of a pack by its name ("assets/competitions/x.txc"); raises when there is none.
using PackBytesLoader = std::function<QByteArray(const QString& packName)>;

// The text of the built-in pack that stands for a data file: a trailing ".json.gz", ".json" or
// ".csv" of the asset name becomes ".txc", read through the loader when given, else from the
// application's resources (":/" + pack name). Raises for a missing or damaged pack.
QString loadScrambledDataPack(const QString& assetName, const PackBytesLoader& loader = {});
// The pack name of an asset name, as above.
QString dataPackNameFor(const QString& assetName);

} // namespace tarvex::shell
