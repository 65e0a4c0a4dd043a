/*
 * Builds the prompts of a running final and passes the officer's decisions to the session service.
 * Each static open() goes through one helper that creates the overlay, lets the dialog be built
 * with a pointer to it and then shows it. Decisions travel as direct calls on the service, never
 * as the overlay's result, which is empty throughout. The window review is the one dialog that
 * follows the service's signals: it redraws its rows when the pending review differs and closes
 * when there is none. Its correction and cross-fire prompts open as further overlays while it
 * stays open beneath.
 */
#include "range/finals_ui/finals_dialogs.h"

#include "shell/ui/button_text.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvex::range::finals_ui
{

namespace
{

// The overlay has to exist before its content, because the dialogs take the pointer in order to
// close it themselves. The content is set before open(). The factory runs once, inside this call,
// and is not kept, so callers may capture their arguments by reference.
shell::ModalOverlay* finalsOverlay(
    QWidget* context, const std::function<QWidget*(shell::ModalOverlay*)>& make)
{
    auto* overlay = new shell::ModalOverlay(context, shell::ModalOverlay::Kind::dialog);
    overlay->setBarrierDismissible(false);
    overlay->setContent(make(overlay));
    overlay->open();
    return overlay;
}

// Qt reads an ampersand in a button text as the mark of a shortcut key, and "CONFIRM & CONTINUE"
// holds one, hence the detour through literalButtonText. The object name lets the button be found
// from outside.
QPushButton* finalsButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(shell::literalButtonText(text), parent);
    button->setObjectName(name);
    return button;
}

// The row actions of the review are text buttons: the filled buttons' padding would push the
// shots line and the buttons themselves out of the dialog.
QPushButton* reviewRowButton(const QString& text, const QString& name, QWidget* parent)
{
    QPushButton* button = finalsButton(text, name, parent);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: #58A6FF; "
                                         "padding: 4px 6px; font-size: 14px; }"));
    return button;
}

// The kit's painted warning in the finals' orange as it reads on the dialog's dark face: the style's
// stock warning is its own colour picture, not the program's sign.
QLabel* warningSign(const QString& name, QWidget* parent)
{
    const int side = 24;
    auto* sign = new QLabel(parent);
    sign->setObjectName(name);
    sign->setPixmap(shell::kitIcon(shell::KitIcon::warning,
        shell::readableInkOn(QColor(0xFF, 0x98, 0x00), shell::palette::background), side)
                        .pixmap(side, side));
    return sign;
}

// A shot marked DNF shows the word and its value is ignored; any other is written with one
// decimal, so 10 reads "10.0".
QString shotValueText(bool dnf, double value)
{
    return dnf ? QStringLiteral("DNF") : QString::number(value, 'f', 1);
}

} // namespace

// --- time expired ---

TimeExpiredDialog::TimeExpiredDialog(finals::FinalsSessionService& service,
    const finals::ExpiryDecision& notice, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_service(&service)
    , m_overlay(overlay)
{
    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(warningSign(QStringLiteral("timeExpiredSign"), this));
    auto* title = new QLabel(QStringLiteral("TIME EXPIRED — ") + notice.label, this);
    title->setObjectName(QStringLiteral("timeExpiredTitle"));
    head->addWidget(title, 1);
    layout->addLayout(head);
    // Lanes 3 and 5 become "3, 5" in the sentence below.
    QStringList lanes;
    for (int lane : notice.lanes) {
        lanes.append(QString::number(lane));
    }
    auto* text = new QLabel(QStringLiteral("Lane(s) %1 have not fired all shots.\nTechnical issue → EXTEND. "
                                           "Otherwise CLOSE (those shots score 0.0 DNF).")
                                .arg(lanes.join(QStringLiteral(", "))),
        this);
    text->setObjectName(QStringLiteral("timeExpiredText"));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* field = new QHBoxLayout;
    field->addWidget(new QLabel(QStringLiteral("Extra seconds"), this));
    m_seconds = new QLineEdit(QString::number(notice.defaultSeconds), this);
    m_seconds->setObjectName(QStringLiteral("extraSeconds"));
    // The validator keeps letters and longer numbers out, but an empty field counts as unfinished
    // input and is allowed to stand, so the EXTEND handler still has to check what it reads.
    m_seconds->setValidator(new QIntValidator(0, 9999, m_seconds));
    field->addWidget(m_seconds, 1);
    field->addWidget(new QLabel(QStringLiteral("s"), this));
    layout->addLayout(field);
    auto* buttons = new QHBoxLayout;
    QPushButton* close
        = finalsButton(QStringLiteral("CLOSE WINDOW — DNF 0.0"), QStringLiteral("closeWithDnf"), this);
    QPushButton* extend = finalsButton(QStringLiteral("EXTEND"), QStringLiteral("extendWindow"), this);
    buttons->addWidget(close);
    buttons->addWidget(extend);
    layout->addLayout(buttons);
    // The service pointer is guarded and turns null when the service is destroyed; the overlay
    // then still closes, with nothing decided. Both handlers tell the service first and close
    // afterwards.
    connect(close, &QPushButton::clicked, this, [this] {
        if (m_service) {
            m_service->closeWindowWithDnf();
        }
        m_overlay->close(QVariant());
    });
    connect(extend, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const int typed = m_seconds->text().trimmed().toInt(&ok);
        if (m_service) {
            // An empty field fails the conversion and extends by 50 seconds, whatever default the
            // field was filled with. A typed 0 converts and is passed on as 0.
            m_service->extendWindow(ok ? typed : 50);
        }
        m_overlay->close(QVariant());
    });
}

