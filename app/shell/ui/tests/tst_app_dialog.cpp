/*
 * Opens dialogs and bottom sheets over a real window and checks how they end, how they look and
 * where typed text goes. A test calls collect() without awaiting it; that coroutine shows the
 * modal and writes the result into an Outcome on the test's own stack. The test finds the overlay
 * among the window's children, clicks, drags or types on it, then waits for the Outcome. Each test
 * therefore has to end its modals and see their outcomes before it returns. Every slot gets a new
 * window.
 */
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/themed_bottom_sheet.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include "tests/support/test_runner.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace tarvex::shell;

namespace
{

using Outcome = std::optional<std::optional<QVariant>>;
// Selects the function that collect() calls, so one test body can run for both kinds of modal.
enum class Surface { dialog, sheet };

// An Outcome has two layers: the outer optional stays empty while the modal is open, and the inner
// one is empty when it closed without a value. A QCoro task starts at once and runs to its first
// suspension, which is why tests look for the overlay straight after the call. The builder is
// taken by value so that it lives in the coroutine's frame; outcome is a bare pointer and must
// stay valid until it is written.
QCoro::Task<void> collect(Surface surface, QWidget* context, ModalBuilder builder, Outcome* outcome)
{
    if (surface == Surface::dialog) {
        *outcome = co_await showAppDialog(context, std::move(builder));
    } else {
        *outcome = co_await showThemedBottomSheet(context, std::move(builder));
    }
}

// A content of a label and an OK button that closes with 42.
ModalBuilder okContent(QPushButton** ok = nullptr)
{
    // ok is the address of the caller's variable and is written when the builder runs, so that
    // variable must still exist then.
    return [ok](ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("content"));
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(24, 24, 24, 24);
        // The layout belongs to content, so adding the label and the button makes them children of
        // content, which then deletes them.
        layout->addWidget(new QLabel(QStringLiteral("Player Options")));
        auto* button = new QPushButton(QStringLiteral("OK"));
        button->setObjectName(QStringLiteral("ok"));
        button->setProperty("flat", true);
        // With overlay as the context object the connection ends when the overlay is destroyed, so
        // the lambda cannot run on a dead pointer.
        QObject::connect(button, &QPushButton::clicked, overlay, [overlay] { overlay->close(42); });
        layout->addWidget(button);
        if (ok != nullptr) {
            *ok = button;
        }
        return content;
    };
}

// Searches the whole child tree and gives nullptr when no overlay is open. With several open it
// returns just one of them, so the stacking test lists them itself.
ModalOverlay* openOverlay(QWidget* window)
{
    return window->findChild<ModalOverlay*>();
}

} // namespace

class tst_AppDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void closesWithTheGivenValue_data();
    void closesWithTheGivenValue();
    void tapOutsideDismissesWithNoValue_data();
    void tapOutsideDismissesWithNoValue();
    void tapOnTheContentKeepsItOpen();
    void dragDownDismissesTheSheet();
    void shortDragLeavesTheSheetOpen();
    void escapeDismisses();
    void windowClosingCompletesWithNoValue();
    void dialogIsDarkWithGoldTextButtons();
    void aChoiceChipShowsWhetherItIsChosen();
    void sheetContentIsUnderTheLightTheme();
    void stackedDialogsDimTheWindowOnce();
    void theOneFieldOfADialogTakesWhatIsTyped_data();
    void theOneFieldOfADialogTakesWhatIsTyped();

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<QWidget> m_window;
};

void tst_AppDialog::initTestCase()
{
    // Set once for the whole application; the colour checks in later slots rely on it.
    applyDarkTheme(*qApp);
}

