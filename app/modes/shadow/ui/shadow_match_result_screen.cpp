/*
 * Builds the closing page of a shadow match once, in the constructor: a tinted banner, both totals
 * with the gap between them, a table by series and a row of buttons. The flow decides the
 * differences: the lane names its frames and buttons and adds a closing sentence, while training
 * scales the large totals and can offer the history. The page keeps the result as a member, and
 * exportPdf() later builds the document from that same result. In the lane flow the document is
 * shared, in training it is saved through the base page's export.
 */
#include "modes/shadow/ui/shadow_match_result_screen.h"

#include "modes/shadow/ui/shadow_record_parts.h"

#include "modes/records/documents/mode_result_pdf_parts.h"
#include "modes/records/documents/shadow_match_pdf.h"
#include "platform/app_logger.h"
#include "shell/readable_ink.h"
#include "shell/responsive_metrics.h"
#include "shell/system_actions.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace tarvex::shadow
{

namespace
{

using mode_records::ShadowMatchResult;
namespace pdf = mode_records;

const QColor kMatchWin { 0x4C, 0xAF, 0x50 };
const QColor kMatchLoss { 0xEF, 0x53, 0x50 };
const QColor kMatchTie { 0xFF, 0xB3, 0x00 };
const QColor kMatchGrey { 0x9E, 0x9E, 0x9E };

// Returns 0 both for a series without an inner ten and for one whose shots were not recorded or do
// not reach this index, so the table shows "0x" in each case.
int innerTens(const std::optional<mode_records::SeriesShots>& series, int index)
{
    if (!series || index >= series->size()) {
        return 0;
    }
    int count = 0;
    for (const training::Shot& shot : series->at(index)) {
        count += shot.isInnerTen ? 1 : 0;
    }
    return count;
}

// Joins score and inner tens into one text: "98" with 3 becomes "98-3x".
QString withTens(const QString& value, int tens)
{
    return value + QLatin1Char('-') + QString::number(tens) + QLatin1Char('x');
}

} // namespace

// The plus follows the stored verdict and not the sign of the difference. A tie therefore has no
// plus, and after a loss the negative difference brings its own minus.
QString ShadowMatchResultScreen::gapText(const ShadowMatchResult& result)
{
    return (result.userWon ? QStringLiteral("+") : QString()) + result.formatScore(result.userTotal - result.opponentTotal);
}

// A tie is tested first and so outranks the win flag. The words "beat" and "lost" carry the
// direction, which is why the margin needs no sign. The closest moment follows on a second line
// for each verdict.
QString ShadowMatchResultScreen::closingSentence(const ShadowMatchResult& r)
{
    const QString who = r.opponent.name + QStringLiteral(" (") + r.opponent.nation + QLatin1Char(')');
    QString verdict;
    if (r.isTied) {
        verdict = QStringLiteral("TIED with ") + who;
    } else if (r.userWon) {
        verdict = QStringLiteral("You beat ") + who + QStringLiteral(" by ") + r.formatScore(r.margin())
            + QStringLiteral(" points!");
    } else {
        verdict = QStringLiteral("You lost to ") + who + QStringLiteral(" by ") + r.formatScore(r.margin())
            + QStringLiteral(" points.");
    }
    return verdict + QStringLiteral("\nClosest the race ever got: ") + r.formatScore(r.closestMargin)
        + QStringLiteral(" (after shot ") + QString::number(r.closestMarginShot) + QStringLiteral(").");
}

ShadowMatchResultScreen::ShadowMatchResultScreen(ShadowMatchResult result, ShadowResultFlow flow,
    std::function<void()> history, std::shared_ptr<shell::SystemActions> actions, QWidget* parent)
    : ShadowResultPage(flow, std::move(history), std::move(actions), parent)
    , m_result(std::move(result))
{
    setObjectName(QStringLiteral("ShadowMatchResultScreen"));
    // The background is bound to this page by its object name, while the white text colour reaches
    // the labels within it. A label with a colour in its own style overrides that white.
    setStyleSheet(QStringLiteral("#ShadowMatchResultScreen { background: #121212; } QLabel { color: white; }"));
    const bool lane = flow == ShadowResultFlow::lane;
    // Refers to the member because the parameter of the same content has already been moved from.
    const ShadowMatchResult& r = m_result;
    // Gives an empty name in the training flow, so the frames named through it are identified on
    // the lane alone.
    auto key = [lane](const QString& name) { return lane ? name : QString(); };
    const QColor verdictColour = r.isTied ? kMatchTie : r.userWon ? kMatchWin : kMatchLoss;
    const QString userName = r.userName.isEmpty() ? QStringLiteral("YOU") : r.userName;
    const QString userShort = pdf::compactAthleteName(userName);
    const QString opponentShort = pdf::compactAthleteName(r.opponent.name);
    const double scale = lane ? 1.0 : shell::ResponsiveMetrics::of(this).scaleFactor();
    // The scale may shrink the totals to three quarters at most: 0.5 still gives 24 px, 1.25 gives
    // 40 px. The text starts with a space because it is appended to a colour style.
    const QString big = QStringLiteral(" font-size: %1px;").arg(qRound(32 * std::max(0.75, scale)));

    auto* column = new QVBoxLayout(this);
    auto* banner = new QFrame;
    banner->setObjectName(key(QStringLiteral("solo_shadow_result_banner")));
    // The banner alone takes the gradient (".QFrame"): a label is a frame too, and drew the
    // gradient again in a box of its own under its text.
    banner->setStyleSheet(QStringLiteral(".QFrame { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, "
                                         "stop:1 #121212); }")
                              .arg(QColor(verdictColour.red(), verdictColour.green(), verdictColour.blue(), 60)
                                       .name(QColor::HexArgb)));
    auto* bannerColumn = new QVBoxLayout(banner);
    // Sign, title and colour each test the tie before the win, so the three agree for any
    // combination of the flags.
    const shell::KitIcon sign = r.isTied ? shell::KitIcon::handshake
        : r.userWon                      ? shell::KitIcon::trophy
                                         : shell::KitIcon::flag;
    const QString title = r.isTied ? QStringLiteral("TIED!") : r.userWon ? QStringLiteral("YOU WIN!") : QStringLiteral("YOU LOSE");
    // The verdict's sign as it reads on the top of the banner, where the outcome's tint is strongest.
    bannerColumn->addWidget(
        historySign(sign, verdictColour, 48, QStringLiteral("shadowMatchVerdictSign"),
            shell::shownFace(QColor(verdictColour.red(), verdictColour.green(), verdictColour.blue(), 60),
                QColor(0x12, 0x12, 0x12))),
        0, Qt::AlignHCenter);
    bannerColumn->addWidget(historyLabel(title, QStringLiteral("shadowMatchVerdict"),
                                colour(verdictColour, true) + QStringLiteral(" font-size: 28px;")),
        0, Qt::AlignHCenter);
    bannerColumn->addWidget(historyLabel(r.eventName, QStringLiteral("shadowMatchEventName"), colour(kMatchGrey)), 0,
        Qt::AlignHCenter);
    column->addWidget(banner);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);

    auto* scores = new QFrame;
    scores->setObjectName(key(QStringLiteral("solo_shadow_result_scores")));
    auto* heads = new QHBoxLayout(scores);
    auto* user = new QVBoxLayout;
    user->addWidget(historyLabel(userName, QStringLiteral("shadowMatchUserName"), QStringLiteral("font-weight: bold;")), 0,
        Qt::AlignHCenter);
    // An empty nation gets no label, which avoids a blank line between name and total.
    if (!r.userNation.isEmpty()) {
        user->addWidget(historyLabel(r.userNation), 0, Qt::AlignHCenter);
    }
    // Green marks a win and white any other outcome. The opponent's total turns red on a loss, so
    // at most one of the two totals is coloured, and none on a tie.
    user->addWidget(historyLabel(withTens(r.formatScore(r.userTotal), r.userInnerTens), QStringLiteral("shadowMatchUserTotal"),
                        colour(r.userWon ? kMatchWin : QColor(Qt::white), true) + big),
        0, Qt::AlignHCenter);
    auto* centre = new QVBoxLayout;
    centre->addWidget(historyLabel(QStringLiteral("VS"), {}, colour(kMatchGrey)), 0, Qt::AlignHCenter);
    // The flows test in a different order. This matters just for a result flagged as both won and
    // tied: amber on the lane, green in training.
    const QColor pill = lane ? (r.isTied ? kMatchTie : r.userWon ? kMatchWin : kMatchLoss)
                             : (r.userWon ? kMatchWin : r.isTied ? kMatchTie : kMatchLoss);
    // The figure is a little lighter than its pill's tint, so the loss red reads on it too.
    const QColor pillText(pill.red() + (255 - pill.red()) * 3 / 10, pill.green() + (255 - pill.green()) * 3 / 10,
        pill.blue() + (255 - pill.blue()) * 3 / 10);
    // The background keeps its alpha of 50 because the colour is written with HexArgb; the plain
    // colour name would drop it and give a solid pill. On the loss red the text colour works out
    // as 243, 134, 132.
    centre->addWidget(historyLabel(gapText(r), QStringLiteral("shadowMatchGap"),
                          colour(pillText, true)
                              + QStringLiteral(" background: %1; border-radius: 8px; padding: 2px 8px;")
                                    .arg(QColor(pill.red(), pill.green(), pill.blue(), 50).name(QColor::HexArgb))),
        0, Qt::AlignHCenter);
    auto* opponent = new QVBoxLayout;
    opponent->addWidget(historyLabel(r.opponent.name, QStringLiteral("shadowMatchOpponentName"), QStringLiteral("font-weight: bold;")),
        0, Qt::AlignHCenter);
    opponent->addWidget(
        historyLabel(r.opponent.nation + QStringLiteral("  #") + QString::number(r.opponent.rank), {}, colour(kMatchGrey)), 0,
        Qt::AlignHCenter);
    // The opponent's total is printed as the text the result holds, without a count of inner tens.
    opponent->addWidget(historyLabel(r.opponent.total, QStringLiteral("shadowMatchOpponentTotal"),
                            colour(r.userWon || r.isTied ? QColor(Qt::white) : kMatchLoss, true) + big),
        0, Qt::AlignHCenter);
    // Equal stretch on both sides shares the spare width evenly between the two athletes, whatever
    // the length of their names.
    heads->addLayout(user, 1);
    heads->addLayout(centre);
    heads->addLayout(opponent, 1);
    bodyColumn->addWidget(scores);

    auto* table = new QFrame;
    table->setObjectName(key(QStringLiteral("solo_shadow_result_series")));
    auto* grid = new QGridLayout(table);
    // The lane heads the columns with full names and training with compact ones. The winner column
    // below uses the compact names in both flows.
    const QStringList headers { QStringLiteral("Series"), lane ? userName : userShort,
        lane ? r.opponent.name : opponentShort, QStringLiteral("Winner") };
    for (int c = 0; c < headers.size(); ++c) {
        grid->addWidget(historyLabel(headers[c], QStringLiteral("shadowMatchHeader%1").arg(c), colour(kMatchGrey, true)), 0, c);
    }
    const QList<double> opponentSeries = r.opponentSeriesTotals();
    // The longer side sets the number of rows, and a missing series counts as 0. With 6 series
    // against 4, the last two rows show 0 for the opponent and go to the user if the user scored
    // there.
    const int rows = static_cast<int>(std::max(r.userSeries.size(), opponentSeries.size()));
    for (int i = 0; i < rows; ++i) {
        const double u = i < r.userSeries.size() ? r.userSeries[i] : 0.0;
        const double o = i < opponentSeries.size() ? opponentSeries[i] : 0.0;
        // Differences below 0.01 are rounding left over from summing doubles, so the series is
        // level; a lead of 0.1 still counts. The tie is settled first, and userAhead is false for
        // it.
        const bool tied = std::abs(u - o) < 0.01;
        const bool userAhead = !tied && u > o;
        // Row 0 holds the headers, so series i sits in grid row i + 1 and the totals go to rows +
        // 1.
        grid->addWidget(historyLabel(QString::number(i + 1)), i + 1, 0);
        grid->addWidget(historyLabel(withTens(r.formatScore(u), innerTens(r.userShotsBySeries, i)),
                            QStringLiteral("shadowMatchUserSeries%1").arg(i),
                            userAhead ? colour(kMatchWin, true) : colour(kMatchGrey)),
            i + 1, 1);
        // The opponent's score turns red when the opponent took the series. In a level series both
        // scores stay grey and the winner column shows a dash.
        grid->addWidget(historyLabel(withTens(r.formatScore(o), innerTens(r.opponentShotsBySeries, i)),
                            QStringLiteral("shadowMatchOpponentSeries%1").arg(i),
                            userAhead || tied ? colour(kMatchGrey) : colour(kMatchLoss, true)),
            i + 1, 2);
        grid->addWidget(historyLabel(tied ? QStringLiteral("-") : userAhead ? userShort : opponentShort,
                            QStringLiteral("shadowMatchWinner%1").arg(i),
                            colour(tied ? kMatchGrey : userAhead ? kMatchWin : kMatchLoss)),
            i + 1, 3);
    }
    // The last row repeats the stored totals and does not add up the rows above, so missing series
    // cannot change it.
    grid->addWidget(historyLabel(QStringLiteral("Total"), {}, QStringLiteral("font-weight: bold;")), rows + 1, 0);
    grid->addWidget(historyLabel(withTens(r.formatScore(r.userTotal), r.userInnerTens), {},
                        colour(r.userWon ? kMatchWin : QColor(Qt::white), true)),
        rows + 1, 1);
    grid->addWidget(historyLabel(r.opponent.total, {}, colour(r.userWon || r.isTied ? QColor(Qt::white) : kMatchLoss, true)),
        rows + 1, 2);
    grid->addWidget(historyLabel(r.isTied ? QStringLiteral("TIE") : r.userWon ? userShort : opponentShort,
                        QStringLiteral("shadowMatchRaceWinner"), colour(verdictColour, true)),
        rows + 1, 3);
    bodyColumn->addWidget(table);

    // The sentence repeats the verdict in words, with the closest moment of the race; training
    // leaves it out.
    if (lane) {
        auto* note = historyLabel(closingSentence(r), QStringLiteral("shadowMatchClosing"), colour(kMatchGrey));
        note->setAlignment(Qt::AlignCenter);
        bodyColumn->addWidget(note);
    }
    // Takes up the spare height, so the scores and the table stay at the top of a tall page.
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    // Captures by reference, which holds because it is called within the constructor alone. What a
    // click needs later is moved into the connected lambda, which owns the action from then on.
    // The button is returned so that a caller can still change its style.
    auto addButton = [&](const QString& text, const QString& laneKey, std::function<void()> action) {
        auto* button = new QPushButton(text);
        if (lane) {
            button->setObjectName(laneKey);
        }
        button->setStyleSheet(shell::primaryButtonTextStyle());
        connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
        buttons->addWidget(button, 1);
        return button;
    };
    if (lane) {
        addButton(QStringLiteral("Export PDF"), QStringLiteral("solo_shadow_result_export"), [this] { exportPdf(); });
        addButton(QStringLiteral("Done"), QStringLiteral("solo_shadow_result_back"), [this] { close(); });
    } else {
        addButton(QStringLiteral("Export PDF"), {}, [this] { exportPdf(); });
        // Without a callback the button is left out, so the click never calls an empty function.
        // The lane flow has no such button here, even if a callback was passed.
        if (m_history) {
            // Setting the style again replaces the one from addButton() as a whole, so the text
            // colour has to be given here too.
            addButton(QStringLiteral("History"), {}, [this] { m_history(); })
                ->setStyleSheet(QStringLiteral("QPushButton { color: #FFB300; background: #1C2128; border: 1px solid #FFB300; "
                                               "border-radius: 6px; padding: 6px; }"));
        }
        addButton(QStringLiteral("Back to Academy"), {}, [this] { close(); });
    }
    column->addLayout(buttons);
}

