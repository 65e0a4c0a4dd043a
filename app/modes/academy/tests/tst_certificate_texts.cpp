/*
 * Checks the wording a training certificate carries: its label, title and message, the figures
 * row, the next challenge and the dated list of levels reached. The tests build their record
 * through certificateOf, add further fields where needed, and compare what the text functions
 * return with literal strings. Most are table driven, so one body runs once per row. A text that
 * does not apply comes back as an empty optional, which the tests keep apart from an empty list.
 */
#include "modes/academy/certificate_texts.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::academy;
using modes::TXTrainerCertificate;
using modes::TXTrainerCertificateType;
using modes::TXTrainerStage;
using training::EventType;

// Lets QVariant hold these enums, which QTest::addColumn and QFETCH rely on. The macro specialises
// a Qt template, so it has to stand at global scope, outside the unnamed namespace and before the
// first use.
Q_DECLARE_METATYPE(TXTrainerCertificateType)
Q_DECLARE_METATYPE(TXTrainerStage)

namespace
{

// The achievement date is fixed so that the date line can be compared literally. Fields not set
// here, such as the shot counts, streaks and journey dates, keep the record's defaults until a
// test sets them.
TXTrainerCertificate certificateOf(TXTrainerCertificateType type, TXTrainerStage stage, EventType event)
{
    TXTrainerCertificate certificate;
    certificate.id = QStringLiteral("p1_cert");
    certificate.playerId = QStringLiteral("p1");
    certificate.certificateType = type;
    certificate.stage = stage;
    certificate.eventType = event;
    certificate.achievementDate = QDateTime(QDate(2026, 3, 7), QTime(14, 5));
    return certificate;
}

} // namespace

