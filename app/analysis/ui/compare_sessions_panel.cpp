/*
 * Lets the user tick sessions and shows the ticked ones in a table and on a shared target face.
 * The ticks live in a set of ids shared with the caller; a quick-select chip or a row changes that
 * set and then rebuilds the whole panel from it, so no widget holds state of its own. A rebuild
 * stops early when too few sessions exist or are chosen; otherwise it adds the table, the overlay
 * if there are hits, and the export button. The first chosen session in list order is the
 * reference that the table marks the others against.
 */
#include "analysis/ui/compare_sessions_panel.h"

#include "analysis/painters/shot_overlay_chart.h"
#include "analysis/session_comparison.h"
#include "analysis/ui/analysis_section_views.h"
#include "analysis/ui/analysis_target_stack.h"
#include "analysis/ui/shot_placement_views.h"
#include "platform/decimal_text.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/dark_palette.h"
#include "shell/ui/readable_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvex::analysis
{

namespace
{

// The English locale is fixed, so the month's name does not follow the system's language. The
// result reads like "Mar 5", without the year.
QString compareDay(const SessionAnalysis& session)
{
    return QLocale(QLocale::English).toString(session.startTime.date(), QStringLiteral("MMM d"));
}

// Picks a different total for each mode, not just another rounding: the decimal total with one
// place, or the whole-ring total with none.
QString compareScoreText(const SessionAnalysis& session, bool decimal)
{
    return decimal ? fixedDecimalText(session.totalDecimalScore, 1) : fixedDecimalText(session.totalScore, 0);
}

// Neutral leaves the switch and shares the white of the last return with any value not named here.
QString cellStyle(CellMark mark)
{
    switch (mark) {
    case CellMark::better:
        return QStringLiteral("color: #3FB950;");
    case CellMark::worse:
        return QStringLiteral("color: #F85149;");
    case CellMark::neutral:
        break;
    }
    return QStringLiteral("color: white;");
}

} // namespace

// The sessions are filtered once, here, and later rebuilds work on that list alone. A null
// selection is replaced by a set of the panel's own, so m_selection can be dereferenced everywhere
// without a test. The members must be in place before the rebuild, which reads them.
CompareSessionsPanel::CompareSessionsPanel(QList<SessionAnalysis> sessions, training::EventType event, bool decimalScoring,
    std::shared_ptr<QSet<QString>> selection, ExportAction exportAction, QWidget* parent)
    : QWidget(parent)
    , m_comparable(comparableSessions(sessions))
    , m_event(event)
    , m_decimal(decimalScoring)
    , m_selection(selection ? std::move(selection) : std::make_shared<QSet<QString>>())
    , m_export(std::move(exportAction))
{
    setObjectName(QStringLiteral("compareSessionsPanel"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(10, 0, 10, 10);
    rebuild();
}

// The order is that of m_comparable, not that of the clicks. Ids in the shared set that match no
// listed session are passed over, so the result can be shorter than the set.
QList<SessionAnalysis> CompareSessionsPanel::selectedSessions() const
{
    QList<SessionAnalysis> selected;
    for (const SessionAnalysis& session : m_comparable) {
        if (m_selection->contains(session.sessionId)) {
            selected.append(session);
        }
    }
    return selected;
}

void CompareSessionsPanel::toggle(const QString& id)
{
    // remove() tells whether the id was there, so one call both unticks and decides. An id that
    // was not there is added only while there is room; with the set full the choice stays as it
    // is. The rebuild follows in either case and sets the check boxes from the set.
    if (!m_selection->remove(id) && m_selection->size() < kMaxComparedSessions) {
        m_selection->insert(id);
    }
    rebuild();
}

void CompareSessionsPanel::rebuild()
{
    clearAnalysisLayout(m_column);
    // With fewer than two sessions nothing can be compared, so neither chips nor list are made.
    if (m_comparable.size() < 2) {
        m_column->addWidget(analysisText(QStringLiteral("Need at least 2 completed sessions to compare"),
            QStringLiteral("compareNeedTwo"), shell::darkPalette.mutedText, 10, false, this));
        return;
    }
    // The click handlers hold this guarded pointer and test it before they touch the panel.
    QPointer<CompareSessionsPanel> self(this);
    auto* chips = new QHBoxLayout;
    const QList<QPair<QuickSelect, QString>> quick { { QuickSelect::latestVsBest, QStringLiteral("Latest vs PB") },
        { QuickSelect::last3, QStringLiteral("Last 3") }, { QuickSelect::last5, QStringLiteral("Last 5") },
        { QuickSelect::all, QStringLiteral("All") } };
    for (const auto& [kind, label] : quick) {
        auto* chip = new QPushButton(label, this);
        chip->setObjectName(QStringLiteral("compareChip_") + label);
        // A plain local for the handler, since before C++20 a lambda cannot capture a structured
        // binding.
        const QuickSelect chosen = kind;
        connect(chip, &QPushButton::clicked, this, [self, chosen] {
            if (!self) {
                return;
            }
            // No answer leaves the present choice alone. A new one is written into the shared set,
            // not put in its place, so the other holder of the pointer sees it too.
            if (std::optional<QSet<QString>> made = quickSelection(chosen, self->m_comparable, self->m_decimal)) {
                *self->m_selection = *made;
                self->rebuild();
            }
        });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    m_column->addLayout(chips);

    // Worked out once for the whole list; each change of the set leads to a new rebuild, so it
    // cannot go stale.
    const bool full = m_selection->size() >= kMaxComparedSessions;
    // A bordered list that grows with its rows up to a quarter of the window (140 to 300), then scrolls.
    auto* list = new QScrollArea(this);
    list->setObjectName(QStringLiteral("compareSessionList"));
    list->setWidgetResizable(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setStyleSheet(QStringLiteral("QScrollArea#compareSessionList { border: 1px solid %1; border-radius: 6px;"
                                       " background: transparent; }")
                            .arg(shell::darkPalette.border.name()));
    auto* rows = new QWidget(list);
    rows->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(8, 4, 8, 4);
    for (const SessionAnalysis& session : std::as_const(m_comparable)) {
        const QString id = session.sessionId;
        const bool selected = m_selection->contains(id);
        QString text = compareDay(session) + QStringLiteral(" - ") + compareScoreText(session, m_decimal);
        // An unfinished session shows how far it got: 40 of 60 shots adds "40/60" after its score.
        if (session.status == AnalysisSessionStatus::unfinished) {
            text += QStringLiteral("  %1/%2").arg(session.shotsFired).arg(session.expectedShots);
        }
        auto* row = new QCheckBox(text, rows);
        row->setObjectName(QStringLiteral("compareRow_") + id);
        row->setChecked(selected);
        row->setStyleSheet(QStringLiteral("color: white;") + (selected ? QStringLiteral(" font-weight: bold;") : QString()));
        // At the limit the ticked rows stay enabled so that one can be given up; the others wait
        // for room.
        row->setEnabled(selected || !full);
        // clicked answers the user's own click, whereas toggled would also fire for a setChecked
        // made in code.
        connect(row, &QCheckBox::clicked, this, [self, id] {
            if (self) {
                self->toggle(id);
            }
        });
        rowsColumn->addWidget(row);
    }
    list->setWidget(rows);
    const int cap = static_cast<int>(shell::ResponsiveMetrics::of(this).scaleByHeight(0.25, 140, 300));
    // The rows must all be in before their size hint is read. Rows 90 high with a frame of 1 give
    // a list of 92; rows 500 high under a cap of 225 give 225, and the rest is reached by
    // scrolling.
    list->setFixedHeight(std::min(rows->sizeHint().height() + 2 * list->frameWidth(), cap));
    m_column->addWidget(list);

    const QList<SessionAnalysis> selected = selectedSessions();
    // The hint shows once something is ticked; with an empty selection the panel simply ends after
    // the list.
    if (selected.size() < 2) {
        if (!m_selection->isEmpty()) {
            auto* hint = analysisText(QStringLiteral("Select at least 2 sessions to compare"), QStringLiteral("compareHint"),
                shell::darkPalette.mutedText, 10, false, this);
            QFont italic = hint->font();
            italic.setItalic(true);
            hint->setFont(italic);
            m_column->addWidget(hint);
        }
        return;
    }
    m_column->addWidget(buildTable(selected));
    // Null when none of the chosen sessions has a hit, and then the export button follows the
    // table directly.
    if (QWidget* overlay = buildOverlay(selected)) {
        m_column->addWidget(overlay);
    }
    auto* exportButton = new QPushButton(QStringLiteral("Export Comparison"), this);
    exportButton->setObjectName(QStringLiteral("exportComparison"));
    exportButton->setStyleSheet(
        QStringLiteral("QPushButton { background: #2F81F7; color: %1; padding: 6px 14px; }")
            .arg(shell::readableTextOn(QColor(0x2F, 0x81, 0xF7)).name()));
    // The sessions are gathered at the click, from the set as it is then. An empty export function
    // makes the button do nothing.
    connect(exportButton, &QPushButton::clicked, this, [self] {
        if (self && self->m_export) {
            self->m_export(self->selectedSessions());
        }
    });
    m_column->addWidget(exportButton, 0, Qt::AlignRight);
}

// Needs at least one session, as the first serves as the reference. Row 0 holds the days and
// column 0 the metric names, so session c stands in column c + 1 and metric r in row r + 1.
QWidget* CompareSessionsPanel::buildTable(const QList<SessionAnalysis>& selected)
{
    auto* table = new QWidget(this);
    table->setObjectName(QStringLiteral("compareTable"));
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 6, 0, 6);
    // The white handed to analysisText is only a start: the style set right after decides the
    // cell's colour.
    const auto cell = [table, grid](int row, int column, const QString& text, const QString& style, bool bold) {
        auto* label = analysisText(text, QStringLiteral("compareCell_%1_%2").arg(row).arg(column), Qt::white, 10, bold, table);
        label->setStyleSheet(style);
        grid->addWidget(label, row, column);
    };
    cell(0, 0, QStringLiteral("Metric"), QStringLiteral("color: #8B949E;"), true);
    for (int c = 0; c < selected.size(); ++c) {
        cell(0, c + 1, compareDay(selected[c]), QStringLiteral("color: white;"), true);
    }
    // The figure that is compared and the text that is shown are separate, since a text may hold
    // more than one number. An empty higherIsBetter means that neither direction is better, and
    // the row stays unmarked.
    struct Metric {
        QString label;
        std::function<double(const SessionAnalysis&)> value;
        std::function<QString(const SessionAnalysis&)> text;
        std::optional<bool> higherIsBetter;
    };
    // A local copy, so the metric functions capture the flag and not the panel.
    const bool decimal = m_decimal;
    const QList<Metric> metrics {
        { QStringLiteral("Total Score"), [decimal](const SessionAnalysis& s) { return comparisonScore(s, decimal); },
            [decimal](const SessionAnalysis& s) {
                // The joined text belongs to the whole-ring branch alone, because + binds tighter
                // than the conditional. It reads like "580 (604.3)", with the decimal total in
                // brackets.
                return decimal ? fixedDecimalText(s.totalDecimalScore, 1)
                               : fixedDecimalText(s.totalScore, 0) + QStringLiteral(" (")
                        + fixedDecimalText(s.totalDecimalScore, 1) + QStringLiteral(")");
            },
            true },
        { QStringLiteral("Inner 10s"), [](const SessionAnalysis& s) { return double(s.innerTens); },
            [](const SessionAnalysis& s) { return QString::number(s.innerTens); }, true },
        // The mean radius goes by the name the comparison document gives it: there "Group Size" is the
        // diameter of the circle around the group, a different figure.
        { QStringLiteral("Mean Radius (mm)"), [](const SessionAnalysis& s) { return s.meanRadius; },
            [](const SessionAnalysis& s) { return fixedDecimalText(s.meanRadius, 1); }, false },
        { QStringLiteral("Shot Interval (s)"), [](const SessionAnalysis& s) { return s.avgInterval; },
            [](const SessionAnalysis& s) { return fixedDecimalText(s.avgInterval, 1); }, false },
        { QStringLiteral("Shots Fired"), [](const SessionAnalysis& s) { return double(s.shotsFired); },
            [](const SessionAnalysis& s) { return QString::number(s.shotsFired); }, std::nullopt },
    };
    for (int r = 0; r < metrics.size(); ++r) {
        const Metric& metric = metrics[r];
        cell(r + 1, 0, metric.label, QStringLiteral("color: #8B949E;"), false);
        // Taken from the first session for each metric anew.
        const double reference = metric.value(selected.first());
        for (int c = 0; c < selected.size(); ++c) {
            // The reference column and the undirected metrics end at neutral before the
            // dereference at the end is reached. For the mean radius that value is false, so a
            // smaller figure counts as the better one.
            const CellMark mark = c == 0 || !metric.higherIsBetter
                ? CellMark::neutral
                : compareCell(metric.value(selected[c]), reference, *metric.higherIsBetter);
            cell(r + 1, c + 1, metric.text(selected[c]), cellStyle(mark), false);
        }
    }
    return table;
}

// Gathers the sets first and makes widgets only when there is something to draw, so the early
// return leaves nothing behind on the panel.
QWidget* CompareSessionsPanel::buildOverlay(const QList<SessionAnalysis>& selected)
{
    QList<OverlayShotSet> sets;
    bool anyHit = false;
    for (qsizetype i = 0; i < selected.size(); ++i) {
        const SessionAnalysis& session = selected[i];
        // Colours go by position among the chosen sessions, so a session can change colour when
        // another is ticked or unticked.
        OverlayShotSet set { compareDay(session) + QStringLiteral(" (") + compareScoreText(session, m_decimal)
                + QStringLiteral(")"),
            overlayColour(int(i)), sessionHits(session) };
        // A session without hits still keeps its set, and with it its entry in the legend.
        anyHit = anyHit || !set.shots.isEmpty();
        sets.append(set);
    }
    if (!anyHit) {
        return nullptr;
    }
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("compareOverlay"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 6, 0, 6);
    auto* title = analysisText(
        QStringLiteral("Shot Overlay"), QStringLiteral("compareOverlayTitle"), shell::darkPalette.mutedText, 10, true, box);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(title);
    const shell::ResponsiveMetrics metrics = shell::ResponsiveMetrics::of(this);
    // Small windows give the face a larger share of their width. A width of 500 on the small
    // branch gives 250; 1280 on the other gives 448, which is cut to 400.
    const double share = metrics.shortestSide() >= 600 ? 0.35 : 0.5;
    const int side = static_cast<int>(std::clamp(metrics.width * share, 180.0, 400.0));
    const ShotOverlayChart chart(sets, m_event, 1.0);
    // The chart is captured by value because the stack paints after this method has returned.
    auto* stack = new AnalysisTargetStack({ AnalysisTargetStack::targetFace(m_event),
                                              [chart](QPainter& p, QSizeF size) { chart.paint(p, size); } },
        side, box);
    stack->setObjectName(QStringLiteral("compareOverlayStack"));
    column->addWidget(stack);
    auto* legend = new QHBoxLayout;
    legend->setSpacing(10);
    legend->addStretch(1);
    for (qsizetype i = 0; i < sets.size(); ++i) {
        // Label and colour come from the same set the chart draws, so legend and shots agree.
        auto* entry = analysisText(QStringLiteral("● ") + sets[i].label, QStringLiteral("compareLegend%1").arg(i),
            sets[i].colour, 9, false, box);
        legend->addWidget(entry);
    }
    legend->addStretch(1);
    column->addLayout(legend);
    return box;
}

} // namespace tarvex::analysis

#include "moc_compare_sessions_panel.cpp"
