#include "fuzz_entries.h"
#include "property_violation.h"

#include "shell/data_pack_reader.h"

namespace tarvex::fuzz
{

namespace
{

constexpr qsizetype kPackHeaderSize = 8;

// A pack gives its text or one of the reader's two errors, nothing else.
void readPack(const QByteArray& pack)
{
    try {
        const QString text = shell::decodeDataPack(pack);
        promise(!text.isNull() || pack.size() >= kPackHeaderSize, "a pack without a header was read");
    } catch (const shell::DataPackFormatError&) {
    } catch (const shell::DataPackDecompressionError&) {
    }
}

} // namespace

void dataPack(QByteArrayView input)
{
    const QByteArray pack = input.toByteArray();
    readPack(pack);
    if (pack.size() >= kPackHeaderSize) {
        // Scrambling is its own inverse: this pack carries the input's payload as plain gzip.
        readPack(pack.first(kPackHeaderSize) + shell::unscramblePackPayload(pack.sliced(kPackHeaderSize)));
    }
}

} // namespace tarvex::fuzz
