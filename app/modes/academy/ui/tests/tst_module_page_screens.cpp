/*
 * Opens the Academy's three module pages in a real window and compares their labels, painted signs
 * and geometry with what a player should see. The slots that need data follow one order: register
 * the fixture's database helper, register the mode services, store the records, create the page
 * and wait until it has loaded. The page reads its records when it is made, so anything stored
 * later would be missed. Services and database are reached through one shared test registry, which
 * is emptied after every run.
 */
#include "modes/academy/certificate_texts.h"
#include "modes/academy/ui/academy_certificate_screen.h"
#include "modes/academy/ui/catch_me_page.h"
#include "modes/academy/ui/certificate_card.h"
#include "modes/academy/ui/module_stage_card_view.h"
#include "modes/academy/ui/tests/academy_ui_fixture.h"
#include "modes/academy/ui/tx_challenger_page.h"
#include "modes/academy/ui/tx_spread_page.h"
#include "modes/challenges/catch_me/catch_me_desktop.h"
#include "modes/challenges/catch_me/catch_me_service.h"
#include "modes/challenges/challenge_stage_colour.h"
#include "modes/challenges/spread_trainer/tx_challenge_desktop.h"
#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "modes/mode_registration.h"
#include "shell/readable_ink.h"
#include "shell/service_locator.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::academy;
using tarvex::academy::test::AcademyHome;
using training::EventType;

namespace
{

// The pages get this fixed time as their clock, so texts such as "2 months ago" do not change with
// the day the tests run.
const QDateTime kClock(QDate(2026, 6, 15), QTime(12, 0));

// A shown window with a navigator and one page already on it, so that a page pushed by a test has
// something to go back to. The navigator is a child of the window and is deleted with it.
struct PageWindow {
    QWidget window;
    shell::Navigator* navigator;
    QWidget* opener = new QWidget;

    PageWindow()
    {
        window.resize(1000, 900);
        navigator = new shell::Navigator(&window);
        // No layout holds the navigator, so it does not follow the window: a test that resizes the
        // window must set this geometry again.
        navigator->setGeometry(window.rect());
        navigator->push(opener);
        window.show();
    }
};

// Gives "<absent>" for a missing label or a null root, which keeps it apart from a label that is
// there but empty, such as one showing a picture.
QString labelOf(QWidget* root, const QString& name)
{
    auto* label = root ? root->findChild<QLabel*>(name) : nullptr;
    return label ? label->text() : QStringLiteral("<absent>");
}

// The picture the label of that name shows, a null one when it shows text or is absent.
QImage signOf(QWidget* root, const QString& name)
{
    // A QLabel holds either text or a picture, so an empty text is asked for before the picture is
    // taken.
    auto* label = root ? root->findChild<QLabel*>(name) : nullptr;
    return label != nullptr && label->text().isEmpty() ? label->pixmap().toImage() : QImage();
}

// The reference picture for signOf(). The images are compared whole, so the side has to be the one
// the page used; where a test does not fix it, it reads the width off the label's own pixmap.
QImage painted(shell::KitIcon sign, const QColor& ink, int side)
{
    return shell::kitIcon(sign, ink, side).pixmap(side, side).toImage();
}

// A certificate ready to be stored. Its id is computed from the player, event, type, stage and
// time it carries, so a test can later recognise the very record a page opened.
modes::TXTrainerCertificate certificateOf(modes::TXTrainerCertificateType type, modes::TXTrainerStage stage,
    const QDateTime& at, const QString& player)
{
    modes::TXTrainerCertificate certificate;
    certificate.playerId = player;
    certificate.eventType = EventType::airRifle10m;
    certificate.certificateType = type;
    certificate.stage = stage;
    certificate.achievementDate = at;
    certificate.id
        = modes::trainerCertificateId(player, certificate.eventType, type, stage, at.toMSecsSinceEpoch());
    return certificate;
}

// The desktop's service of a challenge, as the registry keeps it.
template <typename Service> std::shared_ptr<Service> registered()
{
    // Only useful after registerModeServices() has run on the same registry.
    return tarvex::test::registry().lookup<Service>();
}

} // namespace

