#pragma once

#include "pdf/pdf_document.h"
#include "pdf/pdf_elements.h"
#include "reports/publisher_address.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The page blocks the session documents share: text styles, the second generation's cards and
// panels, picture boxes and the fixed-page frame with its footer at the foot of the page.
namespace tarvex::reports::session
{

inline constexpr double kA4Width = 595.28;
inline constexpr double kA4Height = 841.89;

// The publisher's address printed at the right of the footers.
using reports::publisherAddress;

pdf::PdfTextStyle boldTextStyle(double size, const QColor& colour = QColor(0x1F, 0x29, 0x37));
pdf::PdfTextStyle regularTextStyle(double size, const QColor& colour = QColor(0x1F, 0x29, 0x37));
// The style with that many points of extra space after each character.
pdf::PdfTextStyle tracked(pdf::PdfTextStyle style, double letterSpacing);

// An element of a fixed size drawn by the function into the box it is given.
pdf::PdfElementPtr paintedBlock(QSizeF size, std::function<void(pdf::PdfCanvas&, const QRectF&)> draw);

// One A4 portrait page with the margin: the body from the top, the footer (when given) at its foot.
void addFixedPage(pdf::PdfDocument& document, double margin, const pdf::PdfElementPtr& body, const pdf::PdfElementPtr& footer);
// The height left inside the margins of an A4 page.
double fixedPageHeight(double margin);

// The square picture box of both generations: the picture scaled to fit and centred, or "No target
// data" without one.
pdf::PdfElementPtr imageBox(const std::optional<QByteArray>& picture, double side);

// Second-generation blocks.
pdf::PdfElementPtr reportHeaderCard(const std::optional<QString>& coachName, const QString& dateTimeText,
    const QStringList& headerTexts, const std::optional<QByteArray>& logo, const QString& playerName,
    const QString& subtitle);
pdf::PdfElementPtr totalScoreCard(const QString& cornerText, const QString& mainText, const QString& secondaryText,
    const QList<std::pair<QString, QString>>& stats);
pdf::PdfElementPtr statBox(const QString& value, const QString& label);
pdf::PdfElementPtr sectionTitle(const QString& text);
pdf::PdfElementPtr lightPanel(pdf::PdfElementPtr content);
pdf::PdfElementPtr metricLine(const QString& label, const QString& value);
pdf::PdfElementPtr legendRow(const QList<std::pair<std::optional<QColor>, QString>>& items);
pdf::PdfElementPtr reportFooterLine(const QString& dateText);

} // namespace tarvex::reports::session