shell::ModalOverlay* TimeExpiredDialog::open(
    QWidget* context, finals::FinalsSessionService& service, const finals::ExpiryDecision& notice)
{
    return finalsOverlay(context,
        [&](shell::ModalOverlay* overlay) { return new TimeExpiredDialog(service, notice, overlay); });
}

// --- late shot ---

LateShotDialog::LateShotDialog(
    const finals::LateShotNotice& notice, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("lateShotDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(warningSign(QStringLiteral("lateShotSign"), this));
    auto* title = new QLabel(QStringLiteral("LATE SHOT — AFTER STOP"), this);
    title->setObjectName(QStringLiteral("lateShotTitle"));
    head->addWidget(title, 1);
    layout->addLayout(head);
    // The lane and the score are written into the text here, so the notice need not outlive the
    // constructor. A score of 9.8 on lane 4 reads "Lane 4 fired after the STOP command (9.8)."
    auto* text
        = new QLabel(QStringLiteral("Lane %1 fired after the STOP command (%2).\nNot scored — held for jury "
                                    "in the finals shot log.")
                         .arg(notice.lane)
                         .arg(QString::number(notice.score, 'f', 1)),
            this);
    text->setObjectName(QStringLiteral("lateShotText"));
    text->setWordWrap(true);
    layout->addWidget(text);
    QPushButton* ack
        = finalsButton(QStringLiteral("ACKNOWLEDGE"), QStringLiteral("acknowledgeLateShot"), this);
    layout->addWidget(ack);
    // Acknowledging only closes the overlay. This dialog holds no service and changes nothing in
    // the final.
    connect(ack, &QPushButton::clicked, this, [overlay] { overlay->close(QVariant()); });
}

shell::ModalOverlay* LateShotDialog::open(QWidget* context, const finals::LateShotNotice& notice)
{
    return finalsOverlay(
        context, [&](shell::ModalOverlay* overlay) { return new LateShotDialog(notice, overlay); });
}

// --- window confirmation ---

WindowConfirmDialog::WindowConfirmDialog(
    finals::FinalsSessionService& service, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_service(&service)
    , m_overlay(overlay)
{
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("confirmTitle"));
    layout->addWidget(m_title);
    auto* rows = new QWidget(this);
    // The rows get a widget and layout of their own, so rebuild() can empty that layout down to
    // the last item without touching the title or the confirm button.
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rows);
    QPushButton* confirm
        = finalsButton(QStringLiteral("CONFIRM & CONTINUE"), QStringLiteral("confirmAndContinue"), this);
    confirm->setStyleSheet(QStringLiteral("background-color: #2e7d32; color: white;"));
    layout->addWidget(confirm);
    // Confirming does not close the overlay here. The dialog goes away through rebuild(), once the
    // service reports that no review is pending; if the review stays, so does the dialog.
    connect(confirm, &QPushButton::clicked, this, [this] {
        if (m_service) {
            m_service->confirmWindow();
        }
    });
    // Either signal may be the one that brings a new review or takes the old one away, so both
    // lead to rebuild(). It is built to be called more often than needed.
    connect(&service, &finals::FinalsSessionService::changed, this, &WindowConfirmDialog::rebuild);
    connect(
        &service, &finals::FinalsSessionService::pendingReviewChanged, this, &WindowConfirmDialog::rebuild);
    // The signals only tell of later changes, so the review already pending is drawn by hand.
    rebuild();
}

