/*
 * Runs the solo trainer app from its start and checks the match report and certificate pages that
 * it opens. Four cases start a connected practice, feed shots into the simulated target and open
 * the review or the certificate; the other two save a finished session and open it through the
 * session browser's card. Each case builds its own SoloTrainerApp, while the service registry is
 * shared between cases, so setup and teardown around them keep it usable. Screens arrive
 * asynchronously, so a case waits until the navigation stack shows the expected page before it
 * reads labels by object name.
 */
#include "report_pages.h"
#include "shell/service_locator.h"
#include "solo_trainer_app.h"

#include "analysis/sessions/mode_sessions_screen.h"
#include "players/ui/match_report_slot.h"
#include "reports/match_report/ui/certificate_page.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"
#include "training/match_mode_titles.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPushButton>

namespace tst_match_report_from_start
{

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;
using tarvex::test::SoloTrainerApp;
using training::MatchMode;

namespace
{

QString reportValue(QWidget* screen, const QString& label)
{
    auto* value = screen->findChild<QLabel*>(QStringLiteral("reportValue_") + label);
    return value ? value->text() : QStringLiteral("<none>");
}

} // namespace

// Qt Test runs init before and cleanup after every test slot, also when a check in the slot fails,
// because QVERIFY and QCOMPARE simply return from the slot. Code placed after a check therefore
// runs only if that check passed.
class TstMatchReportFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pages go into the shared registry before a case builds its app, so the app finds them
    // when it navigates.
    void init() { tarvex::test::registerReportPages(tarvex::test::registry()); }
    void cleanup()
    {
        // The app is ended first, while the database helper is still registered; the helper is
        // taken out of the registry only after that.
        tarvex::test::endSoloTrainerApp();
        // The next case opens its own home's database, not this one's.
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
    }

    void theSoloScreensReviewAndCertificateOpenTheirPages()
    {
        SoloTrainerApp trainer;
        // Decimal totals: the guest's rifle event.
        trainer.eventChoice = QStringLiteral("10m Air Rifle");
        solo::HomeScreen* solo = trainer.startConnectedPractice();
        QVERIFY(solo != nullptr);
        // The shots go in one at a time: the next is sent only once the match has counted the one
        // before, so the count climbs 1, 2, 3 and a lost shot fails at its own step.
        for (int i = 0; i < 3; ++i) {
            trainer.target.sendShot(1.0 + i, -1.0, Json { { "score", 10 }, { "decimalScore", 10.2 } });
            QVERIFY(
                tarvex::test::waitUntil([&] { return solo->controller().match().allShotCount() == i + 1; }));
        }
        QVERIFY(trainer.clickWhenShown(QStringLiteral("reviewButton")));
        match_report::MatchReportScreen* report = nullptr;
        // The lambda assigns as well as tests. The cast gives null while another screen is on top,
        // so when the wait succeeds, report already points at the opened screen.
        QVERIFY(tarvex::test::waitUntil([&] {
            return (report = qobject_cast<match_report::MatchReportScreen*>(trainer.nav->top())) != nullptr;
        }));
        QVERIFY(report->isSecondGeneration());
        QCOMPARE(reportValue(report, QStringLiteral("Type")), QStringLiteral("Practice"));
        QCOMPARE(reportValue(report, QStringLiteral("Shots")), QStringLiteral("3"));
        // Three shots of 10.2 make 30.6; whole-ring scoring would give 30, so this also proves
        // that the rifle event chosen above reached the report. A practice has no fixed length, so
        // the shot count reads "3" with no total after it.
        QCOMPARE(reportValue(report, QStringLiteral("Best Series")), QStringLiteral("30.6"));
        QCOMPARE(report->pageCount(), 4);
        // The key goes to the shown window rather than to the report itself, and the page index is
        // compared straight away, so the turn from page 0 to page 1 has to happen within the key
        // event.
        QTest::keyClick(&trainer.shown(), Qt::Key_Right);
        QCOMPARE(report->currentPage(), 1);
        // The search starts at the current page's widget, so a session target on another page
        // would not satisfy it.
        QVERIFY(report->currentPageWidget()->findChild<QWidget*>(QStringLiteral("reportSessionTarget"))
            != nullptr);
        QVERIFY(trainer.clickWhenShown(QStringLiteral("matchReportBack")));
        // Going back must uncover the very same solo screen, not a new one; the call below goes on
        // using that pointer.
        QVERIFY(tarvex::test::waitUntil([&] { return trainer.nav->top() == solo; }));

        // As the completion card's "Continue to Certificate" does.
        solo->openCertificate();
        QVERIFY(tarvex::test::waitUntil(
            [&] { return trainer.nav->top()->objectName() == QStringLiteral("certificatePage"); }));
        QCOMPARE(trainer.labelText(QStringLiteral("certificateTitle")), QStringLiteral("Congratulations!"));
        QCOMPARE(trainer.labelText(QStringLiteral("certificateMatchTitle")),
            training::matchModeLongLabel(MatchMode::practice));
    }

