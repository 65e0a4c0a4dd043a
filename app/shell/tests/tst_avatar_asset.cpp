/*
 * Checks how a picture path is chosen from an optional key and an id. A key made of av_ and two
 * digits from 00 to 31 names the picture directly. Other keys are passed over, and the number then
 * comes from the id: its fnv1aHash32 value modulo 32. The hash has its own test, and the path rows
 * reuse ids from it, so a wrong path beside correct hashes points to the key check or the
 * remainder.
 */
#include "shell/avatar_asset.h"
#include "shell/tests/optional_string_metatype.h"
#include "tests/support/test_home.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;

class tst_AvatarAsset : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hashMatchesReference_data();
    void hashMatchesReference();
    void pathForKeyAndId_data();
    void pathForKeyAndId();

private:
    tarvex::test::TestHome m_home;
};

// Values from an independent reference (Python, over the UTF-16 code units):
//   h = 2166136261; for u in units: h = ((h ^ u) * 16777619) & 0xFFFFFFFF
void tst_AvatarAsset::hashMatchesReference_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<quint32>("hash");
    // An empty id has no units to mix in, so the start value comes back unchanged.
    QTest::newRow("empty") << QString() << quint32(2166136261u);
    QTest::newRow("a") << QStringLiteral("a") << quint32(3826002220u);
    QTest::newRow("millisecond id") << QStringLiteral("1700000000000") << quint32(436048619u);
    QTest::newRow("text id") << QStringLiteral("player-42") << quint32(2937093745u);
    // The last letter is one UTF-16 unit but two UTF-8 bytes, so hashing bytes would fail here.
    // The character in the next row takes two units, so hashing whole characters would fail there.
    QTest::newRow("accented") << QStringLiteral("Zo\u00EB") << quint32(2030543767u);
    QTest::newRow("surrogate pair") << QString::fromUtf8("\xF0\x9F\x8E\xAF") << quint32(1244561212u);
}

void tst_AvatarAsset::hashMatchesReference()
{
    QFETCH(QString, id);
    QFETCH(quint32, hash);
    QCOMPARE(fnv1aHash32(id), hash);
}

void tst_AvatarAsset::pathForKeyAndId_data()
{
    QTest::addColumn<std::optional<QString>>("key");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("path");

    const std::optional<QString> none;
    // The empty id hashes to 2166136261, which leaves 5 when divided by 32, hence av_05. An empty
    // key and an absent one lead to the same path.
    QTest::newRow("no key, empty id")
        << std::optional<QString>(QString()) << QString() << QStringLiteral("assets/avatars/av_05.png");
    QTest::newRow("absent key, empty id") << none << QString() << QStringLiteral("assets/avatars/av_05.png");
    QTest::newRow("valid key") << std::optional<QString>(QStringLiteral("av_07"))
                               << QStringLiteral("player-42") << QStringLiteral("assets/avatars/av_07.png");
    QTest::newRow("first") << std::optional<QString>(QStringLiteral("av_00")) << QString()
                           << QStringLiteral("assets/avatars/av_00.png");
    QTest::newRow("last") << std::optional<QString>(QStringLiteral("av_31")) << QString()
                          << QStringLiteral("assets/avatars/av_31.png");
    // player-42 hashes to 17, 1700000000000 to 11, Zoë to 23.
    QTest::newRow("one digit") << std::optional<QString>(QStringLiteral("av_7"))
                               << QStringLiteral("player-42") << QStringLiteral("assets/avatars/av_17.png");
    QTest::newRow("beyond 31") << std::optional<QString>(QStringLiteral("av_32"))
                               << QStringLiteral("1700000000000")
                               << QStringLiteral("assets/avatars/av_11.png");
    QTest::newRow("other prefix") << std::optional<QString>(QStringLiteral("xx_07"))
                                  << QStringLiteral("Zo\u00EB") << QStringLiteral("assets/avatars/av_23.png");
    // A number parser such as toInt would accept +1 and lead to av_01, so both characters after
    // the prefix must be digits. The empty id then gives av_05.
    QTest::newRow("signed number") << std::optional<QString>(QStringLiteral("av_+1")) << QString()
                                   << QStringLiteral("assets/avatars/av_05.png");
    QTest::newRow("absent key") << none << QStringLiteral("player-42")
                                << QStringLiteral("assets/avatars/av_17.png");
}

void tst_AvatarAsset::pathForKeyAndId()
{
    QFETCH(std::optional<QString>, key);
    QFETCH(QString, id);
    QFETCH(QString, path);
    QCOMPARE(avatarAssetFor(key, id), path);
}

TARVEX_TEST_GUILESS_MAIN(tst_AvatarAsset)
#include "tst_avatar_asset.moc"
