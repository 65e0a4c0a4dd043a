/*
 * Opens the Academy hub in a navigator window and checks its tile grid, the detail dialog of a
 * mode and the guided tour. AcademyHome supplies the player and the stored record, while HubWindow
 * supplies the window, the navigator and the services shared with the hub. The tour source has to
 * be set on those services before the hub is built and pushed. The grid and the tour are waited
 * for before they are read, because they settle through the event loop.
 */
#include "modes/academy/academy_stats_loader.h"
#include "modes/academy/ui/academy_dialog_frame.h"
#include "modes/academy/ui/academy_hub_page.h"
#include "modes/academy/ui/academy_mode_detail.h"
#include "modes/academy/ui/academy_mode_grid.h"
#include "modes/academy/ui/academy_tour_dialog.h"
#include "modes/academy/ui/academy_tour_page_card.h"
#include "modes/academy/ui/tests/academy_ui_fixture.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::academy;
using tarvex::academy::test::AcademyHome;

namespace
{

// Tests declare it after AcademyHome, so the window and its pages are destroyed while the home
// still exists. The services are shared by pointer with the hub.
struct HubWindow {
    QWidget window;
    // Created in the constructor body as a child of the window, which owns and deletes it.
    shell::Navigator* navigator;
    AcademyUiServicesPtr services = std::make_shared<AcademyUiServices>();

    explicit HubWindow(QSize size = QSize(1200, 800))
    {
        // The stats loader is the same for all tests here; the tour source is left to the test,
        // since it comes from its home.
        services->stats = std::make_shared<AcademyStatsLoader>();
        window.resize(size);
        navigator = new shell::Navigator(&window);
        // No layout holds the navigator, so it takes the window's size just once. This has to
        // follow the resize, or it would keep the size from before.
        navigator->setGeometry(window.rect());
        window.show();
    }

    // The hub's tour, once it shows.
    AcademyTourDialog* openTour(AcademyHubPage* hub)
    {
        hub->openTour();
        AcademyTourDialog* tour = nullptr;
        // Each poll searches again and keeps what it found, so the pointer stays null when the
        // wait runs out. Callers check for null before using the tour.
        tarvex::test::waitUntil([&] { return (tour = navigator->top()->findChild<AcademyTourDialog*>()) != nullptr; });
        return tour;
    }
};

// Gives the first visible child of that type and name, or null. A plain findChild could return a
// hidden widget with the same name, and a click on that would prove nothing.
template <typename T> T* shown(QWidget& root, const QString& name)
{
    for (T* child : root.findChildren<T*>(name)) {
        if (child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

class tst_AcademyHubPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The player's event is a 25 m one, which the modes do not serve. Tiles then keep their place
    // in the grid but carry the badge and the 10 m notice, and clicking one must leave the hub on
    // top.
    void aTwentyFiveMetrePlayerSeesEveryModeComingSoon()
    {
        AcademyHome h({}, training::EventType::centreFire25m);
        HubWindow w;
        w.services->tour = h.tourSource();
        auto* hub = new AcademyHubPage(w.services, h.player);
        w.navigator->push(hub);
        // The default window is 1200 wide, which gives four columns. Waiting for them makes sure
        // the grid is laid out before its tiles are read or clicked.
        QVERIFY(tarvex::test::waitUntil([&] { return hub->grid()->columnCount() == 4; }));
        for (QLabel* badge : hub->grid()->findChildren<QLabel*>(QStringLiteral("academyTileBadge"))) {
            QCOMPARE(badge->text(), QStringLiteral("COMING SOON"));
        }
        for (QLabel* text : hub->grid()->findChildren<QLabel*>(QStringLiteral("academyTileDescription"))) {
            QCOMPARE(text->text(), QStringLiteral("Currently available for 10m Air Rifle & Air Pistol only"));
        }
        QWidget* tile = hub->grid()->tile(QStringLiteral("shadowMatch"));
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(10, tile->height() - 10));
        // Nothing is meant to happen, so there is no condition to wait for. The short spin gives a
        // page opened by mistake the time to appear.
        tarvex::test::spinFor(30);
        QCOMPARE(w.navigator->top(), hub);
    }

    // Both windows are expected to give four columns, so the same texts are measured at two tile
    // widths.
    void everyTileShowsItsTextsWholeOrCutWithAnEllipsis_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }

    // Under the application's style no tile's title or description is clipped: each is whole, or
    // kept to its lines with an ellipsis and the whole text in the tooltip.
    void everyTileShowsItsTextsWholeOrCutWithAnEllipsis()
    {
        QFETCH(QSize, window);
        const QString previousStyle = qApp->styleSheet();
        qApp->setStyleSheet(shell::darkStyleSheet());
        // The style belongs to the whole application and would reach later tests. The guard puts
        // the old one back even when a failed check leaves the test early.
        const auto restore = qScopeGuard([&] { qApp->setStyleSheet(previousStyle); });
        AcademyHome h;
        HubWindow w(window);
        w.services->tour = h.tourSource();
        auto* hub = new AcademyHubPage(w.services, h.player);
        w.navigator->push(hub);
        QVERIFY(tarvex::test::waitUntil([&] { return hub->grid()->columnCount() == 4; }));
        // The column count can be right before the labels have their final size, so pending layout
        // work gets a little more time before anything is measured.
        tarvex::test::spinFor(30);
        const QList<AcademyModeEntry> entries
            = academyModeEntries(training::EventType::airRifle10m, AcademyHost::desktop);
        QCOMPARE(entries.size(), 8);
        for (const AcademyModeEntry& entry : entries) {
            QWidget* tile = hub->grid()->tile(entry.key);
            QVERIFY(tile);
            const QList<std::pair<QString, QString>> texts { { QStringLiteral("academyTileTitle"),
                                                                 entry.title },
                { QStringLiteral("academyTileDescription"), entry.description } };
            for (const auto& [name, whole] : texts) {
                auto* label = tile->findChild<QLabel*>(name);
                QVERIFY(label);
                const QFontMetrics metrics(label->font());
                // Wraps the present text at the label's own width in a box too tall to matter,
                // which gives the height it really needs. The width is compared as well, because a
                // single word longer than the line cannot wrap and would stick out.
                const QRect needed = metrics.boundingRect(
                    QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, label->text());
                QVERIFY2(needed.height() <= label->height() && needed.width() <= label->width(),
                    qPrintable(entry.title + QStringLiteral(": ") + label->text() + QStringLiteral(" needs ")
                        + QString::number(needed.height()) + QStringLiteral(" of ")
                        + QString::number(label->height())));
                // Line breaks placed in the label become spaces again, so that the text can be
                // compared with the entry's.
                const QString shown = QString(label->text()).replace(QLatin1Char('\n'), QLatin1Char(' '));
                if (shown != whole) {
                    // A text that differs from the entry must have been cut, so it has to end in
                    // the single ellipsis character.
                    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(label->text()));
                    // Only the first word is compared: "Aim and hold…" loses its last character,
                    // is trimmed, and "Aim" must then begin the whole text.
                    QVERIFY(whole.startsWith(shown.chopped(1).trimmed().section(QLatin1Char(' '), 0, 1)));
                    QCOMPARE(label->toolTip(), whole);
                }
            }
        }
    }

