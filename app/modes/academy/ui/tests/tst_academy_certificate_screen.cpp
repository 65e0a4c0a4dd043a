/*
 * Checks the compact certificate card, the Academy's full certificate screen and the lane's
 * certificate screen through their widgets, which are found by object name. A factory builds the
 * certificate, CertificateHost holds a real navigator in a shown window, and the screen is pushed
 * on it. Clicks are then judged by page depth, snack bar text, the recorded shares and the
 * recorded review request. A host registers its recording actions in the shared test registry and
 * resets that registry when it goes, so a test builds its own host before the screen. Signs are
 * compared as rendered images, so ink and size count as much as shape.
 */
#include "modes/academy/ui/academy_certificate_screen.h"
#include "modes/academy/ui/certificate_card.h"
#include "modes/academy/ui/solo_certificate_screen.h"
#include "players/ui/match_report_slot.h"
#include "reports/match_report/ui/academy_certificate_share.h"
#include "shell/readable_ink.h"
#include "shell/service_locator.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::academy;
using modes::TXTrainerCertificate;
using modes::TXTrainerCertificateType;
using modes::TXTrainerStage;

namespace
{

// The starting certificate that the tests alter on their own copy, as it is returned by value. Its
// streak is complete at 10 of 10 and its date is fixed, so the texts compared below do not depend
// on the clock.
TXTrainerCertificate olympicGrouper()
{
    TXTrainerCertificate certificate;
    certificate.id = QStringLiteral("p1_olympic");
    certificate.playerId = QStringLiteral("p1");
    certificate.eventType = training::EventType::airRifle10m;
    certificate.certificateType = TXTrainerCertificateType::txSpreadOlympicCompletion;
    certificate.stage = TXTrainerStage::champion;
    certificate.currentStreak = 10;
    certificate.requiredStreak = 10;
    certificate.totalShots = 60;
    certificate.tarvex = 57;
    certificate.threshold = 2.2;
    certificate.achievementDate = QDateTime(QDate(2026, 4, 2), QTime(10, 0));
    return certificate;
}

// A Beginner stage certificate: its next challenge and its journey's tick are shown.
TXTrainerCertificate beginnerStage()
{
    // Whatever is not set again below, such as the 57 of 60 and the achievement date, stays as in
    // olympicGrouper.
    TXTrainerCertificate certificate = olympicGrouper();
    certificate.id = QStringLiteral("p1_beginner");
    certificate.certificateType = TXTrainerCertificateType::stageCompletion;
    certificate.stage = TXTrainerStage::beginner;
    certificate.currentStreak = 1;
    certificate.requiredStreak = 1;
    // Four dates are given so that the journey row draws four ticks, a number the sign test relies
    // on. The same date serves for each, since the tests look at the ticks and not at the dates.
    certificate.journeyDates = modes::JourneyDates { certificate.achievementDate, certificate.achievementDate,
        certificate.achievementDate, certificate.achievementDate };
    return certificate;
}

// Renders the expected sign at side by side pixels, to be compared with what a widget shows. One
// comparison then covers the shape, the ink and the size, so the right icon in the wrong colour
// still fails.
QImage kitPicture(shell::KitIcon sign, const QColor& ink, int side)
{
    return shell::kitIcon(sign, ink, side).pixmap(side, side).toImage();
}

QString certificateLabel(QWidget& root, const QString& name)
{
    auto* label = root.findChild<QLabel*>(name);
    return label != nullptr ? label->text() : QStringLiteral("<none>");
}

// A navigator in a shown window, as the application holds its pages.
struct CertificateHost {
    // Declared first, so it is set up before the other members and destroyed after them.
    tarvex::test::TestHome home;
    // Shared between the registry, the screens and the test, so a test can read here what a screen
    // shared.
    std::shared_ptr<shell::test::RecordingSystemActions> actions
        = std::make_shared<shell::test::RecordingSystemActions>();
    QWidget window;
    // The window owns the navigator as its child and deletes it, so the plain pointer needs no
    // delete.
    shell::Navigator* nav = new shell::Navigator(&window);
    // Stays empty until a review page is built, so it also serves to show that no review was
    // opened.
    std::optional<players::ui::MatchReportRequest> reviewed;
    // What the certificates' review opens: the request it was handed, recorded.
    std::shared_ptr<players::ui::MatchReportPages> reports
        = std::make_shared<players::ui::MatchReportPages>();

