/*
 * Drives the gold medalist and opponent sheets in real windows and checks what they show, what
 * they write back and what they answer. Sheet supplies the window; an open call starts the
 * picker's coroutine, collectPick carries its answer into a nested optional, and waitForPicker
 * finds the widget so that a test can click, type and press on it. Answers arrive through the
 * event loop, so a test that needs one waits for the outer optional to be filled and then looks
 * into the inner one. Widgets are found by object name, so renaming one in a picker breaks the
 * lookups.
 */
#include "modes/ui/historical/gold_medalist_picker.h"
#include "modes/ui/historical/opponent_picker.h"
#include "modes/ui/historical/tests/shown_children.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "tests/support/app_window.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::historical;

namespace
{

// Counts down, so the entry with the lowest total comes first and the sheet has to do the ranking
// itself. With a count of 250 the list starts with Opp250 at 575.0 and ends with Opp1 at 599.9,
// which makes an entry's number its place in the ranking. A count below 1 gives an empty list.
QList<HistoricalAthleteEntry> pickerOpponents(int count)
{
    QList<HistoricalAthleteEntry> list;
    for (int i = count; i >= 1; --i) {
        HistoricalAthleteEntry entry;
        entry.name = QStringLiteral("Opp%1").arg(i);
        // Odd numbers are GER and even ones IND, so the region filter has a known share to keep:
        // 125 of 250.
        entry.nation = i % 2 ? QStringLiteral("GER") : QStringLiteral("IND");
        // Steps of 0.1 keep the totals distinct when written with one decimal: Opp1 has 599.9,
        // Opp2 has 599.8.
        entry.totalNumeric = 600.0 - i * 0.1;
        entry.total = QString::number(entry.totalNumeric, 'f', 1);
        entry.date = QStringLiteral("2024-01-01");
        entry.competition = QStringLiteral("Cup");
        list.append(entry);
    }
    return list;
}

template <typename T> QList<T*> shown(QWidget* root, const QString& name)
{
    return historical::test::shownChildren<T>(root, name);
}

// No match gives an empty list, so comparing the whole list also catches a header that should not
// be there.
QStringList headers(QWidget* root, const QString& name)
{
    QStringList texts;
    for (QLabel* label : shown<QLabel>(root, name)) {
        texts << label->text();
    }
    return texts;
}

// The magnifier at the start of the sheet's search field, drawn.
bool searchSignDrawn(QWidget* sheet)
{
    const QList<QLineEdit*> fields = sheet->findChildren<QLineEdit*>();
    // With two fields it would be open which one is meant, so anything but exactly one fails the
    // check.
    if (fields.size() != 1) {
        return false;
    }
    for (QAction* action : fields.first()->actions()) {
        // An action without an icon gives an image of 0 by 0; the loops then do not run and the
        // next action is tried.
        const QImage image = action->icon().pixmap(18, 18).toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // One pixel that is not fully transparent proves that the icon has a drawing. The
                // first action with such a pixel settles the result by its visibility, and later
                // actions are not looked at.
                if (qAlpha(image.pixel(x, y)) > 0) {
                    return action->isVisible();
                }
            }
        }
    }
    return false;
}

// An empty string stands for no button, which is how the last page is recognised.
QString moreText(QWidget* root)
{
    const auto buttons = shown<QPushButton>(root, QStringLiteral("opponent_show_more"));
    return buttons.isEmpty() ? QString() : buttons.constFirst()->text();
}

// The window's size matters to the tests: 85 % of its 800 pixels is the 680 that
// opponentsPageAndStart expects as the sheet's height.
struct Sheet {
    QWidget window;
    bool done = false;

    Sheet()
    {
        window.resize(1280, 800);
        window.show();
    }

    // The sheet may appear only after the event loop has run, so this polls for it. The lambda
    // stores its latest find in picker, which is therefore null when the wait ends without one;
    // callers check for that first.
    template <typename Picker> Picker* waitForPicker()
    {
        Picker* picker = nullptr;
        tarvex::test::waitUntil([&] { return (picker = window.findChild<Picker*>()) != nullptr; });
        return picker;
    }
};

