/*
 * Shows one of three pages under a fixed top bar: the choice of cut, a running render, or the
 * finished film. The page follows from the state members, so handlers change those first and then
 * call rebuild(). Creating a video starts the renderer, whose records come back through
 * takeRecord(); they refresh the progress page in place where possible and otherwise rebuild. A
 * finished film is also copied to Downloads in a coroutine that may outlast the screen, so
 * callbacks reach the screen through a QPointer.
 */
#include "reports/match_film/ui/match_video_screen.h"

#include "biometrics/painters/film_frame_painter.h"
#include "reports/match_film/match_film_store.h"
#include "reports/match_report/ui/report_share.h"
#include "shell/support_contact.h"
#include "shell/system_actions.h"
#include "shell/ui/navigator.h"

#include <QCoroTask>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarvex::reports
{

namespace
{

const QString kAmber = QStringLiteral("#FFB300");
// The cut cards appear on the options page in this order.
constexpr biometrics::FilmCut kCuts[]
    = { biometrics::FilmCut::share, biometrics::FilmCut::review, biometrics::FilmCut::full };

// The name becomes the object name, by which updateProgressInPlace() finds the progress text
// again. The label's own style overrides the screen's general QLabel rule.
QLabel* line(const QString& text, const QString& name, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

// The latest frame at the cut's aspect ratio on black. It takes the height the view leaves beside
// its texts and buttons, so that they stay inside the window; the frame is fitted into that space.
class PreviewFrame : public QWidget
{
public:
    PreviewFrame(std::optional<QImage> image, double aspect, QWidget* parent)
        : QWidget(parent)
        , m_image(std::move(image))
        , m_aspect(aspect)
    {
        setObjectName(QStringLiteral("film-preview-frame"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Below this height the surrounding scroll area scrolls instead of squeezing the frame
        // further.
        setMinimumHeight(120);
    }

    // Width over height is the aspect, so a 16:9 cut asks for 480 by 270.
    QSize sizeHint() const override { return QSize(480, int(480 / m_aspect)); }

    void setImage(std::optional<QImage> image)
    {
        m_image = std::move(image);
        // A repaint is enough: neither the size hint nor the frame's box depends on the image.
        update();
    }

    // Where the frame is drawn: the largest box of the aspect ratio inside the widget, centred.
    QRectF frameRect() const
    {
        // A box of aspect by 1 has the right shape and is scaled up to touch the widget's nearer
        // limit. For 16:9 in a 640 by 400 widget that gives 640 by 360, drawn 20 pixels from the
        // top.
        const QSizeF fitted = QSizeF(m_aspect, 1.0).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRectF frame = frameRect();
        // Drawn even without an image, so the page shows a black frame until the first preview
        // arrives.
        painter.fillRect(frame, Qt::black);
        if (m_image) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // The image is fitted a second time, into the frame, because its proportions may
            // differ slightly from the cut's after scaling to whole pixels; any rest stays black.
            const QSizeF fitted = QSizeF(m_image->size()).scaled(frame.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(QPointF(frame.center().x() - fitted.width() / 2,
                                         frame.center().y() - fitted.height() / 2),
                                  fitted),
                *m_image);
        }
    }

private:
    std::optional<QImage> m_image;
    double m_aspect;
};

} // namespace

// Builds the top bar once and leaves m_body for the changing page, so m_body must exist before
// rebuild() is called. The encoder comes in by reference, without a share in its ownership.
MatchVideoScreen::MatchVideoScreen(std::shared_ptr<const biometrics::FilmData> film, QDate date,
    FrameEncoderClient& encoder, std::shared_ptr<shell::SystemActions> actions, QWidget* parent)
    : QWidget(parent)
    , m_film(std::move(film))
    , m_date(date)
    , m_encoder(encoder)
    , m_actions(shell::orDesktopSystemActions(std::move(actions)))
{
    setObjectName(QStringLiteral("matchVideoScreen"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#matchVideoScreen { background: #121212; } QLabel { color: white; }"));
    auto* page = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* back = new QToolButton(this);
    back->setObjectName(QStringLiteral("matchVideoBack"));
    back->setText(QStringLiteral("‹"));
    connect(back, &QToolButton::clicked, this, [this] {
        if (shell::Navigator* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
    });
    bar->addWidget(back);
    bar->addWidget(line(QStringLiteral("Match video"), QStringLiteral("matchVideoTitle"),
                       QStringLiteral("color: white; font-weight: bold; font-size: 20px;"), this),
        1);
    page->addLayout(bar);
    m_body = new QVBoxLayout;
    page->addLayout(m_body, 1);
    rebuild();
}

MatchVideoScreen::~MatchVideoScreen()
{
    // The render keeps its own state: it notices its listener is gone and tells the host to drop the file.
    if (m_renderer) {
        m_renderer->cancel();
    }
}

// Minutes are not split into hours and seconds are padded to two digits: 125 gives 2:05 and 3725
// gives 62:05.
QString MatchVideoScreen::minutesAndSeconds(qint64 seconds)
{
    return QString::number(seconds / 60) + QLatin1Char(':')
        + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Estimates the length from the shot count plus five fixed seconds, not from a rendered file. At 2
// seconds per shot, 60 shots would give 125 seconds, shown as 2:05.
QString MatchVideoScreen::filmLength(int shots, biometrics::FilmCut cut)
{
    return minutesAndSeconds(std::llround(shots * biometrics::filmCutSecondsPerShot(cut) + 5));
}

// Guards the render twice: the options page disables its button by this, and createVideo() returns
// early on it.
bool MatchVideoScreen::supported() const
{
    return m_film->event == training::EventType::airPistol10m
        || m_film->event == training::EventType::airRifle10m;
}

// Replaces the whole page with one chosen from the current state and emits changed(). The new
// scroll area starts at the top, which is why progress records try updateProgressInPlace() first.
void MatchVideoScreen::rebuild()
{
    if (m_view) {
        // Out of the screen at once, deleted once the click that may have called this has returned.
        m_view->hide();
        // Taking the parent away also removes the old page from m_body, so two pages never share
        // the layout.
        m_view->setParent(nullptr);
        m_view->deleteLater();
    }
    // The order matters: a running render wins over a finished film, and the options are what
    // remains. A failed or cancelled render therefore lands on the options, where m_error is shown
    // if set.
    QWidget* inner = m_rendering ? buildProgress() : m_outputPath ? buildDone() : buildOptions();
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the page, which the build methods create without a
    // parent.
    scroll->setWidget(inner);
    m_view = scroll;
    m_body->addWidget(scroll);
    Q_EMIT changed();
}

QWidget* MatchVideoScreen::buildOptions()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("film-options"));
    auto* column = new QVBoxLayout(view);
    const int shots = int(m_film->shots().size());
    column->addWidget(line(
        m_film->shooterName + QStringLiteral(" · ") + biometrics::FilmFramePainter::eventTitle(m_film->event),
        QStringLiteral("film-heading"), QStringLiteral("color: #B0B0B0; font-size: 15px;"), view));
    column->addWidget(line(QString::number(shots) + QStringLiteral(" shots · ")
            + QString::number(m_film->totalDecimalScore, 'f', 1),
        QStringLiteral("film-summary"), QStringLiteral("color: white; font-size: 28px; font-weight: bold;"),
        view));
    if (supported()) {
        for (const biometrics::FilmCut cut : kCuts) {
            auto* card = new QPushButton(view);
            card->setObjectName(QStringLiteral("film-cut-") + biometrics::filmCutName(cut));
            card->setCheckable(true);
            // The checked state comes from m_cut on each build. Clicking the card already chosen
            // would uncheck it, but the rebuild checks it again.
            card->setChecked(cut == m_cut);
            card->setProperty("length", filmLength(shots, cut));
            card->setText(biometrics::filmCutLabel(cut) + QStringLiteral("  ") + filmLength(shots, cut)
                + QLatin1Char('\n') + biometrics::filmCutSubtitle(cut));
            card->setStyleSheet(QStringLiteral(
                "QPushButton { color: white; text-align: left; padding: 12px; border-radius: 10px;"
                " border: 1px solid #3A3A3A; background: #1E1E1E; }"
                "QPushButton:checked { color: %1; border: 2px solid %1; }")
                                    .arg(kAmber));
            connect(card, &QPushButton::clicked, this, [this, cut] {
                m_cut = cut;
                rebuild();
            });
            column->addWidget(card);
        }
        if (!biometrics::hasBiometrics(*m_film)) {
            column->addWidget(line(QStringLiteral("Target and score only — connect Velorin for biometrics."),
                QStringLiteral("film-no-biometrics"), QStringLiteral("color: #9E9E9E;"), view));
        }
    } else {
        column->addWidget(
            line(QStringLiteral(
                     "Match videos are not supported for this event yet — only air pistol and air rifle."),
                QStringLiteral("film-unsupported"), QStringLiteral("color: %1;").arg(kAmber), view));
    }
    column->addStretch(1);
    // The error stays through rebuilds, for instance after choosing another cut, until
    // createVideo() clears it.
    if (m_error) {
        column->addWidget(line(QStringLiteral("Render failed: ") + *m_error, QStringLiteral("film-error"),
            QStringLiteral("color: %1;").arg(kAmber), view));
    }
    auto* generate
        = new QPushButton(m_error ? QStringLiteral("Try again") : QStringLiteral("Create video"), view);
    generate->setObjectName(QStringLiteral("film-generate"));
    generate->setEnabled(supported());
    connect(generate, &QPushButton::clicked, this, &MatchVideoScreen::createVideo);
    column->addWidget(generate);
    return view;
}

QWidget* MatchVideoScreen::buildPreview(QWidget* parent)
{
    // The cast keeps the fraction: as whole numbers 1920 / 1080 would give 1 instead of about
    // 1.78.
    const double aspect = double(biometrics::filmCutWidth(m_cut)) / biometrics::filmCutHeight(m_cut);
    return new PreviewFrame(m_preview, aspect, parent);
}

QString MatchVideoScreen::progressText() const
{
    if (!m_progress) {
        return QStringLiteral("Starting…");
    }
    QString text = QStringLiteral("Frame %1 of %2").arg(m_progress->frame).arg(m_progress->total);
    if (m_progress->timeLeft) {
        // The cast to seconds drops the fraction, so 125.9 seconds left reads 2:05.
        const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(*m_progress->timeLeft).count();
        text += QStringLiteral(" · about ") + minutesAndSeconds(seconds) + QStringLiteral(" left");
    }
    return text;
}

// The object names of the view, frame, bar and text are what updateProgressInPlace() searches for.
// Renaming one makes each record rebuild the page and lose the scroll position.
QWidget* MatchVideoScreen::buildProgress()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("film-progress"));
    auto* column = new QVBoxLayout(view);
    column->addWidget(buildPreview(view), 1);
    auto* bar = new QProgressBar(view);
    bar->setObjectName(QStringLiteral("film-progress-bar"));
    bar->setRange(0, 1000);
    bar->setTextVisible(false);
    const int total = m_progress ? m_progress->total : 0;
    // The bar counts in thousandths: frame 450 of 1800 gives 250. A total of zero covers both a
    // missing record and an unknown length, and avoids the division.
    bar->setValue(total > 0 ? int(1000.0 * m_progress->frame / total) : 0);
    column->addWidget(bar);
    column->addWidget(
        line(progressText(), QStringLiteral("film-progress-text"), QStringLiteral("color: white;"), view));
    column->addWidget(line(
        QStringLiteral("Converting your match. This takes a few minutes and depends on your device — you can "
                       "leave this open."),
        QStringLiteral("film-patience"), QStringLiteral("color: #9E9E9E;"), view));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), view);
    cancel->setObjectName(QStringLiteral("film-cancel"));
    connect(cancel, &QPushButton::clicked, this, &MatchVideoScreen::cancelRender);
    column->addWidget(cancel);
    return view;
}

// Returns false when the progress page is not the one shown, when a part of it is not found, or
// when the render has just ended; the caller then rebuilds. On success it emits changed() itself,
// as rebuild() does.
bool MatchVideoScreen::updateProgressInPlace()
{
    // A record of a running render changes the frame, the bar and the count only: the view stays, and
    // with it where the user has scrolled it to.
    auto* scroll = qobject_cast<QScrollArea*>(m_view);
    QWidget* view = scroll ? scroll->widget() : nullptr;
    if (!m_rendering || view == nullptr || view->objectName() != QStringLiteral("film-progress")) {
        return false;
    }
    auto* frame = view->findChild<QWidget*>(QStringLiteral("film-preview-frame"));
    auto* bar = view->findChild<QProgressBar*>(QStringLiteral("film-progress-bar"));
    auto* text = view->findChild<QLabel*>(QStringLiteral("film-progress-text"));
    if (frame == nullptr || bar == nullptr || text == nullptr) {
        return false;
    }
    // PreviewFrame declares no Q_OBJECT, so it is looked up as a QWidget and cast by its name.
    // That name must stay reserved for PreviewFrame.
    static_cast<PreviewFrame*>(frame)->setImage(m_preview);
    const int total = m_progress ? m_progress->total : 0;
    bar->setValue(total > 0 ? int(1000.0 * m_progress->frame / total) : 0);
    text->setText(progressText());
    Q_EMIT changed();
    return true;
}

QWidget* MatchVideoScreen::buildDone()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("film-done"));
    auto* column = new QVBoxLayout(view);
    column->addWidget(buildPreview(view), 1);
    // Bytes to units of 1024 * 1024: 26214400 bytes read 25.0. A file that no longer exists has
    // size 0 and reads 0.0.
    const double megabytes = double(QFileInfo(*m_outputPath).size()) / 1048576.0;
    column->addWidget(
        line(QStringList { biometrics::filmCutLabel(m_cut), filmLength(int(m_film->shots().size()), m_cut),
                 QString::number(megabytes, 'f', 1) }
                    .join(QStringLiteral(" · "))
                + QStringLiteral(" MB"),
            QStringLiteral("film-done-summary"), QStringLiteral("color: white; font-size: 18px;"), view));
    // While the copy to Downloads is still running neither value is set and no line appears;
    // startCopy() rebuilds this page when it ends.
    if (m_saveNote) {
        column->addWidget(line(
            *m_saveNote, QStringLiteral("film-save-note"), QStringLiteral("color: %1;").arg(kAmber), view));
    } else if (m_savedPath) {
        column->addWidget(line(QStringLiteral("Saved to ") + *m_savedPath, QStringLiteral("film-saved-path"),
            QStringLiteral("color: #9E9E9E;"), view));
    }
    auto* buttons = new QHBoxLayout;
    if (m_savedPath) {
        auto* reveal = new QPushButton(QStringLiteral("Open Folder"), view);
        reveal->setObjectName(QStringLiteral("film-reveal"));
        connect(reveal, &QPushButton::clicked, this, [this] {
            // Read again at the click, because the member may have changed since the button was
            // built.
            if (m_savedPath) {
                m_actions->revealFile(*m_savedPath);
            }
        });
        buttons->addWidget(reveal);
    }
    auto* shareButton = new QPushButton(QStringLiteral("Share"), view);
    shareButton->setObjectName(QStringLiteral("film-share"));
    connect(shareButton, &QPushButton::clicked, this, &MatchVideoScreen::share);
    buttons->addWidget(shareButton);
    column->addLayout(buttons);
    auto* another = new QPushButton(QStringLiteral("Make another"), view);
    another->setObjectName(QStringLiteral("film-make-another"));
    another->setFlat(true);
    // Clearing m_outputPath is what leads rebuild() back to the options; the other two belong to
    // the old film's copy. The chosen cut is kept.
    connect(another, &QPushButton::clicked, this, [this] {
        m_outputPath.reset();
        m_savedPath.reset();
        m_saveNote.reset();
        rebuild();
    });
    column->addWidget(another);
    return view;
}

