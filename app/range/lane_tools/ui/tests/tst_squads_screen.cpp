/*
 * Exercises the page that groups players into squads, over a real SQLite database in a temporary
 * test home. SquadsRig stores the players, open pushes the page and waits for its first load, and
 * find reaches visible widgets by object name, those of dialogs included. A test runs its own
 * storage tasks to their end with storage::test::run, but has to poll with waitUntil for the work
 * the page starts itself. Squads needed from the start are stored before open, so that the first
 * load brings them in. Outcomes are read from the page and, where order or deletion matters,
 * straight from the tables.
 */
#include "players/player_repository.h"
#include "range/lane_tools/practice_group_service.h"
#include "range/lane_tools/ui/squads_screen.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using tarvex::test::waitUntil;

namespace
{

// A squads page in a navigator window over a fresh database with the given players.
struct SquadsRig {
    // The order of these members matters: the helper takes its path from home, the repository and
    // the service are built on the helper, and the navigator comes after them, so it is destroyed
    // before the database objects its page uses.
    tarvex::test::TestHome home;
    storage::DatabaseHelper helper { storage::StorageSettings {
        home.filePath(QStringLiteral("tarvex.db")) } };
    std::shared_ptr<players::PlayerRepository> players = std::make_shared<players::PlayerRepository>(helper);
    std::shared_ptr<PracticeGroupService> groups = std::make_shared<PracticeGroupService>(helper);
    shell::Navigator navigator;
    // Turns null by itself if the page is deleted, which is why the waits test it before they ask
    // it anything.
    QPointer<SquadsScreen> screen;
    // Leads from a player's name to the id the repository gave it, which member lists and checkbox
    // names are built on. The names passed to one rig must differ, since a repeated name would
    // keep only the later id.
    QHash<QString, QString> ids;

    explicit SquadsRig(const QStringList& names)
    {
        for (const QString& name : names) {
            players::Player player;
            player.name = name;
            player.pin = QStringLiteral("1111");
            // The stored player is unwrapped without a check, so creating it has to succeed.
            ids.insert(name, storage::test::run(players->createPlayer(player))->value->value().id);
        }
        navigator.resize(900, 700);
        navigator.show();
    }

    // The page goes on loading after it has been pushed; its squads and their cards can be relied
    // on once isLoading turns false.
    bool open()
    {
        screen = new SquadsScreen(groups, players);
        navigator.push(screen);
        return waitUntil([&] { return screen && !screen->isLoading(); });
    }

    QString dbPath() const { return home.filePath(QStringLiteral("tarvex.db")); }

