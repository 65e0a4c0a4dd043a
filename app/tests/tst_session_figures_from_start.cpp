#include "analysis/coaching/baseline_repository.h"
#include "analysis/coaching/coaching_texts.h"
#include "analysis/coaching/instant_analysis.h"
#include "analysis/coaching/mentorix_service.h"
#include "analysis/report_coach.h"
#include "analysis/sessions/mode_sessions_screen.h"
#include "analysis/ui/analysis_screen_registration.h"
#include "analysis/ui/match_analysis_screen.h"
#include "platform/download_files.h"
#include "players/ui/player_stats_screen.h"
#include "report_pages.h"
#include "reports/match_report/match_csv.h"
#include "reports/match_report/ui/match_csv_export.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "reports/match_report/ui/session_pdf_exports.h"
#include "reports/session/session_documents.h"
#include "shell/service_locator.h"
#include "shell/ui/modal_overlay.h"
#include "solo_trainer_app.h"
#include "storage/database_helper.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"
#include "training/event_type.h"

#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>

namespace tst_session_figures_from_start
{

// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;
using tarvex::test::SoloTrainerApp;
using training::EventType;
using training::MatchMode;
using training::TargetType;

// One ring of a fixture's hits around the group's centre: a regular polygon of count corners, or
// an equilateral triangle (corners 3) with count / 3 shots on each corner. Either way the ring's
// hits have the centre for their mean.
struct Ring {
    int count = 0;
    double radius = 0.0;
    int corners = 0;
};

} // namespace tst_session_figures_from_start

Q_DECLARE_METATYPE(tst_session_figures_from_start::Ring)

namespace tst_session_figures_from_start
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr int kShotGapSeconds = 45;
// The session documents' score tiles: the average stands over its caption "Avg", beside the inner
// tens, the tens and the shots.
const QString kTileAverage = QStringLiteral("\\n\\s*([0-9.]+)\\s+\\d+\\s+\\d+\\s+\\d+/\\d+\\s*\\n\\s*Avg\\b");

// A completed match whose hits lie on rings around one centre, scored in turn by the scores given,
// a shot every 45 s. Its stored duration is longer than its shots took.
training::Session ringMatch(EventType event, MatchMode mode, const QDateTime& start, const QList<Ring>& rings,
    const QList<double>& decimals)
{
    training::Session session;
    session.playerId = QStringLiteral("builtin-guest");
    session.matchType = mode;
    session.eventType = event;
    session.targetType = event == EventType::airRifle10m ? TargetType::airRifle : TargetType::airPistol;
    session.status = training::kSessionComplete;
    session.startTime = start;
    session.duration = std::chrono::minutes(50);
    const QPointF centre(0.4, -0.3);
    int n = 0;
    training::Series series;
    for (const Ring& ring : rings) {
        for (int k = 0; k < ring.count; ++k) {
            if (series.shots.size() == 10) {
                session.series << series;
                series = training::Series {};
            }
            series.sessionId = session.id;
            series.index = static_cast<int>(session.series.size());
            const double angle = ring.corners == ring.count ? k * 2.0 * kPi / ring.count
                                                            : kPi / 2.0 + (k % 3) * 2.0 * kPi / 3.0;
            training::Shot shot;
            shot.x = centre.x() + ring.radius * std::cos(angle);
            shot.y = centre.y() + ring.radius * std::sin(angle);
            shot.decimalScore = decimals[n % decimals.size()];
            shot.score = static_cast<int>(std::floor(shot.decimalScore));
            shot.index = static_cast<int>(series.shots.size());
            shot.timestamp = start.addSecs(30 + kShotGapSeconds * n++);
            series.shots << shot;
            series.totalScore += shot.score;
            series.decimalTotalScore
                = std::round((series.decimalTotalScore + shot.decimalScore) * 10.0) / 10.0;
        }
    }
    session.series << series;
    for (const training::Series& one : std::as_const(session.series)) {
        session.totalScore += one.totalScore;
        session.totalDecimalScore
            = std::round((session.totalDecimalScore + one.decimalTotalScore) * 10.0) / 10.0;
    }
    session.shotsRemaining = 0;
    return session;
}

QString reportValue(QWidget* screen, const QString& label)
{
    auto* value = screen->findChild<QLabel*>(QStringLiteral("reportValue_") + label);
    return value ? value->text() : QStringLiteral("<none>");
}

QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text pdftotext reads from a document.
QString pdfText(const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        return {};
    }
    file.close();
    return runTool(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
}

QString captured(const QString& text, const QString& pattern)
{
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("<absent>");
}

// A duration as whole seconds, whichever way a screen or a file writes it ("0h 44m 15s", "44m 15s",
// "44:15").
QString durationSeconds(const QString& text)
{
    const QRegularExpressionMatch hms
        = QRegularExpression(QStringLiteral("^(?:(\\d+)h )?(\\d+)m (\\d+)s$")).match(text.trimmed());
    if (hms.hasMatch()) {
        return QString::number(
            hms.captured(1).toInt() * 3600 + hms.captured(2).toInt() * 60 + hms.captured(3).toInt());
    }
    const QRegularExpressionMatch clock
        = QRegularExpression(QStringLiteral("^(?:(\\d+):)?(\\d+):(\\d+)$")).match(text.trimmed());
    if (clock.hasMatch()) {
        return QString::number(
            clock.captured(1).toInt() * 3600 + clock.captured(2).toInt() * 60 + clock.captured(3).toInt());
    }
    return QStringLiteral("<") + text + QStringLiteral(">");
}

QString millimetres(QString text)
{
    text.remove(QStringLiteral("mm"));
    return text.trimmed();
}

// The cell of a table row that stands under a column heading, as pdftotext lays both out.
QString columnCell(const QString& text, const QString& rowLabel, const QString& heading)
{
    // The heading line nearest above the row: the same date may also stand in a title line.
    qsizetype column = -1;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (const qsizetype at = line.indexOf(heading); at >= 0) {
            column = at;
            continue;
        }
        if (column < 0 || !line.trimmed().startsWith(rowLabel)) {
            continue;
        }
        // The figure that starts nearest where the heading starts: the cells stand left-aligned.
        QString best = QStringLiteral("<no figure>");
        qsizetype distance = 1 << 20;
        const QRegularExpression figure(QStringLiteral("\\d+(?:\\.\\d+)?"));
        for (auto it = figure.globalMatch(line, line.indexOf(rowLabel) + rowLabel.size()); it.hasNext();) {
            const QRegularExpressionMatch one = it.next();
            const qsizetype gap = std::abs(one.capturedStart() - column);
            if (gap < distance) {
                distance = gap;
                best = one.captured();
            }
        }
        return best;
    }
    return QStringLiteral("<no row ") + rowLabel + QLatin1Char('>');
}

QString longEventName(EventType event)
{
    return event == EventType::airRifle10m ? QStringLiteral("10m Air Rifle")
                                           : QStringLiteral("10m Air Pistol");
}

QString storedEventName(EventType event)
{
    return event == EventType::airRifle10m ? QStringLiteral("airRifle10m") : QStringLiteral("airPistol10m");
}

// One reading: where it was read, which measure, the figure as the place writes it.
struct Reading {
    QString where;
    QString measure;
    QString figure;
};

} // namespace

class TstSessionFiguresFromStart : public QObject
{
    Q_OBJECT

private:
    // Start screen to the guest's solo home, signed in for the event named; first runs once the
    // application is up, before the guest is opened.
    players::ui::MatchSelectorScreen* start(
        SoloTrainerApp& trainer, const QString& event, const std::function<void()>& first = {})
    {
        solo::registerSoloScreen(test::registry(), trainer.engines, trainer.pages, trainer.routes);
        players::registerPlayerScreens(test::registry(), trainer.pages);
        players::registerPlayersHub(trainer.routes.roles, test::registry(), trainer.pages);
        analysis::registerTrainingScreens(test::registry(), trainer.pages.home);
        analysis::registerAnalysisScreens(test::registry(), trainer.pages.home);
        trainer.root = QCoro::waitFor(
            composition::runApplication(test::registry(), trainer.routes, trainer.window->host));
        if (trainer.root == nullptr) {
            return nullptr;
        }
        trainer.nav = trainer.root->navigator();
        test::registerReportPages(test::registry());
        if (first) {
            first();
        }
        trainer.eventChoice = event;
        return trainer.reachSoloHome();
    }