    // The review shows the player as stored when it opens: renamed elsewhere during the session,
    // the player is shown by the new name.
    void theReviewShowsThePlayerAsStoredNow()
    {
        SoloTrainerApp trainer;
        solo::HomeScreen* solo = trainer.startConnectedPractice();
        QVERIFY(solo != nullptr);
        trainer.target.sendShot(1.0, -1.0, Json { { "score", 10 }, { "decimalScore", 10.2 } });
        QVERIFY(tarvex::test::waitUntil([&] { return solo->controller().match().allShotCount() == 1; }));
        // Blocks until the coroutine has delivered the database, so the update below runs on an
        // open connection.
        storage::Database* db
            = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
        // The name is changed by plain SQL after the session has begun and before the review is
        // opened. A report that reused the player loaded at the start would still show the old
        // name.
        db->execute(QStringLiteral("UPDATE players SET name = 'Renamed Shooter' WHERE id = 'builtin-guest'"));
        QVERIFY(trainer.clickWhenShown(QStringLiteral("reviewButton")));
        match_report::MatchReportScreen* report = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (report = qobject_cast<match_report::MatchReportScreen*>(trainer.nav->top())) != nullptr;
        }));
        // The player is optional in the request, so its presence is checked before the name is
        // read through it. The name is then compared twice: in the request and in the label on
        // screen.
        QVERIFY(report->request().player.has_value());
        QCOMPARE(report->request().player->name, QStringLiteral("Renamed Shooter"));
        QCOMPARE(trainer.labelText(QStringLiteral("reportPlayerName")), QStringLiteral("Renamed Shooter"));
    }

    // The zoom chips show which one is chosen: the chosen chip's face differs from the others'.
    void theZoomChipsShowTheChoice()
    {
        SoloTrainerApp trainer;
        trainer.eventChoice = QStringLiteral("10m Air Rifle");
        solo::HomeScreen* solo = trainer.startConnectedPractice();
        QVERIFY(solo != nullptr);
        for (int i = 0; i < 3; ++i) {
            trainer.target.sendShot(1.0 + i, -1.0, Json { { "score", 10 }, { "decimalScore", 10.2 } });
            QVERIFY(
                tarvex::test::waitUntil([&] { return solo->controller().match().allShotCount() == i + 1; }));
        }
        QVERIFY(trainer.clickWhenShown(QStringLiteral("reviewButton")));
        match_report::MatchReportScreen* report = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (report = qobject_cast<match_report::MatchReportScreen*>(trainer.nav->top())) != nullptr;
        }));
        QTest::keyClick(&trainer.shown(), Qt::Key_Right);
        QCOMPARE(report->currentPage(), 1);
        // The commonest colour of a chip's face.
        const auto faceOf = [&](const QString& name) {
            auto* chip = report->currentPageWidget()->findChild<QPushButton*>(name);
            if (chip == nullptr || !chip->isVisible()) {
                return QRgb(0);
            }
            const QImage face = chip->grab().toImage();
            QHash<QRgb, int> counts;
            for (int y = 0; y < face.height(); ++y) {
                for (int x = 0; x < face.width(); ++x) {
                    // Alpha is forced to opaque before counting, so pixels that differ only in
                    // transparency share one entry: 0x80FF0000 and 0xFFFF0000 both count as
                    // 0xFFFF0000.
                    ++counts[face.pixel(x, y) | 0xFF000000u];
                }
            }
            QRgb commonest = 0;
            // Starting below zero lets the first entry win whatever its count. On a tie the first
            // one met stays, and QHash keeps no fixed order.
            int most = -1;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                if (it.value() > most) {
                    most = it.value();
                    commonest = it.key();
                }
            }
            return commonest;
        };
        // The order matters. 3x is chosen first and compared with 1x; then Auto is chosen and
        // compared with 3x, which was the chosen chip a moment before and must have lost its
        // highlighted face.
        for (const QString& chosen : { QStringLiteral("reportZoom3x"), QStringLiteral("reportZoomAuto") }) {
            auto* chip = report->currentPageWidget()->findChild<QPushButton*>(chosen);
            QVERIFY(chip);
            QTest::mouseClick(chip, Qt::LeftButton);
            QVERIFY(tarvex::test::waitUntil([&] {
                // The chip is looked up by name again on every poll, so the check doesn't depend
                // on the clicked button object still being the one on the page.
                auto* now = report->currentPageWidget()->findChild<QPushButton*>(chosen);
                return now && now->isChecked() && now->isVisible();
            }));
            const QRgb on = faceOf(chosen);
            const QString other = chosen == QStringLiteral("reportZoom3x") ? QStringLiteral("reportZoom1x")
                                                                           : QStringLiteral("reportZoom3x");
            const QRgb off = faceOf(other);
            // Sum of the differences in red, green and blue, from 0 to 765. A difference of 40 in
            // each channel gives 120 and fails; 41 in each gives 123 and passes. On failure the
            // chip's name and both colours are printed, the colours in hex.
            const int distance = std::abs(qRed(on) - qRed(off)) + std::abs(qGreen(on) - qGreen(off))
                + std::abs(qBlue(on) - qBlue(off));
            QVERIFY2(distance > 120,
                qPrintable(QStringLiteral("%1 %2 %3").arg(chosen).arg(on, 0, 16).arg(off, 0, 16)));
        }
    }

    // The certificate's Save writes the card the shooter sees: an opaque white card with its
    // dark lines of text, not an empty picture.
    void theSavedCertificateIsTheCardOnScreen()
    {
        SoloTrainerApp trainer;
        solo::HomeScreen* solo = trainer.startConnectedPractice();
        QVERIFY(solo != nullptr);
        trainer.target.sendShot(1.0, -1.0, Json { { "score", 10 }, { "decimalScore", 10.2 } });
        QVERIFY(tarvex::test::waitUntil([&] { return solo->controller().match().allShotCount() == 1; }));
        const QString path = match_report::CertificatePage::certificateFilePath();
        // Removes a picture left by an earlier run; otherwise the wait for a non-empty file could
        // succeed on the old one before Save has written anything.
        QFile::remove(path);
        solo->openCertificate();
        QVERIFY(tarvex::test::waitUntil(
            [&] { return trainer.nav->top()->objectName() == QStringLiteral("certificatePage"); }));
        QWidget* card = trainer.nav->top()->findChild<QWidget*>(QStringLiteral("certificateCard"));
        QVERIFY(card != nullptr);
        QVERIFY(trainer.clickWhenShown(QStringLiteral("certificateSave")));
        // A new QFileInfo is made on each poll, so the size isn't a cached one; a file that
        // doesn't exist yet has size 0.
        QVERIFY(tarvex::test::waitUntil([&] { return QFileInfo(path).size() > 0; }));
        QImage picture;
        // A non-empty file may still be half written, so loading is retried until the PNG can be
        // read.
        QVERIFY(tarvex::test::waitUntil([&] { return picture.load(path, "PNG"); }));
        // The picture is the card at three times its width and height, which is why the loops
        // below step by 3: they take one sample for each pixel of the card on screen.
        QCOMPARE(picture.size(), card->size() * 3);
        qint64 opaqueWhite = 0;
        qint64 dark = 0;
        for (int y = 0; y < picture.height(); y += 3) {
            for (int x = 0; x < picture.width(); x += 3) {
                const QColor c = picture.pixelColor(x, y);
                // Both counts demand full opacity, so a transparent picture scores zero in each.
                // Lightness runs from 0 to 255: above 245 counts as white, below 128 as dark, and
                // what lies between counts as neither.
                opaqueWhite += c.alpha() == 255 && c.lightness() > 245 ? 1 : 0;
                dark += c.alpha() == 255 && c.lightness() < 128 ? 1 : 0;
            }
        }
        // Rounds up to match the number of loop steps: a height of 10 is sampled at rows 0, 3, 6
        // and 9, and (10 + 2) / 3 is 4. The cast makes the product 64-bit.
        const qint64 sampled = qint64((picture.height() + 2) / 3) * ((picture.width() + 2) / 3);
        QVERIFY2(
            opaqueWhite > sampled / 2, qPrintable(QStringLiteral("%1 of %2").arg(opaqueWhite).arg(sampled)));
        QVERIFY2(dark > 100, qPrintable(QString::number(dark)));
        // A point in the middle of the width and 20 card pixels from the top, scaled by 3 like the
        // picture, must be opaque.
        QCOMPARE(picture.pixelColor(picture.width() / 2, 20 * 3).alpha(), 255);
        QFile::remove(path);
    }

    // Saves a finished 60-shot match holding only four shots, then reaches its report through the
    // mode dialog's Load choice and the browser's card.
    void theSessionBrowsersViewDetailsOpensTheReport()
    {
        SoloTrainerApp trainer;
        MatchSelectorScreen* home = trainer.openSoloHome();
        QVERIFY(home);
        training::Session match;
        match.playerId = QStringLiteral("builtin-guest");
        match.matchType = MatchMode::match60;
        match.status = training::kSessionComplete;
        match.startTime = QDateTime(QDate(2025, 3, 5), QTime(9, 7));
        training::Series series;
        series.sessionId = match.id;
        // Shots at 0, 30, 60 and 90 seconds span the 1m 30s expected as the duration; no end time
        // is set on the session. The series totals are filled in by hand to agree with the shots:
        // 4 x 9 = 36 and 4 x 9.5 = 38.0.
        for (int i = 0; i < 4; ++i) {
            training::Shot shot;
            shot.score = 9;
            shot.decimalScore = 9.5;
            shot.index = i;
            shot.timestamp = match.startTime.addSecs(30 * i);
            series.shots << shot;
        }
        series.totalScore = 36;
        series.decimalTotalScore = 38.0;
        match.series = { series };
        // The save has to finish before the browser is opened, or its list could be loaded without
        // this session.
        QCoro::waitFor(
            tarvex::test::registry().lookup<training::SessionStore>()->saveSessionCritical(match));

        QVERIFY(trainer.chooseInModeDialog(*home, MatchMode::match60, QStringLiteral("matchModeDialogLoad")));
        analysis::ModeSessionsScreen* browser = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            browser = qobject_cast<analysis::ModeSessionsScreen*>(trainer.nav->top());
            // Being on top isn't enough: the session's card is searched for right after this wait,
            // so the list must have finished loading too.
            return browser && !browser->isLoading();
        }));
        QWidget* card = browser->findChild<QWidget*>(QStringLiteral("sessionCard_") + match.id);
        QVERIFY(card);
        QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("viewDetails")), Qt::LeftButton);
        match_report::MatchReportScreen* report = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (report = qobject_cast<match_report::MatchReportScreen*>(trainer.nav->top())) != nullptr;
        }));
        QCOMPARE(reportValue(report, QStringLiteral("Type")), QStringLiteral("60 Shot Match"));
        // Unlike a practice, this mode has a set length, so the count is shown against it: 4 of
        // 60.
        QCOMPARE(reportValue(report, QStringLiteral("Shots")), QStringLiteral("4/60"));
        QCOMPARE(reportValue(report, QStringLiteral("Duration")), QStringLiteral("0h 1m 30s"));
    }

    // Signed in for the pistol, the shooter opens one of his rifle matches from Load Sessions: the
    // report is the rifle match's, in its heading, its event, its decimal total and its coach.
    void viewDetailsReadsTheSessionsOwnEventWhateverTheLogin()
    {
        SoloTrainerApp trainer;
        trainer.eventChoice = QStringLiteral("10m Air Pistol");
        // The guest is stored with both events, so the pistol chosen for the login and the rifle
        // of the saved match are both his.
        MatchSelectorScreen* home = trainer.openSoloHome([] {
            tarvex::test::storeGuestWithEvents(
                { QStringLiteral("airPistol10m"), QStringLiteral("airRifle10m") });
        });
        QVERIFY(home);
        training::Session match;
        match.playerId = QStringLiteral("builtin-guest");
        match.matchType = MatchMode::match60;
        match.status = training::kSessionComplete;
        // The event and target are set on the session itself and differ from the login's pistol;
        // they are what the report has to follow.
        match.eventType = training::EventType::airRifle10m;
        match.targetType = training::TargetType::airRifle;
        match.startTime = QDateTime(QDate(2025, 3, 5), QTime(9, 7));
        training::Series series;
        series.sessionId = match.id;
        // Ten shots of 10 whole and 10.4 decimal make 100 and 104.0. The two totals differ on
        // purpose, so the figure shown tells which scoring the report used.
        for (int i = 0; i < 10; ++i) {
            training::Shot shot;
            shot.x = 0.3 * (i % 3);
            shot.y = -0.2 * (i % 4);
            shot.score = 10;
            shot.decimalScore = 10.4;
            shot.index = i;
            shot.timestamp = match.startTime.addSecs(40 * i);
            series.shots << shot;
        }
        series.totalScore = 100;
        series.decimalTotalScore = 104.0;
        match.series = { series };
        match.totalScore = 100;
        match.totalDecimalScore = 104.0;
        QCoro::waitFor(
            tarvex::test::registry().lookup<training::SessionStore>()->saveSessionCritical(match));

        QVERIFY(trainer.chooseInModeDialog(*home, MatchMode::match60, QStringLiteral("matchModeDialogLoad")));
        analysis::ModeSessionsScreen* browser = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            browser = qobject_cast<analysis::ModeSessionsScreen*>(trainer.nav->top());
            return browser && !browser->isLoading();
        }));
        QWidget* card = browser->findChild<QWidget*>(QStringLiteral("sessionCard_") + match.id);
        QVERIFY(card);
        QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("viewDetails")), Qt::LeftButton);
        match_report::MatchReportScreen* report = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (report = qobject_cast<match_report::MatchReportScreen*>(trainer.nav->top())) != nullptr;
        }));
        auto* heading = report->findChild<QLabel*>(QStringLiteral("reportPlayerLine"));
        QVERIFY(heading);
        QVERIFY2(heading->text().contains(QStringLiteral("10m Air Rifle")), qPrintable(heading->text()));
        // The heading must also be free of the login's event, which a check for the rifle alone
        // would not notice.
        QVERIFY2(!heading->text().contains(QStringLiteral("Pistol")), qPrintable(heading->text()));
        QCOMPARE(reportValue(report, QStringLiteral("Event")), QStringLiteral("10m Air Rifle"));
        QCOMPARE(reportValue(report, QStringLiteral("Total Score")), QStringLiteral("104.0"));
        QWidget* coach = nullptr;
        // The coach card is waited for separately, as it need not be there yet when the report
        // screen comes up.
        QVERIFY(tarvex::test::waitUntil([&] {
            return (coach = report->findChild<QWidget*>(QStringLiteral("reportCoachCard"))) != nullptr;
        }));
        QStringList said;
        for (QLabel* label : coach->findChildren<QLabel*>()) {
            said << label->text();
        }
        // The rifle's decimal total, not the whole-ring 100 a pistol is scored by.
        const QString words = said.join(QLatin1Char(' '));
        // The separator is part of the searched text, so a 100 that appears elsewhere in the
        // coach's words doesn't count as the total.
        QVERIFY2(words.contains(QStringLiteral("104  -  ")) && !words.contains(QStringLiteral("100  -  ")),
            qPrintable(words));
    }
};

TARVEX_TEST_MAIN(TstMatchReportFromStart)
} // namespace tst_match_report_from_start
#include "tst_match_report_from_start.moc"