// Splits by flow: the lane builds the document in memory and passes it to the share actions, while
// training hands the base page a function that saves it.
void ShadowMatchResultScreen::exportPdf()
{
    if (m_flow == ShadowResultFlow::lane) {
        // The lane flow reports nothing: a failure ends the action.
        try {
            // Building and sharing stand in the same try block, so an exception from either ends
            // in the one log entry and does not escape into the button's click handler.
            const QByteArray bytes = pdf::buildShadowMatchPdf(m_result, pdf::ShadowPdfFlow::lane);
            pdf::shareModeResultPdf(
                bytes, pdf::shadowMatchPdfFileName(m_result), *shell::orDesktopSystemActions(m_actions));
        } catch (const std::exception& e) {
            AppLogger::log(QStringLiteral("Vidovu Rizod PDF share failed: ") + QString::fromUtf8(e.what()),
                QStringLiteral("LaneDisplay"), LogLevel::error);
        }
        return;
    }
    // The export is passed as a function, leaving it to runExport() to call it. It reads m_result
    // through the page, so the page must still exist when it runs.
    runExport(QStringLiteral("Vidovu Rizod"),
        [this]() -> std::optional<tarvex::pdf::SavedFile> { return pdf::exportShadowMatchPdf(m_result); });
}

} // namespace tarvex::shadow

#include "moc_shadow_match_result_screen.cpp"
