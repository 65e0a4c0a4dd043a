/*
 * Converts player photos between image files and Base64 text. Encoding shrinks a picture and
 * returns it as JPEG text, while decoding writes the bytes unchanged to a new file and then clears
 * out the player's older ones. Both report failure as an empty result, so callers need no
 * exception handling for a bad photo.
 */
#include "players/player_photo_codec.h"

#include "platform/bounded_read.h"
#include "platform/debug_log.h"
#include "platform/paths.h"
#include "players/player_file_names.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

namespace tarvex::players
{

namespace
{

constexpr char kPhotoCodecTag[] = "photo_codec";
constexpr int kLongestSide = 512;
// A camera's photo is a few MB; the bound keeps a picked file of any size from being read whole.
constexpr qint64 kPhotoFileMaxBytes = qint64(32) << 20;
constexpr int kJpegQuality = 80;

} // namespace

QString playerPhotosDirectory()
{
    // Empty when there is no documents folder; a caller must test for that before appending a file
    // name, or the path would start at the root.
    const QString documents = Paths::applicationDocuments();
    return documents.isEmpty() ? QString() : documents + QStringLiteral("/player_photos");
}

std::optional<QString> encodePlayerPhoto(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        debugPrint(QStringLiteral("photo_codec: encode failed for ") + path + QStringLiteral(": ")
            + file.errorString());
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = readAtMost(file, kPhotoFileMaxBytes);
    if (!bytes) {
        // The shift turns the byte limit back into megabytes for the message: 33554432 >> 20 is
        // 32.
        debugPrint(QStringLiteral("photo_codec: encode failed for ") + path + QStringLiteral(": larger than %1 MB")
                       .arg(kPhotoFileMaxBytes >> 20));
        return std::nullopt;
    }
    QImage image;
    if (!image.loadFromData(*bytes) || image.isNull()) {
        return std::nullopt;
    }
    // The longer side becomes 512 and the other follows in proportion: 4000 x 3000 gives 512 x
    // 384. Smaller pictures are not enlarged.
    if (image.width() > kLongestSide || image.height() > kLongestSide) {
        image = image.width() < image.height() ? image.scaledToHeight(kLongestSide, Qt::SmoothTransformation)
                                               : image.scaledToWidth(kLongestSide, Qt::SmoothTransformation);
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", kJpegQuality)) {
        return std::nullopt;
    }
    return QString::fromLatin1(jpeg.toBase64());
}

std::optional<QString> decodePlayerPhoto(const QString& base64, const QString& playerId)
{
    // Decoding is strict: by default Qt skips characters outside the alphabet, which would turn
    // damaged text into a damaged file.
    const auto decoded
        = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QString folder = playerPhotosDirectory();
    QString reason;
    if (!decoded || decoded.decoded.isEmpty()) {
        reason = QStringLiteral("not Base64 text");
    } else if (folder.isEmpty() || !QDir().mkpath(folder)) {
        reason = QStringLiteral("no photos folder");
    }
    // The time in the name gives a new photo its own path, so the earlier file is not overwritten
    // while the new one is being written.
    const QString name = storedPhotoPrefix(playerId) + QString::number(QDateTime::currentMSecsSinceEpoch())
        + QStringLiteral(".jpg");
    const QString target = folder + QLatin1Char('/') + name;
    if (reason.isEmpty()) {
        QSaveFile out(target);
        // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
        // leaves no partial photo at the target.
        if (!out.open(QIODevice::WriteOnly) || out.write(decoded.decoded) != decoded.decoded.size()
            || !out.commit()) {
            reason = out.errorString();
        }
    }
    if (!reason.isEmpty()) {
        debugLog(kPhotoCodecTag,
            QStringLiteral("photo_codec: save failed for player ") + playerId + QStringLiteral(": ")
                + reason);
        return std::nullopt;
    }
    // Reached only after the commit, so a failed save keeps the earlier photo. The new file
    // matches the pattern too and has to be skipped by name.
    const QDir dir(folder);
    for (const QString& other :
        dir.entryList({ storedPhotoPrefix(playerId) + QLatin1Char('*') }, QDir::Files)) {
        if (other != name) {
            QFile::remove(dir.filePath(other));
        }
    }
    return target;
}

} // namespace tarvex::players
