/*
 * Tests the help guide: its topics, its categories with their accent colours, and the filter that
 * searches it. helpTopics() builds the list from a version string and a SupportContact, both of
 * which end up in topic bodies, so the tests pass known values and look for them there. Filtering
 * goes through matchingTitles(), which applies topicMatches() to each topic and keeps the guide's
 * order. Several checks depend on exact counts, positions and wording, so an edit to the guide's
 * text usually needs a matching edit here.
 */
#include "shell/help_topics.h"

#include "tests/support/test_runner.h"
#include <QSet>
#include <QTest>

using namespace tarvex::shell;

namespace
{

SupportContact sampleContact()
{
    SupportContact contact;
    contact.makerName = QStringLiteral("Example Range Systems");
    // Three numbers, so that the contact topic has to print one "Phone:" line for each.
    contact.phones = { QStringLiteral("+44 20 7946 0958"), QStringLiteral("+1 555 0100"),
        QStringLiteral("+61 2 5550 1234") };
    contact.email = QStringLiteral("help@example.com");
    contact.website = QStringLiteral("example.com");
    return contact;
}

QStringList matchingTitles(const QString& query, const QString& category)
{
    QStringList titles;
    // The version is text that a search can find, which the version test below relies on.
    for (const HelpTopic& topic : helpTopics(QStringLiteral("1.2.3+45"), sampleContact())) {
        if (topicMatches(topic, query, category)) {
            titles << topic.title;
        }
    }
    return titles;
}

} // namespace

class tst_HelpTopics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void guideHoldsSixtySixTopicsInItsCategories();
    void filterCombinesCategoryAndText_data();
    void filterCombinesCategoryAndText();
    void troubleshootingTipsHaveNoSubtitle();
    void contactAndVersionAreSearchable();
    void categoriesHaveTheirAccents();
    void connectionTopicsNameTheTargetsAddress_data();
    void connectionTopicsNameTheTargetsAddress();
};

void tst_HelpTopics::guideHoldsSixtySixTopicsInItsCategories()
{
    const QList<HelpTopic> topics = helpTopics(QStringLiteral("..."), sampleContact());
    QCOMPARE(topics.size(), 66);
    QCOMPARE(helpCategories().size(), 12);
    QSet<QString> categories;
    for (const HelpCategory& category : helpCategories()) {
        categories.insert(category.name);
    }
    QSet<QString> titles;
    for (const HelpTopic& topic : topics) {
        // A topic whose category isn't in helpCategories() fails here, and the message gives its
        // title.
        QVERIFY2(categories.contains(topic.category), qPrintable(topic.title));
        QVERIFY2(!topic.body.isEmpty(), qPrintable(topic.title));
        titles.insert(topic.title);
    }
    // A set drops duplicates, so 66 distinct titles out of 66 topics means that no title repeats.
    // The lookups by title further down need this.
    QCOMPARE(titles.size(), 66);
    QCOMPARE(topics.first().title, QStringLiteral("Player Profiles"));
    // Positions count from zero, so this is the 49th topic. The next one belongs to Getting
    // Started although that is the first category, so the topics don't follow the order of the
    // category list.
    QCOMPARE(topics.at(48).title, QStringLiteral("Velorin Firmware Update"));
    QCOMPARE(topics.at(48).category, QStringLiteral("Velorin"));
    QCOMPARE(topics.at(49).title, QStringLiteral("Mode Selection Popup"));
    QCOMPARE(topics.at(49).category, QStringLiteral("Getting Started"));
    QCOMPARE(topics.last().title, QStringLiteral("Open-Source Licenses"));
}

// An empty "included" or "excluded" turns that check off, and so does a count of -1. A count of 0
// is a real expectation: nothing may match.
void tst_HelpTopics::filterCombinesCategoryAndText_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("included");
    QTest::addColumn<QString>("excluded");
    QTest::addColumn<int>("count");

    QTest::newRow("pin in any case") << "pin"
                                     << "All"
                                     << "Player PIN"
                                     << "Auto-Zoom" << -1;
    QTest::newRow("upper-case query") << "PIN"
                                      << "All"
                                      << "Player PIN"
                                      << "Auto-Zoom" << -1;
    // The query isn't trimmed: "Player PIN" has one blank before PIN, not two, so it must not
    // match.
    QTest::newRow("leading blanks are kept") << "  pin"
                                             << "All"
                                             << ""
                                             << "Player PIN" << -1;
    // The same seven topics are counted in the test of the troubleshooting tips, so adding one
    // changes both places.
    QTest::newRow("category alone") << ""
                                    << "Troubleshooting"
                                    << "Contact Support"
                                    << "Player PIN" << 7;
    // Both conditions must hold at once, which leaves one of the Velorin topics.
    QTest::newRow("category and text") << "velorin"
                                       << "Troubleshooting"
                                       << "Velorin Issues"
                                       << "Velorin Setup" << 1;
    // "Player PIN" matches the text, as the first row shows, so here the category alone must keep
    // it out.
    QTest::newRow("category excludes a match") << "pin"
                                               << "Analysis"
                                               << ""
                                               << "Player PIN" << -1;
    QTest::newRow("nothing matches") << "zzqqxx"
                                     << "All"
                                     << ""
                                     << "" << 0;
    // With no text and "All", nothing is filtered out, so the count equals the size of the guide.
    QTest::newRow("empty query, all") << ""
                                      << "All"
                                      << "About Tarvex"
                                      << "" << 66;
}

