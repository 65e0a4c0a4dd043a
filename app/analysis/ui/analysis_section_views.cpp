/*
 * Builds the widgets the analysis screens are made of: the page frame with its bar, the filter
 * bars, the error view and one box per report section. The chart sections turn session figures
 * into lists, hand these to a chart object and let a card paint a copy of it later. A
 * SectionStyle, where one is taken, chooses between the match analysis and the dashboard form of a
 * section. Section boxes come back without a parent, so the caller has to place or delete them.
 * Nothing is remembered between calls: new data means building the widgets again, with
 * clearAnalysisLayout to empty the old layout.
 */
#include "analysis/ui/analysis_section_views.h"

#include "analysis/analysis_labels.h"
#include "analysis/interval_score_scatter.h"
#include "analysis/ring_distribution_chart.h"
#include "analysis/score_timeline_chart.h"
#include "analysis/series_position_chart.h"
#include "analysis/session_statistics.h"
#include "analysis/shot_interval_chart.h"
#include "analysis/ui/analysis_chart_card.h"
#include "analysis/ui/analysis_chip_row.h"
#include "analysis/ui/analysis_summary_tile.h"
#include "platform/decimal_text.h"
#include "shell/ui/dark_palette.h"
#include "shell/ui/navigator.h"
#include "shell/ui/own_font.h"
#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::analysis
{

namespace
{

// Green and red stand for the good and the bad side of a figure; grey is kept for changes inside a
// neutral band.
const QColor kSignalGreen(0x3F, 0xB9, 0x50);
const QColor kSignalRed(0xF8, 0x51, 0x49);
const QColor kSignalGrey(0x8B, 0x94, 0x9E);

} // namespace

// The label takes its parent from the column, so the column should already be installed on a
// widget, as sectionBody does.
void addChartTitle(QVBoxLayout* column, const QString& text)
{
    auto* label = analysisText(text, QStringLiteral("chartTitle"), shell::darkPalette.mutedText, 10, true,
        column->parentWidget());
    // analysisText centres its text, so a left-aligned label has to set its alignment again
    // afterwards.
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(label);
}

// Installs the layout on the box, and a widget takes only one, so this runs once per box. The top
// margin is zero, which leaves the space above to whatever encloses the section.
QVBoxLayout* sectionBody(QWidget* box, const QString& name)
{
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(10, 0, 10, 10);
    return column;
}

QIcon analysisSectionIcon(shell::KitIcon icon)
{
    return shell::kitIcon(icon, shell::darkPalette.mutedText, 20);
}

// Shared by the titles, notices and texts here: wrapped, centred and findable by object name. The
// name need not be unique, as repeated lines such as the coach's action items share one.
QLabel* analysisText(const QString& text, const QString& name, const QColor& colour, int pointSize, bool bold,
    QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // QColor::name() gives the colour as #rrggbb without alpha, so a translucent colour would come
    // out opaque here.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    shell::setOwnFont(label, font);
    return label;
}

// Empties a layout and everything nested in it, leaving the outer layout itself ready for new
// content.
void clearAnalysisLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Removal from the layout alone would leave the widget visible on its parent. It is
            // hidden and detached at once but deleted only from the event loop, so a button may be
            // cleared from within its own click handler.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            // A nested layout's widgets belong to the enclosing widget, not to the layout, so they
            // have to be taken out here before the layout is deleted.
            clearAnalysisLayout(inner);
        }
        // takeAt hands the item over to the caller. For a widget this frees just the wrapper, for
        // a nested layout the layout itself, and for a spacer the spacer.
        delete item;
    }
}

QWidget* notEnoughDataView(QWidget* parent)
{
    auto* label = analysisText(
        QStringLiteral("Not enough data"), QStringLiteral("notEnoughData"), shell::darkPalette.mutedText, 10, false, parent);
    label->setContentsMargins(0, 12, 0, 12);
    return label;
}

