#pragma once

#include <QByteArray>

namespace tarvex::test
{

// Bytes written as hex pairs, spaces allowed: "0a 1b".
inline QByteArray hexBytes(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace tarvex::test
