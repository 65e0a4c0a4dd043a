/*
 * Gives the challenge services their shared helpers: log routing, stage names and win counts by
 * position, number texts, and row readers that throw RecordError instead of guessing a value.
 */
#include "modes/challenges/challenge_ladder.h"

#include "platform/debug_log.h"
#include "shell/console_log.h"
#include "training/record_error.h"

#include <cmath>

namespace tarvex::modes
{

void challengeLog(ChallengeServiceKind kind, const char* tag, const QString& line)
{
    if (kind == ChallengeServiceKind::desktop) {
        shell::appLogToConsole(line, QString::fromLatin1(tag));
    } else {
        debugPrint(QStringLiteral("[%1] ").arg(QLatin1String(tag)) + line);
    }
}

// A position past the end falls back to the first stage, so 4 gives "Beginner".
QString challengeStageLabelAt(std::size_t position)
{
    static const std::array<QString, 4> labels { QStringLiteral("Beginner"), QStringLiteral("Amateur"),
        QStringLiteral("Pro"), QStringLiteral("Champion") };
    return position < labels.size() ? labels.at(position) : labels.front();
}

// Follows the same order as the labels above: position 2, "Pro", needs 5 wins.
int challengeRequiredWinsAt(std::size_t position)
{
    static constexpr std::array<int, 4> wins { 1, 3, 5, 10 };
    return position < wins.size() ? wins.at(position) : wins.front();
}

// Rounds to tenths and drops a zero decimal: 9.94 gives "9.9", 9.96 gives "10". The small
// tolerance absorbs floating-point error.
QString challengeMeasureText(double value)
{
    const double tenths = std::round(value * 10.0) / 10.0;
    if (std::fabs(tenths - std::round(tenths)) < 1e-9) {
        return QString::number(static_cast<qint64>(std::llround(tenths)));
    }
    return QString::number(tenths, 'f', 1);
}

namespace ladder_detail
{

int requiredCount(const Json& row, const char* key)
{
    const Json& value = training::member(row, key);
    // A number stored as 3.0 is refused too, since it isn't an integer in JSON terms.
    if (!value.is_number_integer()) {
        throw training::RecordError(QStringLiteral("%1 is not an integer").arg(QLatin1String(key)));
    }
    return value.get<int>();
}

QDateTime requiredDate(const Json& row, const char* key)
{
    const std::optional<QDateTime> date = training::parseIsoDateTime(training::requiredText(row, key));
    if (!date) {
        throw training::RecordError(QStringLiteral("%1 is not a date").arg(QLatin1String(key)));
    }
    return *date;
}

// Multiplying by 100.0 first avoids integer division: 3 of 8 gives "37.5". No sessions gives
// "0.0".
QString winPercentageText(int wins, int sessions)
{
    return QString::number(sessions > 0 ? 100.0 * wins / sessions : 0.0, 'f', 1);
}

} // namespace ladder_detail

} // namespace tarvex::modes
