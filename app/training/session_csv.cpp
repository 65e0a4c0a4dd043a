/*
 * Renders sessions as CSV text, a header line and then one line per session in list order. Text
 * fields go through csvTextField, while numbers are written directly in a form that does not
 * depend on the user's locale.
 */
#include "training/session_csv.h"

#include "platform/csv_field.h"
#include "training/match_mode_titles.h"
#include "training/match_span.h"
#include "training/session_shot_counts.h"

#include <QLocale>

#include <cmath>

namespace tarvex::training
{

QString shortestDecimalText(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Infinity and NaN leave here, before ".0" could be added to them.
    if (!std::isfinite(value)) {
        return text;
    }
    // 1e+21 turns into 1 followed by 21 zeros and then gets its ".0" below.
    if (text.contains(QLatin1Char('e'))) {
        // Whole values beyond the 'g' range: plain digits.
        text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    }
    if (!text.contains(QLatin1Char('.'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

QString sessionsCsv(const QList<Session>& sessions, const QHash<QString, QString>& playerNames)
{
    QString csv = kSessionCsvHeader + QLatin1Char('\n');
    const QLatin1Char comma(',');
    for (const Session& session : sessions) {
        const auto name = playerNames.constFind(session.playerId);
        const QString player = name != playerNames.cend() ? *name : QStringLiteral("Unknown");
        const double decimal = session.totalDecimalScore;
        // The fields have to stay in the order of kSessionCsvHeader. The span is cut to whole
        // minutes, so 119,999 ms gives 1.
        csv += csvTextField(session.id) + comma + csvTextField(player) + comma
            + csvTextField(matchModeTitle(session.matchType)) + comma
            + csvTextField(valueName(session.targetType)) + comma + csvTextField(session.status) + comma
            + csvTextField(QLocale::c().toString(session.startTime, QStringLiteral("yyyy-MM-dd HH:mm")))
            + comma + QString::number(matchSpan(session.series, session.duration).count() / 60000) + comma
            + shortestDecimalText(session.totalScore) + comma
            + (std::isnan(decimal) ? QStringLiteral("NaN") : QString::number(decimal, 'f', 2)) + comma
            + QString::number(storedShotCount(session)) + QLatin1Char('\n');
    }
    return csv;
}

} // namespace tarvex::training