// Scales a session's decimal total to its full length at the average per shot so far. For example,
// 312.0 after 30 of 60 expected shots becomes 312.0 / 30 * 60 = 624.0, while a session with all
// its shots fired keeps its total.
double projectedTotal(const SessionAnalysis& session)
{
    // Guards the division below; a session without shots counts as zero.
    if (session.shotsFired == 0) {
        return 0.0;
    }
    // From 999 expected shots upwards no projection is made and the total stands as it is.
    if (session.expectedShots < 999) {
        return session.totalDecimalScore / session.shotsFired * session.expectedShots;
    }
    return session.totalDecimalScore;
}

namespace
{

// Fills a section that has nothing to plot. The dashboard shows the same general text everywhere,
// while match analysis names what is lacking through matchText, which is otherwise ignored.
void addEmptyText(QVBoxLayout* column, QWidget* box, const SectionStyle& style, const QString& matchText)
{
    if (!style.matchAnalysis) {
        column->addWidget(notEnoughDataView(box));
        return;
    }
    auto* label = analysisText(matchText, QStringLiteral("sectionEmpty"), shell::darkPalette.mutedText, 10, false, box);
    label->setContentsMargins(0, 12, 0, 12);
    column->addWidget(label);
}

// Adds the plus that number formatting leaves out: 1.5 at one decimal reads "+1.5", and zero gets
// no sign. The test uses the unrounded value, so 0.04 at one decimal still carries a plus.
QString signedText(double value, int decimals)
{
    return (value > 0 ? QStringLiteral("+") : QString()) + fixedDecimalText(value, decimals);
}

} // namespace

// Plots the match sessions in the order given, which the caller must have put in time order for
// the timeline to read correctly. The window is the length handed to the moving average over the
// plotted totals.
QWidget* scoreTrendsView(
    const QList<SessionAnalysis>& sessions, const RingDistribution& rings, int window, SectionStyle style)
{
    auto* box = new QWidget;
    QVBoxLayout* column = sectionBody(box, QStringLiteral("scoreTrends"));
    // These three lists run in parallel, one entry per plotted session, and best is an index into
    // them. Skipping a session must therefore happen before the first append.
    QList<double> values;
    QStringList labels;
    QList<bool> completed;
    std::optional<int> best;
    const QLocale english(QLocale::English);
    for (const SessionAnalysis& session : sessions) {
        if (session.status == AnalysisSessionStatus::practice) {
            continue;
        }
        // Match Analysis plots the stored totals; the dashboard what a session would reach when complete.
        const double total = !style.matchAnalysis ? projectedTotal(session)
            : style.decimal                       ? session.totalDecimalScore
                                                  : session.totalScore;
        const bool done = session.status == AnalysisSessionStatus::completed;
        // The index is taken before the append, so the current size is the place this total is
        // about to get. Unfinished sessions are plotted but cannot be best, nor can a total of
        // zero. The strict comparison lets the earlier of two equals win: completed totals of 580,
        // 590 and 590 give index 1.
        if (done && total > 0 && (!best || total > values[*best])) {
            best = static_cast<int>(values.size());
        }
        values.append(total);
        labels.append(english.toString(session.startTime.date(), QStringLiteral("MMM d")));
        completed.append(done);
    }
    // Returning here also leaves out the ring distribution, even when rings holds shots.
    if (values.isEmpty()) {
        addEmptyText(column, box, style, QStringLiteral("No match sessions to analyze"));
        return box;
    }
    addChartTitle(column, QStringLiteral("Score Timeline"));
    const ScoreTimelineChart timeline(values, labels, completed, movingAverage(values, window), best, 10);
    // The chart is captured by value because the card paints long after this function's locals are
    // gone.
    column->addWidget(new AnalysisChartCard(
        [timeline](QPainter& painter, QSizeF size) { timeline.paint(painter, size); }, int(values.size()), box));
    if (rings.total > 0) {
        addChartTitle(column, QStringLiteral("Ring Distribution"));
        const RingDistributionChart ringChart(rings.counts, rings.innerTens, rings.total, 10);
        column->addWidget(
            new AnalysisChartCard([ringChart](QPainter& painter, QSizeF size) { ringChart.paint(painter, size); }, box));
    }
    return box;
}

