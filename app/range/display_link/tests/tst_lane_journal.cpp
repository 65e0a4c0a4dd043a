/*
 * Checks a journal that numbers each lane's messages from 1, keeps the latest 1,000 for replay,
 * and holds shots, with whatever follows them, until they are released as committed. An appended
 * message gets its seq and becomes an entry, which then goes two ways: to the tablets through
 * release or replay, and to the lane_journal table through a flush or a caller's transaction.
 * Tests that need only the memory side pass a null database helper; the others take one from a
 * SessionFixture. Every test makes its own journal, so numbering starts afresh.
 */
#include "range/display_link/lane_journal.h"
#include "storage/database.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "training/tests/session_fixture.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using tarvex::Json;
using tarvex::storage::test::run;

namespace
{

// The smallest message a test needs. It has no seq, because appendJournal writes that into it.
Json journalMessage(const char* type, int lane)
{
    return Json { { "type", type }, { "lane", lane } };
}

QList<qint64> seqsOf(const std::vector<LaneJournalEntry>& entries)
{
    QList<qint64> seqs;
    for (const LaneJournalEntry& entry : entries) {
        seqs.append(entry.seq);
    }
    return seqs;
}

// Ordered by id, the order of insertion, and not by seq: sorting by seq would hide a batch written
// in the wrong order. Rows are not filtered by session, so each test relies on its own database.
QList<qint64> rowSeqs(tarvex::storage::Database& db, int lane)
{
    QList<qint64> seqs;
    for (const Json& row : db.rawQuery(
             QStringLiteral("SELECT seq FROM lane_journal WHERE lane = ? ORDER BY id"), { Json(lane) })) {
        seqs.append(row["seq"].get<qint64>());
    }
    return seqs;
}


// A shot fired at `stamp`, overridden `corrections` times (each moves it by half a millimetre).
Json stampedShot(qint64 stamp, int corrections = 0)
{
    // The x value doubles as the count of corrections: two of them give x 1.0. That lets a list
    // show how often a shot was overridden without any extra field.
    return Json { { "timestamp", stamp }, { "x", 0.5 * corrections }, { "y", 0.0 } };
}

// Turns a list into text that a data row can spell out: a shot stamped 2 with x 1.0 is shown as 2
// with two apostrophes, one with x 0 as the bare number. Shots are separated by a space.
QString shownList(const Json& list)
{
    QStringList shown;
    for (const Json& shot : list) {
        shown << QString::number(shot["timestamp"].get<qint64>())
                + QString(qRound(shot["x"].get<double>() / 0.5), QLatin1Char('\''));
    }
    return shown.join(QLatin1Char(' '));
}

} // namespace