class tst_ModulePageScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // Qt Test calls this after every slot and every data row. The registered helper belongs to
        // an AcademyHome that was local to the run and is gone by now, so the entry must not reach
        // the next run.
        tarvex::test::registry().reset();
    }

    // Without a database the services are missing: each page shows its own failure and "Go Back"
    // returns to the page below.
    void aPageThatCannotLoadShowsItsError_data()
    {
        // The key picks the page class in the slot below, and the error is compared word for word.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("error");
        QTest::newRow("VE Divodavodo") << "challenger"
                                       << "Failed to load VE Divodavodo progress";
        QTest::newRow("DI Vedevu") << "spread"
                                   << "Failed to load DI Vedevu progress";
        QTest::newRow("Zirav Ov") << "catchMe"
                                  << "Failed to load Zirav Ov progress";
    }
    void aPageThatCannotLoadShowsItsError()
    {
        QFETCH(QString, key);
        QFETCH(QString, error);
        // Declared before the window and therefore destroyed after it: the pages go first, while
        // the player's home still exists. The other slots keep the same order.
        AcademyHome h;
        PageWindow w;
        // The casts give the arms of the conditional one type, as sibling page classes have none
        // in common. Each page gets a null service, which is what makes its load fail.
        ModulePageFrame* page = key == QLatin1String("challenger")
            ? static_cast<ModulePageFrame*>(new TxChallengerPage(h.player, nullptr))
            : key == QLatin1String("spread")
            ? static_cast<ModulePageFrame*>(new TxSpreadPage(h.player, nullptr))
            : new CatchMePage(h.player, nullptr);
        w.navigator->push(page);
        // Loading may finish after the push, so every check on the content waits for this first.
        QVERIFY(tarvex::test::waitUntil([&] { return !page->isLoading(); }));
        QCOMPARE(page->errorText(), error);
        // The error replaces the content: no stage card may stand beside it.
        QVERIFY(!page->findChild<ModuleStageCardView*>());
        // Over the error the kit's painted warning sign in red, not a warning character.
        QCOMPARE(signOf(page, QStringLiteral("academyModuleErrorSign")),
            painted(shell::KitIcon::warning, QColor(0xE5, 0x53, 0x4B), 56));
        QVERIFY2(tarvex::test::shownPictureCharacters(*page).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*page).join(QLatin1Char('|'))));
        QTest::mouseClick(
            page->findChild<QPushButton*>(QStringLiteral("academyModuleGoBack")), Qt::LeftButton);
        // The way back is waited for, as the page below need not be on top as soon as the click
        // returns.
        QVERIFY(tarvex::test::waitUntil([&] { return w.navigator->top() == w.opener; }));
    }

    // The VE Divodavodo page lists the event's certificates of all three modules, newest first,
    // a tap opens that certificate full screen.
    void theAchievementsListEveryModulesCertificates()
    {
        AcademyHome h;
        // The shared pointer gets a deleter that does nothing because the helper is a member of
        // the local fixture; an ordinary one would delete it a second time.
        tarvex::test::registry().registerInstance<storage::DatabaseHelper>(
            std::shared_ptr<storage::DatabaseHelper>(&h.helper, [](storage::DatabaseHelper*) {}));
        modes::registerModeServices(tarvex::test::registry());
        // Stored oldest first, the reverse of the order expected on the page, so a list that
        // merely kept the order of storing would fail. Both types come from the other two modules,
        // although the page opened is the VE Divodavodo one.
        const QList<modes::TXTrainerCertificate> stored {
            certificateOf(modes::TXTrainerCertificateType::catchMeStageCompletion,
                modes::TXTrainerStage::beginner, QDateTime(QDate(2026, 3, 5), QTime(9, 0)), h.player.id),
            certificateOf(modes::TXTrainerCertificateType::txSpreadChampionUnlock,
                modes::TXTrainerStage::champion, QDateTime(QDate(2026, 4, 1), QTime(9, 0)), h.player.id),
        };
        for (const modes::TXTrainerCertificate& certificate : stored) {
            // Blocks until the record is written. The page starts loading in its constructor, so
            // the inserts have to be complete before it is created.
            QCoro::waitFor(h.helper.insertTrainerCertificate(modes::certificateToMap(certificate)));
        }
        PageWindow w;
        auto* page
            = new TxChallengerPage(h.player, registered<modes::TXTrainerService>(), [] { return kClock; });
        w.navigator->push(page);
        QVERIFY(tarvex::test::waitUntil([&] { return !page->isLoading(); }));
        QCOMPARE(page->errorText(), QString());
        QCOMPARE(labelOf(page, QStringLiteral("academyAchievementsCount")), QStringLiteral("2 Certificates"));
        // Asked first because the next comparison takes its size from the label: a missing picture
        // has width 0, and two null images would count as equal.
        QVERIFY(!signOf(page, QStringLiteral("academyAchievementsCountSign")).isNull());
        QCOMPARE(signOf(page, QStringLiteral("academyAchievementsCountSign")),
            painted(shell::KitIcon::trophy, QColor(0xF5, 0xA6, 0x23),
                page->findChild<QLabel*>(QStringLiteral("academyAchievementsCountSign"))->pixmap().width()));
        // The cards are children of one row and are taken in the order they were added to it,
        // which is the order on the page.
        const QList<QPushButton*> rows
            = page->findChildren<QPushButton*>(QStringLiteral("academyCertificateRow"));
        QCOMPARE(rows.size(), 2);
        // Newest first: each card's type icon, stage in capitals, type label, title and date.
        const QStringList cardLines = { QStringLiteral("academyCertificateIcon"),
            QStringLiteral("academyCertificateStage"), QStringLiteral("academyCertificateType"),
            QStringLiteral("academyCertificateTitle"), QStringLiteral("academyCertificateDate") };
        // An icon label that shows a picture contributes an empty text, a missing one "<absent>",
        // so the list also tells whether the icon is there.
        const auto linesOf = [&](QWidget* card) {
            QStringList texts;
            for (const QString& name : cardLines) {
                texts.append(labelOf(card, name));
            }
            return texts;
        };
        // The type icon is the kit's sign in the stage colour: the champion's stars, the beginner's ball.
        QCOMPARE(signOf(rows.at(0), QStringLiteral("academyCertificateIcon")),
            painted(shell::KitIcon::stars, modes::challengeStageColour(3), 22));
        // Page order and storing order run opposite ways: row 1 is the March certificate,
        // stored.at(0).
        QCOMPARE(signOf(rows.at(1), QStringLiteral("academyCertificateIcon")),
            painted(certificateSign(certificateIcon(stored.at(0).certificateType)),
                modes::challengeStageColour(0), 22));
        QVERIFY2(tarvex::test::shownPictureCharacters(*page).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*page).join(QLatin1Char('|'))));
        QCOMPARE(linesOf(rows.at(0)),
            (QStringList { QString(), QStringLiteral("CHAMPION"), QStringLiteral("DI Vedevu Champion"),
                QStringLiteral("DI VEDEVU: CHAMPION UNLOCKED"), QStringLiteral("Apr 1, 2026  \u203A") }));
        // mid(1, 2) leaves out the icon and keeps stage and type; title and date follow
        // separately.
        QCOMPARE(linesOf(rows.at(1)).mid(1, 2),
            (QStringList { QStringLiteral("BEGINNER"), certificateTypeLabel(stored.at(0).certificateType) }));
        QCOMPARE(
            labelOf(rows.at(1), QStringLiteral("academyCertificateTitle")), certificateTitle(stored.at(0)));
        QCOMPARE(labelOf(rows.at(1), QStringLiteral("academyCertificateDate")),
            QStringLiteral("Mar 5, 2026  \u203A"));
        // The second card is tapped rather than the first, so a page that opened the newest
        // certificate for every card would fail on the id. The screen is expected on top without
        // waiting.
        QTest::mouseClick(rows.at(1), Qt::LeftButton);
        auto* opened = qobject_cast<AcademyCertificateScreen*>(w.navigator->top());
        QVERIFY(opened != nullptr);
        QCOMPARE(opened->certificate().id, stored.at(0).id);
    }

    void theModulePagesDrawTheKitsSigns_data()
    {
        // Sign and title are what each page gives its header, down to the two spaces before "PRO",
        // and both are compared exactly.
        QTest::addColumn<QString>("key");
        QTest::addColumn<shell::KitIcon>("header");
        QTest::addColumn<QString>("title");
        QTest::newRow("VE Divodavodo") << "challenger" << shell::KitIcon::psychology << "VE Divodavodo  PRO";
        QTest::newRow("DI Vedevu") << "spread" << shell::KitIcon::targetCross << "DI Vedevu  PRO";
        QTest::newRow("Zirav Ov") << "catchMe" << shell::KitIcon::lightning << "Zirav Ov If You Can  PRO";
    }

    // A fresh shooter's page: the header's module sign in the Academy's amber before the bare title,
    // the open first stage's play sign and the locked stages' padlocks in their colours, the champion
    // criteria ticked and Zirav Ov's target flag and virtual shots signed, all the kit's painted
    // signs: no picture character is left on the page.
    void theModulePagesDrawTheKitsSigns()
    {
        QFETCH(QString, key);
        QFETCH(shell::KitIcon, header);
        QFETCH(QString, title);
        AcademyHome h;
        tarvex::test::registry().registerInstance<storage::DatabaseHelper>(
            std::shared_ptr<storage::DatabaseHelper>(&h.helper, [](storage::DatabaseHelper*) {}));
        modes::registerModeServices(tarvex::test::registry());
        PageWindow w;
        // Nothing has been stored for this player, so each page shows the state of someone who has
        // not begun: stage 0 open, the other three locked.
        ModulePageFrame* page = key == QLatin1String("challenger")
            ? static_cast<ModulePageFrame*>(
                new TxChallengerPage(h.player, registered<modes::TXTrainerService>(), [] { return kClock; }))
            : key == QLatin1String("spread") ? static_cast<ModulePageFrame*>(
                  new TxSpreadPage(h.player, registered<modes::TXSpreadService>(), [] { return kClock; }))
                                             : new CatchMePage(h.player, registered<modes::CatchMeService>());
        w.navigator->push(page);
        QVERIFY(tarvex::test::waitUntil([&] { return !page->isLoading(); }));
        QCOMPARE(page->errorText(), QString());
        QCOMPARE(labelOf(page, QStringLiteral("academyModuleHeader")), title);
        auto* headerSign = page->findChild<QLabel*>(QStringLiteral("academyModuleHeaderSign"));
        QVERIFY(headerSign != nullptr && headerSign->isVisible());
        const int side = headerSign->pixmap().width();
        // A lower bound on the size keeps the comparison below from passing on two empty images.
        QVERIFY(side >= 20);
        QCOMPARE(headerSign->pixmap().toImage(), painted(header, QColor(0xF5, 0xA6, 0x23), side));
        const QList<ModuleStageCardView*> cards = page->findChildren<ModuleStageCardView*>();
        QCOMPARE(cards.size(), 4);
        for (int position = 0; position < 4; ++position) {
            // Cards are found by the position in their name, 0 for the first stage up to 3 for the
            // champion, so the check does not depend on the order of the children.
            QWidget* card
                = page->findChild<ModuleStageCardView*>(QStringLiteral("academyStageCard_%1").arg(position));
            QVERIFY(card != nullptr);
            const bool open = position == 0;
            // An open stage has its own colour, a locked one a common grey, and each must reach a
            // contrast of 4.5 against the page's background.
            const QColor colour = open ? modes::challengeStageColour(0) : QColor(0x8B, 0x94, 0x9E);
            QVERIFY(shell::contrastRatio(colour, shell::palette::background) >= 4.5);
            if (key == QLatin1String("catchMe")) {
                // The Zirav Ov cards have a separate lock label: at position 0 its picture must be
                // missing, at 1 to 3 it must be there. The other two pages use one icon label that
                // switches between play and padlock.
                QCOMPARE(signOf(card, QStringLiteral("academyStageLock")).isNull(), open);
                QCOMPARE(labelOf(card, QStringLiteral("academyLevelTarget"))
                             .startsWith(QStringLiteral("Target: ")),
                    true);
                QVERIFY(!signOf(card, QStringLiteral("academyLevelTargetSign")).isNull());
                QVERIFY(!signOf(card, QStringLiteral("academyLevelVirtualSign")).isNull());
            } else {
                QCOMPARE(signOf(card, QStringLiteral("academyStageIcon")),
                    painted(open ? shell::KitIcon::play : shell::KitIcon::lock, colour, 26));
            }
        }
        if (key == QLatin1String("catchMe")) {
            QWidget* first = page->findChild<ModuleStageCardView*>(QStringLiteral("academyStageCard_0"));
            // The flag's size is read from the label, so this checks its shape and ink and leaves
            // the size to the page.
            const int flag
                = first->findChild<QLabel*>(QStringLiteral("academyLevelTargetSign"))->pixmap().width();
            QCOMPARE(signOf(first, QStringLiteral("academyLevelTargetSign")),
                painted(shell::KitIcon::flag, shell::palette::text, flag));
        }
        if (key == QLatin1String("challenger")) {
            QWidget* champion = page->findChild<ModuleStageCardView*>(QStringLiteral("academyStageCard_3"));
            // The champion's card lists two criteria, each with its own sign; the first one's
            // picture is compared.
            const QList<QLabel*> ticks
                = champion->findChildren<QLabel*>(QStringLiteral("academyStageRequirementSign"));
            QCOMPARE(ticks.size(), 2);
            const int tick = ticks.first()->pixmap().width();
            QCOMPARE(ticks.first()->pixmap().toImage(),
                painted(shell::KitIcon::check, shell::palette::text, tick));
        }
        QVERIFY2(tarvex::test::shownPictureCharacters(*page).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*page).join(QLatin1Char('|'))));
    }

    void theCertificateCardsReadWhole_data()
    {
        // A strip is a fifth of the page's height, so for a page that fills the window these sizes
        // give about 160 and 216 pixels for a card and its date.
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }

    // Under the application's style every stage's card keeps its own face: the stage, the texts and
    // the date read clearly and the date stays inside the strip.
    void theCertificateCardsReadWhole()
    {
        QFETCH(QSize, window);
        const QString previousStyle = qApp->styleSheet();
        qApp->setStyleSheet(shell::darkStyleSheet());
        // The style sheet belongs to the whole application. A failing QVERIFY leaves the slot
        // early, so the guard puts the old one back on every way out, after the window declared
        // below it is gone.
        const auto restore = qScopeGuard([&] { qApp->setStyleSheet(previousStyle); });
        AcademyHome h;
        tarvex::test::registry().registerInstance<storage::DatabaseHelper>(
            std::shared_ptr<storage::DatabaseHelper>(&h.helper, [](storage::DatabaseHelper*) {}));
        modes::registerModeServices(tarvex::test::registry());
        const QList<modes::TXTrainerStage> stages { modes::TXTrainerStage::beginner,
            modes::TXTrainerStage::amateur, modes::TXTrainerStage::pro, modes::TXTrainerStage::champion };
        // One certificate for each stage, dated 20 to 23 December, so every stage colour is drawn
        // once.
        for (qsizetype i = 0; i < stages.size(); ++i) {
            QCoro::waitFor(h.helper.insertTrainerCertificate(modes::certificateToMap(
                certificateOf(modes::TXTrainerCertificateType::txSpreadStageCompletion, stages.at(i),
                    QDateTime(QDate(2026, 12, 20 + int(i)), QTime(9, 0)), h.player.id))));
        }
        PageWindow w;
        // Replaces the size PageWindow chose. The navigator is resized by hand with it, before the
        // page is pushed.
        w.window.resize(window);
        w.navigator->setGeometry(w.window.rect());
        auto* page
            = new TxChallengerPage(h.player, registered<modes::TXTrainerService>(), [] { return kClock; });
        w.navigator->push(page);
        QVERIFY(tarvex::test::waitUntil([&] { return !page->isLoading(); }));
        auto* strip = page->findChild<QScrollArea*>(QStringLiteral("academyAchievementsStrip"));
        QVERIFY(strip);
        const QList<QPushButton*> cards
            = page->findChildren<QPushButton*>(QStringLiteral("academyCertificateRow"));
        QCOMPARE(cards.size(), stages.size());
        // Positions and sizes mean nothing until the layouts have run, so the measuring waits for
        // a visible card with a height.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return cards.first()->isVisible() && cards.first()->height() > 0; }));
        for (QPushButton* card : cards) {
            for (const QString& name :
                { QStringLiteral("academyCertificateStage"), QStringLiteral("academyCertificateType"),
                    QStringLiteral("academyCertificateTitle"), QStringLiteral("academyCertificateDate") }) {
                auto* label = card->findChild<QLabel*>(name);
                QVERIFY(label);
                // The label is a direct child of the card, so its geometry is already in the
                // card's coordinates. The contrast is taken from what is drawn there, which
                // includes the effect of the application's style.
                const double contrast = tarvex::test::drawnContrastWithin(*card, label->geometry());
                QVERIFY2(contrast >= 4.5,
                    qPrintable(label->text() + QStringLiteral(": ") + QString::number(contrast)));
            }
            auto* date = card->findChild<QLabel*>(QStringLiteral("academyCertificateDate"));
            // Only the vertical position counts. Both rectangles are reduced to one pixel in
            // width, so a card scrolled out sideways does not fail. In a viewport 158 high, a date
            // 20 high at top 130 stays whole, while at top 145 the intersection keeps 13 rows and
            // differs.
            const QRect inStrip(date->mapTo(strip->viewport(), QPoint(0, 0)), date->size());
            QVERIFY2(QRect(QPoint(0, inStrip.top()), QSize(1, inStrip.height()))
                         .intersected(QRect(QPoint(0, 0), QSize(1, strip->viewport()->height())))
                    == QRect(QPoint(0, inStrip.top()), QSize(1, inStrip.height())),
                qPrintable(QStringLiteral("date %1-%2 in a strip %3 high")
                               .arg(inStrip.top())
                               .arg(inStrip.bottom())
                               .arg(strip->viewport()->height())));
            // Being inside the strip is not enough: a label squeezed below its preferred height
            // would cut its own text.
            QVERIFY(date->height() >= date->sizeHint().height());
        }
    }

    // The DI Vedevu page's statistics and a best dated by the page's clock.
    void theDiVedevuPageShowsItsStatistics()
    {
        AcademyHome h;
        tarvex::test::registry().registerInstance<storage::DatabaseHelper>(
            std::shared_ptr<storage::DatabaseHelper>(&h.helper, [](storage::DatabaseHelper*) {}));
        modes::registerModeServices(tarvex::test::registry());
        // Three wins in 7 sessions are 42.86 %, shown as 43%. The current streak of 1 equals the
        // best one, which brings the "at your personal best" line, and 75 days before 15 June is 1
        // April, two whole months back.
        modes::TXSpreadProgress progress = modes::newSpreadProgress(EventType::airRifle10m, h.player.id);
        progress.totalSessions = 7;
        progress.totalWins = 3;
        progress.currentStreak = 1;
        progress.bestStreakPerStage[0] = 1;
        progress.bestStreakDates[0] = kClock.addDays(-75);
        QCoro::waitFor(h.helper.insertSpreadProgress(progress.toMap()));
        PageWindow w;
        auto* page = new TxSpreadPage(h.player, registered<modes::TXSpreadService>(), [] { return kClock; });
        w.navigator->push(page);
        QVERIFY(tarvex::test::waitUntil([&] { return !page->isLoading(); }));
        QCOMPARE(labelOf(page, QStringLiteral("academySpreadMatches")), QStringLiteral("7"));
        QCOMPARE(labelOf(page, QStringLiteral("academySpreadWins")), QStringLiteral("3"));
        QCOMPARE(labelOf(page, QStringLiteral("academySpreadWinRate")), QStringLiteral("43%"));
        // The statistics heading and the personal best lead with the kit's trophy in amber.
        QCOMPARE(labelOf(page, QStringLiteral("academySpreadStatistics")), QStringLiteral("Statistics"));
        const QColor amber(0xF5, 0xA6, 0x23);
        for (const QString& name :
            { QStringLiteral("academySpreadStatisticsSign"), QStringLiteral("academyPersonalBestSign") }) {
            auto* sign = page->findChild<QLabel*>(name);
            // The sign must be visible as well as present, since findChild() also returns hidden
            // labels.
            QVERIFY2(sign != nullptr && sign->isVisible(), qPrintable(name));
            QCOMPARE(
                sign->pixmap().toImage(), painted(shell::KitIcon::trophy, amber, sign->pixmap().width()));
        }
        // Index 0 of the streak arrays belongs to the first stage, so the best set above appears
        // on card 0.
        QWidget* beginner = page->findChild<ModuleStageCardView*>(QStringLiteral("academyStageCard_0"));
        QCOMPARE(labelOf(beginner, QStringLiteral("academyStageRequirement")),
            QStringLiteral("Max spread: 15mm | 6/6 series to pass"));
        QCOMPARE(
            labelOf(beginner, QStringLiteral("academyPersonalBestDate")), QStringLiteral("2 months ago"));
        QCOMPARE(labelOf(beginner, QStringLiteral("academyPersonalBestMotivation")),
            QStringLiteral("You're at your personal best!"));
    }
};

TARVEX_TEST_MAIN(tst_ModulePageScreens)
#include "tst_module_page_screens.moc"
