/*
 * Lays out the result page of one finished final: a tinted verdict banner, a scrolling body with
 * both totals and a stage-by-stage table, and a row of buttons. The constructor builds the whole
 * page once from the stored result, and one flag, lane or not, picks the wording, object names,
 * colours and buttons along the way. Outside the lane, score labels are also noted in m_scores as
 * they are made, and styleScores resizes them from there, first at the end of construction and
 * then on each resize. Export works from the same stored result and either shares the PDF or saves
 * it, depending on the flow.
 */
#include "modes/shadow/ui/shadow_finals_result_screen.h"
#include "modes/historical/chooser_loads.h"

#include "modes/records/documents/mode_result_pdf_parts.h"
#include "modes/records/documents/shadow_finals_pdf.h"
#include "modes/shadow/ui/shadow_record_parts.h"
#include "shell/font_families.h"
#include "shell/readable_ink.h"
#include "shell/responsive_metrics.h"
#include "shell/system_actions.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"

#include <QFontInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvex::shadow
{

namespace
{

using mode_records::ShadowFinalsResult;
using mode_records::ShadowFinalsStageResult;
namespace pdf = mode_records;

const QColor kWinGreen { 0x4C, 0xAF, 0x50 };
const QColor kLossRed { 0xEF, 0x53, 0x50 };
// Serves twice: as the lane's tie colour and as the medal colour in the stage table, so a change
// here shows in both places.
const QColor kTieGold { 0xFF, 0xD7, 0x00 };
const QColor kTieAmber { 0xFF, 0xB3, 0x00 };
// Used for the bronze stage in the lane; the other flow draws that stage in kTieGold.
const QColor kBronze { 0xFF, 0x8A, 0x3D };
const QColor kMuted { 0x9E, 0x9E, 0x9E };

// Keeps one decimal even for whole numbers, so 10 reads "10.0" and figures in a column line up.
// The decimal mark is a point whatever the system's locale.
QString one(double value)
{
    return QString::number(value, 'f', 1);
}

// The label starts without a parent, and the layout it is added to has to give it one. An empty
// key or style leaves that property untouched, which lets callers pass key(...) straight in for
// both flows.
QLabel* label(const QString& text, const QString& key = {}, const QString& style = {})
{
    auto* l = new QLabel(text);
    if (!key.isEmpty()) {
        l->setObjectName(key);
    }
    if (!style.isEmpty()) {
        l->setStyleSheet(style);
    }
    return l;
}

// Returns bare declarations closed by a semicolon, such as "color: #4caf50; font-weight: bold;",
// so callers can append more of them. styleScores depends on that form too.
QString colourStyle(const QColor& colour, bool bold = false)
{
    return QStringLiteral("color: %1;%2")
        .arg(colour.name(), bold ? QStringLiteral(" font-weight: bold;") : QString());
}

// Blank parts are dropped before joining, so a missing city leaves "competition  ·  date" and no
// doubled separator. If nothing is left the line is empty.
QString joinedLine(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.trimmed().isEmpty()) {
            kept << part;
        }
    }
    return kept.join(QStringLiteral("  ·  "));
}

} // namespace

QString ShadowFinalsResultScreen::stageWinner(const ShadowFinalsStageResult& stage)
{
    const double d = stage.userScore - stage.opponentScore;
    // Decimal fractions held as doubles can miss each other in the last bits, as 0.1 + 0.2 misses
    // 0.3, so an exact comparison could name a winner in a level stage. The tolerance lies far
    // below the one decimal shown.
    if (std::abs(d) < 1e-9) {
        return QStringLiteral("tie");
    }
    return d > 0 ? QStringLiteral("user") : QStringLiteral("opp");
}

