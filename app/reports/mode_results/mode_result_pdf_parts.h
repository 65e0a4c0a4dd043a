#pragma once

#include "modes/records/shadow_finals_result.h"
#include "reports/pdf_elements.h"
#include "reports/pdf_files.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::shell
{
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::target
{
class TargetPainter;
} // namespace tarvex::target

// What the historical and field-ranking result documents share: their text rules, building blocks,
// file names and the two ways a document leaves the application.
namespace tarvex::reports::mode_results
{

// "Maximilian Ortz" gives "M. Ortz", "Tom Quill" gives "Tom Q."; fewer than two words come back as
// they are.
QString compactAthleteName(const QString& name);
// The user's compact name, "YOU" for an empty one.
QString userShortName(const mode_records::ShadowFinalsResult& result);
QString opponentShortName(const mode_records::ShadowFinalsResult& result);
// The English title of a competition stored in another language; any other title unchanged.
QString englishCompetitionTitle(const QString& title);
// "+2.0", "-0.3", "0.0" below 0.05 either way.
QString signedDelta(double margin);
QString signedDelta(const mode_records::ShadowFinalsResult& result);

// A cell of the width holding the text, 6 points in from the sides and 3 from top and bottom.
PdfElementPtr resultTextCell(const QString& text, const PdfTextStyle& style, double width,
    PdfAlignment alignment = PdfAlignment::centerLeft());
// Name, sub line and total (boxed, green when highlighted), centred.
PdfElementPtr playerResultColumn(PdfFont bold, PdfFont regular, bool highlighted, const QString& name,
    const QString& subLine, const QString& total);
// The event's face with the shots as PNG bytes of size x size pixels, on the print background;
// every shot blue when opponentColour is set. None when painting fails.
std::optional<QByteArray> renderModeTargetImage(
    const QList<training::Shot>& shots, training::EventType event, double size, bool opponentColour = false);

// The painter's picture as PNG bytes of side x side pixels; none when painting or encoding fails.
std::optional<QByteArray> paintedTargetPng(const target::TargetPainter& painter, int side);

enum class ModePdfKind { championshipSimulation, txFinals, rankMe, shadowMatch, shadowFinals };

// The texts a result's file name is built from; each kind reads its own.
struct ModePdfNameFields {
    QString competitionCity;
    QString eventName;
    training::EventType event = training::EventType::airPistol10m;
    QString difficultyLevel;
    QString opponentName;
};

// The result document's file name: no folder, no date; blanks become "_" where the kind says so,
// and characters that would lead out of the folder become "_" as well.
QString modePdfFileName(ModePdfKind kind, const ModePdfNameFields& fields);
// "ShadowFinals_vs_<opponent>.pdf", both flows.
QString shadowFinalsPdfFileName(const mode_records::ShadowFinalsResult& result);

// Desktop flow: into Downloads under a free name. Throws std::runtime_error when it cannot be written.
SavedFile saveModeResultPdf(const QByteArray& pdf, const QString& fileName);
// Lane flow: the bytes under the name, handed to the share sheet; false when that failed.
bool shareModeResultPdf(const QByteArray& pdf, const QString& fileName, shell::SystemActions& actions);
// Shows the file in its folder; every failure is ignored.
void revealPdfInFinder(const QString& path, shell::SystemActions& actions);

// "2024-03-05 09:07" in local time; the input when it is no ISO-8601 date-time.
QString compactDateTime(const QString& iso);
// Today as "dd MMM yyyy", once per document.
QString modePdfDate();

} // namespace tarvex::reports::mode_results