shell::ModalOverlay* WindowConfirmDialog::open(QWidget* context, finals::FinalsSessionService& service)
{
    return finalsOverlay(
        context, [&](shell::ModalOverlay* overlay) { return new WindowConfirmDialog(service, overlay); });
}

// Brings the dialog in line with the service in one of three ways: no service or no review
// schedules the close, an unchanged review leaves the rows alone, and a different one replaces the
// title and all rows.
void WindowConfirmDialog::rebuild()
{
    if (!m_service || !m_service->pendingReview()) {
        // Forgetting the shown review makes the next one count as new, even if it equals the last.
        m_shown.reset();
        // Whatever cleared the review also closes the dialog, after this frame.
        QPointer<shell::ModalOverlay> overlay = m_overlay;
        // The constructor also calls rebuild(), at a time when the overlay has neither its content
        // nor been opened, so a close at once would come too early. Several notices can queue
        // several of these calls; the isFinished() check lets only the first one close. With the
        // overlay as context, the call is dropped if the overlay is destroyed first.
        QTimer::singleShot(0, m_overlay, [overlay] {
            if (overlay && !overlay->isFinished()) {
                overlay->close(QVariant());
            }
        });
        return;
    }
    const finals::ConfirmReview& review = *m_service->pendingReview();
    // The service tells of one review more than once (set, then announced as a change) and of
    // changes that leave it as it was. Rows made anew each time in the open dialog would drop a
    // press held across the notice (its button gone before the release) and leave the dialog sized
    // without them until the new rows are shown, a frame a busy machine draws and measures.
    if (m_shown == review) {
        return;
    }
    // A copy is kept, because the service's own review may change or vanish before the next
    // comparison.
    m_shown = review;
    m_title->setText(QStringLiteral("Confirm %1 — review shots").arg(review.label));
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const finals::ConfirmReview::Row& row : review.rows) {
        // The line starts without a parent and gets one when it is added to the rows layout at the
        // end of the loop.
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("reviewRow%1").arg(row.lane));
        // The heading shares its line with the actions; the shots take the full width below it, so
        // a long line of shots wraps instead of pushing the actions out of the dialog.
        auto* texts = new QVBoxLayout(line);
        texts->setContentsMargins(0, 4, 0, 4);
        auto* box = new QHBoxLayout;
        auto* heading = new QLabel(QStringLiteral("L%1  %2").arg(row.lane).arg(row.name), line);
        heading->setObjectName(QStringLiteral("reviewHeading"));
        box->addWidget(heading, 1);
        texts->addLayout(box);
        QStringList values;
        bool anyDnf = false;
        // One DNF turns the whole line of shots red: a 10.2 followed by a DNF reads "10.2  DNF",
        // all of it in the error colour.
        for (const auto& [dnf, value] : row.shots) {
            values.append(shotValueText(dnf, value));
            anyDnf = anyDnf || dnf;
        }
        auto* shots = new QLabel(values.join(QStringLiteral("  ")), line);
        shots->setObjectName(QStringLiteral("reviewShots"));
        shots->setWordWrap(true);
        // The theme's red on the dialog's dark face: the deeper red read at 3.4 : 1 there.
        shots->setStyleSheet(anyDnf ? QStringLiteral("color: %1;").arg(shell::palette::error.name())
                                    : QStringLiteral("color: #9e9e9e;"));
        texts->addWidget(shots);
        // The handlers run long after this loop, so they capture a copy of the lane number and not
        // the row, which belongs to the service's review.
        const int lane = row.lane;
        QPushButton* crossFire
            = reviewRowButton(QStringLiteral("Cross-fire"), QStringLiteral("crossFire"), line);
        QPushButton* reshoot
            = reviewRowButton(QStringLiteral("Void+reshoot"), QStringLiteral("voidReshoot"), line);
        QPushButton* correct
            = reviewRowButton(QStringLiteral("Correct"), QStringLiteral("correctShot"), line);
        box->addWidget(crossFire);
        box->addWidget(reshoot);
        box->addWidget(correct);
        connect(crossFire, &QPushButton::clicked, this, [this, lane] { openCrossFirePicker(lane); });
        // Unlike its two neighbours, which open a further prompt first, this button acts on the
        // service at once.
        connect(reshoot, &QPushButton::clicked, this, [this, lane] {
            if (m_service) {
                m_service->voidAndReshoot(lane);
            }
        });
        connect(correct, &QPushButton::clicked, this, [this, lane] { openCorrection(lane); });
        m_rows->addWidget(line);
    }
}

