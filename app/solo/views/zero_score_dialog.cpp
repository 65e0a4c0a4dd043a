/*
 * Shows a 0.0 shot with its sensor and paper details and returns the shooter's decision.
 * zeroShotDetailsOf first turns the review request into display values; askZeroScore then builds
 * ZeroScoreDialog from such details inside an overlay and suspends until the overlay has a result.
 * A button press goes through answer, which lets only the first one close the overlay, with the
 * decision as an integer that the coroutine maps back to the enum.
 */
#include "solo/views/zero_score_dialog.h"

#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"
#include "solo/views/panel_style.h"
#include "solo/views/sensor_reading_tile.h"
#include "solo/views/shot_info_texts.h"
#include "solo/views/solo_dialog.h"
#include "training/zero_review_log.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::solo
{

namespace
{

const QColor kZeroAmber { 0xFF, 0xB3, 0x00 };
// Deep enough that the white words on it read: on #B26A00 white read at 4.2 : 1, its small note at 3.2.
const QColor kZeroDarkAmber { 0x8F, 0x55, 0x00 };
const QColor kZeroSightingBlue { 0x58, 0xA6, 0xFF };

// Narrows a 64-bit reading by clamping, so 3000000000 becomes 2147483647 instead of wrapping to a
// negative number. A missing reading stays missing and is not turned into 0.
std::optional<int> sensorReading(const std::optional<qint64>& value)
{
    if (!value) {
        return std::nullopt;
    }
    return static_cast<int>(std::clamp<qint64>(*value, INT_MIN, INT_MAX));
}

// Builds a button without text of its own and lays two labels inside it, because the title and
// note need different sizes and inks. The labels are named after the button, with "Title" and
// "Note" appended.
QPushButton* decisionButton(
    const QString& title, const QString& note, const QString& name, bool filled, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(56);
    auto* column = new QVBoxLayout(button);
    column->setContentsMargins(12, 6, 12, 6);
    column->setSpacing(0);
    auto* first = styledLabel(title, 15, 800, Qt::white, button, name + QStringLiteral("Title"));
    first->setAlignment(Qt::AlignCenter);
    // Without this a press on the words would land on the label and not on the button beneath; the
    // note needs it for the same reason.
    first->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The note is quieter than the title, but still reads on the button's face.
    const QColor face = filled ? kZeroDarkAmber : soloColours::background;
    // The unfilled button is transparent, so its note is matched to the background colour instead
    // of a face of its own.
    auto* second = styledLabel(note, 11, 400, shell::readableInkOn(QColor(255, 255, 255, 200), face), button,
        name + QStringLiteral("Note"));
    second->setAlignment(Qt::AlignCenter);
    second->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(first);
    column->addWidget(second);
    // A push button sizes itself by its own text, not by the layout inside it.
    button->setMinimumSize(column->sizeHint());
    button->setStyleSheet(
        QStringLiteral("QPushButton#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
            .arg(name, filled ? cssColour(kZeroDarkAmber) : QStringLiteral("transparent"),
                cssColour(filled ? kZeroDarkAmber : soloColours::muted)));
    return button;
}

// Swallows Escape: the decision cannot be left with the back action.
class ZeroScoreBackBlocker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type test must come first, since the cast to QKeyEvent is valid only for key events.
        // Other keys and events go on to the default handling.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Uses only the fields of the target's generation: step and count for a Birch, the time for an
// Alder. The other fields may hold anything without showing up in the text.
QString paperSettingText(const ZeroPaperSetting& paper)
{
    if (paper.secondGeneration) {
        return QStringLiteral("Birch \u00B7 ") + QString::number(paper.step) + QStringLiteral(" step / ")
            + QString::number(paper.count) + QStringLiteral(" count");
    }
    return QStringLiteral("Alder \u00B7 ") + QString::number(paper.paperTimeMs) + QStringLiteral(" ms");
}

ZeroShotDetails zeroShotDetailsOf(const ZeroReviewRequest& request)
{
    ZeroShotDetails details;
    details.shotNumber = request.shotNumber;
    details.sighting = request.isSighting;
    details.x = request.shot.x;
    // Only y passes through shownY, the conversion for display; x is taken as it is.
    details.y = shownY(request.shot.y);
    details.north = sensorReading(request.sensorN);
    details.east = sensorReading(request.sensorE);
    details.south = sensorReading(request.sensorS);
    details.west = sensorReading(request.sensorW);
    // Without a paper mode the whole setting stays empty, and the dialog shows a dash even if
    // timings are present.
    if (request.paperMode) {
        ZeroPaperSetting paper;
        // The match is exact and case-sensitive; any other mode string is treated as an Alder. A
        // missing number becomes 0, so a Birch with step 3 and no count reads "3 step / 0 count".
        paper.secondGeneration = *request.paperMode == QLatin1String("Birch");
        paper.paperTimeMs = request.paperTimeMs.value_or(0);
        paper.step = request.stepTime.value_or(0);
        paper.count = request.stepCount.value_or(0);
        details.paper = paper;
    }
    return details;
}

ZeroScoreDialog::ZeroScoreDialog(
    shell::ModalOverlay* overlay, const ZeroShotDetails& details, QWidget* parent)
    : QWidget(parent)
    , m_overlay(overlay)
{
    setObjectName(QStringLiteral("zeroScoreContent"));
    setMinimumWidth(380);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 14);
    column->setSpacing(10);

    auto* title = new QHBoxLayout;
    title->addWidget(
        signLabel(shell::KitIcon::warning, 22, kZeroAmber, this, QStringLiteral("zeroScoreSign")));
    title->addWidget(
        styledLabel(QStringLiteral("ZERO SCORE \u2014 Shot ") + QString::number(details.shotNumber), 18, 800,
            Qt::white, this, QStringLiteral("zeroScoreTitle")));
    if (details.sighting) {
        auto* tag = styledLabel(QStringLiteral("SIGHTING"), 10, 800, shell::readableTextOn(kZeroSightingBlue),
            this, QStringLiteral("zeroScoreSightingTag"));
        // setStyleSheet replaces the whole sheet, so the tag's box is appended to what the label
        // already carries; otherwise its text styling would be lost.
        tag->setStyleSheet(tag->styleSheet()
            + QStringLiteral(" background: %1; border-radius: 4px; padding: 2px 6px;")
                  .arg(cssColour(kZeroSightingBlue)));
        title->addWidget(tag);
    }
    title->addStretch();
    column->addLayout(title);

    // The details scroll while the title and the two decisions stay outside, so the buttons remain
    // in view when the height is short. The resizable body follows the area's width, which lets
    // the hint wrap.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(10);
    content->addWidget(styledLabel(QStringLiteral("Score: 0.0    x: ")
            + training::reviewCoordinateText(details.x) + QStringLiteral(" mm   y: ")
            + training::reviewCoordinateText(details.y) + QStringLiteral(" mm"),
        14, 700, Qt::white, body, QStringLiteral("zeroScorePosition")));
    auto* sensors = new QHBoxLayout;
    sensors->setSpacing(0);
    sensors->addWidget(new SensorReadingTile(QStringLiteral("N"), details.north, body));
    sensors->addWidget(new SensorReadingTile(QStringLiteral("E"), details.east, body));
    sensors->addWidget(new SensorReadingTile(QStringLiteral("S"), details.south, body));
    sensors->addWidget(new SensorReadingTile(QStringLiteral("W"), details.west, body));
    content->addLayout(sensors);
    const QColor paperInk(0xE5, 0xE7, 0xEB);
    auto* paper = new QHBoxLayout;
    paper->setSpacing(6);
    paper->addWidget(
        signLabel(shell::KitIcon::page, 16, paperInk, body, QStringLiteral("zeroScorePaperSign")));
    paper->addWidget(styledLabel(QStringLiteral("Paper: ")
            + (details.paper ? paperSettingText(*details.paper) : QStringLiteral("\u2014")),
        13, 500, paperInk, body, QStringLiteral("zeroScorePaper")));
    paper->addStretch();
    content->addLayout(paper);
    auto* hint
        = styledLabel(QStringLiteral("A 0.0 can be caused by a loose EARTHING connection or a wrong PAPER "
                                     "SETTING \u2014 check both before deciding."),
            12, 500, kZeroAmber, body, QStringLiteral("zeroScoreHint"));
    hint->setWordWrap(true);
    content->addWidget(hint);
    // The body gets its layout before it is handed over, as QScrollArea requires for the content
    // to show. The scroll area owns it from here on.
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    // Both buttons carry the same object names as those in ZeroReviewDialog, so a lookup by name
    // finds them in either dialog.
    auto* reshoot = decisionButton(QStringLiteral("RESHOOT"), QStringLiteral("discard this shot, fire again"),
        QStringLiteral("zeroReviewReshoot"), true, this);
    auto* accept = decisionButton(QStringLiteral("ACCEPT 0.0"),
        QStringLiteral("it was a real miss, record it"), QStringLiteral("zeroReviewAccept"), false, this);
    actions->addWidget(reshoot, 1);
    actions->addWidget(accept, 1);
    column->addLayout(actions);

    connect(reshoot, &QPushButton::clicked, this, [this] { answer(ZeroReviewDecision::reshoot); });
    connect(accept, &QPushButton::clicked, this, [this] { answer(ZeroReviewDecision::acceptZero); });
}

// The flag is set before the overlay closes, so a second press, even one arriving during the
// close, returns at once. An overlay that has already finished is not closed again, yet answered()
// still becomes true. m_overlay is a plain pointer, so the overlay must live as long as the
// buttons can be pressed.
void ZeroScoreDialog::answer(ZeroReviewDecision decision)
{
    if (m_answered) {
        return;
    }
    m_answered = true;
    if (m_overlay != nullptr && !m_overlay->isFinished()) {
        m_overlay->close(static_cast<int>(decision));
    }
}

// The details are taken by value so that they live in the coroutine across the suspension,
// whatever happens to the caller's object.
QCoro::Task<std::optional<ZeroReviewDecision>> askZeroScore(QWidget* context, ZeroShotDetails details)
{
    if (context == nullptr) {
        co_return std::nullopt;
    }
    // A stray tap outside must not decide; the back action cannot close it either.
    QPointer<shell::ModalOverlay> overlay = openSoloDialog(
        context, [&details](shell::ModalOverlay* open) { return new ZeroScoreDialog(open, details); },
        QStringLiteral("zeroReviewDialog"), false);
    if (!overlay) {
        co_return std::nullopt;
    }
    // The filter must be in place before the co_await, since nothing below it runs until the
    // overlay has a result. Being a child of the overlay, it is destroyed with it.
    overlay->installEventFilter(new ZeroScoreBackBlocker(overlay));
    const std::optional<QVariant> value = co_await overlay->result();
    if (!value) {
        co_return std::nullopt;
    }
    // Reverses the cast made in answer; a value other than reshoot counts as accepting the zero.
    co_return value->toInt() == static_cast<int>(ZeroReviewDecision::reshoot)
        ? ZeroReviewDecision::reshoot
        : ZeroReviewDecision::acceptZero;
}

} // namespace tarvex::solo

#include "moc_zero_score_dialog.cpp"
