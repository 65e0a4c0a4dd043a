/*
 * Turns JSON number lists and points in time into the text forms that the database rows store.
 */
#include "biometrics/recording/biometric_text.h"

#include <QStringList>

namespace tarvex::biometrics
{

QString joinedDecimals(const Json& numbers, int decimals)
{
    if (numbers.is_null()) {
        return QString();
    }
    if (!numbers.is_array()) {
        throw BiometricMessageError("window values are not a list");
    }
    QStringList parts;
    parts.reserve(static_cast<int>(numbers.size()));
    for (const Json& value : numbers) {
        if (!value.is_number()) {
            throw BiometricMessageError("window value is not a number");
        }
        // QString::number writes a point as the decimal sign in any locale, so the joining comma
        // stays unambiguous: 1.5 and 2 with 2 decimals give "1.50,2.00".
        parts.append(QString::number(value.get<double>(), 'f', decimals));
    }
    return parts.join(QLatin1Char(','));
}

QString localIsoText(const QDateTime& at)
{
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace tarvex::biometrics