class tst_LaneJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numbersPerLaneIntoTheCallersMap()
    {
        LaneJournal journal(nullptr, QStringLiteral("ctrl_1"));
        // Messages are named variables because appendJournal changes the one it is given: the seq
        // is read back from it below.
        Json first = journalMessage("lane_shot", 3);
        QCOMPARE(journal.appendJournal(3, first), qint64(1));
        QCOMPARE(first["seq"].get<qint64>(), qint64(1));
        // A missing type is not refused: the message takes the next number and its entry is kept
        // under the type "unknown".
        Json untyped { { "lane", 3 } };
        QCOMPARE(journal.appendJournal(3, untyped), qint64(2));
        // Lane 4 starts at 1 although lane 3 is already at 2.
        Json other = journalMessage("lane_phase", 4);
        QCOMPARE(journal.appendJournal(4, other), qint64(1));
        const std::vector<LaneJournalEntry> entries = journal.replayFrom(3, 0);
        QCOMPARE(entries.size(), std::size_t(2));
        QCOMPARE(entries[1].msgType, QStringLiteral("unknown"));
        QCOMPARE(entries[1].payload()["seq"].get<qint64>(), qint64(2));
        QCOMPARE(journal.currentSeq(3), qint64(2));
        // A lane that never had a message reads as seq 0 with nothing to replay, and asks for no
        // snapshot even when the caller claims to have seen seq 3.
        QCOMPARE(journal.currentSeq(5), qint64(0));
        QVERIFY(journal.replayFrom(5, 0).empty());
        QVERIFY(!journal.needsSnapshot(5, 3));
    }

    // A message given as text takes the lane's next number and is kept as the same message given
    // as a tree would be, byte for byte.
    void numbersAMessageGivenAsTextAsOneGivenAsATree()
    {
        LaneJournal journal(nullptr, QStringLiteral("ctrl_1"));
        LaneJournal trees(nullptr, QStringLiteral("ctrl_1"));
        Json tree = journalMessage("lane_shot", 3);
        Json first = tree;
        QCOMPARE(trees.appendJournal(3, first), qint64(1));
        // first already carries a seq from the other journal. It is numbered again here, and both
        // journals now stand at 1, so the entries compared below both get 2.
        QCOMPARE(journal.appendJournal(3, first), qint64(1));
        // Dumped before tree is appended, since that would put a seq into it. The closing brace is
        // then dropped: the text is handed over as an object still open, while the entry kept must
        // be complete.
        std::string text = tree.dump();
        text.pop_back();
        QCOMPARE(journal.appendJournalText(3, "lane_shot", text), qint64(2));
        QCOMPARE(trees.appendJournal(3, tree), qint64(2));
        // Replay starts after the given seq, so 1 leaves out the first entry and returns the
        // second alone.
        const std::vector<LaneJournalEntry> given = journal.replayFrom(3, 1);
        const std::vector<LaneJournalEntry> made = trees.replayFrom(3, 1);
        QCOMPARE(given.size(), std::size_t(1));
        QCOMPARE(made.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(given[0].text), QString::fromStdString(made[0].text));
        QCOMPARE(given[0].msgType, QStringLiteral("lane_shot"));
        QCOMPARE(given[0].seq, qint64(2));
        QCOMPARE(journal.currentSeq(3), qint64(2));
        QCOMPARE(journal.currentSeq(4), qint64(0));
    }

    // After 1,005 messages the ring holds 6 to 1005. Having seen 4, a tablet still needs 5, which
    // is gone, so it needs a snapshot; having seen 5, it goes on with 6. From 0 no snapshot is
    // asked for, although 1 to 5 are gone as well.
    void ringKeepsTheLastThousand_data()
    {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<bool>("snapshot");
        QTest::newRow("0") << qint64(0) << false;
        QTest::newRow("3") << qint64(3) << true;
        QTest::newRow("4") << qint64(4) << true;
        QTest::newRow("5") << qint64(5) << false;
        QTest::newRow("1000") << qint64(1000) << false;
    }
    void ringKeepsTheLastThousand()
    {
        QFETCH(qint64, from);
        QFETCH(bool, snapshot);
        LaneJournal journal(nullptr, QStringLiteral("ctrl_1"));
        // Five more than the ring holds, so exactly the five oldest entries drop out.
        for (int i = 0; i < 1005; ++i) {
            Json message = journalMessage("lane_shot", 1);
            journal.appendJournal(1, message);
        }
        QCOMPARE(journal.replayFrom(1, 0).front().seq, qint64(6));
        QCOMPARE(journal.replayFrom(1, 0).size(), std::size_t(1000));
        QCOMPARE(journal.needsSnapshot(1, from), snapshot);
        QCOMPARE(seqsOf(journal.replayFrom(1, 1000)), QList<qint64>({ 1001, 1002, 1003, 1004, 1005 }));
    }

    // The second argument of release is the number of further shots that are committed, not a seq.
    // The lane holds phase 1, shot 2, void 3 and shot 4: with 0 the release stops before shot 2,
    // with 1 it passes shot 2 and the void behind it and stops before shot 4.
    void releaseHoldsShotsUntilCommitted()
    {
        LaneJournal journal(nullptr, QStringLiteral("ctrl_1"));
        Json phase = journalMessage("lane_phase", 2);
        journal.appendJournal(2, phase);
        Json shotA = journalMessage("lane_shot", 2);
        journal.appendJournal(2, shotA);
        Json voided = journalMessage("lane_shot_void", 2);
        journal.appendJournal(2, voided);
        Json shotB = journalMessage("lane_shot", 2);
        journal.appendJournal(2, shotB);
        // The phase goes at once; the void waits behind the first shot.
        QCOMPARE(seqsOf(journal.release(2, 0)), QList<qint64>({ 1 }));
        QCOMPARE(journal.releasedSeq(2), qint64(1));
        QCOMPARE(seqsOf(journal.release(2, 1)), QList<qint64>({ 2, 3 }));
        // Nothing new is committed, and entries already released are not handed out again.
        QCOMPARE(seqsOf(journal.release(2, 0)), QList<qint64>());
        QCOMPARE(seqsOf(journal.release(2, 1)), QList<qint64>({ 4 }));
        QCOMPARE(journal.releasedSeq(2), qint64(4));
        QCOMPARE(journal.currentSeq(2), qint64(4));
    }

    // The lane's live lists hold every entry's effect; the lists as of the released seq undo the
    // held ones. Steps: "shot T" / "sighter T" (fired at T), "void I" / "void sighter I", "override I"
    // (a match shot's index), "release" (everything so far), "restore T" (a match shot put into the
    // lane's list without an entry). Expected: timestamps, an apostrophe per override shown.
    void releasedShotListsUndoTheHeldEntries_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shots");
        QTest::addColumn<QString>("sighters");
        QTest::addColumn<bool>("exact");
        QTest::newRow("nothing held") << QStringList { "shot 1", "shot 2", "release" } << "1 2" << "" << true;
        QTest::newRow("held shots") << QStringList { "shot 1", "release", "shot 2", "sighter 3" } << "1" << ""
                                    << true;
        // The live list is 1 3 4. Undoing backwards puts shot 2 back at index 1, then drops the
        // held shot 4, which gives 1 2 3.
        QTest::newRow("held void of a released shot")
            << QStringList { "shot 1", "shot 2", "shot 3", "release", "shot 4", "void 1" } << "1 2 3" << "" << true;
        QTest::newRow("held override of a released shot")
            << QStringList { "shot 1", "shot 2", "release", "override 0" } << "1 2" << "" << true;
        // Shot 3 was fired and voided while held, so it must not appear: undoing the void brings
        // it back, and undoing its own entry takes it out again.
        QTest::newRow("held shot voided before its release")
            << QStringList { "shot 1", "shot 2", "release", "shot 3", "shot 4", "void 2" } << "1 2" << "" << true;
        // The live shot has two corrections. Undoing the held one must go back to the first
        // correction and not to the shot as fired.
        QTest::newRow("released override kept, held one undone")
            << QStringList { "shot 1", "override 0", "release", "shot 2", "override 0" } << "1'" << "" << true;
        // An index counts in the list as it stood at that moment. After the released void the list
        // is 2 3 4, so index 1 means shot 3 and not shot 2.
        QTest::newRow("held void behind a released void")
            << QStringList { "shot 1", "shot 2", "shot 3", "void 0", "release", "shot 4", "void 1" } << "2 3" << ""
            << true;
        // Match shots and sighters are indexed separately: the void of sighter 1 takes out shot 3
        // and the void of match shot 0 takes out shot 2.
        QTest::newRow("both lists")
            << QStringList { "sighter 1", "shot 2", "release", "sighter 3", "void sighter 1", "shot 4", "void 0" }
            << "2" << "1" << true;
        // The journal cannot tell what the restored list held before the void: the held shot still
        // stays out.
        QTest::newRow("a shot restored past the journal")
            << QStringList { "shot 1", "release", "restore 9", "shot 3", "void 0" } << "9" << "" << false;
    }
    // Plays the steps on a pair of live lists and on the journal side by side, as the lane would,
    // then asks the journal to work back from the live lists to the released state.
    void releasedShotListsUndoTheHeldEntries()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, shots);
        QFETCH(QString, sighters);
        QFETCH(bool, exact);
        constexpr int kLane = 4;
        LaneJournal journal(nullptr, QStringLiteral("ctrl_1"));
        // Index 0 holds the match shots, index 1 the sighters. Both start as arrays, so a list
        // that stays empty is still an array and not null.
        Json live[2] = { Json::array(), Json::array() };
        for (const QString& step : steps) {
            const QStringList words = step.split(QLatin1Char(' '));
            // A release step has no number; the conversion then gives 0, which that branch does
            // not use.
            const qint64 number = words.last().toLongLong();
            Json message;
            if (words[0] == QLatin1String("shot") || words[0] == QLatin1String("sighter")) {
                const bool sighter = words[0] == QLatin1String("sighter");
                live[sighter ? 1 : 0].push_back(stampedShot(number));
                message = Json { { "type", "lane_shot" }, { "shot", stampedShot(number) }, { "isSighting", sighter } };
            } else if (words[0] == QLatin1String("void")) {
                // Three words mean the form "void sighter I", two the form "void I".
                const bool sighter = words.size() == 3;
                live[sighter ? 1 : 0].erase(live[sighter ? 1 : 0].begin() + number);
                // The entry names only the index of the voided shot, which is gone from the live
                // list by now, so its content has to be recovered from elsewhere in the journal.
                message = Json { { "type", "lane_shot_void" }, { "shot_index", number }, { "sighting", sighter },
                    { "kind", "violation" } };
            } else if (words[0] == QLatin1String("override")) {
                Json& shot = live[0][std::size_t(number)];
                // Each override adds one to the corrections read back from x: a shot at x 0.5 had
                // one, so it gets two and moves to 1.0.
                const int corrections = qRound(shot["x"].get<double>() / 0.5) + 1;
                shot = stampedShot(shot["timestamp"].get<qint64>(), corrections);
                message = Json { { "type", "lane_shot_override" }, { "shot_index", number }, { "new_shot", shot } };
            } else if (words[0] == QLatin1String("restore")) {
                live[0].push_back(stampedShot(number));
                // Skips the append below, so the journal knows nothing of this shot.
                continue;
            } else {
                // Any other word fails here, so a mistyped step cannot pass unnoticed.
                QCOMPARE(words[0], QStringLiteral("release"));
                // The capacity is far more than the shots of any row, so the release lets
                // everything go; the next line confirms it.
                journal.release(kLane, LaneJournal::kCapacity);
                QCOMPARE(journal.releasedSeq(kLane), journal.currentSeq(kLane));
                continue;
            }
            journal.appendJournal(kLane, message);
        }
        const LaneJournal::ShotLists lists = journal.releasedShotLists(kLane, live[0], live[1]);
        QCOMPARE(shownList(lists.shots), shots);
        QCOMPARE(shownList(lists.sightingShots), sighters);
        // In the restored case the live list is 9 3 after the void. Shot 3 is dropped, but shot 1
        // is not put back, and exact is false to say that the list is incomplete knowledge.
        QCOMPARE(lists.exact, exact);
    }

    void batchFlushWritesRowsAndRequeuesAFailedBatchInOrder()
    {
        tarvex::training::test::SessionFixture session;
        LaneJournal journal(session.helper.get(), QStringLiteral("ctrl_7"));
        for (int i = 0; i < 3; ++i) {
            Json message = journalMessage("lane_shot", 1);
            journal.appendJournal(1, message);
        }
        // Moving the table away makes the insert fail while the database itself stays usable, and
        // moving it back later ends the failure.
        session.db->execute(QStringLiteral("ALTER TABLE lane_journal RENAME TO lane_journal_away"));
        tarvex::test::LogCapture log;
        run(journal.flushJournal());
        QVERIFY(log.contains(QStringLiteral("[LaneJournal] flush failed, re-queuing 3 entries:")));
        run(journal.flushJournal());
        // The second failure again reports 3 entries, not 6: a failed batch goes back into the
        // queue once.
        QCOMPARE(log.count(QStringLiteral("[LaneJournal] flush failed, re-queuing 3 entries:")), 2);
        // Appended while the failed batch is waiting, so it has to be written after those three
        // rows.
        Json later = journalMessage("lane_phase", 1);
        journal.appendJournal(1, later);
        session.db->execute(QStringLiteral("ALTER TABLE lane_journal_away RENAME TO lane_journal"));
        run(journal.flushJournal());
        QCOMPARE(journal.pendingCount(), 0);
        // Each seq appears once and in order, although the first three took three attempts.
        QCOMPARE(rowSeqs(*session.db, 1), QList<qint64>({ 1, 2, 3, 4 }));
        // A second flush of the same rows (a re-queued batch that did land) is ignored by the key.
        const Json payload = session.db->queryValue(
            QStringLiteral("SELECT payload FROM lane_journal WHERE seq = 4"));
        QCOMPARE(Json::parse(payload.get<std::string>())["type"].get<std::string>(), std::string("lane_phase"));
        // The rows for the journal's session are removed from the table.
        run(journal.deleteSessionFromDisk());
        QVERIFY(rowSeqs(*session.db, 1).isEmpty());
    }

    void pendingEntriesJoinTheCallersTransaction()
    {
        tarvex::training::test::SessionFixture session;
        LaneJournal journal(session.helper.get(), QStringLiteral("ctrl_8"));
        Json a = journalMessage("lane_shot", 5);
        journal.appendJournal(5, a);
        {
            tarvex::storage::Database::Transaction transaction(*session.db);
            // Writing returns the number of rows but leaves the entries pending, because only the
            // caller knows how the transaction ends. After the rollback the entry is still there
            // for a later write.
            QCOMPARE(journal.writePendingInTransaction(*session.db), 1);
            transaction.rollback();
        }
        QCOMPARE(journal.pendingCount(), 1);
        QVERIFY(rowSeqs(*session.db, 5).isEmpty());
        Json b = journalMessage("lane_shot", 5);
        journal.appendJournal(5, b);
        {
            tarvex::storage::Database::Transaction transaction(*session.db);
            const int written = journal.writePendingInTransaction(*session.db);
            transaction.commit();
            // Called after the commit, with the count that was written. Doing it earlier would
            // drop entries that a failing commit had not stored.
            journal.pendingCommitted(written);
        }
        QCOMPARE(journal.pendingCount(), 0);
        // The rolled-back entry is written here together with the new one, and each has one row.
        QCOMPARE(rowSeqs(*session.db, 5), QList<qint64>({ 1, 2 }));
    }

    void theRowAndTheReleasedEntryHoldThePayloadAsAppended_data()
    {
        QTest::addColumn<bool>("inCallersTransaction");
        QTest::newRow("batch flush") << false;
        QTest::newRow("the caller's transaction") << true;
    }

    // What a tablet is sent and what the row keeps are the message as it stood when it was journalled,
    // its seq included, whatever the caller does with its message afterwards.
    void theRowAndTheReleasedEntryHoldThePayloadAsAppended()
    {
        QFETCH(bool, inCallersTransaction);
        tarvex::training::test::SessionFixture session;
        LaneJournal journal(session.helper.get(), QStringLiteral("ctrl_9"));
        Json phase = journalMessage("lane_phase", 2);
        journal.appendJournal(2, phase);
        Json shot = journalMessage("lane_shot", 2);
        // Fractions, a negative value and a large integer make a difference in number formatting
        // show up in the text comparison.
        shot["shot"] = Json { { "x", 1.25 }, { "y", -0.5 }, { "decimalScore", 10.4 }, { "timestamp", 1765000000123 } };
        shot["isSighting"] = false;
        journal.appendJournal(2, shot);
        // Dumped after the append, so the expected text includes the seq that was assigned.
        const std::string expected = shot.dump();
        // Altering the message now, seq included, would show through if the journal still shared
        // it with the caller.
        shot["shot"]["x"] = 99.0;
        shot["seq"] = 41;
        if (inCallersTransaction) {
            tarvex::storage::Database::Transaction transaction(*session.db);
            const int written = journal.writePendingInTransaction(*session.db);
            transaction.commit();
            journal.pendingCommitted(written);
        } else {
            run(journal.flushJournal());
        }
        QCOMPARE(journal.pendingCount(), 0);
        const Json row = session.db->queryValue(QStringLiteral("SELECT payload FROM lane_journal WHERE seq = 2"));
        QCOMPARE(QString::fromStdString(row.get<std::string>()), QString::fromStdString(expected));
        // One committed shot is enough to release both: the phase ahead of it needs none.
        const std::vector<LaneJournalEntry> released = journal.release(2, 1);
        QCOMPARE(seqsOf(released), QList<qint64>({ 1, 2 }));
        QCOMPARE(QString::fromStdString(released[1].text), QString::fromStdString(expected));
        // Parsing the entry and dumping it again must give the same bytes, so payload() loses
        // nothing and keeps the order of the fields.
        QCOMPARE(QString::fromStdString(released[1].payload().dump()), QString::fromStdString(expected));
        QCOMPARE(QString::fromStdString(released[0].text), QString::fromStdString(phase.dump()));
    }

    void resetStartsEveryLaneAgain()
    {
        LaneJournal journal(nullptr, QStringLiteral("ctrl_1"));
        Json message = journalMessage("lane_shot", 1);
        journal.appendJournal(1, message);
        // Clears the numbering as well as the entries waiting to be written, so the next message
        // on the lane is 1 again.
        journal.resetJournal();
        QCOMPARE(journal.currentSeq(1), qint64(0));
        QCOMPARE(journal.pendingCount(), 0);
        Json again = journalMessage("lane_shot", 1);
        QCOMPARE(journal.appendJournal(1, again), qint64(1));
    }
};

TARVEX_TEST_MAIN(tst_LaneJournal)
#include "tst_lane_journal.moc"