    match_report::MatchReportScreen* topReport(SoloTrainerApp& trainer)
    {
        match_report::MatchReportScreen* report = nullptr;
        test::waitUntil([&] {
            return (report = qobject_cast<match_report::MatchReportScreen*>(trainer.nav->top())) != nullptr;
        });
        return report;
    }

    // The report's own figures: the summary page's, then the analysis page's.
    void readReport(match_report::MatchReportScreen& report, const QString& where, QList<Reading>& seen)
    {
        report.goToPage(0);
        auto* heading = report.findChild<QLabel*>(QStringLiteral("reportPlayerLine"));
        seen.append({ where + QStringLiteral(" heading"), QStringLiteral("event"),
            captured(heading ? heading->text() : QString(), QStringLiteral("(10m Air (?:Rifle|Pistol))")) });
        // What the report hands its film of the match: the face and scoring of this event.
        const std::optional<EventType> filmed = report.request().eventType;
        seen.append({ where + QStringLiteral(" film"), QStringLiteral("event"),
            filmed ? longEventName(*filmed) : QStringLiteral("<none>") });
        seen.append({ where, QStringLiteral("average"), reportValue(&report, QStringLiteral("Average")) });
        seen.append({ where, QStringLiteral("duration"),
            durationSeconds(reportValue(&report, QStringLiteral("Duration"))) });
        report.goToPage(1);
        test::waitUntil(
            [&] { return reportValue(&report, QStringLiteral("Group Size")) != QLatin1String("<none>"); });
        seen.append(
            { where, QStringLiteral("average"), reportValue(&report, QStringLiteral("Average Score")) });
        seen.append({ where, QStringLiteral("group size"),
            millimetres(reportValue(&report, QStringLiteral("Group Size"))) });
        seen.append({ where, QStringLiteral("mean radius"),
            millimetres(reportValue(&report, QStringLiteral("Mean Radius"))) });
        report.goToPage(0);
    }

    // The documents and the CSV the report hands out, built from what it holds.
    void readReportDocuments(
        match_report::MatchReportScreen& report, const QString& where, QList<Reading>& seen)
    {
        const reports::session::SessionReportInput input
            = match_report::sessionReportInputOf(report, analysis::reportCoachParts(test::registry()));
        const QString full = pdfText(reports::session::buildSessionReportPdf(input));
        const QString doc = where + QStringLiteral(" Session Report PDF");
        seen.append(
            { doc, QStringLiteral("group size"), captured(full, QStringLiteral("Group Size: ([0-9.]+)mm")) });
        seen.append({ doc, QStringLiteral("mean radius"),
            captured(full, QStringLiteral("Mean Radius: ([0-9.]+)mm")) });
        seen.append({ doc, QStringLiteral("width x height"),
            captured(full, QStringLiteral("Width x height: ([0-9.]+ x [0-9.]+)mm")) });
        seen.append({ doc, QStringLiteral("duration"),
            durationSeconds(captured(full, QStringLiteral("\\b((?:\\d+h )?\\d+m \\d+s)\\b"))) });
        seen.append({ doc, QStringLiteral("average"), captured(full, kTileAverage) });
        seen.append(
            { doc, QStringLiteral("event"), captured(full, QStringLiteral("(10m Air (?:Rifle|Pistol))")) });
        // The single page sets each label over two lines, its figure beside either.
        const QString page = pdfText(reports::session::buildPerformanceReportDocument(input));
        const QString single = where + QStringLiteral(" single-page PDF");
        seen.append({ single, QStringLiteral("average"), captured(page, QStringLiteral("Avg: ([0-9.]+)")) });
        seen.append({ single, QStringLiteral("group size"),
            captured(page, QStringLiteral("Group\\s+(?:Size\\s+)?([0-9.]+) mm")) });
        seen.append({ single, QStringLiteral("mean radius"),
            captured(page, QStringLiteral("Mean\\s+(?:Radius\\s+)?([0-9.]+) mm")) });
        if (!report.isSecondGeneration()) {
            const QString pie = pdfText(reports::session::buildShotAnalysisDocument(input));
            seen.append({ where + QStringLiteral(" pie-chart PDF"), QStringLiteral("average"),
                captured(pie, QStringLiteral("Average: ([0-9.]+)")) });
        } else {
            const QString summary = pdfText(reports::session::buildSessionSummaryDocument(input));
            const QString one = where + QStringLiteral(" summary PDF");
            seen.append({ one, QStringLiteral("average"), captured(summary, kTileAverage) });
            seen.append({ one, QStringLiteral("duration"),
                durationSeconds(captured(summary, QStringLiteral("\\b((?:\\d+h )?\\d+m \\d+s)\\b"))) });
            seen.append({ one, QStringLiteral("group size"),
                captured(summary, QStringLiteral("Group size\\s+([0-9.]+) mm")) });
            seen.append({ one, QStringLiteral("mean radius"),
                captured(summary, QStringLiteral("Mean radius\\s+([0-9.]+) mm")) });
        }
        const QString csv = match_report::matchCsvContent(match_report::matchCsvInputsOf(report));
        seen.append({ where + QStringLiteral(" CSV"), QStringLiteral("duration"),
            durationSeconds(captured(csv, QStringLiteral("Match Duration,([0-9:]+)"))) });
    }

