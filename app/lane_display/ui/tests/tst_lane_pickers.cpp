/*
 * Qt Test cases that exercise address parsing, listing texts, the controller picker, the lane
 * picker and the connection settings sheet, mostly through real widgets. Widgets are looked up by
 * object name and driven by clicks, key presses or their own methods, and results are read back
 * from signals, callbacks and label texts. The sheet tests start the dialog as a task over a shown
 * window, act on the overlay that opens there, and wait for the task's done flag before reading
 * its outcome. Slots paired with a _data slot run once per row of that table, and no state is kept
 * between slots.
 */
#include "lane_display/controller_listing.h"
#include "lane_display/ld_discovery.h"
#include "lane_display/ui/connection_settings_sheet.h"
#include "lane_display/ui/controller_picker.h"
#include "lane_display/ui/lane_picker.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/progress_spinner.h"
#include "storage/tests/task_runner.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"
#include "tests/support/picture_characters.h"

#include "tests/support/test_runner.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace tarvex::lane_display;
using tarvex::storage::test::start;
using tarvex::test::openOverlay;
using tarvex::test::waitUntil;

namespace
{

ControllerListing pickersListing(const QString& name, const QString& host, int port = 11090)
{
    ControllerListing listing;
    listing.name = name;
    listing.host = host;
    listing.port = port;
    return listing;
}

// Walks the child tree in order, so comparing the result with a list checks the order of the cards
// as well as their names. It counts whatever still hangs under root, so a replaced card must be
// gone before this is called.
QStringList cardNames(const QWidget& root)
{
    QStringList names;
    for (const QLabel* label : root.findChildren<QLabel*>(QStringLiteral("controllerName"))) {
        // The visible text may be shortened with an ellipsis, so the name is read from the
        // property that keeps it whole.
        names << label->property("fullText").toString();
    }
    return names;
}

// Looks for the card first because the connect buttons of different cards share one object name; a
// direct search from root could return another card's button. Gives null if the card or its button
// is absent.
QPushButton* connectButtonOf(QWidget& root, const QString& cardName)
{
    auto* card = root.findChild<QWidget*>(cardName);
    return card != nullptr ? card->findChild<QPushButton*>(QStringLiteral("controllerConnect")) : nullptr;
}

// A shown window for the sheet to open over.
struct SheetWindow {
    // The window is shown at once because isVisible() on a child is true only when its ancestors
    // are shown too. At this size the point (10, 10) lies beside the sheet, which the tap test
    // depends on.
    SheetWindow()
    {
        window.resize(900, 700);
        window.show();
    }
    QWidget window;
};

} // namespace

