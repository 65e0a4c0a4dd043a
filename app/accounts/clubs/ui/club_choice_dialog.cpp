/*
 * Shows a modal column of option buttons and gives back the index of the pressed one. The builder
 * fills the overlay it is handed, each button closes that overlay with its own index, and the
 * waiting coroutine turns the closing value into an optional int.
 */
#include "accounts/clubs/ui/club_choice_dialog.h"

#include "accounts/clubs/ui/choice_option.h"
#include "accounts/clubs/ui/club_title.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::clubs
{

QCoro::Task<std::optional<int>> askClubChoice(QWidget* context, ClubChoiceDialog dialog)
{
    // The description is captured by copy, so the builder owns its strings and icons and does not
    // lean on the coroutine's parameter.
    shell::ModalBuilder builder = [dialog](shell::ModalOverlay* overlay) -> QWidget* {
        auto* content = new QWidget;
        content->setObjectName(dialog.objectName);
        content->setMinimumWidth(360);
        QVBoxLayout* layout = shell::appDialogColumn(content);
        auto* title = new QLabel(dialog.title, content);
        styleClubTitle(title);
        layout->addWidget(title);
        if (!dialog.text.isEmpty()) {
            auto* text = new QLabel(dialog.text, content);
            text->setWordWrap(true);
            layout->addWidget(text);
        }
        for (int i = 0; i < dialog.options.size(); ++i) {
            const QString text = dialog.options.at(i);
            // Only the first line break splits: "A\nB\nC" gives the heading "A" and the detail
            // "B\nC".
            const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
            // value() yields a null icon past the end, so signs may be shorter than options.
            const QIcon sign = dialog.signs.value(i);
            QPushButton* option = lineBreak < 0
                ? new QPushButton(text, content)
                : new ChoiceOption(text.left(lineBreak), text.mid(lineBreak + 1), content, sign);
            if (lineBreak < 0) {
                // A one-line option is a row of the list as a two-line one is: it starts at the
                // left, its sign before its text, instead of standing centred in gold.
                option->setProperty("listTile", true);
                if (!sign.isNull()) {
                    option->setIcon(sign);
                }
            }
            // With objectName "pickCoachDialog" the third button is "pickCoachDialogOption2".
            option->setObjectName(dialog.objectName + QStringLiteral("Option") + QString::number(i));
            option->setFlat(true);
            QObject::connect(option, &QPushButton::clicked, overlay, [overlay, i] { overlay->close(i); });
            layout->addWidget(option);
        }
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // Tested for presence, not for zero: index 0 is a real answer.
    if (!answer) {
        co_return std::nullopt;
    }
    co_return answer->toInt();
}

} // namespace tarvex::clubs
