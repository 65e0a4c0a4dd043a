#include "audio/built_in_sounds.h"

#include <QFile>

// The resource file lives in a static library; the linker keeps it only when
// something calls its initialiser.
static void initBuiltInSoundResources()
{
    static const bool initialised = [] {
        Q_INIT_RESOURCE(sounds);
        return true;
    }();
    (void)initialised;
}

namespace tarvex::audio
{

QString BuiltInSounds::resourcePath(const QString& assetPath)
{
    initBuiltInSoundResources();
    return QStringLiteral(":/") + assetPath;
}

QUrl BuiltInSounds::url(const QString& assetPath)
{
    initBuiltInSoundResources();
    return QUrl(QStringLiteral("qrc:/") + assetPath);
}

bool BuiltInSounds::exists(const QString& assetPath)
{
    return QFile::exists(resourcePath(assetPath));
}

} // namespace tarvex::audio
