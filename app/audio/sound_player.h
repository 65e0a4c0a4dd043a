#pragma once

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

namespace tarvex::audio
{

// One audio player: a source (a built-in sound or a file), a volume from 0 to
// 1, and a signal when a sound has played to its end.
class SoundPlayer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void setVolume(double volume) = 0;
    virtual void setSource(const QUrl& source) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Continues from where pause() left it.
    virtual void resume() = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    void completed();
};

using SoundPlayerFactory = std::function<std::unique_ptr<SoundPlayer>()>;

} // namespace tarvex::audio