void tst_AppDialog::init()
{
    m_home = std::make_unique<tarvex::test::TestHome>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    m_window->show();
    // Clicks, focus and grabbed pixels need a window that is really shown. If this fails, Qt Test
    // does not run the slot.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_AppDialog::cleanup()
{
    // The window goes first, so whatever is still open in it is destroyed while the test home
    // exists. One slot has already reset the window; a second reset does nothing.
    m_window.reset();
    m_home.reset();
}

void tst_AppDialog::closesWithTheGivenValue_data()
{
    QTest::addColumn<Surface>("surface");
    QTest::newRow("dialog") << Surface::dialog;
    QTest::newRow("sheet") << Surface::sheet;
}

void tst_AppDialog::closesWithTheGivenValue()
{
    QFETCH(Surface, surface);
    Outcome outcome;
    QPushButton* ok = nullptr;
    collect(surface, m_window.get(), okContent(&ok), &outcome);
    // Tests the outer optional: nothing has been written yet, so the modal is still open.
    QVERIFY(!outcome);
    QVERIFY(ok != nullptr);
    // Keeps the event loop running until the button shows, as a click needs a visible target.
    QTRY_VERIFY(ok->isVisible());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(tarvex::test::waitUntil([&] { return outcome.has_value(); }));
    // A close without a value would turn into 0 here, so it cannot pass for 42.
    QCOMPARE(outcome->value_or(QVariant()).toInt(), 42);
    // The overlay may outlast the result for a moment, so its removal is polled for.
    QTRY_VERIFY(openOverlay(m_window.get()) == nullptr);
}

void tst_AppDialog::tapOutsideDismissesWithNoValue_data()
{
    closesWithTheGivenValue_data();
}

void tst_AppDialog::tapOutsideDismissesWithNoValue()
{
    QFETCH(Surface, surface);
    Outcome outcome;
    collect(surface, m_window.get(), okContent(), &outcome);
    ModalOverlay* overlay = openOverlay(m_window.get());
    QVERIFY(overlay != nullptr);
    // The overlay has to cover the whole window. The point (5, 5) then lies on it but beside the
    // surface, as a dialog sits in the middle and a sheet at the bottom.
    QCOMPARE(overlay->geometry(), m_window->rect());
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(tarvex::test::waitUntil([&] { return outcome.has_value(); }));
    QVERIFY(!outcome->has_value());
}

void tst_AppDialog::tapOnTheContentKeepsItOpen()
{
    Outcome outcome;
    collect(Surface::dialog, m_window.get(), okContent(), &outcome);
    ModalOverlay* overlay = openOverlay(m_window.get());
    // The click is sent to the overlay itself, at a point inside the surface, so the overlay has
    // to tell inside from outside by position.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, overlay->surface()->geometry().center());
    // That nothing happens cannot be waited for, so a wrong dismissal gets 50 ms to show up.
    tarvex::test::spinFor(50);
    QVERIFY(!outcome.has_value());
    overlay->dismiss();
    QVERIFY(tarvex::test::waitUntil([&] { return outcome.has_value(); }));
}

void tst_AppDialog::dragDownDismissesTheSheet()
{
    Outcome outcome;
    collect(Surface::sheet, m_window.get(), okContent(), &outcome);
    ModalOverlay* overlay = openOverlay(m_window.get());
    QWidget* sheet = overlay->surface();
    // A sheet rests on the window's bottom edge.
    QCOMPARE(sheet->geometry().bottom(), m_window->rect().bottom());
    auto* label = sheet->findChild<QLabel*>();
    // The drag begins on a label inside the sheet, so the sheet has to notice presses that land on
    // its children. The pointer then travels the sheet's full height, far enough to dismiss it.
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(label, QPoint(5, 5 + sheet->height()));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 5 + sheet->height()));
    QVERIFY(tarvex::test::waitUntil([&] { return outcome.has_value(); }));
    QVERIFY(!outcome->has_value());
}

