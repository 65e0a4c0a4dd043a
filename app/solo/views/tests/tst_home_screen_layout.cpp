#include "home_screen_test_screen.h"
#include "shell/ui/bundled_fonts.h"
#include "solo/views/display_modes.h"
#include "solo/views/panel_style.h"
#include "target/ui/connection/connection_status_bar.h"
#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace tarvex;
using namespace tarvex::solo;
using namespace tarvex::solo::home_screen_test;

// Every text of the solo screen reads whole and inside its window at the desktop sizes, in each
// display mode and in the middle of the header's and the shot table's folding.
class tst_HomeScreenLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { shell::registerBundledFonts(); }
    void everyTextIsWholeAndInside_data();
    void everyTextIsWholeAndInside();
    void aRefreshLeavesEveryTextWhole_data();
    void aRefreshLeavesEveryTextWhole();
    void theZoomSliderShowsItsHandle_data();
    void theZoomSliderShowsItsHandle();
    void theTitleBarsModeAndExitDrawTheKitsSigns();
    void theControlButtonsShowTheirSigns_data();
    void theControlButtonsShowTheirSigns();
};

namespace
{

enum class Step { normal, folding, focus, unfolding, fullscreen, linkSettings, competitionFolding };

QStringList faultsOf(QWidget& window)
{
    QStringList found;
    for (const test::LayoutFault& fault : test::layoutFaults(window)) {
        found << fault.key + QStringLiteral(" | ") + fault.detail;
    }
    return found;
}

} // namespace

void tst_HomeScreenLayout::everyTextIsWholeAndInside_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("step");
    for (const QSize size : { QSize(1280, 800), QSize(1920, 1080) }) {
        const QString at = QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable(at + QStringLiteral("normal"))) << size << int(Step::normal);
        QTest::newRow(qPrintable(at + QStringLiteral("folding"))) << size << int(Step::folding);
        QTest::newRow(qPrintable(at + QStringLiteral("unfolding"))) << size << int(Step::unfolding);
        QTest::newRow(qPrintable(at + QStringLiteral("focus"))) << size << int(Step::focus);
        QTest::newRow(qPrintable(at + QStringLiteral("full view with its shot card")))
            << size << int(Step::fullscreen);
        QTest::newRow(qPrintable(at + QStringLiteral("link settings open in the title bar")))
            << size << int(Step::linkSettings);
        QTest::newRow(qPrintable(at + QStringLiteral("competition banner folding")))
            << size << int(Step::competitionFolding);
    }
}

