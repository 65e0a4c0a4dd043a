#include "lane_display/ui/display_main.h"
#include "modes/academy/ui/solo_academy_screen.h"
#include "modes/field_hosts/field_hosts_registration.h"
#include "modes/mode_registration.h"
#include "modes/ui/academy_mode_launcher.h"
#include "modes/ui/historical/lane/lane_chooser_frame.h"
#include "shell/app_settings_repository.h"
#include "shell/service_locator.h"
#include "shell/ui/icon_kit.h"
#include "standalone_lane_app.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/window_contrast.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdlib>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_lane_academy_layout_from_start
{

using namespace tarvex;

namespace
{

// The widget wholly inside the window, where the user sees it without scrolling.
bool insideWindow(QWidget& window, QWidget& widget)
{
    const QRect shown(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    return window.rect().contains(shown);
}

// A lane run that leaves no application settings behind for the next case's start screen.
struct LayoutLane : tarvex::test::StandaloneLaneRun {
    using StandaloneLaneRun::StandaloneLaneRun;
    ~LayoutLane()
    {
        QCoro::waitFor(
            shell::applicationSettingsRepository(tarvex::test::registry())->clearAppSettings());
    }
};

// The chooser the lane shows once it has loaded and can start, or null.
template <typename Navigator> historical::LaneChooserFrame* readyChooser(Navigator* nav)
{
    historical::LaneChooserFrame* chooser = nullptr;
    const bool ready = tarvex::test::waitUntil(
        [&] {
            chooser = qobject_cast<historical::LaneChooserFrame*>(nav->top());
            return chooser != nullptr && !chooser->isLoading() && chooser->startButton()->isEnabled();
        },
        10000);
    return ready ? chooser : nullptr;
}

// Lane display → TX ACADEMY → a saved shooter, the new player's tour skipped → the mode's
// chooser, loaded and ready to start; null when it does not come.
historical::LaneChooserFrame* openChooser(LayoutLane& lane, const QString& mode)
{
    const bool opened = lane.openLane([&lane] {
        field::installFieldModeHosts(tarvex::test::registry(), lane.views, lane.engines, lane.fieldPresenter,
            lane.laneStarts, lane.history);
    });
    lane.shooter = tarvex::test::saveLaneShooter(tarvex::test::laneShooterRecord(
        QStringLiteral("Ravi Menon"), true, training::EventType::airPistol10m));
    academy::SoloAcademyScreen* hub = opened && lane.shooter
        ? tarvex::test::openLaneAcademy(lane.app, *lane.nav, lane_display::PracticeShooter(*lane.shooter))
        : nullptr;
    QPushButton* skip = nullptr;
    if (hub == nullptr || !tarvex::test::waitUntil([&] {
            return (skip = tarvex::test::shownWindowChild<QPushButton>(
                        lane.app.window, QStringLiteral("academyTourSkipTour")))
                != nullptr;
        })) {
        return nullptr;
    }
    QTest::mouseClick(skip, Qt::LeftButton);
    if (!tarvex::test::tapAcademyCard(*hub, mode)) {
        return nullptr;
    }
    historical::LaneChooserFrame* chooser = readyChooser(lane.nav);
    tarvex::test::spinFor(200);
    return chooser;
}

// A pictograph among a text's characters (a trophy, a check mark, a chevron): drawn by a text face
// in its own colours, or not at all where the face lacks it.
bool holdsPictograph(const QString& text)
{
    for (const char32_t code : text.toUcs4()) {
        if (code >= 0x10000 || QChar::category(code) == QChar::Symbol_Other || code == U'›') {
            return true;
        }
    }
    return false;
}

// The one colour a painted sign is inked in: that of its most opaque pixel, which every well-inked
// pixel shares but for the last bit of a blend; invalid when it has none or several.
QColor signInk(const QLabel& sign)
{
    const QImage image = sign.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QRgb ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ink = qAlpha(image.pixel(x, y)) > qAlpha(ink) ? image.pixel(x, y) : ink;
        }
    }
    if (qAlpha(ink) < 128) {
        return {};
    }
    const auto near = [](int a, int b) { return std::abs(a - b) <= 3; };
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) >= 128
                && !(near(qRed(pixel), qRed(ink)) && near(qGreen(pixel), qGreen(ink))
                    && near(qBlue(pixel), qBlue(ink)))) {
                return {};
            }
        }
    }
    return QColor(ink).toRgb();
}