// Shows the spacing of shots per session and, below it, how that spacing relates to the score.
// Practice sessions count in the first chart but stay out of the second.
QWidget* timingRhythmView(const QList<SessionAnalysis>& sessions, SectionStyle style)
{
    auto* box = new QWidget;
    QVBoxLayout* column = sectionBody(box, QStringLiteral("timingRhythm"));
    QList<double> means;
    QList<double> deviations;
    QStringList labels;
    QList<QPointF> scatter;
    const QLocale english(QLocale::English);
    for (const SessionAnalysis& session : sessions) {
        // A session without a positive average interval has no timing to show and is left out of
        // both charts.
        if (session.avgInterval <= 0) {
            continue;
        }
        means.append(session.avgInterval);
        deviations.append(session.intervalStdDev);
        labels.append(english.toString(session.startTime.date(), QStringLiteral("MMM d")));
        if (session.status == AnalysisSessionStatus::practice) {
            continue;
        }
        // Match analysis sets the whole decimal total against the interval. The dashboard divides
        // by the shots fired, so sessions of different length compare: 600.0 over 60 shots is
        // plotted at 10.0. The shot count is tested first to avoid dividing by zero.
        if (style.matchAnalysis) {
            scatter.append(QPointF(session.avgInterval, session.totalDecimalScore));
        } else if (session.shotsFired > 0) {
            scatter.append(QPointF(session.avgInterval, session.totalDecimalScore / session.shotsFired));
        }
    }
    if (means.isEmpty()) {
        addEmptyText(column, box, style, QStringLiteral("No timing data available"));
        return box;
    }
    addChartTitle(column, QStringLiteral("Shot Interval per Session"));
    const ShotIntervalChart chart(means, deviations, labels, 10);
    column->addWidget(new AnalysisChartCard(
        [chart](QPainter& painter, QSizeF size) { chart.paint(painter, size); }, int(means.size()), box));
    // The scatter can be empty although intervals were found, namely when the timed sessions are
    // all practice.
    if (!scatter.isEmpty()) {
        addChartTitle(column,
            style.matchAnalysis ? QStringLiteral("Shot Interval vs Score") : QStringLiteral("Shot Interval vs Score per Shot"));
        const IntervalScoreScatter dots(scatter, 10);
        auto* card = new AnalysisChartCard([dots](QPainter& painter, QSizeF size) { dots.paint(painter, size); }, box);
        card->setObjectName(QStringLiteral("intervalScoreCard"));
        column->addWidget(card);
    }
    return box;
}

// Series are counted from zero in the data and from one on screen, so index 0 reads "Series 1".
// Practice is named as such whatever match type the series carries.
QString seriesExtremeLabel(const SeriesExtreme& extreme)
{
    const QString day = QLocale(QLocale::English).toString(extreme.startTime.date(), QStringLiteral("MMM d, yyyy"));
    const QString mode = extreme.isPractice ? QStringLiteral("Practice") : sessionModeLabel(extreme.matchType);
    // The number is filled in first; mode and day then go in together, so a percent sign inside
    // the mode's label could not be taken for a placeholder.
    return QStringLiteral("Series %1 (%2, %3)").arg(extreme.seriesIndex + 1).arg(mode, day);
}

