#pragma once

#include <QString>
#include <QUrl>

namespace tarvex::audio
{

// The sounds compiled into the application, addressed by their path under
// the assets folder ("sounds/shots/ap_shot_v1.wav").
class BuiltInSounds
{
public:
    BuiltInSounds() = delete;

    static QUrl url(const QString& assetPath);
    static bool exists(const QString& assetPath);
    static QString resourcePath(const QString& assetPath);
};

} // namespace tarvex::audio
