/*
 * Shows the wizard's two modal questions and turns the way each was closed into a plain value for
 * the awaiting caller. In both, a builder lambda creates the content for the overlay, each button
 * closes the overlay with its own answer, and the coroutine resumes with that answer. Closing
 * without an answer is a separate case: the general dialog reports it as nullopt, the resume
 * dialog as false.
 */
#include "range/relay_run/ui/comp_setup_dialogs.h"

#include "range/competition_ui/competition_ui_support.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::range::contest
{

namespace
{

const QColor kResumeOrange { 0xFF, 0x98, 0x00 };

} // namespace

// Each button is a pair of the label shown and the value returned, so the caller compares values,
// never labels. The value also goes into the button's object name, so values should differ within
// one dialog.
QCoro::Task<std::optional<QString>> askSetupChoice(QWidget* context, const QString& objectName,
    const QString& title, QStringList texts, QList<std::pair<QString, QString>> buttons,
    std::optional<SetupChoiceSign> sign)
{
    // Captures by value: objectName and title are references to the caller's strings, which may be
    // gone once the coroutine has suspended.
    shell::ModalBuilder builder = [=](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(objectName);
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(24, 24, 24, 16);
        auto* heading = new QHBoxLayout;
        if (sign) {
            heading->addWidget(
                makeSignLabel(QStringLiteral("choiceTitleSign"), sign->icon, content, 20, sign->ink));
        }
        // The title takes all spare width, which keeps the optional sign tight on its left.
        heading->addWidget(makeLabel(QStringLiteral("choiceTitle"), title, content, 16, true), 1);
        layout->addLayout(heading);
        for (const QString& text : texts) {
            QLabel* label = makeLabel(QStringLiteral("choiceText"), text, content);
            label->setWordWrap(true);
            layout->addWidget(label);
        }
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        for (const auto& [label, value] : buttons) {
            QPushButton* button = makeButton(QStringLiteral("choice_") + value, label, content);
            const QString answer = value;
            // With the overlay as context object, the connection ends when the overlay is
            // destroyed, so the handler cannot run with a dead pointer.
            QObject::connect(
                button, &QPushButton::clicked, overlay, [overlay, answer] { overlay->close(answer); });
            row->addWidget(button);
        }
        layout->addLayout(row);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // Keeps a dialog closed without a choice apart from one whose button carries an empty value.
    if (!answer) {
        co_return std::nullopt;
    }
    co_return answer->toString();
}

// The row is taken by value, so the coroutine owns its data for as long as the dialog is open.
QCoro::Task<bool> askResumeRelay(QWidget* context, Json row)
{
    // Reads a field as display text whatever its JSON type: an absent or null one becomes empty, a
    // string is used without quotes, and another value is dumped, so a relay number 3 gives "3"
    // and the line reads "Relay: #3".
    const auto text = [&row](const char* key) {
        if (!row.contains(key) || row[key].is_null()) {
            return QString();
        }
        return row[key].is_string() ? QString::fromStdString(row[key].get<std::string>())
                                    : QString::fromStdString(row[key].dump());
    };
    // The fields are turned into strings before the builder is made, so the builder copies only
    // these and needs neither the row nor the helper.
    const QString competition = text("compName");
    const QString event = text("eventType");
    const QString relay = text("relayNumber");
    shell::ModalBuilder builder = [=](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("resumeDialog"));
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(24, 24, 24, 16);
        layout->addWidget(makeLabel(
            QStringLiteral("resumeTitle"), QStringLiteral("Resume Competition?"), content, 16, true));
        layout->addWidget(makeLabel(QString(), QStringLiteral("An active relay was found:"), content));
        const QList<std::pair<QString, QString>> lines { { QStringLiteral("Competition"), competition },
            { QStringLiteral("Event"), event }, { QStringLiteral("Relay"), QStringLiteral("#") + relay } };
        // The label serves twice, as the text before the colon and as the end of the object name,
        // such as "resumeEvent". Rewording a label therefore renames its widget.
        for (const auto& [label, value] : lines) {
            layout->addWidget(
                makeLabel(QStringLiteral("resume") + label, label + QStringLiteral(": ") + value, content));
        }
        layout->addWidget(makeLabel(QString(),
            QStringLiteral("Resume this relay? You'll need to reconnect targets first."), content));
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        QPushButton* fresh
            = makeButton(QStringLiteral("startFreshButton"), QStringLiteral("NO, START FRESH"), content);
        QPushButton* resume = makeButton(
            QStringLiteral("resumeButton"), QStringLiteral("RESUME & RECONNECT"), content, kResumeOrange);
        QObject::connect(fresh, &QPushButton::clicked, overlay, [overlay] { overlay->close(false); });
        QObject::connect(resume, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
        row->addWidget(fresh);
        row->addWidget(resume);
        layout->addLayout(row);
        return content;
    };
    shell::ModalOverlay* overlay = shell::openAppDialog(context, builder, false);
    // If no dialog could be opened, nobody agreed to resume, so the answer is no.
    if (overlay == nullptr) {
        co_return false;
    }
    const std::optional<QVariant> answer = co_await overlay->result();
    // Only the resume button gives true; starting fresh and closing without an answer look the
    // same to the caller.
    co_return answer && answer->toBool();
}

} // namespace tarvex::range::contest