void tst_HomeScreenLayout::everyTextIsWholeAndInside()
{
    QFETCH(QSize, window);
    QFETCH(int, step);
    Screen s(MatchMode::match60, window);
    s.fillSeries(true, 13);
    s.state().phase = MatchPhase::match;
    s.controller->requestUpdate();
    QTest::qWait(0);
    QStringList faults;
    // The header and the shot table fold in 200 ms: every frame of it is looked at.
    const auto watchFolding = [&] {
        for (int ms = 0; ms < 220; ms += 10) {
            s.ticker.advance(10);
            QTest::qWait(0);
            for (const QString& fault : faultsOf(*s.navigator)) {
                faults << QStringLiteral("at %1 ms: ").arg(ms + 10) + fault;
            }
        }
    };
    switch (Step(step)) {
    case Step::normal:
        break;
    case Step::folding:
        s.tapModeButton();
        watchFolding();
        break;
    case Step::focus:
        s.tapModeButton();
        s.ticker.advance(300);
        break;
    case Step::unfolding:
        s.tapModeButton();
        s.ticker.advance(300);
        s.screen->displayModes().showBars();
        watchFolding();
        break;
    case Step::fullscreen:
        s.tapModeButton();
        s.ticker.advance(300);
        s.tapModeButton();
        s.screen->displayModes().showFullscreenShotCard();
        s.controller->requestUpdate();
        break;
    case Step::competitionFolding:
        s.state().competitionLaneState.active = true;
        s.state().competitionLaneState.laneNumber = 4;
        s.controller->requestUpdate();
        QVERIFY(s.shown(QStringLiteral("competitionBanner")));
        s.tapModeButton();
        watchFolding();
        s.state().competitionLaneState.active = false;
        s.screen->displayModes().showBars();
        s.ticker.advance(300);
        QTest::qWait(0);
        QVERIFY(!s.shown(QStringLiteral("competitionBanner")));
        QVERIFY(s.shown(QStringLiteral("controlBar")));
        break;
    case Step::linkSettings: {
        auto* bar = s.find<target::ConnectionStatusBar>(QStringLiteral("connectionStatusBar"));
        bar->toggleSettingsPanel();
        // The panel slides open over 300 ms of the animation's own clock, which a busy machine
        // can run behind the wall clock: the texts are judged once it has opened all the way.
        QVERIFY(tarvex::test::waitUntil([&] { return bar->panelProgress() >= 1.0; }, 5000));
        QTest::qWait(50);
        QVERIFY(bar->isPanelOpen());
        // Every window here is wider than 350, so the panel takes its full width, whatever the
        // bar's own width is while it lays out.
        auto* panel = bar->findChild<QWidget*>(QStringLiteral("connectionSettingsPanel"));
        QVERIFY(panel);
        QCOMPARE(panel->width(), 300);
        // A part squeezed to nothing is skipped by the text check as not shown: the open panel and
        // every part of it must have the room its contents ask for, once the layout passes its
        // opening posted are through. A busy machine can end the wait above before them, so they
        // are run here, and only they: a later refresh by a timer must not stand in for them.
        for (int pass = 0; pass < 8; ++pass) {
            QCoreApplication::sendPostedEvents();
        }
        QVERIFY2(panel->height() >= panel->sizeHint().height(),
            qPrintable(QStringLiteral("the panel is %1 high, needs %2")
                           .arg(panel->height())
                           .arg(panel->sizeHint().height())));
        for (QWidget* part : panel->findChildren<QWidget*>()) {
            QVERIFY2(part->height() >= part->sizeHint().height(),
                qPrintable(QStringLiteral("%1 %2 is %3 high, needs %4")
                               .arg(QString::fromLatin1(part->metaObject()->className()), part->objectName())
                               .arg(part->height())
                               .arg(part->sizeHint().height())));
        }
        break;
    }
    }
    QTest::qWait(0);
    QCOMPARE(s.navigator->size(), window);
    faults << faultsOf(*s.navigator);
    for (const QString& fault : faults) {
        qWarning("%s", qPrintable(fault));
    }
    QVERIFY(faults.isEmpty());
}

void tst_HomeScreenLayout::aRefreshLeavesEveryTextWhole_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("change");
    for (const QSize size : { QSize(1280, 800), QSize(1920, 1080) }) {
        const QString at = QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable(at + QStringLiteral("shots arrive"))) << size << 0;
        QTest::newRow(qPrintable(at + QStringLiteral("integer scoring"))) << size << 1;
        QTest::newRow(qPrintable(at + QStringLiteral("focus strip"))) << size << 2;
        QTest::newRow(qPrintable(at + QStringLiteral("full view card"))) << size << 3;
        QTest::newRow(qPrintable(at + QStringLiteral("a series fills up"))) << size << 4;
    }
}

void tst_HomeScreenLayout::aRefreshLeavesEveryTextWhole()
{
    QFETCH(QSize, window);
    QFETCH(int, change);
    Screen s(MatchMode::match60, window);
    QTest::qWait(50);
    switch (change) {
    case 0:
        s.state().phase = MatchPhase::match;
        s.fillSeries(true, 13);
        break;
    case 1:
        s.fillSeries(true, 13);
        QTest::qWait(0);
        s.state().decimalScoring = false;
        s.controller->requestUpdate();
        break;
    case 2:
        s.fillSeries(false, 13);
        QTest::qWait(0);
        s.tapModeButton();
        s.ticker.advance(300);
        QTest::qWait(0);
        s.state().currentSeriesIndex = 0;
        s.controller->requestUpdate();
        break;
    case 3:
        s.fillSeries(false, 13);
        s.tapModeButton();
        s.ticker.advance(300);
        s.tapModeButton();
        QTest::qWait(0);
        s.screen->displayModes().showFullscreenShotCard();
        s.controller->requestUpdate();
        break;
    case 4:
        // The shot table's figures grow in place: "9.4 (9)" becomes "98.8 (95)".
        s.state().phase = MatchPhase::match;
        s.fillSeries(false, 1);
        QTest::qWait(0);
        s.fillSeries(false, 10);
        s.state().currentSeriesIndex = 0;
        s.controller->requestUpdate();
        break;
    }
    const QStringList faults = faultsOf(*s.navigator);
    for (const QString& fault : faults) {
        qWarning("%s", qPrintable(fault));
    }
    QVERIFY(faults.isEmpty());
}

