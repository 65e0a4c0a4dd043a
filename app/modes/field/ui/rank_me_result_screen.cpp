#include "modes/field/ui/rank_me_result_screen.h"

#include "modes/field/field_pdf_inputs.h"
#include "modes/field/field_result_texts.h"
#include "modes/field/ui/field_result_palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::field
{

namespace
{

QLabel* rankMeLabel(const QString& text, const QString& style, const QString& key = {})
{
    auto* label = new QLabel(text);
    label->setStyleSheet(style + QStringLiteral(" background: transparent; border: none;"));
    if (!key.isEmpty()) {
        label->setObjectName(key);
    }
    return label;
}

} // namespace

RankMeResultScreen::RankMeResultScreen(
    RankMeResult result, FieldResultFlow flow, std::function<void()> history, QWidget* parent)
    : FieldResultPage(flow, std::move(history), parent)
    , m_result(std::move(result))
{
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
        break;
    }
    return palette::blue;
}

void RankMeResultScreen::build()
{
    const QColor accentColour = accent();
    const QString scoreFont = lane() ? QString() : QStringLiteral(" font-family: Iceland;");
    QWidget* banner = bannerFrame(accentColour, QStringLiteral("solo_rankme_result_banner"));
    auto* bannerColumn = new QVBoxLayout(banner);
    QLabel* tier = rankMeLabel(m_result.difficultyLevel + QStringLiteral(" Tier  •  ") + m_result.eventName,
        QStringLiteral("color: rgba(255,255,255,0.7); font-size: 11px; background: %1; border-radius: 8px; "
                       "padding: 2px 8px;")
            .arg(lane() ? palette::rgba(accentColour, 0.2) : palette::border.name()),
        QStringLiteral("fieldResultTitle"));
    bannerColumn->addWidget(tier, 0, Qt::AlignHCenter);
    auto* group = new QHBoxLayout;
    group->addStretch(1);
    auto* totalBlock = new QVBoxLayout;
    totalBlock->addWidget(rankMeLabel(rankMeTotalText(m_result),
                              QStringLiteral("color: %1; font-size: 28px; font-weight: bold;%2")
                                  .arg((lane() ? palette::nearWhite : palette::white).name(), scoreFont),
                              lane() ? QStringLiteral("solo_rankme_result_total") : QStringLiteral("fieldResultTotal")),
        0, Qt::AlignHCenter);
    totalBlock->addWidget(
        rankMeLabel(m_result.userName, QStringLiteral("color: %1;").arg(palette::grey.name())), 0, Qt::AlignHCenter);
    group->addLayout(totalBlock);
    group->addSpacing(24);
    auto* badgeColumn = new QVBoxLayout;
    badgeColumn->addWidget(rankMeLabel(QStringLiteral("#") + QString::number(m_result.userRank),
                               QStringLiteral("color: %1; font-size: 24px; font-weight: bold;%2")
                                   .arg(accentColour.name(), scoreFont),
                               lane() ? QStringLiteral("solo_rankme_result_rank") : QStringLiteral("fieldResultRank")),
        0, Qt::AlignHCenter);
    badgeColumn->addWidget(rankMeLabel(QStringLiteral("of ") + QString::number(m_result.fieldSize),
                               QStringLiteral("color: %1;").arg(palette::rgba(accentColour, 0.7)),
                               QStringLiteral("fieldResultRankOf")),
        0, Qt::AlignHCenter);
    group->addWidget(badgeFrame(accentColour, badgeColumn));
    group->addStretch(1);
    bannerColumn->addLayout(group);

    QList<FieldResultColumn> columns { { QStringLiteral("Rk"), 32, Qt::AlignHCenter },
        { QStringLiteral("NOC"), 44, Qt::AlignLeft }, { QStringLiteral("Name"), 0, Qt::AlignLeft } };
    for (int s = 1; s <= 6; ++s) {
        columns.append({ QString::number(s), 36, Qt::AlignHCenter });
    }
    columns.append({ QStringLiteral("Total"), 84, Qt::AlignRight });
    QList<QWidget*> lines;
    for (const RankMeEntry& entry : m_result.leaderboard) {
        const QColor colour = entry.isUser ? palette::amber : palette::grey;
        const QColor minorColour = entry.isUser ? palette::amber.darker(130) : palette::dimGrey;
        QList<FieldResultCell> cells { { QString::number(entry.displayRank), colour, entry.isUser },
            { entry.nation, minorColour }, { entry.name, colour, entry.isUser } };
        for (int s = 0; s < 6; ++s) {
            cells.append({ s < entry.series.size() ? QString::number(entry.series[s]) : QStringLiteral("-"),
                minorColour, false, false, true });
        }
        cells.append({ entry.totalDisplay, colour, entry.isUser, false, true });
        lines.append(tableLine(columns, cells, entry.isUser, palette::amber, QStringLiteral("solo_rankme_row_") + entry.name));
    }
    setContent(banner, columns, lines, QStringLiteral("solo_rankme_result_list"));
    setSummary({ new FieldResultStatTile(palette::amber, QStringLiteral("🏅"), QStringLiteral("Rank"),
                     QStringLiteral("#") + QString::number(m_result.userRank), flow()),
                   new FieldResultStatTile(palette::blue, QStringLiteral("👤"), QStringLiteral("Beaten"),
                       QString::number(rankMeBeatenPercent(m_result), 'f', 1) + QLatin1Char('%'), flow()),
                   new FieldResultStatTile(palette::grey, QStringLiteral("👥"), QStringLiteral("Field"),
                       QString::number(m_result.fieldSize), flow()) },
        { QStringLiteral("solo_rankme_result_rankstat"), QStringLiteral("solo_rankme_result_beaten"),
            QStringLiteral("solo_rankme_result_field") },
        QStringLiteral("solo_rankme_result_export"), QStringLiteral("solo_rankme_result_back"));
}

QByteArray RankMeResultScreen::buildPdf(reports::mode_results::FieldPdfFlow pdfFlow) const
{
    return reports::mode_results::buildRankMePdf(rankMePdfRecord(m_result), pdfFlow);
}

QString RankMeResultScreen::pdfFileName() const
{
    return reports::mode_results::rankMePdfFileName(rankMePdfRecord(m_result));
}

} // namespace tarvex::field
