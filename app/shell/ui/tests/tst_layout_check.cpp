/*
 * Tests the layout checker itself by building small windows with one known flaw, or none, and
 * comparing the kinds of fault it reports with an expected list. Each data row carries a form
 * name, which the test body turns into widgets through a chain of branches. The window is shown
 * and exposed before layoutFaults or readabilityFaults looks at it, since sizes, styles and focus
 * settle only then. Lists are compared whole, so an extra fault fails a row just as an absent one
 * does. The bundled fonts are registered once, ahead of all rows.
 */
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "tests/support/layout_check.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "tests/support/test_runner.h"

using tarvex::test::LayoutFault;
using tarvex::test::layoutFaults;
using tarvex::test::readabilityFaults;

namespace
{

// Keeps order and duplicates: two clipped texts give two entries and do not equal an expected list
// with one.
QStringList kinds(const QList<LayoutFault>& faults)
{
    QStringList found;
    for (const LayoutFault& fault : faults) {
        found << fault.kind;
    }
    return found;
}

} // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once for each
// row, so every row starts with a new window.
class tst_LayoutCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Symbols are judged with the fonts the application draws with.
    void initTestCase() { QVERIFY(tarvex::shell::registerBundledFonts()); }

    // The form must match a branch in the test below. An unknown name leaves the window empty, and
    // a row that expects no faults would then pass without checking anything.
    void findsClippedAndMisplacedTexts_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("button text fits") << QStringLiteral("fittingButton") << QStringList {};
        QTest::newRow("button text wider than the button")
            << QStringLiteral("narrowButton") << QStringList { QStringLiteral("clipped") };
        QTest::newRow("single ampersand")
            << QStringLiteral("mnemonic") << QStringList { QStringLiteral("mnemonic") };
        QTest::newRow("escaped ampersand") << QStringLiteral("escaped") << QStringList {};
        QTest::newRow("label wider than its room")
            << QStringLiteral("narrowLabel") << QStringList { QStringLiteral("clipped") };
        QTest::newRow("wrapped label too short")
            << QStringLiteral("shortWrapped") << QStringList { QStringLiteral("clipped") };
        QTest::newRow("label past the window edge")
            << QStringLiteral("outside") << QStringList { QStringLiteral("outside") };
        QTest::newRow("check box text cut")
            << QStringLiteral("narrowCheck") << QStringList { QStringLiteral("clipped") };
        QTest::newRow("elided on purpose") << QStringLiteral("elided") << QStringList {};
        QTest::newRow("a character no font has")
            << QStringLiteral("noGlyph") << QStringList { QStringLiteral("glyph") };
        QTest::newRow("drawn symbols") << QStringLiteral("symbols") << QStringList {};
        QTest::newRow("a field sign the icon theme lacks")
            << QStringLiteral("themeSign") << QStringList { QStringLiteral("blank icon") };
        QTest::newRow("a field sign of the kit") << QStringLiteral("kitSign") << QStringList {};
    }

    void findsClippedAndMisplacedTexts()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, expected);
        QWidget window;
        // Not a desktop size, so the watch over the whole run leaves these faults alone.
        window.resize(1000, 700);
        const QString longText = QStringLiteral("A text much wider than the room it is given here");
        if (form == QLatin1String("fittingButton")) {
            auto* button = new QPushButton(QStringLiteral("Start"), &window);
            // The window has no layout in this test, so each branch sizes its own widget.
            button->resize(button->sizeHint());
        } else if (form == QLatin1String("narrowButton")) {
            auto* button = new QPushButton(longText, &window);
            // A fixed width also holds when the window is shown, so the button cannot grow to fit
            // its text.
            button->setFixedWidth(60);
        } else if (form == QLatin1String("mnemonic")) {
            // Qt reads a lone ampersand in a button text as the mark of a shortcut key and does
            // not draw it, so the user would not see the sign. The doubled one in the next form is
            // drawn as a single ampersand.
            auto* button = new QPushButton(QStringLiteral("Save & Continue"), &window);
            // The 40 spare pixels rule out clipping, leaving the ampersand as the one thing to
            // report.
            button->resize(button->sizeHint() + QSize(40, 0));
        } else if (form == QLatin1String("escaped")) {
            auto* button = new QPushButton(QStringLiteral("Save && Continue"), &window);
            button->resize(button->sizeHint() + QSize(40, 0));
        } else if (form == QLatin1String("narrowLabel")) {
            auto* label = new QLabel(longText, &window);
            label->setFixedWidth(50);
        } else if (form == QLatin1String("shortWrapped")) {
            auto* label = new QLabel(longText + QLatin1Char(' ') + longText, &window);
            label->setWordWrap(true);
            // At 80 pixels wide the doubled text wraps into many lines, while 20 pixels of height
            // hold about one. Here the height is what falls short, not the width.
            label->setFixedSize(80, 20);
        } else if (form == QLatin1String("outside")) {
            auto* label = new QLabel(QStringLiteral("Edge"), &window);
            label->resize(label->sizeHint());
            // Puts half of the label past the right edge: a label 30 wide starts at 985 and ends
            // at 1015. The 1000 has to stay equal to the window's width set above.
            label->move(1000 - label->width() / 2, 10);
        } else if (form == QLatin1String("narrowCheck")) {
            auto* box = new QCheckBox(longText, &window);
            box->setFixedWidth(60);
        } else if (form == QLatin1String("noGlyph")) {
            // A private-use code point beyond the 16-bit range, so it is built from UTF-32 and
            // becomes a surrogate pair in the QString. The array has no terminator, hence the
            // explicit length of 1.
            const char32_t unassigned[] = { U'\U0010FFFD' };
            auto* label = new QLabel(QStringLiteral("Mode ") + QString::fromUcs4(unassigned, 1), &window);
            label->resize(label->sizeHint() + QSize(40, 0));
        } else if (form == QLatin1String("symbols")) {
            // A bullet, an en dash and a plus-minus sign, which must count as drawable with the
            // registered fonts.
            auto* label = new QLabel(QStringLiteral("10m \u2022 Air Rifle \u2013 \u00B1"), &window);
            label->resize(label->sizeHint() + QSize(40, 0));
        } else if (form == QLatin1String("themeSign") || form == QLatin1String("kitSign")) {
            auto* field = new QLineEdit(&window);
            field->setPlaceholderText(QStringLiteral("PIN"));
            field->resize(200, field->sizeHint().height());
            // Both forms share this branch, so they differ in the icon alone. A name no theme
            // knows gives an empty icon, yet the action still takes its place in the field, which
            // is the blank the checker has to notice.
            field->addAction(form == QLatin1String("kitSign")
                    ? tarvex::shell::kitIcon(tarvex::shell::KitIcon::lock, Qt::white, 18)
                    : QIcon::fromTheme(QStringLiteral("no-such-icon-anywhere")),
                QLineEdit::LeadingPosition);
        } else if (form == QLatin1String("elided")) {
            auto* label = new QLabel(&window);
            label->setFixedWidth(80);
            // Cut to the font the theme gives it, as a screen shown does it.
            label->ensurePolished();
            // The elision width equals the label's fixed width, so the shortened text fits. The
            // checker sees a text that already ends in an ellipsis and must not call it clipped.
            label->setText(label->fontMetrics().elidedText(longText, Qt::ElideRight, 80));
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(kinds(layoutFaults(window)), expected);
    }

    // The two dialog forms have no branch of their own and are built by the final else of the
    // test, so a misspelt form would end up there too.
    void findsWhatCannotBeReadOrReached_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("white on the dark screen") << QStringLiteral("readable") << QStringList {};
        QTest::newRow("faint grey on the dark screen")
            << QStringLiteral("grey") << QStringList { QStringLiteral("contrast") };
        QTest::newRow("white on the brand orange")
            << QStringLiteral("whiteOnOrange") << QStringList { QStringLiteral("contrast") };
        QTest::newRow("dark text on a see-through face over a dark dialog")
            << QStringLiteral("darkOnTransparent") << QStringList { QStringLiteral("contrast") };
        QTest::newRow("a sign at 3 : 1") << QStringLiteral("sign") << QStringList {};
        QTest::newRow("a disabled button greyed") << QStringLiteral("disabledGrey") << QStringList {};
        // What a closed control says is read like any text.
        QTest::newRow("a disabled button's words too faint")
            << QStringLiteral("disabledFaint") << QStringList { QStringLiteral("contrast") };
        QTest::newRow("a closed card drawn faded, its words faint")
            << QStringLiteral("fadedFaint") << QStringList { QStringLiteral("contrast") };
        QTest::newRow("a closed card drawn faded that still reads")
            << QStringLiteral("fadedReadable") << QStringList {};
        QTest::newRow("a card in the middle of fading in") << QStringLiteral("fadingIn") << QStringList {};
        QTest::newRow("a disabled button in the enabled orange")
            << QStringLiteral("disabledOrange") << QStringList { QStringLiteral("looks enabled") };
        QTest::newRow("a readable button partly under a bar drawn over it")
            << QStringLiteral("coveredReadable") << QStringList {};
        QTest::newRow("a faint button partly under a bar drawn over it")
            << QStringLiteral("coveredFaint") << QStringList { QStringLiteral("contrast") };
        // A button that draws its words with labels on its face, letting the mouse through to it.
        QTest::newRow("a label on a button's face that reads")
            << QStringLiteral("labelOnFaceReadable") << QStringList {};
        QTest::newRow("a label on a button's face that does not read")
            << QStringLiteral("labelOnFaceFaint") << QStringList { QStringLiteral("contrast") };
        QTest::newRow("a dialog's one field, focused") << QStringLiteral("focusedField") << QStringList {};
        QTest::newRow("a dialog's one field, not focused")
            << QStringLiteral("unfocusedField") << QStringList { QStringLiteral("focus") };
    }

    // Texts are judged against what is drawn behind them, as the user sees them.
    void findsWhatCannotBeReadOrReached()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, expected);
        QWidget window;
        window.setObjectName(QStringLiteral("darkWindow"));
        // The selector names this one object. A bare background rule would pass down to the
        // children and change what their texts are judged against.
        window.setStyleSheet(QStringLiteral("QWidget#darkWindow { background: #0D1117; }"));
        // Not a desktop size, so the watch over the whole run leaves these faults alone.
        window.resize(1000, 700);
        auto* layout = new QVBoxLayout(&window);
        // The two helpers leave sizing to the window's layout, so the colours in the given style
        // are what decides the result.
        const auto label = [&](const QString& text, const QString& style) {
            auto* shown = new QLabel(text, &window);
            shown->setStyleSheet(style);
            layout->addWidget(shown);
        };
        const auto button = [&](const QString& style, bool enabled) {
            auto* shown = new QPushButton(QStringLiteral("START"), &window);
            shown->setStyleSheet(style);
            shown->setEnabled(enabled);
            layout->addWidget(shown);
        };
        QLineEdit* other = nullptr;
        tarvex::shell::ModalOverlay* overlay = nullptr;
        if (form == QLatin1String("readable")) {
            label(QStringLiteral("EMPTY"), QStringLiteral("color: #F0F6FC; font-size: 14px;"));
        } else if (form == QLatin1String("grey")) {
            // About 4.1 : 1 by the usual WCAG formula. That is too faint for a word, while the
            // "sign" form uses the same colour on the same background at 20 pixels and must pass.
            label(QStringLiteral("EMPTY"), QStringLiteral("color: #6E7681; font-size: 14px;"));
        } else if (form == QLatin1String("whiteOnOrange")) {
            // White on this orange comes to about 2.8 : 1.
            button(QStringLiteral("QPushButton { background: #FF6B35; color: white; }"), true);
        } else if (form == QLatin1String("darkOnTransparent")) {
            auto* dialog = new QWidget(&window);
            dialog->setObjectName(QStringLiteral("dialogFace"));
            // The button paints no face, so its text has to be judged against the dialog behind
            // it. Those two dark colours are nearly equal, about 1.1 : 1.
            dialog->setStyleSheet(
                QStringLiteral("QWidget#dialogFace { background: #141922; }"
                               " QPushButton { background: transparent; color: #0D1117; }"));
            auto* inside = new QVBoxLayout(dialog);
            inside->addWidget(new QPushButton(QStringLiteral("OK"), dialog));
            layout->addWidget(dialog);
        } else if (form == QLatin1String("sign")) {
            label(QStringLiteral("\u2715"), QStringLiteral("color: #6E7681; font-size: 20px;"));
        } else if (form == QLatin1String("disabledGrey")) {
            // About 5 : 1, so greying a disabled button is accepted as long as it can be read. The
            // next form keeps the face and darkens the words to about 3.3 : 1, which must be
            // reported.
            button(QStringLiteral("QPushButton { background: #21262D; color: #8B949E; }"), false);
        } else if (form == QLatin1String("disabledFaint")) {
            // Differs from the form before in the text colour alone, so being disabled does not
            // excuse it.
            button(QStringLiteral("QPushButton { background: #21262D; color: #6E7681; }"), false);
        } else if (form.startsWith(QLatin1String("fad"))) {
            auto* card = new QLabel(QStringLiteral("PROFILE NEEDED"), &window);
            card->setStyleSheet(
                QStringLiteral("QLabel { background: #161B22; color: #F0F6FC; font-size: 14px; }"));
            auto* fade = new QGraphicsOpacityEffect(card);
            // Opacity mixes card and words with the window behind them. At 0.35 the red of the
            // words falls from 240 to 13 + 0.35 * (240 - 13), about 92, and the contrast to about
            // 3 : 1. At 0.8 it stays near 10 : 1. The colours in the style sheet alone would pass
            // both.
            fade->setOpacity(form == QLatin1String("fadedReadable") ? 0.8 : 0.35);
            card->setGraphicsEffect(fade);
            layout->addWidget(card);
            if (form == QLatin1String("fadingIn")) {
                auto* fadeIn = new QPropertyAnimation(fade, "opacity", &window);
                // A minute is far longer than the check takes, so the card is still near opacity
                // 0.35 when it is looked at. That is as faint as fadedFaint, and the running
                // animation is what sets the two apart.
                fadeIn->setDuration(60000);
                fadeIn->setStartValue(0.35);
                fadeIn->setEndValue(1.0);
                fadeIn->start();
            }
        } else if (form == QLatin1String("disabledOrange")) {
            // The dark words read well on the orange, about 6.7 : 1, so the enabled look is the
            // one fault left to find.
            button(
                QStringLiteral("QPushButton { background: #FF6B35; color: #0D1117; border: none; }"), false);
        } else if (form.startsWith(QLatin1String("labelOnFace"))) {
            // Light grey words on the light face of a card-like button: 1.5 : 1; dark ones read.
            auto* shown = new QPushButton(&window);
            shown->setStyleSheet(QStringLiteral("QPushButton { background: #E6EDF3; border: none; }"));
            shown->setFixedSize(300, 60);
            // The label is a child of the button and has a transparent background, so the button's
            // face is what lies behind the words. The button itself has no text.
            auto* words = new QLabel(QStringLiteral("PROFILE NEEDED"), shown);
            words->setObjectName(QStringLiteral("faceWords"));
            words->setAttribute(Qt::WA_TransparentForMouseEvents);
            words->setStyleSheet(form == QLatin1String("labelOnFaceReadable")
                    ? QStringLiteral("QLabel { color: #0D1117; background: transparent; font-size: 14px; }")
                    : QStringLiteral("QLabel { color: #A8B0B8; background: transparent; font-size: 14px; }"));
            words->setGeometry(12, 10, 200, 40);
            layout->addWidget(shown);
        } else if (form.startsWith(QLatin1String("covered"))) {
            auto* shown = new QPushButton(QStringLiteral("Quick Start All"), &window);
            shown->setObjectName(QStringLiteral("coveredButton"));
            // On this face white gives about 13 : 1 and the dull green about 1.8 : 1. The bar is
            // added further down, once the layout has placed the button.
            shown->setStyleSheet(form == QLatin1String("coveredReadable")
                    ? QStringLiteral("QPushButton { background: #15342F; color: white; font-size: 12px; }")
                    : QStringLiteral(
                        "QPushButton { background: #15342F; color: #3C5A54; font-size: 12px; }"));
            shown->setFixedSize(300, 30);
            layout->addWidget(shown);
        } else {
            // This field lies under the dialog and gives the focus somewhere wrong to be.
            other = new QLineEdit(&window);
            layout->addWidget(other);
            overlay = new tarvex::shell::ModalOverlay(&window, tarvex::shell::ModalOverlay::Kind::dialog);
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("dialogContent"));
            content->setStyleSheet(
                QStringLiteral("QWidget#dialogContent { background: #161B22; } QLabel { color: #F0F6FC; }"));
            auto* inside = new QVBoxLayout(content);
            inside->addWidget(new QLabel(QStringLiteral("Minimum total score"), content));
            auto* field = new QLineEdit(content);
            // The fault key is searched for this name at the end of the test.
            field->setObjectName(QStringLiteral("minScoreField"));
            inside->addWidget(field);
            overlay->setContent(content);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The button's place in the window is known only after the window has been shown, so the
        // bar cannot be built in the branch above.
        if (auto* covered = window.findChild<QPushButton*>(QStringLiteral("coveredButton"))) {
            // A bar in a colour white does not read on, over the button's left half and what lies
            // left of it, its middle left clear: the bar, not the button's face, is most of the box.
            auto* bar = new QWidget(&window);
            bar->setObjectName(QStringLiteral("passingBar"));
            bar->setStyleSheet(QStringLiteral("QWidget#passingBar { background: #F05252; }"));
            bar->setAttribute(Qt::WA_StyledBackground);
            const QRect under(covered->mapTo(&window, QPoint(0, 0)), covered->size());
            // A QRect made from two corners includes both. With a width of 300 the bar ends at
            // left + 299 / 2 - 1 = left + 148, one column short of the middle at left + 149. It
            // also reaches 4 pixels above and below the button.
            bar->setGeometry(QRect(QPoint(0, under.top() - 4),
                QPoint(under.left() + (under.width() - 1) / 2 - 1, under.bottom() + 4)));
            // A child added to a window already on screen stays hidden until it is shown itself.
            bar->show();
            bar->raise();
            QTest::qWait(0);
        }
        if (overlay != nullptr) {
            // Opened after the window is exposed, as focus can settle only in a window that is on
            // screen.
            overlay->open();
            if (form == QLatin1String("unfocusedField")) {
                // What the screen under the dialog had.
                other->setFocus();
            }
        }
        const QList<LayoutFault> faults = readabilityFaults(window);
        QStringList details;
        for (const LayoutFault& fault : faults) {
            details << fault.detail;
        }
        // On failure this prints the detail of each fault, which says more than two lists of
        // kinds.
        QVERIFY2(kinds(faults) == expected, qPrintable(details.join(QLatin1Char('\n'))));
        if (form == QLatin1String("unfocusedField")) {
            // The fault must name the dialog's field, not the one underneath. The list has its one
            // entry here, since the comparison above has passed.
            QVERIFY2(faults.constFirst().key.contains(QStringLiteral("minScoreField")),
                qPrintable(faults.constFirst().key));
        }
    }

    void aHiddenWidgetIsNotLookedAt()
    {
        QWidget window;
        // Not a desktop size, so the watch over the whole run leaves these faults alone.
        window.resize(1000, 700);
        auto* label = new QLabel(QStringLiteral("A text much wider than its room"), &window);
        label->setFixedWidth(20);
        // An explicit hide outlasts showing the parent. The label is 20 pixels wide and would
        // count as clipped if it were visible, so an empty result means it was skipped.
        label->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(layoutFaults(window).isEmpty());
    }
};

TARVEX_TEST_MAIN(tst_LayoutCheck)
#include "tst_layout_check.moc"
