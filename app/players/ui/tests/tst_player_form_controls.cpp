/*
 * Tests the parts the player forms are built from, from the plain rules for e-mail, mobile number,
 * dates and scores up to the date field, photo picker, avatar chooser and event sheet. The rule
 * tests call free functions and need no window. The tests of fields and overlays build a
 * PlayerScreenFixture, whose actions object records what was asked for and hands out queued
 * answers, and whose navigator hosts the overlays. showAvatarPicker() and showEventSelection()
 * return tasks: a test starts one, waits until the overlay is up, clicks or dismisses, and then
 * waits for the result.
 */
#include "platform/paths.h"
#include "player_screen_fixture.h"
#include "players/player_data_actions.h"
#include "players/player_form_rules.h"
#include "players/ui/avatar_chooser_dialog.h"
#include "players/ui/avatar_photo_picker.h"
#include "players/ui/date_of_birth_field.h"
#include "players/ui/event_chip.h"
#include "players/ui/event_selection_sheet.h"
#include "players/ui/merge_profiles_screen.h"
#include "players/ui/player_dialog_frame.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "tests/support/picture_characters.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::players;
using tarvex::players::test::PlayerScreenFixture;
using training::EventType;

namespace
{

// The merge screen's services out of the registry, as the players hub's factory hands them over.
MergeProfilesScreen::Services registeredMerge()
{
    return MergeProfilesScreen::registeredServices(tarvex::test::registry());
}

Player formShooter(const QString& name, EventType event)
{
    return tarvex::players::test::screenShooter(name, event);
}

// The format is named outright, so the file holds PNG data whatever its name ends in. The path is
// returned so that a caller can write the photo and keep its path in one statement.
QString writeFormPhoto(const QString& path)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(path, "PNG");
    return path;
}

} // namespace