void tst_AppDialog::shortDragLeavesTheSheetOpen()
{
    Outcome outcome;
    collect(Surface::sheet, m_window.get(), okContent(), &outcome);
    ModalOverlay* overlay = openOverlay(m_window.get());
    QWidget* sheet = overlay->surface();
    const QRect resting = sheet->geometry();
    auto* label = sheet->findChild<QLabel*>();
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    // Moves only 5 pixels, from y = 5 to y = 10, which has to be too little to dismiss.
    QTest::mouseMove(label, QPoint(5, 10));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 10));
    tarvex::test::spinFor(50);
    QVERIFY(!outcome.has_value());
    // The sheet has to be back exactly where it was, not left shifted by the drag.
    QCOMPARE(sheet->geometry(), resting);
    overlay->close(QStringLiteral("done"));
    QVERIFY(tarvex::test::waitUntil([&] { return outcome.has_value(); }));
    QCOMPARE(outcome->value_or(QVariant()).toString(), QStringLiteral("done"));
}

void tst_AppDialog::escapeDismisses()
{
    Outcome outcome;
    collect(Surface::dialog, m_window.get(), okContent(), &outcome);
    ModalOverlay* overlay = openOverlay(m_window.get());
    // Sent straight to the overlay, so the result does not hang on which child has the focus.
    QTest::keyClick(overlay, Qt::Key_Escape);
    QVERIFY(tarvex::test::waitUntil([&] { return outcome.has_value(); }));
    QVERIFY(!outcome->has_value());
}

void tst_AppDialog::windowClosingCompletesWithNoValue()
{
    Outcome outcome;
    collect(Surface::dialog, m_window.get(), okContent(), &outcome);
    // The overlay is a child of the window and dies with it, yet the waiting coroutine still has
    // to finish, with no value.
    m_window.reset();
    QVERIFY(tarvex::test::waitUntil([&] { return outcome.has_value(); }));
    QVERIFY(!outcome->has_value());
    Outcome none;
    // With no window to open on, the outcome has to be there as soon as collect() returns, so it
    // is checked without waiting.
    collect(Surface::dialog, nullptr, okContent(), &none);
    QVERIFY(none.has_value() && !none->has_value());
}

void tst_AppDialog::dialogIsDarkWithGoldTextButtons()
{
    Outcome outcome;
    QPushButton* ok = nullptr;
    collect(Surface::dialog, m_window.get(), okContent(&ok), &outcome);
    ModalOverlay* overlay = openOverlay(m_window.get());
    QWidget* surface = overlay->surface();
    QVERIFY(surface->width() >= 280 && surface->width() <= 560);
    // Centres are whole pixels, so odd and even sizes can differ slightly; a distance of 2 in all
    // allows for that.
    QVERIFY((surface->geometry().center() - m_window->rect().center()).manhattanLength() <= 2);
    // Style colours reach a widget's palette when it is polished, so this must come before the
    // palette is read.
    ok->ensurePolished();
    QCOMPARE(ok->palette().color(QPalette::ButtonText), appDialogColours::textButton);
    const QImage image = surface->grab().toImage();
    // The pixel lies 8 pixels below the top edge, inside the 24 pixel margin of okContent(), so it
    // shows the bare face of the dialog; the middle of the width keeps clear of the corners.
    QCOMPARE(QColor(image.pixel(image.width() / 2, 8)).rgb(), appDialogColours::background.rgb());
    overlay->dismiss();
    // The waiting coroutine writes the outcome on a later loop pass; it must not outlive this frame.
    QVERIFY(tarvex::test::waitUntil([&] { return outcome.has_value(); }));
}

