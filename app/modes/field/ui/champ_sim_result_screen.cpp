/*
 * Builds the result page of a simulated championship qualification: a banner with total and rank,
 * the ranked table with the finals cut, and three summary tiles. The constructor derives the table
 * once from the result, and build() then lays out the page from both. The lane and desktop flows
 * share this one layout and differ in colours, object names and line strength. The PDF methods
 * work from the stored result, not from the widgets.
 */
#include "modes/field/ui/champ_sim_result_screen.h"

#include "modes/field/field_pdf_inputs.h"
#include "modes/field/ui/field_result_palette.h"
#include "modes/field/ui/field_ui_label.h"
#include "shell/ui/icon_kit.h"

#include <QFontInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::field
{

namespace
{

// The rule is created without a parent; the layout it is added to hands it to the widget that owns
// that layout.
QFrame* greenRule(double strength)
{
    auto* rule = new QFrame;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(palette::rgba(palette::green, strength)));
    return rule;
}

} // namespace

// The table is built from the member m_result, since the parameter of similar name has been moved
// from by then. build() comes last because it reads both members.
ChampSimResultScreen::ChampSimResultScreen(ChampSimResult result, FieldResultFlow flow,
    std::function<void()> history, std::shared_ptr<shell::SystemActions> actions, QWidget* parent)
    : FieldResultPage(flow, std::move(history), std::move(actions), parent)
    , m_result(std::move(result))
    , m_table(champSimTable(m_result))
{
    setObjectName(QStringLiteral("ChampSimResultScreen"));
    build();
}

QColor ChampSimResultScreen::accent() const
{
    // Qualification outranks the flow: green for a qualified user on either, otherwise bright gold
    // on the lane and amber on the desktop.
    return m_table.qualified ? palette::green : (lane() ? palette::brightGold : palette::amber);
}