void tst_HelpTopics::filterCombinesCategoryAndText()
{
    QFETCH(QString, query);
    QFETCH(QString, category);
    QFETCH(QString, included);
    QFETCH(QString, excluded);
    QFETCH(int, count);

    const QStringList titles = matchingTitles(query, category);
    if (!included.isEmpty()) {
        // On failure the message lists the titles that did match.
        QVERIFY2(titles.contains(included), qPrintable(titles.join(QStringLiteral(", "))));
    }
    if (!excluded.isEmpty()) {
        QVERIFY2(!titles.contains(excluded), qPrintable(titles.join(QStringLiteral(", "))));
    }
    if (count >= 0) {
        QCOMPARE(titles.size(), count);
    }
}

void tst_HelpTopics::troubleshootingTipsHaveNoSubtitle()
{
    const QList<HelpTopic> topics = helpTopics(QStringLiteral("..."), sampleContact());
    QList<HelpTopic> tips;
    for (const HelpTopic& topic : topics) {
        if (topic.category == helpCategory::troubleshooting) {
            tips << topic;
        }
    }
    // Checked before the loop, since at() needs a valid index. The first six are plain tips; the
    // seventh, Contact Support, is the one with a subtitle.
    QCOMPARE(tips.size(), 7);
    for (int i = 0; i < 6; ++i) {
        QVERIFY2(tips.at(i).subtitle.isEmpty(), qPrintable(tips.at(i).title));
    }
    QCOMPARE(tips.at(1).body, QStringLiteral("Move closer. DIRECT: max 4 clients. Check battery/signal."));
    QCOMPARE(tips.last().title, QStringLiteral("Contact Support"));
    QCOMPARE(tips.last().subtitle, QStringLiteral("Get in touch"));
    // The body is put together from sampleContact(): phones in their given order, then email, then
    // website, with no line break at the end.
    QCOMPARE(tips.last().body,
        QStringLiteral("Phone: +44 20 7946 0958\nPhone: +1 555 0100\nPhone: +61 2 5550 1234\n"
                       "Email: help@example.com\nWebsite: example.com"));
}

void tst_HelpTopics::contactAndVersionAreSearchable()
{
    // The address stands in the topic's body in lower case and in full, so this shows that bodies
    // are searched, in any case and by part of a word.
    QCOMPARE(matchingTitles(QStringLiteral("HELP@EXAMPLE"), QStringLiteral("Troubleshooting")),
        QStringList { QStringLiteral("Contact Support") });
    QVERIFY(matchingTitles(QStringLiteral("1.2.3+45"), QStringLiteral("All"))
                .contains(QStringLiteral("Version & Updates")));

    // The version text is inserted as given, so a placeholder such as "..." appears unchanged in
    // the body.
    const QList<HelpTopic> pending = helpTopics(QStringLiteral("..."), sampleContact());
    const auto version = std::find_if(pending.begin(), pending.end(),
        [](const HelpTopic& topic) { return topic.title == helpTopicTitle::versionAndUpdates; });
    // Must come before the iterator is used; on failure the macro returns from the test.
    QVERIFY(version != pending.end());
    QVERIFY(version->body.startsWith(QStringLiteral("Current version: ...\n\nUpdates are delivered")));
}

void tst_HelpTopics::categoriesHaveTheirAccents()
{
    // "All" has an accent of its own, although it stands for no filter rather than for one group
    // of topics.
    QCOMPARE(helpCategoryAccent(helpCategory::all), QColor(0x21, 0x26, 0x2D));
    QCOMPARE(helpCategoryAccent(QStringLiteral("Troubleshooting")), QColor(0xEA, 0x58, 0x0C));
    QCOMPARE(helpCategoryAccent(QStringLiteral("Getting Started")), QColor(0x3B, 0x82, 0xF6));
    QCOMPARE(helpCategories().first().name, QStringLiteral("Getting Started"));
    QCOMPARE(helpCategories().last().name, QStringLiteral("About"));
}

// Bodies are compared in full, so a changed port number or client limit in the guide fails here
// until the row is changed too.
void tst_HelpTopics::connectionTopicsNameTheTargetsAddress_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");

    QTest::newRow("direct mode")
        << "Direct Mode"
        << "Join the target's own Wi-Fi network and connect at 192.168.109.109, port 10901. "
           "Up to 4 clients can connect at once.";
    QTest::newRow("range mode")
        << "Range Mode"
        << "Targets and this computer share the range's network; connect to the target's "
           "address on port 10901.";
    QTest::newRow("lan mode")
        << "LAN Mode"
        << "Targets on the 10.109.109.x network of a wired range are reached on port 10901.";
    QTest::newRow("network scan")
        << "Network Scan"
        << "Scan searches the local network for targets answering on port 10901 and lists "
           "what it finds. Pick one to connect.";
}

void tst_HelpTopics::connectionTopicsNameTheTargetsAddress()
{
    QFETCH(QString, title);
    QFETCH(QString, body);

    const QList<HelpTopic> topics = helpTopics(QStringLiteral("..."), sampleContact());
    const auto found = std::find_if(
        topics.begin(), topics.end(), [&title](const HelpTopic& topic) { return topic.title == title; });
    // Reports the missing title and returns, so the end iterator is never dereferenced below.
    QVERIFY2(found != topics.end(), qPrintable(title));
    QCOMPARE(found->body, body);
}

TARVEX_TEST_GUILESS_MAIN(tst_HelpTopics)
#include "tst_help_topics.moc"
