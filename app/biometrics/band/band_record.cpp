/*
 * Turns the headband's raw bytes into numbers: big-endian fields into a sample record, and text
 * into a battery percentage. The record path checks no lengths, so callers must bound the offset
 * first; the battery path answers unusable text with an empty optional.
 */
#include "biometrics/band/band_record.h"

#include <QString>

namespace tarvex::biometrics
{

qint16 BandRecord::int16At(const QByteArray& bytes, int offset)
{
    // Going through quint8 keeps a byte of 0x80 or more from sign-extending over its neighbour; FF
    // FE gives 0xFFFE, which is -2.
    const auto high = static_cast<quint8>(bytes.at(offset));
    const auto low = static_cast<quint8>(bytes.at(offset + 1));
    return static_cast<qint16>(static_cast<quint16>((high << 8) | low));
}

BandRecord BandRecord::decode(const QByteArray& bytes, int offset)
{
    BandRecord record;
    record.eeg = int16At(bytes, offset + 1);
    record.ecg = int16At(bytes, offset + 3);
    record.emg = int16At(bytes, offset + 5);
    return record;
}

std::optional<int> parseBatteryText(const QByteArray& value)
{
    if (value.isEmpty()) {
        return std::nullopt;
    }
    // Each byte is one character code.
    QString text;
    text.reserve(value.size());
    for (char c : value) {
        text.append(QChar(static_cast<quint8>(c)));
    }
    text = text.trimmed();
    const qsizetype percent = text.indexOf(QLatin1Char('%'));
    if (percent >= 0) {
        text = text.left(percent);
    }
    bool ok = false;
    const int parsed = text.trimmed().toInt(&ok);
    // A lone "%" leaves empty text, which fails to convert and so gives none, not 0.
    if (!ok) {
        return std::nullopt;
    }
    return parsed;
}

} // namespace tarvex::biometrics
