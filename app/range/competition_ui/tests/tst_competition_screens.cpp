/*
 * Checks the functions that turn a register of page builders into a contest page. A table row
 * pairs a member of CompetitionScreens with the function that reads it and the sentence expected
 * when no page can be built. The test calls that function with no register, then with an empty one
 * and, for the pages of a competition, with a builder that returns null, before it sets a real
 * builder. Real builders note the ids they were given, which proves that the arguments got
 * through. The relay run page takes no competition, so it has a test of its own.
 */
#include "range/competition_ui/competition_screens.h"
#include "shell/ui/not_available_page.h"
#include "tests/support/test_runner.h"

#include <QLabel>
#include <QTest>

#include <memory>

using namespace tarvex;
using namespace tarvex::competition;
using namespace tarvex::range::contest;

namespace
{

using Slot = CompetitionScreens::ForCompetition CompetitionScreens::*;
using EventSlot = CompetitionScreens::ForEvent CompetitionScreens::*;
using Build = QWidget* (*)(const CompetitionScreens*, const Competition&);
using EventBuild = QWidget* (*)(const CompetitionScreens*, const Competition&, const CompEvent&);

// A null page, or one without the label, gives an empty string. The comparison with the expected
// sentence then fails with a readable message instead of a crash on a null pointer.
QString notAvailableText(QWidget* page)
{
    auto* text = page ? page->findChild<QLabel*>(QStringLiteral("notAvailableText")) : nullptr;
    return text ? text->text() : QString();
}

} // namespace

// Test columns of these pointer types need a metatype. The macro specialises a Qt template, so it
// has to stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Slot)
Q_DECLARE_METATYPE(EventSlot)
Q_DECLARE_METATYPE(Build)
Q_DECLARE_METATYPE(EventBuild)

class tst_CompetitionScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void competitionPagesFallBackOrBuild_data()
    {
        QTest::addColumn<Slot>("slot");
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("missing");
        // A value must have exactly its column's type, or Qt Test stops the run; a plain literal
        // is taken as a QString. The slot and the function in a row must belong together, since
        // the test fills the one and calls the other.
        QTest::newRow("relay setup") << &CompetitionScreens::relaySetup << &buildRelaySetupScreen
                                     << "Relay setup is not available yet.";
        QTest::newRow("day planner") << &CompetitionScreens::dayPlanner << &buildDayPlannerScreen
                                     << "Day planner is not available yet.";
        // The sentence is the page's title with a fixed ending, so a plural title keeps the
        // singular verb: "Relays is".
        QTest::newRow("relays") << &CompetitionScreens::relays << &buildRelaysScreen
                                << "Relays is not available yet.";
        QTest::newRow("shooter movement")
            << &CompetitionScreens::shooterMovement << &buildShooterMovementScreen
            << "Shooter movement is not available yet.";
        QTest::newRow("matches") << &CompetitionScreens::matches << &buildMatchesScreen
                                 << "Matches is not available yet.";
        QTest::newRow("match list") << &CompetitionScreens::matchList << &buildMatchListScreen
                                    << "Match list is not available yet.";
        QTest::newRow("finals") << &CompetitionScreens::finals << &buildFinalsScreen
                                << "Finals is not available yet.";
    }

    void competitionPagesFallBackOrBuild()
    {
        QFETCH(Slot, slot);
        QFETCH(Build, build);
        QFETCH(QString, missing);
        const Competition competition
            = newCompetition(QStringLiteral("Spring Cup"), QDateTime::currentDateTime());

        // No register handed over, then one without the page's builder.
        std::unique_ptr<QWidget> unhanded(build(nullptr, competition));
        QCOMPARE(notAvailableText(unhanded.get()), missing);
        CompetitionScreens screens;
        std::unique_ptr<QWidget> fallback(build(&screens, competition));
        QCOMPARE(notAvailableText(fallback.get()), missing);

        // A builder that declines also leaves the page.
        screens.*slot = [](const Competition&) -> QWidget* { return nullptr; };
        // The register is read when the page is asked for, so the slot may change between calls on
        // the same object.
        std::unique_ptr<QWidget> declined(build(&screens, competition));
        QCOMPARE(notAvailableText(declined.get()), missing);

        // Stays empty unless the builder runs, so the comparison with the competition's id shows
        // both that it ran and what it was given.
        QString seen;
        screens.*slot = [&seen](const Competition& c) {
            seen = c.id;
            return new QWidget;
        };
        std::unique_ptr<QWidget> built(build(&screens, competition));
        QVERIFY(qobject_cast<shell::NotAvailablePage*>(built.get()) == nullptr);
        QCOMPARE(seen, competition.id);
    }

    void eventPagesFallBackOrBuild_data()
    {
        QTest::addColumn<EventSlot>("slot");
        QTest::addColumn<EventBuild>("build");
        QTest::addColumn<QString>("missing");
        QTest::newRow("leaderboard") << &CompetitionScreens::eventLeaderboard << &buildEventLeaderboardScreen
                                     << "Event leaderboard is not available yet.";
        QTest::newRow("registrations")
            << &CompetitionScreens::eventRegistrations << &buildEventRegistrationsScreen
            << "Event registrations is not available yet.";
    }

    void eventPagesFallBackOrBuild()
    {
        QFETCH(EventSlot, slot);
        QFETCH(EventBuild, build);
        QFETCH(QString, missing);
        const Competition competition
            = newCompetition(QStringLiteral("Spring Cup"), QDateTime::currentDateTime());
        const CompEvent event = newCompEvent(competition.id, training::EventType::airPistol10m,
            training::MatchMode::match60, Gender::women, ParticipantCategory::open, RuleSet::issf);

        std::unique_ptr<QWidget> unhanded(build(nullptr, competition, event));
        QCOMPARE(notAvailableText(unhanded.get()), missing);
        CompetitionScreens screens;
        std::unique_ptr<QWidget> fallback(build(&screens, competition, event));
        QCOMPARE(notAvailableText(fallback.get()), missing);

        // Both ids are joined in order: competition "a" and event "b" must give "a/b", so a
        // missing or foreign argument shows up.
        QString seen;
        screens.*slot = [&seen](const Competition& c, const CompEvent& e) {
            seen = c.id + QLatin1Char('/') + e.id;
            return new QWidget;
        };
        std::unique_ptr<QWidget> built(build(&screens, competition, event));
        QVERIFY(qobject_cast<shell::NotAvailablePage*>(built.get()) == nullptr);
        QCOMPARE(seen, competition.id + QLatin1Char('/') + event.id);
    }

    void relayRunUsesTheShellPageUntilBuilt()
    {
        CompetitionScreens screens;
        std::unique_ptr<QWidget> fallback(buildRelayRunScreen(&screens));
        QCOMPARE(notAvailableText(fallback.get()), QStringLiteral("Competition run is not available yet."));

        // The builder hands out this one widget and the unique_ptr below becomes its owner. A
        // second call would return the same pointer, so the page is built once with it.
        auto* wizard = new QWidget;
        screens.relayRun = [wizard] { return wizard; };
        std::unique_ptr<QWidget> built(buildRelayRunScreen(&screens));
        QCOMPARE(built.get(), wizard);
    }
};

TARVEX_TEST_MAIN(tst_CompetitionScreens)
#include "tst_competition_screens.moc"
