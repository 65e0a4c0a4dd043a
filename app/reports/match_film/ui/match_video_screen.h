#pragma once

#include "biometrics/analysis/film_timeline.h"
#include "biometrics/data/film_biometrics.h"
#include "reports/match_film/match_film_renderer.h"

#include <QDate>
#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace tarvex::reports
{

class FrameEncoderClient;
} // namespace tarvex::reports

namespace tarvex::shell
{
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::reports
{

// Turns one session into a match film: the cuts with their lengths, the render with its preview,
// and the finished film copied to Downloads to share or show in its folder.
class MatchVideoScreen : public QWidget
{
    Q_OBJECT

public:
    // The share and "Open Folder" go to the actions (none: the desktop's own).
    MatchVideoScreen(std::shared_ptr<const biometrics::FilmData> film, QDate date, FrameEncoderClient& encoder,
        std::shared_ptr<shell::SystemActions> actions = nullptr, QWidget* parent = nullptr);
    ~MatchVideoScreen() override;

    biometrics::FilmCut cut() const { return m_cut; }
    const std::shared_ptr<const biometrics::FilmData>& film() const { return m_film; }
    bool isRendering() const { return m_rendering; }
    // The finished film in the films folder and its copy in Downloads.
    const std::optional<QString>& outputPath() const { return m_outputPath; }
    const std::optional<QString>& savedPath() const { return m_savedPath; }
    // The copy to Downloads has ended, saved or not.
    bool copyEnded() const { return m_savedPath || m_saveNote; }

    // "0:11": shots x seconds per shot + 5, rounded.
    static QString filmLength(int shots, biometrics::FilmCut cut);
    // "m:ss" of whole seconds.
    static QString minutesAndSeconds(qint64 seconds);

Q_SIGNALS:
    void changed();

private:
    void rebuild();
    QWidget* buildOptions();
    QWidget* buildProgress();
    QWidget* buildDone();
    QWidget* buildPreview(QWidget* parent);
    QString progressText() const;
    bool updateProgressInPlace();
    void createVideo();
    void cancelRender();
    void takeRecord(const FilmProgress& record);
    void startCopy(QString film);
    void share();
    bool supported() const;

    std::shared_ptr<const biometrics::FilmData> m_film;
    QDate m_date;
    FrameEncoderClient& m_encoder;
    std::shared_ptr<shell::SystemActions> m_actions;
    std::unique_ptr<MatchFilmRenderer> m_renderer;
    // Records of older renders are dropped: only the latest one's listener lives.
    std::unique_ptr<QObject> m_listener;
    biometrics::FilmCut m_cut = biometrics::FilmCut::share;
    bool m_rendering = false;
    std::optional<FilmProgress> m_progress;
    std::optional<QImage> m_preview;
    std::optional<QString> m_outputPath;
    std::optional<QString> m_savedPath;
    std::optional<QString> m_saveNote;
    std::optional<QString> m_error;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_view = nullptr;
};

} // namespace tarvex::reports