// The result and the history callback are moved away in the initialiser list, so the body must
// read r and m_history, not the parameters.
ShadowFinalsResultScreen::ShadowFinalsResultScreen(ShadowFinalsResult result, ShadowResultFlow flow,
    std::function<void()> history, std::shared_ptr<shell::SystemActions> actions, QWidget* parent)
    : ShadowResultPage(flow, std::move(history), std::move(actions), parent)
    , m_result(std::move(result))
{
    setObjectName(QStringLiteral("ShadowFinalsResultScreen"));
    const bool lane = flow == ShadowResultFlow::lane;
    const ShadowFinalsResult& r = m_result;
    // Gives a name in the lane and an empty string elsewhere.
    auto key = [lane](const QString& name) { return lane ? name : QString(); };
    const QColor tie = lane ? kTieGold : kTieAmber;
    // The tie is tested before the win here and in the banner's sign and verdict, so the three
    // agree.
    const QColor outcome = r.isTied ? tie : r.isWin ? kWinGreen : kLossRed;
    const QString userName = r.userName.isEmpty() ? QStringLiteral("YOU") : r.userName;
    const QString userShort = pdf::userShortName(r);
    const QString opponentShort = pdf::opponentShortName(r);

    // The lane keeps the default face at fixed sizes; the training flow sets its scores in styleScores.
    auto score = [this, lane](QLabel* shown, bool large) {
        // Stores the style sheet as it stands at this moment, so a label needs its final colours
        // before it passes through here. A sheet set on it later would be overwritten by
        // styleScores.
        if (!lane) {
            m_scores.append({ shown, shown->styleSheet(), large });
        }
        return shown;
    };

    auto* column = new QVBoxLayout(this);

    auto* banner = new QFrame;
    banner->setObjectName(lane ? QStringLiteral("solo_shadow_finals_result_banner") : QString());
    // The outcome's colour at alpha 60 of 255 fades from the left edge into the dark ground at the
    // right. It has to be written as HexArgb, "#3c4caf50" for a win, because the plain name()
    // drops the alpha.
    banner->setStyleSheet(
        // The banner alone takes the gradient (".QFrame"): a label is a frame too, and drew the
        // gradient again in a box of its own under its text.
        QStringLiteral(".QFrame { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, "
                       "stop:1 #1E1E1E); }")
            .arg(QColor(outcome.red(), outcome.green(), outcome.blue(), 60).name(QColor::HexArgb)));
    auto* bannerColumn = new QVBoxLayout(banner);
    const shell::KitIcon sign = r.isTied ? shell::KitIcon::handshake
        : r.isWin                        ? shell::KitIcon::trophy
                                         : shell::KitIcon::flag;
    const QString verdict = r.isTied ? QStringLiteral("TIED!")
        : r.isWin                    ? QStringLiteral("YOU WIN!")
                                     : QStringLiteral("YOU LOSE");
    // The verdict a little lighter than the outcome's colour, which tints the banner behind it: the
    // loss red read at just under 4.5 : 1 on its own tint.
    const QColor verdictColour(outcome.red() + (255 - outcome.red()) / 5, outcome.green() + (255 - outcome.green()) / 5,
        outcome.blue() + (255 - outcome.blue()) / 5);
    // Each channel has moved a fifth of the way to 255: the loss red 239, 83, 80 becomes 242, 117,
    // 115.
    auto* verdictLabel = label(verdict, QStringLiteral("shadowResultVerdict"),
        colourStyle(verdictColour, true) + QStringLiteral(" font-size: 28px; letter-spacing: 4px;"));
    // The verdict's sign as it reads at the banner's left, where the outcome's tint is strongest.
    bannerColumn->addWidget(historySign(sign, outcome, 48, QStringLiteral("shadowResultVerdictSign"),
                                shell::shownFace(QColor(outcome.red(), outcome.green(), outcome.blue(), 60),
                                    QColor(0x1E, 0x1E, 0x1E))),
        0, Qt::AlignHCenter);
    bannerColumn->addWidget(verdictLabel, 0, Qt::AlignHCenter);
    // The lane puts the competition line in the banner; the other flow shows it under the totals
    // further down.
    if (lane) {
        bannerColumn->addWidget(label(r.title), 0, Qt::AlignHCenter);
        bannerColumn->addWidget(
            label(joinedLine({ r.opponent.competition, r.opponent.city, r.opponent.date }),
                QStringLiteral("shadowResultCompetition")),
            0, Qt::AlignHCenter);
    } else {
        bannerColumn->addWidget(
            label(r.title.isEmpty() ? QStringLiteral("Rizuro Vorize") : r.title), 0, Qt::AlignHCenter);
    }
    column->addWidget(banner);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);

    auto* scores = new QFrame;
    scores->setObjectName(key(QStringLiteral("solo_shadow_finals_result_scores")));
    auto* scoresColumn = new QVBoxLayout(scores);
    auto* heads = new QHBoxLayout;
    auto* user = new QVBoxLayout;
    user->addWidget(label(userName, QStringLiteral("shadowResultUserName")), 0, Qt::AlignHCenter);
    if (!r.userNation.isEmpty()) {
        user->addWidget(label(r.userNation), 0, Qt::AlignHCenter);
    }
    // The user's total turns green on a win and the opponent's red on a loss; the side that did
    // not win or a tied pair stays white. The 32px holds in the lane, while styleScores strips it
    // in the other flow.
    user->addWidget(score(label(one(r.userTotal), QStringLiteral("shadowResultUserTotal"),
                              colourStyle(r.isWin ? kWinGreen : QColor(Qt::white), true)
                                  + QStringLiteral(" font-size: 32px;")),
                        true),
        0, Qt::AlignHCenter);
    auto* centre = new QVBoxLayout;
    centre->addWidget(label(QStringLiteral("VS")), 0, Qt::AlignHCenter);
    auto* badge = label(pdf::signedDelta(r.margin), QStringLiteral("shadowResultMargin"),
        colourStyle(outcome, true)
            + QStringLiteral(" background: %1;")
                  .arg(QColor(outcome.red(), outcome.green(), outcome.blue(), 40).name(QColor::HexArgb)));
    // Replaces the name given just above, so in the lane the badge can be found by this name
    // alone.
    if (lane) {
        badge->setObjectName(QStringLiteral("solo_shadow_finals_result_margin"));
    }
    centre->addWidget(badge, 0, Qt::AlignHCenter);
    auto* opponent = new QVBoxLayout;
    // The gold medalist's cup, the kit's painted one, before the name.
    opponent->addWidget(signedLine(historySign(shell::KitIcon::trophy, kHistoryAmber, 18,
                                       QStringLiteral("shadowResultOpponentSign")),
                            label(r.opponent.name, QStringLiteral("shadowResultOpponentName"))),
        0, Qt::AlignHCenter);
    opponent->addWidget(label(lane ? r.opponent.nation + QStringLiteral("  ·  GOLD") : r.opponent.nation), 0,
        Qt::AlignHCenter);
    opponent->addWidget(score(label(one(r.opponentTotal), QStringLiteral("shadowResultOpponentTotal"),
                                  colourStyle(!r.isWin && !r.isTied ? kLossRed : QColor(Qt::white), true)
                                      + QStringLiteral(" font-size: 32px;")),
                            true),
        0, Qt::AlignHCenter);
    // Equal stretch on both sides shares the spare width evenly around the badge.
    heads->addLayout(user, 1);
    heads->addLayout(centre);
    heads->addLayout(opponent, 1);
    scoresColumn->addLayout(heads);
    if (!lane) {
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        scoresColumn->addWidget(divider);
        scoresColumn->addWidget(label(historical::englishCompetitionTitle(r.opponent.competition),
                                    QStringLiteral("shadowResultCompetition")),
            0, Qt::AlignHCenter);
        scoresColumn->addWidget(label(r.opponent.city + QStringLiteral(", ") + r.opponent.country
                                    + QStringLiteral("  ·  ") + r.opponent.date),
            0, Qt::AlignHCenter);
        // A shot number of zero or less leaves the whole line out.
        if (r.closestMarginShot > 0) {
            scoresColumn->addWidget(
                label(QStringLiteral("Closest gap: ") + one(r.closestMargin) + QStringLiteral(" at shot ")
                        + QString::number(r.closestMarginShot),
                    QStringLiteral("shadowResultClosest"),
                    colourStyle(kMuted) + QStringLiteral(" font-style: italic;")),
                0, Qt::AlignHCenter);
        }
    }
    bodyColumn->addWidget(scores);

    auto* stages = new QFrame;
    stages->setObjectName(key(QStringLiteral("solo_shadow_finals_result_stages")));
    auto* grid = new QGridLayout(stages);
    // The next free grid row, shared by the headers, group headings, stages and the total. With
    // stages 0, 1 and 2 the headers take row 0, the first heading row 1, the stages rows 2 and 3,
    // the second heading row 4 and stage 2 row 5.
    int row = 0;
    const QStringList headers { QStringLiteral("Stage"), userShort, opponentShort, QStringLiteral("Winner") };
    for (int c = 0; c < headers.size(); ++c) {
        grid->addWidget(label(headers[c], QStringLiteral("shadowResultHeader%1").arg(c)), row, c);
    }
    ++row;
    // Spans the four columns and moves row on itself, so the caller must not advance it again.
    auto groupLabel = [&](const QString& text) {
        grid->addWidget(label(lane ? text : text.toUpper(), {}, colourStyle(kMuted, true)), row++, 0, 1, 4);
    };
    // Rows follow the order of stageResults. A heading appears just before the stage with index 0
    // or 2, so a list without that stage goes without its heading.
    for (const ShadowFinalsStageResult& stage : r.stageResults) {
        if (stage.stageIndex == 0) {
            groupLabel(lane ? QStringLiteral("FIRST STAGE") : QStringLiteral("First Stage"));
        } else if (stage.stageIndex == 2) {
            groupLabel(lane ? QStringLiteral("ELIMINATION") : QStringLiteral("Elimination"));
        }
        const QString winner = stageWinner(stage);
        QString stageText = mode_records::stageLabel(stage.stageIndex);
        QString medalStyle;
        // Index 7 is the bronze stage and anything above it gold.
        if (stage.stageIndex >= 7) {
            const QString medal = stage.stageIndex == 7 ? QStringLiteral("Bronze") : QStringLiteral("Gold");
            stageText += (lane ? QStringLiteral("\n") + medal.toUpper() : QStringLiteral("  ") + medal);
            medalStyle = colourStyle(lane && stage.stageIndex == 7 ? kBronze : kTieGold);
        }
        auto* stageLabel
            = label(stageText, QStringLiteral("shadowResultStage%1").arg(stage.stageIndex), medalStyle);
        // Takes the place of the shadowResultStage name, as with the margin badge.
        if (lane) {
            stageLabel->setObjectName(
                QStringLiteral("solo_shadow_finals_stage_") + QString::number(stage.stageIndex));
        }
        grid->addWidget(stageLabel, row, 0);
        grid->addWidget(
            score(label(one(stage.userScore), {},
                      winner == QLatin1String("user") ? colourStyle(kWinGreen, true) : colourStyle(kMuted)),
                false),
            row, 1);
        grid->addWidget(
            score(label(one(stage.opponentScore), {},
                      winner == QLatin1String("opp") ? colourStyle(kLossRed, true) : colourStyle(kMuted)),
                false),
            row, 2);
        auto* winnerCell = label(winner == QLatin1String("tie") ? QStringLiteral("-")
                : winner == QLatin1String("user")               ? userShort
                                                                : opponentShort,
            QStringLiteral("shadowResultWinner%1").arg(stage.stageIndex),
            winner == QLatin1String("tie")
                ? colourStyle(kMuted)
                : colourStyle(winner == QLatin1String("user") ? kWinGreen : kLossRed));
        // Caps the stage rows' winner names; the race winner in the total row has no such cap.
        winnerCell->setMaximumWidth(140);
        grid->addWidget(winnerCell, row, 3);
        ++row;
    }
    // The loop left row just past the last stage, or at 1 when there were none. The totals are
    // those of the result, not sums of the rows above.
    grid->addWidget(
        label(QStringLiteral("Total"), key(QStringLiteral("solo_shadow_finals_result_total"))), row, 0);
    grid->addWidget(
        score(label(one(r.userTotal), {}, colourStyle(r.isWin ? kWinGreen : QColor(Qt::white), true)), false),
        row, 1);
    grid->addWidget(score(label(one(r.opponentTotal), {},
                              colourStyle(!r.isWin && !r.isTied ? kLossRed : QColor(Qt::white), true)),
                        false),
        row, 2);
    const QString raceWinner = r.isTied ? (lane ? QStringLiteral("TIE") : QStringLiteral("TIED"))
        : r.isWin                       ? userShort
                                        : opponentShort;
    grid->addWidget(label(raceWinner, QStringLiteral("shadowResultRaceWinner"),
                        colourStyle(r.isTied ? tie
                                : r.isWin    ? kWinGreen
                                             : kLossRed,
                            true)),
        row, 3);
    bodyColumn->addWidget(stages);

    if (lane) {
        QString first;
        // The sentence itself says who won, so the sign is dropped: a margin of -1.4 reads "You
        // lost to ... by 1.4 points."
        const QString margin = one(std::abs(r.margin));
        if (r.isTied) {
            first = QStringLiteral("TIED with ") + r.opponent.name + QStringLiteral(" (") + r.opponent.nation
                + QLatin1Char(')');
        } else if (r.isWin) {
            first = QStringLiteral("You beat ") + r.opponent.name + QStringLiteral(" (") + r.opponent.nation
                + QStringLiteral(") by ") + margin + QStringLiteral(" points!");
        } else {
            first = QStringLiteral("You lost to ") + r.opponent.name + QStringLiteral(" (")
                + r.opponent.nation + QStringLiteral(") by ") + margin + QStringLiteral(" points.");
        }
        auto* note = label(first + QStringLiteral("\nClosest the final ever got: ") + one(r.closestMargin)
                + QStringLiteral(" (after shot ") + QString::number(r.closestMarginShot)
                + QStringLiteral(")."),
            QStringLiteral("solo_shadow_finals_result_note"));
        note->setAlignment(Qt::AlignCenter);
        bodyColumn->addWidget(note);
    }
    // Takes the spare height, so the frames above keep their natural size on a tall window.
    bodyColumn->addStretch(1);
    // The body goes in once its layout exists; QScrollArea does not show a widget whose layout is
    // added afterwards.
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    // This lambda captures the constructor's locals by reference and must not outlive it. The
    // click handler holds just the moved action, and having this as context ends the connection
    // with the screen.
    auto addButton
        = [&](const QString& text, const QString& laneKey, std::function<void()> action, bool enabled) {
              auto* button = new QPushButton(text);
              if (lane) {
                  button->setObjectName(laneKey);
              }
              button->setEnabled(enabled);
              button->setStyleSheet(shell::primaryButtonTextStyle());
              connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
              buttons->addWidget(button, 1);
          };
    if (lane) {
        // Without a history callback the lane has no such button, whereas the other flow shows it
        // disabled.
        if (m_history) {
            addButton(
                QStringLiteral("Track record"), QStringLiteral("solo_shadow_finals_result_history"),
                [this] { m_history(); }, true);
        }
        addButton(
            QStringLiteral("Export PDF"), QStringLiteral("solo_shadow_finals_result_export"),
            [this] { exportPdf(); }, true);
        addButton(
            QStringLiteral("Done"), QStringLiteral("solo_shadow_finals_result_back"), [this] { close(); },
            true);
    } else {
        addButton(
            QStringLiteral("Export PDF"), {}, [this] { exportPdf(); }, true);
        addButton(
            QStringLiteral("History"), {},
            [this] {
                if (m_history) {
                    m_history();
                }
            },
            static_cast<bool>(m_history));
        addButton(
            QStringLiteral("Academy"), {}, [this] { close(); }, true);
    }
    column->addLayout(buttons);
    // Must come after the last score label is registered. The page may not have its final size
    // yet, and resizeEvent repeats the pass when it changes.
    styleScores();
}

void ShadowFinalsResultScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    styleScores();
}

void ShadowFinalsResultScreen::styleScores()
{
    // The lane registers no labels, so it leaves here with its fixed sizes intact.
    if (m_scores.isEmpty()) {
        return;
    }
    const shell::ResponsiveMetrics metrics = shell::ResponsiveMetrics::of(this);
    for (const ScoreLabel& score : std::as_const(m_scores)) {
        if (!score.label) {
            continue;
        }
        // Starts from the stored sheet each time, so repeated resizes do not pile up font
        // declarations. "color: #ffffff; font-weight: bold; font-size: 32px;" loses its last part
        // before the new family and size are added; the pattern needs the closing semicolon to
        // match.
        QString style = score.style;
        style.remove(QRegularExpression(QStringLiteral("\\s*font-size:[^;]*;")));
        // The table's figures stand as tall as the stage names beside them: at the title size the
        // digital face drew them about seven pixels high.
        style += QStringLiteral(" font-family: \"%1\"; font-size: %2px;")
                     .arg(shell::kDigitalFiguresFamily)
                     .arg(score.large ? qRound(metrics.displaySize())
                                      : std::max(qRound(metrics.titleSize()),
                                          shell::digitalFiguresPixels(QFontInfo(font()).pixelSize())));
        // Setting a style sheet makes Qt restyle and lay out the label again, even for the same
        // text, so an unchanged one is skipped during resizes.
        if (score.label->styleSheet() != style) {
            score.label->setStyleSheet(style);
        }
    }
}

void ShadowFinalsResultScreen::exportPdf()
{
    // The return type is spelled from tarvex because plain pdf in this namespace is the alias for
    // mode_records. The callback reads the members through this, so the screen must be alive when
    // it runs.
    runExport(QStringLiteral("Rizuro Vorize"), [this]() -> std::optional<tarvex::pdf::SavedFile> {
        if (m_flow == ShadowResultFlow::lane) {
            const QByteArray bytes = pdf::buildShadowFinalsPdf(m_result, pdf::ShadowPdfFlow::lane);
            // Held in a local so the object stays alive through the share call, which takes a
            // reference.
            const std::shared_ptr<shell::SystemActions> actions = shell::orDesktopSystemActions(m_actions);
            // A refusal leaves as an exception, which keeps it apart from the nullopt below: that
            // one means the file was shared and there is no saved file to report.
            if (!pdf::shareModeResultPdf(bytes, pdf::shadowFinalsPdfFileName(m_result), *actions)) {
                throw std::runtime_error("the share sheet did not take the file");
            }
            return std::nullopt;
        }
        return pdf::exportShadowFinalsPdf(m_result);
    });
}

} // namespace tarvex::shadow

#include "moc_shadow_finals_result_screen.cpp"
