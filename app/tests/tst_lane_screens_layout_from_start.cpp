#include "lane_display/display_state_service.h"
#include "lane_display/lane_practice.h"
#include "lane_display/ui/display_main.h"
#include "lane_display/ui/lane_ui_kit.h"
#include "lane_display/ui/offline_practice_picker.h"
#include "modes/academy/ui/solo_academy_screen.h"
#include "modes/field_hosts/field_hosts_registration.h"
#include "modes/field_hosts/solo_field_mode.h"
#include "modes/mode_registration.h"
#include "modes/ui/academy_mode_launcher.h"
#include "modes/ui/historical/lane/lane_chooser_frame.h"
#include "players/tablet_player_store.h"
#include "shell/app_settings_repository.h"
#include "shell/service_locator.h"
#include "standalone_lane_app.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_lane_screens_layout_from_start
{

using namespace tarvex;

namespace
{

// The lane display's screens a shooter reaches on a standalone lane, each looked at where it
// settles.
enum class Screen { practiceSetup, academyHub, championshipSim, ziveDa, shooting };

// Where the user sees the whole widget: inside the window and not scrolled out of a view.
bool wholeInView(QWidget& window, QWidget& widget)
{
    const QRect shown(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    return widget.isVisible() && window.rect().contains(shown)
        && widget.visibleRegion() == QRegion(widget.rect());
}

QRect inWindow(QWidget& window, const QWidget& widget)
{
    return { widget.mapTo(&window, QPoint(0, 0)), widget.size() };
}

// The shown buttons, choices and labels under `root` that were given less height than they need:
// a wrapped text less than the height of its lines at its width.
QStringList squeezed(QWidget& root)
{
    QStringList found;
    const auto check = [&found](QWidget* widget, int needed) {
        if (widget->isVisible() && widget->height() < needed) {
            found << QStringLiteral("%1 \"%2\": %3 < %4")
                         .arg(widget->objectName(), widget->property("text").toString())
                         .arg(widget->height())
                         .arg(needed);
        }
    };
    for (QLabel* label : root.findChildren<QLabel*>()) {
        if (!label->text().isEmpty() && label->maximumHeight() == QWIDGETSIZE_MAX) {
            check(label,
                label->hasHeightForWidth() ? label->heightForWidth(label->width())
                                           : label->minimumSizeHint().height());
        }
    }
    for (QComboBox* choice : root.findChildren<QComboBox*>()) {
        check(choice, choice->minimumSizeHint().height());
    }
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
        if (button->minimumHeight() == button->maximumHeight()) {
            continue;
        }
        const int needed = button->layout() != nullptr && button->hasHeightForWidth()
            ? button->heightForWidth(button->width())
            : std::max(button->minimumHeight(), button->minimumSizeHint().height());
        check(button, needed);
    }
    return found;
}

// The texts inside `card` drawn on the page's colour rather than the card's: a bare box between
// them and the card shows as a black patch. A label's top left corner is where no glyph is drawn.
QStringList onPageColour(QWidget& window, QWidget& card)
{
    const QImage drawn = window.grab().toImage();
    const qreal ratio = drawn.devicePixelRatio();
    QStringList found;
    for (QLabel* label : card.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty()) {
            continue;
        }
        const QPoint corner = label->mapTo(&window, QPoint(0, 0)) * ratio;
        if (!drawn.rect().contains(corner)) {
            continue;
        }
        if (drawn.pixelColor(corner).rgb() == lane_display::laneSurface::background.rgb()) {
            found << QStringLiteral("%1 \"%2\"").arg(label->objectName(), label->text());
        }
    }
    return found;
}

// The shown texts and buttons of the window that a floating piece is drawn over.
QStringList underFloating(QWidget& window, QWidget& floating)
{
    QStringList found;
    const QRect over = inWindow(window, floating);
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const bool text
            = qobject_cast<QLabel*>(widget) != nullptr && !static_cast<QLabel*>(widget)->text().isEmpty();
        if (!(text || qobject_cast<QAbstractButton*>(widget) != nullptr) || !widget->isVisible()
            || widget->window() != &window || widget == &floating || floating.isAncestorOf(widget)
            || widget->isAncestorOf(&floating)) {
            continue;
        }
        if (inWindow(window, *widget).intersects(over)) {
            found << QStringLiteral("%1 \"%2\" under %3")
                         .arg(widget->objectName(), widget->property("text").toString(),
                             floating.objectName());
        }
    }
    return found;
}

// A standalone lane with a local profile on it, its setups and modes as the application installs
// them; leaves no application settings for the next case's start screen.
struct LayoutLane : tarvex::test::StandaloneLaneRun {
    using StandaloneLaneRun::StandaloneLaneRun;
    QString profileId;