TARVEX_TEST_MAIN(tst_HomeScreenLayout)

void tst_HomeScreenLayout::theZoomSliderShowsItsHandle_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("slider");
    for (const QSize size : { QSize(1280, 800), QSize(1920, 1080) }) {
        const QString at = QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable(at + QStringLiteral("control bar"))) << size << QStringLiteral("zoomSlider");
        QTest::newRow(qPrintable(at + QStringLiteral("full view")))
            << size << QStringLiteral("fullscreenZoomSlider");
    }
}

// The zoom slider's handle and the track up to it are drawn in blue on the dark panel, where the
// style drew a dark handle on a dark track that a shooter had to hunt for.
void tst_HomeScreenLayout::theZoomSliderShowsItsHandle()
{
    QFETCH(QSize, window);
    QFETCH(QString, slider);
    Screen s(MatchMode::match60, window);
    if (slider == QLatin1String("fullscreenZoomSlider")) {
        s.tapModeButton();
        s.ticker.advance(300);
        s.tapModeButton();
        s.controller->requestUpdate();
    }
    QTest::qWait(0);
    QSlider* zoom = nullptr;
    for (QSlider* each : s.navigator->findChildren<QSlider*>(slider)) {
        zoom = each->isVisible() ? each : zoom;
    }
    QVERIFY2(zoom, qPrintable(slider));
    const QImage drawn = zoom->grab().toImage();
    int blue = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor at = drawn.pixelColor(x, y);
            blue += qAbs(at.red() - soloColours::blue.red()) < 12
                    && qAbs(at.green() - soloColours::blue.green()) < 12
                    && qAbs(at.blue() - soloColours::blue.blue()) < 12
                ? 1
                : 0;
        }
    }
    // About a 12-pixel disc at the least.
    QVERIFY2(blue >= 60, qPrintable(QString::number(blue)));
}

// The title bar's Mode and Exit lead with the kit's painted menu and cross: the range machine's fonts
// drew their characters in colour or as empty boxes. Mode keeps its caption.
void tst_HomeScreenLayout::theTitleBarsModeAndExitDrawTheKitsSigns()
{
    Screen s(MatchMode::practice);
    QTest::qWait(0);
    auto* bar = s.screen->findChild<QWidget*>(QStringLiteral("titleBar"));
    QVERIFY(bar);
    const auto drawn = [bar](const char* name) {
        auto* button = bar->findChild<QPushButton*>(QLatin1String(name));
        return button != nullptr ? button->icon().pixmap(QSize(14, 14)).toImage() : QImage();
    };
    const auto kitSign
        = [](shell::KitIcon sign) { return shell::kitIcon(sign, Qt::white, 14).pixmap(14, 14).toImage(); };
    QCOMPARE(bar->findChild<QPushButton*>(QStringLiteral("modeButton"))->text(), QStringLiteral("Mode"));
    QCOMPARE(drawn("modeButton"), kitSign(shell::KitIcon::menu));
    QVERIFY(bar->findChild<QPushButton*>(QStringLiteral("exitButton"))->text().isEmpty());
    QCOMPARE(drawn("exitButton"), kitSign(shell::KitIcon::close));
    QVERIFY2(test::shownPictureCharacters(*bar).isEmpty(),
        qPrintable(test::shownPictureCharacters(*bar).join(QLatin1Char('|'))));
}