    void aKeyWithoutATourPageShowsTheIntroWithoutAnOpenAction()
    {
        AcademyHome h;
        HubWindow w;
        w.services->tour = h.tourSource();
        auto* hub = new AcademyHubPage(w.services, h.player);
        w.navigator->push(hub);
        // Waits for the coroutine and takes the player record it gives back. The last check reads
        // the key there, so even a mode unknown to the tour is recorded as seen.
        const players::Player stored
            = QCoro::waitFor(showAcademyModeDetail(hub, w.services, h.player, QStringLiteral("unknownMode")));
        AcademyDialogFrame* frame = shown<AcademyDialogFrame>(w.window, QStringLiteral("academyModeDetail"));
        QVERIFY(frame);
        auto* card = frame->findChild<AcademyTourPageCard*>();
        QVERIFY(card);
        QCOMPARE(card->page().key, QStringLiteral("intro"));
        // The intro page belongs to no mode, so the frame has no button that would open one.
        QVERIFY(!frame->findChild<QPushButton*>(QStringLiteral("academyTourPrimary")));
        QCOMPARE(frame->panel()->width(), 1100);
        QVERIFY(stored.trainingPreferences.contains(QStringLiteral("unknownMode")));
    }

    // The position is what goTo receives and the key is what the card there must carry, so a
    // change in the tour's page order fails these rows. The two shadow modes share one sign.
    void theTourDrawsTheKitsSigns_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("key");
        QTest::addColumn<shell::KitIcon>("sign");
        QTest::newRow("VE Divodavodo") << 1 << "challenger" << shell::KitIcon::targetCross;
        QTest::newRow("DI Vedevu") << 2 << "spread" << shell::KitIcon::scatterPlot;
        QTest::newRow("Zirav Ov") << 3 << "catchMe" << shell::KitIcon::running;
        QTest::newRow("shadow match") << 4 << "shadowMatch" << shell::KitIcon::groups;
        QTest::newRow("shadow finals") << 5 << "shadowFinals" << shell::KitIcon::groups;
        QTest::newRow("championship") << 6 << "championshipSim" << shell::KitIcon::trophy;
        QTest::newRow("rank") << 7 << "rankMe" << shell::KitIcon::chart;
        QTest::newRow("TX Finals") << 8 << "txFinals" << shell::KitIcon::swords;
    }

    // Each mode page's chip leads its pressure with the mode's kit sign in the chip's light grey,
    // and the tour's close is the kit's cross: no picture character is shown on the tour.
    void theTourDrawsTheKitsSigns()
    {
        QFETCH(int, position);
        QFETCH(QString, key);
        QFETCH(shell::KitIcon, sign);
        AcademyHome h;
        HubWindow w;
        w.services->tour = h.tourSource();
        auto* hub = new AcademyHubPage(w.services, h.player);
        w.navigator->push(hub);
        AcademyTourDialog* tour = w.openTour(hub);
        QVERIFY(tour != nullptr);
        tour->goTo(position);
        AcademyTourPageCard* card = tour->currentCard();
        QVERIFY(card != nullptr);
        QCOMPARE(card->page().key, key);
        const QColor ink(0xE5, 0xE7, 0xEB);
        auto* chipSign = card->findChild<QLabel*>(QStringLiteral("academyTourChipSign"));
        QVERIFY(chipSign != nullptr && chipSign->text().isEmpty());
        // The side is read from the picture drawn, so the chip may choose its own size. The lower
        // bound also rules out an empty picture, whose width would be 0.
        const int side = chipSign->pixmap().width();
        QVERIFY(side >= 12);
        QCOMPARE(chipSign->pixmap().toImage(), shell::kitIcon(sign, ink, side).pixmap(side, side).toImage());
        // The sign has a label of its own, so the chip's text must be the subtitle alone. The
        // subtitle is optional, and the pages listed above need to have one.
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("academyTourChip"))->text(), *card->page().subtitle);
        // The close button lies outside the card, so it is searched from the window. Its parent
        // then gives the frame for the second sweep below.
        auto* close = shown<QToolButton>(w.window, QStringLiteral("academy_tour_close"));
        QVERIFY(close != nullptr && close->text().isEmpty());
        QWidget* frame = close->parentWidget();
        QCOMPARE(close->icon().pixmap(20, 20).toImage(),
            shell::kitIcon(shell::KitIcon::close, ink, 20).pixmap(20, 20).toImage());
        QVERIFY2(tarvex::test::shownPictureCharacters(*card).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*card).join(QLatin1Char('|'))));
        QVERIFY2(tarvex::test::shownPictureCharacters(*frame).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*frame).join(QLatin1Char('|'))));
    }

    void enterWithTheBoxTickedStoresTheDismissalBeforeTheModeOpens()
    {
        AcademyHome h;
        // At 900 pixels the tour's card falls to one column, which is checked below, so this test
        // also covers the narrow form.
        HubWindow w(QSize(900, 800));
        w.services->tour = h.tourSource();
        auto* hub = new AcademyHubPage(w.services, h.player);
        w.navigator->push(hub);
        AcademyTourDialog* tour = w.openTour(hub);
        QVERIFY(tour != nullptr);
        QCOMPARE(tour->currentCard()->columnCount(), 1);
        auto* box = shown<QCheckBox>(w.window, QStringLiteral("academyTourDontShowAgain"));
        QVERIFY(box);
        // Ticked before the page changes, so the choice has to survive goTo and still hold when
        // ENTER is clicked.
        box->click();
        tour->goTo(2);
        auto* enter = shown<QPushButton>(w.window, QStringLiteral("academyTourPrimary"));
        QVERIFY(enter);
        QCOMPARE(enter->text(), QStringLiteral("ENTER"));
        enter->click();
        // ENTER changes what is on top, so each poll fetches the top page and its labels afresh
        // instead of keeping pointers from before.
        QVERIFY(tarvex::test::waitUntil([&] {
            for (QLabel* label : w.navigator->top()->findChildren<QLabel*>()) {
                if (label->text() == QStringLiteral("DI Vedevu is not available yet.")) {
                    return true;
                }
            }
            return false;
        }));
        // The mode's text is already up, so the dismissal must be stored by now. The seen list
        // stays empty: entering from the tour does not count as having seen that mode's details.
        QCOMPARE(h.storedTour(), QStringLiteral("{\"tourDismissed\":true,\"modeDetailsSeen\":{}}"));
    }
};

TARVEX_TEST_MAIN(tst_AcademyHubPage)
#include "tst_academy_hub_page.moc"
