#pragma once

#include "biometrics/analysis/film_timeline.h"
#include "biometrics/data/film_biometrics.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarvex::reports
{

class FrameEncoderClient;

// One report of a running render; the last one carries the film's path or the error.
struct FilmProgress {
    int frame = 0;
    int total = 0;
    std::optional<QImage> preview;
    std::optional<std::chrono::microseconds> timeLeft;
    std::optional<QString> outputPath;
    // The text shown for a cancelled or failed render ("Bad state: Cancelled", "start_failed: …").
    std::optional<QString> error;

    bool isFinal() const { return outputPath.has_value() || error.has_value(); }
};

using FilmProgressListener = std::function<void(const FilmProgress& record)>;

// One frame of the film at the cut's size, opaque, its rows red-green-blue-alpha as the host takes them.
QImage renderFilmFrame(const std::shared_ptr<const biometrics::FilmData>& film,
    const biometrics::FrameSpec& frame, biometrics::FilmCut cut, const QString& webAddress = {});

// Paints a film frame by frame and feeds the host's writer. Each render keeps its own state, so it
// outlives a closed screen long enough to tell the host to drop the unfinished file; a render started
// while an earlier one is still ending waits for that end before it starts the writer.
class MatchFilmRenderer
{
public:
    explicit MatchFilmRenderer(FrameEncoderClient& encoder, QString webAddress = {});

    // Records reach onRecord only while listener lives; when it is gone the render cancels at the
    // next frame. The task ends after the final record.
    QCoro::Task<void> renderMatchFilm(biometrics::FilmCut cut,
        std::shared_ptr<const biometrics::FilmData> film, QString outputPath, QPointer<QObject> listener,
        FilmProgressListener onRecord);
    // The latest render stops before its next frame.
    void cancel();

private:
    struct Render;

    FrameEncoderClient& m_encoder;
    QString m_webAddress;
    std::shared_ptr<Render> m_latest;
};

} // namespace tarvex::reports
