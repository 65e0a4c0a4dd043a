/*
 * Describes a held 0.0 in text lines, shows them above two buttons in a modal overlay and returns
 * the choice through a coroutine. askZeroReview opens the overlay and suspends; a button in
 * ZeroReviewDialog closes it with the decision as an integer, which the resumed coroutine turns
 * back into the enum. A close without a value comes back as no decision.
 */
#include "solo/views/zero_review_dialog.h"

#include "shell/ui/modal_overlay.h"
#include "solo/views/panel_style.h"
#include "solo/views/solo_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::solo
{

QStringList zeroReviewDetailLines(const ZeroReviewRequest& request)
{
    QStringList lines;
    lines << QStringLiteral("Shot %1 (%2)")
                 .arg(request.shotNumber)
                 .arg(request.isSighting ? QStringLiteral("sighting") : QStringLiteral("match"));
    lines << QStringLiteral("Position: x %1 mm, y %2 mm")
                 .arg(request.shot.x, 0, 'f', 1)
                 .arg(request.shot.y, 0, 'f', 1);
    QStringList sensors;
    // A missing reading adds no entry, so N at 120 and S at 95 alone give "Sensors: N 120, S 95";
    // with none at all the line is left out.
    const auto sensor = [&sensors](const char* name, const std::optional<qint64>& value) {
        if (value) {
            sensors << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(*value);
        }
    };
    sensor("N", request.sensorN);
    sensor("E", request.sensorE);
    sensor("S", request.sensorS);
    sensor("W", request.sensorW);
    if (!sensors.isEmpty()) {
        lines << QStringLiteral("Sensors: ") + sensors.join(QStringLiteral(", "));
    }
    if (request.temperature) {
        lines << QStringLiteral("Temperature: %1 \u00B0C").arg(*request.temperature, 0, 'f', 1);
    }
    // The timings are shown only together with a paper mode, and the step part needs both of its
    // values: "Birch" with step 3 and count 2 gives "Paper: Birch, step 3 × 2".
    if (request.paperMode) {
        QString paper = QStringLiteral("Paper: ") + *request.paperMode;
        if (request.paperTimeMs) {
            paper += QStringLiteral(", %1 ms").arg(*request.paperTimeMs);
        }
        if (request.stepTime && request.stepCount) {
            paper += QStringLiteral(", step %1 \u00D7 %2").arg(*request.stepTime).arg(*request.stepCount);
        }
        lines << paper;
    }
    return lines;
}

ZeroReviewDialog::ZeroReviewDialog(
    shell::ModalOverlay* overlay, const ZeroReviewRequest& request, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("zeroReviewContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 12);
    column->setSpacing(8);
    column->addWidget(styledLabel(
        QStringLiteral("Zero Score Review"), 18, 700, Qt::white, this, QStringLiteral("zeroReviewTitle")));
    auto* details = styledLabel(zeroReviewDetailLines(request).join(QLatin1Char('\n')), 14, 400,
        QColor(0xE5, 0xE7, 0xEB), this, QStringLiteral("zeroReviewDetails"));
    column->addWidget(details);
    auto* question = styledLabel(QStringLiteral("Was this 0.0 a real miss? Check earthing & paper setting."),
        14, 600, soloColours::amber, this, QStringLiteral("zeroReviewQuestion"));
    question->setWordWrap(true);
    column->addWidget(question);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* reshoot = dialogAction(QStringLiteral("Reshoot"), QStringLiteral("zeroReviewReshoot"), false, this);
    auto* accept = dialogAction(QStringLiteral("Accept 0.0"), QStringLiteral("zeroReviewAccept"), true, this);
    actions->addWidget(reshoot);
    actions->addWidget(accept);
    column->addLayout(actions);

    // The lambdas copy this QPointer, so a click that comes after the overlay has been destroyed
    // does nothing instead of using a dead pointer.
    QPointer<shell::ModalOverlay> open(overlay);
    connect(reshoot, &QPushButton::clicked, this, [open] {
        if (open) {
            open->close(static_cast<int>(ZeroReviewDecision::reshoot));
        }
    });
    connect(accept, &QPushButton::clicked, this, [open] {
        if (open) {
            open->close(static_cast<int>(ZeroReviewDecision::acceptZero));
        }
    });
}

// The request is taken by value because a coroutine keeps its parameters across suspension, while
// a reference could outlive the caller's object. The builder lambda may then refer to it, and the
// dialog reads it only while being constructed.
QCoro::Task<std::optional<ZeroReviewDecision>> askZeroReview(QWidget* context, ZeroReviewRequest request)
{
    if (context == nullptr) {
        co_return std::nullopt;
    }
    // A stray tap must not decide; Escape dismisses, which the review takes as accepting.
    QPointer<shell::ModalOverlay> overlay = openSoloDialog(
        context, [&request](shell::ModalOverlay* open) { return new ZeroReviewDialog(open, request); },
        QStringLiteral("zeroReviewDialog"), false);
    const std::optional<QVariant> value = co_await overlay->result();
    if (!value) {
        co_return std::nullopt;
    }
    // The integer must match what the buttons pass to close. A value other than reshoot counts as
    // accepting the zero.
    co_return value->toInt() == static_cast<int>(ZeroReviewDecision::reshoot)
        ? ZeroReviewDecision::reshoot
        : ZeroReviewDecision::acceptZero;
}

} // namespace tarvex::solo
