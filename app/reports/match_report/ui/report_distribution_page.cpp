/*
 * Shows how the session's shots spread over score values and clock directions, as two scrollable
 * tables in one card. The constructor turns the screen's counts into label and count pairs, and
 * distributionList renders either set, working out shares against the same shot total. The second
 * generation adds a clickable block below, whose text depends on whether velorinSummary found any
 * shot with a focus level. A click there is passed on to the app bar's own action button, so both
 * entries run the same action.
 */
#include "reports/match_report/ui/report_distribution_page.h"

#include "reports/match_report/report_figures.h"
#include "reports/match_report/ui/match_report_screen.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <cmath>

namespace tarvex::match_report
{

namespace
{

// Builds one titled table with a row per pair, in the order given. Cells are named from the list's
// name, the row index and the column, so the count beside the first score row is
// "scoreDistribution_0_count". The total is only the base of the share column and need not equal
// the sum of the rows.
QWidget* distributionList(const QString& title, const QString& name,
    const QList<std::pair<QString, int>>& rows, int total, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    auto* heading = new QLabel(title, box);
    heading->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px;"));
    column->addWidget(heading);
    auto* scroll = new QScrollArea(box);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(scroll);
    auto* grid = new QGridLayout(list);
    grid->setSpacing(0);
    for (int r = 0; r < rows.size(); ++r) {
        // Rows 0, 2, 4 and so on are tinted; with the grid's zero spacing the three cells of a row
        // read as one band.
        const QString shade = r % 2 == 0 ? QStringLiteral("background: rgba(127,127,127,0.10);")
                                         : QStringLiteral("background: transparent;");
        const QString prefix = name + QStringLiteral("_%1_").arg(r);
        const std::array<QString, 3> cells { rows[r].first, QString::number(rows[r].second),
            shareText(rows[r].second, total) };
        const std::array<QString, 3> names { QStringLiteral("label"), QStringLiteral("count"),
            QStringLiteral("share") };
        for (int c = 0; c < 3; ++c) {
            auto* cell = new QLabel(cells[c], list);
            cell->setObjectName(prefix + names[c]);
            cell->setStyleSheet(shade + QStringLiteral(" padding: 3px;"));
            grid->addWidget(cell, r, c);
        }
    }
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    return box;
}

// The Velorin figures of one pass over every shot, numbered from 1.
QString velorinSummary(const QList<training::Series>& series)
{
    double sum = 0.0;
    int focused = 0;
    int blinks = 0;
    int number = 0;
    std::optional<std::pair<int, training::Shot>> best;
    for (const training::Series& one : series) {
        for (const training::Shot& shot : one.shots) {
            // Counted before the focus check, so shots without a level still use up a number and
            // the best shot keeps its place in the session. Levels of 60, none and 80 give "Best:
            // #3" and an average of 70.
            ++number;
            if (!shot.focusLevel) {
                continue;
            }
            sum += *shot.focusLevel;
            ++focused;
            // Blinks count only on shots that also carry a focus level, because the others were
            // skipped above.
            blinks += shot.eyeBlinkDetected ? 1 : 0;
            // The strict comparison keeps the earliest shot when several share the highest level.
            if (!best || *shot.focusLevel > *best->second.focusLevel) {
                best = std::pair { number, shot };
            }
        }
    }
    // The empty text tells velorinBlock that there is no focus data. It also guards the division
    // below and the use of best, which is set as soon as one shot has a level.
    if (focused == 0) {
        return {};
    }
    return QStringLiteral("Avg Focus: ") + QString::number(sum / focused, 'f', 0)
        + QStringLiteral("%  •  Blinks: ") + QString::number(blinks) + QStringLiteral("  •  Best: #")
        + QString::number(best->first) + QStringLiteral(": ")
        + QString::number(static_cast<double>(best->second.score), 'f', 1) + QStringLiteral(" @ ")
        + QString::number(*best->second.focusLevel, 'f', 0) + QLatin1Char('%');
}

QWidget* velorinBlock(MatchReportScreen& screen, QWidget* parent)
{
    auto* block = new QPushButton(parent);
    block->setObjectName(QStringLiteral("velorinBlock"));
    block->setFlat(true);
    auto* row = new QHBoxLayout(block);
    const QString summary = velorinSummary(screen.request().series);
    const bool focus = !summary.isEmpty();
    row->addWidget(new QLabel(focus ? QStringLiteral("◉") : QStringLiteral("◎"), block));
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(
        focus ? QStringLiteral("Velorin Focus Analysis") : QStringLiteral("Velorin EEG Headband"), block);
    title->setObjectName(QStringLiteral("velorinTitle"));
    texts->addWidget(title);
    auto* line = new QLabel(focus
            ? summary
            : QStringLiteral("See your focus level at every shot  •  Track focus trends  •  Blink detection"),
        block);
    line->setObjectName(QStringLiteral("velorinLine"));
    line->setWordWrap(true);
    // Caps the wrapped text at two lines plus two pixels: a line spacing of 16 allows 34.
    line->setMaximumHeight(line->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    row->addWidget(new QLabel(focus ? QStringLiteral("›") : QStringLiteral("Learn More →"), block));
    // Mouse events pass through the labels to the button beneath, so a click on the text counts as
    // a click on the block. This has to run after the last label is created, as it covers only
    // those already there.
    for (QLabel* label : block->findChildren<QLabel*>()) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // A push button derives its size hint from its own text and icon, not from a layout inside it,
    // so the row's height is set explicitly to keep the labels from being squeezed.
    block->setMinimumHeight(row->sizeHint().height());
    QPointer<MatchReportScreen> owner(&screen);
    QObject::connect(block, &QPushButton::clicked, &screen, [owner] {
        if (owner) {
            // Looked up at click time by object name; if the screen has no such button, the click
            // has no effect.
            if (QToolButton* action
                = owner->findChild<QToolButton*>(QStringLiteral("reportAction_velorin"))) {
                action->click();
            }
        }
    });
    return block;
}

} // namespace

ReportDistributionPage::ReportDistributionPage(MatchReportScreen& screen, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reportDistributionPage"));
    const bool second = screen.isSecondGeneration();
    const int total = screen.shotCount();
    QList<std::pair<QString, int>> scores;
    for (int score = 10; score >= 0; --score) {
        // A score nobody shot falls back to 0, so the table always has eleven rows, from 10 down
        // to 0; the clock table likewise always has twelve.
        scores.append({ QString::number(score), screen.counts().scoreCounts.value(score, 0) });
    }
    QList<std::pair<QString, int>> clock;
    for (int hour = 1; hour <= 12; ++hour) {
        clock.append({ QString::number(hour) + QStringLiteral(" o'clock"),
            screen.counts().clockCounts.value(hour, 0) });
    }
    auto* column = new QVBoxLayout(this);
    auto* card = new QFrame(this);
    card->setFrameShape(QFrame::StyledPanel);
    const QSize window = screen.size();
    // The same rule as on the analysis page: a second-generation window that is narrower than 600
    // and no wider than high gets the lists one above the other.
    const bool stacked
        = second && std::min(window.width(), window.height()) < 600 && window.width() <= window.height();
    QBoxLayout* lists = stacked ? static_cast<QBoxLayout*>(new QVBoxLayout(card)) : new QHBoxLayout(card);
    lists->addWidget(distributionList(QStringLiteral("Score Distribution"),
                         QStringLiteral("scoreDistribution"), scores, total, card),
        1);
    lists->addWidget(distributionList(QStringLiteral("Group Analysis"), QStringLiteral("groupAnalysis"),
                         clock, total, card),
        1);
    column->addWidget(card, 1);
    if (second) {
        column->addWidget(velorinBlock(screen, this));
    }
}

} // namespace tarvex::match_report

#include "moc_report_distribution_page.cpp"