// Puts the application under its own dark theme, as the running application does, until it goes.
class ApplicationTheme
{
public:
    // Both old values are read in the initialiser list, before the body replaces them. The object
    // has to be declared before the Sheet: the window is then built under the theme and, as locals
    // go in reverse order, is gone before the old look returns.
    ApplicationTheme()
        : m_styleSheet(qApp->styleSheet())
        , m_palette(QApplication::palette())
    {
        // Qt derives the other colours of the palette from this one.
        QApplication::setPalette(QPalette(shell::palette::background));
        qApp->setStyleSheet(shell::darkStyleSheet());
    }
    ~ApplicationTheme()
    {
        qApp->setStyleSheet(m_styleSheet);
        QApplication::setPalette(m_palette);
    }
    // A copy would put the old look back a second time, at the end of its own life.
    Q_DISABLE_COPY_MOVE(ApplicationTheme)

private:
    QString m_styleSheet;
    QPalette m_palette;
};

// A chip's words against its face as the window draws them, with what lies behind a chip left
// unfilled; the chip's rounded corners left out.
QString chipReading(QWidget& window, QPushButton* chip, double* ratio)
{
    // The trim takes 4 pixels off the left and right and 3 off the top and bottom: a chip of 80 by
    // 32 is read as 72 by 26. The area is in window coordinates because it is the window that is
    // grabbed.
    const QRect area = QRect(chip->mapTo(&window, QPoint(0, 0)), chip->size()).adjusted(4, 3, -4, -3);
    const QImage drawn = window.grab(area).toImage();
    const QHash<QRgb, int> colours = tarvex::test::pictureColoursWithin(drawn, drawn.rect());
    *ratio = tarvex::test::pictureContrastWithin(drawn, drawn.rect());
    // The text serves the failure message only; the caller judges by ratio. One call puts in the
    // four strings, and the number then fills the remaining %5 with two decimals.
    return QStringLiteral("%1%2: %3 on %4 at %5")
        .arg(chip->objectName(), chip->isChecked() ? QStringLiteral(" (chosen)") : QString(),
            tarvex::test::pictureInkWithin(drawn, drawn.rect()).name(), tarvex::test::faceOf(colours).name())
        .arg(*ratio, 0, 'f', 2);
}

// Turns a picker's answer into a value that a test can poll. The outer optional is filled once the
// picker has answered; the inner one holds the pick, or nothing when the sheet closed without one.
// QCoro tasks start at once and run on after their handle is dropped, so callers ignore the
// returned task. The awaited task is taken by value so that it lives in the coroutine's frame, and
// out must stay valid until the answer is written.
template <typename Result>
QCoro::Task<> collectPick(QCoro::Task<std::optional<Result>> task, std::optional<std::optional<Result>>* out)
{
    *out = co_await std::move(task);
}

} // namespace