// Opens the prompt over the whole window and not just over this dialog. The review beneath stays
// open and redraws itself if the correction changes it. Returns null when the service is gone.
shell::ModalOverlay* WindowConfirmDialog::openCorrection(int lane)
{
    if (!m_service) {
        return nullptr;
    }
    finals::FinalsSessionService& service = *m_service;
    return finalsOverlay(window(),
        [&](shell::ModalOverlay* overlay) { return new ShotCorrectionDialog(service, lane, overlay); });
}

// Offers each finalist who could have fired the shot: everyone still in the final except the lane
// in question. With lanes 1, 2 and 3, lane 2 eliminated and the cross-fire on lane 1, only "Lane
// 3" is listed. Returns null without a service or an engine, since the list comes from the
// engine's state.
shell::ModalOverlay* WindowConfirmDialog::openCrossFirePicker(int lane)
{
    if (!m_service || !m_service->engine()) {
        return nullptr;
    }
    QPointer<finals::FinalsSessionService> service = m_service;
    // This overlay is not made by finalsOverlay(), so its barrier keeps the overlay's own default.
    // The picker itself has no cancel button.
    auto* overlay = new shell::ModalOverlay(window(), shell::ModalOverlay::Kind::dialog);
    auto* picker = new QWidget;
    auto* layout = new QVBoxLayout(picker);
    auto* title = new QLabel(QStringLiteral("Cross-fire on L%1 — who really fired it?").arg(lane), picker);
    title->setObjectName(QStringLiteral("crossFireTitle"));
    layout->addWidget(title);
    for (const finals::FinalsLaneState& entry : m_service->engine()->state().entries) {
        if (entry.eliminated || entry.lane == lane) {
            continue;
        }
        const int shooter = entry.lane;
        QPushButton* option = finalsButton(
            QStringLiteral("Lane %1").arg(shooter), QStringLiteral("crossFireLane%1").arg(shooter), picker);
        layout->addWidget(option);
        // Everything is captured by value because the click comes after this method has returned.
        // The order of the arguments matters: first the lane the shot was recorded on, then the
        // lane picked as the one that fired it.
        connect(option, &QPushButton::clicked, picker, [service, overlay, lane, shooter] {
            overlay->close(QVariant());
            if (service) {
                service->resolveCrossFire(lane, shooter);
            }
        });
    }
    overlay->setContent(picker);
    overlay->open();
    return overlay;
}

// --- correction ---

ShotCorrectionDialog::ShotCorrectionDialog(
    finals::FinalsSessionService& service, int lane, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_service(&service)
    , m_lane(lane)
    , m_overlay(overlay)
{
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Correct last shot — L%1").arg(lane), this);
    title->setObjectName(QStringLiteral("correctionTitle"));
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("Corrected value"), this));
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("correctedValue"));
    m_value->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    layout->addWidget(m_value);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("correctionError"));
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(shell::palette::error.name()));
    // The error line takes no room until apply() refuses a value.
    m_error->hide();
    layout->addWidget(m_error);
    auto* buttons = new QHBoxLayout;
    QPushButton* cancel = finalsButton(QStringLiteral("Cancel"), QStringLiteral("cancelCorrection"), this);
    QPushButton* apply = finalsButton(QStringLiteral("Apply"), QStringLiteral("applyCorrection"), this);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { m_overlay->close(QVariant()); });
    connect(apply, &QPushButton::clicked, this, &ShotCorrectionDialog::apply);
    // The Enter key takes the same path as the Apply button, including the check of the value.
    connect(m_value, &QLineEdit::returnPressed, this, &ShotCorrectionDialog::apply);
}

// Ends in one of three ways. Text that is no number, an empty field included, closes the prompt
// like Cancel; a number that no shot can have, such as 11.5, keeps it open with the error shown; a
// valid one, such as 10.4, closes it and goes to the service. The conversion expects a decimal
// point whatever the system's locale.
void ShotCorrectionDialog::apply()
{
    bool ok = false;
    const double value = m_value->text().trimmed().toDouble(&ok);
    if (!ok) {
        m_overlay->close(QVariant());
        return;
    }
    // A value no shot can have is refused here and nothing changes.
    if (!finals::isValidShotValue(value)) {
        m_error->setText(QStringLiteral("Enter a score from 0.0 to 10.9 with one decimal."));
        m_error->show();
        return;
    }
    m_overlay->close(QVariant());
    if (m_service) {
        m_service->correctLastShot(m_lane, value);
    }
}

} // namespace tarvex::range::finals_ui

#include "moc_finals_dialogs.cpp"