// Clears the last run's results, settles the output path, then starts the render and shows the
// progress page. A failure to get a path ends here with the error on the options page.
void MatchVideoScreen::createVideo()
{
    if (!supported()) {
        return;
    }
    m_error.reset();
    m_outputPath.reset();
    m_progress.reset();
    m_preview.reset();
    QString path;
    try {
        path = matchFilmPath(
            m_cut, biometrics::FilmFramePainter::eventTitle(m_film->event), m_film->shooterName, m_date);
    } catch (const std::exception& error) {
        // Nothing reaches the host when there is no folder to write into.
        m_error = QStringLiteral("Bad state: ") + QString::fromUtf8(error.what());
        rebuild();
        return;
    }
    // Made at the first render and reused by later ones, so a screen that never renders has none
    // to cancel.
    if (!m_renderer) {
        m_renderer
            = std::make_unique<MatchFilmRenderer>(m_encoder, shell::SupportContact::fromBuild().website);
    }
    // Set before the render starts, since a QCoro task runs at once up to its first wait. A record
    // that came that early would find the right state, and a failure could clear the flag again.
    m_rendering = true;
    // A new listener for each render destroys the previous one, so an earlier render finds its
    // listener gone.
    m_listener = std::make_unique<QObject>();
    QPointer<MatchVideoScreen> self(this);
    QCoro::connect(m_renderer->renderMatchFilm(m_cut, m_film, path, m_listener.get(),
                       [self](const FilmProgress& record) {
                           if (self) {
                               self->takeRecord(record);
                           }
                       }),
        this, [] {});
    rebuild();
}

