/*
 * Checks the round player picture: that the built-in pictures load, which picture a player ends up
 * with, and how the crop is painted. init() gives each test run, data rows included, a fresh
 * TestHome, and the photos are written under it. pictureSource() goes through playerAvatar() with
 * a Player, while cropIsRoundAndSmooth() builds a PlayerAvatar directly and reads the pixels of
 * render().
 */
#include "players/player.h"
#include "shell/avatar_asset.h"
#include "shell/bundled_pictures.h"
#include "shell/ui/door_illustration.h"
#include "players/ui/player_avatar.h"
#include "tests/support/test_home.h"

#include <QFile>
#include <QImage>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;
using namespace tarvex::players::ui;

class tst_PlayerAvatar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void everyBuiltInPictureIsThere();
    void pictureSource_data();
    void pictureSource();
    void cropIsRoundAndSmooth();

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

void tst_PlayerAvatar::everyBuiltInPictureIsThere()
{
    for (int i = 0; i < kBuiltInAvatarCount; ++i) {
        const QString key = QStringLiteral("av_%1").arg(i, 2, 10, QLatin1Char('0'));
        const QImage image(bundledPicturePath(avatarAssetFor(key, QString())));
        // The null check comes first because a null image is 0 by 0 and would pass as square.
        QVERIFY2(!image.isNull(), qPrintable(key));
        QCOMPARE(image.width(), image.height());
    }
    // The logo is opened by its raw resource path, not through bundledPicturePath(), so this call
    // has to come before it.
    ensureBundledPictures();
    QVERIFY(!QImage(QString::fromLatin1(DoorIllustration::kLogoResource)).isNull());
}

void tst_PlayerAvatar::pictureSource_data()
{
    QTest::addColumn<QString>("photo");
    QTest::addColumn<QString>("avatarKey");
    QTest::addColumn<bool>("showsPhoto");
    QTest::addColumn<QString>("source");
    QTest::newRow("readable photo") << QStringLiteral("photo.png") << QStringLiteral("av_03") << true
                                    << QStringLiteral("photo.png");
    QTest::newRow("unreadable photo") << QStringLiteral("broken.png") << QStringLiteral("av_03") << false
                                      << QStringLiteral(":/assets/avatars/av_03.png");
    // No key is set here, so av_17 holds for the id player-42 given in the test body; check this
    // row if that id changes.
    QTest::newRow("missing photo") << QStringLiteral("nowhere.png") << QString() << false
                                   << QStringLiteral(":/assets/avatars/av_17.png");
    QTest::newRow("no photo") << QString() << QStringLiteral("av_30") << false
                              << QStringLiteral(":/assets/avatars/av_30.png");
}

void tst_PlayerAvatar::pictureSource()
{
    QFETCH(QString, photo);
    QFETCH(QString, avatarKey);
    QFETCH(bool, showsPhoto);
    QFETCH(QString, source);

    QImage red(64, 40, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(m_home->filePath(QStringLiteral("photo.png"))));
    // This file exists but can't be decoded, which tells a check for readability from a mere check
    // that the file is there.
    QFile broken(m_home->filePath(QStringLiteral("broken.png")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    tarvex::players::Player player;
    player.id = QStringLiteral("player-42");
    // An empty column means "not set": the field keeps its default instead of getting an empty
    // string.
    if (!photo.isEmpty()) {
        player.photoPath = m_home->filePath(photo);
    }
    if (!avatarKey.isEmpty()) {
        player.avatarId = avatarKey;
    }
    std::unique_ptr<QWidget> view(playerAvatar(player, 48));
    auto* avatar = qobject_cast<PlayerAvatar*>(view.get());
    QVERIFY(avatar != nullptr);
    QCOMPARE(avatar->size(), QSize(48, 48));
    QCOMPARE(avatar->showsPhoto(), showsPhoto);
    QCOMPARE(avatar->sourcePath(), showsPhoto ? m_home->filePath(source) : source);
    QVERIFY(!avatar->render().isNull());
}

void tst_PlayerAvatar::cropIsRoundAndSmooth()
{
    QImage photo(120, 60, QImage::Format_ARGB32);
    photo.fill(Qt::blue);
    const QString path = m_home->filePath(QStringLiteral("wide.png"));
    QVERIFY(photo.save(path));
    PlayerAvatar avatar(path, std::nullopt, QStringLiteral("x"), 40);
    const QImage round = avatar.render();
    QCOMPARE(round.size(), QSize(40, 40));
    // The wide photo covers the whole circle; the corners stay clear.
    QCOMPARE(qAlpha(round.pixel(20, 20)), 255);
    QCOMPARE(qAlpha(round.pixel(1, 20)), 255);
    QCOMPARE(qAlpha(round.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(round.pixel(39, 39)), 0);
    // Somewhere along the edge a pixel is only partly covered.
    bool partial = false;
    // At row 6 the edge of a circle of radius 20 crosses near x = 5, well inside this range. A
    // hard-edged clip would give nothing but 0 and 255.
    for (int x = 0; x < 20 && !partial; ++x) {
        const int alpha = qAlpha(round.pixel(x, 6));
        partial = alpha > 0 && alpha < 255;
    }
    QVERIFY(partial);
}

TARVEX_TEST_MAIN(tst_PlayerAvatar)
#include "tst_player_avatar.moc"
