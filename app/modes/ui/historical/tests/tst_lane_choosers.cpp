/*
 * Runs five lane choosers on fixture packs and checks what they offer, when their start button is
 * enabled and what choice they hand over. LaneData writes the packs, builds the CompetitionData on
 * them and fills the inputs; a test starts the load, creates a chooser with a callback that stores
 * the choice, shows it, clicks filters or tiers and then start. The inputs carry a plain pointer
 * to the data, so LaneData is declared first and outlives the choosers. Two tests leave a load or
 * a read open to see the state in between.
 */
#include "modes/historical/tests/historical_fixture.h"
#include "modes/ui/historical/lane/champ_sim_chooser.h"
#include "modes/ui/historical/lane/rank_me_chooser.h"
#include "modes/ui/historical/lane/shadow_finals_chooser.h"
#include "modes/ui/historical/lane/shadow_match_chooser.h"
#include "modes/ui/historical/lane/tx_finals_chooser.h"
#include "modes/ui/historical/tests/shown_children.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"

#include <QCoroTimer>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::historical;

namespace
{

template <typename T> QList<T*> laneShown(QWidget* root, const QString& name)
{
    return historical::test::shownChildren<T>(root, name);
}

// Insists on exactly one match: none and several both give null, so a doubled widget is caught as
// well as a missing one. Where widgets share a name, laneShown is the one to use.
template <typename T> T* laneOne(QWidget* root, const QString& name)
{
    const QList<T*> found = laneShown<T>(root, name);
    return found.size() == 1 ? found.first() : nullptr;
}

QStringList laneTexts(QWidget* root, const QString& name)
{
    QStringList texts;
    for (QLabel* label : laneShown<QLabel>(root, name)) {
        texts << label->text();
    }
    return texts;
}

QString laneButtonText(QWidget* root, const QString& name)
{
    QPushButton* button = laneOne<QPushButton>(root, name);
    // A missing or doubled button gives a text with its object name, so the failed comparison
    // tells which button was meant.
    return button ? button->text() : QStringLiteral("<missing %1>").arg(name);
}

// The fixture packs, loaded into a lane display instance.
struct LaneData {
    // Declared before data and so destroyed after it, as the data is built on this folder's
    // loader.
    tarvex::test::PackFolder packs;
    std::unique_ptr<CompetitionData> data;

    LaneData()
    {
        // The packs are written before the loader is asked for. Nothing is loaded yet: the tests
        // start the load themselves, and the one for RankMeChooser does so without waiting.
        historical::test::writeFixtureData(packs);
        data = std::make_unique<CompetitionData>(CompetitionDataRole::laneDisplay, packs.loader());
    }

    // The result points at data without owning it, so it must not be used once this LaneData is
    // gone. Event and sex together select the group: airPistol10m with true has the code APM,
    // airRifle10m with false has ARW.
    LaneChooserInputs inputs(training::EventType event, bool isMale)
    {
        LaneChooserInputs inputs;
        inputs.shooterId = QStringLiteral("builtin-guest");
        inputs.shooterName = QStringLiteral("Guest");
        inputs.event = event;
        inputs.isMale = isMale;
        inputs.data = data.get();
        // Gives index 0 whatever the number of candidates, so a draw comes out the same in every
        // run.
        inputs.random = [](qsizetype) -> qsizetype { return 0; };
        return inputs;
    }
};

// Fixes the size and handles the waiting events once, so that lookups and grabbed pictures find a
// window that has been laid out.
template <typename Chooser> void laneShowChooser(Chooser* chooser)
{
    chooser->resize(900, 1400);
    chooser->show();
    QCoreApplication::processEvents();
}

} // namespace

