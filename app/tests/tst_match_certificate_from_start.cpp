#include "report_pages.h"
#include "shell/service_locator.h"
#include "solo_trainer_app.h"

#include "analysis/sessions/mode_sessions_screen.h"
#include "players/ui/match_report_slot.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "solo/screen/match_completion.h"
#include "solo/screen/phase_timer.h"
#include "solo/screen/solo_flow_timings.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <QElapsedTimer>
#include <QFontInfo>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_match_certificate_from_start
{

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;
using namespace std::chrono_literals;
using tarvex::test::SoloTrainerApp;
using training::MatchMode;

namespace
{

// The screen's 15 seconds after the card become 1.5 s, its 30-second countdown 0.6 s.
constexpr auto kScaledCertificateDelay = 1500ms;

void registerScaledTimings()
{
    auto timings = std::make_shared<solo::SoloFlowTimings>();
    timings->countdownTick = 20ms;
    timings->autoCertificate = kScaledCertificateDelay;
    tarvex::test::registry().registerInstance<solo::SoloFlowTimings>(timings);
}

// Start screen → the guest shooting its primary event → the 60 Shot Match card, connected, in the
// match phase.
solo::HomeScreen* startSixtyShotMatch(SoloTrainerApp& trainer, const QString& event)
{
    MatchSelectorScreen* home = trainer.openSoloHome([&] {
        tarvex::test::storeGuestAs(true, event);
        registerScaledTimings();
    });
    if (home == nullptr
        || !trainer.chooseInModeDialog(*home, MatchMode::match60, QStringLiteral("matchModeDialogStart"))) {
        return nullptr;
    }
    solo::HomeScreen* solo = trainer.soloScreen();
    if (solo == nullptr
        || !tarvex::test::waitUntil([&] { return solo->controller().state.isConnected; }, 10000)) {
        return nullptr;
    }
    for (int step = 0; step < 4 && solo->controller().state.phase != training::MatchPhase::match; ++step) {
        solo->controller().phaseTimer().advancePhase();
    }
    return solo->controller().state.phase == training::MatchPhase::match ? solo : nullptr;
}

// Sixty shots from the fake target: the first `high` of them at highDecimal, the rest at lowDecimal.
bool shootSixty(
    SoloTrainerApp& trainer, solo::HomeScreen* solo, int high, double highDecimal, double lowDecimal)
{
    for (int i = 0; i < 60; ++i) {
        const double decimal = i < high ? highDecimal : lowDecimal;
        trainer.target.sendShot(0.2 + 0.01 * (i % 7), -0.1,
            Json { { "score", static_cast<int>(decimal) }, { "decimalScore", decimal } });
        if (!tarvex::test::waitUntil([&] { return solo->controller().match().matchShotCount() == i + 1; })) {
            return false;
        }
    }
    return true;
}

bool certificateOnTop(Navigator* nav)
{
    return nav->top() != nullptr && nav->top()->objectName() == QStringLiteral("certificatePage");
}

} // namespace

class TstMatchCertificateFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { tarvex::test::registerReportPages(tarvex::test::registry()); }
    void cleanup()
    {
        tarvex::test::endSoloTrainerApp();
        // The next case opens its own home's database, not this one's.
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
    }

    // The card of an ordinary match is followed, the scaled 15 s later, by the certificate of the
    // guest with the match's score over its maximum: decimal for a rifle, whole for an air pistol.
    void theCertificateFollowsTheMatchCompleteCard_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("high");
        QTest::addColumn<double>("highDecimal");
        QTest::addColumn<double>("lowDecimal");
        QTest::addColumn<QString>("score");
        QTest::newRow("decimal rifle match")
            << QStringLiteral("airRifle10m") << 3 << 10.3 << 10.2 << QStringLiteral("612.3/654.0");
        QTest::newRow("whole air pistol match")
            << QStringLiteral("airPistol10m") << 50 << 10.4 << 9.5 << QStringLiteral("590/600");
    }

    void theCertificateFollowsTheMatchCompleteCard()
    {
        QFETCH(QString, event);
        QFETCH(int, high);
        QFETCH(double, highDecimal);
        QFETCH(double, lowDecimal);
        QFETCH(QString, score);
        SoloTrainerApp trainer;
        solo::HomeScreen* solo = startSixtyShotMatch(trainer, event);
        QVERIFY(solo);
        QVERIFY(shootSixty(trainer, solo, high, highDecimal, lowDecimal));
        solo::MatchCompletion& completion = solo->controller().matchCompletion();
        QVERIFY(tarvex::test::waitUntil([&] { return completion.completionCardVisible(); }, 15000));
        QElapsedTimer sinceCard;
        sinceCard.start();
        QVERIFY(!certificateOnTop(trainer.nav));
        QVERIFY(tarvex::test::waitUntil([&] { return certificateOnTop(trainer.nav); }, 15000));
        QVERIFY2(sinceCard.elapsed() >= std::chrono::milliseconds(kScaledCertificateDelay).count() - 100,
            qPrintable(QString::number(sinceCard.elapsed())));
        QCOMPARE(trainer.labelText(QStringLiteral("certificateScore")), score);
        QCOMPARE(trainer.labelText(QStringLiteral("certificateMatchTitle")), QStringLiteral("60 Shot Match"));
        QCOMPARE(trainer.labelText(QStringLiteral("certificateName")),
            solo->controller().state.selectedPlayer->name);
        // The name stands out larger than the lines around it, as does the match title.
        QWidget* page = trainer.nav->top();
        const QLabel* plain = nullptr;
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("This is to certify that")) {
                plain = label;
            }
        }
        QVERIFY(plain);
        const int plainSize = QFontInfo(plain->font()).pixelSize();
        for (const char* larger : { "certificateName", "certificateMatchTitle" }) {
            const int size
                = QFontInfo(page->findChild<QLabel*>(QString::fromLatin1(larger))->font()).pixelSize();
            QVERIFY2(size > plainSize,
                qPrintable(QStringLiteral("%1: %2 px over %3 px").arg(larger).arg(size).arg(plainSize)));
        }
        QVERIFY(!completion.completionCardVisible());
    }

    void aShotSixtyShotMatchIsListedAndReportedAsOne_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("10 m air rifle") << QStringLiteral("airRifle10m");
        QTest::newRow("10 m air pistol") << QStringLiteral("airPistol10m");
    }

    // A 60-shot match shot from the start screen is stored as one: Load Sessions of the 60 Shot
    // Match card lists it and its View Details names its type "60 Shot Match" (the text its exported files
    // are named with); the 40 Shot Match card's Load Sessions does not list it.
    void aShotSixtyShotMatchIsListedAndReportedAsOne()
    {
        QFETCH(QString, event);
        SoloTrainerApp trainer;
        solo::HomeScreen* solo = startSixtyShotMatch(trainer, event);
        QVERIFY(solo);
        QVERIFY(shootSixty(trainer, solo, 60, 10.1, 10.1));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return solo->controller().matchCompletion().completionCardVisible(); }, 15000));
        const QString sessionId = solo->controller().state.sessionId;
        QVERIFY(!sessionId.isEmpty());
        QPointer<solo::HomeScreen> leaving(solo);
        trainer.nav->pop();
        tarvex::test::finishPendingWork();
        QVERIFY(tarvex::test::waitUntil([&] { return !leaving; }));
        // Back on the start screen: through the training door to the guest's home again.
        MatchSelectorScreen* home = trainer.reachSoloHome();
        QVERIFY(home);

        const auto browse = [&](MatchMode mode) -> analysis::ModeSessionsScreen* {
            if (!trainer.chooseInModeDialog(*home, mode, QStringLiteral("matchModeDialogLoad"))) {
                return nullptr;
            }
            analysis::ModeSessionsScreen* browser = nullptr;
            tarvex::test::waitUntil([&] {
                browser = qobject_cast<analysis::ModeSessionsScreen*>(trainer.nav->top());
                return browser && !browser->isLoading();
            });
            return browser && !browser->isLoading() ? browser : nullptr;
        };
        analysis::ModeSessionsScreen* forty = browse(MatchMode::match40);
        QVERIFY(forty);
        QVERIFY(forty->findChild<QWidget*>(QStringLiteral("sessionCard_") + sessionId) == nullptr);
        trainer.nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return trainer.nav->top() == home; }));

        analysis::ModeSessionsScreen* sixty = browse(MatchMode::match60);
        QVERIFY(sixty);
        QWidget* card = sixty->findChild<QWidget*>(QStringLiteral("sessionCard_") + sessionId);
        QVERIFY(card);
        auto* details = card->findChild<QPushButton*>(QStringLiteral("viewDetails"));
        QVERIFY(details);
        QTest::mouseClick(details, Qt::LeftButton);
        match_report::MatchReportScreen* report = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (report = qobject_cast<match_report::MatchReportScreen*>(trainer.nav->top())) != nullptr;
        }));
        auto* type = report->findChild<QLabel*>(QStringLiteral("reportValue_Type"));
        QVERIFY(type);
        QCOMPARE(type->text(), QStringLiteral("60 Shot Match"));
        auto* shots = report->findChild<QLabel*>(QStringLiteral("reportValue_Shots"));
        QVERIFY(shots);
        QCOMPARE(shots->text(), QStringLiteral("60/60"));
    }

    void aFinishedMatchStoresItsDecimalTotalInTenths_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<double>("decimal");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("seriesTotals");
        // Summed in binary, sixty 10.1s make 606.0000000000007 and sixty 9.9s 593.9999999999993.
        QTest::newRow("10 m air rifle, 10.1s")
            << QStringLiteral("airRifle10m") << 10.1 << QStringLiteral("606") << QStringLiteral("101");
        QTest::newRow("10 m air pistol, 9.9s")
            << QStringLiteral("airPistol10m") << 9.9 << QStringLiteral("594") << QStringLiteral("99");
    }

    // The decimal total of a match shot from the start screen is stored as the whole number of
    // tenths its shots add up to, in the session and in each series.
    void aFinishedMatchStoresItsDecimalTotalInTenths()
    {
        QFETCH(QString, event);
        QFETCH(double, decimal);
        QFETCH(QString, total);
        QFETCH(QString, seriesTotals);
        SoloTrainerApp trainer;
        solo::HomeScreen* solo = startSixtyShotMatch(trainer, event);
        QVERIFY(solo);
        QVERIFY(shootSixty(trainer, solo, 60, decimal, decimal));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return solo->controller().matchCompletion().completionCardVisible(); }, 15000));
        const QString sessionId = solo->controller().state.sessionId;
        storage::Database* db
            = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
        const auto stored = [&](const QString& sql) {
            QStringList values;
            for (const Json& row : db->rawQuery(sql, { sessionId })) {
                values << QString::number(row["v"].get<double>(), 'g', 17);
            }
            values.removeDuplicates();
            return values.join(QLatin1Char(' '));
        };
        QVERIFY(tarvex::test::waitUntil([&] {
            return stored(QStringLiteral("SELECT totalDecimalScore AS v FROM sessions WHERE id = ? AND "
                                         "status = 'complete'"))
                == total;
        }));
        QCOMPARE(stored(QStringLiteral("SELECT totalDecimalScore AS v FROM sessions WHERE id = ?")), total);
        QCOMPARE(stored(QStringLiteral("SELECT decimalTotalScore AS v FROM series WHERE sessionId = ? AND "
                                       "COALESCE(isSighting, 0) = 0")),
            seriesTotals);
    }

    // Leaving the shooting screen while the card is up: nothing opens when the time is over.
    void leavingBeforeTheTimeOpensNoCertificate()
    {
        SoloTrainerApp trainer;
        solo::HomeScreen* solo = startSixtyShotMatch(trainer, QStringLiteral("airRifle10m"));
        QVERIFY(solo);
        QVERIFY(shootSixty(trainer, solo, 60, 10.0, 10.0));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return solo->controller().matchCompletion().completionCardVisible(); }, 15000));
        QPointer<solo::HomeScreen> leaving(solo);
        trainer.nav->pop();
        // The application's own loop ends the popped screen at once; a test's nested loops leave that
        // to the outer one.
        tarvex::test::finishPendingWork();
        QVERIFY(tarvex::test::waitUntil([&] { return !leaving; }));
        tarvex::test::spinFor(2 * std::chrono::milliseconds(kScaledCertificateDelay).count());
        QVERIFY(!certificateOnTop(trainer.nav));
        QVERIFY(trainer.window->window.findChild<QWidget*>(QStringLiteral("certificatePage")) == nullptr);
    }
};

TARVEX_TEST_MAIN(TstMatchCertificateFromStart)
} // namespace tst_match_certificate_from_start
#include "tst_match_certificate_from_start.moc"
