/*
 * Checks how a preference blob stored as JSON text turns into an envelope and back: a pro slot
 * that is always filled, an optional training slot, and an optional raw area for content that fits
 * neither. The main table runs stored texts through decodePrefBlob, compares the envelope and the
 * log lines, then encodes the result and decodes it again to show that nothing more changes. Other
 * tests pin the key order, the size cap on the raw area, and the helpers that copy, resolve and
 * read envelopes. A strict codec built here covers a training slot that fails to decode.
 */
#include "shell/player_preference_blobs.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QTest>
#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;
using tarvex::Json;
using tarvex::jsonText;
using tarvex::test::LogCapture;

// Needed for the table column of this type and for QFETCH. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(TrainingPreferencesBlob)

namespace
{

// The tag carries the name of the codec; the strict codec below logs under its own name instead.
const QString prefix = QStringLiteral("[PrefBlob:trainingPreferences] ");

Json object(const char* text)
{
    return Json::parse(text);
}

// Shortens the expected values in the tables: blob(timerOff()) means a pro slot alone, and {} as
// the first argument means default pro preferences.
TrainingPreferencesBlob blob(TrainingPreferences pro,
    std::optional<TrainingAppTrainingPreferences> training = {}, std::optional<Json> raw = {})
{
    return { std::move(pro), std::move(training), std::move(raw) };
}

// Changes one field and leaves the rest at their defaults, so a comparison also catches a decoder
// that touches other fields.
TrainingAppTrainingPreferences followThrough(int seconds)
{
    TrainingAppTrainingPreferences prefs;
    prefs.followThroughDuration = seconds;
    return prefs;
}

TrainingPreferences timerOff()
{
    TrainingPreferences prefs;
    prefs.enableTimer = false;
    return prefs;
}

// Lists the top-level keys in the order the Json value holds them, which is what lets the order
// tests compare against the encoded text.
QStringList keysOf(const Json& json)
{
    QStringList keys;
    for (auto it = json.begin(); it != json.end(); ++it) {
        keys.append(QString::fromStdString(it.key()));
    }
    return keys;
}

// A training record whose decoder rejects what it cannot read, as a stricter
// record kind would; the shipped training records never reject.
struct StrictTraining {
    int level = 0;
    QString toText() const { return QStringLiteral("StrictTraining(%1)").arg(level); }
    bool operator==(const StrictTraining&) const = default;
};

using StrictCodec = PrefBlobCodec<TrainingPreferences, StrictTraining>;

const StrictCodec& strictCodec()
{
    // Built on the first call and kept for the rest of the process, so the returned reference
    // stays valid. The initialisers follow the member order of the codec: name, pro encoder, pro
    // decoder, pro default, training encoder, training decoder, then the two key lists.
    static const StrictCodec codec {
        QStringLiteral("strict"),
        [](const TrainingPreferences& prefs) { return prefs.toJson(); },
        [](const Json& json) { return TrainingPreferences::fromJson(json); },
        TrainingPreferences {},
        [](const StrictTraining& training) {
            return Json { { "level", training.level } };
        },
        [](const Json& json) {
            if (!json.at("level").is_number_integer()) {
                // This message reaches the log: undecodableTrainingIsKeptBesideRaw expects it at
                // the end of the line about the failed slot.
                throw std::runtime_error("level is not an integer");
            }
            return StrictTraining { json.at("level").get<int>() };
        },
        { "enableTimer" },
        { "level" },
    };
    return codec;
}

} // namespace