    // Registers the actions before any page exists, then pushes an empty page so that the
    // navigator starts at depth 1. A certificate pushed on top makes it 2, and the closing tests
    // wait for it to fall back to 1.
    CertificateHost()
    {
        tarvex::test::registry().registerInstance<shell::SystemActions>(actions);
        // The callback holds this, so the host must not be copied or moved; the tests keep it as a
        // local. A blank page is enough to return, because only the request is examined.
        reports->report = [this](const players::ui::MatchReportRequest& request) -> QWidget* {
            reviewed = request;
            return new QWidget;
        };
        auto* column = new QVBoxLayout(&window);
        column->addWidget(nav);
        nav->push(new QWidget);
        window.resize(700, 1100);
        // A child widget counts as visible only while its window is shown, and several tests wait
        // for that.
        window.show();
    }
    // The body runs before the members are destroyed, so the registry is reset while the window
    // and its pages still exist.
    ~CertificateHost() { tarvex::test::registry().reset(); }
    // Reads the message of the page now on top, so call it while the page that raised the message
    // is still there.
    QString snack() { return shell::SnackBarMessenger::of(nav->top())->currentText(); }
};

// Makes one series with the given number of shots, each scored 10. With 0 the series is still
// there but holds no shots, which is the case anEmptySessionReviewsNothing needs. The total stays
// 100.0 whatever the count.
AcademyCertificateSession sessionWith(int shots)
{
    AcademyCertificateSession session;
    training::Series series;
    for (int i = 0; i < shots; ++i) {
        training::Shot shot;
        shot.score = 10;
        series.shots.append(shot);
    }
    session.series = { series };
    session.total = 100.0;
    return session;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the rows for the slot of
// the same name without the ending, which then runs once for each row.
class tst_AcademyCertificateScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The full card of a DI Vedevu Olympic certificate: no next challenge, 57 of 60 as "95.0%",
    // unreadable journey dates and a missing photo left out without harm.
    void theFullCardLeavesOutWhatCannotBeRead()
    {
        TXTrainerCertificate certificate = olympicGrouper();
        // The brace is never closed, so nothing can be parsed. The absent journey row further down
        // shows that the screen copes with the result.
        certificate.journeyDates = modes::decodeJourneyDates(QStringLiteral("{broken"));
        certificate.playerPhotoPath = QStringLiteral("/nonexistent/photo.png");
        CertificateHost host;
        AcademyCertificateScreen* screen = openAcademyCertificate(*host.nav, certificate, host.actions);
        // The helper both pushes the page and returns it, so the pointer it gives must be the
        // navigator's top page.
        QCOMPARE(host.nav->top(), screen);
        QCOMPARE(certificateLabel(*screen, QStringLiteral("certificate_title")),
            QStringLiteral("DI VEDEVU: OLYMPIC GROUPER CERTIFIED"));
        // 57 / 60 = 0.95, shown as a percentage with one decimal.
        QCOMPARE(certificateLabel(*screen, QStringLiteral("certificate_accuracy")), QStringLiteral("95.0%"));
        QCOMPARE(certificateLabel(*screen, QStringLiteral("certificate_threshold")), QStringLiteral("≥2.2"));
        QCOMPARE(certificateLabel(*screen, QStringLiteral("certificate_achieved")),
            QStringLiteral("Achieved on April 2, 2026"));
        // The search finds hidden and empty labels too, so these two checks prove that the labels
        // were never created.
        QVERIFY(!screen->findChild<QLabel*>(QStringLiteral("certificate_next_challenge")));
        QVERIFY(!screen->findChild<QLabel*>(QStringLiteral("certificate_journey_row")));
        auto* photo = screen->findChild<QLabel*>(QStringLiteral("certificate_photo"));
        QVERIFY(photo);
        // The property tells that the person icon was chosen; the picture comparison below then
        // settles its ink and its size of 56.
        QVERIFY(photo->property("personIcon").toBool());
        // The stand-in is the kit's person in the light card's text ink, not a picture character.
        QVERIFY(photo->text().isEmpty());
        QCOMPARE(photo->pixmap().toImage(), kitPicture(shell::KitIcon::person, QColor(0x1F, 0x29, 0x37), 56));
    }

    // The lane flag picks the screen, the background its inks are worked out for, and the object
    // names of its buttons.
    void theCertificateScreensDrawTheKitsSigns_data()
    {
        QTest::addColumn<bool>("lane");
        QTest::newRow("the Academy's full screen") << false;
        QTest::newRow("the lane's screen") << true;
    }

    // Both certificate screens paint every sign from the kit: the type's badge, the divider's star,
    // the figures' rising arrow and tick, the next challenge's arrow and the journey's ticks (in an
    // ink that reads on each level's disc), the close cross and the buttons' signs; no picture
    // character is left on either screen.
    void theCertificateScreensDrawTheKitsSigns()
    {
        QFETCH(bool, lane);
        CertificateHost host;
        const TXTrainerCertificate certificate = beginnerStage();
        QWidget* screen = nullptr;
        if (lane) {
            screen = new SoloCertificateScreen(certificate, QStringLiteral("Asha"), host.actions);
            host.nav->push(screen);
        } else {
            screen = openAcademyCertificate(*host.nav, certificate, host.actions);
        }
        QVERIFY(screen != nullptr);
        // The loop below asks whether labels are visible, which cannot be true before the screen
        // itself is shown.
        QVERIFY(tarvex::test::waitUntil([&] { return screen->isVisible(); }));
        const QColor stage = certificateStageColour(certificate.stage);
        // The lane's screen is dark and the Academy's is white. The ink is worked out from the
        // stage colour and this face together, so one stage may need a different ink on each
        // screen.
        const QColor face = lane ? QColor(0x11, 0x18, 0x27) : QColor(Qt::white);
        const QColor ink = shell::readableInkOn(stage, face);
        const QColor text = lane ? QColor(0xF3, 0xF4, 0xF6) : QColor(0x1F, 0x29, 0x37);
        auto* badge = screen->findChild<QLabel*>(QStringLiteral("certificate_badge"));
        QVERIFY(badge != nullptr && badge->text().isEmpty());
        QCOMPARE(badge->pixmap().toImage(),
            kitPicture(certificateSign(certificateIcon(certificate.certificateType)), ink, 36));
        // Each row holds the object name, the sign, its ink and its side in pixels. The star takes
        // the stage's ink, while the other three signs take the plain text colour.
        for (const auto& [name, sign, colour, side] :
            { std::tuple { QStringLiteral("certificate_divider_star"), shell::KitIcon::star, ink, 16 },
                std::tuple { QStringLiteral("certificate_streakSign"), shell::KitIcon::trendingUp, text, 20 },
                std::tuple { QStringLiteral("certificate_accuracySign"), shell::KitIcon::check, text, 20 },
                std::tuple { QStringLiteral("certificate_next_challengeSign"), shell::KitIcon::arrowRight,
                    text, 16 } }) {
            auto* label = screen->findChild<QLabel*>(name);
            QVERIFY2(label != nullptr && label->isVisible(), qPrintable(name));
            QCOMPARE(label->pixmap().toImage(), kitPicture(sign, colour, side));
        }
        QVERIFY(!certificateLabel(*screen, QStringLiteral("certificate_next_challenge")).isEmpty());
        const QList<QLabel*> ticks
            = screen->findChildren<QLabel*>(QStringLiteral("certificate_journey_tick"));
        QCOMPARE(ticks.size(), 4);
        // Ticks and levels are paired by position, so a screen has to create its ticks from
        // beginner to champion. The size check above keeps levels.at(i) in range.
        const QList<TXTrainerStage> levels { TXTrainerStage::beginner, TXTrainerStage::amateur,
            TXTrainerStage::pro, TXTrainerStage::champion };
        for (int i = 0; i < ticks.size(); ++i) {
            const QColor disc = certificateStageColour(levels.at(i));
            const QColor tickInk = shell::readableTextOn(disc, face);
            // The expected ink comes from a shell helper, so the picture comparison alone would
            // accept whatever colour that helper chose. The contrast is therefore checked
            // separately against the disc.
            QVERIFY2(shell::contrastRatio(tickInk, disc) >= 4.5, qPrintable(disc.name()));
            QCOMPARE(ticks.at(i)->pixmap().toImage(), kitPicture(shell::KitIcon::check, tickInk, 14));
        }
        auto* close = screen->findChild<QToolButton*>(
            lane ? QStringLiteral("solo_tx_trainer_certificate_close") : QStringLiteral("certificate_close"));
        QVERIFY(close != nullptr && close->text().isEmpty());
        QCOMPARE(close->icon().pixmap(22, 22).toImage(), kitPicture(shell::KitIcon::close, Qt::white, 22));
        auto* share = screen->findChild<QPushButton*>(
            lane ? QStringLiteral("solo_tx_trainer_certificate_share") : QStringLiteral("certificate_share"));
        QVERIFY(share != nullptr);
        QCOMPARE(share->text(), QStringLiteral("Share"));
        QVERIFY(!share->icon().isNull());
        // The review button is looked for on the Academy's screen only. On the lane's screen the
        // share sign is checked just for being there, without comparing its picture.
        if (!lane) {
            auto* review = screen->findChild<QPushButton*>(QStringLiteral("certificate_review"));
            QCOMPARE(review->text(), QStringLiteral("Review Session"));
            // This sign lies on a button in the stage colour, so the ink is worked out against the
            // stage and not against the face.
            const QColor reviewInk = shell::readableTextOn(stage);
            QVERIFY(shell::contrastRatio(reviewInk, stage) >= 4.5);
            QCOMPARE(
                review->icon().pixmap(20, 20).toImage(), kitPicture(shell::KitIcon::chart, reviewInk, 20));
            QCOMPARE(
                share->icon().pixmap(20, 20).toImage(), kitPicture(shell::KitIcon::share, Qt::white, 20));
        }
        // Sweeps the whole screen, so signs without a check of their own above are covered too. On
        // failure the message lists the characters found, parted by a bar.
        QVERIFY2(tarvex::test::shownPictureCharacters(*screen).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*screen).join(QLatin1Char('|'))));
    }

    // Opened from a module page there is no session: review says so for 2 s, back closes the page.
    void withoutASessionReviewSaysSoAndBackCloses()
    {
        CertificateHost host;
        AcademyCertificateScreen* screen = openAcademyCertificate(*host.nav, olympicGrouper(), host.actions);
        QTest::mouseClick(
            screen->findChild<QPushButton*>(QStringLiteral("certificate_review")), Qt::LeftButton);
        QCOMPARE(host.snack(), QStringLiteral("Session review data not available"));
        QVERIFY(!host.reviewed);
        QTest::mouseClick(
            screen->findChild<QPushButton*>(QStringLiteral("certificate_back")), Qt::LeftButton);
        // Closing may need some turns of the event loop, so the depth is waited for. The 1 is the
        // empty page pushed by CertificateHost.
        QVERIFY(tarvex::test::waitUntil([&] { return host.nav->depth() == 1; }));
        QCOMPARE(host.nav->depth(), 1);
    }

    // Enumerations travel through the table as int; the test casts the type and the event back and
    // compares the mode and the target as numbers.
    void reviewFollowsTheCertificatesChallenge_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("sessionId");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("target");
        QTest::newRow("Zirav Ov champion") << int(TXTrainerCertificateType::catchMeOlympicCompletion)
                                           << int(training::EventType::airPistol10m) << "s-17"
                                           << "Zirav Ov - Champion" << int(training::MatchMode::catchMe)
                                           << int(training::TargetType::airPistol);
        QTest::newRow("DI Vedevu rifle") << int(TXTrainerCertificateType::txSpreadOlympicCompletion)
                                         << int(training::EventType::airRifle10m) << "s-18"
                                         << "DI Vedevu - Champion" << int(training::MatchMode::txSpread)
                                         << int(training::TargetType::airRifle);
        // The empty id sends this row into the branch that expects a newly made session id.
        QTest::newRow("VE Divodavodo 50 m, no id")
            << int(TXTrainerCertificateType::olympicCompletion) << int(training::EventType::rifleProne50m)
            << ""
            << "VE Divodavodo - Champion" << int(training::MatchMode::txAcademy)
            << int(training::TargetType::airRifle);
    }

    void reviewFollowsTheCertificatesChallenge()
    {
        QFETCH(int, type);
        QFETCH(int, event);
        QFETCH(QString, sessionId);
        TXTrainerCertificate certificate = olympicGrouper();
        certificate.certificateType = static_cast<TXTrainerCertificateType>(type);
        certificate.eventType = static_cast<training::EventType>(event);
        CertificateHost host;
        AcademyCertificateSession session = sessionWith(3);
        session.sessionId = sessionId;
        // Built directly, so that both the session and the host's recording reports can be handed
        // in.
        auto* screen = new AcademyCertificateScreen(certificate, {}, session, host.actions, host.reports);
        host.nav->push(screen);
        QTest::mouseClick(
            screen->findChild<QPushButton*>(QStringLiteral("certificate_review")), Qt::LeftButton);
        // A failed check leaves the test here, so the lines below can read the optional without
        // testing it again.
        QVERIFY(host.reviewed.has_value());
        QTEST(host.reviewed->modeLabel, "label");
        QFETCH(int, mode);
        QFETCH(int, target);
        QCOMPARE(int(host.reviewed->matchMode), mode);
        QCOMPARE(int(host.reviewed->targetType), target);
        QCOMPARE(host.reviewed->series.first().shots.size(), 3);
        // The request carries the 3 shots of the session yet expects 60, so the expected number
        // does not follow the shots present.
        QCOMPARE(host.reviewed->expectedShots, 60);
        if (sessionId.isEmpty()) {
            // Text that is not a well-formed id parses to a null one, so this accepts a new id
            // without knowing its value.
            QVERIFY(!QUuid::fromString(host.reviewed->sessionId).isNull());
        } else {
            QCOMPARE(host.reviewed->sessionId, sessionId);
        }
    }

    // A session whose shot list is empty reviews nothing.
    void anEmptySessionReviewsNothing()
    {
        CertificateHost host;
        // One series without shots is not an empty series list, so looking only for a missing
        // series would let this session through.
        auto* screen
            = new AcademyCertificateScreen(olympicGrouper(), {}, sessionWith(0), host.actions, host.reports);
        host.nav->push(screen);
        // The request is empty already, and the click then ends in the same message as a screen
        // opened without a session.
        QVERIFY(!screen->reviewRequest());
        QTest::mouseClick(
            screen->findChild<QPushButton*>(QStringLiteral("certificate_review")), Qt::LeftButton);
        QCOMPARE(host.snack(), QStringLiteral("Session review data not available"));
        QVERIFY(!host.reviewed);
    }

    // The compact card shows its subtitle only when it is not blank.
    void theCompactSubtitleNeedsText_data()
    {
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("shown");
        QTest::newRow("name") << " Asha " << true;
        QTest::newRow("blank") << "   " << false;
    }

    void theCompactSubtitleNeedsText()
    {
        QFETCH(QString, subtitle);
        QFETCH(bool, shown);
        CertificateCard card(olympicGrouper(), std::optional<QString>(subtitle));
        auto* line = card.findChild<QLabel*>(QStringLiteral("certificate_subtitle"));
        QCOMPARE(line != nullptr, shown);
        if (line != nullptr) {
            // " Asha " must appear with its outer spaces: blankness decides whether the line
            // exists, but the text itself is not trimmed.
            QCOMPARE(line->text(), subtitle);
        }
        // The compact card has no photo label at all, whereas the full card puts a person icon
        // there when the photo is missing.
        QVERIFY(!card.findChild<QLabel*>(QStringLiteral("certificate_photo")));
    }

    // The lane's share is off while it runs, hands one picture to the share sheet, and Done closes.
    void theLaneScreenSharesOnceAndCloses()
    {
        CertificateHost host;
        auto* screen = new SoloCertificateScreen(olympicGrouper(), QStringLiteral("Asha"), host.actions);
        host.nav->push(screen);
        auto* share = screen->findChild<QPushButton*>(QStringLiteral("solo_tx_trainer_certificate_share"));
        QVERIFY(tarvex::test::waitUntil([&] { return screen->captureArea()->isVisible(); }));
        QTest::mouseClick(share, Qt::LeftButton);
        // The button goes off within the click itself, with no turn of the event loop between. The
        // second click therefore lands on a disabled button and starts nothing.
        QVERIFY(!share->isEnabled());
        QTest::mouseClick(share, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return host.actions->shared.size() == 1; }));
        QCOMPARE(host.actions->shared.first(), match_report::academyCertificatePicturePath());
        // An image loaded from a missing or unreadable file is null, so this proves that a real
        // picture was written before it was shared.
        QVERIFY(!QImage(host.actions->shared.first()).isNull());
        // The count is read again once the button is back on, so a second share started by the
        // extra click would show up here.
        QVERIFY(tarvex::test::waitUntil([&] { return share->isEnabled(); }, 5000));
        QCOMPARE(host.actions->shared.size(), 1);
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("solo_tx_trainer_certificate_done")),
            Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return host.nav->depth() == 1; }));
    }
};

// The test class is declared in a source file, so the moc output has to be included after it, in
// this same file.
TARVEX_TEST_MAIN(tst_AcademyCertificateScreen)
#include "tst_academy_certificate_screen.moc"
