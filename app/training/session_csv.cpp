#include "training/session_csv.h"

#include "platform/csv_field.h"
#include "training/match_mode_titles.h"
#include "training/session_shot_counts.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tarvex::training
{

namespace
{

// Below it a double's shortest and two-decimal texts come out of std::to_chars as Qt writes them
// (checked against QString::number over millions of values); above it Qt pads with zeros where
// to_chars writes the exact value.
constexpr double kPlainNumberLimit = 1e15;

bool isPlainNumber(double value)
{
    return value >= 0 && !std::signbit(value) && value < kPlainNumberLimit;
}

void appendChars(QByteArray& out, const char* from, const char* to)
{
    out.append(from, static_cast<qsizetype>(to - from));
}

void appendInteger(QByteArray& out, long long value)
{
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    appendChars(out, digits, written.ptr);
}

void appendTwoDigits(QByteArray& out, int value)
{
    out.append(static_cast<char>('0' + value / 10)).append(static_cast<char>('0' + value % 10));
}

// csvTextField's cell, written as UTF-8 straight into the file's bytes: the guard and the quotes
// are decided from the field's characters without building the guarded and quoted texts.
void appendTextField(QByteArray& out, const QString& field)
{
    bool quote = false;
    bool ascii = true;
    for (const QChar c : field) {
        const char16_t u = c.unicode();
        quote = quote || u == u',' || u == u'"' || u == u'\n';
        ascii = ascii && u < 0x80;
    }
    const bool guard = csvCellNeedsGuard(field);
    if (quote) {
        out.append('"');
    }
    if (guard) {
        out.append('\'');
    }
    if (ascii && !quote) {
        const qsizetype at = out.size();
        out.resize(at + field.size());
        char* to = out.data() + at;
        for (const QChar c : field) {
            *to++ = static_cast<char>(c.unicode());
        }
    } else {
        const QByteArray utf8 = field.toUtf8();
        for (const char byte : utf8) {
            if (byte == '"') {
                out.append('"');
            }
            out.append(byte);
        }
    }
    if (quote) {
        out.append('"');
    }
}

// "yyyy-MM-dd HH:mm" as QLocale::c() writes it, for the years it writes as four plain digits.
void appendStart(QByteArray& out, const QDateTime& start)
{
    const QDate date = start.date();
    const QTime time = start.time();
    if (!start.isValid() || !date.isValid() || !time.isValid() || date.year() < 1 || date.year() > 9999) {
        appendTextField(out, QLocale::c().toString(start, QStringLiteral("yyyy-MM-dd HH:mm")));
        return;
    }
    const int year = date.year();
    appendTwoDigits(out, year / 100);
    appendTwoDigits(out, year % 100);
    out.append('-');
    appendTwoDigits(out, date.month());
    out.append('-');
    appendTwoDigits(out, date.day());
    out.append(' ');
    appendTwoDigits(out, time.hour());
    out.append(':');
    appendTwoDigits(out, time.minute());
}

void appendShortest(QByteArray& out, double value)
{
    if (!isPlainNumber(value)) {
        out.append(shortestDecimalText(value).toLatin1());
        return;
    }
    char digits[48];
    const std::to_chars_result written
        = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    appendChars(out, digits, written.ptr);
    if (std::find(digits, written.ptr, '.') == written.ptr) {
        out.append(".0");
    }
}

void appendTwoDecimals(QByteArray& out, double value)
{
    if (std::isnan(value)) {
        out.append("NaN");
        return;
    }
    // A value halfway between two cents (a multiple of 1/8) Qt rounds away from zero, to_chars to
    // the even cent.
    const double eighths = value * 8;
    const bool halfway = eighths == std::trunc(eighths) && std::fmod(eighths, 2.0) == 1.0;
    if (!isPlainNumber(value) || halfway) {
        out.append(QString::number(value, 'f', 2).toLatin1());
        return;
    }
    char digits[48];
    const std::to_chars_result written
        = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    appendChars(out, digits, written.ptr);
}

// The cell of each match mode, target type and player, made once per file rather than per line.
template <typename Key> class CellCache
{
public:
    template <typename Make> const QByteArray& cell(const Key& key, Make make)
    {
        auto found = m_cells.constFind(key);
        if (found == m_cells.cend()) {
            QByteArray encoded;
            appendTextField(encoded, make());
            found = m_cells.insert(key, encoded);
        }
        return *found;
    }

private:
    QHash<Key, QByteArray> m_cells;
};

} // namespace

QString shortestDecimalText(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!std::isfinite(value)) {
        return text;
    }
    if (text.contains(QLatin1Char('e'))) {
        // Whole values beyond the 'g' range: plain digits.
        text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    }
    if (!text.contains(QLatin1Char('.'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

QByteArray sessionsCsvBytes(const QList<Session>& sessions, const QHash<QString, QString>& playerNames)
{
    QByteArray csv;
    // About 80 bytes a line.
    csv.reserve(kSessionCsvHeader.size() + 1 + sessions.size() * 96);
    csv.append(kSessionCsvHeader.data(), kSessionCsvHeader.size()).append('\n');
    CellCache<QString> players;
    CellCache<int> modes;
    CellCache<int> targets;
    for (const Session& session : sessions) {
        appendTextField(csv, session.id);
        csv.append(',');
        csv.append(players.cell(session.playerId, [&] {
            const auto name = playerNames.constFind(session.playerId);
            return name != playerNames.cend() ? *name : QStringLiteral("Unknown");
        }));
        csv.append(',');
        csv.append(modes.cell(
            static_cast<int>(session.matchType), [&] { return matchModeTitle(session.matchType); }));
        csv.append(',');
        csv.append(targets.cell(
            static_cast<int>(session.targetType), [&] { return valueName(session.targetType); }));
        csv.append(',');
        appendTextField(csv, session.status);
        csv.append(',');
        appendStart(csv, session.startTime);
        csv.append(',');
        appendInteger(csv, static_cast<long long>(session.duration.count() / 60000));
        csv.append(',');
        appendShortest(csv, session.totalScore);
        csv.append(',');
        appendTwoDecimals(csv, session.totalDecimalScore);
        csv.append(',');
        appendInteger(csv, storedShotCount(session));
        csv.append('\n');
    }
    return csv;
}

QString sessionsCsv(const QList<Session>& sessions, const QHash<QString, QString>& playerNames)
{
    return QString::fromUtf8(sessionsCsvBytes(sessions, playerNames));
}

} // namespace tarvex::training