// Returns to the options at once, without waiting for the renderer to finish stopping.
void MatchVideoScreen::cancelRender()
{
    if (m_renderer) {
        m_renderer->cancel();
    }
    m_rendering = false;
    rebuild();
}

// Stores the record, then picks the view. An output path or an error ends the render by clearing
// m_rendering, which makes updateProgressInPlace() refuse and rebuild() show the done or options
// page.
void MatchVideoScreen::takeRecord(const FilmProgress& record)
{
    m_progress = record;
    if (record.preview) {
        // A record without a preview leaves the last one in place. The image is shrunk to fit 640
        // by 360 with its shape kept, so a 1080 by 1920 frame becomes about 202 by 360.
        m_preview = record.preview->scaled(640, 360, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (record.outputPath) {
        m_outputPath = record.outputPath;
        m_rendering = false;
        MatchFilmStore::pruneMatchFilms();
        startCopy(*record.outputPath);
    } else if (record.error) {
        m_error = record.error;
        m_rendering = false;
    }
    if (!updateProgressInPlace()) {
        rebuild();
    }
}

void MatchVideoScreen::startCopy(QString film)
{
    QPointer<MatchVideoScreen> self(this);
    QCoro::connect(
        [](QString source, QPointer<MatchVideoScreen> screen) -> QCoro::Task<void> {
            try {
                const QString copy = co_await copyFilmToDownloads(source);
                // The screen may have been closed during the copy; the copy itself still
                // completes.
                if (screen) {
                    screen->m_savedPath = copy;
                }
            } catch (const std::exception& error) {
                if (screen) {
                    screen->m_saveNote
                        = QStringLiteral("Could not save to Downloads: ") + QString::fromUtf8(error.what());
                }
            }
            // The outcome is shown on the done page only. After "Make another" m_outputPath is
            // empty, so the page the user has moved on to is not rebuilt.
            if (screen && screen->m_outputPath) {
                screen->rebuild();
            }
        }(std::move(film), self),
        this, [] {});
}

void MatchVideoScreen::share()
{
    // Prefers the copy in Downloads and falls back to the rendered file while the copy is running
    // or if it failed.
    const std::optional<QString> file = m_savedPath ? m_savedPath : m_outputPath;
    if (!file) {
        return;
    }
    try {
        match_report::shareFiles(m_actions, { *file }, QString(), QString(), match_report::shareOriginRect(this), this);
    } catch (const std::exception&) {
        // The share result is not used.
    }
}

} // namespace tarvex::reports

#include "moc_match_video_screen.cpp"