    ~LayoutLane()
    {
        QCoro::waitFor(
            shell::applicationSettingsRepository(tarvex::test::registry())->clearAppSettings());
    }

    bool open()
    {
        if (!openLane([this] {
                field::installFieldModeHosts(
                    tarvex::test::registry(), views, engines, fieldPresenter, laneStarts, history);
            })) {
            return false;
        }
        profileId = QCoro::waitFor(
            tarvex::test::registry().lookup<players::TabletPlayerStore>()->createTabletPlayer(
                QStringLiteral("Asha Rao"), false, training::EventType::airPistol10m))
                        .id;
        return true;
    }

    template <typename T> T* shown(const QString& name)
    {
        return tarvex::test::shownWindowChild<T>(app.window, name);
    }

    // TX ACADEMY, the local profile's tile on "Pick a profile", and the tour that opens by itself
    // for a new player closed with its own "Skip tour".
    academy::SoloAcademyScreen* openHub()
    {
        QPushButton* open = shown<QPushButton>(QStringLiteral("standalone_open_academy"));
        if (open == nullptr) {
            return nullptr;
        }
        QTest::mouseClick(open, Qt::LeftButton);
        QWidget* tile = nullptr;
        if (!tarvex::test::waitUntil([&] {
                for (QWidget* one : app.window.findChildren<QWidget*>(QStringLiteral("profileTile"))) {
                    if (one->isVisible() && one->property("shooterId").toString() == profileId) {
                        tile = one;
                    }
                }
                return tile != nullptr;
            })) {
            qWarning("no tile for the local profile");
            return nullptr;
        }
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        academy::SoloAcademyScreen* hub = nullptr;
        QPushButton* skip = nullptr;
        if (!tarvex::test::waitUntil([&] {
                hub = qobject_cast<academy::SoloAcademyScreen*>(nav->top());
                skip = shown<QPushButton>(QStringLiteral("academyTourSkipTour"));
                return hub != nullptr && hub->athlete().has_value() && skip != nullptr;
            })) {
            qWarning("no hub with its tour");
            return nullptr;
        }
        QTest::mouseClick(skip, Qt::LeftButton);
        if (!tarvex::test::waitUntil(
                [&] { return shown<QWidget>(QStringLiteral("academyTourOverlay")) == nullptr; })) {
            qWarning("the tour stays");
            return nullptr;
        }
        return hub;
    }

    historical::LaneChooserFrame* openChooser(academy::SoloAcademyScreen& hub, const QString& key)
    {
        if (!tarvex::test::tapAcademyCard(hub, key)) {
            return nullptr;
        }
        historical::LaneChooserFrame* chooser = nullptr;
        tarvex::test::waitUntil(
            [&] {
                chooser = qobject_cast<historical::LaneChooserFrame*>(nav->top());
                return chooser != nullptr && !chooser->isLoading() && chooser->startButton()->isEnabled();
            },
            10000);
        return chooser;
    }
};

} // namespace

class TstLaneScreensLayoutFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { tarvex::test::resetStandaloneLane(); }

    void theLaneScreensAreWholeAtDesktopSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("screen");
        for (const QSize size : { QSize(1280, 800), QSize(1920, 1080) }) {
            const QByteArray at = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
            QTest::newRow("practice setup, " + at) << size << int(Screen::practiceSetup);
            QTest::newRow("Academy hub, " + at) << size << int(Screen::academyHub);
            QTest::newRow("Championship Sim, " + at) << size << int(Screen::championshipSim);
            QTest::newRow("Zive Da, " + at) << size << int(Screen::ziveDa);
            QTest::newRow("Zive Da shooting, " + at) << size << int(Screen::shooting);
        }
    }

    // Lane display → Direct Mode on a lane with no controller, a local profile on the tablet, at
    // each desktop size: the practice setup with that profile picked, START SESSION and TX ACADEMY
    // whole in view; the Academy hub once its tour is skipped; the Championship Sim and Zive Da
    // choosers, every row at its height and on its own colour; and a Zive Da run, whose header
    // chips and status bar controls are not under the pieces floating over them. The runner's
    // layout watch looks at each of them as they settle.
    void theLaneScreensAreWholeAtDesktopSizes()
    {
        QFETCH(QSize, size);
        QFETCH(int, screen);
        const auto target = static_cast<Screen>(screen);
        LayoutLane lane(size);
        QVERIFY(lane.open());

        if (target == Screen::practiceSetup) {
            // A second local profile added through the setup's own "Add a local profile": the
            // setup picks it once it is saved.
            QPushButton* add = lane.shown<QPushButton>(QStringLiteral("standaloneAddProfile"));
            QVERIFY(add);
            QTest::mouseClick(add, Qt::LeftButton);
            QLineEdit* name = nullptr;
            QVERIFY(tarvex::test::waitUntil([&] {
                return (name = lane.shown<QLineEdit>(QStringLiteral("profileEditorName"))) != nullptr;
            }));
            QTest::keyClicks(name, QStringLiteral("Meera Iyer"));
            for (const QString& choice :
                { QStringLiteral("profileEditorFemale"), QStringLiteral("profileEditorPistol") }) {
                QAbstractButton* button = lane.shown<QAbstractButton>(choice);
                QVERIFY2(button, qPrintable(choice));
                QTest::mouseClick(button, Qt::LeftButton);
            }
            QAbstractButton* save = lane.shown<QAbstractButton>(QStringLiteral("profileEditorSave"));
            QVERIFY(save && save->isEnabled());
            QTest::mouseClick(save, Qt::LeftButton);
            QVERIFY(tarvex::test::waitUntil([&] {
                QComboBox* shooter = lane.shown<QComboBox>(QStringLiteral("standaloneShooter"));
                return shooter != nullptr && shooter->currentText() == QStringLiteral("Meera Iyer");
            }));
            QLabel* saveLine = nullptr;
            QVERIFY(tarvex::test::waitUntil([&] {
                saveLine = lane.shown<QLabel>(QStringLiteral("standaloneSaveLine"));
                return saveLine != nullptr
                    && lane.shown<QComboBox>(QStringLiteral("standaloneEvent")) != nullptr
                    && lane.shown<QComboBox>(QStringLiteral("standaloneEvent"))->currentText()
                    == QStringLiteral("10m Air Pistol");
            }));
            // A local profile's practice keeps no record, as the guest's, and the line says whose it is.
            QCOMPARE(saveLine->property("plainText").toString(),
                QStringLiteral("Local profile — nothing is saved, snapshot only"));
            tarvex::test::spinFor(400);
            for (const QString& name :
                { QStringLiteral("standaloneStart"), QStringLiteral("standalone_open_academy"),
                    QStringLiteral("standaloneShooter"), QStringLiteral("standaloneMode") }) {
                QWidget* control = lane.shown<QWidget>(name);
                QVERIFY2(control != nullptr, qPrintable(name));
                QVERIFY2(wholeInView(lane.app.window, *control), qPrintable(name));
            }
            QWidget* panel = lane.shown<QWidget>(QStringLiteral("standalonePanel"));
            QVERIFY(panel);
            QCOMPARE(squeezed(*lane.main).join(QStringLiteral("; ")), QString());
            QCOMPARE(onPageColour(lane.app.window, *panel).join(QStringLiteral("; ")), QString());
            return;
        }

        academy::SoloAcademyScreen* hub = lane.openHub();
        QVERIFY(hub);
        if (target == Screen::academyHub) {
            tarvex::test::spinFor(400);
            QCOMPARE(squeezed(*hub).join(QStringLiteral("; ")), QString());
            return;
        }
        historical::LaneChooserFrame* chooser = lane.openChooser(*hub,
            target == Screen::championshipSim ? QStringLiteral("championshipSim") : QStringLiteral("rankMe"));
        QVERIFY(chooser);
        tarvex::test::spinFor(400);
        if (target != Screen::shooting) {
            QVERIFY(wholeInView(lane.app.window, *chooser->startButton()));
            QCOMPARE(squeezed(*chooser).join(QStringLiteral("; ")), QString());
            const QString rowKey = target == Screen::championshipSim ? QStringLiteral("solo_champsim_comp_")
                                                                     : QStringLiteral("solo_rankme_tier_");
            int rows = 0;
            for (QPushButton* row : chooser->findChildren<QPushButton*>()) {
                if (row->isVisible() && row->objectName().startsWith(rowKey)) {
                    ++rows;
                    QCOMPARE(onPageColour(lane.app.window, *row).join(QStringLiteral("; ")), QString());
                }
            }
            QVERIFY(rows >= 2);
            return;
        }

        QTest::mouseClick(chooser->startButton(), Qt::LeftButton);
        QWidget* modeChip = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                modeChip = lane.shown<QLabel>(QStringLiteral("headerSessionChip"));
                return modeChip != nullptr && !static_cast<QLabel*>(modeChip)->text().isEmpty();
            },
            10000));
        tarvex::test::spinFor(500);
        for (const QString& floating :
            { QStringLiteral("laneStatusChip"), QStringLiteral("viewModeButton") }) {
            QWidget* piece = lane.shown<QWidget>(floating);
            QVERIFY2(piece != nullptr, qPrintable(floating));
            QCOMPARE(underFloating(lane.app.window, *piece).join(QStringLiteral("; ")), QString());
        }
        QVERIFY(wholeInView(lane.app.window, *modeChip));
    }
};

TARVEX_TEST_MAIN(TstLaneScreensLayoutFromStart)
} // namespace tst_lane_screens_layout_from_start
#include "tst_lane_screens_layout_from_start.moc"
