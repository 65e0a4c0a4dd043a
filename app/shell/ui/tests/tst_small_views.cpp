/*
 * Exercises the shell's small widgets one at a time: hidden text that reveals on a tap, a pulsing
 * dot, a sign-in button, a notice badge, a focusable door and the snack bar. Time-driven widgets
 * take a ManualTicker, so a test moves the clock with advance() instead of sleeping, and its
 * counts of pending calls and frame requests show whether a widget let go of its timers. init()
 * gives each test a new home, ticker and window, and cleanup() destroys them in reverse, since the
 * widgets in the window hold a plain pointer to the ticker.
 */
#include "shell/ui/focusable_door.h"
#include "shell/ui/manual_ticker.h"
#include "shell/ui/notice_badge.h"
#include "shell/ui/provider_button.h"
#include "shell/ui/pulse_dot.h"
#include "shell/ui/reveal_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/painted_texts.h"
#include "tests/support/test_home.h"

#include "tests/support/test_runner.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QTextLayout>

using namespace tarvex::shell;

class tst_SmallViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void revealTextHidesAfterThreeSeconds();
    void secondTapHidesAndCancelsTheTimer();
    void removedRevealTextDropsItsTimer();
    void revealedTextReadsOnTheFacesItStandsOn_data();
    void revealedTextReadsOnTheFacesItStandsOn();

    void pulseDotBreathesWhileActive_data();
    void pulseDotBreathesWhileActive();
    void pulseDotStopsAtFullOpacity();
    void inactivePulseDotStaysDim();

    void providerButtonRunsItsAction();
    void busyProviderButtonShowsOnlyTheSpinner();

    void emptyNoticeBadgeTakesNoSpace_data();
    void emptyNoticeBadgeTakesNoSpace();
    void longNoticeIsCut();

    void doorRebuildsChildThenReportsFocus();
    void doorActivatesOnEnterAndSpace();

    void aMessageKeepsItsLongWordsWhole_data();
    void aMessageKeepsItsLongWordsWhole();

private:
    // Declared in order of creation. Should cleanup() not have run, the members would still be
    // destroyed in reverse, with the window and its children going before the ticker.
    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<ManualTicker> m_ticker;
    std::unique_ptr<QWidget> m_window;
};

// Qt Test calls this before each test function and again for each data row, so clock time and
// leftover widgets do not carry over.
void tst_SmallViews::init()
{
    m_home = std::make_unique<tarvex::test::TestHome>();
    m_ticker = std::make_unique<ManualTicker>(nullptr, 100);
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
}

void tst_SmallViews::cleanup()
{
    // The window goes first because it deletes its child widgets, and those may still withdraw a
    // timer or a frame request from the ticker. Resetting the ticker before it would leave them
    // with a dangling pointer.
    m_window.reset();
    m_ticker.reset();
    m_home.reset();
}

void tst_SmallViews::revealTextHidesAfterThreeSeconds()
{
    auto* reveal = new RevealText(QStringLiteral("192.168.0.20"), 16, m_ticker.get(), m_window.get());
    // isVisible() is false for a child of a hidden window, so without this the check that the
    // label starts hidden would prove nothing.
    m_window->show();
    auto* label = reveal->findChild<QLabel*>(QStringLiteral("revealTextLabel"));
    QVERIFY(label != nullptr);
    QVERIFY(!label->isVisible());

    QTest::mouseClick(reveal, Qt::LeftButton);
    QVERIFY(reveal->isRevealed());
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("192.168.0.20"));

    m_ticker->advance(2900);
    QVERIFY(reveal->isRevealed());
    // 2900 + 100 makes exactly 3000 ms, so the text must be gone at the three-second mark itself,
    // not one step later.
    m_ticker->advance(100);
    QVERIFY(!reveal->isRevealed());
    QVERIFY(!label->isVisible());
}

void tst_SmallViews::revealedTextReadsOnTheFacesItStandsOn_data()
{
    QTest::addColumn<QColor>("face");
    // The TV displays' rows and the relay wizard's cards.
    QTest::newRow("row") << QColor(0x21, 0x26, 0x2D);
    QTest::newRow("card") << QColor(0x16, 0x1B, 0x22);
}