// QtTest runs the private slots as tests, in declaration order. A slot ending in _data is not a
// test: it fills the table for the slot of the same name without the suffix, so the two have to be
// renamed together.
class tst_CertificateTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextChallengeFollowsTheChallengeLadder_data()
    {
        // Values streamed into a row must match the columns in order and type. A plain literal is
        // stored as a QString decoded from UTF-8, so this file has to stay UTF-8 for signs like ≥
        // and ±.
        QTest::addColumn<TXTrainerCertificateType>("type");
        QTest::addColumn<TXTrainerStage>("stage");
        QTest::addColumn<EventType>("event");
        QTest::addColumn<QString>("text");
        // The text names the level after the one on the certificate and quotes that level's
        // figures: an amateur air pistol certificate gives Pro's 5 sessions and 9.0.
        QTest::newRow("trainer amateur AP")
            << TXTrainerCertificateType::stageCompletion << TXTrainerStage::amateur << EventType::airPistol10m
            << "PRO LEVEL UNLOCKED!\n\nChallenge awaits: Pro level requires 5 "
               "consecutive perfect sessions with threshold ≥9.0";
        // No ladder level follows Champion, so the text turns to the Olympic goal and has no
        // unlock heading.
        QTest::newRow("trainer champion")
            << TXTrainerCertificateType::stageCompletion << TXTrainerStage::champion << EventType::airRifle10m
            << "OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive perfect Champion "
               "sessions to earn OLYMPIC SHOOTER status!";
        // 535±5 is the Amateur rifle target of 530.0 to 540.0, written as its midpoint and half
        // its width.
        QTest::newRow("catch me beginner AR")
            << TXTrainerCertificateType::catchMeStageCompletion << TXTrainerStage::beginner
            << EventType::airRifle10m
            << "AMATEUR LEVEL UNLOCKED!\n\nChallenge awaits: Amateur level requires 3 consecutive wins with "
               "target score ~535±5";
        QTest::newRow("catch me champion")
            << TXTrainerCertificateType::catchMeChampionUnlock << TXTrainerStage::champion
            << EventType::airRifle10m
            << "OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive Champion recovery "
               "wins to earn OLYMPIC RECOVERY MASTER status!";
        // The limit is printed in whole millimetres, rounded to the nearest with a half going up:
        // 3.5 gives 4 here, and 2.2 gives 2 in the next row.
        QTest::newRow("spread amateur AR, 3.5 reads 4")
            << TXTrainerCertificateType::txSpreadStageCompletion << TXTrainerStage::amateur
            << EventType::airRifle10m
            << "PRO LEVEL UNLOCKED!\n\nChallenge awaits: Pro level requires 5 consecutive wins with max "
               "spread ≤4mm";
        QTest::newRow("spread pro AR, 2.2 reads 2") << TXTrainerCertificateType::txSpreadStageCompletion
                                                    << TXTrainerStage::pro << EventType::airRifle10m
                                                    << "CHAMPION LEVEL UNLOCKED!\n\nChallenge awaits: "
                                                       "Champion level requires 10 consecutive wins with max "
                                                       "spread ≤2mm";
        QTest::newRow("spread champion")
            << TXTrainerCertificateType::txSpreadChampionUnlock << TXTrainerStage::champion
            << EventType::airPistol10m
            << "OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive Champion grouping "
               "wins to earn OLYMPIC GROUPER status!";
    }

    void nextChallengeFollowsTheChallengeLadder()
    {
        QFETCH(TXTrainerCertificateType, type);
        QFETCH(TXTrainerStage, stage);
        QFETCH(EventType, event);
        const std::optional<QString> text = nextChallengeText(certificateOf(type, stage, event));
        // QVERIFY leaves the test on failure, so the dereference below never meets an empty
        // optional.
        QVERIFY(text.has_value());
        // QTEST reads the expected value from the row's column of that name, so it needs no
        // QFETCH.
        QTEST(*text, "text");
    }

    void olympicCertificatesHaveNoNextChallenge_data()
    {
        QTest::addColumn<TXTrainerCertificateType>("type");
        QTest::newRow("VE Divodavodo") << TXTrainerCertificateType::olympicCompletion;
        QTest::newRow("Zirav Ov") << TXTrainerCertificateType::catchMeOlympicCompletion;
        QTest::newRow("DI Vedevu") << TXTrainerCertificateType::txSpreadOlympicCompletion;
    }

    void olympicCertificatesHaveNoNextChallenge()
    {
        QFETCH(TXTrainerCertificateType, type);
        // Champion is the stage that otherwise yields the Olympic challenge text, so the empty
        // result comes from the certificate type alone.
        const TXTrainerCertificate certificate
            = certificateOf(type, TXTrainerStage::champion, EventType::airRifle10m);
        QVERIFY(!nextChallengeText(certificate).has_value());
        QCOMPARE(certificateIcon(type), CertificateIcon::medal);
    }

    void titlesAndMessagesFollowTypeAndStage_data()
    {
        QTest::addColumn<TXTrainerCertificateType>("type");
        QTest::addColumn<TXTrainerStage>("stage");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // The title puts the upper-case stage name into a pattern chosen by type: amateur with
        // stageCompletion gives AMATEUR LEVEL COMPLETED, pro with replayPractice gives PRO
        // PRACTICE SESSION.
        QTest::newRow("amateur stage")
            << TXTrainerCertificateType::stageCompletion << TXTrainerStage::amateur << "Stage Completion"
            << "AMATEUR LEVEL COMPLETED"
            << "Outstanding! You've proven your consistency and skill. Time to reach for "
               "professional standards!";
        QTest::newRow("champion stage")
            << TXTrainerCertificateType::stageCompletion << TXTrainerStage::champion << "Stage Completion"
            << "CHAMPION LEVEL COMPLETED"
            << "You have reached the pinnacle! Now pursue Olympic greatness!";
        QTest::newRow("practice") << TXTrainerCertificateType::replayPractice << TXTrainerStage::pro
                                  << "Practice Session"
                                  << "PRO PRACTICE SESSION"
                                  << "Revisiting the fundamentals? Great shooters never stop practicing!";
        QTest::newRow("catch me stage")
            << TXTrainerCertificateType::catchMeStageCompletion << TXTrainerStage::pro << "Zirav Ov Stage"
            << "CATCH ME: PRO COMPLETED"
            << "You overcame the deficit and proved your recovery skills! The come-back "
               "champion rises!";
        // An Olympic title names the award and leaves the stage out, although the record still
        // says champion.
        QTest::newRow("spread olympic")
            << TXTrainerCertificateType::txSpreadOlympicCompletion << TXTrainerStage::champion
            << "DI Vedevu Olympic"
            << "DI VEDEVU: OLYMPIC GROUPER CERTIFIED"
            << "EXTRAORDINARY! 10 consecutive Champion grouping wins! You are the "
               "OLYMPIC GROUPER!";
    }

    void titlesAndMessagesFollowTypeAndStage()
    {
        QFETCH(TXTrainerCertificateType, type);
        QFETCH(TXTrainerStage, stage);
        // One event serves all rows, as none of the expected strings mentions it.
        const TXTrainerCertificate certificate = certificateOf(type, stage, EventType::airPistol10m);
        QTEST(certificateTypeLabel(type), "label");
        QTEST(certificateTitle(certificate), "title");
        QTEST(certificateMessage(certificate), "message");
    }

    void figuresRowReadsStreakAccuracyAndThreshold_data()
    {
        QTest::addColumn<int>("perfect");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("accuracy");
        // 57 / 60 is 0.95, shown as a percentage with one decimal that is kept even when it is
        // zero.
        QTest::newRow("57 of 60") << 57 << 60 << "95.0%";
        QTest::newRow("all") << 40 << 40 << "100.0%";
        // With no shots there is nothing to divide by, so a dash takes the place of the
        // percentage.
        QTest::newRow("no shots") << 0 << 0 << "—";
    }

    void figuresRowReadsStreakAccuracyAndThreshold()
    {
        QFETCH(int, perfect);
        QFETCH(int, total);
        TXTrainerCertificate certificate = certificateOf(
            TXTrainerCertificateType::stageCompletion, TXTrainerStage::pro, EventType::airRifle10m);
        // This field is the numerator of the accuracy, and totalShots is the denominator.
        certificate.tarvex = perfect;
        certificate.totalShots = total;
        certificate.currentStreak = 5;
        certificate.requiredStreak = 5;
        certificate.threshold = 10.0;
        QTEST(certificateAccuracyText(certificate), "accuracy");
        QCOMPARE(certificateStreakText(certificate), QStringLiteral("5/5"));
        QCOMPARE(certificateThresholdText(certificate), QStringLiteral("≥10.0"));
        // The date is the one certificateOf set. The month is written in full, unlike the short
        // form in the journey rows, and the time of day is dropped.
        QCOMPARE(certificateAchievedText(certificate), QStringLiteral("Achieved on March 7, 2026"));
    }

    void journeyListsDatedLevelsInLadderOrder()
    {
        TXTrainerCertificate certificate = certificateOf(
            TXTrainerCertificateType::stageCompletion, TXTrainerStage::pro, EventType::airRifle10m);
        QVERIFY(!certificateJourney(certificate).has_value());
        // The braces leave the slots without a date. Slot 0 is Beginner and slot 2 is Pro; the
        // slots left undated give no row, so two rows come back.
        modes::JourneyDates dates {};
        dates[2] = QDateTime(QDate(2026, 2, 1), QTime(9, 0));
        dates[0] = QDateTime(QDate(2025, 12, 24), QTime(9, 0));
        certificate.journeyDates = dates;
        const auto rows = certificateJourney(certificate);
        QVERIFY(rows.has_value());
        // Checked before at(1), which asserts on an index outside the list.
        QCOMPARE(rows->size(), 2);
        QCOMPARE(rows->at(0).name, QStringLiteral("Beginner"));
        QCOMPARE(rows->at(0).date, QStringLiteral("Dec 24, 2025"));
        QCOMPARE(rows->at(1).name, QStringLiteral("Pro"));
        QCOMPARE(rows->at(1).date, QStringLiteral("Feb 1, 2026"));
        // Unreadable stored dates keep the certificate but give no rows.
        certificate.journeyDates = modes::decodeJourneyDates(QStringLiteral("{broken"));
        // The optional holds a value here and its list is empty, unlike the record whose dates
        // were never set.
        QVERIFY(certificateJourney(certificate)->isEmpty());
    }
};

// The generated .moc is included after the class because its code needs the full definition of a
// Q_OBJECT class that lives in a .cpp file.
TARVEX_TEST_MAIN(tst_CertificateTexts)
#include "tst_certificate_texts.moc"
