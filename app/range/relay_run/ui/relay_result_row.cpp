/*
 * Turns one result record into a row of labels laid out left to right, with the name cell itself a
 * small column of name, chips and club. The status text is read once per row and steers both the
 * name cell and the colour of the shot count. Column widths come from layout stretches, so rows
 * line up with each other only while they share the same combined setting. Nothing is kept after
 * the build: a changed result needs a new row.
 */
#include "range/relay_run/ui/relay_result_row.h"

#include "competition/competition_labels.h"
#include "competition/exchange/results_exports.h"
#include "range/competition_ui/competition_ui_support.h"
#include "range/competition_ui/event_chip.h"
#include "range/relay_run/relay_run_texts.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/elided_lines_label.h"
#include "shell/ui/own_font.h"
#include "training/event_type.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range::contest
{

namespace
{

// The name's lines in its cell; the club has a line of its own under it.
constexpr int kNameLines = 2;
// The club's line is this much of the name's size.
constexpr double kClubShare = 0.85;

const QColor kResultsGold { 0xFF, 0xD7, 0x00 };
const QColor kResultsSilver { 0xC0, 0xC0, 0xC0 };
const QColor kResultsBronze { 0xCD, 0x7F, 0x32 };

// Only places 1 to 3 get a medal colour; any other number, including the default rank of 0, falls
// through to white.
QColor rankColour(int rank)
{
    switch (rank) {
    case 1:
        return kResultsGold;
    case 2:
        return kResultsSilver;
    case 3:
        return kResultsBronze;
    default:
        return QColor(Qt::white);
    }
}

// The status arrives in lower case and is shown in capitals, so "dns" reads DNS. The one error
// colour serves text, border and a faint fill.
QLabel* statusChip(const QString& status, QWidget* parent)
{
    auto* chip = new QLabel(status.toUpper(), parent);
    chip->setObjectName(QStringLiteral("statusChip"));
    QColor fill = shell::palette::error;
    fill.setAlphaF(0.15);
    // The fill must be written with its alpha: 0.15 gives a leading hex pair of 26, while the
    // plain name() used for the text colour would drop it and paint a solid background.
    chip->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %1; "
                       "border-radius: 6px; padding: 1px 6px; font-size: 11px; font-weight: bold; }")
            .arg(shell::palette::error.name(), fill.name(QColor::HexArgb)));
    // Maximum keeps the chip at its size hint, so spare width or height in the row does not
    // stretch it.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return chip;
}

QWidget* nameBlock(const RelayResultRowInputs& inputs, const QString& status, QWidget* parent)
{
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("nameBlock"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    QString name = competition::rowText(inputs.row, "name");
    if (name.isEmpty()) {
        name = QStringLiteral("Unknown");
    }
    // The match is exact and in lower case. Both statuses mute the name and add a chip, but only
    // "dns" strikes it through.
    const bool out = status == QStringLiteral("dns") || status == QStringLiteral("dnf");
    // A long name is wrapped and shortened to its cell, whole in the tooltip, so that it never
    // pushes the score columns out of the window.
    auto* nameCell = new shell::ElidedLinesLabel(name, kNameLines, block);
    nameCell->setObjectName(QStringLiteral("nameCell"));
    if (out) {
        nameCell->setStyleSheet(QStringLiteral("color: %1;").arg(shell::palette::textMuted.name()));
    }
    if (status == QStringLiteral("dns")) {
        QFont font = nameCell->font();
        font.setStrikeOut(true);
        nameCell->setFont(font);
    }
    // The name takes the line's spare width; the chips are added with stretch 0.
    line->addWidget(nameCell, 1);
    if (inputs.mixed) {
        // An event type that cannot be parsed simply leaves the row without an event chip.
        if (const auto type = training::tryFromValueName<training::EventType>(
                competition::rowText(inputs.row, "eventType"))) {
            line->addWidget(new EventChip(*type, block), 0, Qt::AlignVCenter);
        }
    }
    if (out) {
        line->addWidget(statusChip(status, block), 0, Qt::AlignVCenter);
    }
    column->addLayout(line);
    const QString club = competition::rowText(inputs.row, "club");
    if (!club.isEmpty()) {
        QLabel* clubLine
            = makeLabel(QStringLiteral("clubLine"), club, block, 0, false, shell::palette::textMuted);
        // Smaller than the name as the theme draws it: the application's sheet gives every label
        // the body size, which a font set in code alone does not beat.
        nameCell->ensurePolished();
        // The name had to be polished first, since a style sheet's font reaches a widget only
        // then; measuring earlier could give the size from before the theme.
        QFont smaller = clubLine->font();
        // QFontInfo gives pixels even when the font was set in points, where QFont itself would
        // answer -1. A 20 px name gives a 17 px club line, and the floor of 1 keeps the size valid
        // for setPixelSize.
        smaller.setPixelSize(std::max(1, qRound(QFontInfo(nameCell->font()).pixelSize() * kClubShare)));
        shell::setOwnFont(clubLine, smaller);
        column->addWidget(clubLine);
    }
    return block;
}

} // namespace

// The parent owns the row and, through it, every cell; with a null parent the caller does. The
// stretches add up to 7, or 8 with the relay column, so the name's share is 2/7 or 2/8. A column
// added here changes those shares and needs its match in the table's header.
QWidget* buildRelayResultRow(const RelayResultRowInputs& inputs, QWidget* parent)
{
    const Json& row = inputs.row;
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("resultRow"));
    auto* cells = new QHBoxLayout(line);
    cells->setContentsMargins(0, 0, 0, 0);
    const QString status = competition::rowText(row, "status");
    cells->addWidget(makeLabel(QStringLiteral("rankCell"), QStringLiteral("#%1").arg(inputs.rank), line, 0,
                         true, rankColour(inputs.rank)),
        1);
    // A missing number stays empty instead of becoming 0, so paddedBib can tell no bib from bib 0.
    const std::optional<int> bib = competition::rowHas(row, "bibNumber")
        ? std::optional(static_cast<int>(competition::rowNumber(row, "bibNumber")))
        : std::nullopt;
    cells->addWidget(makeLabel(QStringLiteral("bibCell"), paddedBib(bib), line), 1);
    cells->addWidget(nameBlock(inputs, status, line), kNameStretch);
    if (inputs.combined) {
        cells->addWidget(
            makeLabel(QStringLiteral("relayCell"),
                QStringLiteral("R%1").arg(static_cast<int>(competition::rowNumber(row, "relayNumber"))),
                line),
            1);
    }
    // A lane still short of its shots stands out; a completed one is told quietly.
    const QColor shotsColour
        = status == QStringLiteral("completed") ? shell::palette::textMuted : shell::palette::primary;
    cells->addWidget(makeLabel(QStringLiteral("shotsCell"),
                         QString::number(static_cast<int>(competition::rowNumber(row, "shotsFired"))), line,
                         0, false, shotsColour),
        1);
    cells->addWidget(makeLabel(QStringLiteral("scoreCell"),
                         formatResultScore(competition::rowNumber(row, "totalScore"),
                             competition::rowNumber(row, "totalDecimalScore"), inputs.decimal),
                         line),
        1);
    cells->addWidget(
        makeLabel(QStringLiteral("xCell"),
            QStringLiteral("%1x").arg(static_cast<int>(competition::rowNumber(row, "innerTens"))), line),
        1);
    return line;
}

} // namespace tarvex::range::contest