// Chips of one choice in a dialog: the chosen one is gold, the others outlined on the dialog's face,
// so the choice reads before anything is pressed.
void tst_AppDialog::aChoiceChipShowsWhetherItIsChosen()
{
    Outcome outcome;
    QPushButton* chosen = nullptr;
    QPushButton* free = nullptr;
    collect(
        Surface::dialog, m_window.get(),
        [&chosen, &free](ModalOverlay*) {
            auto* content = new QWidget;
            auto* layout = new QVBoxLayout(content);
            chosen = new QPushButton(QStringLiteral("Lane 5"));
            free = new QPushButton(QStringLiteral("Lane 7"));
            for (QPushButton* chip : { chosen, free }) {
                chip->setCheckable(true);
                layout->addWidget(chip);
            }
            // Has to follow setCheckable(true), because a button that is not checkable ignores
            // setChecked().
            chosen->setChecked(true);
            return content;
        },
        &outcome);
    ModalOverlay* overlay = openOverlay(m_window.get());
    QVERIFY(overlay != nullptr);
    QWidget* surface = overlay->surface();
    // Grabs the surface anew on each call, so it sees the state after a click. The point is in the
    // middle of the chip's width but only a quarter down its height, to stay clear of the text.
    const auto faceOf = [surface](QPushButton* chip) {
        const QImage image = surface->grab().toImage();
        const QPoint at = chip->mapTo(surface, QPoint(chip->width() / 2, chip->height() / 4));
        return QColor(image.pixel(at)).rgb();
    };
    QCOMPARE(faceOf(chosen), appDialogColours::primary.rgb());
    QCOMPARE(faceOf(free), appDialogColours::background.rgb());
    // The chips share no button group, so this checks the second one and leaves the first as it
    // was.
    free->click();
    QCOMPARE(faceOf(free), appDialogColours::primary.rgb());
    overlay->dismiss();
    QVERIFY(tarvex::test::waitUntil([&] { return outcome.has_value(); }));
}

void tst_AppDialog::sheetContentIsUnderTheLightTheme()
{
    Outcome outcome;
    collect(Surface::sheet, m_window.get(), okContent(), &outcome);
    ModalOverlay* overlay = openOverlay(m_window.get());
    // The application runs the dark theme, but the sheet marks its content as light, and a label
    // inside has to take its text colour from the light scheme.
    QCOMPARE(overlay->content()->property("appTheme").toString(), QStringLiteral("light"));
    auto* label = overlay->content()->findChild<QLabel*>();
    label->ensurePolished();
    QCOMPARE(label->palette().color(QPalette::WindowText), appLightScheme().onSurface);
    overlay->dismiss();
    QVERIFY(tarvex::test::waitUntil([&] { return outcome.has_value(); }));
}

// Prompts that pile up (one a lane at once) leave what is behind them readable: the window is dimmed
// as by one dialog, and stays so while the lowest closes first.
void tst_AppDialog::stackedDialogsDimTheWindowOnce()
{
    // A light background makes dimming easy to see in a pixel.
    m_window->setStyleSheet(QStringLiteral("background-color: #f0f0f0;"));
    m_window->setAutoFillBackground(true);
    // Grabbing the window also draws the overlays on it, and (4, 4) lies outside the centred
    // dialogs, so this pixel shows the background with whatever dims it.
    const auto corner = [this] { return QColor(m_window->grab().toImage().pixel(4, 4)).rgb(); };
    const QRgb bare = corner();
    Outcome first;
    Outcome second;
    Outcome third;
    collect(Surface::dialog, m_window.get(), okContent(), &first);
    const QRgb dimmed = corner();
    // Without this check the comparisons below would also pass if nothing were dimmed at all.
    QVERIFY(dimmed != bare);
    collect(Surface::dialog, m_window.get(), okContent(), &second);
    collect(Surface::dialog, m_window.get(), okContent(), &third);
    QCOMPARE(corner(), dimmed);
    // The list is expected in opening order, so first() is the lowest dialog and belongs to the
    // outcome named first.
    QList<ModalOverlay*> overlays = m_window->findChildren<ModalOverlay*>();
    QCOMPARE(overlays.size(), 3);
    overlays.first()->dismiss();
    QVERIFY(tarvex::test::waitUntil([&] { return first.has_value(); }));
    // The dialog that opened first is gone, so the dimming has to carry on through one of the two
    // that remain.
    QCOMPARE(corner(), dimmed);
    // overlays[0] may be destroyed by now, so its pointer in this list must not be used again.
    overlays[1]->dismiss();
    overlays[2]->dismiss();
    QVERIFY(tarvex::test::waitUntil([&] { return second.has_value() && third.has_value(); }));
    QCOMPARE(corner(), bare);
}

