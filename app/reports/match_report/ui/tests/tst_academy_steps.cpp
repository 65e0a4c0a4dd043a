/*
 * Tests two Academy flows without a real share sheet or Academy: sharing a certificate picture and
 * opening the guide for a mode. The certificate tests run a share against recording or refusing
 * system actions, wait on the event loop and then check the calls, the picture on disk and the
 * snack bar. The guide tests drive openAcademyModeGuide with hand-filled parts that note what was
 * recorded and shown. Since the flows are coroutines, most results are checked only after a
 * completion callback has set a flag or raised a count.
 */
#include "platform/paths.h"
#include "reports/match_report/ui/academy_certificate_share.h"
#include "reports/match_report/ui/academy_mode_guide.h"
#include "shell/service_locator.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <QCoroTimer>

#include <stdexcept>

using namespace tarvex;
using namespace tarvex::match_report;

namespace
{

// The share sheet refuses every share.
class FailingShareActions : public shell::test::RecordingSystemActions
{
public:
    // Notes the paths before it throws, so a test can still find the picture whose share was
    // refused.
    QString shareFiles(
        const QStringList& paths, const QString& text, const QString& subject, QRectF origin) override
    {
        (void)text;
        (void)subject;
        (void)origin;
        attempts << paths;
        throw std::runtime_error("the share sheet is gone");
    }
    // One entry per refused call, each with the full list of paths of that call.
    QList<QStringList> attempts;
};

// A certificate screen with its view, shown headless.
struct CertificateScreen {
    // The window is shown and its events processed so that the layout gives the view a real size
    // before a test captures it. The view is a child of the window and is deleted with it.
    CertificateScreen()
    {
        window.resize(600, 800);
        auto* column = new QVBoxLayout(&window);
        view = new QLabel(QStringLiteral("Olympic certificate"), &window);
        view->setMinimumSize(300, 200);
        column->addWidget(view);
        window.show();
        QCoreApplication::processEvents();
    }
    QWidget window;
    QLabel* view = nullptr;
};

// The fixed date is what the share text must show as "2025-03-07"; the time of day does not appear
// in the lines tested.
const AcademyAchievement kOlympic { QStringLiteral("Olympic Champion"), training::EventType::airRifle10m,
    QDateTime(QDate(2025, 3, 7), QTime(15, 30)) };

// Lists just the pictures that fit the certificate pattern, so other temporary files do not
// disturb a comparison.
QStringList temporaryCertificates()
{
    return QDir(tarvex::Paths::temporary()).entryList({ QStringLiteral("certificate_*.png") }, QDir::Files);
}

// The Academy's side of the guide, filled by hand: entries are their keys, statistics a number.
class FakeGuideParts : public AcademyModeGuideParts<QString, int>
{
public:
    // Knows two keys only. Any other, such as "nowhere", gives no entry, which drives the guide
    // into its fallback.
    std::optional<QString> lookUpMode(const QString& key) override
    {
        if (key == QLatin1String("intro") || key == QLatin1String("spread")) {
            return key;
        }
        return std::nullopt;
    }
    QCoro::Task<int> fetchStatistics() override
    {
        // A real wait makes the guide suspend here, as it would while loading, and gives the hook
        // below a moment at which to change the hub.
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        if (duringFetch) {
            duringFetch();
        }
        co_return 42;
    }
    QCoro::Task<players::Player> markSeen(players::Player athlete, QString key) override
    {
        // A key counts as one write however often it is marked, so the tests can tell repeated
        // openings from repeated records.
        if (!seen.contains(key)) {
            seen << key;
            ++writes;
        }
        // The name changes on each call, also for a key already seen, and carries the number of
        // distinct keys. That lets a test see from the name alone which athlete was handed on.
        athlete.name
            = athlete.name + QStringLiteral(" (seen ") + QString::number(seen.size()) + QLatin1Char(')');
        co_return athlete;
    }
    QCoro::Task<> showSlide(
        QWidget*, QString entry, int statistics, std::function<void(const QString&)>) override
    {
        // Notes the call and finishes at once, like a slide dismissed immediately, so the guide
        // runs to its end without input.
        shown << entry;
        shownStatistics << statistics;
        co_return;
    }

