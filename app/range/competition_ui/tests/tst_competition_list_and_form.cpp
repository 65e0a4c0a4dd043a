/*
 * Exercises the competition list, the create and edit form, the event setup wizard and the
 * officials editor, from a click on a widget to the row that ends up in the database. The main
 * path runs from the list to the blank form, whose save stores the competition, notifies the
 * publisher and opens the wizard; creating the events there leads back to a list. Answers for date
 * and image pickers are queued on the fixture before the click that asks for them. The publisher
 * records its calls in order, so a test can also prove that nothing was published.
 */
#include "competition_ui_fixture.h"
#include "platform/paths.h"
#include "range/competition_ui/competition_detail_screen.h"
#include "range/competition_ui/competition_form_screen.h"
#include "range/competition_ui/competition_list_screen.h"
#include "range/competition_ui/event_setup_wizard.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace tarvex;
using namespace tarvex::competition;
using namespace tarvex::range::contest;
using namespace tarvex::range::contest::test;

namespace
{

// Reaches the form through the list's own add choice, so the list lies beneath it as it does in
// use. Returns null if the list does not finish loading in time, so callers check the pointer
// before they use it.
CompetitionFormScreen* openBlankForm(CompetitionUiFixture& f)
{
    auto* list = new CompetitionListScreen(f.services());
    f.nav->push(list);
    if (!tarvex::test::waitUntil([&] { return !list->isLoading(); })) {
        return nullptr;
    }
    list->chooseAddItem(QStringLiteral("create"));
    return f.topAs<CompetitionFormScreen>();
}

} // namespace

