/*
 * Checks which fields of the settings records take part in equality, and that equal records hash
 * alike. allChanges() builds a table of single-field edits; the data function makes one row per
 * entry, and the test rebuilds the table and picks its entry by index, so just an int and a bool
 * travel through the QTest columns. Two further tests cover map contents and NaN values.
 */
#include "shell/academy_tour_state.h"
#include "shell/hardware_preferences.h"
#include "shell/rhythm_settings.h"
#include "shell/stamina_settings.h"
#include "shell/training_app_announcement_preferences.h"
#include "shell/training_app_training_preferences.h"
#include "shell/voice_preferences.h"
#include "tests/support/test_home.h"

#include <QSet>
#include <QTest>

#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;

// Records of different kinds never compare, whatever their hash codes.
static_assert(!std::equality_comparable_with<HardwarePreferences, TrainingAppAnnouncementPreferences>);
static_assert(!std::equality_comparable_with<RhythmSettings, StaminaSettings>);

namespace
{

// Each row changes one field of a default record; changed says whether that
// field takes part in equality.
struct Change {
    // A borrowed pointer. The table passes string literals, which live as long as the program.
    const char* name;
    std::function<bool()> equalAfterChange;
    // Also true when the records differ, because unequal records may have any hashes.
    std::function<bool()> hashesAlikeWhenEqual;
};

// Record cannot be deduced from a lambda passed as a std::function, so callers name it, as in
// change<V>(...). Each closure keeps its own copy of edit and builds fresh records per call, so
// the two can run in either order.
template <class Record> Change change(const char* name, std::function<void(Record&)> edit)
{
    return Change { name,
        [edit] {
            Record changed;
            edit(changed);
            // The right side is an untouched default record, so the result is true when operator==
            // leaves the edited field out. This holds only if the edit really moves the field away
            // from its default.
            return changed == Record {};
        },
        [edit] {
            Record changed;
            edit(changed);
            // An implication written as an or: the hashes are compared only when the edited record
            // still equals the default. For a field that takes part in equality the first half is
            // already true.
            return !(changed == Record {}) || qHash(changed) == qHash(Record {});
        } };
}

// The table is kept by hand: a field added to a record goes untested until it gets a row here.
// Each edit must pick a value other than the field's default, or the row would report a compared
// field as ignored.
QList<Change> allChanges()
{
    using V = VoicePreferences;
    using A = TrainingAppAnnouncementPreferences;
    using H = HardwarePreferences;
    using R = RhythmSettings;
    using S = StaminaSettings;
    using T = AcademyTourState;
    using P = TrainingAppTrainingPreferences;
    // For a nested record, such as the rhythm settings inside P, changing one inner field is
    // enough to show that the outer comparison reaches into it.
    return {
        change<V>("voice gender", [](V& v) { v.gender = QStringLiteral("female"); }),
        change<V>("voice accent", [](V& v) { v.accent = QStringLiteral("uk"); }),
        change<A>("announce enabled", [](A& a) { a.isEnabled = false; }),
        change<A>("announce scores", [](A& a) { a.announceScores = false; }),
        change<A>("announce clock position", [](A& a) { a.announceClockPosition = false; }),
        change<A>("announce stages", [](A& a) { a.announceStages = false; }),
        change<A>("announce volume", [](A& a) { a.volume = 0.7; }),
        change<A>("announce rate", [](A& a) { a.rate = 0.6; }),
        change<A>("announce voice", [](A& a) { a.voicePreferences.accent = QStringLiteral("us"); }),
        change<H>("LED brightness", [](H& h) { h.ledBrightness = 80; }),
        change<H>("paper time", [](H& h) { h.paperTime = 300; }),
        change<H>("step time", [](H& h) { h.stepTime = 16; }),
        change<H>("step count", [](H& h) { h.stepCount = 2; }),
        change<H>("paper eco", [](H& h) { h.paperEco = 1; }),
        change<H>("Birch paper", [](H& h) { h.useBirchPaper = false; }),
        change<R>("rhythm rest", [](R& r) { r.restTime = 20; }),
        change<R>("rhythm alert", [](R& r) { r.alertTime = 2; }),
        change<R>("rhythm fire", [](R& r) { r.fireTime = 10; }),
        change<S>("stamina hold", [](S& s) { s.holdTime = 13; }),
        change<S>("stamina min hold", [](S& s) { s.minHoldTime = 6; }),
        change<S>("stamina fire", [](S& s) { s.fireTime = 6; }),
        change<S>("stamina rest", [](S& s) { s.restTime = 20; }),
        change<S>("stamina alert", [](S& s) { s.alertTime = 2; }),
        change<S>("stamina max hold", [](S& s) { s.maxHoldTime = 25; }),
        change<S>("stamina step", [](S& s) { s.stepIncrement = 2; }),
        change<T>("tour dismissed", [](T& t) { t.tourDismissed = true; }),
        change<T>("tour mode seen", [](T& t) { t.modeDetailsSeen.insert(QStringLiteral("catchMe"), true); }),
        change<P>("follow-through", [](P& p) { p.followThroughDuration = 4; }),
        change<P>("rhythm", [](P& p) { p.rhythmSettings.fireTime = 11; }),
        change<P>("stamina", [](P& p) { p.staminaSettings.holdTime = 14; }),
        change<P>("focus alert", [](P& p) { p.focusAlertEnabled = true; }),
        change<P>("focus threshold", [](P& p) { p.focusAlertThreshold = 41.0; }),
        change<P>("focus mode", [](P& p) { p.focusAlertMode = TrainingAppFocusAlertMode::vibrate; }),
        change<P>("focus cooldown", [](P& p) { p.focusAlertCooldownMs = 6000; }),
        change<P>("Academy tour", [](P& p) { p.academyTour.tourDismissed = true; }),
        change<P>("saved presets", [](P& p) { p.savedPresets = { QStringLiteral("Morning") }; }),
    };
}

} // namespace