// The address, once revealed, reads at 4.5 : 1 where the panels put it: the dim grey it was drawn in
// read at 3.4 : 1 on a row.
void tst_SmallViews::revealedTextReadsOnTheFacesItStandsOn()
{
    QFETCH(QColor, face);
    // Paints the window in the face colour under test, so the revealed text is measured on the
    // same ground as in the panel.
    m_window->setStyleSheet(QStringLiteral("background: %1;").arg(face.name()));
    auto* reveal = new RevealText(QStringLiteral("192.168.0.20"), 14, m_ticker.get(), m_window.get());
    m_window->show();
    QTest::mouseClick(reveal, Qt::LeftButton);
    auto* label = reveal->findChild<QLabel*>(QStringLiteral("revealTextLabel"));
    QVERIFY(label->isVisible());
    const QImage picture = m_window->grab().toImage();
    // The picture is of the whole window, so the label's rectangle is mapped into window
    // coordinates before it is used to cut out the words.
    const QRect words(label->mapTo(m_window.get(), QPoint(0, 0)), label->size());
    // Confirms that the ground found behind the words is the colour set above; otherwise the ratio
    // below could have been measured against something else.
    QCOMPARE(tarvex::test::faceOf(tarvex::test::pictureColoursWithin(picture, words)).name(), face.name());
    const double ratio = tarvex::test::pictureContrastWithin(picture, words);
    QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
}

void tst_SmallViews::secondTapHidesAndCancelsTheTimer()
{
    auto* reveal = new RevealText(QStringLiteral("10.0.0.7"), 16, m_ticker.get(), m_window.get());
    m_window->show();
    QTest::mouseClick(reveal, Qt::LeftButton);
    m_ticker->advance(1000);
    QTest::mouseClick(reveal, Qt::LeftButton);
    QVERIFY(!reveal->isRevealed());
    // Hiding the text is not enough: the timer must be cancelled too, or it would later hide a
    // text revealed again in the meantime.
    QVERIFY(!reveal->hasPendingHide());

    // A third tap after the first timer would have fired keeps the text for
    // its own full 3 seconds.
    m_ticker->advance(1500);
    // This tap comes at 1000 + 1500 = 2500 ms. The first tap's timer was due at 3000, inside the
    // next advance, so it would hide the text too early if it were still running.
    QTest::mouseClick(reveal, Qt::LeftButton);
    m_ticker->advance(2900);
    QVERIFY(reveal->isRevealed());
    // The clock goes from 5400 to 5600 ms, past the 5500 at which the third tap's own three
    // seconds end.
    m_ticker->advance(200);
    QVERIFY(!reveal->isRevealed());
}

void tst_SmallViews::removedRevealTextDropsItsTimer()
{
    auto* reveal = new RevealText(QStringLiteral("10.0.0.7"), 16, m_ticker.get(), m_window.get());
    m_window->show();
    QTest::mouseClick(reveal, Qt::LeftButton);
    // Deleted while its hide is still pending. Deleting a child also removes it from its parent,
    // so the window does not delete it a second time.
    delete reveal;
    // Runs past the 3000 ms at which the hide was due. A callback left in the ticker would now act
    // on a deleted widget.
    m_ticker->advance(4000);
    QCOMPARE(m_ticker->pendingCalls(), 0);
}

void tst_SmallViews::pulseDotBreathesWhileActive_data()
{
    // The cells are written as qint64(...) because Qt Test checks the type of each value against
    // its column, and a plain int literal would not match.
    QTest::addColumn<qint64>("atMs");
    QTest::addColumn<double>("opacity");
    // One breath takes 2000 ms: 1000 up from 0.4 to 1.0 and 1000 back down. Half way in either
    // direction is (0.4 + 1.0) / 2 = 0.7, and 2500 ms is 500 into the second breath.
    QTest::newRow("start") << qint64(0) << 0.4;
    QTest::newRow("half way up") << qint64(500) << 0.7;
    QTest::newRow("top") << qint64(1000) << 1.0;
    QTest::newRow("half way down") << qint64(1500) << 0.7;
    QTest::newRow("bottom again") << qint64(2000) << 0.4;
    QTest::newRow("second cycle") << qint64(2500) << 0.7;
}