// Shows how scores move from the early to the late series, then the single best and lowest series
// if known. Without averages the whole section is empty, notable series included.
QWidget* seriesFatigueView(const SeriesPositionStats& positions, const SeriesExtremes& extremes, SectionStyle style)
{
    auto* box = new QWidget;
    QVBoxLayout* column = sectionBody(box, QStringLiteral("seriesFatigue"));
    if (positions.averages.isEmpty()) {
        addEmptyText(column, box, style, QStringLiteral("Need completed matches for fatigue analysis"));
        return box;
    }
    addChartTitle(column, QStringLiteral("Average Score by Series Position"));
    const SeriesPositionChart chart(positions.averages, positions.bestPosition, positions.worstPosition, 10);
    column->addWidget(new AnalysisChartCard([chart](QPainter& painter, QSizeF size) { chart.paint(painter, size); },
        int(positions.averages.size()), box));
    addChartTitle(column, QStringLiteral("First Half vs Second Half"));
    // The change drives two tiles with different limits. At -1.5 the second half gets a down arrow
    // but stays green, and the change tile is grey; both turn red only below -2. The change tile
    // turns green above 2, so exactly 2 or -2 is still grey.
    const double c = positions.changePercent;
    auto* row = new QHBoxLayout;
    row->addWidget(new AnalysisSummaryTile(QStringLiteral("First Half"),
        fixedDecimalText(positions.firstHalfAvg, 1), {}, shell::KitIcon::arrowUp, kSignalGreen, box));
    row->addWidget(
        new AnalysisSummaryTile(QStringLiteral("Second Half"), fixedDecimalText(positions.secondHalfAvg, 1),
            {}, c >= 0 ? shell::KitIcon::arrowUp : shell::KitIcon::arrowDown,
            c >= -2 ? kSignalGreen : kSignalRed, box));
    row->addWidget(new AnalysisSummaryTile(QStringLiteral("Change"), signedText(c, 1) + QStringLiteral("%"),
        {}, c >= 0 ? shell::KitIcon::trendingUp : shell::KitIcon::trendingDown,
        c < -2      ? kSignalRed
            : c > 2 ? kSignalGreen
                    : kSignalGrey,
        box));
    column->addLayout(row);
    // Stops before the title, so no heading stands over an empty list. Either extreme may also be
    // present alone.
    if (!extremes.best && !extremes.worst) {
        return box;
    }
    addChartTitle(column, QStringLiteral("Notable Series"));
    // Captures by reference, which holds because it is called only before this function returns.
    const auto notable = [&](const SeriesExtreme& extreme, const QString& title, shell::KitIcon icon,
                             const QColor& colour, const QString& name) {
        // Whole numbers appear only in match analysis without decimal scoring; the dashboard shows
        // one decimal in any case.
        const QString score = fixedDecimalText(extreme.value, style.matchAnalysis && !style.decimal ? 0 : 1);
        // Match analysis puts the score before the series label, the dashboard after it.
        const QString line = style.matchAnalysis ? score + QStringLiteral("  -  ") + seriesExtremeLabel(extreme)
                                                 : seriesExtremeLabel(extreme) + QStringLiteral("   ") + score;
        auto* card = new AnalysisSummaryTile(title, line,
            style.matchAnalysis && extreme.isPractice ? QStringLiteral("From practice mode") : QString(), icon, colour,
            box);
        card->setObjectName(name);
        column->addWidget(card);
    };
    if (extremes.best) {
        notable(*extremes.best, QStringLiteral("Best Series"), shell::KitIcon::trophy, kSignalGreen,
            QStringLiteral("notableBest"));
    }
    if (extremes.worst) {
        notable(*extremes.worst, QStringLiteral("Lowest Series"), shell::KitIcon::trendingDown, kSignalRed,
            QStringLiteral("notableLowest"));
    }
    return box;
}