class tst_LaneChoosers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Segment counts follow the category and chip counts the age group; an empty filter clears the
    // choice, and a competition without entries of the group keeps ENTER disabled.
    void championshipSimFiltersCountAndSelect()
    {
        LaneData lane;
        // Runs the event loop until the load is done, so the chooser finds the data ready when it
        // is built.
        QCoro::waitFor(lane.data->loadCompetitionData());
        std::optional<ChampSimChoice> chosen;
        auto* chooser = new ChampSimChooser(lane.inputs(training::EventType::airPistol10m, true),
            [&](ChampSimChoice choice) { chosen = choice; });
        // The chooser has no parent, so this pointer deletes it. That happens before chosen and
        // lane go, as locals are destroyed in reverse order.
        std::unique_ptr<QWidget> owner(chooser);
        laneShowChooser(chooser);
        // Without a filter both competitions count: c1, the international junior one, and c2, the
        // national one. The first is chosen without a click.
        QCOMPARE(laneButtonText(chooser, QStringLiteral("solo_champsim_age_All")), QStringLiteral("All (2)"));
        QCOMPARE(laneButtonText(chooser, QStringLiteral("solo_champsim_age_senior")),
            QStringLiteral("Seniors (1)"));
        QCOMPARE(laneButtonText(chooser, QStringLiteral("solo_champsim_cat_National")),
            QStringLiteral("National (1)"));
        QCOMPARE(chooser->selectedCompetition()->id, QStringLiteral("c1"));
        QCOMPARE(laneTexts(chooser, QStringLiteral("solo_champsim_field_size")),
            QStringList { QStringLiteral("2 competitors in qualification field") });
        QCOMPARE(laneTexts(chooser, QStringLiteral("solo_champsim_comp_subtitle")),
            (QStringList { QStringLiteral("INTERNATIONAL JUNIOR  ·  2025"),
                QStringLiteral("NATIONAL / OPEN  ·  2025") }));

        // Only c1 is left under this age group, so National drops to 0.
        laneOne<QPushButton>(chooser, QStringLiteral("solo_champsim_age_junior"))->click();
        QCOMPARE(laneButtonText(chooser, QStringLiteral("solo_champsim_cat_International")),
            QStringLiteral("International (1)"));
        QCOMPARE(laneButtonText(chooser, QStringLiteral("solo_champsim_cat_National")),
            QStringLiteral("National (0)"));
        // Junior and National together match nothing. The earlier choice c1 is dropped, not kept
        // behind the message, and the start is disabled.
        laneOne<QPushButton>(chooser, QStringLiteral("solo_champsim_cat_National"))->click();
        QCOMPARE(laneTexts(chooser, QStringLiteral("solo_champsim_setup_error")),
            QStringList { QStringLiteral("No competitions match this filter") });
        QVERIFY(!chooser->selectedCompetition());
        QVERIFY(!chooser->startButton()->isEnabled());
        // An age chip counts within the category and ignores the age that is chosen: under
        // National, Seniors still has c2.
        QCOMPARE(laneButtonText(chooser, QStringLiteral("solo_champsim_age_senior")),
            QStringLiteral("Seniors (1)"));
        // Only the age is reset and National stays, so c2 is the one match, and it is chosen
        // without a click on its row.
        laneOne<QPushButton>(chooser, QStringLiteral("solo_champsim_age_All"))->click();
        QCOMPARE(chooser->selectedCompetition()->id, QStringLiteral("c2"));
        QVERIFY(chooser->startButton()->isEnabled());
        chooser->startButton()->click();
        QVERIFY(chosen);
        QCOMPARE(chosen->competition.id, QStringLiteral("c2"));
        // The field belongs to the chosen competition: c2 has one competitor in this group, where
        // c1 showed two.
        QCOMPARE(chosen->field.size(), 1);
        QCOMPARE(chosen->eventCode, QStringLiteral("APM"));
        QCOMPARE(chosen->nation, QString());

        // The women's rifle group lists the competition but has no entries in it.
        auto* rifle = new ChampSimChooser(lane.inputs(training::EventType::airRifle10m, false), {});
        std::unique_ptr<QWidget> rifleOwner(rifle);
        laneShowChooser(rifle);
        // The competition is chosen all the same, so the start button has to look at the number of
        // competitors too, which is 0.
        QCOMPARE(rifle->selectedCompetition()->id, QStringLiteral("c1"));
        QCOMPARE(rifle->competitorCount(), 0);
        QVERIFY(!rifle->startButton()->isEnabled());
        QCOMPARE(laneTexts(rifle, QStringLiteral("historical_chooser_event")),
            QStringList { QStringLiteral("10m Air Rifle  ·  ARW") });
    }

    // The newest final of the first tier with finals opens chosen; a tier without finals says so;
    // of two finals in one city on one date each gives its own seven.
    void txFinalsGivesTheChosenFinalsOwnSeven()
    {
        LaneData lane;
        QCoro::waitFor(lane.data->loadCompetitionData());
        std::optional<TxFinalsChoice> chosen;
        auto* chooser = new TxFinalsChooser(lane.inputs(training::EventType::airPistol10m, true),
            [&](TxFinalsChoice choice) { chosen = choice; });
        std::unique_ptr<QWidget> owner(chooser);
        laneShowChooser(chooser);
        QCOMPARE(chooser->selectedTier(), FinalsCompetitionTier::international);
        QCOMPARE(chooser->selectedFinal()->city, QStringLiteral("Baku"));
        QCOMPARE(laneShown<QLabel>(chooser, QStringLiteral("solo_tx_finals_finalist_name")).size(), 7);
        QCOMPARE(laneTexts(chooser, QStringLiteral("solo_tx_finals_tier_count")),
            (QStringList { QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3") }));

        laneOne<QPushButton>(chooser, QStringLiteral("solo_tx_finals_tier_nationalOpen"))->click();
        // The object name is made of city and date, which these two finals share, so the lookup
        // expects two rows and the titles tell them apart.
        const QList<QPushButton*> hannover
            = laneShown<QPushButton>(chooser, QStringLiteral("solo_tx_finals_comp_Hannover_2025-03-22"));
        QCOMPARE(hannover.size(), 2);
        // The row pointers are kept over the clicks, so choosing a final must leave the widgets of
        // the list in place.
        for (QPushButton* row : hannover) {
            const QString title
                = row->findChild<QLabel*>(QStringLiteral("solo_tx_finals_comp_title"))->text();
            row->click();
            // The finalists' names begin with club or spring according to their final. Looking a
            // final up by city and date alone would give the same seven for both rows, and the
            // prefix check would fail for one of them.
            const QString prefix
                = title.contains(QStringLiteral("Club")) ? QStringLiteral("club") : QStringLiteral("spring");
            QCOMPARE(chooser->opponents().size(), 7);
            for (const HistoricalFinalist& finalist : chooser->opponents()) {
                QVERIFY2(
                    finalist.name.startsWith(prefix), qPrintable(title + QLatin1Char(':') + finalist.name));
            }
            QVERIFY(chooser->startButton()->isEnabled());
        }
        // The row clicked last is the one handed over, with its seven in the same order.
        chooser->startButton()->click();
        QVERIFY(chosen);
        QCOMPARE(chosen->finalists, chooser->opponents().mid(0, 7));
        QCOMPARE(chosen->eventCode, QStringLiteral("APM"));

        // The women's pistol finals are all regional: no international ones.
        auto* women = new TxFinalsChooser(lane.inputs(training::EventType::airPistol10m, false), {});
        std::unique_ptr<QWidget> womenOwner(women);
        laneShowChooser(women);
        QCOMPARE(women->selectedTier(), FinalsCompetitionTier::regional);
        // A tier without finals can still be chosen by hand; the chooser then shows its text and
        // does not jump back to one that has some.
        laneOne<QPushButton>(women, QStringLiteral("solo_tx_finals_tier_international"))->click();
        QCOMPARE(laneTexts(women, QStringLiteral("solo_tx_finals_empty")),
            QStringList { QStringLiteral("No finals in this tier") });
        QVERIFY(!women->startButton()->isEnabled());
    }

    // Opened while the data still loads: the indicator, then the tiers, the first chosen at once.
    void rankMeWaitsForTheDataThenListsItsTiers()
    {
        LaneData lane;
        // Started but not awaited: QCoro runs the task up to its first suspension, so the data is
        // already loading in the next line.
        QCoro::Task<> loading = lane.data->loadCompetitionData();
        QVERIFY(lane.data->isLoading());
        std::optional<RankMeChoice> chosen;
        auto* chooser = new RankMeChooser(lane.inputs(training::EventType::airPistol10m, true),
            [&](RankMeChoice choice) { chosen = choice; });
        std::unique_ptr<QWidget> owner(chooser);
        // Before the event loop runs again the load is still under way.
        QVERIFY(chooser->isLoading());
        // The chooser is not shown yet, so plain findChildren is used, which finds hidden widgets
        // too.
        QCOMPARE(
            chooser->findChildren<QProgressBar*>(QStringLiteral("historical_chooser_loading")).size(), 1);
        QVERIFY(chooser->findChildren<QPushButton*>(QStringLiteral("solo_rankme_tier_Beginner")).isEmpty());
        QVERIFY(!chooser->startButton()->isEnabled());
        laneShowChooser(chooser);
        // The wait runs the event loop, in which the load ends and the chooser fills in its tiers
        // by itself.
        QVERIFY(tarvex::test::waitUntil([&] { return !chooser->isLoading(); }));
        QCOMPARE(laneShown<QProgressBar>(chooser, QStringLiteral("historical_chooser_loading")).size(), 0);
        QCOMPARE(laneTexts(chooser, QStringLiteral("solo_rankme_tier_line")),
            (QStringList { QStringLiteral("Score: 540 - 559  |  0 athletes"),
                QStringLiteral("Score: 583+  |  1 athletes") }));
        // The first tier is chosen although it has no athletes, so the start stays disabled until
        // a tier with some is clicked.
        QCOMPARE(*chooser->selectedLevel(), QStringLiteral("Beginner"));
        QCOMPARE(laneTexts(chooser, QStringLiteral("solo_rankme_setup_count")),
            QStringList { QStringLiteral("0 athletes in the Beginner tier") });
        QVERIFY(!chooser->startButton()->isEnabled());
        laneOne<QPushButton>(chooser, QStringLiteral("solo_rankme_tier_Champion"))->click();
        QVERIFY(chooser->startButton()->isEnabled());
        chooser->startButton()->click();
        QVERIFY(chosen);
        QCOMPARE(chosen->tier, QStringLiteral("Champion"));
        QCOMPARE(chosen->athletes.size(), 1);

        // A group without difficulty data says so with its code.
        auto* women = new RankMeChooser(lane.inputs(training::EventType::airRifle10m, false), {});
        std::unique_ptr<QWidget> womenOwner(women);
        // The data is loaded by now, so the message can be read without another wait.
        laneShowChooser(women);
        QCOMPARE(laneTexts(women, QStringLiteral("solo_rankme_setup_error")),
            QStringList { QStringLiteral("No difficulty tiers found for ARW") });
    }

    // A tier without gold medalists shows its text; another tier draws one of its own.
    void shadowFinalsOpensOnInternationalAndDrawsPerTier()
    {
        LaneData lane;
        QCoro::waitFor(lane.data->loadCompetitionData());
        std::optional<ShadowFinalsChoice> chosen;
        auto* chooser = new ShadowFinalsChooser(lane.inputs(training::EventType::airRifle10m, false),
            [&](ShadowFinalsChoice choice) { chosen = choice; });
        std::unique_ptr<QWidget> owner(chooser);
        laneShowChooser(chooser);
        // Stays on international although it has no gold medalists, unlike TxFinalsChooser, which
        // opens on a tier that has finals.
        QCOMPARE(chooser->selectedTier(), FinalsCompetitionTier::international);
        QCOMPARE(laneTexts(chooser, QStringLiteral("solo_shadow_finals_empty")),
            QStringList { QStringLiteral("No gold medalists with per-shot data in this tier") });
        QVERIFY(!chooser->startButton()->isEnabled());
        QVERIFY(laneShown<QPushButton>(chooser, QStringLiteral("solo_shadow_finals_history")).isEmpty());
        QCOMPARE(laneTexts(chooser, QStringLiteral("solo_shadow_finals_tier_line")).first(),
            QStringLiteral("Olympics, World Cups, World Championships · 0 gold"));
        // The draw takes index 0 from the random function of LaneData, so the name does not change
        // between runs.
        laneOne<QPushButton>(chooser, QStringLiteral("solo_shadow_finals_tier_regional"))->click();
        QCOMPARE(laneTexts(chooser, QStringLiteral("solo_shadow_finals_name")),
            QStringList { QStringLiteral("ARW1") });
        // The total with one decimal, the trophy painted beside it.
        QCOMPARE(laneTexts(chooser, QStringLiteral("solo_shadow_finals_total")),
            QStringList { QStringLiteral("239.0") });
        // The trophy is looked for under the total's own parent, so one elsewhere in the chooser
        // does not count. It is recognised by the number in its property, not by its pixels.
        QLabel* total = laneOne<QLabel>(chooser, QStringLiteral("solo_shadow_finals_total"));
        QVERIFY(total);
        bool trophy = false;
        for (QLabel* sign : total->parentWidget()->findChildren<QLabel*>(QStringLiteral("laneChooserSign"))) {
            trophy = trophy || sign->property("kitSign").toInt() == int(tarvex::shell::KitIcon::trophy);
        }
        QVERIFY(trophy);
        chooser->startButton()->click();
        QVERIFY(chosen);
        QCOMPARE(chosen->tier, FinalsCompetitionTier::regional);
        QCOMPARE(chosen->opponent.name, QStringLiteral("ARW1"));
        QCOMPARE(chosen->eventCode, QStringLiteral("ARW"));
    }

    // Pro then Elite at once: Elite's list stays although Pro's read answers last.
    void shadowMatchKeepsTheLastLevelChosen()
    {
        LaneData lane;
        QCoro::waitFor(lane.data->loadCompetitionData());
        LaneChooserInputs inputs = lane.inputs(training::EventType::airRifle10m, false);
        // Each level's read answers only when the test lets it.
        auto pending = std::make_shared<QHash<QString, QPointer<QTimer>>>();
        inputs.shadowOpponents
            = [pending](QString, QString level) -> QCoro::Task<QList<HistoricalAthleteEntry>> {
            // A local of the coroutine, so it lives on in the frame while the read is suspended
            // and goes when the read ends.
            QTimer answer;
            answer.setSingleShot(true);
            // Far beyond the test's run: only the release restarts it to fire.
            answer.start(600000);
            // Entered before the suspension, so release finds the timer as soon as the chooser has
            // asked for the level. A second read of the same level would replace the entry.
            pending->insert(level, &answer);
            // level is a parameter taken by value, so it lives in the coroutine's frame and can
            // still be used after this point.
            co_await answer;
            HistoricalAthleteEntry entry;
            entry.name = level + QStringLiteral(" athlete");
            entry.total = QStringLiteral("571");
            entry.series = { 95, 96 };
            co_return QList<HistoricalAthleteEntry> { entry };
        };
        const auto release = [pending](const QString& level) {
            // Fails when the chooser has not asked for this level. QVERIFY returns from the lambda
            // only, so the test itself goes on to its next check.
            QVERIFY(pending->value(level));
            // Restarts the timer with no delay; it fires once waitUntil runs the event loop.
            pending->value(level)->start(0);
            QVERIFY(tarvex::test::waitUntil([&] { return !pending->value(level); }));
        };
        std::optional<ShadowMatchChoice> chosen;
        auto* chooser = new ShadowMatchChooser(inputs, [&](ShadowMatchChoice choice) { chosen = choice; });
        std::unique_ptr<QWidget> owner(chooser);
        laneShowChooser(chooser);
        QCOMPARE(laneShown<QProgressBar>(chooser, QStringLiteral("historical_chooser_loading")).size(), 1);
        QVERIFY(!chooser->startButton()->isEnabled());
        // The chooser asks for Beginner by itself when it opens; until the answer comes it shows
        // the indicator and keeps the start disabled.
        release(QStringLiteral("Beginner"));
        QCOMPARE(chooser->selectedOpponent()->name, QStringLiteral("Beginner athlete"));
        // Both reads are now open, and Pro is answered last. A chooser that took the latest
        // answer, and not the one for its current level, would end with the Pro athlete.
        laneOne<QPushButton>(chooser, QStringLiteral("solo_shadow_tier_Pro"))->click();
        laneOne<QPushButton>(chooser, QStringLiteral("solo_shadow_tier_Elite"))->click();
        QVERIFY(!chooser->startButton()->isEnabled());
        release(QStringLiteral("Elite"));
        QCOMPARE(chooser->selectedOpponent()->name, QStringLiteral("Elite athlete"));
        release(QStringLiteral("Pro"));
        QCOMPARE(chooser->selectedLevel(), QStringLiteral("Elite"));
        QCOMPARE(chooser->selectedOpponent()->name, QStringLiteral("Elite athlete"));
        QCOMPARE(laneTexts(chooser, QStringLiteral("solo_shadow_setup_series")),
            (QStringList { QStringLiteral("95"), QStringLiteral("96") }));
        // Each series score a chip on a face of its own, its figures readable on it.
        QWidget* card = laneOne<QWidget>(chooser, QStringLiteral("solo_shadow_setup_opponent"));
        QVERIFY(card);
        // The margin of 16 pixels keeps the card's edge out when its face is determined.
        const QColor cardFace = tarvex::test::faceOf(tarvex::test::pictureColoursWithin(
            card->grab().toImage(), card->rect().adjusted(16, 16, -16, -16)));
        const QImage drawn = card->grab().toImage();
        for (QLabel* chip : laneShown<QLabel>(chooser, QStringLiteral("solo_shadow_setup_series"))) {
            // The chip is mapped into the card because the picture is of the card; 3 pixels less
            // on every side leave the chip's edge out.
            const QRect inside = QRect(chip->mapTo(card, QPoint(0, 0)), chip->size()).adjusted(3, 3, -3, -3);
            const QColor chipFace = tarvex::test::faceOf(tarvex::test::pictureColoursWithin(drawn, inside));
            // Equal faces would mean that the scores stand on the bare card.
            QVERIFY2(chipFace != cardFace, qPrintable(chip->text()));
            const double contrast = tarvex::test::pictureContrastWithin(drawn, inside);
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(chip->text()).arg(contrast)));
        }
        chooser->startButton()->click();
        QVERIFY(chosen);
        QCOMPARE(chosen->tier, QStringLiteral("Elite"));
        QCOMPARE(chosen->opponent.name, QStringLiteral("Elite athlete"));
    }
};

// The moc output is included after the class, which is declared in this .cpp file and not in a
// header.
TARVEX_TEST_MAIN(tst_LaneChoosers)
#include "tst_lane_choosers.moc"
