/*
 * Drives the help guide screen and the contact dialog with simulated mouse and key events on a
 * shown window, then checks child widgets found by object name, label texts, drawn pixels and the
 * calls that reached the system. Before each test row init() builds a fresh home, recording
 * actions object, window and navigator. openScreen() pushes the screen under test onto that
 * navigator and sets m_screen, which card() and countText() dereference, so it has to run before
 * them. Tests set flags on the shared m_actions to steer the system's answers and read its lists
 * afterwards. The dialog tests leave openScreen() out and show the dialog straight over m_window.
 */
#include "shell/readable_ink.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/contact_info_dialog.h"
#include "shell/ui/contact_rows.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/help_guide_screen.h"
#include "shell/ui/help_topic_card.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/license_page.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "tests/support/test_runner.h"
#include <memory>

using namespace tarvex::shell;
using tarvex::shell::test::RecordingSystemActions;
using tarvex::test::waitUntil;

namespace
{

SupportContact sampleContact()
{
    SupportContact contact;
    contact.phones = { QStringLiteral("+44 20 7946 0958"), QStringLiteral("+1 555 0100"),
        QStringLiteral("+61 2 5550 1234") };
    contact.email = QStringLiteral("help@example.com");
    contact.website = QStringLiteral("example.com");
    return contact;
}

// Keeps the order of the cards, so comparing the result with a list also checks the order in which
// topics are shown.
QStringList titles(const QList<HelpTopicCard*>& cards)
{
    QStringList list;
    for (const HelpTopicCard* card : cards) {
        list << card->topic().title;
    }
    return list;
}

// Scrolls the list so that the widget is in view, as a user would before tapping it.
void reveal(QWidget* widget)
{
    // Expanding a card only queues a new layout. Delivering the queued requests first gives the
    // widget its final position; otherwise the scroll would aim at where it stood before.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget()) {
        // The nearest enclosing scroll area is the one moved. A widget outside any scroll area is
        // left as it is.
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            scroll->ensureWidgetVisible(widget, 0, 0);
            return;
        }
    }
}

void click(QWidget* widget)
{
    reveal(widget);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// The click goes to the card, at the centre of the header. geometry() is relative to the header's
// parent, so the point is right as long as the header is a direct child of the card. Each call
// toggles the card: the first expands it, the next collapses it.
void clickHeader(HelpTopicCard* card)
{
    auto* header = card->findChild<QWidget*>(QStringLiteral("helpTopicHeader"));
    reveal(header);
    QTest::mouseClick(card, Qt::LeftButton, {}, header->geometry().center());
}

} // namespace

class tst_HelpGuideScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void searchPinListsPlayerPin();
    void theSearchBoxDrawsTheKitsSigns();
    void everyTopicIconIsDrawn();
    void topicsPaintTheKitsSigns_data();
    void topicsPaintTheKitsSigns();
    void whiteTextsStandOnTheDarkBackground_data();
    void whiteTextsStandOnTheDarkBackground();
    void troubleshootingChipShowsItsSevenTopics();
    void unmatchedQueryShowsNoTopicsFound();
    void clearingTheQueryKeepsTheCategory();
    void versionIsFilledInAfterOpening_data();
    void versionIsFilledInAfterOpening();
    void contactRowsOpenTheirLinks();
    void unopenableLinksChangeNothing();
    void viewLicensesListsTheComponents();
    void contactInfoDialogShowsTheRowsAndCloses_data();
    void contactInfoDialogShowsTheRowsAndCloses();
    void contactInfoShowsOnlyTheWaysTheBuildSet_data();
    void contactInfoShowsOnlyTheWaysTheBuildSet();
    void subtitlesReadWholeWhereTheyFit_data();
    void subtitlesReadWholeWhereTheyFit();

private:
    HelpGuideScreen* openScreen();
    HelpTopicCard* card(const QString& title) const;
    QString countText() const;

    std::unique_ptr<tarvex::test::TestHome> m_home;
    // Shared with the screen or dialog under test, so what a test sets or reads here is what that
    // widget uses.
    std::shared_ptr<RecordingSystemActions> m_actions;
    // Owns the navigator through Qt parentage; the raw pointers below only observe and must not be
    // deleted.
    std::unique_ptr<QWidget> m_window;
    Navigator* m_navigator = nullptr;
    HelpGuideScreen* m_screen = nullptr;
};

