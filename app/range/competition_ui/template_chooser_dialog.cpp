/*
 * Builds the template dialog and turns the value it closes with back into a template. A builder
 * lambda fills the overlay with one tappable card per template, and a tapped card closes the
 * overlay with its template's integer value. The coroutine then resumes and looks that integer up
 * in the same template list. Cancel takes the other way out, through dismiss().
 */
#include "range/competition_ui/template_chooser_dialog.h"

#include "range/competition_ui/competition_ui_support.h"
#include "shell/ui/app_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::range::contest
{

QCoro::Task<std::optional<competition::CompetitionTemplate>> chooseCompetitionTemplate(QWidget* context)
{
    // Captures nothing, so it does not depend on the coroutine's locals whenever it is run.
    shell::ModalBuilder builder = [](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("templateChooser"));
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(
            makeLabel(QStringLiteral("dialogTitle"), QStringLiteral("Choose Template"), content, 16, true));
        for (const competition::CompetitionTemplate value : competition::competitionTemplates()) {
            const competition::TemplateRow row = competition::templateRow(value);
            // The template is captured by value because the loop variable is gone long before a
            // tap arrives.
            auto* card
                = new TapCard([overlay, value] { overlay->close(QVariant::fromValue(int(value))); }, content);
            card->setObjectName(QStringLiteral("template_") + competition::templateName(value));
            auto* line = new QHBoxLayout(card);
            // The kit's painted copy sign in the dialog's tile gold: the range machine's fonts draw the
            // clipboard character in colour or as an empty box.
            line->addWidget(makeSignLabel(QStringLiteral("copyIcon"), shell::KitIcon::copy, card, 24,
                                shell::appDialogColours::tileIcon),
                0, Qt::AlignTop);
            auto* texts = new QVBoxLayout;
            texts->addWidget(makeLabel(QStringLiteral("templateTitle"), row.title, card, 0, true));
            QLabel* sub = makeLabel(
                QStringLiteral("templateSubtitle"), row.subtitle, card, 12, false, QColor(0x9E, 0x9E, 0x9E));
            sub->setWordWrap(true);
            texts->addWidget(sub);
            line->addLayout(texts, 1);
            layout->addWidget(card);
        }
        auto* cancel = makeButton(QStringLiteral("cancelButton"), QStringLiteral("Cancel"), content);
        cancel->setFlat(true);
        // With the overlay as context object, the connection ends when the overlay is destroyed.
        QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        layout->addWidget(cancel, 0, Qt::AlignRight);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    if (!answer || !answer->canConvert<int>()) {
        co_return std::nullopt;
    }
    const int index = answer->toInt();
    // Looking the integer up, rather than casting it, means a number outside the list ends as no
    // value and never as an unlisted enum value.
    for (const competition::CompetitionTemplate value : competition::competitionTemplates()) {
        if (int(value) == index) {
            co_return value;
        }
    }
    co_return std::nullopt;
}

} // namespace tarvex::range::contest