void tst_HomeScreenLayout::theControlButtonsShowTheirSigns_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("button");
    // The control bar's kit sign over its caption (none for Help, whose sign is a plain "?").
    QTest::addColumn<int>("sign");
    QTest::addColumn<int>("side");
    // The caption under the sign, or Help's text.
    QTest::addColumn<QString>("text");
    const int none = -1;
    for (const QSize size : { QSize(1280, 800), QSize(1920, 1080) }) {
        const QString at = QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable(at + QStringLiteral("System")))
            << size << "systemButton" << int(shell::KitIcon::gear) << 16 << "System";
        QTest::newRow(qPrintable(at + QStringLiteral("LED")))
            << size << "ledButton" << int(shell::KitIcon::sun) << 16 << "LED";
        QTest::newRow(qPrintable(at + QStringLiteral("Paper")))
            << size << "paperButton" << int(shell::KitIcon::page) << 16 << "Paper";
        QTest::newRow(qPrintable(at + QStringLiteral("Training")))
            << size << "trainingButton" << int(shell::KitIcon::targetCross) << 16 << "Training";
        QTest::newRow(qPrintable(at + QStringLiteral("Review")))
            << size << "reviewButton" << int(shell::KitIcon::menu) << 16 << "Review";
        QTest::newRow(qPrintable(at + QStringLiteral("Help")))
            << size << "helpButton" << none << 0 << "? Help";
    }
    // A compact window keeps the signs alone, a little larger.
    QTest::newRow("1000x599 System") << QSize(1000, 599) << "systemButton" << int(shell::KitIcon::gear) << 20
                                     << QString();
    QTest::newRow("1000x599 Help") << QSize(1000, 599) << "helpButton" << none << 0 << "?";
}

// Each button of the control bar shows the kit's painted sign above its caption (the range machine's
// fonts drew the gear, sun and menu characters in colour or as empty boxes), and Help its sign before
// its word: the signs were kept in a property named like the button's own icon, which turned them into
// empty icons, so the buttons read as captions under an empty line and a compact window's Help and
// control buttons as blank.
void tst_HomeScreenLayout::theControlButtonsShowTheirSigns()
{
    QFETCH(QSize, window);
    QFETCH(QString, button);
    QFETCH(int, sign);
    QFETCH(int, side);
    QFETCH(QString, text);
    Screen s(MatchMode::practice, window);
    QTest::qWait(0);
    auto* shown = s.screen->findChild<QPushButton*>(button);
    QVERIFY(shown && shown->isVisible());
    QVERIFY2(test::shownPictureCharacters(*shown).isEmpty(),
        qPrintable(test::shownPictureCharacters(*shown).join(QLatin1Char('|'))));
    if (sign >= 0) {
        // The kit's painted sign over the caption, both inside the button.
        const QString name = button.chopped(6);
        auto* drawn = shown->findChild<QLabel*>(name + QStringLiteral("Sign"));
        auto* caption = shown->findChild<QLabel*>(name + QStringLiteral("Caption"));
        QVERIFY(drawn && drawn->isVisible() && caption);
        QCOMPARE(drawn->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon(sign), Qt::white, side).pixmap(side, side).toImage());
        QCOMPARE(caption->isVisible(), !text.isEmpty());
        if (caption->isVisible()) {
            QCOMPARE(caption->text(), text);
            QVERIFY(drawn->geometry().bottom() < caption->geometry().top());
        }
        QVERIFY(shown->rect().contains(drawn->geometry()));
        QVERIFY(shown->rect().contains(caption->isVisible() ? caption->geometry() : drawn->geometry()));
        return;
    }
    QCOMPARE(shown->text(), text);
    // Both lines fit the button.
    QVERIFY2(shown->height() >= shown->fontMetrics().size(0, text).height(),
        qPrintable(QStringLiteral("%1 px for %2 px of text")
                       .arg(shown->height())
                       .arg(shown->fontMetrics().size(0, text).height())));
}

#include "tst_home_screen_layout.moc"
