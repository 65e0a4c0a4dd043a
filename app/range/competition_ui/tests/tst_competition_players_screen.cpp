/*
 * Drives the competition's player list and its add and edit form through clicks and typed keys,
 * then checks three things: the widgets, the rows in the fixture's database and the calls its
 * publisher recorded. A test builds its own fixture, writes its entrants and events straight into
 * the database, opens the screen and waits for loading to end before it looks at anything. Widgets
 * are found by object name, so renaming one in the screen or the form breaks the tests here. Work
 * started by a click may finish later, which is why checks on its result wait for a condition
 * first.
 */
#include "competition_ui_fixture.h"
#include "range/competition_ui/comp_player_form_dialog.h"
#include "range/competition_ui/competition_players_screen.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"
#include "training/stored_names.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace tarvex;
using namespace tarvex::competition;
using namespace tarvex::range::contest;
using namespace tarvex::range::contest::test;

namespace
{

// Gives the competition of the current fixture, creating it on first use. The other helpers call
// it before they insert, so a test can add entrants and events in whatever order it likes and
// still have one competition.
const Competition& stored(CompetitionUiFixture& f)
{
    // Outlives a single test. A new fixture whose table is empty gets a fresh value written into
    // this same object, so a reference kept from an earlier fixture would show the new
    // competition.
    static Competition competition;
    // The database decides, not a flag: with a row present the static value is returned unchanged,
    // so a second entrant() does not call f.competition() again.
    if (f.db->queryValue(QStringLiteral("SELECT COUNT(*) FROM competitions")).get<qint64>() == 0) {
        competition = f.competition();
    }
    return competition;
}

// Writes a player row directly, past the form and the screen, so the publisher's record holds just
// what the test does in the UI. An empty bib or club stands for a player who has none.
CompPlayer entrant(CompetitionUiFixture& f, const QString& name, std::optional<int> bib, int birthYear,
    bool male = true, std::optional<QString> club = std::nullopt)
{
    stored(f);
    CompPlayer p = newCompPlayer(QStringLiteral("c1"), name);
    p.bibNumber = bib;
    // The first of January is also what the form's age field stores, so entrants made here look
    // like those entered by age.
    p.dob = QDateTime(QDate(birthYear, 1, 1), QTime(0, 0));
    p.isMale = male;
    p.club = club;
    f.db->insert(QStringLiteral("comp_players"), compPlayerToMap(p));
    return p;
}

// Writes an event in which the type, number and category vary; the match, gender and rule set are
// fixed. The number is what the tests read back to tell events apart.
CompEvent numberedEvent(CompetitionUiFixture& f, training::EventType type, const QString& number,
    ParticipantCategory category = ParticipantCategory::open)
{
    stored(f);
    CompEvent e = newCompEvent(
        QStringLiteral("c1"), type, training::MatchMode::match60, Gender::men, category, RuleSet::issf);
    e.matchNumber = number;
    f.db->insert(QStringLiteral("comp_events"), compEventToMap(e));
    return e;
}

// Puts a blank page under the screen, so that the screen is not the bottom of the navigation
// stack, and returns once loading is over. Insert the rows a test needs before calling it.
CompetitionPlayersScreen* openPlayers(CompetitionUiFixture& f)
{
    auto* screen = new CompetitionPlayersScreen(f.services(), stored(f));
    f.nav->push(new QWidget);
    f.nav->push(screen);
    tarvex::test::waitUntil([&] { return !screen->isLoading(); });
    return screen;
}

// A missing label gives a marker instead of a crash, so a comparison fails with readable words and
// a missing label is not mistaken for an empty one.
QString text(QWidget* root, const QString& name)
{
    auto* label = root->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

// Returns null when no form came up, so callers check the pointer first. The wait keeps a test
// from reading or typing into fields while the form is still loading.
CompPlayerFormDialog* openAddForm(CompetitionUiFixture& f, CompetitionPlayersScreen* screen)
{
    click(screen->titleBar()->findChild<QToolButton*>(QStringLiteral("addPlayer")));
    auto* form = f.dialogContent<CompPlayerFormDialog>();
    if (form != nullptr) {
        tarvex::test::waitUntil([&] { return !form->isLoading(); });
    }
    return form;
}

// Works only for a player whose card is built; the list makes cards just for the part in view.
// Returns null when the card or the form is not there.
CompPlayerFormDialog* openEditForm(
    CompetitionUiFixture& f, CompetitionPlayersScreen* screen, const CompPlayer& p)
{
    QWidget* card = screen->findChild<QWidget*>(QStringLiteral("playerCard_") + p.id);
    if (card == nullptr) {
        return nullptr;
    }
    // Without a position the click would land on the card's centre. The point near the corner aims
    // at the card itself and not at something inside it.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(5, 5));
    auto* form = f.dialogContent<CompPlayerFormDialog>();
    if (form != nullptr) {
        tarvex::test::waitUntil([&] { return !form->isLoading(); });
    }
    return form;
}

// Use this for ages that must arrive whole. Typed as keys, 150 would pass through 1 and 15, and
// each of those would already count as an age.
void typeAge(CompPlayerFormDialog* form, const QString& age)
{
    // Entered at once, as a paste: each typed digit would be an age of its own.
    auto* field = form->findChild<QLineEdit*>(QStringLiteral("ageField"));
    // QLineEdit sends textEdited only for edits by the user, not for setText, so the signal has to
    // be emitted by hand after it.
    field->setText(age);
    Q_EMIT field->textEdited(age);
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. The fixture is a local of the test, so database, window and publisher
// record start afresh each time.
class tst_CompetitionPlayersScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows pin how the search matches: 12 finds bib 112, so digits match inside the number and
    // not just at its start, and DELHI finds "Delhi Rifle Club", so case does not matter. The
    // count line has a singular for one and a plural for none.
    void searchMatchesNameClubOrBibDigits_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("countLine");
        QTest::newRow("bib digits") << "12" << QStringList { "Zed" } << "1 player";
        QTest::newRow("club in capitals") << "DELHI" << QStringList { "Asha" } << "1 player";
        QTest::newRow("no hit") << "nobody" << QStringList {} << "0 players";
        QTest::newRow("empty") << "" << QStringList { "Asha", "Mira", "Zed" } << "3 players";
    }

    void searchMatchesNameClubOrBibDigits()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        QFETCH(QString, countLine);
        CompetitionUiFixture f;
        entrant(f, QStringLiteral("Asha"), 7, 1990, false, QStringLiteral("Delhi Rifle Club"));
        entrant(f, QStringLiteral("Mira"), std::nullopt, 1990, false);
        entrant(f, QStringLiteral("Zed"), 112, 1990);
        CompetitionPlayersScreen* screen = openPlayers(f);
        // For the empty row no key is sent, so that row checks the list as it stands before a
        // search.
        QTest::keyClicks(screen->searchField(), search);
        QStringList shown;
        for (const CompPlayer& p : screen->visiblePlayers()) {
            shown << p.name;
        }
        QCOMPARE(shown, names);
        QCOMPARE(text(screen, QStringLiteral("countLine")), countLine);
        // The counts cover the whole competition and not the hits: Zed is the one man, Asha and
        // Mira the two women, and the line stays the same even when the search finds nobody.
        QCOMPARE(text(screen, QStringLiteral("genderCounts")), QStringLiteral("M: 1 | W: 2"));
        QCOMPARE(screen->findChild<QWidget*>(QStringLiteral("emptyState"))->isVisible(), names.isEmpty());
        // The empty state's sign is the kit's painted group, not a picture character.
        auto* emptyIcon = screen->findChild<QWidget*>(QStringLiteral("emptyState"))
                              ->findChild<QLabel*>(QStringLiteral("emptyIcon"));
        QVERIFY(emptyIcon != nullptr && emptyIcon->text().isEmpty() && !emptyIcon->pixmap().isNull());
        QCOMPARE(text(screen, QStringLiteral("registrationBanner")), QStringLiteral("Registration CLOSED"));
    }