namespace
{

// All but the last have exactly one field that takes input, which is the case where the focus is
// expected in it.
enum class Fields { oneLine, oneSpinBox, oneLineBesideAReadOnlyOne, twoLines };

// A dialog like "Minimum total score": a title, its fields and an Apply button.
ModalBuilder fieldsContent(Fields fields)
{
    return [fields](ModalOverlay* overlay) {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(new QLabel(QStringLiteral("Minimum total score"), content));
        if (fields == Fields::oneSpinBox) {
            auto* spin = new QSpinBox(content);
            spin->setObjectName(QStringLiteral("field"));
            spin->setRange(0, 1000);
            layout->addWidget(spin);
        } else {
            // The read-only line comes before the real field, so simply focusing the first line
            // edit would pick the wrong one.
            if (fields == Fields::oneLineBesideAReadOnlyOne) {
                auto* shown = new QLineEdit(QStringLiteral("Lane 3"), content);
                shown->setReadOnly(true);
                layout->addWidget(shown);
            }
            auto* line = new QLineEdit(content);
            // Only the field under test gets this name; the read-only line and the second of two
            // lines stay unnamed, so the lookup is unambiguous.
            line->setObjectName(QStringLiteral("field"));
            layout->addWidget(line);
            if (fields == Fields::twoLines) {
                layout->addWidget(new QLineEdit(content));
            }
        }
        auto* apply = new QPushButton(QStringLiteral("Apply"), content);
        QObject::connect(apply, &QPushButton::clicked, overlay, [overlay] { overlay->close(1); });
        layout->addWidget(apply);
        return content;
    };
}

} // namespace

void tst_AppDialog::theOneFieldOfADialogTakesWhatIsTyped_data()
{
    QTest::addColumn<int>("fields");
    QTest::addColumn<Surface>("surface");
    QTest::addColumn<bool>("focused");
    QTest::newRow("a line") << int(Fields::oneLine) << Surface::dialog << true;
    QTest::newRow("a line in a sheet") << int(Fields::oneLine) << Surface::sheet << true;
    QTest::newRow("a spin box") << int(Fields::oneSpinBox) << Surface::dialog << true;
    QTest::newRow("a line beside a read-only one")
        << int(Fields::oneLineBesideAReadOnlyOne) << Surface::dialog << true;
    QTest::newRow("two lines: the user picks") << int(Fields::twoLines) << Surface::dialog << false;
}

// What is typed right after a dialog that asks for one thing opens goes into its field.
void tst_AppDialog::theOneFieldOfADialogTakesWhatIsTyped()
{
    QFETCH(int, fields);
    QFETCH(Surface, surface);
    QFETCH(bool, focused);
    Outcome outcome;
    collect(surface, m_window.get(), fieldsContent(static_cast<Fields>(fields)), &outcome);
    ModalOverlay* overlay = openOverlay(m_window.get());
    QVERIFY(overlay != nullptr);
    auto* field = overlay->content()->findChild<QWidget*>(QStringLiteral("field"));
    QVERIFY(field != nullptr);
    // For a window this is the child that has the focus or would get it on activation, so the
    // check does not need the window to be active.
    QWidget* focus = m_window->focusWidget();
    // Focus on a part inside the field counts too, such as the editor within a spin box.
    const bool inField = focus != nullptr && (focus == field || field->isAncestorOf(focus));
    QCOMPARE(inField, focused);
    if (focused) {
        // The keys go to the widget that has the focus, not to the field directly, so the text
        // arrives only if the focus is right.
        QTest::keyClicks(focus, QStringLiteral("540"));
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            QCOMPARE(line->text(), QStringLiteral("540"));
        } else {
            // 540 lies within the spin box's range of 0 to 1000, so it is accepted as typed.
            QCOMPARE(qobject_cast<QSpinBox*>(field)->value(), 540);
        }
    }
    overlay->dismiss();
    QVERIFY(tarvex::test::waitUntil([&] { return outcome.has_value(); }));
}

TARVEX_TEST_MAIN(tst_AppDialog)
#include "tst_app_dialog.moc"
