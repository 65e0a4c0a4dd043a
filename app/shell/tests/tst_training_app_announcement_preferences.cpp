/*
 * Pins down how announcement preferences become a summary label, a text form and JSON, and what
 * reading does with damaged input. TrainingAppAnnouncementPreferences falls back in two steps: a
 * bad voice costs only the voice, while another unreadable field costs the whole record. Both
 * cases leave a log line, which LogCapture lets the tests count. AnnouncementPreferences, the
 * other record read here, throws PrefFieldError instead.
 */
#include "shell/announcement_preferences.h"
#include "shell/pref_json_fields.h"
#include "shell/training_app_announcement_preferences.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QTest>
#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;
using tarvex::Json;
using tarvex::test::LogCapture;

class tst_TrainingAppAnnouncementPreferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    // Ends the old home before init makes the next one. Without this, the assignment in init would
    // build the new home while the old one still existed.
    void cleanup() { m_home.reset(); }

    // There is no column for the clock position, because the label never mentions it.
    void summaryLabel_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("scores");
        QTest::addColumn<bool>("stages");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("accent");
        QTest::addColumn<QString>("label");

        QTest::newRow("both, Indian male")
            << true << true << true << QStringLiteral("male") << QStringLiteral("indian")
            << QStringLiteral("Scores + Stages (Indian Male)");
        // Enabled with nothing to announce reads "Silent", and the voice is still named.
        QTest::newRow("silent, UK female") << true << false << false << QStringLiteral("female")
                                           << QStringLiteral("uk") << QStringLiteral("Silent (UK Female)");
        QTest::newRow("stages, US") << true << false << true << QStringLiteral("male") << QStringLiteral("us")
                                    << QStringLiteral("Stages (US Male)");
        // The comparison is exact and case-sensitive, so "Male" with a capital falls to the other
        // branch and is labelled "Female".
        QTest::newRow("gender not exactly male")
            << true << true << false << QStringLiteral("Male") << QStringLiteral("us")
            << QStringLiteral("Scores (US Female)");
        // The switch wins over everything else: scores, stages and voice are set but don't appear.
        QTest::newRow("disabled") << false << true << true << QStringLiteral("male")
                                  << QStringLiteral("indian") << QStringLiteral("Disabled");
    }

    void summaryLabel()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, scores);
        QFETCH(bool, stages);
        QFETCH(QString, gender);
        QFETCH(QString, accent);
        QFETCH(QString, label);
        TrainingAppAnnouncementPreferences prefs;
        prefs.isEnabled = enabled;
        prefs.announceScores = scores;
        prefs.announceStages = stages;
        prefs.announceClockPosition = false;
        prefs.voicePreferences = { gender, accent };
        QCOMPARE(announcementSummaryLabel(prefs), label);
    }

    void textFormRoundsPercentages()
    {
        TrainingAppAnnouncementPreferences prefs;
        // 0.756 becomes 75.6 percent and is rounded to 76, not cut to 75.
        prefs.volume = 0.756;
        prefs.rate = 0.5;
        QCOMPARE(prefs.toText(),
            QStringLiteral(
                "TrainingAppAnnouncementPreferences(Scores + Stages (Indian Male), Vol: 76%, Speed: 50%)"));
        QCOMPARE(
            VoicePreferences {}.toText(), QStringLiteral("VoicePreferences(gender: male, accent: indian)"));
    }

    void unreadableVoiceKeepsTheRest_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("logLine");

        // The two rows fail at different depths. A voice that is no object is refused by the outer
        // reader, while an object with a bad gender is reported by VoicePreferences itself, hence
        // the different log lines.
        QTest::newRow("voice not an object") << QStringLiteral(
            R"("female")") << QStringLiteral("Error parsing voice preferences, using defaults: ");
        QTest::newRow("gender not text") << QStringLiteral(R"({"gender": 1, "accent": "uk"})")
                                         << QStringLiteral("Error parsing VoicePreferences: ");
    }

    void unreadableVoiceKeepsTheRest()
    {
        QFETCH(QString, voice);
        QFETCH(QString, logLine);
        Json json = Json::parse(R"({"isEnabled": false, "rate": 0.8})");
        json["voicePreferences"] = Json::parse(voice.toStdString());
        LogCapture capture;
        const auto prefs = TrainingAppAnnouncementPreferences::fromJson(json);
        // The default is enabled, so false shows that the stored value survived the bad voice.
        QVERIFY(!prefs.isEnabled);
        QCOMPARE(prefs.rate, 0.8);
        // The voice falls back as a whole: in the second row the readable accent "uk" is dropped
        // along with the bad gender.
        QVERIFY(prefs.voicePreferences == VoicePreferences {});
        QCOMPARE(capture.count(logLine), 1);
        QVERIFY(!capture.contains(QStringLiteral("Error parsing TrainingAppAnnouncementPreferences")));
    }

    void unreadableRecordTakesDefaults()
    {
        LogCapture capture;
        // isEnabled is readable here, yet it is lost too: one bad field outside the voice gives up
        // the whole record.
        const auto prefs = TrainingAppAnnouncementPreferences::fromJson(
            Json::parse(R"({"isEnabled": false, "volume": "loud"})"));
        QVERIFY(prefs == TrainingAppAnnouncementPreferences {});
        // The message goes on to name the field that failed.
        QVERIFY(capture.contains(QStringLiteral("Error parsing TrainingAppAnnouncementPreferences: volume")));
    }

    void roundTripsAndComparesEveryField()
    {
        TrainingAppAnnouncementPreferences prefs;
        prefs.announceClockPosition = false;
        prefs.volume = 0.3;
        prefs.voicePreferences.accent = QStringLiteral("us");
        const auto back = TrainingAppAnnouncementPreferences::fromJson(prefs.toJson());
        QVERIFY(back == prefs);
        // Equal records must hash alike, or lookups in a QHash would miss them.
        QCOMPARE(qHash(back), qHash(prefs));
        auto other = prefs;
        other.announceClockPosition = true;
        // A difference in this one flag is enough to make two records unequal.
        QVERIFY(!(other == prefs));

        AnnouncementPreferences pro;
        pro.voiceType = QStringLiteral("warm");
        pro.speechRate = 1.5;
        QVERIFY(AnnouncementPreferences::fromJson(pro.toJson()) == pro);
        // A number where text belongs throws to the caller; this record has no silent fallback for
        // it.
        QVERIFY_THROWS_EXCEPTION(
            PrefFieldError, AnnouncementPreferences::fromJson(Json::parse(R"({"voiceType": 3})")));
    }

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

TARVEX_TEST_GUILESS_MAIN(tst_TrainingAppAnnouncementPreferences)
#include "tst_training_app_announcement_preferences.moc"