void tst_HelpGuideScreen::initTestCase()
{
    // The palette belongs to the whole application and is set once for all tests, so a test that
    // changes it has to put it back.
    applyDarkTheme(*qApp);
}

void tst_HelpGuideScreen::init()
{
    m_home = std::make_unique<tarvex::test::TestHome>();
    m_actions = std::make_shared<RecordingSystemActions>();
    m_window = std::make_unique<QWidget>();
    // The size for every test that does not resize the window itself.
    m_window->resize(1000, 800);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_navigator = new Navigator(m_window.get());
    layout->addWidget(m_navigator);
    // A plain page at the bottom of the stack, so the help screen is pushed over an existing page
    // rather than becoming the first one.
    m_navigator->push(new QWidget);
    m_window->show();
    // Visibility checks and simulated clicks need a window that is really on the screen. A failure
    // here makes Qt Test skip the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_HelpGuideScreen::cleanup()
{
    // The order matters: the observer is cleared before the window takes its widgets down, and the
    // actions and the home go last because widgets and queued work may still use them.
    m_screen = nullptr;
    m_window.reset();
    // Lets events left over from the destroyed window run while the actions object and the home
    // still exist.
    tarvex::test::spinFor(20);
    m_actions.reset();
    m_home.reset();
}

HelpGuideScreen* tst_HelpGuideScreen::openScreen()
{
    // Passes the same m_actions the tests inspect. Flags that affect opening, such as holdVersion,
    // are set before this call.
    m_screen = new HelpGuideScreen(m_actions, sampleContact());
    m_navigator->push(m_screen);
    return m_screen;
}

// Finds a card by its exact title whether or not it is shown, so a filtered-out topic is still
// returned, hidden. An unknown title gives null.
HelpTopicCard* tst_HelpGuideScreen::card(const QString& title) const
{
    return m_screen->findChild<HelpTopicCard*>(QStringLiteral("helpTopicCard:") + title);
}

QString tst_HelpGuideScreen::countText() const
{
    return m_screen->findChild<QLabel*>(QStringLiteral("helpTopicCount"))->text();
}

void tst_HelpGuideScreen::everyTopicIconIsDrawn()
{
    openScreen();
    QVERIFY(waitUntil([&] { return m_screen->isVisible(); }));
    // The whole list, with no category chosen and no query. searchPinListsPlayerPin expects the
    // same number in the count label, so a change in the topics touches both.
    QCOMPARE(m_screen->shownCards().size(), 66);
    QStringList boxes;
    for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(*m_window)) {
        // Other kinds of layout fault are passed over here. The details are collected rather than
        // failing on the first, so one run names every icon at fault.
        if (fault.kind == QLatin1String("glyph")) {
            boxes << fault.detail;
        }
    }
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
}

void tst_HelpGuideScreen::topicsPaintTheKitsSigns_data()
{
    QTest::addColumn<QString>("title");
    // The KitIcon as a number, or -1 for a topic that has no sign and keeps a text character.
    QTest::addColumn<int>("sign");
    QTest::newRow("lock") << QStringLiteral("Player PIN") << int(KitIcon::lock);
    QTest::newRow("calendar") << QStringLiteral("10m Events") << int(KitIcon::calendar);
    QTest::newRow("sun") << QStringLiteral("LED Brightness") << int(KitIcon::sun);
    QTest::newRow("speaker") << QStringLiteral("Announcements") << int(KitIcon::speaker);
    QTest::newRow("swords") << QStringLiteral("VE Divodavodo") << int(KitIcon::swords);
    QTest::newRow("skip") << QStringLiteral("Zirav Ov") << int(KitIcon::skipNext);
    QTest::newRow("menu") << QStringLiteral("Mode Selection Popup") << int(KitIcon::menu);
    QTest::newRow("shield") << QStringLiteral("Data & Privacy") << int(KitIcon::shield);
    QTest::newRow("text character kept") << QStringLiteral("Trademark Notice") << -1;
}

