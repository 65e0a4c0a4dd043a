#pragma once

#include <QRegularExpression>
#include <QString>

namespace tarvex::test
{

// Whether a secret of a few digits can be read in the text: the digits standing on their own.
// Salts and digests are long runs of hex digits, and ids and times made of the clock are long runs
// of digits; any of them holds any four digits by chance now and then, so those runs are left out.
inline bool showsInClear(const QString& text, const QString& secret)
{
    static const QRegularExpression hexRun(QStringLiteral("[0-9a-fA-F]{32,}"));
    const QRegularExpression standingAlone(
        QStringLiteral("(?<![0-9])") + QRegularExpression::escape(secret) + QStringLiteral("(?![0-9])"));
    return QString(text).remove(hexRun).contains(standingAlone);
}

} // namespace tarvex::test
