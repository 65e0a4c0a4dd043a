#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <optional>

namespace tarvex::fuzz
{

// The input as text, the way the link and the database read theirs: strict
// UTF-8, none when it is not.
inline std::optional<QString> strictUtf8(QByteArrayView input)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(input);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

} // namespace tarvex::fuzz