    // The visible one: a closed dialog's widgets may linger until their deletion.
    template <typename T> T* find(const QString& name) const
    {
        // Null when no visible widget has the name, so callers wait for it wherever it may appear
        // late. Qt calls a widget visible only if its parents are shown too, so those on a hidden
        // page do not count.
        for (T* widget : navigator.findChildren<T*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    // Not loading is also true before a reload has begun, so the expected number of squads is
    // asked for as well. That works only where the number changes; the rename test polls the name
    // instead.
    bool reloaded(int squads)
    {
        return waitUntil([&] { return screen && !screen->isLoading() && screen->squads().size() == squads; });
    }

    // Types the name into the open name dialog and presses Enter.
    bool answerName(const QString& text)
    {
        QLineEdit* field = nullptr;
        // The dialog may come up some time after the click that asked for it. The field is
        // assigned inside the condition and is the visible one when the wait succeeds.
        if (!waitUntil(
                [&] { return (field = find<QLineEdit>(QStringLiteral("squadNameField"))) != nullptr; })) {
            return false;
        }
        // Replaces whatever the field held, such as the old name when a squad is renamed.
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
        return true;
    }
};

} // namespace

class tst_SquadsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createsTheFirstSquadWithATrimmedName()
    {
        SquadsRig rig({ "Anna" });
        QVERIFY(rig.open());
        QVERIFY(rig.find<QLabel>(QStringLiteral("squadsEmpty")));
        QCOMPARE(rig.find<QLabel>(QStringLiteral("squadsHint"))->text(),
            QStringLiteral("Group your shooters into squads (e.g., \"Tuesday 6PM\")\nto load them into Quick "
                           "Start with one click."));
        QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("squadsCreateFirst")), Qt::LeftButton);
        QVERIFY(rig.answerName(QStringLiteral("  Tuesday 6PM  ")));
        QVERIFY(rig.reloaded(1));
        QCOMPARE(rig.screen->squads().first().name, QStringLiteral("Tuesday 6PM"));
        QVERIFY(waitUntil([&] { return rig.find<QLabel>(QStringLiteral("squadNoMembers")) != nullptr; }));
        QCOMPARE(rig.find<QLabel>(QStringLiteral("squadCount"))->text(), QStringLiteral("0 shooters"));
    }

    void aBlankNameCreatesNothing()
    {
        SquadsRig rig({});
        QVERIFY(rig.open());
        QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("squadsNew")), Qt::LeftButton);
        QVERIFY(rig.answerName(QStringLiteral("   ")));
        // When nothing should happen there is nothing to wait for, so a short pause gives a wrong
        // insert the time to reach the database before the rows are counted.
        QTest::qWait(50);
        QCOMPARE(
            tarvex::test::sqliteRead(rig.dbPath(), QStringLiteral("SELECT COUNT(*) FROM practice_group")),
            QStringLiteral("0"));
    }

    void theMemberPickerKeepsTheOrderOfTicking()
    {
        SquadsRig rig({ "anna", "Ben", "Cara" });
        const qint64 id = *storage::test::run(rig.groups->createGroup(QStringLiteral("Evening")))->value;
        // The order stored at the start, anna before Ben, is what the ticking below changes.
        storage::test::run(rig.groups->setMembers(id, { rig.ids["anna"], rig.ids["Ben"] }));
        QVERIFY(rig.open());
        QCOMPARE(rig.find<QLabel>(QStringLiteral("squadCount"))->text(), QStringLiteral("2 shooters"));
        QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("squadEditMembers")), Qt::LeftButton);
        SquadMemberPicker* picker = nullptr;
        QVERIFY(waitUntil([&] {
            return (picker = rig.find<SquadMemberPicker>(QStringLiteral("squadMemberPicker"))) != nullptr;
        }));
        // Capitals before small letters, by character code.
        QStringList shown;
        for (const players::Player& player : picker->shownPlayers()) {
            // Only the players made by the rig are compared, in the order in which the picker
            // lists them.
            if (rig.ids.values().contains(player.id)) {
                shown.append(player.name);
            }
        }
        QCOMPARE(shown, (QStringList { "Ben", "Cara", "anna" }));
        // Finds a checkbox by the player's id; null when the player has no row at the moment,
        // which the search check below makes use of.
        auto box = [&](const QString& name) {
            return picker->findChild<QCheckBox*>(QStringLiteral("squadMember_") + rig.ids[name]);
        };
        // The selection starts as anna, Ben. Unticking anna leaves Ben, ticking Cara gives Ben,
        // Cara, and ticking anna again under the search puts her last: Ben, Cara, anna.
        box("anna")->click();
        box("Cara")->click();
        // Hidden by the search, anna is ticked again at the end and stays ticked.
        picker->setSearchText(QStringLiteral("ANN"));
        // The search ignores case: ANN finds anna.
        QCOMPARE(picker->shownPlayers().size(), 1);
        QCOMPARE(picker->shownPlayers().first().id, rig.ids["anna"]);
        box("anna")->click();
        picker->setSearchText(QStringLiteral("c"));
        // The search for c leaves anna without a row, yet the title still counts 3, so the
        // selection is kept apart from the rows on show.
        QVERIFY(!box("anna"));
        QCOMPARE(picker->findChild<QLabel*>(QStringLiteral("squadMemberTitle"))->text(),
            QStringLiteral("Select Members (3 selected)"));
        QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("squadMemberSave")), Qt::LeftButton);
        QVERIFY(waitUntil(
            [&] { return rig.screen && !rig.screen->isLoading() && rig.screen->membersOf(id).size() == 3; }));
        // SQLite ordinarily gives each new row a higher rowid, so sorting by it shows the order in
        // which the members were written.
        QCOMPARE(tarvex::test::sqliteRead(rig.dbPath(),
                     QStringLiteral(
                         "SELECT p.name FROM practice_group_member m JOIN players p ON p.id = m.playerId "
                         "WHERE m.groupId = %1 ORDER BY m.rowid")
                         .arg(id)),
            QStringLiteral("Ben\nCara\nanna"));
        QCOMPARE(rig.find<QLabel>(QStringLiteral("squadCount"))->text(), QStringLiteral("3 shooters"));
    }

    void deleteAsksFirstAndKeepsThePlayers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("left");
        // The expected text is the number of squads and the number of memberships. A confirmed
        // deletion takes the memberships along and leaves 0|0; cancelling keeps both at 1|1.
        QTest::newRow("Delete") << QStringLiteral("squadDeleteConfirm") << QStringLiteral("0|0");
        QTest::newRow("Cancel") << QStringLiteral("squadDeleteCancel") << QStringLiteral("1|1");
    }
    void deleteAsksFirstAndKeepsThePlayers()
    {
        QFETCH(QString, answer);
        QFETCH(QString, left);
        SquadsRig rig({ "Anna" });
        const qint64 id = *storage::test::run(rig.groups->createGroup(QStringLiteral("Morning")))->value;
        storage::test::run(rig.groups->setMembers(id, { rig.ids["Anna"] }));
        QVERIFY(rig.open());
        QCOMPARE(rig.find<QLabel>(QStringLiteral("squadCount"))->text(), QStringLiteral("1 shooter"));
        // Called on the page directly, without going through the card's menu. It only puts the
        // question; nothing is deleted until the answer is clicked.
        rig.screen->deleteSquad(rig.screen->squads().first());
        QVERIFY(waitUntil([&] { return rig.find<QPushButton>(answer) != nullptr; }));
        QCOMPARE(rig.find<QLabel>(QStringLiteral("squadDeleteTitle"))->text(),
            QStringLiteral("Delete \"Morning\"?"));
        // Both answers read on their faces.
        QPushButton* shownAnswer = rig.find<QPushButton>(answer);
        QVERIFY(waitUntil([&] { return shownAnswer->isVisible(); }));
        QVERIFY2(tarvex::test::drawnContrast(*shownAnswer) >= 4.5,
            qPrintable(QString::number(tarvex::test::drawnContrast(*shownAnswer))));
        QTest::mouseClick(rig.find<QPushButton>(answer), Qt::LeftButton);
        // The deletion reaches the database some time after the click, so the tables are polled
        // and not read once.
        QVERIFY(waitUntil([&] {
            return tarvex::test::sqliteRead(rig.dbPath(),
                       QStringLiteral(
                           "SELECT (SELECT COUNT(*) FROM practice_group) || '|' || (SELECT COUNT(*) FROM "
                           "practice_group_member)"))
                == left;
        }));
        // In both rows the player stays: only the squad and its memberships can go.
        QCOMPARE(tarvex::test::sqliteRead(
                     rig.dbPath(), QStringLiteral("SELECT COUNT(*) FROM players WHERE name = 'Anna'")),
            QStringLiteral("1"));
    }

    // Each control of the page draws the kit's sign, readable on the page; none carries a picture
    // character in its text, which the range machine's fonts draw as an empty box.
    void everyControlShowsTheKitsSign_data()
    {
        // withSquad decides which page is shown. The card's sign and Edit Members need a squad,
        // while the create button and the large sign belong to the page without one.
        QTest::addColumn<bool>("withSquad");
        QTest::addColumn<QString>("control");
        // The sign travels through the table as an int and is cast back to KitIcon in the test.
        QTest::addColumn<int>("sign");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QString>("text");
        const QColor text = shell::palette::text;
        QTest::newRow("back") << true << "squadsBack" << int(shell::KitIcon::arrowBack) << text << "";
        QTest::newRow("new squad") << true << "squadsNew" << int(shell::KitIcon::plus) << text << "";
        // The worded buttons stand on the theme's orange face, their words dark.
        const QColor onOrange(0x0D, 0x11, 0x17);
        QTest::newRow("edit members")
            << true << "squadEditMembers" << int(shell::KitIcon::pencil) << onOrange << "Edit Members";
        QTest::newRow("create first")
            << false << "squadsCreateFirst" << int(shell::KitIcon::plus) << onOrange << "Create First Squad";
        QTest::newRow("squad card") << true << "squadSign" << int(shell::KitIcon::groups)
                                    << shell::palette::primary << "";
        QTest::newRow("no squads") << false << "squadsEmptySign" << int(shell::KitIcon::groups)
                                   << shell::palette::textMuted << "";
    }
    void everyControlShowsTheKitsSign()
    {
        QFETCH(bool, withSquad);
        QFETCH(QString, control);
        QFETCH(int, sign);
        QFETCH(QColor, ink);
        QFETCH(QString, text);
        SquadsRig rig({ "Anna" });
        if (withSquad) {
            const qint64 id = *storage::test::run(rig.groups->createGroup(QStringLiteral("Morning")))->value;
            storage::test::run(rig.groups->setMembers(id, { rig.ids["Anna"] }));
        }
        QVERIFY(rig.open());
        QWidget* widget = nullptr;
        // The control may be a button or a label, so it is looked up as a plain QWidget and told
        // apart by the casts that follow.
        QVERIFY(waitUntil([&] { return (widget = rig.find<QWidget>(control)) != nullptr; }));
        auto* button = qobject_cast<QPushButton*>(widget);
        if (button != nullptr) {
            const int side = button->iconSize().width();
            QVERIFY(side > 0);
            QCOMPARE(button->icon().pixmap(side, side).toImage(),
                shell::kitIcon(shell::KitIcon(sign), ink, side).pixmap(side, side).toImage());
            QCOMPARE(button->text(), text);
            // The sign alone on what lies under it: the words would stand in for it otherwise.
            button->setText(QString());
        } else {
            auto* label = qobject_cast<QLabel*>(widget);
            QVERIFY(label != nullptr);
            // The label's width is taken as the side of its picture, so the label has to fit its
            // sign exactly for the two images to match.
            const int side = label->width();
            QCOMPARE(label->pixmap().toImage(),
                shell::kitIcon(shell::KitIcon(sign), ink, side).pixmap(side, side).toImage());
        }
        // The whole window is drawn and not just the control, so a button with a see-through face
        // is measured against the page that lies under it.
        const QImage page = rig.navigator.grab().toImage();
        // The words go back before the next check can end the test, and because the texts gathered
        // below must contain them.
        if (button != nullptr) {
            button->setText(text);
        }
        // The picture is of the navigator, so the control's place has to be given in the
        // navigator's coordinates.
        const QRect box(widget->mapTo(&rig.navigator, QPoint(0, 0)), widget->size());
        const double contrast = tarvex::test::pictureContrastWithin(page, box);
        QVERIFY2(contrast >= 3.0, qPrintable(QString::number(contrast)));
        // No text of the page holds a character beyond the plain planes' symbols.
        QStringList texts;
        for (const QLabel* label : rig.navigator.findChildren<QLabel*>()) {
            texts.append(label->text());
        }
        for (const QAbstractButton* each : rig.navigator.findChildren<QAbstractButton*>()) {
            texts.append(each->text());
        }
        for (const QLineEdit* field : rig.navigator.findChildren<QLineEdit*>()) {
            texts.append(field->placeholderText());
        }
        for (const QString& shown : std::as_const(texts)) {
            for (const QChar c : shown) {
                // QString stores a character beyond the Basic Multilingual Plane as a pair of
                // surrogates, and most emoji lie out there, so a single surrogate is enough to
                // tell one. Symbols within the plane, such as U+25A6, pass this check.
                QVERIFY2(!c.isSurrogate(), qPrintable(shown));
            }
        }
    }

    void theCardMenuAndThePickersSearchShowTheKitsSigns()
    {
        SquadsRig rig({ "Anna" });
        storage::test::run(rig.groups->createGroup(QStringLiteral("Morning")));
        QVERIFY(rig.open());
        QToolButton* menuButton = nullptr;
        QVERIFY(waitUntil(
            [&] { return (menuButton = rig.find<QToolButton>(QStringLiteral("squadMenu"))) != nullptr; }));
        const QMenu* menu = menuButton->menu();
        // Reads the entries without opening the menu. A missing entry gives null, so both are
        // checked before their texts and icons are used.
        const auto entry
            = [menu](const char* name) { return menu->findChild<QAction*>(QLatin1String(name)); };
        QVERIFY(entry("squadRename") && entry("squadDelete"));
        QCOMPARE(entry("squadRename")->text(), QStringLiteral("Rename"));
        QCOMPARE(entry("squadDelete")->text(), QStringLiteral("Delete"));
        // Any side would do, since the entry's icon and the expected sign are drawn at the same
        // one.
        const int side = 20;
        QCOMPARE(entry("squadRename")->icon().pixmap(side, side).toImage(),
            shell::kitIcon(shell::KitIcon::pencil, shell::palette::text, side).pixmap(side, side).toImage());
        // The destroying entry is the red one.
        QCOMPARE(entry("squadDelete")->icon().pixmap(side, side).toImage(),
            shell::kitIcon(shell::KitIcon::bin, QColor(0xF8, 0x51, 0x49), side).pixmap(side, side).toImage());

        QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("squadEditMembers")), Qt::LeftButton);
        QLineEdit* search = nullptr;
        QVERIFY(waitUntil(
            [&] { return (search = rig.find<QLineEdit>(QStringLiteral("squadMemberSearch"))) != nullptr; }));
        QCOMPARE(search->placeholderText(), QStringLiteral("Search players"));
        QVERIFY(search->findChild<QAction*>(QStringLiteral("searchSign")) != nullptr);
        // The sign belongs to an action inside the field and is no widget that could be fetched by
        // name, so the field itself is handed over together with the window around it.
        const double contrast = tarvex::test::leadingSignContrast(*search, rig.navigator);
        QVERIFY2(contrast >= 3.0, qPrintable(QString::number(contrast)));
    }

    void renameKeepsTheSquadWhenTheNameIsBlank()
    {
        SquadsRig rig({});
        storage::test::run(rig.groups->createGroup(QStringLiteral("Old")));
        QVERIFY(rig.open());
        rig.screen->renameSquad(rig.screen->squads().first());
        QVERIFY(waitUntil([&] { return rig.find<QLineEdit>(QStringLiteral("squadNameField")) != nullptr; }));
        // The dialog opens with the present name filled in.
        QCOMPARE(rig.find<QLineEdit>(QStringLiteral("squadNameField"))->text(), QStringLiteral("Old"));
        QVERIFY(rig.answerName(QStringLiteral(" ")));
        // The blank answer must have closed the first dialog before the second is asked for;
        // otherwise answerName could find the old field and type into that.
        QVERIFY(waitUntil([&] { return rig.find<QLineEdit>(QStringLiteral("squadNameField")) == nullptr; }));
        rig.screen->renameSquad(rig.screen->squads().first());
        QVERIFY(rig.answerName(QStringLiteral(" New ")));
        // The number of squads stays at one through a rename, so the name is polled. The list is
        // tested for being empty first, because first() must not be called on an empty list.
        QVERIFY(waitUntil([&] {
            return !rig.screen->squads().isEmpty()
                && rig.screen->squads().first().name == QStringLiteral("New");
        }));
    }
};

TARVEX_TEST_MAIN(tst_SquadsScreen)
#include "tst_squads_screen.moc"