// Compares practice with everything that is not practice, finished or not. Both kinds must be
// present, so an empty list also ends in the empty text.
QWidget* practiceVsCompetitionView(const QList<SessionAnalysis>& sessions, SectionStyle style)
{
    auto* box = new QWidget;
    QVBoxLayout* column = sectionBody(box, QStringLiteral("practiceVsCompetition"));
    const bool anyPractice = std::any_of(sessions.cbegin(), sessions.cend(),
        [](const SessionAnalysis& s) { return s.status == AnalysisSessionStatus::practice; });
    const bool anyCompetition = std::any_of(sessions.cbegin(), sessions.cend(),
        [](const SessionAnalysis& s) { return s.status != AnalysisSessionStatus::practice; });
    if (!anyPractice || !anyCompetition) {
        addEmptyText(column, box, style, QStringLiteral("Need both practice and competition data to compare"));
        return box;
    }
    const QMap<QString, double> figures = practiceVsCompetition(sessions);
    // A key absent from the map yields 0.0 rather than an error, so these strings must match the
    // ones practiceVsCompetition writes or a tile silently shows zero.
    const auto value = [&figures](const char* key) { return figures.value(QString::fromLatin1(key)); };
    if (style.matchAnalysis) {
        addChartTitle(column, QStringLiteral("Avg Score per Shot"));
        const double practice = value("practiceAvgPerShot");
        const double competition = value("competitionAvgPerShot");
        // Negative when competition scores lower. Practice at 9.80 and competition at 9.70 give
        // -0.10, which is past the neutral band: a red tile with a warning sign, and the notice
        // below it.
        const double gap = competition - practice;
        auto* row = new QHBoxLayout;
        row->addWidget(new AnalysisSummaryTile(QStringLiteral("Practice"), fixedDecimalText(practice, 2), {},
            shell::KitIcon::dumbbell, QColor(0x58, 0xA6, 0xFF), box));
        row->addWidget(new AnalysisSummaryTile(QStringLiteral("Competition"),
            fixedDecimalText(competition, 2), {}, shell::KitIcon::trophy, std::nullopt, box));
        // A gap of exactly 0.05 either way is neutral, also when the division leaves a trace beyond it.
        constexpr double kNeutralGap = 0.05 + 1e-9;
        const bool drops = gap < -kNeutralGap;
        const bool gains = gap > kNeutralGap;
        auto* gapTile = new AnalysisSummaryTile(QStringLiteral("Gap"), signedText(gap, 2), {},
            drops       ? shell::KitIcon::warning
                : gains ? shell::KitIcon::check
                        : shell::KitIcon::dash,
            drops       ? kSignalRed
                : gains ? kSignalGreen
                        : kSignalGrey,
            box);
        gapTile->setObjectName(QStringLiteral("pvcGap"));
        row->addWidget(gapTile);
        column->addLayout(row);
        if (drops) {
            // The psychology sign painted in the notice's orange: the brain emoji kept its own colours.
            const QColor orange(0xD2, 0x99, 0x22);
            auto* notice = new QHBoxLayout;
            auto* sign = new QLabel(box);
            sign->setObjectName(QStringLiteral("pvcNoticeSign"));
            sign->setPixmap(shell::kitIcon(shell::KitIcon::psychology, orange, 16).pixmap(16, 16));
            notice->addWidget(sign, 0, Qt::AlignTop);
            // Wrapped and centred in the room beside the sign, on a narrow window too.
            notice->addWidget(
                analysisText(
                    QStringLiteral("Performance drops in competition  -  consider mental game training"),
                    QStringLiteral("pvcNotice"), orange, 10, false, box),
                1);
            column->addLayout(notice);
        }
        addChartTitle(column, QStringLiteral("Group Size & Timing"));
        auto* pair = new QHBoxLayout;
        // Puts both figures into one tile, practice on the left, in the order its caption gives.
        const auto comparison
            = [box](const QString& title, const QString& practiceText, const QString& compText) {
                  return new AnalysisSummaryTile(title, practiceText + QStringLiteral("  |  ") + compText,
                      QStringLiteral("Practice  |  Comp."), std::nullopt, std::nullopt, box);
              };
        pair->addWidget(comparison(QStringLiteral("Group Size"),
            fixedDecimalText(value("practiceAvgRadius"), 1) + QStringLiteral("mm"),
            fixedDecimalText(value("competitionAvgRadius"), 1) + QStringLiteral("mm")));
        pair->addWidget(comparison(QStringLiteral("Shot Interval"),
            fixedDecimalText(value("practiceAvgInterval"), 1) + QStringLiteral("s"),
            fixedDecimalText(value("competitionAvgInterval"), 1) + QStringLiteral("s")));
        column->addLayout(pair);
        return box;
    }
    // Reached only for the dashboard, since the match analysis branch has returned. It lays out
    // one row per metric, without the gap tile or its notice.
    const auto card = [box, column](const QString& metric, const QString& practice, const QString& competition) {
        auto* row = new QHBoxLayout;
        auto* name = analysisText(metric, QStringLiteral("pvcMetric"), shell::darkPalette.text, 10, true, box);
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        row->addWidget(name, 1);
        row->addWidget(new AnalysisSummaryTile(
            QStringLiteral("Practice"), practice, {}, std::nullopt, std::nullopt, box));
        row->addWidget(new AnalysisSummaryTile(
            QStringLiteral("Competition"), competition, {}, std::nullopt, std::nullopt, box));
        column->addLayout(row);
    };
    card(QStringLiteral("Avg Score / Shot"), fixedDecimalText(value("practiceAvgPerShot"), 2),
        fixedDecimalText(value("competitionAvgPerShot"), 2));
    card(QStringLiteral("Group Size"), fixedDecimalText(value("practiceAvgRadius"), 1) + QStringLiteral("mm"),
        fixedDecimalText(value("competitionAvgRadius"), 1) + QStringLiteral("mm"));
    card(QStringLiteral("Shot Interval"), fixedDecimalText(value("practiceAvgInterval"), 1) + QStringLiteral("s"),
        fixedDecimalText(value("competitionAvgInterval"), 1) + QStringLiteral("s"));
    return box;
}