// A topic's icon is the kit's sign painted in its category's colour, or, for the few without one,
// a text character the faces draw; no card shows a picture character.
void tst_HelpGuideScreen::topicsPaintTheKitsSigns()
{
    QFETCH(QString, title);
    QFETCH(int, sign);
    openScreen();
    QVERIFY(waitUntil([&] { return m_screen->isVisible(); }));
    HelpTopicCard* shown = card(title);
    QVERIFY(shown);
    auto* icon = shown->findChild<QLabel*>(QStringLiteral("helpTopicIcon"));
    QVERIFY(icon);
    const int side = HelpTopicCard::kSignSize;
    if (sign < 0) {
        QVERIFY(!HelpTopicCard::sign(shown->topic().icon));
        // The trademark sign, left as text in the label.
        QCOMPARE(icon->text(), QStringLiteral("\u2122"));
    } else {
        // sign() gives an optional, empty for icons without a sign, so the expected value is
        // wrapped to compare both presence and value.
        QCOMPARE(HelpTopicCard::sign(shown->topic().icon), std::optional(KitIcon(sign)));
        QVERIFY(icon->text().isEmpty());
        // Compared pixel by pixel with a picture painted afresh in the accent of the topic's own
        // category, so a wrong colour fails as surely as a wrong shape. Both sides must use the
        // same size.
        QCOMPARE(icon->pixmap().toImage(),
            kitIcon(KitIcon(sign), helpCategoryAccent(shown->topic().category), side)
                .pixmap(side, side)
                .toImage());
    }
    // Every card, whatever its icon.
    for (HelpTopicCard* each : m_screen->shownCards()) {
        auto* eachIcon = each->findChild<QLabel*>(QStringLiteral("helpTopicIcon"));
        QVERIFY2(HelpTopicCard::sign(each->topic().icon) ? !eachIcon->pixmap().isNull()
                                                         : !eachIcon->text().isEmpty(),
            qPrintable(each->topic().title));
    }
    QCOMPARE(tarvex::test::shownPictureCharacters(*m_screen), QStringList());
}

void tst_HelpGuideScreen::whiteTextsStandOnTheDarkBackground_data()
{
    QTest::addColumn<bool>("lightApplication");
    QTest::newRow("dark palette") << false;
    QTest::newRow("light palette") << true;
}

void tst_HelpGuideScreen::whiteTextsStandOnTheDarkBackground()
{
    QFETCH(bool, lightApplication);
    if (lightApplication) {
        // Stands in for an application whose palette is light: the screen then has to bring its
        // own dark background instead of inheriting one.
        qApp->setPalette(qApp->style()->standardPalette());
    }
    openScreen();
    QVERIFY(waitUntil([&] { return m_screen->isVisible(); }));
    HelpTopicCard* first = m_screen->shownCards().value(0);
    QVERIFY(first);
    QLabel* title = nullptr;
    for (QLabel* label : first->findChildren<QLabel*>()) {
        // The title label is recognised by its text. If none matches, title stays null and the
        // check after the loop ends the test.
        if (label->text() == first->topic().title) {
            title = label;
        }
    }
    QVERIFY(title);
    // Settles the layout before the grab, so that the position taken from the title label matches
    // the picture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QImage picture = m_screen->grab().toImage();
    // What stands behind the white texts: the end of the card's title line and the app bar's corner.
    const QColor behindTitle
        = picture.pixelColor(title->mapTo(m_screen, QPoint(title->width() - 2, title->height() / 2)));
    const QColor behindBar = picture.pixelColor(m_screen->width() - 4, 4);
    // Put back before the two checks below, because a failing QVERIFY2 returns at once and would
    // leave the light palette to the tests that follow.
    if (lightApplication) {
        applyDarkTheme(*qApp);
    }
    // Lightness runs from 0 to 255, so anything under 60 is dark enough to tell apart from a light
    // palette's near-white background.
    QVERIFY2(behindTitle.lightness() < 60, qPrintable(behindTitle.name()));
    QVERIFY2(behindBar.lightness() < 60, qPrintable(behindBar.name()));
}

// The search box shows the kit's painted magnifier and clear cross, not the fonts' picture
// characters, also once a query shows the cross.
void tst_HelpGuideScreen::theSearchBoxDrawsTheKitsSigns()
{
    openScreen();
    auto* search = m_screen->findChild<QLineEdit*>(QStringLiteral("helpSearchField"));
    auto* box = m_screen->findChild<QWidget*>(QStringLiteral("helpSearchBox"));
    QVERIFY(search && box);
    auto* magnifier = search->findChild<QAction*>(QStringLiteral("searchSign"));
    QVERIFY(magnifier);
    QVERIFY(!magnifier->icon().isNull());
    // The cross is hidden while the query is empty, so something has to be typed before it can be
    // checked.
    QTest::keyClicks(search, QStringLiteral("pin"));
    auto* clear = m_screen->findChild<QToolButton*>(QStringLiteral("helpSearchClear"));
    QVERIFY(!clear->isHidden());
    QVERIFY(clear->text().isEmpty());
    const int size = HelpGuideScreen::kClearSignSize;
    QCOMPARE(clear->icon().pixmap(size, size).toImage(),
        shell::kitIcon(shell::KitIcon::close, QColor(Qt::white), size).pixmap(size, size).toImage());
    // Only the search box is scanned here; topicsPaintTheKitsSigns scans the whole screen.
    QCOMPARE(tarvex::test::shownPictureCharacters(*box), QStringList());
}

