// The titles and figures whose size the code gives are drawn at that size under the application's
// own style sheet, which gives every other widget the body size; and they keep it when a later
// state sets their sheet again.
#include "modes/range_simulation/ui/tx_finals_seat_card.h"
#include "platform/observable_value.h"
#include "range/competition_ui/competition_ui_support.h"
#include "range/dashboard/ui/range_status_views.h"
#include "shell/font_families.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/text_styles.h"
#include "solo/views/finals_command_badge.h"
#include "solo/views/match_complete_card.h"
#include "solo/views/rifle_3p_progress_panel.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "tests/support/layout_check.h"
#include "tests/support/test_runner.h"

namespace tst_own_font_sites
{

using namespace tarvex;

// Builds the site into the window and returns the widget whose size is judged.
using Site = std::function<QWidget*(QWidget& window)>;

// Gives null when the window holds no child of that name, which the case reports as a failed check
// before it reads a font.
QWidget* named(QWidget& window, const char* name)
{
    return window.findChild<QWidget*>(QString::fromLatin1(name));
}

} // namespace tst_own_font_sites

// The macro has to stand at global scope and before Site is first used as a data column, so the
// namespace is closed above it and opened again below.
Q_DECLARE_METATYPE(tst_own_font_sites::Site)

namespace tst_own_font_sites
{

// One data-driven case: each row pairs a Site with the pixel size expected of the widget it
// returns. A new title or figure with a size of its own needs a new row and no new test code.
class TstOwnFontSites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The sheet has to be on the application before a site is built. Without it nothing would
    // compete with the sizes set in code, and the rows would prove little.
    void initTestCase() { shell::applyDarkTheme(*qApp); }