class tst_PrefBlobEnvelope : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void decodesStoredBlob_data()
    {
        // Tells a NULL column from an empty text, which the stored column alone would not show;
        // both have to decode to the defaults.
        QTest::addColumn<bool>("isNull");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<TrainingPreferencesBlob>("expected");
        // Lists the complete set of expected lines, so an empty list demands silence.
        QTest::addColumn<QStringList>("logLines");

        const TrainingPreferencesBlob defaults = trainingPreferencesBlobCodec().defaultEnvelope();

        // The first five rows hold no preferences at all: no value, no text, blanks, a JSON null
        // and an empty object. They give the defaults without a log line, since nothing is lost.
        QTest::newRow("NULL column") << true << QString() << defaults << QStringList();
        QTest::newRow("empty text") << false << QString() << defaults << QStringList();
        QTest::newRow("blanks") << false << QStringLiteral("  \t ") << defaults << QStringList();
        QTest::newRow("text null") << false << QStringLiteral(" null ") << defaults << QStringList();
        QTest::newRow("empty object") << false << QStringLiteral("{}") << defaults << QStringList();

        // Text that is no JSON is kept under "_unparsed" with the outer blanks and the newline
        // trimmed: "  timer=on; \n" becomes "timer=on;". The expected log text stops at the colon.
        QTest::newRow("not JSON") << false << QStringLiteral("  timer=on; \n")
                                  << blob({}, {}, Json { { "_unparsed", "timer=on;" } })
                                  << QStringList { prefix
                                         + QStringLiteral("unparseable blob preserved raw: ") };
        // Valid JSON that is not an object is handled differently from broken text: it is logged
        // by its type and dropped, and the raw area stays empty.
        QTest::newRow("array") << false << QStringLiteral("[1, 2]") << defaults
                               << QStringList { prefix + QStringLiteral("ignoring non-object blob (array)") };
        QTest::newRow("number") << false << QStringLiteral("42") << defaults
                                << QStringList { prefix
                                       + QStringLiteral("ignoring non-object blob (number)") };
        QTest::newRow("JSON string") << false << QStringLiteral("\"hello\"") << defaults
                                     << QStringList { prefix
                                            + QStringLiteral("ignoring non-object blob (string)") };

        // Without an envelope version, the keys decide which slot the object fills.
        // followThroughDuration belongs to the training slot, so the pro slot stays at its
        // defaults.
        QTest::newRow("legacy training shape") << false << QStringLiteral(R"({"followThroughDuration": 5})")
                                               << blob({}, followThrough(5)) << QStringList();
        QTest::newRow("legacy pro shape")
            << false << QStringLiteral(R"({"enableTimer": false})") << blob(timerOff()) << QStringList();
        // Version 1 is not read as an envelope: the object is still sorted by its keys, so
        // enableTimer lands in the pro slot.
        QTest::newRow("v 1 beside enableTimer")
            << false << QStringLiteral(R"({"v": 1, "enableTimer": false})") << blob(timerOff())
            << QStringList();
        // One key from each shape. Both slots are filled, and the whole original also goes to the
        // raw area because it cannot be assigned to one side.
        const char* both = R"({"enableTimer": false, "followThroughDuration": 4})";
        QTest::newRow("legacy both shapes")
            << false << QString::fromLatin1(both) << blob(timerOff(), followThrough(4), object(both))
            << QStringList { prefix
                   + QStringLiteral(
                       "blob carries BOTH shapes — filling both slots and preserving the original") };
        // Seven unknown keys: the log line names the first six, a to f, while the raw area keeps
        // all seven.
        const char* foreign = R"({"a": 1, "b": 2, "c": 3, "d": 4, "e": 5, "f": 6, "g": 7})";
        QTest::newRow("legacy unrecognised")
            << false << QString::fromLatin1(foreign) << blob({}, {}, object(foreign))
            << QStringList { prefix
                   + QStringLiteral("unrecognised blob shape (keys: a, b, c, d, e, f) — preserved raw") };
        // One unreadable field fails the whole pro slot. The valid enableTimer is not applied
        // either, so the slot holds defaults and both values survive in the raw area.
        const char* badPro = R"({"shotsPerSeries": "ten", "enableTimer": false})";
        QTest::newRow("legacy pro with a text count")
            << false << QString::fromLatin1(badPro) << blob({}, {}, object(badPro))
            << QStringList { prefix + QStringLiteral("pro slot failed to decode: shotsPerSeries") };

        TrainingPreferences fiveShots;
        fiveShots.shotsPerSeries = 5;
        // The version may be text with a leading blank: " 2" counts as 2, so pro, training and raw
        // are read as envelope slots.
        QTest::newRow("v as text 2")
            << false
            << QStringLiteral(
                   R"({"v": " 2", "pro": {"shotsPerSeries": 5}, "training": {"followThroughDuration": 7}, "raw": {"keep": [1, 2]}})")
            << blob(fiveShots, followThrough(7), object(R"({"keep": [1, 2]})")) << QStringList();
        // "two" gives no version number, so the object falls back to being sorted by its keys,
        // like a blob without "v".
        QTest::newRow("v as text that is no number")
            << false << QStringLiteral(R"({"v": "two", "enableTimer": false})") << blob(timerOff())
            << QStringList();
        // A version 2 slot of the wrong JSON type counts as absent: the defaults are used, without
        // a log line and without a raw copy.
        QTest::newRow("pro is an array")
            << false << QStringLiteral(R"({"v": 2, "pro": [1, 2]})") << defaults << QStringList();

        // A newer envelope still fills the two slots known here. The complete original, with the
        // unknown "slots" key, is kept under "_futureEnvelope", so writing the blob back as
        // version 2 does not lose it.
        const char* future
            = R"({"v": 3, "pro": {"enableTimer": false}, "training": {"followThroughDuration": 6}, "slots": {"x": 1}})";
        QTest::newRow("v 3") << false << QString::fromLatin1(future)
                             << blob(timerOff(), followThrough(6),
                                    Json { { "_futureEnvelope", object(future) } })
                             << QStringList { prefix
                                    + QStringLiteral(
                                        "envelope v3 is newer than v2 — preserving unknown slots") };

        // 29 characters of JSON around the padding make a 9,000-character envelope.
        Json bigFuture = object(R"({"v": 3, "pro": {}})");
        bigFuture["padding"] = std::string(8971, 'x');
        QCOMPARE(jsonText(bigFuture).size(), qsizetype(9000));
        // The cap is applied to the wrapped payload. {"_futureEnvelope":} adds 20 characters to
        // the 9000, so 9020 exceeds 8192 and the raw area is dropped; the empty pro slot leaves
        // the defaults. Two lines are logged, one for the version and one for the drop.
        QTest::newRow("9000-char future envelope")
            << false << jsonText(bigFuture) << defaults
            << QStringList { prefix
                       + QStringLiteral("envelope v3 is newer than v2 — preserving unknown slots"),
                   prefix + QStringLiteral("dropping 9020-char unclassifiable payload (cap 8192)") };
    }

    void decodesStoredBlob()
    {
        QFETCH(bool, isNull);
        QFETCH(QString, stored);
        QFETCH(TrainingPreferencesBlob, expected);
        QFETCH(QStringList, logLines);
        const auto& codec = trainingPreferencesBlobCodec();

        // Created before decoding, so that it catches the lines the decoder writes.
        LogCapture capture;
        const auto decoded
            = decodePrefBlob(codec, isNull ? std::optional<QString>() : std::optional<QString>(stored));
        QVERIFY2(decoded == expected, qPrintable(decoded.toText()));
        // The count rules out extra lines, and the loop below then looks for each expected text.
        QCOMPARE(capture.count(QStringLiteral("[PrefBlob:")), int(logLines.size()));
        for (const QString& line : logLines) {
            QVERIFY2(capture.contains(line), qPrintable(capture.lines().join(QLatin1Char('\n'))));
        }

        // What was preserved is written back and read again unchanged, quietly.
        capture.clear();
        // Encoding moves the preserved content into the raw slot of a version 2 envelope. That is
        // an ordinary read the second time, so even rows that logged at first, such as "not JSON",
        // must now stay silent.
        const QString encoded = encodePrefBlob(codec, decoded);
        const auto again = decodePrefBlob(codec, encoded);
        QVERIFY2(again == decoded, qPrintable(encoded));
        QCOMPARE(capture.count(QStringLiteral("[PrefBlob:")), 0);
    }

    // Callers holding a parsed value can pass it directly; the sorting by keys works as it does
    // for text.
    void decodesAnObjectAlreadyParsed()
    {
        const auto decoded
            = decodePrefBlob(trainingPreferencesBlobCodec(), object(R"({"followThroughDuration": 9})"));
        QVERIFY(decoded == blob({}, followThrough(9)));
    }

    void nonJsonBlobEncodesDefaultsAndRaw()
    {
        const auto& codec = trainingPreferencesBlobCodec();
        const Json encoded
            = tarvex::parseJson(encodePrefBlob(codec, decodePrefBlob(codec, QStringLiteral("garbage"))));
        // The training slot is empty, so its key is left out and not written as null. The extra
        // parentheses keep the commas inside the braces from splitting the macro arguments.
        QCOMPARE(keysOf(encoded), (QStringList { "v", "pro", "raw" }));
        QVERIFY(encoded["v"] == Json(2));
        QVERIFY(encoded["pro"] == TrainingPreferences {}.toJson());
        QVERIFY2(encoded["raw"] == (Json { { "_unparsed", "garbage" } }), qPrintable(jsonText(encoded)));
    }

    // Pins the order of the keys in the written text, at the top level and inside the nested
    // objects. Comparing Json values with single keys would not notice a reordered field.
    void encodesKeysInStoredOrder()
    {
        const auto& codec = trainingPreferencesBlobCodec();
        // The training slot is present but holds defaults. Presence decides whether it is written,
        // not a difference from the defaults, so its full key list can be checked below.
        const Json full = tarvex::parseJson(
            encodePrefBlob(codec, blob({}, TrainingAppTrainingPreferences {}, object(R"({"keep": true})"))));
        QCOMPARE(keysOf(full), (QStringList { "v", "pro", "training", "raw" }));
        QCOMPARE(keysOf(full["pro"]),
            (QStringList { "enableTimer", "enableSoundAlerts", "showDecimalScores", "autoAdvanceSeries",
                "shotsPerSeries", "enableGroupAnalysis", "showShotHistory", "enableVibration",
                "preparationTimeSeconds", "sightingTimeSeconds" }));
        QCOMPARE(keysOf(full["training"]),
            (QStringList { "followThroughDuration", "rhythmSettings", "staminaSettings", "savedPresets",
                "focusAlertEnabled", "focusAlertThreshold", "focusAlertMode", "focusAlertCooldownMs",
                "academyTour" }));
        QCOMPARE(keysOf(full["training"]["rhythmSettings"]),
            (QStringList { "restTime", "alertTime", "fireTime" }));
        QCOMPARE(keysOf(full["training"]["staminaSettings"]),
            (QStringList { "holdTime", "minHoldTime", "fireTime", "restTime", "alertTime", "maxHoldTime",
                "stepIncrement" }));
        QCOMPARE(
            keysOf(full["training"]["academyTour"]), (QStringList { "tourDismissed", "modeDetailsSeen" }));

        const auto& announcements = announcementPreferencesBlobCodec();
        // Has a training slot but no raw area, so the key list ends at "training".
        const Json spoken = tarvex::parseJson(encodePrefBlob(announcements,
            AnnouncementPreferencesBlob { {}, TrainingAppAnnouncementPreferences {}, std::nullopt }));
        QCOMPARE(keysOf(spoken), (QStringList { "v", "pro", "training" }));
        QCOMPARE(keysOf(spoken["pro"]),
            (QStringList { "enabled", "announceScore", "announceInnerTen", "announceSeriesComplete",
                "announceMatchPhase", "announceTimeWarnings", "volume", "voiceType", "speechRate" }));
        QCOMPARE(keysOf(spoken["training"]),
            (QStringList { "isEnabled", "announceScores", "announceClockPosition", "announceStages", "volume",
                "rate", "voicePreferences" }));
        QCOMPARE(keysOf(spoken["training"]["voicePreferences"]), (QStringList { "gender", "accent" }));
    }

    // A slot that is absent leaves no key behind, so the smallest envelope has "v" and "pro" and
    // nothing else.
    void defaultEnvelopeEncodesOnlyVersionAndPro()
    {
        const auto& codec = trainingPreferencesBlobCodec();
        const Json encoded = tarvex::parseJson(encodePrefBlob(codec, codec.defaultEnvelope()));
        QCOMPARE(keysOf(encoded), (QStringList { "v", "pro" }));
        // An empty raw area is not written either.
        const Json emptyRaw = tarvex::parseJson(encodePrefBlob(codec, blob({}, {}, Json::object())));
        QCOMPARE(keysOf(emptyRaw), (QStringList { "v", "pro" }));
    }

    void defaultAnnouncementBlobIsTheEncodedDefaultEnvelope()
    {
        // The text must match character for character, which fixes the key order, the lack of
        // blanks and the form of the numbers: 1.0, not 1.
        QCOMPARE(defaultAnnouncementPreferencesBlob(),
            QStringLiteral(
                R"({"v":2,"pro":{"enabled":true,"announceScore":true,"announceInnerTen":true,)"
                R"("announceSeriesComplete":true,"announceMatchPhase":true,"announceTimeWarnings":true,)"
                R"("volume":1.0,"voiceType":"neutral","speechRate":1.0}})"));
        LogCapture capture;
        const auto decoded
            = decodePrefBlob(announcementPreferencesBlobCodec(), defaultAnnouncementPreferencesBlob());
        QVERIFY(decoded == announcementPreferencesBlobCodec().defaultEnvelope());
        QCOMPARE(capture.count(QStringLiteral("[PrefBlob:")), 0);
    }

    void announcementShapesAreTold_data()
    {
        QTest::addColumn<QString>("stored");
        // True means that the stored pro values come through, enabled false and volume 0.4. False
        // means that the pro slot shows its defaults, enabled true and volume 1.0.
        QTest::addColumn<bool>("proKept");
        QTest::addColumn<bool>("hasTraining");
        QTest::addColumn<bool>("hasRaw");
        QTest::addColumn<QString>("logLine");

        // The two shapes share the volume key, so it cannot tell them apart: "enabled" marks pro,
        // "isEnabled" marks training, and volume alone ends up in the raw area.
        QTest::newRow("pro") << QStringLiteral(R"({"enabled": false, "volume": 0.4})") << true << false
                             << false << QString();
        QTest::newRow("training") << QStringLiteral(R"({"isEnabled": false, "volume": 0.4})") << false << true
                                  << false << QString();
        QTest::newRow("volume marks neither")
            << QStringLiteral(R"({"volume": 0.4})") << false << false << true
            << QStringLiteral("[PrefBlob:announcementPreferences] unrecognised blob shape (keys: volume) — "
                              "preserved raw");
    }

    void announcementShapesAreTold()
    {
        QFETCH(QString, stored);
        QFETCH(bool, proKept);
        QFETCH(bool, hasTraining);
        QFETCH(bool, hasRaw);
        QFETCH(QString, logLine);

        LogCapture capture;
        const auto decoded = decodePrefBlob(announcementPreferencesBlobCodec(), stored);
        // Each row with a switch stores false while the default is true, so a false here proves
        // that the value was read from the blob.
        QCOMPARE(decoded.pro.enabled, !proKept);
        QCOMPARE(decoded.pro.volume, proKept ? 0.4 : 1.0);
        QCOMPARE(decoded.training.has_value(), hasTraining);
        if (hasTraining) {
            QVERIFY(!decoded.training->isEnabled);
            QCOMPARE(decoded.training->volume, 0.4);
        }
        QCOMPARE(decoded.raw.has_value(), hasRaw);
        // An empty column asks for no blob log line at all, not for a line with empty text.
        if (logLine.isEmpty()) {
            QCOMPARE(capture.count(QStringLiteral("[PrefBlob:")), 0);
        } else {
            QVERIFY(capture.contains(logLine));
        }
    }

    // When the training decoder throws, the slot stays empty instead of taking a default, and the
    // unread value joins the entries already in raw under "_undecodedTraining". Here "keep" and
    // the failed {"level": "x"} end up side by side.
    void undecodableTrainingIsKeptBesideRaw()
    {
        LogCapture capture;
        const auto decoded = decodePrefBlob(strictCodec(),
            QStringLiteral(R"({"v": 2, "pro": {}, "training": {"level": "x"}, "raw": {"keep": 1}})"));
        QVERIFY(!decoded.training);
        QVERIFY2(*decoded.raw == object(R"({"keep": 1, "_undecodedTraining": {"level": "x"}})"),
            qPrintable(jsonText(*decoded.raw)));
        QVERIFY(capture.contains(
            QStringLiteral("[PrefBlob:strict] training slot failed to decode: level is not an integer")));
    }

    // The 9000-character level fails to decode and is merged into raw, which takes the merged
    // object past the cap of 8192. The cap drops that object as a whole, so the small "keep" entry
    // goes with it.
    void overlongMergeDropsTheRawEntriesToo()
    {
        Json stored = object(R"({"v": 2, "pro": {}, "raw": {"keep": 1}})");
        stored["training"] = Json { { "level", std::string(9000, 'y') } };
        LogCapture capture;
        const auto decoded = decodePrefBlob(strictCodec(), stored);
        QVERIFY(!decoded.raw);
        // The log text is checked in two parts because the exact length between them does not
        // matter to this test.
        QVERIFY(capture.contains(QStringLiteral("[PrefBlob:strict] dropping ")));
        QVERIFY(capture.contains(QStringLiteral("-char unclassifiable payload (cap 8192)")));
    }

    void capKeepsUpTo8192Characters()
    {
        Json atCap = Json::object();
        atCap["x"] = std::string(8192 - 8, 'z'); // {"x":""} is 8 characters
        LogCapture capture;
        // 8184 characters of padding plus 8 of frame give exactly 8192, which is still kept: the
        // limit is inclusive.
        QVERIFY(prefblob::capRawPayload(QStringLiteral("t"), atCap) == std::optional<Json>(atCap));
        atCap["x"] = std::string(8192 - 7, 'z');
        // One more character makes 8193, the length named in the log line, and the payload is
        // refused.
        QVERIFY(!prefblob::capRawPayload(QStringLiteral("t"), atCap));
        QVERIFY(capture.contains(
            QStringLiteral("[PrefBlob:t] dropping 8193-char unclassifiable payload (cap 8192)")));
        // An empty object holds nothing worth keeping, so it comes back as no payload.
        QVERIFY(!prefblob::capRawPayload(QStringLiteral("t"), Json::object()));
    }

    void copyCarriesTheRawArea()
    {
        const auto& codec = trainingPreferencesBlobCodec();
        const auto stored = decodePrefBlob(codec, QStringLiteral(R"({"mystery": 1})"));
        // Edits the training slot and passes no pro value. The unknown "mystery" entry must travel
        // along, otherwise saving an edit would erase content that this code cannot read.
        const auto edited = stored.copyWith(std::nullopt, followThrough(8));
        QCOMPARE(edited.training->followThroughDuration, 8);
        // The first half matters: two empty raw areas would compare equal and prove nothing.
        QVERIFY(stored.raw && edited.raw == stored.raw);
        const auto reread = decodePrefBlob(codec, encodePrefBlob(codec, edited));
        QVERIFY(reread == edited);
        QCOMPARE(trainingPreferencesOf(reread).followThroughDuration, 8);
    }

    // Walks through the four combinations of a stored envelope and separate pro preferences:
    // neither gives the default envelope, pro alone gets wrapped, a stored envelope alone comes
    // back unchanged, and with both the given pro preferences replace the stored slot while
    // training and raw stay.
    void resolvesThePlayersEnvelope()
    {
        const TrainingPreferences proDefault;
        // The types are spelled out because std::nullopt gives the compiler nothing to deduce them
        // from.
        const auto none = resolvePrefBlobEnvelope<TrainingPreferences, TrainingAppTrainingPreferences>(
            std::nullopt, std::nullopt, proDefault);
        QVERIFY(none == trainingPreferencesBlobCodec().defaultEnvelope());

        const auto fromPro = resolvePrefBlobEnvelope<TrainingPreferences, TrainingAppTrainingPreferences>(
            std::nullopt, timerOff(), proDefault);
        QVERIFY(fromPro == blob(timerOff()));

        const auto stored = blob({}, followThrough(5), object(R"({"keep": 1})"));
        QVERIFY(
            resolvePrefBlobEnvelope(std::optional(stored), std::optional<TrainingPreferences>(), proDefault)
            == stored);
        const auto replaced
            = resolvePrefBlobEnvelope(std::optional(stored), std::optional(timerOff()), proDefault);
        // timerOff() takes over the pro slot; the follow-through of 5 and the "keep" entry remain.
        QVERIFY(replaced == blob(timerOff(), followThrough(5), object(R"({"keep": 1})")));
    }

    void slotAccessorsFallBackToDefaults()
    {
        // An absent training slot reads as default preferences, so callers need not test the
        // optional first.
        QVERIFY(trainingPreferencesOf(trainingPreferencesBlobCodec().defaultEnvelope())
            == TrainingAppTrainingPreferences {});
        QVERIFY(announcementPreferencesOf(announcementPreferencesBlobCodec().defaultEnvelope())
            == TrainingAppAnnouncementPreferences {});
    }

    void textFormNamesEachPart()
    {
        // The text names three of the pro fields, shows an absent slot as null and prints the raw
        // area as compact JSON.
        QCOMPARE(blob(timerOff(), {}, object(R"({"k": 1})")).toText(),
            QStringLiteral("PrefBlobEnvelope(pro: TrainingPreferences(timer: false, sounds: true, decimal: "
                           "true), training: null, raw: {\"k\":1})"));
        QCOMPARE(AnnouncementPreferences {}.toText(),
            QStringLiteral("AnnouncementPreferences(enabled: true, score: true, inner10: true)"));
    }

private:
    // Replaced before each test and each table row, so no run sees what an earlier one left in the
    // test home.
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

TARVEX_TEST_GUILESS_MAIN(tst_PrefBlobEnvelope)
#include "tst_pref_blob_envelope.moc"
