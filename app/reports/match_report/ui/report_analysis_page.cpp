/*
 * Lays the session's shots out on one square target beside a card of figures, all read from the
 * screen while the page is constructed. The shots are gathered once, and that one list feeds the
 * painter, the overlay, the group size and the mean radius, so picture and measures rest on the
 * same data. The generation decides between a zoom bar with the screen's current zoom and a fixed
 * zoom of 1.0 with an optional overlay. The zoom bar's controls call back into the screen, which
 * holds the zoom, the automatic mode and the analysis switch.
 */
#include "reports/match_report/ui/report_analysis_page.h"

#include "analysis/report_coach.h"
#include "reports/match_report/report_figures.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "reports/match_report/ui/report_section_card.h"
#include "shell/shared_formatters.h"
#include "target/ui/faces/shot_group_overlay_painter.h"
#include "target/ui/target_face_view.h"
#include "training/shot_group_stats.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace tarvex::match_report
{

namespace
{

QString analysisMm(double value)
{
    // Fixed notation with one decimal and a point in every locale: 12.34 gives "12.3 mm".
    return QString::number(value, 'f', 1) + QStringLiteral(" mm");
}

// Keeps the target square inside its card.
class SquareTargetView : public target::TargetFaceView
{
public:
    using target::TargetFaceView::TargetFaceView;
    // Layouts consult heightForWidth only when this is true; without it the square rule below
    // would be ignored.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
};

QWidget* zoomBar(MatchReportScreen& screen, QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("reportZoomBar"));
    auto* row = new QHBoxLayout(bar);
    // The chosen chip reads as chosen on the dark report, whatever the application's style draws.
    bar->setStyleSheet(QStringLiteral(
        "QPushButton { color: #E5E7EB; background: #1B2130; border: 1px solid #374151; border-radius: 12px;"
        " padding: 4px 12px; }"
        "QPushButton:checked { color: #10141C; background: #FFB300; border: 1px solid #FFB300; font-weight: "
        "bold; }"));
    row->addWidget(new QLabel(QStringLiteral("Zoom:"), bar));
    QPointer<MatchReportScreen> owner(&screen);
    for (int value = 1; value <= 5; ++value) {
        auto* chip = new QPushButton(QStringLiteral("%1x").arg(value), bar);
        chip->setObjectName(QStringLiteral("reportZoom%1x").arg(value));
        chip->setCheckable(true);
        // Automatic mode wins over a stored number: with zoom 2 and automatic off, "2x" is
        // checked, while with automatic on no number is. No button group ties the chips together,
        // so the screen's state decides which one starts out checked.
        chip->setChecked(!screen.autoZoom() && screen.zoom() == value);
        QObject::connect(chip, &QPushButton::clicked, &screen, [owner, value] {
            if (owner) {
                owner->chooseZoom(value);
            }
        });
        row->addWidget(chip);
    }
    auto* automatic = new QPushButton(QStringLiteral("Auto"), bar);
    automatic->setObjectName(QStringLiteral("reportZoomAuto"));
    automatic->setCheckable(true);
    automatic->setChecked(screen.autoZoom());
    QObject::connect(automatic, &QPushButton::clicked, &screen, [owner] {
        if (owner) {
            owner->chooseAutoZoom();
        }
    });
    row->addWidget(automatic);
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("Analysis:"), bar));
    auto* toggle = new QCheckBox(bar);
    toggle->setObjectName(QStringLiteral("reportAnalysisSwitch"));
    // Set before the connection below, so that the initial state does not emit toggled into
    // setShowAnalysis while the page is still being built.
    toggle->setChecked(screen.showAnalysis());
    QObject::connect(toggle, &QCheckBox::toggled, &screen, [owner](bool on) {
        if (owner) {
            owner->setShowAnalysis(on);
        }
    });
    row->addWidget(toggle);
    return bar;
}

} // namespace

ReportAnalysisPage::ReportAnalysisPage(MatchReportScreen& screen, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reportAnalysisPage"));
    const auto& request = screen.request();
    const bool second = screen.isSecondGeneration();
    auto* column = new QVBoxLayout(this);
    if (second) {
        column->addWidget(zoomBar(screen, this));
    }
    const QSize window = screen.size();
    // Second generation only: a portrait or square window narrower than 600 puts the target above
    // the figures. 500 by 800 stacks; 800 by 500 and 700 by 900 stay side by side. The size is
    // taken once, at construction.
    const bool stacked
        = second && std::min(window.width(), window.height()) < 600 && window.width() <= window.height();
    QBoxLayout* cards = stacked ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;

    const QList<training::Shot> shots = analysis::reportSessionShots(request.series);
    auto* view = new SquareTargetView(this);
    view->setObjectName(QStringLiteral("reportSessionTarget"));
    view->setMinimumSize(160, 160);
    if (second) {
        // The painter and the overlay must get the same zoom, or the group marks would not line up
        // with the drawn shots.
        const double zoom = screen.targetViewZoom(shots);
        view->setProperty("reportZoom", zoom);
        view->setPainter(screen.reportPainterFor(shots, zoom));
        if (screen.showAnalysis()) {
            view->setOverlayPainter(
                std::make_unique<target::ShotGroupOverlayPainter>(shots, zoom, request.targetType));
        }
    } else {
        view->setProperty("reportZoom", 1.0);
        view->setPainter(screen.reportPainterFor(shots, 1.0));
        // Tests whether the function holds a target, since calling an empty std::function throws.
        if (const LegacyOverlayPainter& overlay = screen.legacyOverlay()) {
            view->setOverlayPainter(overlay(shots, 1.0, request.targetType));
        }
    }
    // Stacked, the target takes three fifths of the stretch and the figures two; side by side they
    // share it equally.
    cards->addWidget(view, stacked ? 3 : 1);

    auto* figures = new ReportSectionCard(QStringLiteral("Shot Analysis"), second, this);
    const int count = screen.shotCount();
    // The first generation writes the plain fraction, such as "58/60" for 58 shots out of 60
    // expected.
    figures->addRow(QStringLiteral("Total Shots"),
        second ? shell::formatCountOfTotal(request.expectedShots, count)
               : QString::number(count) + QLatin1Char('/') + QString::number(request.expectedShots));
    figures->addRow(QStringLiteral("Inner Tens"), QString::number(screen.counts().innerTens));
    figures->addRow(QStringLiteral("Average Score"),
        averageScoreText(
            request.series, request.decimalScoring, request.totalScore, request.totalDecimalScore));
    // One figure per measure in both generations and in the documents: the group size is the
    // smallest circle around the shots, the mean radius the hits' mean distance from their centre.
    figures->addRow(QStringLiteral("Group Size"), analysisMm(training::groupSizeMm(shots)));
    figures->addRow(QStringLiteral("Mean Radius"), analysisMm(reportMeanRadius(shots)));
    if (second) {
        figures->addRow(QStringLiteral("Target"), targetSizeText(screen.effectiveEvent()));
    }
    cards->addWidget(figures, stacked ? 2 : 1);
    column->addLayout(cards, 1);
}

} // namespace tarvex::match_report

#include "moc_report_analysis_page.cpp"
