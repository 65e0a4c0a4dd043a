#include "target/connection/secret_masking.h"

#include <QRegularExpression>

namespace tarvex::target
{

QString maskSecretValues(const QString& text)
{
    static const QRegularExpression member(
        QStringLiteral(R"re(("(?:STA_PWD|WIFI_PWD)"\s*:\s*)(?:"(?:[^"\\]|\\.)*(?:"|\\?$)|[^,}\]\s]+))re"));
    QString masked = text;
    masked.replace(member, QStringLiteral("\\1\"") + QLatin1String(kSecretMask) + QLatin1Char('"'));
    return masked;
}

} // namespace tarvex::target
