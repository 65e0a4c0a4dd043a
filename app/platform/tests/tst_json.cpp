/*
 * Checks how Json values are written, read, bounded and compared. Text goes through the plain
 * parsers, which limit only nesting here, or through the bounded ones, which also count values,
 * string bytes, members and the cost of the tree. A refusal shows as a discarded value, a
 * JsonBound outcome or an exception, depending on the function called, and several tests run the
 * same text through two of them to keep them in agreement. Slots ending in _data supply the rows
 * for the slot of the same name.
 */
#include "platform/json.h"

#include <QTest>

#include <stdexcept>

#include "tests/support/test_runner.h"

using tarvex::Json;

class tst_Json : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsInsertionOrder()
    {
        Json j;
        // The keys are not in alphabetical order, so an object that sorted them would fail the
        // comparison.
        j["zeta"] = 1;
        j["alpha"] = 2;
        j["mid"] = 3;
        QCOMPARE(tarvex::jsonText(j), QStringLiteral(R"({"zeta":1,"alpha":2,"mid":3})"));
    }

    void convertsQtTypes()
    {
        // The 123 milliseconds make the comparison below fail if the conversion keeps whole
        // seconds only.
        const QDateTime when(QDate(2025, 3, 4), QTime(9, 15, 2, 123));
        Json j;
        j["name"] = QStringLiteral("Élise");
        // The length is given because the data starts with a zero byte, where a plain C string
        // would end. The byte 0xff never occurs in valid UTF-8.
        j["bytes"] = QByteArray("\x00\x01\xff", 3);
        j["when"] = when;
        j["never"] = QDateTime();

        QCOMPARE(j["name"].get<QString>(), QStringLiteral("Élise"));
        QCOMPARE(j["bytes"].get<QByteArray>(), QByteArray("\x00\x01\xff", 3));
        QCOMPARE(j["when"].get<QDateTime>(), when);
        // An invalid date is stored as null, and null reads back as an invalid date, not as some
        // default day.
        QVERIFY(j["never"].is_null());
        QVERIFY(!j["never"].get<QDateTime>().isValid());
    }

    void parsesWithoutThrowing()
    {
        // Broken text comes back as a discarded value, which callers have to test for before they
        // use it.
        QVERIFY(tarvex::parseJson(QByteArray("{broken")).is_discarded());
        QCOMPARE(tarvex::parseJson(QStringLiteral(R"({"a":1})"))["a"].get<int>(), 1);
    }

    // Reading, writing and freeing recurse per level: a deep line from a peer must not
    // take the stack down, so it is refused before it is read.
    void refusesTextNestedTooDeep_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("read");
        // Builds balanced text: nested(2, '[', ']') gives "[[]]", two levels deep.
        const auto nested = [](int depth, char open, char close) {
            return QByteArray(depth, open) + QByteArray(depth, close);
        };
        QTest::newRow("arrays at the limit") << nested(tarvex::kJsonNestingLimit, '[', ']') << true;
        QTest::newRow("arrays one deeper") << nested(tarvex::kJsonNestingLimit + 1, '[', ']') << false;
        QTest::newRow("a hundred thousand deep") << nested(100000, '[', ']') << false;
        // Brackets within a string are plain characters and add no level.
        QTest::newRow("brackets inside a string")
            << QByteArray(R"({"a":")") + QByteArray(1000, '[') + "\"}" << true;
        // A scan that took the escaped quote for the closing one would count the 1000 brackets
        // after it as levels.
        QTest::newRow("escaped quote keeps the string open")
            << QByteArray(R"({"a":"\")") + QByteArray(1000, '[') + "\"}" << true;
    }

    void refusesTextNestedTooDeep()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, read);
        // Both parsers have to agree on each text: what parseJson discards, parseJsonOrThrow
        // throws on.
        QCOMPARE(!tarvex::parseJson(text).is_discarded(), read);
        bool thrown = false;
        try {
            (void)tarvex::parseJsonOrThrow(text.toStdString());
        } catch (const std::exception&) {
            thrown = true;
        }
        QCOMPARE(thrown, !read);
    }

    // The one pass before a tree is built, and the same checks made while one is: values, nesting, the
    // members of each object and the longest string, each against its bound, a string measured as
    // written (escapes included) and refused before it is copied.
    void boundsTextBeforeItIsBuilt_data()
    {
        using tarvex::JsonBound;
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("outcome");
        const auto text = [](qsizetype bytes) { return QByteArray(bytes, 'x'); };
        const auto member = [](const QByteArray& value) { return "{\"a\":\"" + value + "\"}"; };
        // Bounds of the rows: 10 values, 16 bytes a string, 4 levels, 3 members an object.
        QTest::newRow("a string at the limit") << member(text(16)) << int(JsonBound::within);
        QTest::newRow("a string one byte over") << member(text(17)) << int(JsonBound::stringTooLong);
        QTest::newRow("a key one byte over") << "{\"" + text(17) + "\":1}" << int(JsonBound::stringTooLong);
        // The strings add up to 48 bytes, yet the bound of 16 holds for each one alone.
        QTest::newRow("many strings at the limit")
            << "[\"" + text(16) + "\",\"" + text(16) + "\",\"" + text(16) + "\"]" << int(JsonBound::within);
        // As written the string has 8 + 2 + 8 = 18 bytes, because the backslash counts too.
        QTest::newRow("an escaped quote keeps the string open")
            << member(text(8) + "\\\"" + text(8)) << int(JsonBound::stringTooLong);
        // The first string is 13 + 2 = 15 bytes as written. A scan that let the second backslash
        // escape the quote would run on into the next string and report one that is too long.
        QTest::newRow("an escaped backslash before the quote closes it")
            << "[\"" + text(13) + "\\\\\",\"" + text(12) + "\"]" << int(JsonBound::within);
        // The string passes its bound before the text runs out, so the length is reported and not
        // the missing quote. The next row stays below the bound and is reported as not JSON.
        QTest::newRow("an unterminated string past the limit")
            << "[\"" + text(40) << int(JsonBound::stringTooLong);
        QTest::newRow("an unterminated short string") << QByteArray("[\"xx") << int(JsonBound::notJson);
        // The list itself counts as a value: 10 numbers and the list make 11.
        QTest::newRow("past the values")
            << QByteArray("[1,2,3,4,5,6,7,8,9,10]") << int(JsonBound::tooManyValues);
        // Five levels against a bound of four.
        QTest::newRow("past the nesting") << QByteArray("[[[[[]]]]]") << int(JsonBound::tooDeep);
        QTest::newRow("not JSON") << QByteArray("{\"a\":}") << int(JsonBound::notJson);
        QTest::newRow("members at the limit")
            << QByteArray(R"({"a":1,"b":2,"c":3})") << int(JsonBound::within);
        QTest::newRow("one member over")
            << QByteArray(R"({"a":1,"b":2,"c":3,"d":4})") << int(JsonBound::tooManyMembers);
        // Reaches two bounds without passing them: each object has at most 3 members, and the
        // values are the outer object, two inner ones, their six numbers and the empty list, 10 in
        // all.
        QTest::newRow("members counted per object")
            << QByteArray(R"({"a":{"x":1,"y":2,"z":3},"b":{"x":1,"y":2,"z":3},"c":[]})")
            << int(JsonBound::within);
        // The count for the outer object has to survive the inner one: a, b, c and d make 4, while
        // x belongs to the inner object.
        QTest::newRow("an outer object's members go on after an inner one")
            << QByteArray(R"({"a":{"x":1},"b":1,"c":2,"d":3})") << int(JsonBound::tooManyMembers);
        // Members are counted as they stand in the text, so four times the same key is 4 and not
        // 1.
        QTest::newRow("a repeated key counts again")
            << QByteArray(R"({"a":1,"a":2,"a":3,"a":4})") << int(JsonBound::tooManyMembers);
        QTest::newRow("trailing text") << QByteArray("[1] 2") << int(JsonBound::notJson);
    }
    void boundsTextBeforeItIsBuilt()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, outcome);
        // The numbers are, in order, the bounds on values, bytes of a string, levels and members
        // of an object. The counting pass and the building parser get the same ones and have to
        // report the same outcome.
        QCOMPARE(int(tarvex::jsonWithinBounds(text.constBegin(), text.constEnd(), 10, 16, 4, 3)), outcome);
        const tarvex::BoundedJson parsed
            = tarvex::parseJsonWithinBounds(text.constBegin(), text.constEnd(), 10, 16, 4, 3);
        QCOMPARE(int(parsed.outcome), outcome);
        if (outcome == int(tarvex::JsonBound::within)) {
            // A text within the bounds has to give the same tree as the unbounded parser.
            QVERIFY(parsed.value == tarvex::Json::parse(text.constBegin(), text.constEnd()));
        } else {
            QVERIFY(parsed.value.is_discarded());
        }
    }

    // What a tree of the text would cost, counted without building it: a text at its cost is within,
    // one byte less refuses it; the refusal says so in the reader's words.
    void boundsWhatTheTreeCosts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("cost");
        using Cost = tarvex::JsonTreeCost;
        // The cost of an outermost list or object by itself; the rows add what it contains.
        const qint64 list = Cost::kSlot + Cost::kContainer;
        QTest::newRow("an empty list") << QByteArray("[]") << list;
        // A one-byte text costs its slot and kText, with nothing added for its length.
        QTest::newRow("a short text") << QByteArray(R"(["a"])") << list + Cost::kSlot + Cost::kText;
        // With 20 characters the length costs extra: 21 + 16 = 37 bytes on top of the short text's
        // cost.
        QTest::newRow("a long text") << QByteArray(R"(["xxxxxxxxxxxxxxxxxxxx"])")
                                     << list + Cost::kSlot + Cost::kText + 21 + 16;
        // The number inside a member has no slot of its own; kMember covers key and value.
        QTest::newRow("a member") << QByteArray(R"({"k":1})") << list + Cost::kMember;
        QTest::newRow("a long key's member")
            << QByteArray(R"({"kkkkkkkkkkkkkkkkkkkk":null})") << list + Cost::kMember + 21 + 16;
        // The parts follow the text inwards: the outer list, the object as its element, the member
        // k whose value is a list, and the slot of true in that list.
        QTest::newRow("nested") << QByteArray(R"([{"k":[true]}])")
                                << list + (Cost::kSlot + Cost::kContainer)
                + (Cost::kMember + Cost::kContainer) + Cost::kSlot;
    }
    void boundsWhatTheTreeCosts()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, cost);
        // Switches off the bounds on values, strings and members. With 64 levels allowed as well,
        // only the cost can refuse these texts.
        const qint64 any = std::numeric_limits<qint64>::max();
        QCOMPARE(tarvex::jsonWithinBounds(text.constBegin(), text.constEnd(), any, any, 64, any, cost),
            tarvex::JsonBound::within);
        QCOMPARE(tarvex::jsonWithinBounds(text.constBegin(), text.constEnd(), any, any, 64, any, cost - 1),
            tarvex::JsonBound::tooCostly);
        const tarvex::JsonRefusalWords words { .subject = QStringLiteral("the list"),
            .beyondTreeBytes = QStringLiteral(", more than lists need") };
        QString thrown;
        try {
            // Only the bound on the tree is set; the other fields keep their defaults.
            tarvex::parseJsonWithinBoundsOrThrow(
                text.constBegin(), text.constEnd(), tarvex::JsonBounds { .maxTreeBytes = cost - 1 }, words);
        } catch (const std::runtime_error& e) {
            thrown = QString::fromStdString(e.what());
        }
        QCOMPARE(thrown,
            QStringLiteral(
                "the list holds values that would take more than %1 bytes of memory, more than lists need")
                .arg(cost - 1));
    }

    // The refusal names the bound the text went past in the reader's words: its subject and the
    // clause of that bound, then the reader's remark for it; without a subject the clause alone.
    void refusesInTheReadersWords_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("withSubject");
        QTest::addColumn<QString>("refusal");
        // One byte more than the 1 << 20 allowed below, which the message gives as 1 MB.
        const QByteArray longText = "[\"" + QByteArray((qsizetype(1) << 20) + 1, 'x') + "\"]";
        // Each entry becomes two test rows, one with a subject and one bare, with the message
        // expected for each.
        const struct {
            const char* name;
            QByteArray text;
            const char* withSubject;
            const char* bare;
        } rows[] = {
            { "values", "[1,2,3,4,5,6,7,8,9,10]", "the list holds more than 10 values, more than lists have",
                "more than 10 values" },
            { "nesting", "[[[[[]]]]]", "the list nests deeper than 4 levels, deeper than lists go",
                "nested deeper than 4 levels" },
            { "a text", longText, "the list holds a text longer than 1 MB, longer than any of a list",
                "a text longer than 1 MB" },
            { "members", R"({"a":1,"b":2,"c":3,"d":4})",
                "the list holds an object of more than 3 members, more than any of a list",
                "an object of more than 3 members" },
            { "not JSON", "{\"a\":}", "the list is not valid JSON", "not JSON at all" },
        };
        for (const auto& row : rows) {
            QTest::addRow("%s, with a subject", row.name)
                << row.text << true << QString::fromUtf8(row.withSubject);
            QTest::addRow("%s, bare", row.name) << row.text << false << QString::fromUtf8(row.bare);
        }
        // No message is expected here, which tells the test to compare the tree. The text stays
        // within the bounds with 5 values and 3 levels.
        QTest::newRow("within: the tree") << QByteArray(R"({"a":[1,{"b":2}]})") << true << QString();
    }
    void refusesInTheReadersWords()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, withSubject);
        QFETCH(QString, refusal);
        const tarvex::JsonBounds bounds {
            .maxValues = 10, .maxStringBytes = qint64(1) << 20, .maxDepth = 4, .maxMembers = 3
        };
        tarvex::JsonRefusalWords words;
        if (withSubject) {
            words.subject = QStringLiteral("the list");
            words.beyondValues = QStringLiteral(", more than lists have");
            words.beyondDepth = QStringLiteral(", deeper than lists go");
            words.beyondText = QStringLiteral(", longer than any of a list");
            words.beyondMembers = QStringLiteral(", more than any of a list");
        } else {
            // Without a subject this text is the whole message for invalid JSON. With one, notJson
            // is left at its default and the message reads "the list is not valid JSON".
            words.notJson = QStringLiteral("not JSON at all");
        }
        QString thrown;
        tarvex::Json parsed;
        try {
            parsed = tarvex::parseJsonWithinBoundsOrThrow(text.constBegin(), text.constEnd(), bounds, words);
        } catch (const std::runtime_error& e) {
            thrown = QString::fromStdString(e.what());
        }
        // When nothing was thrown the string is still empty, so this also fails if an accepted
        // text throws or a refused one does not.
        QCOMPARE(thrown, refusal);
        if (refusal.isEmpty()) {
            QVERIFY(parsed == tarvex::Json::parse(text.constBegin(), text.constEnd()));
        }
    }

    void readsMembersWithFallbacks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("asString");
        QTest::addColumn<qint64>("asInt");
        QTest::addColumn<bool>("asBool");
        QTest::newRow("string") << R"({"v":"x"})"
                                << "x" << qint64(-1) << false;
        QTest::newRow("integer") << R"({"v":7})"
                                 << "fb" << qint64(7) << true;
        // The integer reader drops the fraction, 7.9 to 7. The bool reader gives true for the
        // integer 7 above but false for this number.
        QTest::newRow("float truncates") << R"({"v":7.9})"
                                         << "fb" << qint64(7) << false;
        // A qint64 ends near 9.2e18, and converting a larger double to it is undefined in C++, so
        // the fallback -1 has to come back. The next row does the same below zero.
        QTest::newRow("float beyond every integer") << R"({"v":1e308})"
                                                    << "fb" << qint64(-1) << false;
        QTest::newRow("negative float beyond every integer") << R"({"v":-1e19})"
                                                             << "fb" << qint64(-1) << false;
        QTest::newRow("missing") << R"({})"
                                 << "fb" << qint64(-1) << false;
        // Looking for a member in a list gives the fallbacks and does not throw.
        QTest::newRow("not an object") << R"([1])"
                                       << "fb" << qint64(-1) << false;
    }
    void readsMembersWithFallbacks()
    {
        QFETCH(QString, text);
        QFETCH(QString, asString);
        QFETCH(qint64, asInt);
        QFETCH(bool, asBool);
        const Json j = tarvex::parseJson(text);
        // The fallbacks "fb" and -1 occur in no row as real values, so a fallback cannot be
        // mistaken for a value that was read.
        QCOMPARE(tarvex::jsonString(j, "v", QStringLiteral("fb")), asString);
        QCOMPARE(tarvex::jsonInt(j, "v", -1), asInt);
        QCOMPARE(tarvex::jsonBool(j, "v", false), asBool);
    }

    // A Json in a QVariant (a queued signal's argument, a model's data) compares by the value's own
    // == and <, and has no stream operators, as Qt would have found by itself.
    void comparesInsideVariants_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("equal");
        QTest::addColumn<int>("order");
        QTest::newRow("same object") << R"({"a":1,"b":[2,3]})"
                                     << R"({"a":1,"b":[2,3]})" << true << 0;
        QTest::newRow("smaller number") << "1"
                                        << "2" << false << -1;
        QTest::newRow("longer array") << "[1,2,3]"
                                      << "[1,2]" << false << 1;
        QTest::newRow("other member value") << R"({"a":"x"})"
                                            << R"({"a":"y"})" << false << -1;
    }

    void comparesInsideVariants()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(bool, equal);
        QFETCH(int, order);
        const QVariant a = QVariant::fromValue(tarvex::parseJson(left));
        const QVariant b = QVariant::fromValue(tarvex::parseJson(right));
        QCOMPARE(a == b, equal);
        // Turns the -1, 0 or 1 of the row into the ordering that QVariant::compare returns.
        const QPartialOrdering expected = order < 0 ? QPartialOrdering::Less
            : order > 0                             ? QPartialOrdering::Greater
                                                    : QPartialOrdering::Equivalent;
        QCOMPARE(QVariant::compare(a, b), expected);
        QVERIFY(!a.metaType().hasRegisteredDebugStreamOperator());
        QVERIFY(!a.metaType().hasRegisteredDataStreamOperators());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_Json)
#include "tst_json.moc"
