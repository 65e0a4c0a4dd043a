/*
 * Checks how phase durations are read from the preference store and how they reach a panel. The
 * first test writes keys straight into a store and compares the parsed result; the second passes
 * callbacks to loadStoredFormatDurations and records each update it sends.
 */
#include "platform/preference_store.h"
#include "target/stored_phase_durations.h"
#include "tests/support/test_home.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::PreferenceStore;
using tarvex::training::MatchMode;

class tst_StoredPhaseDurations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedPartsReplaceTheDefaults()
    {
        // Declared before the store so that it is destroyed after it.
        tarvex::test::TestHome home;
        PreferenceStore store;
        QCOMPARE(practiceFormatDurationKey(MatchMode::match40, QStringLiteral("sighting")),
            QStringLiteral("standalone_format_match40_sighting"));
        // Nothing is stored for match40 yet, so these are pure defaults, in the order match,
        // sighting, prep.
        QCOMPARE(readStoredPhaseDurations(store, MatchMode::match40),
            std::optional(PhaseDurations { 3000, 900, 0 }));

        // Zero counts as a real value and replaces the default, while -1 is ignored and sighting
        // stays at 900. With prep at 120 the result is 0, 900, 120.
        store.setInt(QStringLiteral("standalone_format_match60_match"), 0);
        store.setInt(QStringLiteral("standalone_format_match60_sighting"), -1);
        store.setInt(QStringLiteral("standalone_format_match60_prep"), 120);
        QCOMPARE(readStoredPhaseDurations(store, MatchMode::match60),
            std::optional(PhaseDurations { 0, 900, 120 }));

        store.setString(QStringLiteral("standalone_format_finals_match"), QStringLiteral("long"));
        QCOMPARE(readStoredPhaseDurations(store, MatchMode::finals), std::optional<PhaseDurations>());
    }

    void thePanelShowsOnlyTheChosenFormatsDurations()
    {
        tarvex::test::TestHome home;
        PreferenceStore store;
        store.setInt(QStringLiteral("standalone_format_match40_sighting"), 600);
        std::optional<PracticeFormat> chosen = PracticeFormat::match40;
        QList<std::pair<std::optional<PhaseDurations>, std::optional<MatchMode>>> shown;
        // The first callback reads chosen by reference, so assigning to chosen later switches the
        // format without building a new panel.
        StoredDurationsPanel panel { [&chosen] { return chosen; }, [] { return true; },
            [&shown](std::optional<PhaseDurations> durations, std::optional<MatchMode> mode) {
                shown.append({ durations, mode });
            } };

        loadStoredFormatDurations(store, panel);
        // The first update carries no durations and the second the loaded ones, where the stored
        // 600 replaces the default sighting of 900.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.first().first, std::optional<PhaseDurations>());
        QCOMPARE(shown.last().first, std::optional(PhaseDurations { 3000, 600, 0 }));
        QCOMPARE(shown.last().second, std::optional(MatchMode::match40));

        for (PracticeFormat format : { PracticeFormat::unlimited, PracticeFormat::practice }) {
            // Emptied on each round so that the count covers one load. These two formats have no
            // match mode, so a single update without one is expected.
            shown.clear();
            chosen = format;
            loadStoredFormatDurations(store, panel);
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().second, std::optional<MatchMode>());
        }
        QCOMPARE(
            practiceFormatLabel(PracticeFormat::finals), QStringLiteral("Finals (24 shots, ISSF windows)"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_StoredPhaseDurations)
#include "tst_stored_phase_durations.moc"
