#pragma once

#include "competition/competition_records.h"
#include "pdf/pdf_document.h"
#include "platform/json.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::competition_reports
{

pdf::PdfTextStyle plainText(double size, const QColor& colour = Qt::black);
pdf::PdfTextStyle boldText(double size, const QColor& colour = Qt::black);

// A number of a row map; missing, null or text counts as 0.
qint64 rowInt(const Json& row, const char* key);
double rowReal(const Json& row, const char* key);
// A text of a row map, numbers written out; missing or null is empty.
QString rowText(const Json& row, const char* key);
// The number under key when there is one.
std::optional<qint64> rowNumber(const Json& row, const char* key);

// Decimal display of a competition document: ISSF, 10 m air rifle and the competition's choice.
bool decimalModeFor(const competition::CompEvent& event, const competition::Competition& competition);

// The decimal total with one decimal in decimal mode, else "<integer> (<decimal>)".
QString totalText(double integerTotal, double decimalTotal, bool decimalMode);

// The width a table column of figures needs so that none of them is broken: the widest of the texts
// in its style plus the cell's padding, never below least. byWord measures each blank-separated part
// on its own, for a column too narrow for whole figures: "97 (102.2)" then takes two lines, and
// neither number is cut.
double figureColumnWidth(const pdf::PdfDocument& measure,
    const QList<std::pair<QString, pdf::PdfTextStyle>>& texts, double padding, double least,
    bool byWord = false);

// Counted as an inner ten in every competition document, whatever the stored flag says.
bool isInnerTenScore(double decimalScore);

// "dd MMM yyyy, HH:mm" in English month names.
QString documentMomentText(const QDateTime& moment);

// Writes the bytes to path, replacing a file of that name; raises with the reason when it cannot.
void writeReplacing(const QString& path, const QByteArray& bytes);

} // namespace tarvex::competition_reports