// Without a coach result the box holds just the general empty text. A result always shows headline
// and summary, and the action heading appears only when there are items under it.
QWidget* coachSectionView(const std::optional<InstantAnalysis>& coach)
{
    auto* box = new QWidget;
    QVBoxLayout* column = sectionBody(box, QStringLiteral("coachSection"));
    if (!coach) {
        column->addWidget(notEnoughDataView(box));
        return box;
    }
    auto* headline = analysisText(coach->headline, QStringLiteral("coachHeadline"), shell::darkPalette.text, 12, true, box);
    headline->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* summary
        = analysisText(coach->summary, QStringLiteral("coachSummary"), shell::darkPalette.mutedText, 10, false, box);
    summary->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(headline);
    column->addWidget(summary);
    if (!coach->actionItems.isEmpty()) {
        auto* title = analysisText(
            QStringLiteral("Action Items"), QStringLiteral("coachActionTitle"), shell::darkPalette.mutedText, 10, true, box);
        title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        column->addWidget(title);
        for (const QString& item : coach->actionItems) {
            auto* line = analysisText(QStringLiteral("→ ") + item, QStringLiteral("coachActionItem"),
                shell::darkPalette.text, 10, false, box);
            line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            column->addWidget(line);
        }
    }
    return box;
}

// Sets up the frame of a screen: a bar above a body that starts empty. It installs the screen's
// layout, so it must run once, on a screen that has none yet. The caller adds to barRow and
// bodyLayout; the widgets belong to the screen.
AnalysisPage buildAnalysisPage(QWidget* screen, const QString& backName)
{
    // A plain child widget paints its Window colour only with this switched on; the palette change
    // alone would not show.
    screen->setAutoFillBackground(true);
    QPalette colours = screen->palette();
    colours.setColor(QPalette::Window, shell::darkPalette.background);
    screen->setPalette(colours);
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    AnalysisPage page;
    page.bar = new QWidget(screen);
    page.barRow = new QHBoxLayout(page.bar);
    page.barRow->setContentsMargins(8, 8, 8, 8);
    QToolButton* back = analysisBarButton(backName, QStringLiteral("←"), QStringLiteral("Back"), page.bar);
    // The navigator is looked up at the click rather than now, because the screen may not be
    // placed in one while it is being built. If none is found the click does nothing.
    QObject::connect(back, &QToolButton::clicked, screen, [screen] {
        if (shell::Navigator* nav = shell::Navigator::of(screen)) {
            nav->pop();
        }
    });
    page.barRow->addWidget(back);
    column->addWidget(page.bar);
    page.body = new QWidget(screen);
    page.bodyLayout = new QVBoxLayout(page.body);
    page.bodyLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the body all the height the bar does not need.
    column->addWidget(page.body, 1);
    return page;
}

QToolButton* analysisBarButton(const QString& name, const QString& text, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setStyleSheet(QStringLiteral("color: white;"));
    return button;
}