// Qt Test calls the private slots in the order they are declared and treats a slot ending in _data
// as the table for its namesake, so such a pair must be renamed together.
class tst_LanePickers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesControllerAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // empty: refused

        QTest::newRow("plain host") << "192.168.1.50"
                                    << "ws://192.168.1.50:11090";
        QTest::newRow("with scheme and port") << "ws://10.0.0.2:9000"
                                              << "ws://10.0.0.2:9000";
        // The tab at the end makes sure trimming covers all white space, not just spaces.
        QTest::newRow("blanks around") << "  10.0.0.7:12000 \t"
                                       << "ws://10.0.0.7:12000";
        // This row and the next take both ends of each range: parts 0 and 255, ports 65535 and 1.
        QTest::newRow("edges of the ranges") << "0.0.0.0:65535"
                                             << "ws://0.0.0.0:65535";
        QTest::newRow("port 1") << "255.255.255.255:1"
                                << "ws://255.255.255.255:1";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("only blanks") << "   "
                                     << "";
        // Apart from the capitals this equals an accepted row, so it shows that the scheme is
        // compared case-sensitively.
        QTest::newRow("scheme in capitals") << "WS://10.0.0.2:9000"
                                            << "";
        // A colon promises a port, so an empty one is refused and not replaced by the default.
        QTest::newRow("trailing colon") << "10.0.0.2:"
                                        << "";
        QTest::newRow("port 0") << "10.0.0.2:0"
                                << "";
        // Squeezed into 16 bits, 70000 would become 4464 and look valid, so the range has to be
        // checked on the wider number.
        QTest::newRow("port 70000") << "10.0.0.2:70000"
                                    << "";
        QTest::newRow("port not a number") << "10.0.0.2:abc"
                                           << "";
        // QString::toInt reads +90 as 90, so a successful conversion alone is not enough to accept
        // a port.
        QTest::newRow("signed port") << "10.0.0.2:+90"
                                     << "";
        QTest::newRow("two colons") << "10.0.0.2:90:91"
                                    << "";
        QTest::newRow("part of 256") << "10.0.256.2"
                                     << "";
        QTest::newRow("five parts") << "10.0.0.2.5"
                                    << "";
        QTest::newRow("three parts") << "10.0.2"
                                     << "";
        QTest::newRow("empty part") << "10..0.2"
                                    << "";
        // Names are not resolved: a typed address has to be numeric, even though a listing may
        // carry a host name for display.
        QTest::newRow("host name") << "range-pc"
                                   << "";
        // -1 converts to a number without error, so a part needs a lower bound as well as an upper
        // one.
        QTest::newRow("negative part") << "10.-1.0.2"
                                       << "";
        QTest::newRow("only the scheme") << "ws://"
                                         << "";
    }
    void parsesControllerAddress()
    {
        // QFETCH finds a column by the variable's name and type, so both must match the addColumn
        // calls.
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const std::optional<QString> parsed = parseControllerAddress(typed);
        if (expected.isEmpty()) {
            // On failure the message shows what was wrongly accepted. value_or keeps that
            // expression valid when nothing was parsed, which is the passing case.
            QVERIFY2(!parsed, qPrintable(parsed.value_or(QString())));
        } else {
            // The placeholder can't equal an expected address, so a wrongly refused input fails
            // with a readable comparison instead of reading an empty optional.
            QCOMPARE(parsed.value_or(QStringLiteral("<none>")), expected);
        }
    }

    // Follows one discovery answer through the whole chain: answer to listing, then listing to
    // socket address, detail line and choice.
    void listingCopiesTheDiscoveryAnswer()
    {
        LdDiscoveredController found;
        found.controllerName = QStringLiteral("Hall B");
        found.ip = QStringLiteral("127.0.0.2");
        found.wsPort = 12000;
        found.sessionId = QStringLiteral("s-1");
        found.hostName = QStringLiteral("range-pc");
        found.activity = QStringLiteral("Relay 2");
        found.laneCount = 12;
        const ControllerListing listing = listingFromDiscovered(found);
        QCOMPARE(listing.name, QStringLiteral("Hall B"));
        QCOMPARE(controllerWsAddress(listing), QStringLiteral("ws://127.0.0.2:12000"));
        // The parts have a fixed order: address with port, lanes, host name, activity.
        QCOMPARE(listingDetailLine(listing),
            QStringLiteral("127.0.0.2:12000  ·  12 lanes  ·  range-pc  ·  Relay 2"));
        const ControllerChoice choice = choiceFromListing(listing);
        // The choice holds the name, the full address and the bare host without its port. The
        // extra parentheses are needed because the preprocessor would otherwise split the macro's
        // arguments at the commas inside the braces.
        QCOMPARE(choice, (ControllerChoice { "Hall B", "ws://127.0.0.2:12000", "127.0.0.2" }));
    }

    // Zero lanes and empty strings count as missing. A missing part takes its separator with it,
    // so 0 lanes, no host name and "Finals" give the address, one separator and "Finals".
    void detailLineLeavesOutWhatIsMissing_data()
    {
        QTest::addColumn<int>("lanes");
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QString>("activity");
        QTest::addColumn<QString>("line");
        QTest::newRow("twelve lanes and a host name") << 12 << "range-pc"
                                                      << ""
                                                      << "10.0.0.9:11090  ·  12 lanes  ·  range-pc";
        QTest::newRow("nothing but the address") << 0 << ""
                                                 << ""
                                                 << "10.0.0.9:11090";
        // One is the only count here that takes the singular word.
        QTest::newRow("one lane") << 1 << ""
                                  << ""
                                  << "10.0.0.9:11090  ·  1 lane";
        QTest::newRow("activity only") << 0 << ""
                                       << "Finals"
                                       << "10.0.0.9:11090  ·  Finals";
    }
    void detailLineLeavesOutWhatIsMissing()
    {
        QFETCH(int, lanes);
        QFETCH(QString, hostName);
        QFETCH(QString, activity);
        QFETCH(QString, line);
        // The port is left at 11090, which is why that number stands in each expected line.
        ControllerListing listing = pickersListing(QStringLiteral("R"), QStringLiteral("10.0.0.9"));
        listing.laneCount = lanes;
        listing.hostName = hostName;
        listing.activity = activity;
        QCOMPARE(listingDetailLine(listing), line);
    }

    // A typed address brings no controller name, so the host fills both the name and the host
    // field; the port stays only in the address.
    void choiceFromTypedAddressUsesItsHost()
    {
        QCOMPARE(choiceFromAddress(QStringLiteral("ws://10.0.0.2:9000")),
            (ControllerChoice { "10.0.0.2", "ws://10.0.0.2:9000", "10.0.0.2" }));
    }

    // Covers only the reading of the text, not the range of lanes: 0 is returned as a number here,
    // while the lane picker chooses nothing for it.
    void laneFieldReadsAWholeNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lane"); // -1: none
        QTest::newRow("number") << "15" << 15;
        QTest::newRow("blanks around") << " 7 " << 7;
        QTest::newRow("zero is a number") << "0" << 0;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("letters") << "five" << -1;
        QTest::newRow("decimal") << "2.5" << -1;
    }
    void laneFieldReadsAWholeNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, lane);
        // None of the accepted rows is negative, so -1 can stand for "no number" without hiding a
        // wrong result.
        QCOMPARE(laneFromField(text).value_or(-1), lane);
    }

    // Cards are sorted by name with capitals ahead of small letters, which puts "Zulu" before
    // "alpha". The last used host moves to the front and the others keep their order.
    void lastUsedCardComesFirstWithItsTag()
    {
        ControllerPicker picker;
        picker.setListings({ pickersListing("Beta", "10.0.0.3"), pickersListing("Zulu", "10.0.0.9"),
            pickersListing("Alpha", "10.0.0.1"), pickersListing("alpha", "10.0.0.4") });
        QCOMPARE(cardNames(picker), (QStringList { "Alpha", "Beta", "Zulu", "alpha" }));
        QVERIFY(picker.findChildren<QLabel*>(QStringLiteral("controllerLastUsed")).isEmpty());

        picker.setLastUsedHost(QStringLiteral("10.0.0.9"));
        // Gives the event loop a turn before the cards are read again, since the searches below
        // see everything that is still a child of the picker.
        tarvex::test::spinFor(0);
        QCOMPARE(cardNames(picker), (QStringList { "Zulu", "Alpha", "Beta", "alpha" }));
        auto* lastCard = picker.findChild<QWidget*>(QStringLiteral("ctrl_10.0.0.9_11090"));
        QVERIFY(lastCard != nullptr);
        QCOMPARE(lastCard->findChildren<QLabel*>(QStringLiteral("controllerLastUsed")).size(), 1);
        // One tag inside the card and one in the whole picker together prove that no other card
        // carries it.
        QCOMPARE(picker.findChildren<QLabel*>(QStringLiteral("controllerLastUsed")).size(), 1);
    }

    // The same name is tried at widths on both sides of the point where it fits: cut at 400 and
    // 436, whole at 900.
    void aLongControllerNameEndsInAnEllipsis_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cut");
        QTest::newRow("narrow tablet 436") << 436 << true;
        QTest::newRow("column 400") << 400 << true;
        QTest::newRow("wide 900") << 900 << false;
    }

    // A controller's name is fitted to the room its card gives it: cut, it ends in an ellipsis and
    // reads whole in its tooltip; nothing of the card is drawn cut off.
    void aLongControllerNameEndsInAnEllipsis()
    {
        QFETCH(int, width);
        QFETCH(bool, cut);
        const QString full = QStringLiteral("Range Hall Controller West");
        SheetWindow w;
        w.window.resize(width, 400);
        // The window owns the picker and deletes it. A child added to a window that is already
        // shown stays hidden until its own show() call below.
        auto* picker = new ControllerPicker(&w.window);
        picker->setGeometry(0, 0, width, 400);
        picker->setListings({ pickersListing(full, QStringLiteral("127.0.0.2")) });
        picker->show();
        // The name is fitted to the width its card receives, so the layout has to settle before
        // the text is read.
        tarvex::test::spinFor(50);
        auto* name = picker->findChild<QLabel*>(QStringLiteral("controllerName"));
        QVERIFY(name != nullptr && name->isVisible());
        // The tooltip is set only for a cut name; a name that fits has none. The ellipsis checked
        // next is the single character, not three dots.
        QCOMPARE(name->toolTip(), cut ? full : QString());
        QCOMPARE(name->text().endsWith(QStringLiteral("…")), cut);
        QCOMPARE(name->text() == full, !cut);
        QStringList faults;
        // The faults are gathered first so that one failing run reports all of them, one per line.
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(w.window)) {
            faults << fault.kind + QStringLiteral(": ") + fault.detail;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void cardConnectHandsOverItsListing()
    {
        ControllerPicker picker;
        ControllerListing listing = pickersListing("Hall", "127.0.0.2", 12000);
        listing.laneCount = 12;
        picker.setListings({ listing });
        // Starts empty, so the comparison at the end also fails if the signal never arrives.
        std::optional<ControllerListing> picked;
        QObject::connect(&picker, &ControllerPicker::connectRequested, &picker,
            [&](const ControllerListing& l) { picked = l; });
        QPushButton* button = connectButtonOf(picker, QStringLiteral("ctrl_127.0.0.2_12000"));
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), QStringLiteral("CONNECT"));
        button->click();
        QCOMPARE(picked, std::optional<ControllerListing>(listing));
    }

    // With no listings set, the picker must show that it is searching and still leave two ways
    // forward: asking for another scan and typing an address.
    void emptyListStillOffersRescanAndManualEntry()
    {
        ControllerPicker picker;
        picker.show();
        auto* scanning = picker.findChild<QLabel*>(QStringLiteral("controllerScanningText"));
        QVERIFY(scanning != nullptr && scanning->isVisible());
        QCOMPARE(scanning->text(), QStringLiteral("Scanning for controllers…"));
        // The search shows the kit's turning sign, not a busy bar squeezed into a square.
        auto* spinner
            = picker.findChild<tarvex::shell::ProgressSpinner*>(QStringLiteral("controllerScanningSpinner"));
        QVERIFY(spinner != nullptr && spinner->isVisible() && spinner->isSpinning());
        QVERIFY(picker.findChildren<QProgressBar*>().isEmpty());
        int rescans = 0;
        QObject::connect(&picker, &ControllerPicker::rescanRequested, &picker, [&] { ++rescans; });
        // Rescan leads with the kit's turning arrows, not the circle arrow character the tablet's
        // fonts draw in colour or as an empty box.
        auto* rescan = picker.findChild<QPushButton*>(QStringLiteral("controllerRescan"));
        QCOMPARE(rescan->text(), QStringLiteral("Rescan"));
        QVERIFY(!rescan->icon().isNull());
        // An icon can't easily be compared by its picture, so the button's "sign" property, which
        // holds the KitIcon value as an int, tells which one was set.
        QCOMPARE(rescan->property("sign").toInt(), static_cast<int>(tarvex::shell::KitIcon::refresh));
        QVERIFY2(tarvex::test::shownPictureCharacters(picker).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(picker).join(QLatin1Char('|'))));
        rescan->click();
        QCOMPARE(rescans, 1);

        auto* field = picker.findChild<QLineEdit*>(QStringLiteral("controllerManualField"));
        // Manual entry starts folded away, and the same toggle opens and closes it.
        QVERIFY(!field->isVisible());
        picker.findChild<QPushButton*>(QStringLiteral("controllerManualToggle"))->click();
        QVERIFY(field->isVisible());
        QCOMPARE(field->placeholderText(), QStringLiteral("Controller IP (e.g. 192.168.1.50)"));
        picker.findChild<QPushButton*>(QStringLiteral("controllerManualToggle"))->click();
        QVERIFY(!field->isVisible());
    }

    void manualEntryIsCheckedBeforeItIsHandedOver()
    {
        ControllerPicker picker;
        picker.show();
        QStringList handed;
        QObject::connect(&picker, &ControllerPicker::manualAddressEntered, &picker,
            [&](const QString& address) { handed << address; });
        // Unfolds the entry first, because the error label can only be visible while the part
        // around it is.
        picker.toggleManualEntry();
        auto* field = picker.findChild<QLineEdit*>(QStringLiteral("controllerManualField"));
        auto* error = picker.findChild<QLabel*>(QStringLiteral("controllerManualError"));

        // The host is valid and only the port is out of range, so the whole address must be
        // checked, not just its IP. The refused text is shown as an error and no signal is sent.
        field->setText(QStringLiteral("10.0.0.2:70000"));
        picker.findChild<QPushButton*>(QStringLiteral("controllerManualConnect"))->click();
        QVERIFY(handed.isEmpty());
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Enter a valid IP (e.g. 192.168.1.50)"));

        // The keyboard's submit does the same as the button; the field keeps its text.
        field->setText(QStringLiteral(" 192.168.1.50 "));
        QTest::keyClick(field, Qt::Key_Return);
        // Exactly one entry also proves that the refused address was not sent later. The signal
        // carries the parsed form with scheme and default port, while the field below still holds
        // the blanks as typed.
        QCOMPARE(handed, (QStringList { "ws://192.168.1.50:11090" }));
        QCOMPARE(field->text(), QStringLiteral(" 192.168.1.50 "));
    }

    void lanePickerWaitsWithoutStatuses()
    {
        // The picker is given a pointer to this list, so the list is declared first: locals are
        // destroyed in reverse order and it outlives the picker.
        LaneStatusList statuses;
        LanePicker picker(QStringLiteral("192.168.1.20"), &statuses);
        picker.resize(800, 900);
        picker.show();
        QVERIFY(picker.shownLanes().isEmpty());
        QVERIFY(picker.findChild<QLabel*>(QStringLiteral("lanePickerWaiting"))->isVisible());
        QCOMPARE(picker.findChild<QLabel*>(QStringLiteral("lanePickerController"))->text(),
            QStringLiteral("ctrl 192.168.1.20 · --dBm"));
        auto* toggle = picker.findChild<QCheckBox*>(QStringLiteral("lanePickerShowAll"));
        QCOMPARE(toggle->text(), QStringLiteral("Show all 150 lanes"));

        toggle->click();
        // Without any status, "show all" still yields lanes 1 to 150 in ascending order, and the
        // waiting text gives way to the tiles.
        QList<int> all;
        for (int lane = 1; lane <= 150; ++lane) {
            all << lane;
        }
        QCOMPARE(picker.shownLanes(), all);
        QVERIFY(!picker.findChild<QLabel*>(QStringLiteral("lanePickerWaiting"))->isVisible());
        auto* tile = picker.findChild<QPushButton*>(QStringLiteral("laneTile_150"));
        QVERIFY(tile != nullptr);
        QStringList lines;
        for (const QLabel* label : tile->findChildren<QLabel*>()) {
            lines << label->text();
        }
        // The labels come in child order: lane number, the line, the state. A lane without a
        // status reads "open".
        QCOMPARE(lines, (QStringList { "150", "──", "open" }));

        // Switching back must restore the waiting state, since there are still no statuses to
        // show.
        toggle->click();
        tarvex::test::spinFor(0);
        QVERIFY(picker.shownLanes().isEmpty());
        QVERIFY(picker.findChild<QLabel*>(QStringLiteral("lanePickerWaiting"))->isVisible());
    }

    // The statuses are set after the picker is built, so it has to react to changes in the list
    // and not only read it once.
    void lanePickerFollowsItsStatuses()
    {
        LaneStatusList statuses;
        LanePicker picker(QStringLiteral("10.0.0.1"), &statuses);
        statuses.set({ { 7 }, { 3 }, { 200 } });
        // The lanes keep the order of the status list, and a number above 150 is shown as well.
        QCOMPARE(picker.shownLanes(), (QList<int> { 7, 3, 200 }));
        picker.setShowAll(true);
        // Still 150 entries with 200 among the statuses, so "show all" replaces the listed lanes
        // and does not add to them.
        QCOMPARE(picker.shownLanes().size(), 150);
        QCOMPARE(picker.shownLanes().first(), 1);
        std::optional<int> chosen;
        QObject::connect(&picker, &LanePicker::laneChosen, &picker, [&](int lane) { chosen = lane; });
        // Lane 42 has no status, and its tile can be chosen all the same.
        picker.findChild<QPushButton*>(QStringLiteral("laneTile_42"))->click();
        QCOMPARE(chosen, std::optional<int>(42));
    }

    // 0 can mark "nothing chosen" because lane 0 is itself refused. Both ends, 1 and 150, are
    // accepted; their outer neighbours, 0 and 151, are not.
    void typedLaneIsChosenOnlyInRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("lane"); // 0: nothing chosen
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("151") << "151" << 0;
        QTest::newRow("letters") << "ab" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("negative") << "-4" << 0;
        QTest::newRow("150") << "150" << 150;
        QTest::newRow("1") << "1" << 1;
    }
    void typedLaneIsChosenOnlyInRange()
    {
        QFETCH(QString, typed);
        QFETCH(int, lane);
        // The picker also works with no status list at all; typing a lane does not depend on one.
        LanePicker picker(QStringLiteral("10.0.0.1"), nullptr);
        QList<int> chosen;
        QObject::connect(&picker, &LanePicker::laneChosen, &picker, [&](int l) { chosen << l; });
        picker.findChild<QLineEdit*>(QStringLiteral("lanePickerField"))->setText(typed);
        picker.findChild<QPushButton*>(QStringLiteral("lanePickerConnect"))->click();
        // Collecting into a list makes a signal sent twice fail as well as one that is missing.
        QCOMPARE(chosen, lane == 0 ? QList<int> {} : QList<int> { lane });
    }

    // Walks the lane sheet from opening to connecting: choosing a controller only selects it, the
    // lane is read when the user submits, and the connect callback runs once the overlay is gone.
    void laneSheetHandsChoiceAndLaneOverAfterClosing()
    {
        ControllerListingList controllers;
        SheetWindow host;
        std::vector<std::pair<ControllerChoice, std::optional<int>>> connects;
        // Starts as true so that the final check passes only if the callback ran and found no
        // overlay open.
        bool sheetOpenAtConnect = true;
        int exits = 0;
        int rescans = 0;
        ConnectionSettingsInputs inputs;
        // The caller builds the status block under the parent it is handed, and that parent then
        // owns the widget.
        inputs.statusBlock = [](QWidget* parent) { return new QLabel(QStringLiteral("Connected"), parent); };
        inputs.controllers = &controllers;
        inputs.currentHost = QStringLiteral("127.0.0.9");
        inputs.laneMode = true;
        inputs.currentLane = 12;
        // The callbacks capture locals by reference, so those locals are declared ahead of the
        // task that may call them.
        inputs.rescan = [&] { ++rescans; };
        inputs.exitToHome = [&] { ++exits; };
        inputs.connect = [&](ControllerChoice choice, std::optional<int> lane) {
            sheetOpenAtConnect = openOverlay(host.window) != nullptr;
            connects.emplace_back(std::move(choice), lane);
        };
        // The overlay is already open when start returns, while the task stays unfinished until
        // the sheet closes.
        auto shown = start(showConnectionSettingsDialog(&host.window, inputs));
        tarvex::shell::ModalOverlay* overlay = openOverlay(host.window);
        QVERIFY(overlay != nullptr);
        auto* sheet = overlay->findChild<ConnectionSettingsSheet*>();
        QVERIFY(sheet != nullptr);
        // With nothing chosen, neither the selection line nor the connect button may be visible.
        QVERIFY(sheet->findChild<QLabel*>(QStringLiteral("connectionSettingsSelected"))->isHidden()
            || !sheet->findChild<QLabel*>(QStringLiteral("connectionSettingsSelected"))->isVisible());
        QVERIFY(!sheet->findChild<QPushButton*>(QStringLiteral("connectionSettingsConnect"))->isVisible());
        auto* laneField = sheet->findChild<QLineEdit*>(QStringLiteral("connectionSettingsLane"));
        QVERIFY(laneField != nullptr);
        QCOMPARE(laneField->text(), QStringLiteral("12"));

        // The list follows the caller's list while the sheet is open.
        controllers.set(
            { pickersListing("Hall A", "127.0.0.2", 12000), pickersListing("Hall B", "127.0.0.9") });
        tarvex::test::spinFor(0);
        QCOMPARE(cardNames(*sheet), (QStringList { "Hall B", "Hall A" }));
        sheet->findChild<QPushButton*>(QStringLiteral("controllerRescan"))->click();
        QCOMPARE(rescans, 1);

        // Two cards are tapped in turn to show that the later choice replaces the earlier one;
        // Hall A must be what is connected in the end.
        connectButtonOf(*sheet, QStringLiteral("ctrl_127.0.0.9_11090"))->click();
        connectButtonOf(*sheet, QStringLiteral("ctrl_127.0.0.2_12000"))->click();
        auto* selected = sheet->findChild<QLabel*>(QStringLiteral("connectionSettingsSelected"));
        QVERIFY(selected->isVisible());
        QCOMPARE(selected->text(), QStringLiteral("Selected: Hall A (127.0.0.2)"));
        auto* connectButton = sheet->findChild<QPushButton*>(QStringLiteral("connectionSettingsConnect"));
        QCOMPARE(connectButton->property("label").toString(), QStringLiteral("Connect to lane"));
        // The kit's plug before the words, and the house before Exit to Home: the tablet's fonts drew
        // the plug character in colour or as an empty box.
        QCOMPARE(connectButton->text(), QStringLiteral("Connect to lane"));
        QCOMPARE(connectButton->property("sign").toInt(), static_cast<int>(tarvex::shell::KitIcon::plug));
        QVERIFY(!connectButton->icon().isNull());
        auto* exitButton = sheet->findChild<QPushButton*>(QStringLiteral("connectionSettingsExit"));
        QCOMPARE(exitButton->text(), QStringLiteral("Exit to Home"));
        QCOMPARE(exitButton->property("sign").toInt(), static_cast<int>(tarvex::shell::KitIcon::house));
        QVERIFY2(tarvex::test::shownPictureCharacters(*sheet).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*sheet).join(QLatin1Char('|'))));
        // Tapping a card's own connect button inside the sheet must not connect yet.
        QVERIFY(connects.empty());

        // Return in the lane field submits like the connect button. The blanks are trimmed, so the
        // callback receives 5 and not the 12 the field started with.
        laneField->setText(QStringLiteral(" 5 "));
        QTest::keyClick(laneField, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return shown->done; }));
        QCOMPARE(connects.size(), std::size_t(1));
        QCOMPARE(connects[0].first, (ControllerChoice { "Hall A", "ws://127.0.0.2:12000", "127.0.0.2" }));
        QCOMPARE(connects[0].second, std::optional<int>(5));
        QVERIFY(!sheetOpenAtConnect);
        QCOMPARE(exits, 0);
        // The outer optional is filled when the task has finished, the inner one when an action
        // was chosen. Both must be checked before the action is read.
        QVERIFY(shown->value && *shown->value);
        QCOMPARE((*shown->value)->action, ConnectionSettingsOutcome::Action::connect);
    }

    // Dismissing the sheet must end the task without calling either callback; both count into one
    // variable, so any call shows up.
    void tapOutsideTheSheetRunsNeitherAction()
    {
        SheetWindow host;
        int actions = 0;
        ConnectionSettingsInputs inputs;
        inputs.laneMode = true;
        inputs.exitToHome = [&] { ++actions; };
        inputs.connect = [&](ControllerChoice, std::optional<int>) { ++actions; };
        auto shown = start(showConnectionSettingsDialog(&host.window, inputs));
        tarvex::shell::ModalOverlay* overlay = openOverlay(host.window);
        QVERIFY(overlay != nullptr);
        // A controller is chosen first so that connecting would be possible; otherwise the test
        // could pass merely because there was nothing to connect to.
        overlay->findChild<ConnectionSettingsSheet*>()->choose(
            choiceFromAddress(QStringLiteral("ws://10.0.0.2:11090")));
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(waitUntil([&] { return shown->done; }));
        // The task has a result, but the outcome inside is empty: that is how a dismissed sheet
        // differs from one still open.
        QVERIFY(shown->value && !*shown->value);
        QCOMPARE(actions, 0);
        QVERIFY(openOverlay(host.window) == nullptr);
    }

    // With laneMode left unset, the sheet has no lane field, the button reads "Connect" and the
    // callback receives no lane.
    void tvSheetHasNoLaneField()
    {
        SheetWindow host;
        // The outer optional tells whether connect ran at all, the inner one whether a lane came
        // with it.
        std::optional<std::pair<ControllerChoice, std::optional<int>>> connected;
        bool exited = false;
        ConnectionSettingsInputs inputs;
        inputs.statusBlock = [](QWidget* parent) {
            auto* status = new QLabel(QStringLiteral("TV 3 · waiting"), parent);
            // The name lets the test find this very widget inside the sheet, proving that the
            // supplied block was put in.
            status->setObjectName(QStringLiteral("tvStatusBlock"));
            return status;
        };
        inputs.connect
            = [&](ControllerChoice choice, std::optional<int> lane) { connected.emplace(choice, lane); };
        inputs.exitToHome = [&] { exited = true; };
        auto shown = start(showConnectionSettingsDialog(&host.window, inputs));
        auto* sheet = openOverlay(host.window)->findChild<ConnectionSettingsSheet*>();
        QVERIFY(sheet->findChild<QLabel*>(QStringLiteral("tvStatusBlock")) != nullptr);
        QVERIFY(sheet->findChild<QLineEdit*>(QStringLiteral("connectionSettingsLane")) == nullptr);
        // Connect without a choice does nothing.
        sheet->connectChoice();
        tarvex::test::spinFor(0);
        QVERIFY(!shown->done);

        // An address typed in the picker becomes the sheet's choice just as a tapped card does,
        // which is what gives the connect button something to act on.
        sheet->picker()->toggleManualEntry();
        sheet->findChild<QLineEdit*>(QStringLiteral("controllerManualField"))
            ->setText(QStringLiteral("10.0.0.8"));
        sheet->picker()->submitManualAddress();
        auto* connectButton = sheet->findChild<QPushButton*>(QStringLiteral("connectionSettingsConnect"));
        QCOMPARE(connectButton->property("label").toString(), QStringLiteral("Connect"));
        connectButton->click();
        QVERIFY(waitUntil([&] { return shown->done; }));
        QVERIFY(connected.has_value());
        // The typed address has no name or port, so the host doubles as the name and 11090 is
        // filled in.
        QCOMPARE(connected->first, (ControllerChoice { "10.0.0.8", "ws://10.0.0.8:11090", "10.0.0.8" }));
        QCOMPARE(connected->second, std::nullopt);
        QVERIFY(!exited);
    }

    void exitToHomeRunsItsActionAfterClosing()
    {
        SheetWindow host;
        // Starts as true, so the check below fails if the callback never runs or runs while the
        // overlay is still open.
        bool openAtExit = true;
        int connects = 0;
        ConnectionSettingsInputs inputs;
        inputs.laneMode = true;
        inputs.exitToHome = [&] { openAtExit = openOverlay(host.window) != nullptr; };
        inputs.connect = [&](ControllerChoice, std::optional<int>) { ++connects; };
        auto shown = start(showConnectionSettingsDialog(&host.window, inputs));
        openOverlay(host.window)->findChild<QPushButton*>(QStringLiteral("connectionSettingsExit"))->click();
        QVERIFY(waitUntil([&] { return shown->done; }));
        QVERIFY(!openAtExit);
        QCOMPARE(connects, 0);
        QCOMPARE((*shown->value)->action, ConnectionSettingsOutcome::Action::exitToHome);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included here, after the
// class is fully defined; without it the meta-object code would be missing at link time.
TARVEX_TEST_MAIN(tst_LanePickers)
#include "tst_lane_pickers.moc"
