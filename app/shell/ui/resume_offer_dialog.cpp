/*
 * Asks in a modal dialog whether an unfinished session goes on, and turns the button pressed into
 * a ResumeChoice. The question's text is built first, then a builder creates the dialog's content,
 * and the coroutine waits until the overlay closes. The buttons and the coroutine are tied
 * together only by the strings "continue" and "new".
 */
#include "shell/ui/resume_offer_dialog.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::shell
{

namespace
{

// Clicking closes the overlay with value as the dialog's answer. The QPointer makes a click
// harmless if the overlay has already been destroyed, and the connection ends with parent.
QPushButton* resumeOfferButton(
    const QString& text, const QString& name, const QString& value, ModalOverlay* overlay, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("flat", true);
    QPointer<ModalOverlay> where(overlay);
    QObject::connect(button, &QPushButton::clicked, parent, [where, value] {
        if (where) {
            where->close(value);
        }
    });
    return button;
}

} // namespace

// Shots are summed over the series: two series with 10 and 5 match shots and 3 and 0 sighting
// shots read as 15 and 3. A session without a valid start time shows when it was last updated
// instead.
QString resumeOfferText(const training::Session& session, const QString& modeTitle)
{
    int shots = 0;
    int sighting = 0;
    for (const training::Series& series : session.series) {
        shots += static_cast<int>(series.shots.size());
        sighting += static_cast<int>(series.sightingShots.size());
    }
    const QDateTime started = session.startTime.isValid() ? session.startTime : session.lastUpdated;
    return QStringLiteral("Your %1 of %2 is not finished: %3 match shots and %4 sighting shots so far.\n"
                          "Continue it, or start a new one?")
        .arg(modeTitle, started.toString(QStringLiteral("dd-MM-yyyy HH:mm")))
        .arg(shots)
        .arg(sighting);
}

// The session and title are taken by value, so the coroutine has its own copies and does not
// depend on the caller's objects while it waits.
QCoro::Task<std::optional<ResumeChoice>> askResumeSession(
    QWidget* context, training::Session session, QString modeTitle)
{
    const QString text = resumeOfferText(session, modeTitle);
    // Named, not a temporary of the co_await expression: GCC destroys such temporaries twice.
    ModalBuilder builder = [text](ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("resumeOfferDialog"));
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(24, 24, 24, 16);
        layout->setSpacing(12);
        auto* title = new QLabel(QStringLiteral("Continue your match?"), content);
        title->setObjectName(QStringLiteral("resumeOfferTitle"));
        title->setProperty("role", QStringLiteral("title"));
        layout->addWidget(title);
        auto* body = new QLabel(text, content);
        body->setObjectName(QStringLiteral("resumeOfferBody"));
        body->setWordWrap(true);
        layout->addWidget(body);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(resumeOfferButton(QStringLiteral("Start New"), QStringLiteral("resumeOfferStartNew"),
            QStringLiteral("new"), overlay, content));
        QPushButton* resume = resumeOfferButton(QStringLiteral("Continue"), QStringLiteral("resumeOfferContinue"),
            QStringLiteral("continue"), overlay, content);
        QFont bold = resume->font();
        bold.setBold(true);
        resume->setFont(bold);
        buttons->addWidget(resume);
        layout->addLayout(buttons);
        return content;
    };
    const std::optional<QVariant> choice = co_await showAppDialog(context, std::move(builder));
    // No value means the dialog was closed without an answer, which must stay distinct from
    // starting a new session.
    if (!choice) {
        co_return std::nullopt;
    }
    // The literal must match the value given to the Continue button; any other answer counts as
    // starting new.
    co_return choice->toString() == QLatin1String("continue") ? ResumeChoice::continueSession
                                                              : ResumeChoice::startNew;
}

} // namespace tarvex::shell