// Adds the two buttons to a page from buildAnalysisPage and returns the export one, so the caller
// can keep hold of it. Both callbacks must be set, since they are called without a test and an
// empty std::function throws.
QToolButton* addAnalysisBarActions(const AnalysisPage& page, const QString& prefix, const QString& exportTip,
    std::function<void()> refresh, std::function<void()> exportReport)
{
    // The kit's painted arrow, shown alone: the range machine's fonts draw the circle-arrow
    // character in colour or as an empty box.
    QToolButton* refreshButton = analysisBarButton(
        prefix + QStringLiteral("Refresh"), QStringLiteral("Refresh"), QStringLiteral("Refresh"), page.bar);
    refreshButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    refreshButton->setIcon(shell::kitIcon(shell::KitIcon::refresh, Qt::white, 20));
    refreshButton->setIconSize(QSize(20, 20));
    // With the bar as context the connection ends when the bar is destroyed, so whatever the
    // callback captures is not called after that.
    QObject::connect(refreshButton, &QToolButton::clicked, page.bar, [refresh = std::move(refresh)] { refresh(); });
    QToolButton* exportButton
        = analysisBarButton(prefix + QStringLiteral("Export"), QStringLiteral("PDF"), exportTip, page.bar);
    QObject::connect(
        exportButton, &QToolButton::clicked, page.bar, [exportReport = std::move(exportReport)] { exportReport(); });
    // The order of these two calls, not of creation, places the export button before refresh.
    page.barRow->addWidget(exportButton);
    page.barRow->addWidget(refreshButton);
    return exportButton;
}

// Shows the chosen range as month/day without padding or year, so 3 April to 12 May reads "4/3 -
// 5/12". A range kept while another period is active is not shown.
QString customPeriodChipLabel(AnalysisPeriod period, const std::optional<shell::DateRange>& range)
{
    if (period == AnalysisPeriod::custom && range) {
        return QStringLiteral("%1/%2 - %3/%4")
            .arg(range->start.month())
            .arg(range->start.day())
            .arg(range->end.month())
            .arg(range->end.day());
    }
    return periodLabel(AnalysisPeriod::custom);
}

// Adds the period row and the mode row to the column. Chips report their index, which is cast
// straight to the enum, so the chips must stand in the order of the enum's values. The highlighted
// chip and the range label are fixed at construction, so a new choice shows fully only once the
// bars are rebuilt.
void addAnalysisFilterBars(QVBoxLayout* column, AnalysisPeriod period, const std::optional<shell::DateRange>& range,
    AnalysisModeFilter modeFilter, std::function<void(AnalysisPeriod)> periodChosen,
    std::function<void(shell::DateRange)> rangeChosen, std::function<void(AnalysisModeFilter)> modeChosen,
    std::shared_ptr<shell::SystemActions> actions)
{
    actions = shell::orDesktopSystemActions(std::move(actions));
    QWidget* parent = column->parentWidget();
    QStringList periods;
    for (AnalysisPeriod shown : { AnalysisPeriod::days7, AnalysisPeriod::days30, AnalysisPeriod::allTime }) {
        periods << periodLabel(shown);
    }
    // Custom comes last in the row and must sit at the index equal to its enum value.
    periods << customPeriodChipLabel(period, range);
    // Callbacks, range and actions are copied into the handler, as it runs after this function has
    // returned. The picker is therefore handed the range these bars were built with.
    auto* periodBar = new AnalysisChipRow(
        QStringLiteral("analysisPeriodBar"), periods, static_cast<int>(period),
        [periodChosen, rangeChosen, range, actions](int index) {
            const auto chosen = static_cast<AnalysisPeriod>(index);
            if (chosen != AnalysisPeriod::custom) {
                periodChosen(chosen);
                return;
            }
            // Read at the click, so bars left open past midnight still offer the current day.
            const QDate today = QDate::currentDate();
            const std::optional<shell::DateRange> picked
                = actions->pickDateRange(QDate(2020, 1, 1), today, today, range);
            if (picked) {
                // The range goes first, because choosing a period starts a load in AnalysisScreen
                // while setting the range does not; the other way round, that load would begin
                // with the old range. A dismissed picker calls neither.
                rangeChosen(*picked);
                periodChosen(AnalysisPeriod::custom);
            }
        },
        parent);
    // Until a range is chosen the custom chip leads with the kit's painted calendar, in the chip's
    // words' colour: the fonts drew the calendar character in colour or as an empty box.
    if (QPushButton* custom = periodBar->chip(static_cast<int>(AnalysisPeriod::custom));
        custom != nullptr && !(period == AnalysisPeriod::custom && range)) {
        // Custom can be the active period with no range yet, and the icon must then contrast with
        // the blue instead of the dark background.
        const QColor ink = period == AnalysisPeriod::custom ? shell::readableTextOn(QColor(0x2F, 0x81, 0xF7))
                                                            : shell::darkPalette.text;
        custom->setIcon(shell::kitIcon(shell::KitIcon::calendar, ink, kPeriodChipSignSize));
        custom->setIconSize(QSize(kPeriodChipSignSize, kPeriodChipSignSize));
        // Measured after the icon is set, since the size hint counts the icon; measured earlier,
        // the chip could end up too narrow for both.
        custom->setMinimumWidth(custom->sizeHint().width());
    }
    column->addWidget(periodBar);
    QStringList modes;
    // The loop treats practice as the last filter and expects values without gaps from zero. A
    // filter added after it would get no chip.
    for (int i = 0; i <= static_cast<int>(AnalysisModeFilter::practice); ++i) {
        modes << modeFilterLabel(static_cast<AnalysisModeFilter>(i));
    }
    column->addWidget(new AnalysisChipRow(QStringLiteral("analysisModeBar"), modes, static_cast<int>(modeFilter),
        [modeChosen](int index) { modeChosen(static_cast<AnalysisModeFilter>(index)); }, parent));
}