// Qt Test runs the private slots in turn. A slot ending in _data fills the table for the slot of
// the same name and is not a test itself, so the two names must change together.
class TstPlayerFormControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validatesEmail_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("none") << std::optional<QString>() << true;
        QTest::newRow("blank") << std::optional<QString>(QStringLiteral("   ")) << true;
        QTest::newRow("plain") << std::optional<QString>(QStringLiteral("a@b.com")) << true;
        QTest::newRow("dots hyphens underscores")
            << std::optional<QString>(QStringLiteral("a.b-c_d@x-y.z_w.org")) << true;
        QTest::newRow("leading blank") << std::optional<QString>(QStringLiteral(" a@b.com")) << false;
        QTest::newRow("one letter top level") << std::optional<QString>(QStringLiteral("a@b.c")) << false;
        // In a regular expression $ also matches just before a final newline, so a pattern that
        // merely ends in $ would let this row through.
        QTest::newRow("final newline") << std::optional<QString>(QStringLiteral("a@b.com\n")) << false;
        // Keeps the letters to ASCII; a Unicode-aware word class would accept the ö.
        QTest::newRow("non-ASCII letter")
            << std::optional<QString>(QStringLiteral("j\u00F6rg@b.com")) << false;
        QTest::newRow("no at") << std::optional<QString>(QStringLiteral("ab.com")) << false;
    }

    void validatesEmail()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(bool, valid);
        const std::optional<QString> error = validateEmail(text);
        // No value means the text is valid. The message is compared only when there is one, which
        // keeps the table down to a plain yes or no.
        QCOMPARE(!error.has_value(), valid);
        if (error) {
            QCOMPARE(*error, QStringLiteral("Enter a valid email address"));
        }
    }

    void validatesMobile_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("none") << std::optional<QString>() << true;
        QTest::newRow("blank") << std::optional<QString>(QStringLiteral(" ")) << true;
        QTest::newRow("plus and groups") << std::optional<QString>(QStringLiteral("+91 98765 43210")) << true;
        QTest::newRow("hyphenated groups") << std::optional<QString>(QStringLiteral("987-654-3210")) << true;
        // Seven and fifteen digits are accepted, five and sixteen refused, which pins the upper
        // limit exactly.
        QTest::newRow("seven digits") << std::optional<QString>(QStringLiteral("1234567")) << true;
        QTest::newRow("fifteen digits") << std::optional<QString>(QStringLiteral("123456789012345")) << true;
        QTest::newRow("five digits") << std::optional<QString>(QStringLiteral("12345")) << false;
        QTest::newRow("sixteen digits")
            << std::optional<QString>(QStringLiteral("1234567890123456")) << false;
        QTest::newRow("letter") << std::optional<QString>(QStringLiteral("98765a43210")) << false;
        // Seven Arabic-Indic digits: long enough by count, so the row fails only because they are
        // not 0 to 9. A digit test that takes in all Unicode digits would accept them.
        QTest::newRow("non-ASCII digits")
            << std::optional<QString>(QStringLiteral("\u0661\u0662\u0663\u0664\u0665\u0666\u0667")) << false;
        QTest::newRow("no-break space counts as white space")
            << std::optional<QString>(QStringLiteral("98765\u00A043210")) << true;
        // White space is allowed in a mobile number and a newline counts as such, so this passes
        // although the e-mail rule refuses the same ending.
        QTest::newRow("final newline") << std::optional<QString>(QStringLiteral("9876543210\n")) << true;
        // A plus is accepted at the front, as in "+91 98765 43210", but not between digits.
        QTest::newRow("plus inside") << std::optional<QString>(QStringLiteral("98+76543210")) << false;
    }

    void validatesMobile()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(bool, valid);
        const std::optional<QString> error = validateMobile(text);
        QCOMPARE(!error.has_value(), valid);
        if (error) {
            QCOMPARE(*error, QStringLiteral("Enter a valid mobile number"));
        }
    }

    void formatsDateAndAge_data()
    {
        QTest::addColumn<QDate>("dob");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("age");
        // 5 March tells the day from the month: the other order would read 03/05/2004.
        QTest::newRow("leading zeros") << QDate(2004, 3, 5) << QDate(2025, 6, 1) << "05/03/2004" << 21;
        QTest::newRow("day before 18th birthday")
            << QDate(2007, 6, 2) << QDate(2025, 6, 1) << "02/06/2007" << 17;
        QTest::newRow("18th birthday") << QDate(2007, 6, 1) << QDate(2025, 6, 1) << "01/06/2007" << 18;
        // Born on 29 February 2004, the player has no birthday in 2023 by date, and turns 19 on 1
        // March. On 28 February the age is still 18.
        QTest::newRow("leap day on 28 February")
            << QDate(2004, 2, 29) << QDate(2023, 2, 28) << "29/02/2004" << 18;
        QTest::newRow("leap day on 1 March") << QDate(2004, 2, 29) << QDate(2023, 3, 1) << "29/02/2004" << 19;
    }

    void formatsDateAndAge()
    {
        QFETCH(QDate, dob);
        QFETCH(QDate, today);
        QFETCH(QString, text);
        QFETCH(int, age);
        QCOMPARE(formatDateOfBirth(dob), text);
        QCOMPARE(ageInYears(dob, today), age);
    }

    // The picker covers the days from 100 to 8 years before today, and its opening date is pulled
    // into that range: a birth date 120 years back opens at 100 years, one 3 years back at 8. The
    // bounds are worked out from the current date because the field takes them from there too.
    void dateFieldOpensPickerWithinBounds_data()
    {
        const QDate today = QDate::currentDate();
        QTest::addColumn<std::optional<QDate>>("initial");
        QTest::addColumn<QDate>("opensAt");
        QTest::newRow("no date: 20 years back") << std::optional<QDate>() << today.addYears(-20);
        QTest::newRow("older than 100 years")
            << std::optional<QDate>(today.addYears(-120)) << today.addYears(-100);
        QTest::newRow("younger than 8 years")
            << std::optional<QDate>(today.addYears(-3)) << today.addYears(-8);
        QTest::newRow("inside") << std::optional<QDate>(QDate(1990, 3, 5)) << QDate(1990, 3, 5);
    }

    void dateFieldOpensPickerWithinBounds()
    {
        QFETCH(std::optional<QDate>, initial);
        QFETCH(QDate, opensAt);
        PlayerScreenFixture f;
        QList<QDate> changes;
        auto* field = new DateOfBirthField(
            initial, [&changes](const QDate& d) { changes << d; }, f.actions, &f.window);
        field->show();
        QCOMPARE(field->findChild<QLabel*>(QStringLiteral("dateOfBirthLabel"))->text(),
            QStringLiteral("Date of Birth"));
        QCOMPARE(field->valueText().isEmpty(), !initial.has_value());
        QTest::mouseClick(field, Qt::LeftButton);
        // Nothing was queued in dateAnswers, so this request comes back without a date.
        QCOMPARE(f.actions->dateRequests.size(), 1);
        const auto request = f.actions->dateRequests.first();
        QCOMPARE(request.helpText, QStringLiteral("Select Date of Birth"));
        QCOMPARE(request.initial, opensAt);
        QCOMPARE(request.first, QDate::currentDate().addYears(-100));
        QCOMPARE(request.last, QDate::currentDate().addYears(-8));
        // Dismissed: nothing changes.
        QVERIFY(changes.isEmpty());
        // Holds for the out-of-range rows as well: the bounds apply to where the picker opens, not
        // to the date the field already has.
        QCOMPARE(field->date(), initial);
    }

    void dateFieldTakesPickedDate()
    {
        PlayerScreenFixture f;
        QList<QDate> changes;
        auto* field = new DateOfBirthField(
            std::nullopt, [&changes](const QDate& d) { changes << d; }, f.actions, &f.window);
        field->show();
        // The date lies inside the picker's range, so the second request below must open on
        // exactly this day and not on a bound.
        const QDate picked(1995, 7, 9);
        // Queued before the click, because the result is compared right after it without any
        // waiting.
        f.actions->dateAnswers << picked;
        QTest::mouseClick(field, Qt::LeftButton);
        QCOMPARE(changes, QList<QDate> { picked });
        QCOMPARE(field->findChild<QLabel*>(QStringLiteral("dateOfBirthValue"))->text(),
            QStringLiteral("09/07/1995 (Age: %1)").arg(ageInYears(picked)));
        // The field leads with the kit's painted calendar, not a picture character.
        const int side = kPlayerFieldSignSize;
        // The expected picture is drawn by the same kit at the same size and colour, so no stored
        // image is needed, yet a different sign, tint or size fails the comparison.
        QCOMPARE(field->findChild<QLabel*>(QStringLiteral("dateOfBirthSign"))->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::calendar, QColor(0x5F, 0x63, 0x68), side)
                .pixmap(side, side)
                .toImage());
        QCOMPARE(tarvex::test::shownPictureCharacters(*field), QStringList());
        // The next pick opens on the chosen date.
        QTest::mouseClick(field, Qt::LeftButton);
        QCOMPARE(f.actions->dateRequests.last().initial, picked);
    }

    // The switch from 4 to 8 columns comes at exactly 700, so the rows sit on both sides of it.
    void avatarGridColumnsFollowScreenWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("699") << 699 << 4;
        QTest::newRow("700") << 700 << 8;
        QTest::newRow("1280") << 1280 << 8;
    }

    void avatarGridColumnsFollowScreenWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        // The width is given to the fixture's window, not to the dialog: the column count has to
        // follow the screen.
        PlayerScreenFixture f(QSize(width, 700));
        // The task is kept and not waited for yet. Waiting here would block, since the result
        // arrives only after the click further down.
        auto chosen = showAvatarPicker(f.nav->top(), QStringLiteral("av_05"));
        QVERIFY(tarvex::test::waitUntil([&] { return f.overlay() != nullptr; }));
        auto* dialog = f.inOverlay<AvatarChooserDialog>(QStringLiteral("avatarChooser"));
        QVERIFY(dialog);
        QCOMPARE(dialog->columns(), columns);
        // The cells are found by the start of their object names. There are 32 of them, av_00 to
        // av_31, whichever column count is in use.
        QCOMPARE(
            dialog->findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^avatarCell_"))).size(),
            32);
        QVERIFY(f.clickInOverlay(QStringLiteral("avatarCell_av_17")));
        QCOMPARE(QCoro::waitFor(std::move(chosen)), std::optional<QString>(QStringLiteral("av_17")));
    }

    // An id earns a ring only in its exact form: av_32 is one past the last picture, and av_5
    // lacks the leading zero. Neither may be rounded to a nearby cell.
    void avatarChooserRingsOnlyAValidCurrentId_data()
    {
        QTest::addColumn<std::optional<QString>>("current");
        QTest::addColumn<std::optional<QString>>("ringed");
        QTest::newRow("valid") << std::optional<QString>(QStringLiteral("av_31"))
                               << std::optional<QString>(QStringLiteral("av_31"));
        QTest::newRow("none") << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("32") << std::optional<QString>(QStringLiteral("av_32")) << std::optional<QString>();
        QTest::newRow("one digit") << std::optional<QString>(QStringLiteral("av_5"))
                                   << std::optional<QString>();
    }

    void avatarChooserRingsOnlyAValidCurrentId()
    {
        QFETCH(std::optional<QString>, current);
        QFETCH(std::optional<QString>, ringed);
        PlayerScreenFixture f;
        auto chosen = showAvatarPicker(f.nav->top(), current);
        QVERIFY(tarvex::test::waitUntil([&] { return f.overlay() != nullptr; }));
        auto* dialog = f.inOverlay<AvatarChooserDialog>(QStringLiteral("avatarChooser"));
        QCOMPARE(dialog->ringedId(), ringed);
        // ringedId() is what the dialog reports, while this list is gathered from the cells
        // themselves. Comparing the whole list also catches a second ringed cell.
        QStringList ringedCells;
        for (QAbstractButton* cell :
            dialog->findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^avatarCell_")))) {
            if (cell->property("ringed").toBool()) {
                ringedCells << cell->property("avatarId").toString();
            }
        }
        QCOMPARE(ringedCells, ringed ? QStringList { *ringed } : QStringList {});
        QVERIFY(f.clickInOverlay(QStringLiteral("avatarChooserCancel")));
        // Cancel gives no value even when a picture was current, so a caller can tell it from
        // choosing the same picture again.
        QCOMPARE(QCoro::waitFor(std::move(chosen)), std::optional<QString>());
    }

    // Walks down the order of choice: a photo that can be read, then the avatar, then the plain
    // figure.
    void pickerDrawsFallbackForMissingPhoto()
    {
        PlayerScreenFixture f;
        const QString photo = writeFormPhoto(f.home.filePath(QStringLiteral("face.png")));
        AvatarPhotoPicker withPhoto({ .photoPath = photo, .seedId = QStringLiteral("p1") });
        QCOMPARE(withPhoto.pictureKind(), QStringLiteral("photo"));
        // The path is still passed to the two pickers below, so they hold a photo path that leads
        // nowhere.
        QFile::remove(photo);
        AvatarPhotoPicker seeded(
            { .photoPath = photo, .seedId = QStringLiteral("p1"), .avatarId = QStringLiteral("av_03") });
        QCOMPARE(seeded.pictureKind(), QStringLiteral("avatar"));
        QVERIFY(seeded.picturePath().endsWith(QStringLiteral("assets/avatars/av_03.png")));
        // With neither a seed nor an avatar id there is nothing to choose an avatar by, so the
        // figure is what remains.
        AvatarPhotoPicker unseeded({ .photoPath = photo });
        QCOMPARE(unseeded.pictureKind(), QStringLiteral("figure"));
    }

    // Without onAvatar there is no choice to offer, so the click goes straight to picking an image
    // and no overlay opens. The checks follow the click directly, so the photo must have been
    // delivered by the time it returns.
    void pickerWithoutAvatarCallbackPicksPhotoAtOnce()
    {
        PlayerScreenFixture f;
        const QString source = writeFormPhoto(f.home.filePath(QStringLiteral("picked.png")));
        f.actions->imageAnswers << source;
        QStringList photos;
        auto* picker
            = new AvatarPhotoPicker({ .diameter = 80,
                                        .label = QStringLiteral("Change Avatar / Photo"),
                                        .onPhoto = [&photos](const QString& path) { photos << path; },
                                        .actions = f.actions },
                f.nav->top());
        picker->show();
        // The caption keeps its words beside the kit's painted smile.
        const int side = kPlayerFieldSignSize;
        QCOMPARE(picker->labelButton()->text(), QStringLiteral("Change Avatar / Photo"));
        QCOMPARE(picker->labelButton()->icon().pixmap(side, side).toImage(),
            shell::kitIcon(shell::KitIcon::smile, shell::appDialogColours::textButton, side)
                .pixmap(side, side)
                .toImage());
        QCOMPARE(tarvex::test::shownPictureCharacters(*picker), QStringList());
        picker->labelButton()->click();
        QCOMPARE(f.overlay(), nullptr);
        QCOMPARE(photos.size(), 1);
        // The callback gets the path of a copy in the application's documents, not of the picked
        // file: picked.png comes back as player_photo_ with a .jpg ending. The form therefore
        // doesn't depend on the source staying where it was.
        QVERIFY(photos.first().startsWith(Paths::applicationDocuments() + QStringLiteral("/player_photo_")));
        QVERIFY(photos.first().endsWith(QStringLiteral(".jpg")));
        QVERIFY(QFile::exists(photos.first()));
    }

    void pickerAsksForSourceWithAvatarCallback()
    {
        PlayerScreenFixture f;
        QStringList avatars;
        QStringList photos;
        auto* picker
            = new AvatarPhotoPicker({ .seedId = QStringLiteral("p1"),
                                        .avatarId = QStringLiteral("av_02"),
                                        .onPhoto = [&photos](const QString& p) { photos << p; },
                                        .onAvatar = [&avatars](const QString& id) { avatars << id; },
                                        .actions = f.actions },
                f.nav->top());
        picker->show();
        picker->choose();
        // Waits for the row itself, as it is what gets clicked later.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.inOverlay(QStringLiteral("pictureSourceAvatar")) != nullptr; }));
        QVERIFY(f.inOverlay(QStringLiteral("pictureSourcePhoto")));
        // The sheet's rows show the kit's smile and camera beside their captions.
        for (const auto& [name, text, sign] : { std::tuple { QStringLiteral("pictureSourceAvatar"),
                                                    QStringLiteral("Choose avatar"), shell::KitIcon::smile },
                 std::tuple { QStringLiteral("pictureSourcePhoto"), QStringLiteral("Choose photo"),
                     shell::KitIcon::camera } }) {
            auto* row = f.inOverlay<QPushButton>(name);
            QVERIFY(row);
            QCOMPARE(row->text(), text);
            const int side = kPlayerFieldSignSize;
            QCOMPARE(row->icon().pixmap(side, side).toImage(),
                shell::kitIcon(sign, QColor(0x1F, 0x23, 0x28), side).pixmap(side, side).toImage());
        }
        QCOMPARE(tarvex::test::shownPictureCharacters(*f.overlay()), QStringList());
        QVERIFY(f.clickInOverlay(QStringLiteral("pictureSourceAvatar")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.inOverlay<AvatarChooserDialog>(QStringLiteral("avatarChooser")) != nullptr; }));
        // The picker's own avatar id must travel through the sheet into the chooser, where it is
        // ringed.
        QCOMPARE(f.inOverlay<AvatarChooserDialog>(QStringLiteral("avatarChooser"))->ringedId(),
            std::optional<QString>(QStringLiteral("av_02")));
        QVERIFY(f.clickInOverlay(QStringLiteral("avatarCell_av_09")));
        // The click doesn't deliver the id at once; onAvatar runs after the chooser's result has
        // come back, so the test waits for it.
        QVERIFY(tarvex::test::waitUntil([&] { return !avatars.isEmpty(); }));
        QCOMPARE(avatars, QStringList { QStringLiteral("av_09") });
        QVERIFY(photos.isEmpty());

        // A dismissed sheet does nothing.
        picker->choose();
        QVERIFY(tarvex::test::waitUntil([&] { return f.overlay() != nullptr; }));
        f.overlay()->dismiss();
        // There is no event to wait for when nothing should happen, so a late callback gets a
        // short time to show itself.
        tarvex::test::spinFor(30);
        QCOMPARE(avatars.size(), 1);
        // Covers both rounds: neither choosing an avatar nor dismissing the sheet may ask for an
        // image.
        QVERIFY(f.actions->pickerRequests.isEmpty());
    }

    // The colours follow the distance and not the weapon: blue for 10 m, green for 25 m, purple
    // for 50 m. Write the values in lower case, because QColor::name() returns them that way.
    void eventChipColoursByDistance_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("background");
        QTest::newRow("AP 10m") << EventType::airPistol10m << "#1565c0"
                                << "#dceefb";
        QTest::newRow("AR 10m") << EventType::airRifle10m << "#1565c0"
                                << "#dceefb";
        QTest::newRow("RFP 25m") << EventType::rapidFire25m << "#2e7d32"
                                 << "#dcfbe5";
        QTest::newRow("CFP 25m") << EventType::centreFire25m << "#2e7d32"
                                 << "#dcfbe5";
        QTest::newRow("R 50m Prone") << EventType::rifleProne50m << "#6a1b9a"
                                     << "#ede0fb";
        QTest::newRow("R 50m 3P") << EventType::rifle3P50m << "#6a1b9a"
                                  << "#ede0fb";
        QTest::newRow("FP 50m") << EventType::freePistol50m << "#6a1b9a"
                                << "#ede0fb";
    }

    void eventChipColoursByDistance()
    {
        QFETCH(EventType, event);
        QFETCH(QString, text);
        QFETCH(QString, background);
        EventChip chip(event);
        // The row's name is part of the test here: it must equal the chip's text, so renaming a
        // row breaks it.
        QCOMPARE(chip.text(), QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(chip.colours().text.name(), text);
        QCOMPARE(chip.colours().background.name(), background);
    }

    void statsShowDashForZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "-";
        QTest::newRow("rounded") << 587.35 << "587.4";
        QTest::newRow("whole") << 9.0 << "9.0";
        // The dash depends on the value, not on the rounded text: 0.04 is shown as 0.0, while an
        // exact zero becomes "-".
        QTest::newRow("small") << 0.04 << "0.0";
    }

    void statsShowDashForZero()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatStatOrDash(value), text);
    }

    void eventSheetReturnsTheTappedEvent()
    {
        PlayerScreenFixture f;
        Player player = formShooter(QStringLiteral("Asha"), EventType::airRifle10m);
        // The first entry has scores and sessions, the second keeps its defaults, so one sheet
        // shows both forms of the subtitle: 587.35 reads as 587.4 in row 0, and the unset scores
        // of row 1 read as dashes.
        player.events = {
            PlayerEvent { .playerId = player.id,
                .eventType = EventType::airRifle10m,
                .bestScore = 587.35,
                .avgScore = 9.0,
                .totalSessions = 12 },
            PlayerEvent { .playerId = player.id, .eventType = EventType::rifleProne50m },
        };
        auto picked = showEventSelection(f.nav->top(), player, registeredMerge);
        QVERIFY(tarvex::test::waitUntil([&] { return f.inOverlay(QStringLiteral("eventRow1")) != nullptr; }));
        QCOMPARE(f.inOverlay<QLabel>(QStringLiteral("eventSelectionTitle"))->text(),
            QStringLiteral("Select Event for Asha"));
        const auto subtitle = [&](int row) {
            return f.inOverlay(QStringLiteral("eventRow%1").arg(row))
                ->findChild<QLabel*>(QStringLiteral("rowSubtitle"))
                ->text();
        };
        QCOMPARE(subtitle(0), QStringLiteral("12 sessions | PB: 587.4 | Avg: 9.0"));
        QCOMPARE(subtitle(1), QStringLiteral("0 sessions | PB: - | Avg: -"));
        QVERIFY(f.inOverlay(QStringLiteral("mergeAnotherProfile")));
        // The sheet may take up at most three quarters of the window's height; the extra pixel
        // allows for rounding.
        QVERIFY(f.overlay()->surface()->height() <= int(f.window.height() * 0.75) + 1);
        QVERIFY(f.clickInOverlay(QStringLiteral("eventRow1")));
        QCOMPARE(QCoro::waitFor(std::move(picked)), std::optional<EventType>(EventType::rifleProne50m));
    }

    void eventSheetMergeRowOpensMergeAndReturnsNoEvent()
    {
        PlayerScreenFixture f;
        const Player player = f.store(formShooter(QStringLiteral("Asha"), EventType::airRifle10m));
        bool done = false;
        // Starts out as an event on purpose. If it began empty, the final comparison would pass
        // even when the sheet's result was never assigned.
        std::optional<EventType> answer = EventType::freePistol50m;
        // The coroutine reaches its captures through this lambda object, so the lambda must have a
        // name and outlive the task. Calling a temporary lambda here would leave the references
        // dangling after the first suspension.
        auto flow = [&]() -> QCoro::Task<> {
            answer = co_await showEventSelection(f.nav->top(), player, registeredMerge);
            done = true;
        };
        auto running = flow();
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.inOverlay(QStringLiteral("mergeAnotherProfile")) != nullptr; }));
        QVERIFY(f.clickInOverlay(QStringLiteral("mergeAnotherProfile")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<MergeProfilesScreen*>(f.nav->top()) != nullptr; }));
        // The sheet's call stays pending while the merge screen is open and ends once that screen
        // is left, so a caller never carries on underneath it.
        QVERIFY(!done);
        f.nav->top()->findChild<QAbstractButton*>(QStringLiteral("screenBack"))->click();
        QVERIFY(tarvex::test::waitUntil([&] { return done; }));
        QCOMPARE(answer, std::optional<EventType>());
        QCOMPARE(f.nav->depth(), 1);
        // Lets the coroutine finish before the locals it refers to go out of scope.
        QCoro::waitFor(std::move(running));
    }

    void eventSheetDismissedGivesNone()
    {
        PlayerScreenFixture f;
        auto picked = showEventSelection(
            f.nav->top(), formShooter(QStringLiteral("Ben"), EventType::airPistol10m), registeredMerge);
        QVERIFY(tarvex::test::waitUntil([&] { return f.overlay() != nullptr; }));
        f.overlay()->dismiss();
        // A dismissed sheet gives the same empty answer as the merge row; the depth of 1 shows
        // that no screen was opened on the way.
        QCOMPARE(QCoro::waitFor(std::move(picked)), std::optional<EventType>());
        QCOMPARE(f.nav->depth(), 1);
    }
};

TARVEX_TEST_MAIN(TstPlayerFormControls)
#include "tst_player_form_controls.moc"