class tst_RecordEquality : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldsTakingPart_data();
    void fieldsTakingPart();
    void tourMapsCompareByContent();
    void notANumberEqualsNothing();

private:
    // Created with the test object and kept until its last test has run.
    tarvex::test::TestHome m_home;
};

void tst_RecordEquality::fieldsTakingPart_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("compared");
    // Row i carries index i into a list that the test builds again, so allChanges() must return
    // the same order on each call.
    const QList<Change> changes = allChanges();
    for (int i = 0; i < changes.size(); ++i) {
        // The expectation hangs on the row's name, so renaming that entry in the table means
        // changing it here too. Wrapping the name in QByteArray compares the text rather than two
        // pointers.
        const bool compared = QByteArray(changes[i].name) != "saved presets";
        QTest::newRow(changes[i].name) << i << compared;
    }
}

void tst_RecordEquality::fieldsTakingPart()
{
    QFETCH(int, index);
    QFETCH(bool, compared);
    // The copy keeps the entry alive after the temporary list is gone.
    const Change c = allChanges().at(index);
    // For "paper time" compared is true, so the edited record must differ from the default; for
    // "saved presets" it is false and the two must still be equal.
    QCOMPARE(c.equalAfterChange(), !compared);
    QVERIFY(c.hashesAlikeWhenEqual());
}

void tst_RecordEquality::tourMapsCompareByContent()
{
    AcademyTourState a;
    a.modeDetailsSeen.insert(QStringLiteral("zeroShot"), true);
    a.modeDetailsSeen.insert(QStringLiteral("catchMe"), false);
    AcademyTourState b;
    b.modeDetailsSeen.insert(QStringLiteral("catchMe"), false);
    b.modeDetailsSeen.insert(QStringLiteral("zeroShot"), true);
    QVERIFY(a == b);
    // Both maps hold the same two entries, inserted in opposite order. Equal states with different
    // hashes would break lookups in QSet and QHash.
    QCOMPARE(qHash(a), qHash(b));
    QSet<AcademyTourState> set { a, b };
    QCOMPARE(set.size(), 1);

    // The keys stay the same and one value changes, which a comparison of the keys alone would
    // miss.
    b.modeDetailsSeen[QStringLiteral("catchMe")] = true;
    QVERIFY(!(a == b));
}

void tst_RecordEquality::notANumberEqualsNothing()
{
    TrainingAppTrainingPreferences training;
    training.focusAlertThreshold = std::numeric_limits<double>::quiet_NaN();
    // NaN is unequal even to itself, so an exact copy must compare as different. A bitwise
    // comparison of the records would wrongly call them equal.
    const TrainingAppTrainingPreferences sameTraining = training;
    QVERIFY(!(training == sameTraining));

    TrainingAppAnnouncementPreferences announcement;
    announcement.volume = std::numeric_limits<double>::quiet_NaN();
    const TrainingAppAnnouncementPreferences sameAnnouncement = announcement;
    QVERIFY(!(announcement == sameAnnouncement));
}

TARVEX_TEST_GUILESS_MAIN(tst_RecordEquality)
#include "tst_record_equality.moc"