// Gives bounds only when the custom period is active and a range exists; otherwise they are empty,
// even if a range is still kept. The start becomes local midnight of its day, while the end is
// passed on as it is.
CustomBounds customBounds(AnalysisPeriod period, const std::optional<shell::DateRange>& range)
{
    if (period != AnalysisPeriod::custom || !range) {
        return {};
    }
    return { QDateTime(range->start, QTime(0, 0)), range->end };
}

// Adds to the column rather than replacing its content, so the caller clears it first if something
// is there. The retry name is passed in so that each screen can name its own button.
void addAnalysisErrorView(QVBoxLayout* column, const QString& error, const QString& retryName, std::function<void()> retry)
{
    QWidget* parent = column->parentWidget();
    // The kit's painted warning and arrow: the range machine's fonts draw those characters in colour
    // or as empty boxes.
    QLabel* sign
        = analysisText(QString(), QStringLiteral("errorIcon"), QColor(0xF8, 0x51, 0x49), 28, false, parent);
    // The label was made with empty text because a QLabel shows either text or a pixmap, and
    // setting one clears the other.
    sign->setPixmap(shell::kitIcon(shell::KitIcon::warning, QColor(0xF8, 0x51, 0x49), 36).pixmap(36, 36));
    column->addWidget(sign);
    column->addWidget(analysisText(
        QStringLiteral("Failed to load analysis"), QStringLiteral("errorTitle"), shell::darkPalette.text, 13, true, parent));
    column->addWidget(analysisText(error, QStringLiteral("errorText"), shell::darkPalette.mutedText, 10, false, parent));
    auto* button = new QPushButton(QStringLiteral("Retry"), parent);
    button->setObjectName(retryName);
    button->setIcon(
        shell::kitIcon(shell::KitIcon::refresh, shell::readableTextOn(shell::palette::primary), 18));
    button->setIconSize(QSize(18, 18));
    // Tied to the parent widget, so the callback must stay valid as long as that widget and the
    // button live.
    QObject::connect(button, &QPushButton::clicked, parent, [retry] { retry(); });
    column->addWidget(button, 0, Qt::AlignHCenter);
}

// Works on its own copy and leaves the caller's list alone. The stable sort keeps sessions with
// the same start time in their given order.
QList<SessionAnalysis> newestFirst(QList<SessionAnalysis> sessions)
{
    std::stable_sort(sessions.begin(), sessions.end(),
        [](const SessionAnalysis& a, const SessionAnalysis& b) { return a.startTime > b.startTime; });
    return sessions;
}

} // namespace tarvex::analysis
