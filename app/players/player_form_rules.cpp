/*
 * Checks the texts typed into a player form and derives an age and a pistol flag from form values.
 * A check answers with the message to show, or with none when the text passes. Name and PIN must
 * be filled in, while e-mail and mobile may stay empty. The functions share no changing state and
 * can be called in any order.
 */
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
    // The length is tested once and the loop can only turn the flag off, so "12a4" and "12345"
    // both fail. The plain range comparison also refuses digits of other scripts, which
    // QChar::isDigit would accept.
    bool digits = pin.size() == 4;
    for (const QChar c : pin) {
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    }
    if (!digits) {
        return QStringLiteral("PIN must be exactly 4 digits");
    }
    return std::nullopt;
}

namespace
{

// The white space of ECMAScript patterns, which PCRE's own \s (ASCII only) falls short of.
const QString kFormRulesSpace = QStringLiteral(
    "\\t\\n\\x{0B}\\f\\r "
    "\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}");

bool isBlankFormText(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

} // namespace

// Word and digit classes stay ASCII (no Unicode properties); \z ends only at the very end, where "$"
// would also match before a final newline.
std::optional<QString> validateEmail(const std::optional<QString>& email)
{
    if (isBlankFormText(email)) {
        return std::nullopt;
    }
    static const QRegularExpression pattern(QStringLiteral("^[\\w.\\-]+@[\\w.\\-]+\\.\\w{2,}\\z"));
    if (!pattern.match(*email).hasMatch()) {
        return QStringLiteral("Enter a valid email address");
    }
    return std::nullopt;
}

std::optional<QString> validateMobile(const std::optional<QString>& mobile)
{
    if (isBlankFormText(mobile)) {
        return std::nullopt;
    }
    // Only the ordinary space is taken out; a tab or a no-break space stays and counts towards the
    // 7 to 15 characters.
    QString compact = *mobile;
    compact.remove(QLatin1Char(' '));
    static const QRegularExpression pattern(QStringLiteral("^[+]?[\\d%1\\-]{7,15}\\z").arg(kFormRulesSpace));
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
    // A birthday still to come this year takes one year off: born 15 June 2000, the age on 14 June
    // 2024 is 24 - 1 = 23.
    if (today.month() < dob->month() || (today.month() == dob->month() && today.day() < dob->day())) {
        --years;
    }
    return years;
}

bool isAirPistolFlagFor(training::EventType primary)
{
    using training::EventType;
    // Decided by exclusion, so an event type added later counts as pistol until it is listed here.
    return primary != EventType::airRifle10m && primary != EventType::rifleProne50m
        && primary != EventType::rifle3P50m;
}

} // namespace tarvex::players