QWidget* ChampSimResultScreen::cutLine() const
{
    auto* line = new QWidget;
    // The object name depends on the flow, so a lookup or style rule by name has to know which
    // flow the page was built for.
    line->setObjectName(lane() ? QStringLiteral("solo_champsim_result_cut") : QStringLiteral("fieldResultCut"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(8, 2, 8, 2);
    const double strength = lane() ? 0.6 : 0.9;
    row->addWidget(greenRule(strength), 1);
    row->addWidget(fieldUiLabel(QStringLiteral("FINALS CUT"),
        QStringLiteral("color: %1; font-size: 10px; font-weight: bold; letter-spacing: 1.5px;").arg(palette::green.name())));
    row->addWidget(greenRule(strength), 1);
    return line;
}

void ChampSimResultScreen::build()
{
    const QColor accentColour = accent();
    // Whole-number scoring shows series without decimals, other scoring with one: 98 against
    // 102.4.
    const int decimals = m_result.isIntegerScoring ? 0 : 1;
    // Stays empty for a user who missed the cut, so bannerFrame gets a gradient only for a
    // qualified one.
    std::optional<std::pair<QColor, QColor>> trainingGradient;
    if (m_table.qualified) {
        trainingGradient = std::pair { palette::deepGreen, palette::deeperGreen };
    }
    QWidget* banner = bannerFrame(accentColour, QStringLiteral("solo_champsim_result_banner"), trainingGradient);
    auto* bannerColumn = new QVBoxLayout(banner);
    bannerColumn->addWidget(fieldUiLabel(m_result.competitionName,
                                QStringLiteral("color: %1; font-size: 11px;")
                                    .arg(lane() ? palette::grey.name() : palette::rgba(palette::white, 0.7)),
                                QStringLiteral("fieldResultCompetition")),
        0, Qt::AlignHCenter);
    bannerColumn->addWidget(fieldUiLabel(m_result.eventName + QStringLiteral("  -  Qualification"),
                                QStringLiteral("font-weight: bold;"), QStringLiteral("fieldResultTitle")),
        0, Qt::AlignHCenter);
    bannerColumn->addLayout(totalGroup(champSimTotalText(m_result), QStringLiteral("solo_champsim_result_total"),
        m_result.userName, accentColour,
        rankBadge(m_table.userRank, m_result.totalCompetitors, accentColour, QStringLiteral("solo_champsim_result_rank"))));
    if (m_table.qualified) {
        const QColor chipColour = lane() ? palette::brightGold : palette::amber;
        // The chip's trophy is the kit's painted sign beside the text: the range machine's fonts drew
        // the picture character in the colour face's own colours or as an empty box.
        auto* chip = new QFrame;
        chip->setObjectName(QStringLiteral("fieldResultQualifiedChip"));
        // The selector names the chip itself because QLabel derives from QFrame: a plain QFrame
        // rule would draw the border and background around the sign and the text as well.
        chip->setStyleSheet(QStringLiteral(
            "QFrame#fieldResultQualifiedChip { background: %1; border: 1px solid %2; border-radius: 10px; }")
                                .arg(palette::rgba(chipColour, 0.15), chipColour.name()));
        auto* chipRow = new QHBoxLayout(chip);
        chipRow->setContentsMargins(10, 3, 10, 3);
        chipRow->setSpacing(6);
        QLabel* text = fieldUiLabel(QStringLiteral("FINALS QUALIFIED"),
            QStringLiteral("color: %1; font-weight: bold; letter-spacing: 1.5px;").arg(chipColour.name()),
            lane() ? QStringLiteral("solo_champsim_result_qualified")
                   : QStringLiteral("fieldResultQualified"));
        QLabel* sign = fieldUiLabel({}, {}, QStringLiteral("fieldResultQualifiedSign"));
        // The sign is sized from the font the text label really resolved to, plus 2 pixels, so the
        // label has to exist first even though the sign stands to its left in the row.
        const int side = QFontInfo(text->font()).pixelSize() + 2;
        sign->setPixmap(shell::kitIcon(shell::KitIcon::trophy, chipColour, side).pixmap(side, side));
        chipRow->addWidget(sign);
        chipRow->addWidget(text);
        bannerColumn->addWidget(chip, 0, Qt::AlignHCenter);
    }

    QList<FieldResultColumn> columns = seriesTableColumns(44);
    // An untitled narrow column at the end takes the "Q" mark. Cells are matched to columns by
    // order, so a column added here needs its cell at the same position in the loop below.
    columns.append({ QString(), 20, Qt::AlignHCenter });
    const QColor user = userColour(true);
    QList<QWidget*> lines;
    for (qsizetype i = 0; i < m_table.rows.size(); ++i) {
        // The cut is a row index and its line goes above that row: a position of 8 puts it between
        // the eighth and ninth rows. Without a position, or with one past the last row, no line is
        // drawn.
        if (m_table.cutPosition && *m_table.cutPosition == i) {
            lines.append(cutLine());
        }
        const ChampSimRow& row = m_table.rows[i];
        // Goes by the rank stored in the row, not by its index, and decides the "Q", the brighter
        // colour and the bold rank and total.
        const bool in = row.rank <= 8;
        // The user's colour wins over the top-eight colour, which wins over grey.
        QColor colour = row.isUser ? user : in ? (lane() ? palette::nearWhite : palette::white) : palette::grey;
        // Nation and series use a quieter tone: a darker shade of the user's colour on the user's
        // row, dim grey throughout on the lane, and on the desktop grey for the top eight and dim
        // grey below.
        QColor minor = row.isUser ? user.darker(130) : (lane() || !in) ? palette::dimGrey : palette::grey;
        const bool strong = row.isUser || in;
        QList<FieldResultCell> cells { { QString::number(row.rank), colour, strong },
            { row.nation, minor }, { row.name, colour, row.isUser } };
        // Six series cells are written whatever the event, to keep the total under its heading. A
        // row with four series gets "-" in the last two.
        for (int s = 0; s < 6; ++s) {
            cells.append({ s < row.series.size() ? QString::number(row.series[s], 'f', decimals) : QStringLiteral("-"),
                minor, false, false, true });
        }
        cells.append({ row.totalText, colour, strong, false, true });
        cells.append({ in ? QStringLiteral("Q") : QString(), palette::green, true });
        lines.append(tableLine(columns, cells, row.isUser, user, QStringLiteral("solo_champsim_row_") + row.name));
    }
    setContent(banner, columns, lines, QStringLiteral("solo_champsim_result_list"));
    const QString gap = champSimGapText(m_result, m_table);
    // The colour is read from the finished text: a leading plus is green, and anything else, an
    // unsigned text included, is red.
    const QColor gapColour = gap.startsWith(QLatin1Char('+')) ? palette::green : palette::red;
    // The tiles and the object names after them are parallel lists, so reordering one means
    // reordering the other.
    setSummary({ new FieldResultStatTile(
                     gapColour, shell::KitIcon::trendingUp, QStringLiteral("Gap to Finals"), gap, flow()),
                   new FieldResultStatTile(palette::blue, shell::KitIcon::person, QStringLiteral("Beaten"),
                       QString::number(m_result.percentileBeaten, 'f', 1) + QLatin1Char('%'), flow()),
                   new FieldResultStatTile(palette::grey, shell::KitIcon::groups, QStringLiteral("Field"),
                       QString::number(m_result.totalCompetitors), flow()) },
        { QStringLiteral("solo_champsim_result_gap"), QStringLiteral("solo_champsim_result_beaten"),
            QStringLiteral("solo_champsim_result_field") },
        QStringLiteral("solo_champsim_result_export"), QStringLiteral("solo_champsim_result_back"));
}

QByteArray ChampSimResultScreen::buildPdf(mode_records::FieldPdfFlow pdfFlow) const
{
    // Goes through the same champSimPdfRecord conversion as the file name, so document and name
    // describe the same result.
    return mode_records::buildChampSimPdf(champSimPdfRecord(m_result), pdfFlow);
}

QString ChampSimResultScreen::pdfFileName() const
{
    return mode_records::champSimPdfFileName(champSimPdfRecord(m_result));
}

} // namespace tarvex::field

#include "moc_champ_sim_result_screen.cpp"
