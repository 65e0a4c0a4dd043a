/*
 * Supplies the shared groundwork of the competition PDFs: text styles, tolerant reads of JSON
 * rows, score texts and column measuring. The row readers answer a fallback instead of throwing
 * when the row is no object or the key is absent, so table code can ask for optional columns
 * directly. Nothing here keeps state between calls.
 */
#include "reports/competition/competition_pdf_support.h"
#include "platform/exported_file.h"

#include "shell/shared_formatters.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvex::competition_reports
{

pdf::PdfTextStyle plainText(double size, const QColor& colour)
{
    return { pdf::PdfFont::helvetica, size, colour };
}

pdf::PdfTextStyle boldText(double size, const QColor& colour)
{
    return { pdf::PdfFont::helveticaBold, size, colour };
}

std::optional<qint64> rowNumber(const Json& row, const char* key)
{
    if (!row.is_object()) {
        return std::nullopt;
    }
    const auto it = row.find(key);
    if (it == row.end() || !it->is_number()) {
        return std::nullopt;
    }
    // A float is rounded to the nearest whole number, halves away from zero: 102.5 gives 103.
    return it->is_number_float() ? static_cast<qint64>(std::llround(it->get<double>())) : it->get<qint64>();
}

qint64 rowInt(const Json& row, const char* key)
{
    // A stored 0 and a missing value look alike here; where the difference matters, rowNumber
    // tells them apart.
    return rowNumber(row, key).value_or(0);
}

double rowReal(const Json& row, const char* key)
{
    if (!row.is_object()) {
        return 0.0;
    }
    const auto it = row.find(key);
    // Whole numbers pass too, so 97 reads as 97.0.
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

QString rowText(const Json& row, const char* key)
{
    if (!row.is_object()) {
        return {};
    }
    const auto it = row.find(key);
    if (it == row.end() || it->is_null()) {
        return {};
    }
    if (it->is_string()) {
        return QString::fromStdString(it->get<std::string>());
    }
    // Integers must be caught before the general number branch, which keeps six significant
    // digits: 1234567 would come out as 1.23457e+06.
    if (it->is_number_integer()) {
        return QString::number(it->get<qint64>());
    }
    if (it->is_number()) {
        return QString::number(it->get<double>());
    }
    return {};
}

bool decimalModeFor(const competition::CompEvent& event, const competition::Competition& competition)
{
    return event.ruleSet == competition::RuleSet::issf && event.eventType == training::EventType::airRifle10m
        && competition.useDecimalScoringForAR;
}

QString totalText(double integerTotal, double decimalTotal, bool decimalMode)
{
    return shell::formatScoreLabel(static_cast<int>(std::llround(integerTotal)), decimalMode, decimalTotal);
}

double figureColumnWidth(const pdf::PdfDocument& measure,
    const QList<std::pair<QString, pdf::PdfTextStyle>>& texts, double padding, double least, bool byWord)
{
    // With a widest text of 51.3, padding 8 and least 60, the result is 52 + 8 + 1 = 61. An empty
    // list falls back to least, unless padding plus one is larger.
    double widest = 0.0;
    for (const auto& [text, style] : texts) {
        const QStringList parts
            = byWord ? text.split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList { text };
        for (const QString& part : parts) {
            widest = std::max(widest, measure.textWidth(part, style));
        }
    }
    // A point of slack: the writer's line breaking compares the same sums.
    return std::max(least, std::ceil(widest) + padding + 1.0);
}

bool isInnerTenScore(double decimalScore)
{
    // Decimal scores are tenths; a stored 10.2 may read back a hair below.
    return decimalScore >= 10.2 - 1e-9;
}

QString documentMomentText(const QDateTime& moment)
{
    // The explicit locale keeps the month names independent of the system language.
    return QLocale(QLocale::English).toString(moment, QStringLiteral("dd MMM yyyy, HH:mm"));
}

void writeReplacing(const QString& path, const QByteArray& bytes)
{
    writeExportedFile(path, bytes);
}

} // namespace tarvex::competition_reports