void tst_HelpGuideScreen::searchPinListsPlayerPin()
{
    openScreen();
    QCOMPARE(countText(), QStringLiteral("66 topics"));
    auto* search = m_screen->findChild<QLineEdit*>(QStringLiteral("helpSearchField"));
    QCOMPARE(search->placeholderText(), QStringLiteral("Search topics..."));
    auto* clear = m_screen->findChild<QToolButton*>(QStringLiteral("helpSearchClear"));
    QVERIFY(clear->isHidden());

    // Typed key by key with no Enter, so the list has to follow the text as it changes.
    QTest::keyClicks(search, QStringLiteral("pin"));
    QCOMPARE(m_screen->query(), QStringLiteral("pin"));
    QVERIFY(!clear->isHidden());
    const QStringList shown = titles(m_screen->shownCards());
    QVERIFY2(shown.contains(QStringLiteral("Player PIN")), qPrintable(shown.join(QStringLiteral(", "))));
    QVERIFY(!shown.contains(QStringLiteral("Auto-Zoom")));
    // The expected count comes from the shown cards instead of a fixed number, so the test keeps
    // holding when more topics match the query.
    QCOMPARE(countText(), QString::number(shown.size()) + QStringLiteral(" topics"));
    QVERIFY(card(QStringLiteral("Player PIN"))->isVisible());
    // A topic that does not match keeps its card, only hidden, which is why card() can still
    // return it.
    QVERIFY(!card(QStringLiteral("Auto-Zoom"))->isVisible());
}

void tst_HelpGuideScreen::troubleshootingChipShowsItsSevenTopics()
{
    openScreen();
    auto* chip = m_screen->findChild<QPushButton*>(QStringLiteral("helpChip:Troubleshooting"));
    QVERIFY(chip != nullptr);
    QTest::mouseClick(chip, Qt::LeftButton);
    QCOMPARE(m_screen->selectedCategory(), QStringLiteral("Troubleshooting"));
    QVERIFY(chip->isChecked());
    QVERIFY(!m_screen->findChild<QPushButton*>(QStringLiteral("helpChip:All"))->isChecked());
    // Each chosen chip's name reads on its accent.
    for (QPushButton* each : m_screen->findChildren<QPushButton*>()) {
        // The screen has other buttons too, and a chip that is not visible could not be clicked by
        // a user.
        if (!each->objectName().startsWith(QLatin1String("helpChip:")) || !each->isVisible()) {
            continue;
        }
        QTest::mouseClick(each, Qt::LeftButton);
        QVERIFY(each->isChecked());
        // Measures the middle of the chip only: half its height is left out at each end and 4
        // pixels above and below. A chip 32 pixels high loses 16 pixels on the left and on the
        // right.
        const double chosen = tarvex::test::drawnContrastWithin(
            *each, each->rect().adjusted(each->height() / 2, 4, -each->height() / 2, -4));
        QVERIFY2(
            chosen >= 4.5, qPrintable(each->objectName() + QStringLiteral(": ") + QString::number(chosen)));
    }
    // The loop leaves whichever chip it clicked last chosen, so Troubleshooting is chosen again
    // before its topics are counted.
    QTest::mouseClick(chip, Qt::LeftButton);
    QVERIFY(chip->isChecked());
    QCOMPARE(countText(), QStringLiteral("7 topics"));

    const QList<HelpTopicCard*> shown = m_screen->shownCards();
    QCOMPARE(shown.size(), 7);
    // The first six cards have no subtitle line. The seventh, at index 6, is the one with a
    // subtitle and is checked after the loop.
    for (int i = 0; i < 6; ++i) {
        QVERIFY(shown.at(i)->findChild<QLabel*>(QStringLiteral("helpTopicSubtitle"))->isHidden());
        QCOMPARE(shown.at(i)->findChild<QLabel*>(QStringLiteral("helpTopicCategory"))->text(),
            QStringLiteral("Troubleshooting"));
    }
    auto* subtitle = shown.last()->findChild<QLabel*>(QStringLiteral("helpTopicSubtitle"));
    QVERIFY(subtitle->isVisible());
    QCOMPARE(subtitle->text(), QStringLiteral("Get in touch"));
}