void tst_SmallViews::pulseDotBreathesWhileActive()
{
    QFETCH(qint64, atMs);
    QFETCH(double, opacity);
    PulseDot dot(QColor(0x3F, 0xB9, 0x50), true, m_ticker.get());
    QCOMPARE(dot.size(), QSize(10, 10));
    m_ticker->advance(atMs);
    QVERIFY2(std::abs(dot.opacity() - opacity) < 1e-9, qPrintable(QString::number(dot.opacity())));
    QVERIFY(dot.isPulsing());
}

void tst_SmallViews::pulseDotStopsAtFullOpacity()
{
    PulseDot dot(Qt::green, true, m_ticker.get());
    m_ticker->advance(300);
    // Stopped part of the way up, the dot goes straight to full opacity instead of finishing its
    // breath.
    dot.setActive(false);
    QVERIFY(!dot.isPulsing());
    QCOMPARE(dot.opacity(), 1.0);
    m_ticker->advance(700);
    QCOMPARE(dot.opacity(), 1.0);
    // A stopped dot asks for no more frames, so it causes no further animation work.
    QCOMPARE(m_ticker->frameRequests(), 0);

    // Active again: from full opacity down and up again.
    dot.setActive(true);
    QVERIFY(dot.isPulsing());
    // Half of the way down from full opacity: 1.0 - 0.6 / 2 = 0.7.
    m_ticker->advance(500);
    QVERIFY(std::abs(dot.opacity() - 0.7) < 1e-9);
}

void tst_SmallViews::inactivePulseDotStaysDim()
{
    auto dot = std::make_unique<PulseDot>(Qt::green, false, m_ticker.get());
    m_ticker->advance(700);
    // A dot created inactive rests at 0.4, while one that was active and then stopped rests at
    // 1.0. The resting opacity depends on how the dot became inactive.
    QCOMPARE(dot->opacity(), 0.4);
    QVERIFY(!dot->isPulsing());
    dot->setActive(true);
    QCOMPARE(m_ticker->frameRequests(), 1);
    // Destroyed while pulsing, the dot must withdraw its frame request, since the ticker outlives
    // it.
    dot.reset();
    QCOMPARE(m_ticker->frameRequests(), 0);
}

