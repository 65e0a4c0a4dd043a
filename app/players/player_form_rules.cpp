#include "players/player_form_rules.h"

#include <QRegularExpression>

namespace tarvex::players
{

std::optional<QString> validatePlayerName(const QString& name)
{
    if (name.trimmed().isEmpty()) {
        return QStringLiteral("Name is required");
    }
    return std::nullopt;
}

std::optional<QString> validatePlayerPin(const QString& pin)
{
    if (pin.isEmpty()) {
        return QStringLiteral("PIN is required for every player");
    }
    bool digits = pin.size() == 4;
    for (const QChar c : pin) {
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    }
    if (!digits) {
        return QStringLiteral("PIN must be exactly 4 digits");
    }
    return std::nullopt;
}

std::optional<QString> validateOptionalEmail(const QString& email)
{
    if (email.trimmed().isEmpty()) {
        return std::nullopt;
    }
    static const QRegularExpression pattern(QStringLiteral("^[\\w.\\-]+@[\\w.\\-]+\\.\\w{2,}$"));
    if (!pattern.match(email.trimmed()).hasMatch()) {
        return QStringLiteral("Enter a valid email address");
    }
    return std::nullopt;
}

std::optional<QString> validateOptionalMobile(const QString& mobile)
{
    if (mobile.trimmed().isEmpty()) {
        return std::nullopt;
    }
    QString compact = mobile;
    compact.remove(QLatin1Char(' '));
    static const QRegularExpression pattern(QStringLiteral("^[\\+]?[\\d\\s\\-]{7,15}$"));
    if (!pattern.match(compact).hasMatch()) {
        return QStringLiteral("Enter a valid mobile number");
    }
    return std::nullopt;
}

int ageFromDateOfBirth(const std::optional<QDate>& dob, const QDate& today)
{
    if (!dob || !dob->isValid()) {
        return 25;
    }
    int years = today.year() - dob->year();
    if (today.month() < dob->month() || (today.month() == dob->month() && today.day() < dob->day())) {
        --years;
    }
    return years;
}

bool isAirPistolFlagFor(training::EventType primary)
{
    using training::EventType;
    return primary != EventType::airRifle10m && primary != EventType::rifleProne50m
        && primary != EventType::rifle3P50m;
}

} // namespace tarvex::players
