#pragma once

#include "pdf/pdf_elements.h"

#include <QByteArray>
#include <QColor>
#include <QString>

// What the range simulation documents share: their type styles, the shooter's badge and where and
// how their files are written.
namespace tarvex::simulation
{

pdf::PdfTextStyle academyText(double size, const QColor& colour = Qt::black);
pdf::PdfTextStyle academyBold(double size, const QColor& colour = Qt::black);
// Bold in a coloured ink (a medal, a kind, a count) on the given face: the ink itself where it reads
// at 4.5 : 1 there, else taken toward black as little as it takes, so it keeps its hue.
pdf::PdfTextStyle academyBoldOn(double size, const QColor& colour, const QColor& face);

// The head of every page: the orange title, the info line, the badge on its fill and a 2 point
// orange rule under them.
pdf::PdfElementPtr academyPageHeader(const QString& title, double titleSize, const QString& info, double infoSize,
    const QString& badge, const QColor& badgeText, const QColor& badgeFill);

// The purple "YOU" badge of a real shooter's row.
pdf::PdfElementPtr academyYouBadge();

// Every character outside a-z, A-Z, 0-9 and "_" becomes "_".
QString academyFileSafe(const QString& text);

// Writes the bytes under the name in the documents folder's "Tarvex Academy" (made when missing)
// in one step, replacing a file of that name, logs "[<logTag>] saved <path>" and answers the path.
// A failed write leaves nothing under the name. Throws std::runtime_error on any failure.
QString saveAcademyPdf(const QByteArray& pdf, const QString& fileName, const QString& logTag);

} // namespace tarvex::simulation