    QStringList seen;
    // Grows only with a key not seen before, unlike the number of calls to markSeen.
    int writes = 0;
    QStringList shown;
    QList<int> shownStatistics;
    // Runs after the wait and before the statistics are returned; left empty, it does nothing.
    std::function<void()> duringFetch;
};

// Runs the event loop until the task has finished, and returns false if waitUntil gives up first.
// The context is declared after the flag and so destroyed before it: a task that finishes late
// finds its context gone and does not write to a dead variable.
bool runsToEnd(QCoro::Task<> task)
{
    bool done = false;
    QObject context;
    QCoro::connect(std::move(task), &context, [&done] { done = true; });
    return test::waitUntil([&done] { return done; });
}

} // namespace

class TstAcademySteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test, so actions registered by one test do not reach the next.
    void cleanup() { tarvex::test::registry().reset(); }

    void shareTextHasItsSixLines()
    {
        // Splitting keeps empty parts, so the blank second line counts towards the six.
        const QStringList lines = academyCertificateShareText(kOlympic).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], QStringLiteral("🏆 Olympic Champion"));
        QCOMPARE(lines[1], QString());
        QCOMPARE(lines[2], QStringLiteral("10m Air Rifle"));
        QCOMPARE(lines[3], QStringLiteral("Achieved: 2025-03-07"));
        QCOMPARE(lines[5], QStringLiteral("Generated with Tarvex VE Divodavodo Academy"));
    }

    // The second call is made while the first is still in progress. It must complete without
    // sharing: both callbacks run, yet the sheet is opened once.
    void twoQuickTapsShareOnceAndThePictureGoesAfterwards()
    {
        test::TestHome home;
        auto actions = std::make_shared<shell::test::RecordingSystemActions>();
        tarvex::test::registry().registerInstance<shell::SystemActions>(actions);
        CertificateScreen screen;
        // The 100 ms pause keeps the picture on disk long enough for the checks made right after
        // the share; it must be gone once the tasks have finished.
        AcademyCertificateShare share(&screen.window, 2, actions, std::chrono::milliseconds(100));
        int done = 0;
        QCoro::connect(
            share.shareAcademyCertificate(kOlympic, screen.view, screen.view), &share, [&] { ++done; });
        QCoro::connect(
            share.shareAcademyCertificate(kOlympic, screen.view, screen.view), &share, [&] { ++done; });
        QVERIFY(share.isSharing());
        QVERIFY(test::waitUntil([&] { return actions->shared.size() == 1; }));
        const QString picture = actions->shared.first();
        QVERIFY(QFileInfo(picture).fileName().startsWith(QStringLiteral("certificate_")));
        QCOMPARE(actions->sharedSubjects, QStringList { QStringLiteral("Olympic Champion") });
        QVERIFY(QFile::exists(picture));
        // The picture is taken at twice the view's size, so a view of 300 by 200 would give 600 by
        // 400 pixels.
        QCOMPARE(QImage(picture).size(), screen.view->size() * 2);
        // Waits for both tasks, because the removal of the picture and the end of the sharing
        // state are checked next.
        QVERIFY(test::waitUntil([&] { return done == 2; }));
        QVERIFY(!QFile::exists(picture));
        QVERIFY(!share.isSharing());
        // Checked again at the end, in case the second tap had led to a late share.
        QCOMPARE(actions->shared.size(), 1);
    }

    // The second generation says it prepares the picture, led by the kit's painted refresh sign in
    // the bar's white, not a circle arrow character.
    void thePreparingNoticeDrawsTheKitsRefreshSign()
    {
        test::TestHome home;
        auto actions = std::make_shared<shell::test::RecordingSystemActions>();
        tarvex::test::registry().registerInstance<shell::SystemActions>(actions);
        CertificateScreen screen;
        AcademyCertificateShare share(&screen.window, 2, actions, std::chrono::milliseconds(50));
        bool done = false;
        QCoro::connect(
            share.shareAcademyCertificate(kOlympic, screen.view, screen.view), &share, [&] { done = true; });
        shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(&screen.window);
        // Read straight after the call, with no event processing between, so the notice must
        // appear before the share first suspends.
        QCOMPARE(messenger->currentText(), QStringLiteral("Preparing certificate..."));
        // The character icon has to stay empty, since the sign is drawn by the label looked up
        // next.
        QCOMPARE(messenger->currentIcon(), QString());
        auto* sign = messenger->findChild<QLabel*>(QStringLiteral("snackBarIcon"));
        QVERIFY(sign != nullptr && !sign->isHidden());
        // Compares the pixels with a freshly painted sign of the same kind, colour and size, so
        // another icon or tint fails the test.
        QCOMPARE(sign->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::refresh, Qt::white, 18).pixmap(18, 18).toImage());
        QVERIFY(test::waitUntil([&] { return done; }));
        QCOMPARE(actions->shared.size(), 1);
    }

    void aFailedShareKeepsThePictureAndSaysSo()
    {
        test::TestHome home;
        auto actions = std::make_shared<FailingShareActions>();
        tarvex::test::registry().registerInstance<shell::SystemActions>(actions);
        CertificateScreen screen;
        AcademyCertificateShare share(&screen.window, 1, actions, std::chrono::milliseconds(50));
        bool done = false;
        QCoro::connect(share.shareAcademyCertificate(kOlympic, screen.view), &share, [&] { done = true; });
        QVERIFY(test::waitUntil([&] { return done; }));
        QCOMPARE(actions->attempts.size(), 1);
        // Spins for twice the 50 ms pause, so a delayed removal would have taken place before the
        // file is looked for.
        test::spinFor(100);
        QVERIFY(QFile::exists(actions->attempts.first().first()));
        // A refused share leaves its picture behind, so the test removes it.
        QFile::remove(actions->attempts.first().first());
        QCOMPARE(shell::SnackBarMessenger::of(&screen.window)->currentText(),
            QStringLiteral("Failed to share certificate: the share sheet is gone"));
        QVERIFY(!share.isSharing());
    }

    // Every share writes the same file, so refused shares leave one picture behind, not one each.
    void refusedSharesLeaveOnePicture()
    {
        test::TestHome home;
        auto actions = std::make_shared<FailingShareActions>();
        tarvex::test::registry().registerInstance<shell::SystemActions>(actions);
        CertificateScreen screen;
        AcademyCertificateShare share(&screen.window, 1, actions, std::chrono::milliseconds(50));
        // Each share is awaited before the next begins, as one started during another would not
        // reach the share sheet and the count of two would fail.
        for (int i = 0; i < 2; ++i) {
            bool done = false;
            QCoro::connect(
                share.shareAcademyCertificate(kOlympic, screen.view), &share, [&] { done = true; });
            QVERIFY(test::waitUntil([&] { return done; }));
        }
        QCOMPARE(actions->attempts.size(), 2);
        // Equal path lists show that the second picture replaced the first, and the folder listing
        // below confirms that a single file is left.
        QCOMPARE(actions->attempts.at(0), actions->attempts.at(1));
        QCOMPARE(temporaryCertificates(), QStringList { QStringLiteral("certificate_academy.png") });
        QFile::remove(academyCertificatePicturePath());
    }

    void aViewNotLaidOutFailsTheCapture()
    {
        test::TestHome home;
        auto actions = std::make_shared<shell::test::RecordingSystemActions>();
        tarvex::test::registry().registerInstance<shell::SystemActions>(actions);
        CertificateScreen screen;
        // A hidden view stands for one that cannot be captured. The share must fail before the
        // sheet is reached and without leaving a file.
        screen.view->hide();
        // The listing is taken before the share and compared afterwards, so pictures already in
        // the folder do not matter.
        const QStringList before = temporaryCertificates();
        AcademyCertificateShare share(&screen.window, 2, actions, std::chrono::milliseconds(50));
        bool done = false;
        QCoro::connect(
            share.shareAcademyCertificate(kOlympic, screen.view, screen.view), &share, [&] { done = true; });
        QVERIFY(test::waitUntil([&] { return done; }));
        QCOMPARE(shell::SnackBarMessenger::of(&screen.window)->currentText(),
            QStringLiteral("Failed to share certificate: Exception: Failed to capture certificate image"));
        QVERIFY(actions->shared.isEmpty());
        QCOMPARE(temporaryCertificates(), before);
    }

    // Opens the guide three times, first with an unknown key and then twice with "spread". Each
    // opening shows a slide and reports an athlete, but only two keys are new: three slides, three
    // updates, two writes.
    void theGuideFallsBackToIntroAndMarksSeenOnce()
    {
        FakeGuideParts parts;
        QWidget hub;
        hub.show();
        players::Player athlete;
        athlete.name = QStringLiteral("Ann");
        QStringList updates;
        const auto updated = [&](const players::Player& player) { updates << player.name; };
        QVERIFY(runsToEnd(openAcademyModeGuide<QString, int>(
            parts, &hub, athlete, QStringLiteral("nowhere"), updated, {})));
        QCOMPARE(parts.shown, QStringList { QStringLiteral("intro") });
        QVERIFY(runsToEnd(
            openAcademyModeGuide<QString, int>(parts, &hub, athlete, QStringLiteral("spread"), updated, {})));
        QVERIFY(runsToEnd(
            openAcademyModeGuide<QString, int>(parts, &hub, athlete, QStringLiteral("spread"), updated, {})));
        QCOMPARE(parts.shown,
            (QStringList { QStringLiteral("intro"), QStringLiteral("spread"), QStringLiteral("spread") }));
        QCOMPARE(parts.shownStatistics, (QList<int> { 42, 42, 42 }));
        QCOMPARE(parts.writes, 2);
        QCOMPARE(updates.size(), 3);
        // Each call starts again from the unchanged "Ann", so the last name carries one suffix,
        // and its count stays at 2 because "spread" was already seen.
        QCOMPARE(updates.last(), QStringLiteral("Ann (seen 2)"));
    }

    void aHubClosedWhileTheStatisticsLoadRecordsAndShowsNothing()
    {
        FakeGuideParts parts;
        QWidget hub;
        hub.show();
        // Hides the hub in the middle of the load, the moment between asking for the statistics
        // and showing the slide.
        parts.duringFetch = [&hub] { hub.hide(); };
        players::Player athlete;
        int updates = 0;
        QVERIFY(runsToEnd(openAcademyModeGuide<QString, int>(
            parts, &hub, athlete, QStringLiteral("spread"), [&](const players::Player&) { ++updates; }, {})));
        // The key is still recorded and the athlete reported once; only the slide is held back.
        QCOMPARE(parts.seen, QStringList { QStringLiteral("spread") });
        QCOMPARE(updates, 1);
        QVERIFY(parts.shown.isEmpty());
        // Without an athlete nothing is recorded.
        hub.show();
        QVERIFY(runsToEnd(
            openAcademyModeGuide<QString, int>(parts, &hub, std::nullopt, QStringLiteral("intro"), {}, {})));
        // "intro" would be a new key, so the count staying at 1 shows that the missing athlete
        // prevented the record. The empty update callback must be accepted as well.
        QCOMPARE(parts.writes, 1);
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so moc's output for it is included at
// the end, after the class is complete.
TARVEX_TEST_MAIN(TstAcademySteps)
#include "tst_academy_steps.moc"
