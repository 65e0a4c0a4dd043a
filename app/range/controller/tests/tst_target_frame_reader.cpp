/*
 * Exercises the cutting of JSON objects out of a text stream that arrives in arbitrary pieces. The
 * tests hand chunks to a reader that keeps its unfinished tail between calls, then compare the
 * objects returned, the text still pending and the count of dropped characters. The bare brace
 * scan is checked separately on fixed strings, and so is a second collector for flat objects,
 * which reports bad input through an error string.
 */
#include "range/controller/target_frame_reader.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;

namespace
{

// Folds the relay mark into the text as a leading ">", so that one list comparison checks content,
// order and mark together.
QStringList texts(const TargetFrameReader::Result& result)
{
    QStringList out;
    for (const FramedObject& object : result.objects) {
        out.append((object.relayMark ? QStringLiteral(">") : QString()) + object.text);
    }
    return out;
}

} // namespace

class tst_TargetFrameReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsTheClosingBrace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::newRow("flat") << "{\"a\":1}" << 0 << 6;
        QTest::newRow("brace in string") << "{\"a\":\"}\"}" << 0 << 8;
        // The text is {"a":"\"}"}, with the escaped quote at index 7. Taking that quote for the
        // end of the string would make the brace at 8 look like the end instead of the one at 10.
        QTest::newRow("escaped quote then brace") << "{\"a\":\"\\\"}\"}" << 0 << 10;
        QTest::newRow("nested") << "{\"a\":{\"b\":1}}" << 0 << 12;
        QTest::newRow("still open") << "{\"a\":{\"b\":1}" << 0 << -1;
        QTest::newRow("not a brace") << "x{\"a\":1}" << 0 << -1;
        // A start beyond the two characters must give -1 and not read past the text.
        QTest::newRow("outside the text") << "{}" << 5 << -1;
        // Escapes count only inside strings, so the brace at index 2 still closes the object.
        QTest::newRow("backslash outside a string") << "{\\}x" << 0 << 2;
    }
    void findsTheClosingBrace()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QTEST(static_cast<int>(findJsonObjectEnd(text, start)), "end");
    }

    void cutsObjectsAcrossChunks_data()
    {
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<QStringList>("objects");
        QTest::addColumn<QString>("pending");
        // The line end between the objects is consumed with them, but the last one has no object
        // after it and stays pending.
        QTest::newRow("two in one") << QStringList { "{\"a\":1}\n{\"b\":2}\n" }
                                    << QStringList { "{\"a\":1}", "{\"b\":2}" } << "\n";
        QTest::newRow("split nested")
            << QStringList { "{\"a\":{\"b\"", ":1}}" } << QStringList { "{\"a\":{\"b\":1}}" } << "";
        // The cut falls right after a backslash, so the quote that opens the second chunk must
        // still be read as escaped.
        QTest::newRow("split inside string")
            << QStringList { "{\"s\":\"}\\", "\"}\"}x" } << QStringList { "{\"s\":\"}\\\"}\"}" } << "x";
        QTest::newRow("text before discarded")
            << QStringList { "junk{\"a\":1}" } << QStringList { "{\"a\":1}" } << "";
        QTest::newRow("relay mark") << QStringList { ">{\"type\":\"DISPLAY_PING\"}{\"x\":1}" }
                                    << QStringList { ">{\"type\":\"DISPLAY_PING\"}", "{\"x\":1}" } << "";
        // The mark is the last character of the first chunk and must be kept until the object it
        // belongs to opens.
        QTest::newRow("relay mark in the chunk before")
            << QStringList { "{\"a\":1}>", "{\"b\":2}" } << QStringList { "{\"a\":1}", ">{\"b\":2}" } << "";
        QTest::newRow("open object waits") << QStringList { "{\"a\":" } << QStringList {} << "{\"a\":";
        QTest::newRow("a line end drops an unfinished object")
            << QStringList { "{\"x\":1.5,", "\n{\"x\":2}\n" } << QStringList { "{\"x\":2}" } << "\n";
        QTest::newRow("the whole line after an unfinished one")
            << QStringList { "{\"x\":1.5,\n{\"x\":2,\"y\":{\"z\":1}}\n" }
            << QStringList { "{\"x\":2,\"y\":{\"z\":1}}" } << "\n";
        // JSON allows no raw line end inside a string, so it proves the object broken. The rest of
        // that line, b"}, is dropped with it.
        QTest::newRow("a line end inside a string ends it too")
            << QStringList { "{\"s\":\"a\nb\"}\n{\"x\":3}" } << QStringList { "{\"x\":3}" } << "";
    }
    void cutsObjectsAcrossChunks()
    {
        QFETCH(QStringList, chunks);
        TargetFrameReader reader;
        QStringList objects;
        for (const QString& chunk : chunks) {
            objects += texts(reader.appendText(chunk));
        }
        QTEST(objects, "objects");
        QTEST(reader.pending(), "pending");
    }

    // A target that stops in the middle of an object and then sends whole lines: every line is
    // framed as it comes, and the fragment is dropped once, at the first line end.
    void anUnfinishedObjectDoesNotHoldTheLinesAfterIt()
    {
        TargetFrameReader reader;
        QVERIFY(reader.appendText(QStringLiteral("{\"x\":1.5,")).objects.empty());
        int unfinished = 0;
        for (int i = 0; i < 20; ++i) {
            // Each chunk starts with the line end: the first one ends the fragment, the later ones
            // find nothing open and add nothing to the count.
            const auto result = reader.appendText(QStringLiteral("\n{\"x\":%1,\"y\":0.5}").arg(i));
            unfinished += result.unfinished;
            QCOMPARE(texts(result), QStringList { QStringLiteral("{\"x\":%1,\"y\":0.5}").arg(i) });
        }
        QCOMPARE(unfinished, 1);
    }

    void aBufferOverTheLimitWithoutBracesIsEmptied()
    {
        TargetFrameReader reader;
        const auto result = reader.appendText(QString(10001, QLatin1Char('a')));
        QCOMPARE(result.dropped, qsizetype(10001));
        QCOMPARE(reader.pendingSize(), qsizetype(0));
        // The reader must stay usable after it has emptied itself.
        QVERIFY(texts(reader.appendText(QStringLiteral("{\"x\":1}"))) == QStringList { "{\"x\":1}" });
    }

    void aStrayBraceGivesUpOnlyToTheNextObject()
    {
        TargetFrameReader reader;
        QStringList objects;
        objects += texts(reader.appendText(QStringLiteral("{stray ")));
        int sent = 0;
        // Each object closes only its own brace, so the stray one keeps the depth above zero and
        // nothing comes out until the limit is passed. The cap of 5000 objects, almost 49000
        // characters, only ends the loop if that never happens.
        while (objects.isEmpty() && sent < 5000) {
            objects += texts(reader.appendText(QStringLiteral("{\"n\":%1}").arg(sent++)));
        }
        // The limit passed: everything after the stray brace is framed, once.
        QCOMPARE(objects.size(), sent);
        for (int i = 0; i < sent; ++i) {
            QCOMPARE(objects[i], QStringLiteral("{\"n\":%1}").arg(i));
        }
        QCOMPARE(reader.pendingSize(), qsizetype(0));
    }

    void tenThousandOneCharactersAfterABraceAreDropped()
    {
        TargetFrameReader reader;
        const auto result = reader.appendText(QStringLiteral("{") + QString(10001, QLatin1Char('a')));
        // The opening brace counts among the dropped characters: 1 + 10001.
        QCOMPARE(result.dropped, qsizetype(10002));
        QVERIFY(result.objects.empty());
        QCOMPARE(reader.pendingSize(), qsizetype(0));
    }

    void invalidUtf8DoesNotCostTheObjectsAroundIt()
    {
        TargetFrameReader reader;
        QByteArray bytes("{\"x\":1}\xff\xfe{\"x\":2}");
        const QStringList objects = texts(reader.appendBytes(bytes));
        QCOMPARE(objects, (QStringList { "{\"x\":1}", "{\"x\":2}" }));
        // A character split over two reads is joined again.
        const QByteArray euro = QStringLiteral("{\"n\":\"€\"}").toUtf8();
        // Six bytes come before the euro sign, so the cut at seven leaves one of its three bytes
        // in the first read.
        QStringList split = texts(reader.appendBytes(euro.left(7)));
        split += texts(reader.appendBytes(euro.mid(7)));
        QCOMPARE(split, QStringList { QStringLiteral("{\"n\":\"€\"}") });
    }

    void flatObjectsByTheFirstClosingBrace()
    {
        FlatObjectCollector collector;
        QString error;
        auto objects = collector.append("xx{\"ECHO\":1,\"NAME\":\"A\"}{\"MO", &error);
        QCOMPARE(objects.size(), std::size_t(1));
        // The fragment {"MO was kept from the call before and becomes {"MODEL":2} here.
        objects = collector.append("DEL\":2}", &error);
        QCOMPARE(objects.size(), std::size_t(1));
        QCOMPARE(objects.front()["MODEL"].get<int>(), 2);
        // The first closing brace cuts this to {"a":{"b":1}, which is not valid JSON, so nesting
        // shows up as an error.
        objects = collector.append("{\"a\":{\"b\":1}}{\"c\":3}", &error);
        QVERIFY(!error.isEmpty());
    }
};

TARVEX_TEST_APPLESS_MAIN(tst_TargetFrameReader)
#include "tst_target_frame_reader.moc"