void tst_HelpGuideScreen::unmatchedQueryShowsNoTopicsFound()
{
    openScreen();
    auto* empty = m_screen->findChild<QLabel*>(QStringLiteral("helpNoTopics"));
    // isHidden() looks at the label's own flag, while isVisible() further down also needs every
    // parent to be shown.
    QVERIFY(empty->isHidden());
    QTest::keyClicks(
        m_screen->findChild<QLineEdit*>(QStringLiteral("helpSearchField")), QStringLiteral("zzqqxx"));
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->text(), QStringLiteral("No topics found"));
    QCOMPARE(countText(), QStringLiteral("0 topics"));
    QVERIFY(m_screen->shownCards().isEmpty());
}

void tst_HelpGuideScreen::clearingTheQueryKeepsTheCategory()
{
    openScreen();
    QTest::mouseClick(
        m_screen->findChild<QPushButton*>(QStringLiteral("helpChip:Connection")), Qt::LeftButton);
    auto* search = m_screen->findChild<QLineEdit*>(QStringLiteral("helpSearchField"));
    QTest::keyClicks(search, QStringLiteral("scan"));
    // Category and query apply together: "scan" leaves one topic of the chosen category.
    QCOMPARE(titles(m_screen->shownCards()), QStringList { QStringLiteral("Network Scan") });

    QTest::mouseClick(m_screen->findChild<QToolButton*>(QStringLiteral("helpSearchClear")), Qt::LeftButton);
    QVERIFY(search->text().isEmpty());
    QVERIFY(m_screen->query().isEmpty());
    QCOMPARE(m_screen->selectedCategory(), QStringLiteral("Connection"));
    // All four topics of the category are back. Had clearing also reset the category, the count
    // would be 66.
    QCOMPARE(countText(), QStringLiteral("4 topics"));
    QVERIFY(m_screen->findChild<QToolButton*>(QStringLiteral("helpSearchClear"))->isHidden());
}

void tst_HelpGuideScreen::versionIsFilledInAfterOpening_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("shown");
    // The test never sets this version itself; it is what the recording object answers unless told
    // otherwise.
    QTest::newRow("answered") << true << "1.2.3+45";
    QTest::newRow("failed") << false << "unknown";
}

void tst_HelpGuideScreen::versionIsFilledInAfterOpening()
{
    QFETCH(bool, answers);
    QFETCH(QString, shown);
    // Set before the screen opens, so that the answer is still outstanding when the placeholder is
    // checked below.
    m_actions->holdVersion = true;
    if (!answers) {
        // With no version to give, the request fails and the screen falls back to "unknown".
        m_actions->version.reset();
    }
    openScreen();
    HelpTopicCard* version = card(QStringLiteral("Version & Updates"));
    clickHeader(version);
    QVERIFY(version->isExpanded());
    auto* body = version->findChild<QLabel*>(QStringLiteral("helpTopicBody"));
    QVERIFY(body->isVisible());
    QVERIFY(body->text().startsWith(QStringLiteral("Current version: ...\n\nUpdates are delivered")));

    m_actions->holdVersion = false;
    // The answer arrives through the event loop, which waitUntil keeps running; checking straight
    // after the release would be too early.
    QVERIFY(waitUntil([&] { return m_screen->versionText() == shown; }));
    // The open card's body is rewritten in place: only "..." gives way to the version, and the
    // blank line after it stays.
    QVERIFY(body->text().startsWith(QStringLiteral("Current version: ") + shown + QStringLiteral("\n\n")));
    // One request serves the whole screen; expanding the card must not ask again.
    QCOMPARE(m_actions->versionRequests, 1);

    clickHeader(version);
    QVERIFY(!version->isExpanded());
    QVERIFY(body->isHidden() || !body->isVisible());
}

