/*
 * Builds the report's first page once, in the constructor, as a scroll area over a single content
 * widget. The screen supplies the request, the generation flag, the coach's result and the counts;
 * small local helpers turn those into text, and section cards lay the text out in rows. The
 * generation decides wording, row contents and when the sections stand side by side. Nothing here
 * connects to a signal or keeps a reference to the screen, so the page shows the values as they
 * were when it was constructed, and later changes need a new page.
 */
#include "reports/match_report/ui/report_summary_page.h"

#include "shell/ui/readable_text.h"

#include "analysis/ui/coach_insight_card.h"
#include "players/player_labels.h"
#include "reports/match_report/report_figures.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "reports/match_report/ui/report_section_card.h"
#include "shell/avatar_asset.h"
#include "shell/shared_formatters.h"
#include "shell/ui/icon_kit.h"
#include "training/match_span.h"
#include "training/stored_names.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace tarvex::match_report
{

namespace
{

// Rounds to one digit after the point and always shows it, so 612 reads "612.0".
QString summaryDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

// Drops the fraction instead of rounding, so 585.9 would read "585".
QString summaryWhole(double value)
{
    return QString::number(static_cast<qint64>(value));
}

// The shell's duration formatter is fed microseconds while the request holds milliseconds. The
// conversion goes to the finer unit, so nothing is lost.
std::chrono::microseconds summaryMicros(std::chrono::milliseconds value)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(value);
}

// The position's figures over its two series places.
struct PositionFigures {
    // Sum of the decimal scores; the card's average is taken from this one whichever way the match
    // is scored.
    double total = 0.0;
    // Sum of the whole-ring scores, shown only on a first-generation card without decimal scoring.
    int integerTotal = 0;
    // Counts the shots actually found, not the planned ones, and so is the divisor of the average.
    int shots = 0;
    int innerTens = 0;
};

// Walks the series places that belong to the position and adds up each shot there. Figures start
// at zero, so a position that was never shot comes back as all zeros and not as an error.
PositionFigures positionFigures(const QList<training::Series>& series, training::RiflePosition position)
{
    PositionFigures figures;
    for (int place : positionSeriesIndexes(position)) {
        // A match stopped early has fewer series than the event provides for. With three series
        // stored, places 3 and above are skipped, which keeps the index below within the list.
        if (place >= series.size()) {
            continue;
        }
        for (const training::Shot& shot : series[place].shots) {
            figures.total += shot.decimalScore;
            figures.integerTotal += shot.score;
            ++figures.shots;
            figures.innerTens += shot.isInnerTen ? 1 : 0;
        }
    }
    return figures;
}

// Puts one card per position in a row, in the order kneeling, prone, standing. Every widget gets a
// parent that leads up to the given one, so the returned box belongs to that parent and the caller
// only has to place it in a layout.
QWidget* positionBreakdown(MatchReportScreen& screen, QWidget* parent)
{
    const auto& request = screen.request();
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("positionBreakdown"));
    auto* column = new QVBoxLayout(box);
    auto* title = new QLabel(QStringLiteral("Position Breakdown"), box);
    column->addWidget(title);
    auto* row = new QHBoxLayout;
    // The names serve both as the visible badge and as the ending of the object names, so changing
    // a label here also changes names such as "positionCard_Prone".
    const std::array<std::tuple<training::RiflePosition, QString, QString>, 3> positions { {
        { training::RiflePosition::kneeling, QStringLiteral("Kneeling"), QStringLiteral("#2563EB") },
        { training::RiflePosition::prone, QStringLiteral("Prone"), QStringLiteral("#16A34A") },
        { training::RiflePosition::standing, QStringLiteral("Standing"), QStringLiteral("#DC2626") },
    } };
    for (const auto& [position, name, colour] : positions) {
        const PositionFigures figures = positionFigures(request.series, position);
        auto* card = new QFrame(box);
        // The object name has to be set before the style sheet, which reads it back for its
        // selector.
        card->setObjectName(QStringLiteral("positionCard_") + name);
        // The selector names this one card because QLabel is itself a QFrame: a plain "QFrame"
        // rule would draw the coloured border around each label inside the card as well.
        card->setStyleSheet(QStringLiteral("QFrame#%1 { border: 2px solid %2; border-radius: 8px; }")
                                .arg(card->objectName(), colour));
        auto* lines = new QVBoxLayout(card);
        auto* badge = new QLabel(name, card);
        // The text colour is worked out from the badge's background, so a changed position colour
        // needs no second edit here.
        badge->setStyleSheet(
            QStringLiteral("background: %1; color: %2; border-radius: 4px; padding: 2px 6px;")
                .arg(colour, shell::readableTextOn(QColor(colour)).name()));
        lines->addWidget(badge);
        // First-generation reports scored in whole rings show both totals, for example "95
        // (99.4)"; the second generation, or decimal scoring, shows just "99.4".
        const QString total = !screen.isSecondGeneration() && !request.decimalScoring
            ? QString::number(figures.integerTotal) + QStringLiteral(" (") + summaryDecimal(figures.total)
                + QLatin1Char(')')
            : summaryDecimal(figures.total);
        auto* totalLabel = new QLabel(total, card);
        totalLabel->setObjectName(QStringLiteral("positionTotal_") + name);
        lines->addWidget(totalLabel);
        lines->addWidget(new QLabel(QString::number(figures.shots) + QStringLiteral(" shots"), card));
        // Guards the division for a position without shots, which then reads "0.00 Avg". Ten shots
        // with a decimal total of 99.4 give "9.94 Avg".
        const double average = figures.shots > 0 ? figures.total / figures.shots : 0.0;
        auto* averageLabel = new QLabel(QString::number(average, 'f', 2) + QStringLiteral(" Avg"), card);
        averageLabel->setObjectName(QStringLiteral("positionAverage_") + name);
        lines->addWidget(averageLabel);
        lines->addWidget(new QLabel(QString::number(figures.innerTens) + QStringLiteral(" X"), card));
        row->addWidget(card, 1);
    }
    column->addLayout(row);
    return box;
}

} // namespace