void tst_SmallViews::providerButtonRunsItsAction()
{
    int presses = 0;
    auto* button = new ProviderButton(
        QStringLiteral("Continue with Google"), QIcon(), false, [&] { ++presses; }, m_ticker.get(),
        m_window.get());
    m_window->show();
    auto* label = button->findChild<QLabel*>(QStringLiteral("providerButtonLabel"));
    QVERIFY(label != nullptr && label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("Continue with Google"));
    // The spinner exists even when idle and is merely hidden, so findChild returns it and its
    // visibility can be asked for.
    QVERIFY(!button->findChild<QWidget*>(QStringLiteral("providerButtonSpinner"))->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(presses, 1);
    // Its words read on its face in the application's theme.
    button->resize(button->sizeHint());
    const QImage picture = button->grab().toImage();
    // Mapped to the button and not to the window, because the picture was grabbed from the button
    // alone. The button was first resized to its hint, as the window has no layout that would give
    // the label enough room.
    const QRect words(label->mapTo(button, QPoint(0, 0)), label->size());
    const double ratio = tarvex::test::pictureContrastWithin(picture, words);
    QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
}

void tst_SmallViews::busyProviderButtonShowsOnlyTheSpinner()
{
    int presses = 0;
    auto* button = new ProviderButton(
        QStringLiteral("Continue with Phone"), QIcon(), true, [&] { ++presses; }, m_ticker.get(),
        m_window.get());
    m_window->show();
    QVERIFY(!button->isEnabled());
    auto* spinner = button->findChild<QWidget*>(QStringLiteral("providerButtonSpinner"));
    QVERIFY(spinner->isVisible());
    QCOMPARE(spinner->size(), QSize(18, 18));
    QVERIFY(!button->findChild<QLabel*>(QStringLiteral("providerButtonLabel"))->isVisible());
    // A disabled widget ignores mouse clicks, so the action must not run while the button is busy.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(presses, 0);

    button->setBusy(false);
    QVERIFY(button->isEnabled());
    QVERIFY(!spinner->isVisible());
    // Hiding the spinner must also end its animation, or the ticker would keep serving a widget
    // that nobody sees.
    QCOMPARE(m_ticker->frameRequests(), 0);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(presses, 1);
}

void tst_SmallViews::emptyNoticeBadgeTakesNoSpace_data()
{
    QTest::addColumn<bool>("absent");
    QTest::newRow("absent") << true;
    QTest::newRow("empty") << false;
}

void tst_SmallViews::emptyNoticeBadgeTakesNoSpace()
{
    QFETCH(bool, absent);
    auto* row = new QHBoxLayout(m_window.get());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* before = new QWidget(m_window.get());
    before->setFixedSize(50, 20);
    auto* badge
        = new NoticeBadge(absent ? std::nullopt : std::optional<QString>(QString()), 12, m_window.get());
    auto* after = new QWidget(m_window.get());
    after->setFixedSize(50, 20);
    row->addWidget(before);
    row->addWidget(badge);
    row->addWidget(after);
    row->addStretch(1);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(badge->sizeHint(), QSize(0, 0));
    QVERIFY(!badge->isVisible());
    // The first widget ends at 50 and one gap of 10 follows, so the last one starts at 60. A badge
    // that was visible but had no width would still cost a second gap and push it to 70; a hidden
    // one is skipped by the layout.
    QCOMPARE(after->x(), before->geometry().right() + 1 + 10);

    badge->setText(QStringLiteral("GIFT"));
    QVERIFY(badge->isVisible());
    // The layout is redone by a posted event after the text changes, so the position is polled
    // rather than read at once.
    QTRY_VERIFY(after->x() > before->geometry().right() + 1 + 10 + 8);
}

void tst_SmallViews::longNoticeIsCut()
{
    const QString text = QStringLiteral("Complimentary firmware support included with this target");
    auto* badge = new NoticeBadge(text, 12, m_window.get());
    m_window->show();
    badge->resize(badge->sizeHint());
    QCOMPARE(badge->shownText(), text);
    // Its amber words read on its amber tint over the page.
    QCOMPARE(tarvex::test::paintedTexts(*badge).size(), 1);
    // The check above that one text is painted matters here: with nothing painted, the list of
    // faults would be empty too and prove nothing.
    const QStringList faults = tarvex::test::unreadablePaintedTexts(*badge);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    badge->resize(badge->sizeHint().width() / 2, badge->sizeHint().height());
    // U+2026 is the ellipsis character. At half of its preferred width the badge shortens the text
    // it shows and marks the cut with it.
    QVERIFY(badge->shownText().endsWith(QChar(0x2026)));
    QVERIFY(badge->shownText().size() < text.size());
}

void tst_SmallViews::doorRebuildsChildThenReportsFocus()
{
    QStringList events;
    // A second widget that accepts focus, so that the door can lose it later in the test.
    auto* other = new QWidget(m_window.get());
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(0, 300, 100, 100);
    auto* door = new FocusableDoor([] {}, true,
        [&](bool focused) { events << QStringLiteral("focus %1").arg(focused); },
        [&](FocusableDoor* host, bool focused) -> QWidget* {
            events << QStringLiteral("build %1").arg(focused);
            auto* label = new QLabel(focused ? QStringLiteral("focused") : QStringLiteral("idle"), host);
            label->setObjectName(QStringLiteral("doorChild"));
            return label;
        },
        m_window.get());
    door->setGeometry(0, 0, 200, 200);
    // The child is built during construction, in its unfocused form, and no focus change is
    // reported for that.
    QCOMPARE(events, QStringList { "build 0" });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Nothing here calls setFocus on the door, so it must take the focus by itself once the window
    // is active.
    QTRY_VERIFY(door->hasFocus());
    QVERIFY(door->isFocused());
    // The order is part of the contract: the child is rebuilt before the focus is reported, so a
    // listener already finds the new child in place.
    QCOMPARE(events, (QStringList { "build 0", "build 1", "focus 1" }));
    auto* child = door->findChild<QLabel*>(QStringLiteral("doorChild"));
    QCOMPARE(child->text(), QStringLiteral("focused"));
    QVERIFY(child->isVisible());
    QCOMPARE(child->geometry(), door->rect());
    // Rebuilding replaces the child, so one label remains and not an idle one beneath a focused
    // one.
    QCOMPARE(door->findChildren<QLabel*>().size(), 1);

    other->setFocus(Qt::TabFocusReason);
    QCOMPARE(events.mid(3), (QStringList { "build 0", "focus 0" }));
    // Asks the door for its child again, because the pointer fetched earlier belongs to the label
    // that this focus change replaced.
    QCOMPARE(door->child()->property("text").toString(), QStringLiteral("idle"));
}

void tst_SmallViews::doorActivatesOnEnterAndSpace()
{
    int activations = 0;
    auto* door = new FocusableDoor([&] { ++activations; }, false, {},
        [](FocusableDoor* host, bool) -> QWidget* { return new QWidget(host); }, m_window.get());
    m_window->show();
    door->setFocus();
    QTest::keyClick(door, Qt::Key_Return);
    // The keypad's Enter is a different key from Return and arrives with the keypad modifier, so
    // it is tried on its own.
    QTest::keyClick(door, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(door, Qt::Key_Space);
    QTest::keyClick(door, Qt::Key_A);
    // Four keys were pressed and three count: the letter A must not activate the door.
    QCOMPARE(activations, 3);
}

void tst_SmallViews::aMessageKeepsItsLongWordsWhole_data()
{
    QTest::addColumn<QString>("text");
    // A token whose hyphens all stand before digits offers no break the usual way.
    QTest::newRow("invite token") << QStringLiteral("Invite code: 0620033b-1082-40e4-8475-190cf9899dd1");
    // The line break is part of the message and has to read back unchanged, along with a path that
    // has no spaces to wrap at.
    QTest::newRow("folder") << QStringLiteral(
        "3 PDFs saved to:\n/home/range/Documents/Tarvex_Results/Spring_Cup_Open_2026_Riverside");
    QTest::newRow("short words") << QStringLiteral("Club \"Riverside Air Club\" created");
}

// On a phone-wide window every line of a message fits its bar, however long a word is, and the
// message reads back as it was given.
void tst_SmallViews::aMessageKeepsItsLongWordsWhole()
{
    QFETCH(QString, text);
    m_window->resize(320, 640);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    SnackBarMessenger* messenger = SnackBarMessenger::of(m_window.get());
    QVERIFY(messenger);
    messenger->showSnackBar(text, QColor(0x33, 0x33, 0x33), 4000);
    QCOMPARE(messenger->currentText(), text);
    auto* label = messenger->findChild<QLabel*>(QStringLiteral("snackBarText"));
    QVERIFY(label);
    // The label gets its width when the bar is laid out, so the test waits for a usable width
    // before measuring against it.
    QTRY_VERIFY(label->isVisible() && label->contentsRect().width() > 0);
    const int room = label->contentsRect().width();
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    // WordWrap breaks at word boundaries and does not split a word that is too long. Such a word
    // would therefore show up below as a line wider than the room.
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QString drawn;
    layout.beginLayout();
    // createLine() returns an invalid line once the text is used up, which ends the loop.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        QVERIFY2(line.naturalTextWidth() <= room,
            qPrintable(QStringLiteral("%1 px of %2 px").arg(line.naturalTextWidth()).arg(room)));
    }
    layout.endLayout();
    // Nothing but break points was added to what is drawn.
    drawn = label->text();
    // U+200B is the zero-width space, an invisible place where a line may break. With those
    // removed, the label must hold exactly the text that was given.
    drawn.remove(QChar(0x200B));
    QCOMPARE(drawn, text);
}

TARVEX_TEST_MAIN(tst_SmallViews)
#include "tst_small_views.moc"