void tst_HelpGuideScreen::contactRowsOpenTheirLinks()
{
    openScreen();
    HelpTopicCard* contact = card(QStringLiteral("Contact Support"));
    clickHeader(contact);
    // This card shows contact rows instead of body text, so its body label stays hidden even when
    // expanded.
    QVERIFY(contact->findChild<QLabel*>(QStringLiteral("helpTopicBody"))->isHidden());

    QStringList kinds;
    for (int i = 0; i < 5; ++i) {
        auto* row = contact->findChild<QPushButton*>(QStringLiteral("contactRow%1").arg(i));
        QVERIFY(row != nullptr);
        QVERIFY(row->isVisible());
        kinds << row->property("kind").toString();
    }
    QCOMPARE(kinds, (QStringList { "phone", "phone", "phone", "email", "web" }));
    QCOMPARE(contact->findChild<QPushButton*>(QStringLiteral("contactRow3"))
                 ->findChild<QLabel*>(QStringLiteral("contactRowText"))
                 ->text(),
        QStringLiteral("help@example.com"));

    click(contact->findChild<QPushButton*>(QStringLiteral("contactRow3")));
    QCOMPARE(m_actions->opened.size(), 1);
    const QUrl mail = m_actions->opened.last();
    QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
    QCOMPARE(mail.path(), QStringLiteral("help@example.com"));
    // Fully decoded, so the subject compares with plain spaces rather than percent escapes.
    QCOMPARE(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
        QStringLiteral("Tarvex Support Request"));

    click(contact->findChild<QPushButton*>(QStringLiteral("contactRow0")));
    QCOMPARE(m_actions->opened.last(), QUrl(QStringLiteral("tel:+442079460958")));
    click(contact->findChild<QPushButton*>(QStringLiteral("contactRow4")));
    QCOMPARE(m_actions->opened.last(), QUrl(QStringLiteral("https://example.com")));
}

void tst_HelpGuideScreen::unopenableLinksChangeNothing()
{
    m_actions->canOpen = false;
    openScreen();
    HelpTopicCard* contact = card(QStringLiteral("Contact Support"));
    clickHeader(contact);
    for (int i = 0; i < 5; ++i) {
        click(contact->findChild<QPushButton*>(QStringLiteral("contactRow%1").arg(i)));
    }
    // Each click asks once whether the link can be opened, and the refusal ends it there: five
    // checks, nothing opened, no page pushed and no overlay raised.
    QCOMPARE(m_actions->checked.size(), 5);
    QVERIFY(m_actions->opened.isEmpty());
    QCOMPARE(m_navigator->top(), m_screen);
    QVERIFY(m_window->findChild<ModalOverlay*>() == nullptr);
}

void tst_HelpGuideScreen::viewLicensesListsTheComponents()
{
    openScreen();
    // The licence page shows the version too, so the test waits until the screen has it before
    // opening the page.
    QVERIFY(waitUntil([&] { return m_screen->versionText() == QStringLiteral("1.2.3+45"); }));
    HelpTopicCard* licenses = card(QStringLiteral("Open-Source Licenses"));
    clickHeader(licenses);
    QVERIFY(licenses->findChild<QLabel*>(QStringLiteral("helpTopicBody"))->isVisible());
    auto* button = licenses->findChild<QPushButton*>(QStringLiteral("viewLicensesButton"));
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("View Licenses"));
    // The kit's painted book beside the caption, in the words' colour on the button's face.
    const int side = HelpGuideScreen::kLicensesSignSize;
    QCOMPARE(button->icon().pixmap(side, side).toImage(),
        kitIcon(KitIcon::book, HelpGuideScreen::licensesInk(), side).pixmap(side, side).toImage());
    // Ties the sign's ink to the button's real text colour, so restyling one without the other
    // fails.
    QCOMPARE(HelpGuideScreen::licensesInk(), button->palette().color(QPalette::ButtonText));
    QVERIFY(contrastRatio(HelpGuideScreen::licensesInk(), palette::card) >= 4.5);
    QCOMPARE(tarvex::test::shownPictureCharacters(*licenses), QStringList());

    click(button);
    // The cast gives null when the page on top is of another type, which the next line catches.
    auto* page = qobject_cast<LicensePage*>(m_navigator->top());
    QVERIFY(page != nullptr);
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("licenseVersion"))->text(), QStringLiteral("1.2.3+45"));
    QStringList components;
    for (QWidget* row : page->findChildren<QWidget*>(QStringLiteral("licenseComponent"))) {
        components << row->property("component").toString();
    }
    for (const char* name : { "Qt", "QCoro", "nlohmann/json", "SQLiteCpp", "SQLite", "libharu", "Qt Keychain",
             "PocketSphinx", "zlib", "libqrencode", "QuaZip", "FFmpeg", "x264", "Liberation fonts", "Anton",
             "Black Ops One", "Tektur", "Barlow Condensed", "IBM Plex Mono", "Iceland" }) {
        // Checks that each name is present, not that the lists are equal, so the page may show
        // further components.
        QVERIFY2(components.contains(QString::fromLatin1(name)), name);
    }

    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("licenseBack")), Qt::LeftButton);
    // Back has to return to the same screen object, not to a new one.
    QCOMPARE(m_navigator->top(), m_screen);
}