// Adds the parts from top to bottom: header, coaching card, sections, position breakdown. The
// screen must already hold its request and its size, since both are read here.
ReportSummaryPage::ReportSummaryPage(MatchReportScreen& screen, QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("reportSummaryPage"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    const auto& request = screen.request();
    const bool second = screen.isSecondGeneration();
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);

    // Player header.
    auto* header = new QHBoxLayout;
    auto* avatar = new QLabel(content);
    avatar->setObjectName(QStringLiteral("reportAvatar"));
    avatar->setFixedSize(56, 56);
    if (request.player) {
        // The picture is fitted inside the 56-pixel square with its proportions kept, so one that
        // is not square leaves part of the label empty.
        avatar->setPixmap(QPixmap(
            QStringLiteral(":/") + shell::avatarAssetFor(request.player->avatarId, request.player->id))
                              .scaled(56, 56, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        // A round person sign, painted: the emoji drew an empty box where no emoji face is installed.
        QPixmap round(56, 56);
        // A new pixmap's contents are undefined until filled; without this the corners outside the
        // circle could show stray pixels.
        round.fill(Qt::transparent);
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x37, 0x41, 0x51));
        painter.drawEllipse(QRectF(0, 0, 56, 56));
        // The 28-pixel sign is centred in the 56-pixel circle: (56 - 28) / 2 gives the offset of
        // 14.
        shell::paintKitIcon(
            painter, shell::KitIcon::person, QRectF(14, 14, 28, 28), QColor(0xE5, 0xE7, 0xEB));
        // The painter lives until the end of the block, so it is ended by hand before the label
        // takes the pixmap it was painting on.
        painter.end();
        avatar->setPixmap(round);
    }
    header->addWidget(avatar);
    auto* names = new QVBoxLayout;
    auto* name = new QLabel(request.player ? request.player->name : QStringLiteral("Guest Player"), content);
    name->setObjectName(QStringLiteral("reportPlayerName"));
    // The application's style sheet sizes every widget's text; the name's own sheet makes it the
    // display line, 1.6 times the 14-pixel body text.
    name->setStyleSheet(QStringLiteral("font-family: 'Iceland'; font-size: 22px;"));
    names->addWidget(name);
    auto* line = new QLabel(request.player ? players::eventFullName(*request.player) + QStringLiteral(" | ")
                + players::playerCategoryLabel(*request.player)
                                           : QStringLiteral("N/A | N/A"),
        content);
    line->setObjectName(QStringLiteral("reportPlayerLine"));
    names->addWidget(line);
    header->addLayout(names, 1);
    column->addLayout(header);

    // Coaching card.
    if (!second && screen.analysing()) {
        // While a first-generation analysis is running this label takes the card's place. The
        // second generation skips the label and shows a card only if a result is already there.
        auto* analysing = new QLabel(QStringLiteral("Analyzing session…"), content);
        analysing->setObjectName(QStringLiteral("reportAnalysing"));
        column->addWidget(analysing);
    } else if (const std::optional<analysis::InstantAnalysis> coach = screen.coachAnalysis()) {
        auto* card = new analysis::CoachInsightCard(*coach, content);
        // The card keeps its own dark face on the light report too, and its badge the accent on it.
        card->setObjectName(QStringLiteral("reportCoachCard"));
        column->addWidget(card);
    }

    // Sections.
    const QSize window = screen.size();
    // Both generations need a window wider than it is high, and the second also needs a shorter
    // side of at least 600. At 1000 by 500 the first generation sets the sections in a row and the
    // second stacks them; a square window stacks in both.
    const bool sideBySide = second
        ? window.width() > window.height() && std::min(window.width(), window.height()) >= 600
        : window.width() > window.height();
    // The cast gives both branches of the conditional one type, as QHBoxLayout and QVBoxLayout
    // pointers do not convert to each other.
    QBoxLayout* sections = sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;

    auto* details = new ReportSectionCard(QStringLiteral("Match Details"), second, content);
    details->addRow(QStringLiteral("Type"), request.modeLabel);
    details->addRow(QStringLiteral("Date"), formatReportDate(request.startTime, second));
    details->addRow(QStringLiteral("Time"), formatReportTime(request.startTime));
    details->addRow(QStringLiteral("Duration"),
        shell::formatDurationHms(summaryMicros(training::matchSpan(request.series, request.duration))));
    sections->addWidget(details, 1);

    auto* score = new ReportSectionCard(QStringLiteral("Score Summary"), second, content);
    const int shots = screen.shotCount();
    if (second) {
        // The scoring in force leads and the other total follows in brackets as a separate
        // argument: "612.4" with "(585)" for decimal scoring, "585" with "(612.4)" for whole
        // rings.
        if (request.decimalScoring) {
            score->addRow(QStringLiteral("Total Score"), summaryDecimal(request.totalDecimalScore),
                QLatin1Char('(') + summaryWhole(request.totalScore) + QLatin1Char(')'));
        } else {
            // A decimal total of zero leaves the bracket out, so the row does not show "(0.0)"
            // beside a whole-ring score.
            score->addRow(QStringLiteral("Total Score"), summaryWhole(request.totalScore),
                request.totalDecimalScore > 0
                    ? QLatin1Char('(') + summaryDecimal(request.totalDecimalScore) + QLatin1Char(')')
                    : QString());
        }
    } else {
        // Here the bracket is part of the value itself, and decimal scoring shows no whole-ring
        // total at all: "612.4" against "585 (612.4)".
        score->addRow(QStringLiteral("Total Score"),
            request.decimalScoring ? summaryDecimal(request.totalDecimalScore)
                                   : summaryWhole(request.totalScore) + QStringLiteral(" (")
                    + summaryDecimal(request.totalDecimalScore) + QLatin1Char(')'));
    }
    score->addRow(QStringLiteral("Inner Tens"), QString::number(screen.counts().innerTens));
    score->addRow(QStringLiteral("Shots"),
        second ? shell::formatCountOfTotal(request.expectedShots, shots)
               : QString::number(shots) + QLatin1Char('/') + QString::number(request.expectedShots));
    score->addRow(QStringLiteral("Average"),
        averageScoreText(
            request.series, request.decimalScoring, request.totalScore, request.totalDecimalScore));
    score->addRow(
        QStringLiteral("Best Series"), bestSeriesText(request.series, request.decimalScoring, !second));
    score->addRow(second ? QStringLiteral("Lowest Series") : QStringLiteral("Worst Series"),
        lowestSeriesText(request.series, request.decimalScoring, !second));
    sections->addWidget(score, 1);

    auto* configuration = new ReportSectionCard(QStringLiteral("Match Configuration"), second, content);
    if (second) {
        configuration->addRow(QStringLiteral("Event"), training::eventFullName(screen.effectiveEvent()));
        configuration->addRow(QStringLiteral("Target"), targetSizeText(screen.effectiveEvent()));
        configuration->addRow(
            QStringLiteral("Prep Time"), shell::formatDurationHms(summaryMicros(request.preparationTime)));
        configuration->addRow(
            QStringLiteral("Sighting Time"), shell::formatDurationHms(summaryMicros(request.sightingTime)));
    } else {
        // First-generation reports print a fixed fifteen minutes for preparation and sighting; the
        // request's own two times are read only in the branch above.
        const auto quarter = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::minutes(15));
        configuration->addRow(QStringLiteral("Target Type"), training::valueName(request.targetType));
        configuration->addRow(QStringLiteral("Prep Time"), shell::formatDurationHms(quarter));
        configuration->addRow(QStringLiteral("Sighting Time"), shell::formatDurationHms(quarter));
        configuration->addRow(QStringLiteral("Match Duration"),
            shell::formatDurationHms(summaryMicros(training::matchSpan(request.series, request.duration))));
    }
    sections->addWidget(configuration, 1);
    column->addLayout(sections);

    // Only the 50 m three-position event has positions to compare. A request without an event type
    // fails the comparison and gets no breakdown.
    if (request.eventType == training::EventType::rifle3P50m) {
        column->addWidget(positionBreakdown(screen, content));
    }
    // Takes up the spare height, so a short report stays at the top of the page instead of
    // spreading out.
    column->addStretch(1);
    // The scroll area takes ownership of the content. It is handed over after its layout is in
    // place, because QScrollArea requires the layout to be set before this call.
    setWidget(content);
}

} // namespace tarvex::match_report

#include "moc_report_summary_page.cpp"
