#pragma once

#include <QRegularExpression>
#include <QString>

namespace tarvex::test
{

// Whether a secret of a few digits can be read in the text. Salts and digests are long runs of
// hex digits that hold any four digits by chance now and then, so those runs are left out.
inline bool showsInClear(const QString& text, const QString& secret)
{
    static const QRegularExpression hexRun(QStringLiteral("[0-9a-fA-F]{32,}"));
    return QString(text).remove(hexRun).contains(secret);
}

} // namespace tarvex::test