void tst_HelpGuideScreen::contactInfoDialogShowsTheRowsAndCloses_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<bool>("compact");
    QTest::newRow("wide") << 1000 << 700 << false;
    QTest::newRow("narrow") << 380 << 700 << true;
    QTest::newRow("1280 x 800") << 1280 << 800 << false;
    QTest::newRow("1920 x 1080") << 1920 << 1080 << false;
}

void tst_HelpGuideScreen::contactInfoDialogShowsTheRowsAndCloses()
{
    QFETCH(int, windowWidth);
    QFETCH(int, windowHeight);
    QFETCH(bool, compact);
    m_window->resize(windowWidth, windowHeight);
    bool closed = false;
    // A coroutine lambda keeps its captures in the lambda object, not in the coroutine's frame. It
    // therefore has to be a named local that lives until the dialog is closed; called as a
    // temporary, it would resume with dangling captures.
    auto open = [&]() -> QCoro::Task<void> {
        // A copy, so that moving it into the call leaves m_actions in place for the checks below.
        std::shared_ptr<SystemActions> actions = m_actions;
        SupportContact contact = sampleContact();
        co_await showContactInfo(m_window.get(), std::move(actions), std::move(contact));
        closed = true;
    };
    // Not awaited: the coroutine runs up to its first suspension and returns here, with the dialog
    // already in place for the lookup below.
    open();
    auto* dialog = m_window->findChild<ContactInfoDialog*>();
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->isCompact(), compact);
    // Eight tenths of the window in whole numbers: 1000 gives 800, 380 gives 304 and 1920 gives
    // 1536.
    QCOMPARE(dialog->width(), windowWidth * 8 / 10);
    QCOMPARE(
        dialog->findChild<QLabel*>(QStringLiteral("contactInfoProduct"))->text(), QStringLiteral("Tarvex"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("contactInfoTitle"))->text(),
        QStringLiteral("Contact Information"));
    // Each row leads with the kit's painted telephone, envelope or globe in the rows' words' colour.
    const KitIcon signs[]
        = { KitIcon::telephone, KitIcon::telephone, KitIcon::telephone, KitIcon::mail, KitIcon::globe };
    for (int i = 0; i < 5; ++i) {
        auto* row = dialog->findChild<QPushButton*>(QStringLiteral("contactRow%1").arg(i));
        QVERIFY(row != nullptr);
        const int side = ContactRows::kSignSize;
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("contactRowIcon"))->pixmap().toImage(),
            kitIcon(signs[i], ContactRows::kInk, side).pixmap(side, side).toImage());
    }
    QCOMPARE(tarvex::test::shownPictureCharacters(*dialog), QStringList());
    // Every text of the dialog is whole and inside the window once it has settled.
    QVERIFY(waitUntil([&] { return dialog->isVisible(); }));
    // Gives the dialog time to come to rest, so that a passing position is not reported as a
    // fault.
    tarvex::test::spinFor(400);
    QStringList faults;
    for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(*m_window)) {
        faults.append(fault.detail);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("contactRow1")), Qt::LeftButton);
    QCOMPARE(m_actions->opened.last(), QUrl(QStringLiteral("tel:+15550100")));

    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("contactInfoClose")), Qt::LeftButton);
    // Closing resumes the coroutine after its co_await, and only then is the flag set.
    QVERIFY(waitUntil([&] { return closed; }));
    // Retried because the dialog's deletion may come a little later than the end of the coroutine.
    QTRY_VERIFY(m_window->findChild<ContactInfoDialog*>() == nullptr);
}