    // The coach's comparison with the field, as the report's coach card holds it.
    QString coachComparison(match_report::MatchReportScreen& report)
    {
        std::optional<analysis::InstantAnalysis> coach;
        test::waitUntil(
            [&] {
                coach = report.coachAnalysis();
                return coach && coach->sections && coach->sections->vsBaseline;
            },
            15000);
        return coach && coach->sections && coach->sections->vsBaseline ? *coach->sections->vsBaseline
                                                                       : QStringLiteral("<no coach>");
    }

    QString coachScoreLine(match_report::MatchReportScreen& report)
    {
        const std::optional<analysis::InstantAnalysis> coach = report.coachAnalysis();
        return coach && coach->sections
            ? coach->sections->headline + QLatin1Char(' ') + coach->sections->performance.value_or(QString())
            : QString();
    }

private Q_SLOTS:
    void cleanup()
    {
        tarvex::test::endSoloTrainerApp();
        // The next case opens its own home's database, not this one's.
        test::registry().unregister<storage::DatabaseHelper>();
    }

    void oneSessionReadsTheSameFiguresEverywhere_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<Ring>>("rings");
        QTest::addColumn<QList<double>>("decimals");
        QTest::addColumn<QString>("average");
        QTest::addColumn<QString>("groupSize");
        QTest::addColumn<QString>("meanRadius");
        QTest::addColumn<QString>("widthHeight");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<double>("projectedScore");
        // Sixty rifle shots: a 19-gon of 1 mm, a 20-gon of 2 mm and a triangle of 3 mm with seven
        // shots on each corner. The triangle's circle is the group (6.0; its widest pair is 5.2), the
        // box runs 5.2 across the triangle and 5.0 from its top to the 20-gon's bottom, the mean
        // radius is (19 x 1 + 20 x 2 + 21 x 3) / 60 = 2.03. Scored 10.6, 10.2, 9.8 in turn: 612.0 in
        // decimals, the rifle's scoring, 10.2 a shot. The last shot 59 x 45 s after the first.
        QTest::newRow("rifle 60-shot match")
            << int(EventType::airRifle10m) << int(MatchMode::match60)
            << QList<Ring> { { 19, 1.0, 19 }, { 20, 2.0, 20 }, { 21, 3.0, 3 } }
            << QList<double> { 10.6, 10.2, 9.8 } << QStringLiteral("10.2") << QStringLiteral("6.0")
            << QStringLiteral("2.0") << QStringLiteral("5.2 x 5.0") << QStringLiteral("2655") << 612.0;
        // Forty pistol shots: a 19-gon of 8 mm and a triangle of 16 mm, seven shots on each corner:
        // group 32.0 (widest pair 27.7), box 27.7 across the triangle and 16 + 7.97 = 24.0 from its
        // top to the 19-gon's lowest corner, mean radius (19 x 8 + 21 x 16) / 40 = 12.2. Every fifth
        // shot a 10 (10.3), the others 9 (9.4): 368 by whole rings, the pistol's scoring, 9.2 a shot,
        // 552 over sixty. The last shot 39 x 45 s after the first.
        QTest::newRow("pistol 40-shot match")
            << int(EventType::airPistol10m) << int(MatchMode::match40)
            << QList<Ring> { { 19, 8.0, 19 }, { 21, 16.0, 3 } } << QList<double> { 10.3, 9.4, 9.4, 9.4, 9.4 }
            << QStringLiteral("9.2") << QStringLiteral("32.0") << QStringLiteral("12.2")
            << QStringLiteral("27.7 x 24.0") << QStringLiteral("1755") << 552.0;
    }

    // A shooter of both events, signed in for the other one, opens one of his matches everywhere it
    // shows: Load Sessions' View Details and the profile's session card, the documents and the CSV
    // they hand out; then, signed in for the match's own event, the Match Analysis with its heatmap,
    // Compare Sessions and both its documents. Each measure is one figure everywhere, and the coach
    // of both reports compares the match with its own event's field.
    void oneSessionReadsTheSameFiguresEverywhere()
    {
        QFETCH(int, event);
        QFETCH(int, mode);
        QFETCH(QList<Ring>, rings);
        QFETCH(QList<double>, decimals);
        QFETCH(QString, average);
        QFETCH(QString, groupSize);
        QFETCH(QString, meanRadius);
        QFETCH(QString, widthHeight);
        QFETCH(QString, duration);
        QFETCH(double, projectedScore);
        const auto own = static_cast<EventType>(event);
        const EventType other
            = own == EventType::airRifle10m ? EventType::airPistol10m : EventType::airRifle10m;
        const auto matchMode = static_cast<MatchMode>(mode);
        const QDateTime shot = QDateTime(QDate::currentDate().addDays(-2), QTime(9, 0));
        const training::Session match = ringMatch(own, matchMode, shot, rings, decimals);
        // An earlier match of the same event on the outer ring alone: Compare Sessions has two to
        // set side by side, and the heatmap over both keeps the match's own smallest circle.
        const training::Session earlier
            = ringMatch(own, matchMode, shot.addDays(-1), { rings.last() }, decimals);
        const QMap<QString, QString> expected { { QStringLiteral("average"), average },
            { QStringLiteral("group size"), groupSize }, { QStringLiteral("mean radius"), meanRadius },
            { QStringLiteral("width x height"), widthHeight }, { QStringLiteral("duration"), duration },
            { QStringLiteral("event"), longEventName(own) } };

        SoloTrainerApp trainer;
        players::ui::MatchSelectorScreen* home = start(trainer, longEventName(other), [&] {
            test::storeGuestWithEvents({ storedEventName(own), storedEventName(other) });
            auto store = test::registry().lookup<training::SessionStore>();
            QCoro::waitFor(store->saveSessionCritical(match));
            QCoro::waitFor(store->saveSessionCritical(earlier));
        });
        QVERIFY(home);
        QList<Reading> seen;

        // Load Sessions, View Details: the second generation.
        QVERIFY(trainer.chooseInModeDialog(*home, matchMode, QStringLiteral("matchModeDialogLoad")));
        analysis::ModeSessionsScreen* browser = nullptr;
        QVERIFY(test::waitUntil([&] {
            browser = qobject_cast<analysis::ModeSessionsScreen*>(trainer.nav->top());
            return browser && !browser->isLoading();
        }));
        QWidget* card = browser->findChild<QWidget*>(QStringLiteral("sessionCard_") + match.id);
        QVERIFY(card);
        QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("viewDetails")), Qt::LeftButton);
        match_report::MatchReportScreen* second = topReport(trainer);
        QVERIFY(second && second->isSecondGeneration());
        seen.append({ QStringLiteral("View Details"), QStringLiteral("event"),
            reportValue(second, QStringLiteral("Event")) });
        readReport(*second, QStringLiteral("View Details"), seen);
        readReportDocuments(*second, QStringLiteral("View Details"), seen);
        const QString secondCoach = coachComparison(*second);
        const QString secondScoreLine = coachScoreLine(*second);
        trainer.nav->pop();
        QVERIFY(test::waitUntil([&] { return trainer.nav->top() == browser; }));
        trainer.nav->pop();
        QVERIFY(test::waitUntil([&] { return trainer.nav->top() == home; }));

        // The profile's session card: the first generation.
        QTest::mouseClick(home->playerButton(), Qt::LeftButton);
        QPushButton* profileButton = nullptr;
        QVERIFY(test::waitUntil([&] {
            shell::ModalOverlay* overlay = test::openOverlay(trainer.shown());
            profileButton = overlay ? overlay->findChild<QPushButton*>(QStringLiteral("playerOptionsProfile"))
                                    : nullptr;
            return profileButton != nullptr;
        }));
        QTest::mouseClick(profileButton, Qt::LeftButton);
        players::PlayerStatsScreen* profile = nullptr;
        QVERIFY(test::waitUntil([&] {
            profile = qobject_cast<players::PlayerStatsScreen*>(trainer.nav->top());
            return profile && !profile->isLoading();
        }));
        QPushButton* sessionCard = nullptr;
        QVERIFY(test::waitUntil([&] {
            return (sessionCard = profile->findChild<QPushButton*>(QStringLiteral("sessionCard_") + match.id))
                != nullptr;
        }));
        QTest::mouseClick(sessionCard, Qt::LeftButton);
        match_report::MatchReportScreen* first = topReport(trainer);
        QVERIFY(first && !first->isSecondGeneration());
        QVERIFY(test::waitUntil([&] { return !first->analysing(); }, 15000));
        QCOMPARE(reportValue(first, QStringLiteral("Event")), QStringLiteral("<none>"));
        readReport(*first, QStringLiteral("profile report"), seen);
        readReportDocuments(*first, QStringLiteral("profile report"), seen);
        const QString firstCoach = coachComparison(*first);
        const QString firstScoreLine = coachScoreLine(*first);

        // The coach of both generations: one comparison, against the match's own event's field.
        const auto coach = test::registry().lookup<analysis::MentorixService>();
        QVERIFY(coach && coach->isReady());
        const std::optional<int> radiusPercentile = coach->baselines().baselinePercentile(
            own, true, QStringLiteral("mean_radius_from_mpi_mm"), meanRadius.toDouble());
        const std::optional<int> scorePercentile
            = coach->baselines().baselinePercentile(own, true, QStringLiteral("total_score"), projectedScore);
        QVERIFY(radiusPercentile && scorePercentile);
        QCOMPARE(firstCoach, secondCoach);
        const QString comparison = QStringLiteral("Mean radius: ") + meanRadius + QStringLiteral("mm (")
            + analysis::spreadPercentileText(*radiusPercentile) + QStringLiteral("). Group size: ")
            + groupSize + QStringLiteral("mm. ");
        QVERIFY2(
            secondCoach.startsWith(comparison), qPrintable(secondCoach + QStringLiteral("\n") + comparison));
        for (const QString& line : { firstScoreLine, secondScoreLine }) {
            QVERIFY2(line.contains(analysis::scorePercentileText(*scorePercentile)), qPrintable(line));
        }
        seen.append({ QStringLiteral("both reports' coach"), QStringLiteral("mean radius"),
            captured(secondCoach, QStringLiteral("^Mean radius: ([0-9.]+)mm")) });
        seen.append({ QStringLiteral("both reports' coach"), QStringLiteral("group size"),
            captured(secondCoach, QStringLiteral("Group size: ([0-9.]+)mm")) });

        // Signed in for the match's own event: the Match Analysis of its sessions.
        trainer.restart();
        home = start(trainer, longEventName(own));
        QVERIFY(home);
        QVERIFY(test::waitUntil([&] { return home->analysisButton()->isEnabled(); }));
        QTest::mouseClick(home->analysisButton(), Qt::LeftButton);
        analysis::MatchAnalysisScreen* analysis = nullptr;
        QVERIFY(test::waitUntil([&] {
            analysis = qobject_cast<analysis::MatchAnalysisScreen*>(trainer.nav->top());
            return analysis && !analysis->isLoading();
        }));
        QCOMPARE(analysis->sessions().size(), 2);
        auto* heatmap = analysis->findChild<QLabel*>(QStringLiteral("shotSpreadText"));
        QVERIFY(heatmap);
        seen.append({ QStringLiteral("Match Analysis heatmap"), QStringLiteral("group size"),
            captured(heatmap->text(), QStringLiteral("^Group size: ([0-9.]+)mm$")) });
        QPushButton* both = nullptr;
        QVERIFY(test::waitUntil([&] {
            return (both = analysis->findChild<QPushButton*>(QStringLiteral("compareChip_All"))) != nullptr;
        }));
        QTest::mouseClick(both, Qt::LeftButton);
        QVERIFY(test::waitUntil(
            [&] { return analysis->findChild<QLabel*>(QStringLiteral("compareCell_0_1")) != nullptr; }));
        const QString day = QLocale(QLocale::English).toString(shot.date(), QStringLiteral("MMM d"));
        int column = -1;
        for (int c = 1; c <= 2; ++c) {
            if (analysis->findChild<QLabel*>(QStringLiteral("compareCell_0_%1").arg(c))->text() == day) {
                column = c;
            }
        }
        QVERIFY(column > 0);
        for (int row = 1; row <= 5; ++row) {
            auto* label = analysis->findChild<QLabel*>(QStringLiteral("compareCell_%1_0").arg(row));
            if (label && label->text() == QLatin1String("Mean Radius (mm)")) {
                seen.append({ QStringLiteral("Compare Sessions"), QStringLiteral("mean radius"),
                    analysis->findChild<QLabel*>(QStringLiteral("compareCell_%1_%2").arg(row).arg(column))
                        ->text() });
            }
        }

        // Its documents: the analysis report and the comparison.
        const QString pdfDay = QLocale(QLocale::English).toString(shot.date(), QStringLiteral("dd MMM yyyy"));
        const auto exported = [&](QAbstractButton* button, const QString& kind) {
            const QStringList before = QDir(downloadsDirectory()).entryList(QDir::Files);
            QTest::mouseClick(button, Qt::LeftButton);
            shell::ModalOverlay* dialog = nullptr;
            test::waitUntil([&] { return (dialog = test::openOverlay(trainer.shown())) != nullptr; }, 30000);
            QString text;
            for (const QString& name : QDir(downloadsDirectory()).entryList(QDir::Files)) {
                if (!before.contains(name) && name.contains(kind)) {
                    text = runTool(QStringLiteral("pdftotext"),
                        { QStringLiteral("-layout"), QDir(downloadsDirectory()).filePath(name),
                            QStringLiteral("-") });
                }
            }
            if (dialog) {
                if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("exportCompleteOk"))) {
                    QTest::mouseClick(ok, Qt::LeftButton);
                }
                test::waitUntil([&] { return test::openOverlay(trainer.shown()) == nullptr; });
            }
            return text;
        };
        const QString report
            = exported(analysis->findChild<QToolButton*>(QStringLiteral("matchAnalysisExport")),
                QStringLiteral("-Analysis-"));
        QVERIFY2(report.contains(QStringLiteral("All-Sessions Comparison")), qPrintable(report));
        const QString allSessions = report.mid(report.indexOf(QStringLiteral("All-Sessions Comparison")));
        seen.append({ QStringLiteral("analysis report PDF"), QStringLiteral("group size"),
            columnCell(allSessions, QStringLiteral("Group Size (mm)"), pdfDay) });
        seen.append({ QStringLiteral("analysis report PDF"), QStringLiteral("mean radius"),
            columnCell(allSessions, QStringLiteral("Mean Radius (mm)"), pdfDay) });
        seen.append({ QStringLiteral("analysis report PDF heatmap"), QStringLiteral("group size"),
            captured(report, QStringLiteral("Group size: ([0-9.]+)mm")) });
        const QString comparisonPdf
            = exported(analysis->findChild<QPushButton*>(QStringLiteral("exportComparison")),
                QStringLiteral("-Comparison-"));
        seen.append({ QStringLiteral("comparison PDF"), QStringLiteral("group size"),
            columnCell(comparisonPdf, QStringLiteral("Group Size (mm)"), pdfDay) });
        seen.append({ QStringLiteral("comparison PDF"), QStringLiteral("mean radius"),
            columnCell(comparisonPdf, QStringLiteral("Mean Radius (mm)"), pdfDay) });

        QStringList table;
        QStringList wrong;
        for (const Reading& reading : std::as_const(seen)) {
            table << reading.where + QStringLiteral(" | ") + reading.measure + QStringLiteral(" | ")
                    + reading.figure;
            if (reading.figure != expected.value(reading.measure)) {
                wrong << table.last() + QStringLiteral(" (expected ") + expected.value(reading.measure)
                        + QLatin1Char(')');
            }
        }
        qInfo().noquote() << QTest::currentDataTag() << "\n" << table.join(QLatin1Char('\n'));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }
};

TARVEX_TEST_MAIN(TstSessionFiguresFromStart)
} // namespace tst_session_figures_from_start
#include "tst_session_figures_from_start.moc"
