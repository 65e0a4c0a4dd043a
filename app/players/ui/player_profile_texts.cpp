#include "players/ui/player_profile_texts.h"

#include "training/stored_names.h"

#include <QRegularExpression>

#include <cmath>

namespace tarvex::players
{

namespace
{

double roundedToTenths(double value)
{
    // std::round rounds half away from zero.
    return std::round(value * 10.0) / 10.0;
}

QString tenthsText(double rounded)
{
    if (rounded == std::trunc(rounded)) {
        return QString::number(static_cast<qint64>(rounded));
    }
    return QString::number(rounded, 'f', 1);
}

} // namespace

QString statScoreText(double value)
{
    return tenthsText(roundedToTenths(value));
}

bool usesDecimalTotal(const training::Session& session)
{
    using training::MatchMode;
    return session.matchType == MatchMode::finals
        || (session.targetType == training::TargetType::airRifle && session.matchType != MatchMode::match40);
}

QString sessionScoreText(const training::Session& session)
{
    qint64 whole = std::llround(session.totalScore);
    double decimal = session.totalDecimalScore;
    if (whole == 0 && decimal == 0.0) {
        int shotSum = 0;
        double decimalSum = 0.0;
        for (const training::Series& series : session.series) {
            for (const training::Shot& shot : series.shots) {
                shotSum += shot.score;
                decimalSum += shot.decimalScore;
            }
        }
        whole = shotSum;
        decimal = decimalSum;
    }
    decimal = roundedToTenths(decimal);
    if (usesDecimalTotal(session)) {
        // A finals session stored with only its whole total still shows that total.
        if (decimal == 0.0 && whole > 0) {
            return QString::number(whole);
        }
        return tenthsText(decimal);
    }
    if (std::isnan(decimal) || decimal <= 0.0 || decimal == double(whole)) {
        return QString::number(whole);
    }
    return QString::number(whole) + QStringLiteral(" (") + QString::number(decimal, 'f', 1)
        + QLatin1Char(')');
}

bool sessionHasShots(const training::Session& session)
{
    for (const training::Series& series : session.series) {
        if (!series.shots.isEmpty()) {
            return true;
        }
    }
    return false;
}

int sessionShotCount(const training::Session& session)
{
    qsizetype count = 0;
    for (const training::Series& series : session.series) {
        count += series.shots.size();
        if (session.includedSightingTime) {
            count += series.sightingShots.size();
        }
    }
    return static_cast<int>(count);
}

QString sessionStartText(const QDateTime& start)
{
    return start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString sessionSectionTitle(training::MatchMode mode)
{
    return training::valueName(mode).toUpper();
}

QString profileDateOfBirthText(const std::optional<QDate>& dob)
{
    if (!dob || !dob->isValid()) {
        return QStringLiteral("Not set");
    }
    return QStringLiteral("%1/%2/%3").arg(dob->day()).arg(dob->month()).arg(dob->year());
}

QString profileValueText(const std::optional<QString>& value)
{
    return value && !value->isEmpty() ? *value : QStringLiteral("Not set");
}

QString profileLocationText(const std::optional<QString>& state, const std::optional<QString>& country)
{
    QStringList parts;
    for (const std::optional<QString>& part : { state, country }) {
        if (part && !part->isEmpty()) {
            parts << *part;
        }
    }
    return parts.isEmpty() ? QStringLiteral("Not set") : parts.join(QStringLiteral(", "));
}

std::optional<QString> newPinError(const QString& newPin, const QString& confirmPin)
{
    const QString pin = newPin.trimmed();
    if (pin.isEmpty()) {
        return QStringLiteral("PIN cannot be empty");
    }
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}\\z"));
    if (pin.size() != 4 || !fourDigits.match(pin).hasMatch()) {
        return QStringLiteral("PIN must be exactly 4 digits");
    }
    if (pin != confirmPin.trimmed()) {
        return QStringLiteral("PINs do not match");
    }
    return std::nullopt;
}

} // namespace tarvex::players