class tst_CompetitionListAndForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyListOffersTheBlankForm()
    {
        // A new fixture holds no competition, which is what brings up the empty state.
        CompetitionUiFixture f;
        auto* list = new CompetitionListScreen(f.services());
        f.nav->push(list);
        QVERIFY(tarvex::test::waitUntil([&] { return !list->isLoading(); }));
        QCOMPARE(list->titleBar()->title(), QStringLiteral("Manage Competitions"));
        QVERIFY(list->emptyState()->isVisible());
        click(list->emptyState()->findChild<QPushButton*>(QStringLiteral("createCompetition")));
        auto* form = f.topAs<CompetitionFormScreen>();
        QVERIFY(form != nullptr);
        QCOMPARE(form->titleBar()->title(), QStringLiteral("Create Competition"));
    }

    // The bar's three actions are icons named by their tooltips, the add menu's items carry an icon
    // each, and the empty state shows a drawn trophy rather than a character of some font.
    void barActionsAndTheEmptyStateAreIcons()
    {
        CompetitionUiFixture f;
        auto* list = new CompetitionListScreen(f.services());
        f.nav->push(list);
        QVERIFY(tarvex::test::waitUntil([&] { return !list->isLoading(); }));
        // Each pair is a button's object name and the tooltip expected on it.
        const QList<std::pair<QString, QString>> actions { { "restoreFromUsb", "Restore from USB" },
            { "cleanupWebapp", "Cleanup orphan webapp competitions" },
            { "addCompetition", "Add Competition" } };
        for (const auto& [name, tip] : actions) {
            auto* button = list->titleBar()->findChild<QToolButton*>(name);
            QVERIFY2(button != nullptr, qPrintable(name));
            QVERIFY2(!button->icon().isNull(), qPrintable(name));
            // The button shows no words, so the tooltip is the only text that tells the user what
            // it does.
            QVERIFY2(button->text().isEmpty(), qPrintable(button->text()));
            QCOMPARE(button->toolTip(), tip);
        }
        auto* add = list->titleBar()->findChild<QToolButton*>(QStringLiteral("addCompetition"));
        QStringList titles;
        for (QAction* item : add->menu()->actions()) {
            QVERIFY2(!item->icon().isNull(), qPrintable(item->text()));
            titles << item->text();
        }
        // The order counts too: the titles are gathered in the order in which the menu shows them.
        QCOMPARE(titles, (QStringList { "New Competition", "From Template", "Import .txc File" }));
        auto* trophy = list->emptyState()->findChild<QLabel*>(QStringLiteral("emptyIcon"));
        // Empty text together with a pixmap proves that the trophy is a picture and not a glyph.
        QVERIFY(trophy && trophy->text().isEmpty() && !trophy->pixmap().isNull());
        auto* create = list->emptyState()->findChild<QPushButton*>(QStringLiteral("createCompetition"));
        QCOMPARE(create->text(), QStringLiteral("Create Competition"));
        QVERIFY(!create->icon().isNull());
    }

    void listShowsNewestFirstWithStatusAndOnlyExistingLogos()
    {
        CompetitionUiFixture f;
        Competition older = f.competition(QStringLiteral("older"));
        // The venue is written to the table only and not to the local object, so the card can show
        // it only if the screen reads the database.
        f.db->execute(QStringLiteral("UPDATE competitions SET venue = 'Range Hall' WHERE id = 'older'"));
        // Inserted after the older one, so the order of insertion alone would put it last; it has
        // to come first because of its date.
        Competition newer
            = newCompetition(QStringLiteral("Autumn Cup"), QDateTime(QDate(2026, 6, 8), QTime(9, 0)));
        newer.id = QStringLiteral("newer");
        newer.status = CompetitionStatus::active;
        // Without a venue, and with a logo path at which no file was created, the card must leave
        // out both labels altogether instead of showing empty ones.
        newer.venue = QString();
        newer.logoPath = f.home->filePath(QStringLiteral("gone.png"));
        f.db->insert(QStringLiteral("competitions"), competitionToMap(newer));
        auto* list = new CompetitionListScreen(f.services());
        f.nav->push(list);
        QVERIFY(tarvex::test::waitUntil([&] { return !list->isLoading(); }));
        QCOMPARE(list->competitions().size(), 2);
        QCOMPARE(list->competitions().first().id, newer.id);
        QWidget* card = list->findChild<QWidget*>(QStringLiteral("competitionCard_newer"));
        QVERIFY(card != nullptr);
        QCOMPARE(
            card->findChild<QLabel*>(QStringLiteral("statusChip"))->text(), QStringLiteral("In Progress"));
        // The search is case-sensitive, so the style sheet has to spell the colour in lower case.
        QVERIFY(card->findChild<QLabel*>(QStringLiteral("statusChip"))
                    ->styleSheet()
                    .contains(QStringLiteral("#4caf50")));
        QVERIFY(card->findChild<QLabel*>(QStringLiteral("competitionLogo")) == nullptr);
        QVERIFY(card->findChild<QLabel*>(QStringLiteral("cardVenue")) == nullptr);
        // The day comes first and neither number is padded: 8 June 2026 reads 8/6/2026.
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("cardDate"))->text(), QStringLiteral("8/6/2026"));
        // The date leads with the kit's painted calendar, the other card's venue with its pin.
        auto* calendar = card->findChild<QLabel*>(QStringLiteral("cardDateSign"));
        QVERIFY(calendar != nullptr && calendar->text().isEmpty() && !calendar->pixmap().isNull());
        QCOMPARE(calendar->property("sign").toInt(), int(shell::KitIcon::calendar));
        QWidget* olderCard = list->findChild<QWidget*>(QStringLiteral("competitionCard_") + older.id);
        QVERIFY(olderCard != nullptr);
        QCOMPARE(
            olderCard->findChild<QLabel*>(QStringLiteral("cardVenue"))->text(), QStringLiteral("Range Hall"));
        QCOMPARE(olderCard->findChild<QLabel*>(QStringLiteral("cardVenueSign"))->property("sign").toInt(),
            int(shell::KitIcon::pin));
        QVERIFY2(tarvex::test::shownPictureCharacters(*list).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*list).join(QLatin1Char('|'))));
        (void)older;
    }

    // The level is an index into the form's level box. It decides the rule set and match the
    // wizard stores: index 2, the state level, gives nr and match40, while index 4, the
    // international level, gives issf and match60.
    void createWithOnlyANameStoresDefaultsAndLeadsIntoTheWizard_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("events");
        QTest::newRow("state") << 2 << "airPistol10m men nr match40 open|airPistol10m women nr match40 open";
        QTest::newRow("international")
            << 4 << "airPistol10m men issf match60 open|airPistol10m women issf match60 open";
    }

    void createWithOnlyANameStoresDefaultsAndLeadsIntoTheWizard()
    {
        QFETCH(int, level);
        QFETCH(QString, events);
        CompetitionUiFixture f;
        CompetitionFormScreen* form = openBlankForm(f);
        QVERIFY(form != nullptr);
        // The spaces around the name are typed on purpose; the stored name checked below has none.
        QTest::keyClicks(form->nameField(), QStringLiteral("  Spring Open  "));
        form->findChild<QComboBox*>(QStringLiteral("levelBox"))->setCurrentIndex(level);
        click(form->saveButton());
        auto* wizard = f.topAs<EventSetupWizard>();
        QVERIFY(wizard != nullptr);
        QCOMPARE(wizard->titleBar()->title(), QStringLiteral("Event Setup"));
        QCOMPARE(wizard->createButton()->text(), QStringLiteral("CREATE"));
        const QString id = f.sql(QStringLiteral("SELECT id FROM competitions"));
        // Joins the columns into one text so that a single comparison covers them. Each IS NULL
        // test yields 1 when the column is empty of any value, so three unset fields end the text
        // with 111. In SQL a NULL operand makes the whole joined text NULL, so the match also
        // proves that the other columns hold values.
        QCOMPARE(f.sql(QStringLiteral(
                     "SELECT name || '|' || status || '|' || useDecimalScoringForAR || '|' || "
                     "useIssf40Shot || '|' || rangeOfficers || '|' || juryMembers || '|' || "
                     "(venue IS NULL) || (endDate IS NULL) || (logoPath IS NULL) FROM competitions")),
            QStringLiteral("Spring Open|created|0|0|[]|[]|111"));
        // The list fixes the order as well: the configuration is pushed first and the schedule
        // hidden second, both with the id that was stored.
        QCOMPARE(f.publisher->calls,
            QStringList(
                { QStringLiteral("pushCompetitionConfig:") + id, QStringLiteral("hideSchedule:") + id }));

        // No range is chosen yet, and the wizard does not go on without one.
        QVERIFY(!wizard->nextButton()->isEnabled());
        click(wizard->rangeCard(10));
        click(wizard->nextButton());
        QCOMPARE(wizard->step(), 1);
        click(wizard->pairBox(training::EventType::airPistol10m, Gender::men));
        click(wizard->pairBox(training::EventType::airPistol10m, Gender::women));
        click(wizard->createButton());
        auto* list = f.topAs<CompetitionListScreen>();
        QVERIFY2(list != nullptr, f.nav->top()->metaObject()->className());
        QVERIFY2(list != nullptr, qPrintable(f.snackText()));
        // The inner query sorts by gender, which puts men before women, so the expected text does
        // not depend on the order in which the wizard stored the pairs.
        QCOMPARE(f.sql(QStringLiteral(
                     "SELECT group_concat(eventType || ' ' || gender || ' ' || ruleSet || ' ' || "
                     "matchType || ' ' || participantCategory, '|') FROM (SELECT * FROM comp_events "
                     "ORDER BY gender)")),
            events);
        // Waits for the list to show the stored competition, because its load may still be running
        // when the wizard closes.
        QVERIFY(tarvex::test::waitUntil([&] { return list->competitions().size() == 1; }));
        QCOMPARE(level == 2 ? CompetitionLevel::state : CompetitionLevel::international,
            list->competitions().first().level);
    }

    // Invalid dates mean that the row leaves the date pickers alone. An empty nameError column
    // means that the error label must stay hidden.
    void formRefusesWhatCannotBeStored_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("snack");
        QTest::newRow("empty name") << "" << QDate() << QDate() << "Name is required"
                                    << "";
        QTest::newRow("blank name") << "   " << QDate() << QDate() << "Name is required"
                                    << "";
        QTest::newRow("end before start") << "Cup" << QDate(2026, 3, 10) << QDate(2026, 3, 9) << ""
                                          << "End date cannot be before start date";
    }

    void formRefusesWhatCannotBeStored()
    {
        QFETCH(QString, name);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, nameError);
        QFETCH(QString, snack);
        CompetitionUiFixture f;
        CompetitionFormScreen* form = openBlankForm(f);
        QVERIFY(form != nullptr);
        QTest::keyClicks(form->nameField(), name);
        // The answers are taken in the order of the clicks, so the start box has to be clicked
        // first. Here the start becomes 10 March and the end 9 March, one day too early.
        if (start.isValid()) {
            f.actions->dateAnswers = { start, end };
            click(form->findChild<QPushButton*>(QStringLiteral("startDateBox")));
            click(form->findChild<QPushButton*>(QStringLiteral("endDateBox")));
        }
        click(form->saveButton());
        // The label holds its text in every row, even while it is hidden; only its visibility
        // tells whether the name was refused.
        QCOMPARE(form->nameError()->isVisible(), !nameError.isEmpty());
        QCOMPARE(form->nameError()->text(), QStringLiteral("Name is required"));
        if (!snack.isEmpty()) {
            QVERIFY(f.waitForSnack(snack));
        }
        // Gives a save that went through by mistake the time to open another page or write a row
        // before the checks below.
        tarvex::test::spinFor(50);
        QCOMPARE(f.nav->top(), form);
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM competitions")), QStringLiteral("0"));
        QVERIFY(f.publisher->calls.isEmpty());
    }

    // The set dates lead with the kit's painted calendar and the empty logo square with its camera,
    // each in the words' ink on the buttons' orange; an end date not set has no sign.
    void theFormsDatesAndLogoDrawTheKitsSigns()
    {
        CompetitionUiFixture f;
        CompetitionFormScreen* form = openBlankForm(f);
        QVERIFY(form != nullptr);
        // Derived from the palette in use and not written as a fixed colour, so a new primary
        // colour does not break the comparison.
        const QColor ink = shell::readableTextOn(shell::palette::primary);
        // Renders the icon a button really carries at the given size, so that it can be compared
        // pixel by pixel with the picture from kit().
        const auto drawn = [&](const char* name, int side) {
            return form->findChild<QPushButton*>(QString::fromLatin1(name))
                ->icon()
                .pixmap(QSize(side, side))
                .toImage();
        };
        // The expected picture. Ink and size must equal those used by the form, or the two images
        // differ even when the sign is the right one.
        const auto kit = [&](shell::KitIcon sign, int side) {
            return shell::kitIcon(sign, ink, side).pixmap(QSize(side, side)).toImage();
        };
        auto* start = form->findChild<QPushButton*>(QStringLiteral("startDateBox"));
        auto* end = form->findChild<QPushButton*>(QStringLiteral("endDateBox"));
        auto* logo = form->findChild<QPushButton*>(QStringLiteral("logoBox"));
        // The start date is preset to today, while the end stays unset and says so in words,
        // without an icon.
        QCOMPARE(start->text(), formatDayMonthYear(QDateTime(QDate::currentDate(), QTime(0, 0))));
        QCOMPARE(drawn("startDateBox", 18), kit(shell::KitIcon::calendar, 18));
        QCOMPARE(end->text(), QStringLiteral("Same day (tap to set end date)"));
        QVERIFY(end->icon().isNull());
        // The empty logo square: the painted camera over the words, both in the words' ink.
        QVERIFY(logo->findChild<QWidget*>(QStringLiteral("addLogoFace"))->isVisible());
        QCOMPARE(logo->findChild<QLabel*>(QStringLiteral("addLogoText"))->text(), QStringLiteral("Add Logo"));
        auto* camera = logo->findChild<QLabel*>(QStringLiteral("addLogoSign"));
        QCOMPARE(camera->property("sign").toInt(), int(shell::KitIcon::camera));
        QCOMPARE(camera->pixmap().toImage(), kit(shell::KitIcon::camera, 24));
        // As the window draws it, on the square's orange and not on the page's dark ground.
        const QRect square(logo->mapTo(&f.window, QPoint(0, 0)), logo->size());
        // Grabs a part of the window and not the button alone, so whatever the page shows through
        // the button is in the picture as well.
        const QImage drawnSquare = f.window.grab(square).toImage();
        QCOMPARE(tarvex::test::faceOf(tarvex::test::pictureColoursWithin(drawnSquare, drawnSquare.rect())),
            shell::palette::primary);
        const double contrast = tarvex::test::pictureContrastWithin(drawnSquare, drawnSquare.rect());
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
        // Tomorrow is after the preset start, so the pick is accepted, and the button changes from
        // its words to a date with the calendar sign.
        f.actions->dateAnswers = { QDate::currentDate().addDays(1) };
        click(end);
        QCOMPARE(end->text(), formatDayMonthYear(QDateTime(QDate::currentDate().addDays(1), QTime(0, 0))));
        QCOMPARE(drawn("endDateBox", 18), kit(shell::KitIcon::calendar, 18));
        QVERIFY2(tarvex::test::shownPictureCharacters(*form).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*form).join(QLatin1Char('|'))));
    }

    // Covers the edge of the date check. The start stays at its preset, today, and an end on the
    // same day passes, whereas formRefusesWhatCannotBeStored() shows that one day earlier is
    // refused.
    void endDateOnTheStartDayIsAccepted()
    {
        CompetitionUiFixture f;
        CompetitionFormScreen* form = openBlankForm(f);
        QVERIFY(form != nullptr);
        QTest::keyClicks(form->nameField(), QStringLiteral("Cup"));
        f.actions->dateAnswers = { QDate::currentDate() };
        click(form->findChild<QPushButton*>(QStringLiteral("endDateBox")));
        QCOMPARE(form->endDate()->date(), QDate::currentDate());
        // The picker opened within its bounds.
        QCOMPARE(f.actions->dateRequests.first().first, QDate(2024, 1, 1));
        QCOMPARE(f.actions->dateRequests.first().last, QDate(2030, 1, 1));
        click(form->saveButton());
        QVERIFY(f.topAs<EventSetupWizard>() != nullptr);
    }

    void refusedInsertKeepsTheFormAndOpensNoWizard()
    {
        CompetitionUiFixture f;
        CompetitionFormScreen* form = openBlankForm(f);
        QVERIFY(form != nullptr);
        QTest::keyClicks(form->nameField(), QStringLiteral("Spring Open"));
        // With query_only on, SQLite rejects writes on this connection but still answers reads, so
        // the form works as usual until its insert.
        f.db->queryValue(QStringLiteral("PRAGMA query_only = ON"));
        click(form->saveButton());
        QVERIFY(f.waitForSnack(QStringLiteral("Error: the competition could not be stored")));
        QCOMPARE(f.nav->top(), form);
        // The typed name survives the failure and the save button is still there, so the user can
        // try again without filling in the form anew.
        QCOMPARE(form->nameField()->text(), QStringLiteral("Spring Open"));
        QVERIFY(form->saveButton()->isVisible());
        // Nothing may be published for a competition that was not stored.
        QVERIFY(f.publisher->calls.isEmpty());
        // The setting lasts as long as the connection, so it is switched back before the fixture
        // is taken down.
        f.db->queryValue(QStringLiteral("PRAGMA query_only = OFF"));
    }

    void storedDateOutsideThePickerOpensAtTheNearestBound()
    {
        CompetitionUiFixture f;
        Competition old = f.competition();
        // Only the object handed to the form is changed. The year 2021 lies before the picker's
        // first day, 1 January 2024.
        old.startDate = QDateTime(QDate(2021, 5, 2), QTime(8, 0));
        auto* form = new CompetitionFormScreen(f.services(), old);
        f.nav->push(form);
        QCOMPARE(form->titleBar()->title(), QStringLiteral("Edit Competition"));
        click(form->findChild<QPushButton*>(QStringLiteral("startDateBox")));
        QCOMPARE(f.actions->dateRequests.size(), 1);
        QCOMPARE(f.actions->dateRequests.first().initial, QDate(2024, 1, 1));
        // Opening the picker at the bound must not move the date itself: without a pick the form
        // keeps 2 May 2021, with its time of day.
        QCOMPARE(form->startDate(), old.startDate);
    }

    void editingStoresEmptiedFieldsAsNone()
    {
        CompetitionUiFixture f;
        Competition c = f.competition();
        c.venue = QStringLiteral("Range A");
        c.logoPath = f.home->filePath(QStringLiteral("logo.png"));
        // Stores the venue and the logo path first, so that the NULLs found at the end can only
        // come from saving the form.
        f.db->update(QStringLiteral("competitions"), competitionToMap(c), QStringLiteral("id = ?"), { c.id });
        auto* form = new CompetitionFormScreen(f.services(), c);
        // The page beneath gives the form somewhere to return to; the wait below sees the save end
        // when the form is no longer on top.
        f.nav->push(new QWidget);
        f.nav->push(form);
        form->findChild<QLineEdit*>(QStringLiteral("venueField"))->clear();
        click(form->findChild<QPushButton*>(QStringLiteral("removeLogo")));
        click(form->saveButton());
        QVERIFY(tarvex::test::waitUntil([&] { return f.nav->top() != form; }));
        // Each emptied field adds a 1, giving 11. An empty string stored in place of NULL would
        // give a 0 instead.
        QCOMPARE(f.sql(QStringLiteral("SELECT (venue IS NULL) || (logoPath IS NULL) FROM competitions")),
            QStringLiteral("11"));
        // An edit only pushes the configuration; the call that hides the schedule belongs to
        // creating a competition.
        QCOMPARE(f.publisher->calls, QStringList({ QStringLiteral("pushCompetitionConfig:") + c.id }));
    }

    void officialsEditorHoldsAtMostTenNames()
    {
        CompetitionUiFixture f;
        QStringList names;
        for (int i = 1; i <= 10; ++i) {
            names << QStringLiteral("Officer %1").arg(i);
        }
        // The editor starts with ten names, its limit. It is never shown, so the checks use
        // isHidden(), which reports an explicit hide; isVisible() would be false for any child
        // here.
        OfficialNamesEditor editor(
            QStringLiteral("ro"), QStringLiteral("Range Officers"), {}, {}, QStringLiteral("Add"), names);
        QVERIFY(editor.addButton()->isHidden());
        // Taking one name out drops the count to nine, below the limit, so the add button returns.
        editor.removeField(0);
        QVERIFY(!editor.addButton()->isHidden());
        QCOMPARE(editor.names().size(), 9);
        QCOMPARE(editor.fields().first()->maxLength(), 100);
        // Names are trimmed when they are read through names(), so the spaces typed around one do
        // not reach the caller.
        editor.fields().first()->setText(QStringLiteral("  Asha  "));
        QCOMPARE(editor.names().first(), QStringLiteral("Asha"));
    }

    void pickedLogoIsCopiedIntoTheLogoFolder()
    {
        CompetitionUiFixture f;
        CompetitionFormScreen* form = openBlankForm(f);
        QVERIFY(form != nullptr);
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString picked = f.home->filePath(QStringLiteral("crest.png"));
        QVERIFY(picture.save(picked));
        // Two clicks are planned: the first picks the file, the second stands for a picker closed
        // without a choice.
        f.actions->imageAnswers = { picked, std::nullopt };
        // Taken before the click, so that the time in the copy's file name can be checked against
        // it.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        click(form->findChild<QPushButton*>(QStringLiteral("logoBox")));
        QVERIFY(form->logoPath().has_value());
        const QFileInfo copy(*form->logoPath());
        QCOMPARE(copy.absolutePath(), Paths::documents() + QStringLiteral("/competition_logos"));
        QVERIFY(
            copy.fileName().startsWith(QStringLiteral("logo_")) && copy.suffix() == QStringLiteral("png"));
        // The copy is named logo_, then a number of milliseconds, then .png. The base name drops
        // the suffix and mid(5) skips the five characters of "logo_". Text that is not a number
        // converts to 0 and so fails the comparison.
        QVERIFY(copy.completeBaseName().mid(5).toLongLong() >= before);
        QVERIFY(copy.isFile());
        QVERIFY(!form->findChild<QPushButton*>(QStringLiteral("removeLogo"))->isHidden());
        // The chosen logo fills the square in place of the painted camera and its words.
        QVERIFY(form->findChild<QWidget*>(QStringLiteral("addLogoFace"))->isHidden());
        QVERIFY(!form->findChild<QPushButton*>(QStringLiteral("logoBox"))->icon().isNull());
        // Picking nothing keeps the logo.
        click(form->findChild<QPushButton*>(QStringLiteral("logoBox")));
        QCOMPARE(form->logoPath(), std::optional<QString>(copy.filePath()));
    }

    void wizardForAnEventedCompetitionKeepsItsPairs()
    {
        CompetitionUiFixture f;
        const Competition c = f.competition();
        const CompEvent rifle = f.event(c.id, training::EventType::airRifle10m);
        // The wizard is given the events the competition already has. They make it start with
        // their range chosen and change its title and button to the wording for adding.
        auto* wizard = new EventSetupWizard(f.services(), c, { rifle });
        f.nav->push(new QWidget);
        f.nav->push(wizard);
        QCOMPARE(wizard->titleBar()->title(), QStringLiteral("Add Events"));
        QVERIFY(wizard->rangeCard(10)->isChecked());
        click(wizard->nextButton());
        QCheckBox* existing = wizard->pairBox(training::EventType::airRifle10m, Gender::men);
        // The pair that already exists is ticked and locked, so it can be neither removed nor
        // added twice. It does not count as a new pick either, which is why the create button
        // stays disabled.
        QVERIFY(existing->isChecked() && !existing->isEnabled());
        QCOMPARE(wizard->createButton()->text(), QStringLiteral("ADD EVENTS"));
        QVERIFY(!wizard->createButton()->isEnabled());
        // Picks of a range go with the range.
        wizard->goToRangeStep();
        // Adds the 25 m range to the 10 m range that is already chosen, so the next step offers
        // pairs of both.
        click(wizard->rangeCard(25));
        click(wizard->nextButton());
        click(wizard->pairBox(training::EventType::rapidFire25m, Gender::women));
        click(wizard->pairBox(training::EventType::airPistol10m, Gender::men));
        // Counts the two new picks only; the existing rifle pair is left out.
        QCOMPARE(wizard->pickedPairs().size(), 2);
        // On the second step the back button returns to the choice of ranges and does not leave
        // the wizard.
        click(wizard->titleBar()->backButton());
        QCOMPARE(wizard->step(), 0);
        // A second click takes the 25 m range away again. Its rapid fire pick and the box for it
        // must vanish, while the air pistol pick of the 10 m range stays.
        click(wizard->rangeCard(25));
        click(wizard->nextButton());
        QCOMPARE(
            wizard->pickedPairs(), QList<EventPair>({ { training::EventType::airPistol10m, Gender::men } }));
        QVERIFY(wizard->pairBox(training::EventType::rapidFire25m, Gender::women) == nullptr);
        click(wizard->createButton());
        QVERIFY(tarvex::test::waitUntil([&] { return f.nav->top() != wizard; }));
        // The rifle event from the start and the newly added air pistol event make two, so the
        // existing one was neither stored again nor lost.
        QCOMPARE(f.count(QStringLiteral("comp_events")), 2);
    }
};

TARVEX_TEST_MAIN(tst_CompetitionListAndForm)
#include "tst_competition_list_and_form.moc"