class tst_HistoricalPickers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Four rows, two sheets in two generations. The generation travels as an int and is cast back
    // in the test.
    void chosenChipsReadOnTheirFace_data()
    {
        QTest::addColumn<bool>("medalists");
        QTest::addColumn<int>("generation");
        for (const auto& [place, generation] : { std::pair { "desktop", PickerGeneration::desktop },
                 std::pair { "lane", PickerGeneration::laneDisplay } }) {
            QTest::addRow("gold medalist sort, %s", place) << true << int(generation);
            QTest::addRow("opponent regions, %s", place) << false << int(generation);
        }
    }

    // Under the application's theme, each chip of the sheet chosen in turn: the chosen one and the
    // others read on what is drawn behind their words (white words on the orange fill read at 2.8 : 1).
    void chosenChipsReadOnTheirFace()
    {
        QFETCH(bool, medalists);
        QFETCH(int, generation);
        const ApplicationTheme theme;
        Sheet sheet;
        QWidget* picker = nullptr;
        std::optional<std::optional<HistoricalFinalist>> medalist;
        std::optional<std::optional<HistoricalAthleteEntry>> opponent;
        if (medalists) {
            HistoricalFinalist finalist;
            finalist.name = QStringLiteral("Mira Holt");
            finalist.nation = QStringLiteral("GER");
            finalist.rank = 1;
            finalist.totalNumeric = 242.0;
            finalist.date = QStringLiteral("2019-05-01");
            collectPick(openGoldMedalistPicker(&sheet.window,
                            GoldMedalistPickerInputs { { finalist }, QStringLiteral("International"),
                                PickerGeneration(generation), nullptr, {}, {} }),
                &medalist);
            picker = sheet.waitForPicker<GoldMedalistPicker>();
        } else {
            // No star is clicked in this test, so the toggle function only has to exist and
            // returns at once.
            collectPick(
                openOpponentPicker(&sheet.window,
                    OpponentPickerInputs { pickerOpponents(3), std::make_shared<QSet<QString>>(),
                        [](QString, bool) -> QCoro::Task<> { co_return; }, PickerGeneration(generation) }),
                &opponent);
            picker = sheet.waitForPicker<OpponentPicker>();
        }
        QVERIFY(picker);
        QList<QPushButton*> chips;
        // Chips are told from other buttons by being checkable. Hidden ones are left out, as they
        // have no pixels to read.
        for (QPushButton* button : picker->findChildren<QPushButton*>()) {
            if (button->isCheckable() && button->isVisible()) {
                chips << button;
            }
        }
        // With fewer than two chips there would be no unchosen one to read beside the chosen.
        QVERIFY(chips.size() >= 2);
        QStringList faults;
        for (QPushButton* choice : std::as_const(chips)) {
            // A chip that is already chosen is not clicked: a second click on a region takes the
            // filter off again, as opponentsPageAndStart shows, and could leave nothing chosen.
            if (!choice->isChecked()) {
                QTest::mouseClick(choice, Qt::LeftButton);
            }
            QVERIFY(choice->isChecked());
            // Lets the event loop handle what the click set off before the pixels are read.
            tarvex::test::spinFor(50);
            // The whole row is read after every choice, so three chips would give nine readings,
            // three of a chosen chip and six of others.
            for (QPushButton* chip : std::as_const(chips)) {
                QCOMPARE(chip->isChecked(), chip == choice);
                double ratio = 0.0;
                const QString reading = chipReading(sheet.window, chip, &ratio);
                // Poor readings are gathered and not failed on the spot, so one run names them
                // all.
                if (ratio < 4.5) {
                    faults << reading;
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void opponentsPageAndStart()
    {
        Sheet sheet;
        // The sheet shares this set: the toggle below changes it, and the "Favorites (1)" header
        // further down shows that the sheet sees the change.
        auto favorites = std::make_shared<QSet<QString>>();
        QList<std::pair<QString, bool>> toggles;
        std::optional<std::optional<HistoricalAthleteEntry>> result;
        collectPick(openOpponentPicker(&sheet.window,
                        OpponentPickerInputs { pickerOpponents(250), favorites,
                            [&, favorites](QString name, bool add) -> QCoro::Task<> {
                                // Records the call, then changes the shared set. The body never
                                // suspends, so it is finished when the call returns and its
                                // captures are not used later.
                                toggles << std::pair { name, add };
                                if (add) {
                                    favorites->insert(name);
                                } else {
                                    favorites->remove(name);
                                }
                                co_return;
                            },
                            PickerGeneration::laneDisplay }),
            &result);
        auto* picker = sheet.waitForPicker<OpponentPicker>();
        QVERIFY(picker);
        QVERIFY(searchSignDrawn(picker));
        // The sheet takes 85 % of the window.
        QVERIFY(std::abs(picker->height() - 680) <= 2);
        // The favourites are empty, so the ranking header stands alone and no "Favorites (0)" is
        // shown.
        QCOMPARE(
            headers(picker, QStringLiteral("opponent_section_header")), QStringList { "Top 100 by Score" });
        // A page adds 100 rows: 250 less 100 leaves 150, then 50. On the last page the header
        // names the real 250, not 300.
        QCOMPARE(moreText(picker), QStringLiteral("Show more (150 remaining)"));
        // The button is looked up anew for the next page, so the test does not rely on the sheet
        // keeping the same widget.
        shown<QPushButton>(picker, QStringLiteral("opponent_show_more")).constFirst()->click();
        QCOMPARE(
            headers(picker, QStringLiteral("opponent_section_header")), QStringList { "Top 200 by Score" });
        QCOMPARE(moreText(picker), QStringLiteral("Show more (50 remaining)"));
        shown<QPushButton>(picker, QStringLiteral("opponent_show_more")).constFirst()->click();
        QCOMPARE(
            headers(picker, QStringLiteral("opponent_section_header")), QStringList { "Top 250 by Score" });
        QVERIFY(moreText(picker).isEmpty());
        QCOMPARE(shown<QFrame>(picker, QStringLiteral("opponentRow")).size(), 250);

        // Typing after "show more" shows the first 100 again; rows keep their place in the ranking.
        picker->searchField()->setText(QStringLiteral(" Opp1 "));
        QCOMPARE(shown<QLabel>(picker, QStringLiteral("opponent_picker_counts")).constFirst()->text(),
            QStringLiteral("111 of 250"));
        QCOMPARE(
            headers(picker, QStringLiteral("opponent_section_header")), QStringList { "Top 100 by Score" });
        QCOMPARE(moreText(picker), QStringLiteral("Show more (11 remaining)"));
        // The match ignores case and finds Opp10 and Opp100 to Opp109. The first row still shows
        // 10, its place among the 250, and not 1, its place among the matches.
        picker->searchField()->setText(QStringLiteral("opp10"));
        QFrame* row = shown<QFrame>(picker, QStringLiteral("opponentRow")).constFirst();
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("opponent_row_place"))->text(), QStringLiteral("10"));

        // "Europe" keeps the GER entries only.
        shown<QPushButton>(picker, QStringLiteral("opponent_region_Europe")).constFirst()->click();
        picker->searchField()->clear();
        QCOMPARE(shown<QLabel>(picker, QStringLiteral("opponent_picker_counts")).constFirst()->text(),
            QStringLiteral("125 of 250"));
        shown<QPushButton>(picker, QStringLiteral("opponent_region_Europe")).constFirst()->click();
        QCOMPARE(shown<QLabel>(picker, QStringLiteral("opponent_picker_counts")).constFirst()->text(),
            QStringLiteral("250 of 250"));

        // A star moves the row to the favourites once the write is done.
        picker->searchField()->setText(QStringLiteral("opp3"));
        row = shown<QFrame>(picker, QStringLiteral("opponentRow")).constFirst();
        row->findChild<QToolButton*>(QStringLiteral("opponent_row_star"))->click();
        // The toggle is a coroutine, so the new header is waited for. value(0) gives an empty
        // string while there is no header, where first() would need one.
        QVERIFY(tarvex::test::waitUntil([&] {
            return headers(picker, QStringLiteral("opponent_section_header")).value(0)
                == QLatin1String("Favorites (1)");
        }));
        // One click makes one call, with the athlete's full name and not the typed text.
        QCOMPARE(toggles, (QList<std::pair<QString, bool>> { { QStringLiteral("Opp3"), true } }));

        // No start without a selection; a tapped row gives the start with its name.
        QVERIFY(shown<QPushButton>(picker, QStringLiteral("solo_shadow_browser_start")).isEmpty());
        // Opp3 now stands among the favourites and is not repeated in the ranking, so row 1 is
        // Opp30, the best of the other matches.
        row = shown<QFrame>(picker, QStringLiteral("opponentRow")).at(1);
        // The press alone selects the row; no release is sent.
        QTest::mousePress(row, Qt::LeftButton, {}, QPoint(4, 4));
        QPushButton* start = shown<QPushButton>(picker, QStringLiteral("solo_shadow_browser_start")).value(0);
        QVERIFY(start);
        QCOMPARE(start->text(), QStringLiteral("START MATCH vs Opp30"));
        start->click();
        QVERIFY(tarvex::test::waitUntil([&] { return result.has_value(); }));
        QVERIFY(result->has_value());
        QCOMPARE((*result)->name, QStringLiteral("Opp30"));
    }

    void threeFavouritesAmong120()
    {
        Sheet sheet;
        // Three favourites taken out of the ranking leave 117 of 120, so 17 remain after the first
        // 100. The toggle function is left empty because no star is clicked.
        auto favorites = std::make_shared<QSet<QString>>(QSet<QString> { "Opp1", "Opp60", "Opp120" });
        std::optional<std::optional<HistoricalAthleteEntry>> result;
        collectPick(
            openOpponentPicker(&sheet.window,
                OpponentPickerInputs { pickerOpponents(120), favorites, {}, PickerGeneration::desktop }),
            &result);
        auto* picker = sheet.waitForPicker<OpponentPicker>();
        QVERIFY(picker);
        QCOMPARE(headers(picker, QStringLiteral("opponent_section_header")),
            (QStringList { "Favorites (3)", "Top 100 by Score" }));
        QCOMPARE(moreText(picker), QStringLiteral("Show more (17 remaining)"));

        // A selection, then a drag down: nothing is returned.
        QTest::mousePress(
            shown<QFrame>(picker, QStringLiteral("opponentRow")).at(0), Qt::LeftButton, {}, QPoint(4, 4));
        // The drag covers the sheet's full height, which is far enough to close it. The move has
        // to come between press and release, or no distance would be dragged.
        QLabel* title = picker->findChild<QLabel*>(QStringLiteral("opponent_picker_counts"));
        QTest::mousePress(title, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseMove(title, QPoint(2, 2 + picker->height()));
        QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(2, 2 + picker->height()));
        QVERIFY(tarvex::test::waitUntil([&] { return result.has_value(); }));
        // The inner optional is empty: the row selected before the drag is not handed out.
        QVERIFY(!result->has_value());
    }

    void theSheetsSignsAreTheKits_data()
    {
        QTest::addColumn<bool>("medalists");
        QTest::newRow("gold medalists") << true;
        QTest::newRow("opponents") << false;
    }

    // The desktop sheets' cups, favourite stars and search clear are the kit's painted signs: the
    // range machine's fonts drew the picture characters in colour or as empty boxes. A star turns
    // from outline to filled when its name joins the favourites.
    void theSheetsSignsAreTheKits()
    {
        QFETCH(bool, medalists);
        // Draws the expected sign with the kit itself, so the comparisons are pixel for pixel:
        // another sign, ink or size makes the images unequal.
        const auto imageOf = [](shell::KitIcon sign, const QColor& ink, int side) {
            return shell::kitIcon(sign, ink, side).pixmap(side, side).toImage();
        };
        const QColor gold(0xFF, 0xD5, 0x4F);
        const QColor grey(0x9E, 0x9E, 0x9E);
        Sheet sheet;
        // Opp1 starts as a favourite and Opp2 does not, so one sheet shows both star signs at
        // once.
        auto favorites = std::make_shared<QSet<QString>>(QSet<QString> { QStringLiteral("Opp1") });
        // Holds the set through its own shared pointer, so a copy of the function keeps the set
        // alive. The insert is what later turns the star of Opp2 to gold.
        const ToggleFavorite toggle = [favorites](QString name, bool add) -> QCoro::Task<> {
            if (add) {
                favorites->insert(name);
            } else {
                favorites->remove(name);
            }
            co_return;
        };
        // Locals are destroyed in reverse order, so these results go before the sheet. That is why
        // the test closes the sheet and waits for its answer at the end.
        std::optional<std::optional<HistoricalFinalist>> medalist;
        std::optional<std::optional<HistoricalAthleteEntry>> opponent;
        // Held by the common base, so the star and clear checks below serve both sheets; the
        // object names are set per branch.
        BrowserSheet* picker = nullptr;
        QString rowName;
        QString starName;
        QString clearName;
        if (medalists) {
            QList<HistoricalFinalist> entries;
            // The finalists take the opponents' names, so the star checks can look for Opp1 and
            // Opp2 in either sheet.
            for (const HistoricalAthleteEntry& athlete : pickerOpponents(2)) {
                HistoricalFinalist finalist;
                finalist.name = athlete.name;
                finalist.nation = athlete.nation;
                finalist.rank = 1;
                finalist.totalNumeric = athlete.totalNumeric;
                finalist.date = athlete.date;
                entries << finalist;
            }
            collectPick(openGoldMedalistPicker(&sheet.window,
                            GoldMedalistPickerInputs { entries, QStringLiteral("International"),
                                PickerGeneration::desktop, favorites, toggle, {} }),
                &medalist);
            picker = sheet.waitForPicker<GoldMedalistPicker>();
            rowName = QStringLiteral("medalistRow");
            starName = QStringLiteral("medalist_row_star");
            clearName = QStringLiteral("medalist_picker_clear");
        } else {
            collectPick(openOpponentPicker(&sheet.window,
                            OpponentPickerInputs {
                                pickerOpponents(2), favorites, toggle, PickerGeneration::desktop }),
                &opponent);
            picker = sheet.waitForPicker<OpponentPicker>();
            rowName = QStringLiteral("opponentRow");
            starName = QStringLiteral("opponent_row_star");
            clearName = QStringLiteral("opponent_picker_clear");
        }
        QVERIFY(picker);
        if (medalists) {
            auto* cup = picker->findChild<QLabel*>(QStringLiteral("medalist_picker_trophy"));
            QVERIFY(cup != nullptr && cup->isVisible());
            // The expected cup is drawn at the label's own width, so the label has to be exactly
            // as wide as its sign.
            QCOMPARE(cup->pixmap().toImage(), imageOf(shell::KitIcon::trophy, gold, cup->width()));
            const QList<QLabel*> cups = shown<QLabel>(picker, QStringLiteral("medalist_row_trophy"));
            QCOMPARE(cups.size(), 2);
            for (QLabel* rowCup : cups) {
                QCOMPARE(rowCup->pixmap().toImage(), imageOf(shell::KitIcon::trophy, gold, rowCup->width()));
            }
        }
        // Opp1 is kept (filled gold star), Opp2 is not (grey outline).
        const auto starOf = [&](const QString& name) -> QToolButton* {
            for (QFrame* row : shown<QFrame>(picker, rowName)) {
                for (QLabel* label : row->findChildren<QLabel*>()) {
                    if (label->text() == name) {
                        return row->findChild<QToolButton*>(starName);
                    }
                }
            }
            return nullptr;
        };
        QToolButton* kept = starOf(QStringLiteral("Opp1"));
        QToolButton* other = starOf(QStringLiteral("Opp2"));
        QVERIFY(kept != nullptr && other != nullptr);
        QVERIFY(kept->text().isEmpty() && other->text().isEmpty());
        QCOMPARE(kept->icon().pixmap(18, 18).toImage(), imageOf(shell::KitIcon::star, gold, 18));
        QCOMPARE(other->icon().pixmap(18, 18).toImage(), imageOf(shell::KitIcon::starOutline, grey, 18));
        QVERIFY2(tarvex::test::shownPictureCharacters(*picker).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*picker).join(QLatin1Char('|'))));

        other->click();
        // The star is fetched again in every round, and other is not touched after its click,
        // because the sheet may have replaced the row.
        QVERIFY(tarvex::test::waitUntil([&] {
            QToolButton* star = starOf(QStringLiteral("Opp2"));
            return star != nullptr
                && star->icon().pixmap(18, 18).toImage() == imageOf(shell::KitIcon::star, gold, 18);
        }));
        auto* search = picker->findChild<QLineEdit*>();
        // The text only brings out the clear button; both names match it.
        search->setText(QStringLiteral("Opp"));
        auto* clear = picker->findChild<QToolButton*>(clearName);
        QVERIFY(clear != nullptr && clear->isVisible());
        QVERIFY(clear->text().isEmpty());
        QCOMPARE(clear->icon().pixmap(18, 18).toImage(), imageOf(shell::KitIcon::close, grey, 18));
        QVERIFY2(tarvex::test::shownPictureCharacters(*picker).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*picker).join(QLatin1Char('|'))));
        clear->click();
        QVERIFY(search->text().isEmpty());
        // Dismissed, the sheet answers before the test's results go.
        tarvex::test::openOverlay(sheet.window)->dismiss();
        // One sheet was opened, so only one of the two can be filled, and either ends the wait.
        QVERIFY(tarvex::test::waitUntil([&] { return medalist.has_value() || opponent.has_value(); }));
    }

    void goldMedalistsSortSearchAndRace()
    {
        Sheet sheet;
        QList<HistoricalFinalist> entries;
        // The given order, the order by total and the order by date all differ, so a sort that
        // does nothing is noticed: Mira, Ana, Lea as given; Ana 245.3, Mira 242.0, Lea 240.1 by
        // total; Lea 2024, Ana 2021, Mira 2019 by date.
        for (const auto& [name, total, date] :
            { std::tuple { "Mira Holt", 242.0, "2019-05-01" }, std::tuple { "Ana Berg", 245.3, "2021-03-02" },
                std::tuple { "Lea Voss", 240.1, "2024-07-07" } }) {
            HistoricalFinalist finalist;
            finalist.name = QString::fromLatin1(name);
            finalist.nation = QStringLiteral("GER");
            finalist.rank = 1;
            finalist.totalNumeric = total;
            finalist.date = QString::fromLatin1(date);
            finalist.competition = QStringLiteral("World Cup");
            finalist.city = QStringLiteral("Suhl");
            entries << finalist;
        }
        std::optional<std::optional<HistoricalFinalist>> result;
        collectPick(openGoldMedalistPicker(&sheet.window,
                        GoldMedalistPickerInputs { entries, QStringLiteral("International"),
                            PickerGeneration::laneDisplay, nullptr, {}, {} }),
            &result);
        auto* picker = sheet.waitForPicker<GoldMedalistPicker>();
        QVERIFY(picker);
        QVERIFY(searchSignDrawn(picker));
        // The lane copy has no stars and no clear button (the field's magnifier is the field's own).
        for (QToolButton* button : picker->findChildren<QToolButton*>()) {
            // Qt shows an action of a line edit as a tool button whose parent is the line edit.
            // The cast gives null for a button that sits elsewhere, and its name goes into the
            // message.
            QVERIFY2(qobject_cast<QLineEdit*>(button->parentWidget()) != nullptr, qPrintable(button->objectName()));
        }
        const auto names = [picker] {
            QStringList list;
            for (QLabel* label : shown<QLabel>(picker, QStringLiteral("medalist_row_name"))) {
                list << label->text();
            }
            return list;
        };
        // The sheet opens sorted by total, highest first.
        QCOMPARE(names(), (QStringList { "Ana Berg", "Mira Holt", "Lea Voss" }));
        QCOMPARE(shown<QLabel>(picker, QStringLiteral("medalist_row_total")).at(1)->text(),
            QStringLiteral("242.0"));
        // Row 1 is Mira Holt in this order. The sort by date moves her to row 2, so the sheet has
        // to remember the athlete and not the row.
        QTest::mousePress(
            shown<QFrame>(picker, QStringLiteral("medalistRow")).at(1), Qt::LeftButton, {}, QPoint(4, 4));
        auto* search = picker->findChild<QLineEdit*>(QStringLiteral("solo_shadow_finals_browser_search"));
        QVERIFY(search);
        // Of the fields filled above only the dates contain 20, and all three do, so the search
        // keeps every row and the new order can be read in full.
        search->setText(QStringLiteral("20"));
        picker->findChild<QPushButton*>(QStringLiteral("solo_shadow_finals_sort_recent"))->click();
        QCOMPARE(
            headers(picker, QStringLiteral("medalist_section_header")), QStringList { "Sorted by Date" });
        QCOMPARE(names(), (QStringList { "Lea Voss", "Ana Berg", "Mira Holt" }));
        QCOMPARE(search->text(), QStringLiteral("20"));
        // Nothing matches, so the selected row is no longer on show when the start button is
        // checked.
        search->setText(QStringLiteral("nobody"));
        QVERIFY(!shown<QLabel>(picker, QStringLiteral("solo_shadow_finals_browser_empty")).isEmpty());
        // The selection survives the search and the sort.
        QPushButton* start
            = picker->findChild<QPushButton*>(QStringLiteral("solo_shadow_finals_browser_start"));
        // The button writes the name in capitals, while the answer keeps it as given.
        QCOMPARE(start->text(), QStringLiteral("RACE MIRA HOLT"));
        start->click();
        QVERIFY(tarvex::test::waitUntil([&] { return result.has_value(); }));
        QCOMPARE((*result)->name, QStringLiteral("Mira Holt"));
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the moc output has to be included below it.
TARVEX_TEST_MAIN(tst_HistoricalPickers)
#include "tst_historical_pickers.moc"
