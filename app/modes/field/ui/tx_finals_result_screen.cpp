/*
 * Builds the result page of a finished TX Finals for two flows, the desktop's and the lane's. Both
 * public constructors bring their input to one TXFinalsResult and delegate to a private
 * constructor, which stores it and then lays out the page once. The layout goes from banner to
 * standings table to summary tiles, and the flow picks the gold tone, the title style and some
 * object names. Colours follow placement through a few small helpers that the banner and the rows
 * share. The PDF and its file name are derived from the same stored result when they are asked
 * for.
 */
#include "modes/field/ui/tx_finals_result_screen.h"

#include "modes/field/field_pdf_inputs.h"
#include "modes/field/field_result_texts.h"
#include "modes/field/tx_finals_results.h"
#include "modes/field/ui/field_result_palette.h"
#include "modes/field/ui/field_ui_label.h"
#include "shell/ui/icon_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::field
{

// The desktop flow has no share actions of its own to pass, so an empty pointer goes on to the
// base page.
TxFinalsResultScreen::TxFinalsResultScreen(
    TXFinalsResult result, std::function<void()> history, QWidget* parent)
    : TxFinalsResultScreen(std::move(result), FieldResultFlow::training, std::move(history), {}, parent)
{
}

// The lane's own result type is converted first, so the rest of the class reads a single
// structure. The history callback stays empty in this flow.
TxFinalsResultScreen::TxFinalsResultScreen(
    const SoloTxFinalsResult& result, std::shared_ptr<shell::SystemActions> actions, QWidget* parent)
    : TxFinalsResultScreen(
        txFinalsResultOfLane(result), FieldResultFlow::lane, {}, std::move(actions), parent)
{
}

TxFinalsResultScreen::TxFinalsResultScreen(TXFinalsResult result, FieldResultFlow flow,
    std::function<void()> history, std::shared_ptr<shell::SystemActions> actions, QWidget* parent)
    : FieldResultPage(flow, std::move(history), std::move(actions), parent)
    , m_result(std::move(result))
{
    setObjectName(QStringLiteral("TxFinalsResultScreen"));
    // Runs last because the layout reads m_result and the flow held by the base class, and both
    // are set by the initialiser list.
    build();
}

QColor TxFinalsResultScreen::gold() const
{
    return lane() ? palette::brightGold : palette::amber;
}

QColor TxFinalsResultScreen::medalColour(int place, const QColor& otherwise) const
{
    // Gold depends on the flow while silver and bronze are shared. A place outside 1 to 3 gets the
    // caller's fallback: place 5 is blue in accent() and grey in a standings row.
    switch (place) {
    case 1:
        return gold();
    case 2:
        return palette::silver;
    case 3:
        return palette::bronze;
    default:
        return otherwise;
    }
}

QColor TxFinalsResultScreen::accent() const
{
    return medalColour(m_result.userPlacement, palette::blue);
}

QString TxFinalsResultScreen::competitionLine() const
{
    // The desktop joins both parts unconditionally. The lane drops empty ones first, so a name
    // "Cup" without a city gives "Cup" with no trailing dash, and two empty parts give an empty
    // line.
    if (!lane()) {
        return m_result.competitionName + QStringLiteral("  -  ") + m_result.competitionCity;
    }
    QStringList parts;
    for (const QString& part : { m_result.competitionName, m_result.competitionCity }) {
        if (!part.isEmpty()) {
            parts.append(part);
        }
    }
    return parts.join(QStringLiteral("  -  "));
}

QString TxFinalsResultScreen::medalText() const
{
    return txFinalsMedalText(m_result.userPlacement);
}

namespace
{

// Colours the text of an eliminated row only; its status cell takes palette::grey instead.
const QColor kEliminatedGrey { 0x8C, 0x8C, 0x8C };

} // namespace

QColor TxFinalsResultScreen::rowColour(const TXFinalsStandingRow& row) const
{
    // The order of the tests decides the colour. The user's row is gold whatever its rank, even
    // when eliminated, and another finalist marked eliminated is grey even at rank 2 or 3. Only
    // the remaining rows get medal colours.
    if (row.isUser) {
        return gold();
    }
    if (row.isEliminated) {
        // Struck through and a step darker than a live row, still reading at 4.5 : 1 on the page.
        return kEliminatedGrey;
    }
    return medalColour(row.rank, palette::grey);
}

void TxFinalsResultScreen::build()
{
    // One accent ties the banner frame, trophy, medal text and total together, so a second place
    // shows all of them in silver.
    const QColor accentColour = accent();
    QWidget* banner = bannerFrame(accentColour, QStringLiteral("solo_tx_finals_result_banner"));
    auto* bannerColumn = new QVBoxLayout(banner);
    const QString titleText = QStringLiteral("TX Finals  •  ") + training::eventFullName(m_result.eventType);
    // The lane shows the title as plain grey text, the desktop as a rounded chip on the border
    // colour.
    QLabel* title = lane()
        ? fieldUiLabel(titleText, QStringLiteral("color: %1; font-size: 11px;").arg(palette::grey.name()))
        : fieldUiLabel(titleText,
              QStringLiteral("color: rgba(255,255,255,0.7); font-size: 11px; background: %1; border-radius: 8px; "
                             "padding: 2px 8px;")
                  .arg(palette::border.name()));
    title->setObjectName(QStringLiteral("fieldResultTitle"));
    bannerColumn->addWidget(title, 0, Qt::AlignHCenter);
    QLabel* competition = fieldUiLabel(competitionLine(), QStringLiteral("color: %1; font-size: 11px;").arg(palette::grey.name()),
        QStringLiteral("fieldResultCompetition"));
    bannerColumn->addWidget(competition, 0, Qt::AlignHCenter);
    auto* badgeColumn = new QVBoxLayout;
    if (m_result.userPlacement <= 3) {
        // The kit's painted trophy: the range machine's fonts drew the picture character in the colour
        // face's own colours or as an empty box.
        QLabel* trophy = fieldUiLabel({}, {}, QStringLiteral("fieldResultTrophy"));
        constexpr int side = 28;
        trophy->setPixmap(shell::kitIcon(shell::KitIcon::trophy, accentColour, side).pixmap(side, side));
        badgeColumn->addWidget(trophy, 0, Qt::AlignHCenter);
    }
    // Added for every placement, outside the trophy's condition, so a fourth place still gets its
    // text here. The second placeholder takes a ready-made style fragment from scoreFont().
    badgeColumn->addWidget(fieldUiLabel(medalText(),
                               QStringLiteral("color: %1; font-weight: bold; letter-spacing: 1px;%2")
                                   .arg(accentColour.name(), scoreFont()),
                               lane() ? QStringLiteral("solo_tx_finals_result_medal") : QStringLiteral("fieldResultMedal")),
        0, Qt::AlignHCenter);
    bannerColumn->addLayout(totalGroup(QString::number(m_result.userTotal, 'f', 1), {}, m_result.userName, accentColour,
        badgeColumn));

    // The order here must match the cells built for each row below: rank, nation, name, total,
    // status. A column added or moved needs the same change there.
    const QList<FieldResultColumn> columns { { QStringLiteral("Rk"), 32, Qt::AlignHCenter },
        { QStringLiteral("NOC"), 44, Qt::AlignLeft }, { QStringLiteral("Name"), 0, Qt::AlignLeft },
        { QStringLiteral("Total"), 64, Qt::AlignRight }, { QStringLiteral("Status"), 76, Qt::AlignHCenter } };
    const QColor user = userColour(true);
    QList<QWidget*> lines;
    for (const TXFinalsStandingRow& row : m_result.standings) {
        const QColor colour = rowColour(row);
        QColor nation = colour;
        // The nation is the row's colour at 70 % opacity, except for the user on the desktop.
        // There darker(130) divides the brightness of amber by 1.3 and the colour stays opaque.
        if (lane() || !row.isUser) {
            nation.setAlphaF(0.7);
        } else {
            nation = palette::amber.darker(130);
        }
        // The dim grey read at 3 : 1 on the page and less on the user's tinted line.
        const QColor statusColour = row.isEliminated ? palette::grey : medalColour(row.rank, palette::grey);
        // Rank, name and total carry the user flag, while nation and status do not. Only the name
        // is given the eliminated flag. Totals keep one decimal, so 98 reads "98.0".
        const QList<FieldResultCell> cells { { QString::number(row.rank), colour, row.isUser },
            { row.nation, nation }, { row.name, colour, row.isUser, row.isEliminated },
            { QString::number(row.total, 'f', 1), colour, row.isUser, false, true },
            { txFinalsStatusText(row), statusColour, false, false, false, true } };
        // The object name ends in the rank, for example solo_tx_finals_result_row_4, so it is
        // unique only as long as ranks are.
        lines.append(tableLine(columns, cells, row.isUser, user,
            QStringLiteral("solo_tx_finals_result_row_") + QString::number(row.rank)));
    }
    setContent(banner, columns, lines, {});
    // Places 1 to 3 all take gold on this tile, unlike accent(), which gives second and third
    // their own metal.
    const QColor placementColour = m_result.userPlacement > 3 ? palette::blue : gold();
    // The field size is the number of standings rows, not a fixed figure, so it follows the result
    // that was passed in.
    setSummary({ new FieldResultStatTile(placementColour, shell::KitIcon::trophy, QStringLiteral("Placement"),
                     txFinalsPlacementLabel(m_result.userPlacement), flow()),
                   new FieldResultStatTile(palette::green, shell::KitIcon::targetCross,
                       QStringLiteral("Score"), QString::number(m_result.userTotal, 'f', 1), flow()),
                   new FieldResultStatTile(palette::grey, shell::KitIcon::groups, QStringLiteral("Field"),
                       QString::number(m_result.standings.size()), flow()) },
        {}, QStringLiteral("solo_tx_finals_result_export"), QStringLiteral("solo_tx_finals_result_back"));
}

QByteArray TxFinalsResultScreen::buildPdf(mode_records::FieldPdfFlow pdfFlow) const
{
    // The record is made afresh from m_result at each call, so nothing has to be kept in step with
    // the page.
    return mode_records::buildTxFinalsPdf(txFinalsPdfRecord(m_result), pdfFlow);
}

QString TxFinalsResultScreen::pdfFileName() const
{
    // Uses the same conversion as buildPdf(), so the file name and the document describe the same
    // result.
    return mode_records::txFinalsPdfFileName(txFinalsPdfRecord(m_result));
}

} // namespace tarvex::field

#include "moc_tx_finals_result_screen.cpp"