// The painted signs of a row, left to right.
QList<QLabel*> rowSigns(QWidget& row)
{
    QList<QLabel*> signs;
    for (QLabel* label : row.findChildren<QLabel*>(QStringLiteral("laneChooserSign"))) {
        if (label->isVisible()) {
            signs.append(label);
        }
    }
    std::sort(signs.begin(), signs.end(), [&row](QLabel* left, QLabel* right) {
        return left->mapTo(&row, QPoint(0, 0)).x() < right->mapTo(&row, QPoint(0, 0)).x();
    });
    return signs;
}

} // namespace

class TstLaneAcademyLayoutFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        tarvex::test::resetStandaloneLane();
    }

    void theLaneAcademyScreensFitTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }

    // Lane display → Direct Mode at the two desktop sizes: TX ACADEMY in view, then the hub and the
    // Championship Sim and Zive Da choosers of a saved shooter, each looked at by the layout watch
    // as it settles; every chooser row is drawn whole.
    void theLaneAcademyScreensFitTheWindow()
    {
        QFETCH(QSize, size);
        LayoutLane lane(size);
        QVERIFY(lane.openLane([&lane] { field::installFieldModeHosts(tarvex::test::registry(), lane.views, lane.engines, lane.fieldPresenter, lane.laneStarts, lane.history); }));
        auto* open = tarvex::test::shownWindowChild<QPushButton>(
            lane.app.window, QStringLiteral("standalone_open_academy"));
        QVERIFY(open);
        QVERIFY(tarvex::test::waitUntil([&] { return insideWindow(lane.app.window, *open); }));
        lane.shooter = tarvex::test::saveLaneShooter(tarvex::test::laneShooterRecord(
            QStringLiteral("Ravi Menon"), true, training::EventType::airPistol10m));
        QVERIFY(lane.shooter);
        academy::SoloAcademyScreen* hub = tarvex::test::openLaneAcademy(
            lane.app, *lane.nav, lane_display::PracticeShooter(*lane.shooter));
        QVERIFY(hub);
        tarvex::test::spinFor(400);
        // A saved shooter's name is led by the kit's painted padlock in the header's light grey.
        auto* athleteSign = hub->findChild<QLabel*>(QStringLiteral("solo_academy_athlete_sign"));
        QVERIFY(athleteSign && athleteSign->isVisible() && athleteSign->text().isEmpty());
        QCOMPARE(athleteSign->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::lock, QColor(0xE5, 0xE7, 0xEB), 20).pixmap(20, 20).toImage());
        for (const QString& key : { QStringLiteral("championshipSim"), QStringLiteral("rankMe") }) {
            QVERIFY(tarvex::test::tapAcademyCard(*hub, key));
            historical::LaneChooserFrame* chooser = readyChooser(lane.nav);
            QVERIFY(chooser != nullptr);
            tarvex::test::spinFor(400);
            QVERIFY(insideWindow(lane.app.window, *chooser->startButton()));
            // Each row of the list keeps the height its text needs.
            for (QPushButton* row : chooser->findChildren<QPushButton*>()) {
                if (row->isVisible() && row != chooser->startButton()
                    && !row->text().contains(QLatin1Char('\n')) && row->layout() != nullptr) {
                    QVERIFY2(row->height() >= row->minimumSizeHint().height(),
                        qPrintable(QStringLiteral("%1: %2 < %3")
                                       .arg(row->objectName())
                                       .arg(row->height())
                                       .arg(row->minimumSizeHint().height())));
                }
            }
            if (key == QStringLiteral("rankMe")) {
                break;
            }
            lane.nav->pop();
            QVERIFY(tarvex::test::waitUntil([&] { return lane.nav->top() == hub; }));
        }
        // The run's shooting screen: no text of it drawn over the lane badge of its header.
        historical::LaneChooserFrame* chooser = qobject_cast<historical::LaneChooserFrame*>(lane.nav->top());
        QVERIFY(chooser);
        chooser->startButton()->click();
        QLabel* badge = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            badge = tarvex::test::shownWindowChild<QLabel>(lane.app.window, QStringLiteral("headerLane"));
            return badge != nullptr;
        }, 10000));
        tarvex::test::spinFor(500);
        const QRect badgeRect(badge->mapTo(&lane.app.window, QPoint(0, 0)), badge->size());
        for (QLabel* label : lane.app.window.findChildren<QLabel*>()) {
            if (label == badge || !label->isVisible() || label->text().isEmpty() || label->isAncestorOf(badge)
                || label->window() != &lane.app.window) {
                continue;
            }
            const QRect rect(label->mapTo(&lane.app.window, QPoint(0, 0)), label->size());
            QVERIFY2(!rect.intersects(badgeRect),
                qPrintable(QStringLiteral("%1 \"%2\" over the lane badge").arg(label->objectName(), label->text())));
        }
    }

    void theChoosersPaintTheirSignsInTheirColours_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("rowPrefix");
        QTest::addColumn<int>("signsPerRow");
        QTest::newRow("Championship Sim")
            << QStringLiteral("championshipSim") << QStringLiteral("solo_champsim_comp_") << 2;
        QTest::newRow("Rizuro Vorize")
            << QStringLiteral("shadowFinals") << QStringLiteral("solo_shadow_finals_tier_") << 2;
        QTest::newRow("Vidovu Rizod")
            << QStringLiteral("shadowMatch") << QStringLiteral("solo_shadow_tier_") << 2;
        QTest::newRow("Zive Da") << QStringLiteral("rankMe") << QStringLiteral("solo_rankme_tier_") << 2;
        QTest::newRow("TX Finals") << QStringLiteral("txFinals") << QStringLiteral("solo_tx_finals_comp_")
                                   << 1;
    }

    // Lane display → TX ACADEMY → a saved shooter → each chooser: every row leads with its kind's,
    // tier's or level's sign and ends in a check mark or a chevron, all painted by the kit; the
    // chosen row's sign and check are in its one colour, and no word of the screen carries a
    // pictograph (a colour emoji cannot take a row's accent).
    void theChoosersPaintTheirSignsInTheirColours()
    {
        QFETCH(QString, mode);
        QFETCH(QString, rowPrefix);
        QFETCH(int, signsPerRow);
        LayoutLane lane(QSize(1280, 800));
        historical::LaneChooserFrame* chooser = openChooser(lane, mode);
        QVERIFY(chooser != nullptr);

        for (QLabel* label : chooser->findChildren<QLabel*>()) {
            QVERIFY2(!label->isVisible() || !holdsPictograph(label->text()), qPrintable(label->text()));
        }
        for (QPushButton* button : chooser->findChildren<QPushButton*>()) {
            QVERIFY2(!button->isVisible() || !holdsPictograph(button->text()), qPrintable(button->text()));
        }
        int rows = 0;
        int chosen = 0;
        for (QPushButton* row : chooser->findChildren<QPushButton*>()) {
            if (!row->isVisible() || !row->objectName().startsWith(rowPrefix)) {
                continue;
            }
            ++rows;
            const QList<QLabel*> signs = rowSigns(*row);
            QVERIFY2(signs.size() == signsPerRow, qPrintable(row->objectName()));
            QList<QColor> inks;
            for (QLabel* sign : signs) {
                inks.append(signInk(*sign));
                QVERIFY2(inks.last().isValid(), qPrintable(row->objectName()));
            }
            const bool isChosen = signs.last()->property("kitSign").toInt() == int(shell::KitIcon::check);
            QVERIFY2(
                isChosen || signs.last()->property("kitSign").toInt() == int(shell::KitIcon::chevronRight),
                qPrintable(row->objectName()));
            if (isChosen) {
                ++chosen;
                QCOMPARE(inks.first().name(), inks.last().name());
            }
        }
        QVERIFY(rows > 1);
        QCOMPARE(chosen, 1);
    }

    void theStartReadsOnTheChoosersColour_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("Championship Sim, purple") << QStringLiteral("championshipSim");
        QTest::newRow("Rizuro Vorize, amber") << QStringLiteral("shadowFinals");
        QTest::newRow("Vidovu Rizod, purple") << QStringLiteral("shadowMatch");
        QTest::newRow("Zive Da, purple") << QStringLiteral("rankMe");
        QTest::newRow("TX Finals, amber") << QStringLiteral("txFinals");
    }

    // The chooser's start button, enabled on its own colour, draws its words readable on it.
    void theStartReadsOnTheChoosersColour()
    {
        QFETCH(QString, mode);
        LayoutLane lane(QSize(1280, 800));
        historical::LaneChooserFrame* chooser = openChooser(lane, mode);
        QVERIFY(chooser != nullptr);
        QPushButton* start = chooser->startButton();
        // Its face clear of the rounded corners, where the page shows.
        const double contrast
            = tarvex::test::drawnContrastWithin(*start, start->rect().adjusted(12, 2, -12, -2));
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(start->text()).arg(contrast)));
    }

    // A narrow lane (a small tablet on its side): the Championship Sim chooser's category chips go
    // on in a further row, each whole inside the window, and the list asks for no sideways scroll.
    void theCategoryChipsWrapOnANarrowLane()
    {
        LayoutLane lane(QSize(520, 900));
        historical::LaneChooserFrame* chooser = openChooser(lane, QStringLiteral("championshipSim"));
        QVERIFY(chooser != nullptr);
        QList<QPushButton*> chips;
        for (QPushButton* button : chooser->findChildren<QPushButton*>()) {
            if (button->isVisible()
                && button->objectName().startsWith(QStringLiteral("solo_champsim_cat_"))) {
                chips.append(button);
            }
        }
        QCOMPARE(chips.size(), 5);
        int rows = 0;
        int lastTop = -1;
        std::sort(chips.begin(), chips.end(), [chooser](QPushButton* a, QPushButton* b) {
            return a->mapTo(chooser, QPoint(0, 0)).y() < b->mapTo(chooser, QPoint(0, 0)).y();
        });
        for (QPushButton* chip : chips) {
            QVERIFY2(insideWindow(lane.app.window, *chip), qPrintable(chip->text()));
            QVERIFY2(chip->width() >= chip->sizeHint().width(), qPrintable(chip->text()));
            const int top = chip->mapTo(chooser, QPoint(0, 0)).y();
            rows += top != lastTop ? 1 : 0;
            lastTop = top;
        }
        QVERIFY(rows >= 2);
        auto* scroll = chooser->findChild<QScrollArea*>();
        QVERIFY(scroll);
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    }

    // The TX Finals chooser on the lane, the new player's tour skipped first: every final's row on
    // its dark card, the chosen one framed, whatever its city (New Delhi, Rio de Janeiro) is called.
    void theTxFinalsChooserDrawsEveryRowOnItsCard()
    {
        LayoutLane lane(QSize(1280, 800));
        QVERIFY(lane.openLane([&lane] {
            field::installFieldModeHosts(tarvex::test::registry(), lane.views, lane.engines,
                lane.fieldPresenter, lane.laneStarts, lane.history);
        }));
        lane.shooter = tarvex::test::saveLaneShooter(tarvex::test::laneShooterRecord(
            QStringLiteral("Ravi Menon"), true, training::EventType::airPistol10m));
        QVERIFY(lane.shooter);
        academy::SoloAcademyScreen* hub = tarvex::test::openLaneAcademy(
            lane.app, *lane.nav, lane_display::PracticeShooter(*lane.shooter));
        QVERIFY(hub);
        QPushButton* skip = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (skip = tarvex::test::shownWindowChild<QPushButton>(
                        lane.app.window, QStringLiteral("academyTourSkipTour")))
                != nullptr;
        }));
        QTest::mouseClick(skip, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] {
            return tarvex::test::shownWindowChild<QWidget>(
                       lane.app.window, QStringLiteral("academyTourOverlay"))
                == nullptr;
        }));
        QVERIFY(tarvex::test::tapAcademyCard(*hub, QStringLiteral("txFinals")));
        historical::LaneChooserFrame* chooser = readyChooser(lane.nav);
        QVERIFY(chooser != nullptr);
        tarvex::test::spinFor(400);
        int spaced = 0;
        for (QPushButton* row : chooser->findChildren<QPushButton*>()) {
            spaced += row->isVisible() && row->objectName().startsWith(QStringLiteral("solo_tx_finals_comp_"))
                && row->objectName().contains(QLatin1Char(' '));
        }
        QVERIFY(spaced > 0);
        const QStringList low = tarvex::test::lowContrastTexts(lane.app.window);
        QVERIFY2(low.isEmpty(), qPrintable(low.join(QLatin1Char('\n'))));
    }
};

TARVEX_TEST_MAIN(TstLaneAcademyLayoutFromStart)
} // namespace tst_lane_academy_layout_from_start
#include "tst_lane_academy_layout_from_start.moc"