    // The registration banner leads with the kit's painted open or shut lock in its colour, and a
    // player without a bib shows the kit's painted person in the avatar's circle.
    void theBannerAndTheAvatarsAreTheKitsSigns_data()
    {
        // The enums travel as plain ints and are cast back in the test, so the columns need no
        // meta type of their own.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<int>("sign");
        QTest::addColumn<QColor>("ink");
        QTest::newRow("open") << int(CompetitionStatus::registration) << "Registration OPEN"
                              << int(shell::KitIcon::unlock) << QColor(0x4C, 0xAF, 0x50);
        QTest::newRow("closed") << int(CompetitionStatus::active) << "Registration CLOSED"
                                << int(shell::KitIcon::lock) << QColor(0x8B, 0x94, 0x9E);
    }

    void theBannerAndTheAvatarsAreTheKitsSigns()
    {
        QFETCH(int, status);
        QFETCH(QString, banner);
        QFETCH(int, sign);
        QFETCH(QColor, ink);
        CompetitionUiFixture f;
        const CompPlayer numbered = entrant(f, QStringLiteral("Asha"), 7, 1990);
        const CompPlayer unnumbered = entrant(f, QStringLiteral("Mira"), std::nullopt, 1990, false);
        // A copy, because changing the status through stored() would alter the object that the
        // helpers share.
        Competition c = stored(f);
        c.status = static_cast<CompetitionStatus>(status);
        // The status goes into the row as well as into the copy handed to the screen, so both
        // agree whichever of them is read. Without a WHERE clause it reaches the fixture's only
        // competition.
        f.db->execute(QStringLiteral("UPDATE competitions SET status = ?"),
            { training::valueName(c.status).toStdString() });
        // Built here and not through openPlayers(), which would pass the stored competition with
        // its old status.
        auto* screen = new CompetitionPlayersScreen(f.services(), c);
        f.nav->push(new QWidget);
        f.nav->push(screen);
        QVERIFY(tarvex::test::waitUntil([&] { return !screen->isLoading(); }));
        QCOMPARE(text(screen, QStringLiteral("registrationBanner")), banner);
        auto* lock = screen->findChild<QLabel*>(QStringLiteral("registrationSign"));
        QVERIFY(lock != nullptr && lock->isVisible() && lock->text().isEmpty());
        QCOMPARE(lock->property("sign").toInt(), sign);
        // Compares pixels with a freshly painted icon, so a wrong colour or size fails even when
        // the sign property is right.
        QCOMPARE(lock->pixmap().toImage(),
            shell::kitIcon(static_cast<shell::KitIcon>(sign), ink, 18).pixmap(18, 18).toImage());
        const auto avatar = [&](const CompPlayer& p) {
            return screen->findChild<QWidget*>(QStringLiteral("playerCard_") + p.id)
                ->findChild<QLabel*>(QStringLiteral("avatar"));
        };
        // A bib is shown as words in the circle; the painted person takes its place only where
        // there is no bib.
        QCOMPARE(avatar(numbered)->text(), QStringLiteral("7"));
        QVERIFY(avatar(unnumbered)->text().isEmpty() && !avatar(unnumbered)->pixmap().isNull());
        QCOMPARE(avatar(unnumbered)->property("sign").toInt(), int(shell::KitIcon::person));
        QVERIFY2(tarvex::test::shownPictureCharacters(*screen).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*screen).join(QLatin1Char('|'))));
    }

    // Both players are registered for the same event, so the test sees the chosen one's rows go
    // and the other's registration stay.
    void bulkDeleteOfOnePlayerLeavesNoTraceOfIt()
    {
        CompetitionUiFixture f;
        stored(f);
        const CompEvent e = f.event(QStringLiteral("c1"), training::EventType::airRifle10m);
        const CompPlayer gone = entrant(f, QStringLiteral("Arun"), 1, 1990);
        const CompPlayer kept = entrant(f, QStringLiteral("Bina"), 2, 1990, false);
        f.registration(e, gone);
        f.registration(e, kept);
        // Gives the player a row in a second table, a place in a relay, which the deletion has to
        // clear too.
        f.assignment(f.relay(f.group(QStringLiteral("c1")), 1), gone, 1, AssignmentStatus::assigned);
        CompetitionPlayersScreen* screen = openPlayers(f);
        QVERIFY(tarvex::test::waitUntil([&] { return screen->players().size() == 2; }));
        click(screen->titleBar()->findChild<QToolButton*>(QStringLiteral("selectPlayers")));
        QVERIFY(screen->isSelectionMode());
        screen->toggleSelected(gone.id);
        QCOMPARE(screen->titleBar()->title(), QStringLiteral("1 selected"));
        click(screen->titleBar()->findChild<QToolButton*>(QStringLiteral("deleteSelected")));
        QAbstractButton* yes = f.dialogButton(QStringLiteral("confirmYes"));
        QVERIFY(yes != nullptr);
        QCOMPARE(f.dialogText(), QStringLiteral("Remove 1 player from this competition?"));
        click(yes);
        // The click only starts the deletion. The wait ends when the list has shrunk and the
        // screen has left selection mode by itself.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return screen->players().size() == 1 && !screen->isSelectionMode(); }));
        // Three counts joined into one string: registrations of the deleted player, assignments of
        // the deleted player, and registrations left in all. "001" means none, none, and the one
        // of the player who was kept.
        QCOMPARE(
            f.sql(QStringLiteral("SELECT (SELECT COUNT(*) FROM comp_registrations WHERE playerId = '%1') || "
                                 "(SELECT COUNT(*) FROM player_assignments WHERE playerId = '%1') || "
                                 "(SELECT COUNT(*) FROM comp_registrations)")
                      .arg(gone.id)),
            QStringLiteral("001"));
        // Compares the whole record, so a second call or a push of the other player would fail as
        // well.
        QCOMPARE(f.publisher->calls, QStringList({ QStringLiteral("deletePlayerFromWeb:") + gone.id }));
        QVERIFY(screen->selectedIds().isEmpty());
    }

    // Follows an age through the form: the text sets a date of birth, and the hint and the
    // category box are read from the result.
    void ageSetsTheFirstOfJanuaryAndTheHint()
    {
        CompetitionUiFixture f;
        CompetitionPlayersScreen* screen = openPlayers(f);
        CompPlayerFormDialog* form = openAddForm(f, screen);
        QVERIFY(form != nullptr);
        // In a competition without players the form proposes bib 1.
        QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("bibField"))->text(), QStringLiteral("1"));
        QCOMPARE(form->autoCategoryHintText(), QStringLiteral("Add DOB for automatic category"));
        // Typed digit by digit, as a user does.
        QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("ageField")), QStringLiteral("30"));
        // Age goes by calendar year alone: 30 entered in 2030 gives 1 January 2000, whatever the
        // day. The 3 typed first is an age too, and the second digit replaces it.
        const int year = QDate::currentDate().year() - 30;
        QCOMPARE(form->dateOfBirth()->date(), QDate(year, 1, 1));
        QCOMPARE(form->autoCategoryHintText(), QStringLiteral("Senior (age 30)"));
        QCOMPARE(text(form, QStringLiteral("autoCategoryBox")), QStringLiteral("NRAI Category: Senior"));
        // Out of range: no automatic category, yet the date of birth stays.
        typeAge(form, QStringLiteral("150"));
        // Here the two displays part. The age text decides the automatic category and its box,
        // which vanish, while the hint still follows the date kept from the valid 30.
        QVERIFY(!form->automaticCategory());
        QVERIFY(form->findChild<QLabel*>(QStringLiteral("autoCategoryBox"))->isHidden());
        QCOMPARE(form->dateOfBirth()->date(), QDate(year, 1, 1));
        QCOMPARE(form->autoCategoryHintText(), QStringLiteral("Senior (age 30)"));
    }

    // The first chip in each row is the age's own category, the one the test expects to be locked.
    // Ages 16 and 17 sit on either side of a limit: 16 is offered sub youth as well, 17 is not.
    void categoriesOfferedByAge_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("youth") << 17 << QStringList { "category_youth", "category_junior", "category_open" };
        QTest::newRow("sub youth") << 16
                                   << QStringList { "category_subYouth", "category_youth", "category_junior",
                                          "category_open" };
        QTest::newRow("super masters") << 70
                                       << QStringList { "category_superMasters", "category_seniorMasters",
                                              "category_masters", "category_open" };
    }

    void categoriesOfferedByAge()
    {
        QFETCH(int, age);
        QFETCH(QStringList, chips);
        CompetitionUiFixture f;
        CompetitionPlayersScreen* screen = openPlayers(f);
        CompPlayerFormDialog* form = openAddForm(f, screen);
        QVERIFY(form != nullptr);
        typeAge(form, QString::number(age));
        QWidget* section = form->findChild<QWidget*>(QStringLiteral("categoriesSection"));
        QVERIFY(!section->isHidden());
        QStringList shown;
        // The chips are gathered in the order findChildren returns them and compared as a list, so
        // their order counts and not just which ones exist.
        for (QPushButton* chip : section->findChildren<QPushButton*>()) {
            if (chip->objectName().startsWith(QLatin1String("category_"))) {
                shown << chip->objectName();
            }
        }
        QCOMPARE(shown, chips);
        QPushButton* locked = section->findChild<QPushButton*>(chips.first());
        QVERIFY(locked->property("locked").toBool());
        // The locked chip is bold words on the orange, and they read there; the age's hint above is
        // a chip ringed in the orange.
        QVERIFY(tarvex::test::waitUntil([&] { return locked->isVisible() && locked->width() > 0; }));
        const QImage chip = locked->grab().toImage();
        QCOMPARE(tarvex::test::faceOf(tarvex::test::pictureColoursWithin(chip, chip.rect())).rgb(),
            shell::palette::primary.rgb());
        // Here 4.5 is the least contrast accepted between the words and the ground they stand on.
        QVERIFY(tarvex::test::pictureContrastWithin(chip, chip.rect()) >= 4.5);
        const QImage hint = form->findChild<QLabel*>(QStringLiteral("categoryHint"))->grab().toImage();
        QVERIFY(
            tarvex::test::pictureColoursWithin(hint, hint.rect()).value(shell::palette::primary.rgb()) > 20);
        // Clicking the locked chip must not untick it: one category stays chosen afterwards.
        click(locked);
        QCOMPARE(form->chosenCategories().size(), 1);
        QCOMPARE(text(form, QStringLiteral("categoriesCount")), QStringLiteral("1 selected"));
        // Ticking the para box takes the whole choice of age categories away.
        click(form->findChild<QCheckBox*>(QStringLiteral("paraBox")));
        QVERIFY(section->isHidden());
    }

    // Checks that the number of card widgets depends on the height of the view and not on the
    // number of players, and that scrolling still reaches the end.
    void aLongListBuildsOnlyTheCardsInView()
    {
        CompetitionUiFixture f;
        stored(f);
        QList<CompPlayer> many;
        for (int i = 1; i <= 2000; ++i) {
            // The number is padded to four digits, as in "Entrant 0007", so order by name equals
            // order by number. Unpadded, 1000 would come before 2 and the last card would not be
            // number 2000.
            CompPlayer p = newCompPlayer(
                QStringLiteral("c1"), QStringLiteral("Entrant %1").arg(i, 4, 10, QLatin1Char('0')));
            // Fixed ids let the test find the first and the last card by object name.
            p.id = QStringLiteral("many_%1").arg(i);
            p.bibNumber = i;
            many.append(p);
        }
        // A failed insert has no value and counts as 0, so it fails here and not later as a short
        // list.
        QCOMPARE(storage::test::run(f.repo->bulkInsertCompPlayers(many))->value.value_or(0), 2000);
        CompetitionPlayersScreen* screen = openPlayers(f);
        QCOMPARE(screen->players().size(), 2000);
        // Counts visible cards only, so a card that is kept but hidden does not count as built.
        const auto builtCards = [&] {
            int n = 0;
            for (QWidget* child : screen->findChildren<QWidget*>()) {
                n += child->objectName().startsWith(QStringLiteral("playerCard_")) && child->isVisible() ? 1
                                                                                                         : 0;
            }
            return n;
        };
        // A screenful, not one card per athlete.
        QVERIFY2(builtCards() > 0 && builtCards() < 60, qPrintable(QString::number(builtCards())));
        auto* list = screen->findChild<QAbstractScrollArea*>(QStringLiteral("playerList"));
        QVERIFY(list != nullptr);
        // The last card is looked up straight after this without a wait, so the list has to build
        // its cards while the scroll bar's change is handled.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        // The last athlete can be reached, and the cards scrolled past are gone.
        QWidget* last = screen->findChild<QWidget*>(QStringLiteral("playerCard_many_2000"));
        QVERIFY(last != nullptr && last->isVisible());
        // Accepts either way of clearing a card that was scrolled past: removed or merely hidden.
        QVERIFY(screen->findChild<QWidget*>(QStringLiteral("playerCard_many_1")) == nullptr
            || !screen->findChild<QWidget*>(QStringLiteral("playerCard_many_1"))->isVisible());
        QVERIFY2(builtCards() < 60, qPrintable(QString::number(builtCards())));
        // A tap on a card still opens that athlete.
        QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(5, 5));
        auto* form = f.dialogContent<CompPlayerFormDialog>();
        QVERIFY(form != nullptr);
    }

    // The form fits its dialog at both window sizes, adding or editing: no field runs past the right
    // edge (the 10 m discipline chips in one line made it wider), BIB and NRAI share the row alike and
    // the date of birth takes three fifths of its row beside the age.
    void theFormFitsItsDialog_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QSize>("window");
        QTest::newRow("add 1280") << false << QSize(1280, 800);
        QTest::newRow("add 1920") << false << QSize(1920, 1080);
        QTest::newRow("edit 1280") << true << QSize(1280, 800);
        QTest::newRow("edit 1920") << true << QSize(1920, 1080);
    }

    void theFormFitsItsDialog()
    {
        QFETCH(bool, editing);
        QFETCH(QSize, window);
        CompetitionUiFixture f;
        // The size is set before the screen and the form open, so both are laid out for it from
        // the start.
        f.window.resize(window);
        numberedEvent(f, training::EventType::airRifle10m, QStringLiteral("101"));
        const CompPlayer p = entrant(f, QStringLiteral("Arun"), 1, 1990);
        CompetitionPlayersScreen* screen = openPlayers(f);
        CompPlayerFormDialog* form = editing ? openEditForm(f, screen, p) : openAddForm(f, screen);
        QVERIFY(form != nullptr);
        auto* scroll = form->findChild<QScrollArea*>();
        // Widths mean nothing until the dialog is laid out. The wait catches the first real size,
        // and the short spin after it lets pending layout work settle.
        QVERIFY(tarvex::test::waitUntil([&] { return scroll->viewport()->width() > 100; }));
        tarvex::test::spinFor(50);
        // A maximum of 0 means there is nothing to scroll sideways, so the content is no wider
        // than the view.
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        QWidget* viewport = scroll->viewport();
        for (QLineEdit* field : form->findChildren<QLineEdit*>()) {
            // QRect::right() is the last pixel inside, so a field may end flush with the edge: at
            // x 100 and 300 wide in a view of 400 it gives 399, which is below 400.
            const QRect shown(field->mapTo(viewport, QPoint(0, 0)), field->size());
            QVERIFY2(shown.right() < viewport->width(), qPrintable(field->objectName()));
        }
        for (QPushButton* chip : form->findChildren<QPushButton*>()) {
            if (chip->isVisible() && chip->objectName().startsWith(QStringLiteral("eventType_"))) {
                // This maps the point just past the chip, hence "at most" where the fields above
                // need "less than"; both draw the same limit.
                QVERIFY2(chip->mapTo(viewport, QPoint(chip->width(), 0)).x() <= viewport->width(),
                    qPrintable(chip->objectName()));
            }
        }
        const int bib = form->findChild<QLineEdit*>(QStringLiteral("bibField"))->width();
        const int nrai = form->findChild<QLineEdit*>(QStringLiteral("nraiField"))->width();
        QVERIFY2(std::abs(bib - nrai) <= 8, qPrintable(QStringLiteral("%1 / %2").arg(bib).arg(nrai)));
        const double dob = form->findChild<QPushButton*>(QStringLiteral("dobBox"))->width();
        const double age = form->findChild<QLineEdit*>(QStringLiteral("ageField"))->width();
        // The date's share may lie between 0.55 and 0.65: widths of 300 and 200 give exactly 0.6.
        // The widths are doubles so that the division keeps its fraction.
        QVERIFY2(std::abs(dob / (dob + age) - 0.6) < 0.05,
            qPrintable(QStringLiteral("%1 / %2").arg(dob).arg(age)));
    }

    // Two events exist and one discipline is ticked, so a registration that took every event would
    // show.
    void addRegistersThroughTheLateRegistration()
    {
        CompetitionUiFixture f;
        numberedEvent(f, training::EventType::airRifle10m, QStringLiteral("101"));
        numberedEvent(f, training::EventType::airPistol10m, QStringLiteral("201"));
        CompetitionPlayersScreen* screen = openPlayers(f);
        CompPlayerFormDialog* form = openAddForm(f, screen);
        QVERIFY(form != nullptr);
        QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("nameField")), QStringLiteral("Arun"));
        typeAge(form, QStringLiteral("30"));
        click(form->findChild<QPushButton*>(QStringLiteral("eventType_airRifle10m")));
        click(form->findChild<QPushButton*>(QStringLiteral("submitButton")));
        QVERIFY(f.waitForSnack(QStringLiteral("Arun registered to 1 events")));
        QVERIFY(tarvex::test::waitUntil([&] { return screen->players().size() == 1; }));
        // The join reads the event's number through the registration, which proves that the new
        // player was tied to event 101 and not to 201.
        QCOMPARE(
            f.sql(QStringLiteral(
                "SELECT e.matchNumber FROM comp_registrations r JOIN comp_events e ON e.id = r.compEventId")),
            QStringLiteral("101"));
        // Adding pushes the one new player, under the id the list now shows; saving an edit pushes
        // them all, as emptyingTheClubStoresNoClub() expects.
        QCOMPARE(f.publisher->calls,
            QStringList({ QStringLiteral("pushPlayer:") + screen->players().first().id }));
    }

    // A row breaks one rule at a time: the first has a good age and no discipline, the others a
    // discipline and an age that is empty, too high or zero. An unusable age gets the same message
    // as a missing one.
    void addRefusesWhatCannotBeEntered_data()
    {
        QTest::addColumn<bool>("pickEvent");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("message");
        QTest::newRow("no discipline") << false << "30"
                                       << "Please select at least one event";
        QTest::newRow("no age") << true << ""
                                << "Please set Date of Birth or enter Age";
        QTest::newRow("age above 119") << true << "150"
                                       << "Please set Date of Birth or enter Age";
        QTest::newRow("age zero") << true << "0"
                                  << "Please set Date of Birth or enter Age";
    }

    void addRefusesWhatCannotBeEntered()
    {
        QFETCH(bool, pickEvent);
        QFETCH(QString, age);
        QFETCH(QString, message);
        CompetitionUiFixture f;
        CompetitionPlayersScreen* screen = openPlayers(f);
        CompPlayerFormDialog* form = openAddForm(f, screen);
        QVERIFY(form != nullptr);
        QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("nameField")), QStringLiteral("Arun"));
        typeAge(form, age);
        if (pickEvent) {
            click(form->findChild<QPushButton*>(QStringLiteral("eventType_airRifle10m")));
        }
        click(form->findChild<QPushButton*>(QStringLiteral("submitButton")));
        QVERIFY(f.waitForSnack(message));
        // Comparing pointers shows that the very form that was filled in is still open, so the
        // user can correct it without typing everything again.
        QVERIFY(f.dialogContent<CompPlayerFormDialog>(100) == form);
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_players")), QStringLiteral("0"));
    }

    // Unticking in the edit form writes to the database at once, without the submit button, and
    // cancelling afterwards does not bring the registration back.
    void untickingADisciplineWhileEditingUnregistersAtOnce()
    {
        CompetitionUiFixture f;
        const CompEvent rifle = numberedEvent(f, training::EventType::airRifle10m, QStringLiteral("101"));
        const CompEvent pistol = numberedEvent(f, training::EventType::airPistol10m, QStringLiteral("201"));
        const CompPlayer p = entrant(f, QStringLiteral("Arun"), 1, 1990);
        f.registration(rifle, p);
        f.registration(pistol, p);
        CompetitionPlayersScreen* screen = openPlayers(f);
        CompPlayerFormDialog* form = openEditForm(f, screen, p);
        QVERIFY(form != nullptr);
        QCOMPARE(form->registeredEventIds().size(), 2);
        QCOMPARE(text(form, QStringLiteral("registrationsCount")), QStringLiteral("2 events"));
        // The label is built from the event's fields: number, discipline, gender, category and
        // rules. The open category reads "Sr" here.
        QCOMPARE(
            text(form, QStringLiteral("registration_") + rifle.id), QStringLiteral("101 AR 10m M Sr ISSF"));
        // A registered event's line leads with the kit's painted check, an open one with its ring.
        const auto mark = [&](const CompEvent& event) {
            auto* words = form->findChild<QLabel*>(QStringLiteral("registration_") + event.id);
            return words == nullptr
                ? nullptr
                : words->parentWidget()->findChild<QLabel*>(QStringLiteral("registrationMark"));
        };
        QVERIFY(mark(rifle) != nullptr && mark(rifle)->text().isEmpty() && !mark(rifle)->pixmap().isNull());
        QCOMPARE(mark(rifle)->property("sign").toInt(), int(shell::KitIcon::check));
        QVERIFY2(tarvex::test::shownPictureCharacters(*form).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*form).join(QLatin1Char('|'))));
        click(form->findChild<QPushButton*>(QStringLiteral("eventType_airRifle10m")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return !form->isSyncing() && form->registeredEventIds().size() == 1; }));
        // A wait of its own, as the line may be redrawn after the ids have changed. An
        // unregistered event has a ring written as text and no picture.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return mark(rifle) != nullptr && mark(rifle)->pixmap().isNull(); }));
        QCOMPARE(mark(rifle)->text(), QStringLiteral("\u25CB"));
        QCOMPARE(mark(pistol)->property("sign").toInt(), int(shell::KitIcon::check));
        QCOMPARE(f.sql(QStringLiteral("SELECT compEventId FROM comp_registrations")), pistol.id);
        click(f.dialogButton(QStringLiteral("cancelButton")));
        // Gives a late write time to happen before the row is read again.
        tarvex::test::spinFor(50);
        QCOMPARE(f.sql(QStringLiteral("SELECT compEventId FROM comp_registrations")), pistol.id);
    }

    // An emptied field has to be stored as NULL and not as an empty string.
    void emptyingTheClubStoresNoClub()
    {
        CompetitionUiFixture f;
        const CompPlayer p
            = entrant(f, QStringLiteral("Arun"), 1, 1990, true, QStringLiteral("Delhi Rifle Club"));
        CompetitionPlayersScreen* screen = openPlayers(f);
        CompPlayerFormDialog* form = openEditForm(f, screen, p);
        QVERIFY(form != nullptr);
        form->findChild<QLineEdit*>(QStringLiteral("clubField"))->clear();
        click(form->findChild<QPushButton*>(QStringLiteral("submitButton")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.publisher->calls.contains(QStringLiteral("pushAllPlayers:c1")); }));
        // In SQLite IS NULL yields 1 or 0, joined here to the name. "1Arun" means no club and the
        // name kept; an empty string stored as club would give "0Arun".
        QCOMPARE(f.sql(QStringLiteral("SELECT (club IS NULL) || name FROM comp_players")),
            QStringLiteral("1Arun"));
        // The date of birth did not change: nothing re-registered, no message.
        QVERIFY(f.snackText().isEmpty());
    }

    // Pins that the button goes by the number of players and not by who they are, and that Select
    // All takes just the players shown.
    void selectAllComparesTheSelectionWithTheVisiblePlayers()
    {
        CompetitionUiFixture f;
        const CompPlayer asha = entrant(f, QStringLiteral("Asha"), 1, 1990, false);
        const CompPlayer anil = entrant(f, QStringLiteral("Anil"), 2, 1990);
        const CompPlayer arav = entrant(f, QStringLiteral("Arav"), 3, 1990);
        const CompPlayer zed = entrant(f, QStringLiteral("Zed"), 4, 1990);
        CompetitionPlayersScreen* screen = openPlayers(f);
        screen->setSelectionMode(true);
        screen->toggleSelected(asha.id);
        screen->toggleSelected(anil.id);
        screen->toggleSelected(zed.id);
        // Three selected, one of them hidden; three shown, one of them not selected.
        QTest::keyClicks(screen->searchField(), QStringLiteral("a"));
        QCOMPARE(screen->visiblePlayers().size(), 3);
        auto* selectAll = screen->titleBar()->findChild<QToolButton*>(QStringLiteral("selectAll"));
        QCOMPARE(selectAll->text(), QStringLiteral("Deselect All"));
        click(selectAll);
        // Deselecting clears the hidden Zed too, not just the players in view.
        QVERIFY(screen->selectedIds().isEmpty());
        QCOMPARE(selectAll->text(), QStringLiteral("Select All"));
        click(selectAll);
        // The ids come in order of name, although Asha was inserted first, and Zed stays out
        // because the search hides him.
        QCOMPARE(screen->selectedIds(), QStringList({ anil.id, arav.id, asha.id }));
        // Leaving selection mode empties it.
        click(screen->titleBar()->backButton());
        QVERIFY(!screen->isSelectionMode());
        QVERIFY(screen->selectedIds().isEmpty());
        QCOMPARE(f.nav->top(), screen);
    }

    // Deleting from a card asks with the player's name, where the bulk deletion gives a number.
    // Answering no must leave both the row and the publisher untouched.
    void singleDeleteAsksWithTheName()
    {
        CompetitionUiFixture f;
        const CompPlayer p = entrant(f, QStringLiteral("Arun"), 1, 1990);
        CompetitionPlayersScreen* screen = openPlayers(f);
        click(screen->findChild<QWidget*>(QStringLiteral("playerCard_") + p.id)
                  ->findChild<QPushButton*>(QStringLiteral("deletePlayer")));
        QAbstractButton* no = f.dialogButton(QStringLiteral("confirmNo"));
        QVERIFY(no != nullptr);
        QCOMPARE(f.dialogText(), QStringLiteral("Remove \"Arun\" from this competition?"));
        click(no);
        // Nothing should happen, so there is no condition to wait for; the pause gives an unwanted
        // deletion time to show.
        tarvex::test::spinFor(50);
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_players")), QStringLiteral("1"));
        QVERIFY(f.publisher->calls.isEmpty());
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it to supply
// the definitions that Q_OBJECT needs.
TARVEX_TEST_MAIN(tst_CompetitionPlayersScreen)
#include "tst_competition_players_screen.moc"