void tst_HelpGuideScreen::contactInfoShowsOnlyTheWaysTheBuildSet_data()
{
    QTest::addColumn<QStringList>("phones");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("website");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("note");
    QTest::newRow("every way") << QStringList { "+1 555 0100", "+1 555 0101", "+1 555 0102" }
                               << "help@example.com"
                               << "example.com" << QStringList { "phone", "phone", "phone", "email", "web" }
                               << false;
    // An empty phone and one of only spaces both count as not set. Of the three slots only the
    // middle one yields a row, so two rows remain: phone and web.
    QTest::newRow("one phone and the site") << QStringList { "", "+1 555 0101", " " } << ""
                                            << "example.com" << QStringList { "phone", "web" } << false;
    QTest::newRow("a build without contact settings") << QStringList { "", "", "" } << ""
                                                      << "" << QStringList {} << true;
}

// The solo screen's Contact Information dialog shows a row for each way the build set, and says so
// when it set none, rather than rows that show nothing and open nothing.
void tst_HelpGuideScreen::contactInfoShowsOnlyTheWaysTheBuildSet()
{
    QFETCH(QStringList, phones);
    QFETCH(QString, email);
    QFETCH(QString, website);
    QFETCH(QStringList, rows);
    QFETCH(bool, note);
    m_window->resize(1280, 800);
    SupportContact contact;
    // Reads three entries by index, so every data row has to supply three phones, blank ones
    // included.
    contact.phones = { phones.at(0), phones.at(1), phones.at(2) };
    contact.email = email;
    contact.website = website;
    bool closed = false;
    auto open = [&]() -> QCoro::Task<void> {
        std::shared_ptr<SystemActions> actions = m_actions;
        co_await showContactInfo(m_window.get(), std::move(actions), contact);
        closed = true;
    };
    open();
    auto* dialog = m_window->findChild<ContactInfoDialog*>();
    QVERIFY(dialog != nullptr);
    QVERIFY(waitUntil([&] { return dialog->isVisible(); }));
    QStringList shown;
    for (int i = 0; i < 5; ++i) {
        // A missing row is not a failure here: the kinds that are found, in row order, are
        // compared with the expected list after the loop.
        if (auto* row = dialog->findChild<QPushButton*>(QStringLiteral("contactRow%1").arg(i))) {
            QVERIFY(!row->findChild<QLabel*>(QStringLiteral("contactRowText"))->text().trimmed().isEmpty());
            shown << row->property("kind").toString();
        }
    }
    QCOMPARE(shown, rows);
    auto* none = dialog->findChild<QLabel*>(QStringLiteral("contactRowsNone"));
    // The note's label may be missing altogether when there are rows, so absent and hidden both
    // count as no note.
    QCOMPARE(none != nullptr && none->isVisible(), note);
    if (note) {
        // The comparison above has already returned if the label were null, so it can be used
        // here.
        QCOMPARE(none->text(), QStringLiteral("This build holds no support contact details."));
    }
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("contactInfoClose")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return closed; }));
}

void tst_HelpGuideScreen::subtitlesReadWholeWhereTheyFit_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280 x 800") << QSize(1280, 800);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
}

// A topic's one-line subtitle is cut only where its line is narrower than the text: on a desktop
// window every card's line is wide enough for the whole subtitle.
void tst_HelpGuideScreen::subtitlesReadWholeWhereTheyFit()
{
    QFETCH(QSize, size);
    m_window->resize(size);
    openScreen();
    QVERIFY(waitUntil([&] { return m_screen->isVisible(); }));
    tarvex::test::spinFor(100);
    int looked = 0;
    for (HelpTopicCard* card : m_screen->findChildren<HelpTopicCard*>()) {
        auto* line = card->findChild<QLabel*>(QStringLiteral("helpTopicSubtitle"));
        // Cards that are not shown and topics without a subtitle have no line to measure.
        if (!card->isVisible() || card->topic().subtitle.isEmpty()) {
            continue;
        }
        QVERIFY(line->fontMetrics().horizontalAdvance(card->topic().subtitle) <= line->width());
        // A cut subtitle would leave a shortened text in the label, so equality shows that nothing
        // was cut, while the width check above shows that nothing needed to be.
        QCOMPARE(line->text(), card->topic().subtitle);
        ++looked;
    }
    // Without this the test would pass even if the loop had skipped every card.
    QVERIFY(looked > 10);
}

TARVEX_TEST_MAIN(tst_HelpGuideScreen)
#include "tst_help_guide_screen.moc"