    void eachSiteIsDrawnAtItsOwnSize_data()
    {
        QTest::addColumn<Site>("site");
        QTest::addColumn<int>("pixels");

        using Inputs = solo::Rifle3PProgressPanel::Inputs;
        // The Site runs later, in the case itself, so name and redrawn are captured by value. The
        // names passed in are string literals and outlive the rows.
        const auto progress = [](const char* name, bool redrawn) {
            return Site([name, redrawn](QWidget& window) {
                auto* panel = new solo::Rifle3PProgressPanel(Inputs {}, &window);
                if (redrawn) {
                    // Sends the panel a second state after construction, so the row judges a size
                    // that has been through an update rather than the one first set.
                    panel->setInputs(Inputs { training::RiflePosition::prone, 3, 23, false, 20 });
                }
                return named(window, name);
            });
        };
        // The digital face draws its figures and capitals at under half its size.
        QTest::newRow("three positions: a position's letter")
            << progress("progressLetter0", false) << shell::digitalFiguresPixels(14);
        QTest::newRow("three positions: a letter as the match goes on")
            << progress("progressLetter1", true) << shell::digitalFiguresPixels(14);
        QTest::newRow("three positions: a position's count")
            << progress("progressCount1", true) << shell::digitalFiguresPixels(12);
        QTest::newRow("three positions: the total line")
            << progress("progressTotal", false) << shell::digitalFiguresPixels(12);
        // The label is found by type, not by name. findChild() gives one match, so a second label
        // inside the badge could change which one is judged.
        QTest::newRow("the finals' command badge") << Site([](QWidget& window) -> QWidget* {
            auto* badge = new solo::FinalsCommandBadge(&window);
            return badge->findChild<QLabel*>();
        }) << 16;
        // The card's pointer is not kept: the window is its parent and deletes it, and the title
        // is looked up through the window. The rows below that discard a new widget work the same
        // way.
        QTest::newRow("the match's end title") << Site([](QWidget& window) {
            new solo::MatchCompleteCard(QStringLiteral("Ada"), QStringLiteral("100.0"), nullptr, &window);
            return named(window, "matchCompleteTitle");
        }) << 30;
        QTest::newRow("a competition screen's title") << Site([](QWidget& window) {
            new range::contest::CompetitionTitleBar(QStringLiteral("Winter Cup"), &window);
            return named(window, "screenTitle");
        }) << 18;
        // The size goes in together with a colour and a bold flag, and the 24 expected is the 24
        // passed in.
        QTest::newRow("a competition's figure, coloured") << Site([](QWidget& window) -> QWidget* {
            return range::contest::makeLabel(
                QStringLiteral("statValue"), QStringLiteral("12"), &window, 24, true, QColor(Qt::white));
        }) << 24;
        // The clock state lives in a shared pointer held by the lambda, so it lasts as long as any
        // copy of the Site. The header is built on the object it points to and must not outlive
        // it.
        QTest::newRow("the relay clock, running") << Site(
            [clock = std::make_shared<ObservableValue<range::RelayClockState>>(range::RelayClockState {
                 true, false, training::MatchPhase::match, range::Millis { 600000 } })](QWidget& window) {
                new range::RelayClockHeader(*clock, QStringLiteral("Relay 1"), {}, {}, &window);
                return named(window, "relayClockTime");
            }) << 28;
        // The same header with its first two flags the other way round and another phase; the time
        // has to keep its 28 pixels in both states.
        QTest::newRow("the relay clock, armed") << Site(
            [clock = std::make_shared<ObservableValue<range::RelayClockState>>(range::RelayClockState {
                 false, true, training::MatchPhase::sighting, range::Millis { 900000 } })](QWidget& window) {
                new range::RelayClockHeader(*clock, QStringLiteral("Relay 1"), {}, {}, &window);
                return named(window, "relayClockTime");
            }) << 28;
        // Covers both forms of the card. The large flag moves the expected name size from 15 to 24
        // and the total from 16 to 28.
        const auto seat = [](bool large, const char* name) {
            return Site([large, name](QWidget& window) {
                new simulation::TxFinalsSeatCard(large, &window);
                return named(window, name);
            });
        };
        QTest::newRow("a TX Finals seat's name") << seat(false, "txSeatName") << 15;
        QTest::newRow("a TX Finals seat's total") << seat(false, "txSeatTotal") << 16;
        QTest::newRow("a large TX Finals seat's name") << seat(true, "txSeatName") << 24;
        QTest::newRow("a large TX Finals seat's total") << seat(true, "txSeatTotal") << 28;
        // A text style keeps its size when a frame is drawn round it later.
        QTest::newRow("a styled text framed later") << Site([](QWidget& window) -> QWidget* {
            auto* label = new QLabel(QStringLiteral("TARVEX"), &window);
            shell::TextStyle { shell::kDisplayFamily, 400, Qt::white, 42 }.applyTo(label);
            label->setStyleSheet(QStringLiteral("background: #FF9800; border-radius: 10px;"));
            return label;
        }) << 42;
    }

    void eachSiteIsDrawnAtItsOwnSize()
    {
        // Fetched before the window is declared, so the window and the widgets in it are destroyed
        // first, while the state a Site holds is still alive.
        QFETCH(Site, site);
        QFETCH(int, pixels);
        QWidget window;
        window.resize(640, 480);
        new QVBoxLayout(&window);
        QWidget* widget = site(window);
        QVERIFY(widget != nullptr);
        // The site is built before the window is shown, because children added to a visible window
        // stay hidden until they are shown themselves. Showing also makes Qt apply the style
        // sheet, which settles the fonts read below.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        // QFontInfo describes the font really in use, while QFont's own pixelSize() is -1 for a
        // font set in points.
        QCOMPARE(QFontInfo(widget->font()).pixelSize(), pixels);
        // Looks at the whole window, not just the returned widget, and gathers the details first
        // so that one failure lists them all.
        QStringList beaten;
        for (const test::LayoutFault& fault : test::beatenFontFaults(window)) {
            beaten << fault.detail;
        }
        QVERIFY2(beaten.isEmpty(), qPrintable(beaten.join(QLatin1Char('\n'))));
    }
};

} // namespace tst_own_font_sites

TARVEX_TEST_MAIN(tst_own_font_sites::TstOwnFontSites)
#include "tst_own_font_sites.moc"
