/*
 * Builds the ranked result page once, in the constructor, from a result it keeps: a banner with
 * tier, total and rank badge, then one table line per leaderboard entry, then three summary tiles.
 * The accent worked out from the result colours the banner, the total and the badge. The export
 * methods turn the same stored result into a document and its file name, so page and document
 * share one source.
 */
#include "modes/field/ui/rank_me_result_screen.h"

#include "modes/field/field_pdf_inputs.h"
#include "modes/field/field_result_texts.h"
#include "modes/field/ui/field_result_palette.h"
#include "modes/field/ui/field_ui_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::field
{

RankMeResultScreen::RankMeResultScreen(RankMeResult result, FieldResultFlow flow,
    std::function<void()> history, std::shared_ptr<shell::SystemActions> actions, QWidget* parent)
    : FieldResultPage(flow, std::move(history), std::move(actions), parent)
    , m_result(std::move(result))
{
    // build() reads m_result, so it can run only after the initialiser list has moved the result
    // in.
    setObjectName(QStringLiteral("RankMeResultScreen"));
    build();
}

QColor RankMeResultScreen::accent() const
{
    switch (rankMeAccent(m_result)) {
    case RankMeAccent::amber:
        return palette::amber;
    case RankMeAccent::green:
        return palette::green;
    case RankMeAccent::blue:
        // Blue leaves the switch for the return at the end, which also covers a value outside the
        // listed cases, so a colour comes back on every path.
        break;
    }
    return palette::blue;
}

void RankMeResultScreen::build()
{
    const QColor accentColour = accent();
    QWidget* banner = bannerFrame(accentColour, QStringLiteral("solo_rankme_result_banner"));
    auto* bannerColumn = new QVBoxLayout(banner);
    QLabel* tier = fieldUiLabel(m_result.difficultyLevel + QStringLiteral(" Tier  •  ") + m_result.eventName,
        QStringLiteral("color: rgba(255,255,255,0.7); font-size: 11px; background: %1; border-radius: 8px; "
                       "padding: 2px 8px;")
            .arg(lane() ? palette::rgba(accentColour, 0.2) : palette::border.name()),
        QStringLiteral("fieldResultTitle"));
    bannerColumn->addWidget(tier, 0, Qt::AlignHCenter);
    bannerColumn->addLayout(totalGroup(rankMeTotalText(m_result), QStringLiteral("solo_rankme_result_total"),
        m_result.userName, accentColour,
        rankBadge(
            m_result.userRank, m_result.fieldSize, accentColour, QStringLiteral("solo_rankme_result_rank"))));

    const QList<FieldResultColumn> columns = seriesTableColumns(36);
    QList<QWidget*> lines;
    for (const RankMeEntry& entry : m_result.leaderboard) {
        const QColor colour = entry.isUser ? palette::amber : palette::grey;
        const QColor minorColour = entry.isUser ? palette::amber.darker(130) : palette::dimGrey;
        // Cells are matched to columns by position: rank, nation, name, six series, total. A cell
        // added or moved here needs the same change in the columns.
        QList<FieldResultCell> cells { { QString::number(entry.displayRank), colour, entry.isUser },
            { entry.nation, minorColour }, { entry.name, colour, entry.isUser } };
        // Always six cells, whatever the entry holds, so the total stays in its column: with four
        // series the last two show "-", while a series of 0 is printed as a figure.
        for (int s = 0; s < 6; ++s) {
            // In the event's scoring, as the total beside them: the six add up to it.
            cells.append({ s < entry.series.size()
                    ? QString::number(entry.series[s], 'f', m_result.isIntegerScoring ? 0 : 1)
                    : QStringLiteral("-"),
                minorColour, false, false, true });
        }
        cells.append({ entry.totalDisplay, colour, entry.isUser, false, true });
        // The line's object name ends in the entry's name, for example "solo_rankme_row_Tom
        // Quill", which is how a line is found from outside.
        lines.append(tableLine(
            columns, cells, entry.isUser, palette::amber, QStringLiteral("solo_rankme_row_") + entry.name));
    }
    setContent(banner, columns, lines, QStringLiteral("solo_rankme_result_list"));
    // The three tiles and the three names after them are listed in the same order: rank, share
    // beaten, field size.
    setSummary({ new FieldResultStatTile(palette::amber, shell::KitIcon::medal, QStringLiteral("Rank"),
                     QStringLiteral("#") + QString::number(m_result.userRank), flow()),
                   new FieldResultStatTile(palette::blue, shell::KitIcon::person, QStringLiteral("Beaten"),
                       QString::number(rankMeBeatenPercent(m_result), 'f', 1) + QLatin1Char('%'), flow()),
                   new FieldResultStatTile(palette::grey, shell::KitIcon::groups, QStringLiteral("Field"),
                       QString::number(m_result.fieldSize), flow()) },
        { QStringLiteral("solo_rankme_result_rankstat"), QStringLiteral("solo_rankme_result_beaten"),
            QStringLiteral("solo_rankme_result_field") },
        QStringLiteral("solo_rankme_result_export"), QStringLiteral("solo_rankme_result_back"));
}

QByteArray RankMeResultScreen::buildPdf(mode_records::FieldPdfFlow pdfFlow) const
{
    // The record is made anew from m_result on each call; pdfFileName() does the same, so the name
    // and the content describe the same result.
    return mode_records::buildRankMePdf(rankMePdfRecord(m_result), pdfFlow);
}

QString RankMeResultScreen::pdfFileName() const
{
    return mode_records::rankMePdfFileName(rankMePdfRecord(m_result));
}

} // namespace tarvex::field

#include "moc_rank_me_result_screen.cpp"
