#include "accounts/clubs/ui/new_club_dialog.h"

#include "accounts/clubs/ui/club_title.h"
#include "accounts/clubs/ui/create_club_form.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::clubs
{

QCoro::Task<std::optional<NewClub>> askNewClub(QWidget* context)
{
    shell::ModalBuilder builder = [](shell::ModalOverlay* overlay) {
        const QString name = QStringLiteral("createClubDialog");
        auto* content = new QWidget;
        content->setObjectName(name);
        content->setMinimumWidth(360);
        QVBoxLayout* layout = shell::appDialogColumn(content);
        auto* title = new QLabel(QStringLiteral("Create a club"), content);
        styleClubTitle(title);
        layout->addWidget(title);
        layout->addWidget(new QLabel(QStringLiteral("Club / academy name"), content));
        auto* field = new QLineEdit(content);
        field->setObjectName(name + QStringLiteral("Field"));
        layout->addWidget(field);
        layout->addWidget(new QLabel(QStringLiteral("Admin PIN (4 digits)"), content));
        QLineEdit* pin = adminPinField(name + QStringLiteral("Pin"), content);
        layout->addWidget(pin);
        layout->addWidget(new QLabel(QStringLiteral("Repeat admin PIN"), content));
        QLineEdit* repeat = adminPinField(name + QStringLiteral("Repeat"), content);
        layout->addWidget(repeat);
        auto* error = new QLabel(content);
        error->setObjectName(name + QStringLiteral("Error"));
        error->setStyleSheet(QStringLiteral("color: #E53935;"));
        error->setWordWrap(true);
        error->hide();
        layout->addWidget(error);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
        cancel->setObjectName(name + QStringLiteral("Cancel"));
        cancel->setFlat(true);
        auto* action = new QPushButton(QStringLiteral("Create"), content);
        action->setObjectName(name + QStringLiteral("Action"));
        action->setFlat(true);
        buttons->addWidget(cancel);
        buttons->addWidget(action);
        layout->addLayout(buttons);
        const auto submit = [overlay, field, pin, repeat, error] {
            const QString problem = clubCreationProblem(field->text().trimmed(), pin->text(), repeat->text());
            error->setText(problem);
            error->setVisible(!problem.isEmpty());
            if (problem.isEmpty()) {
                overlay->close(QStringList { field->text().trimmed(), pin->text() });
            }
        };
        QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        QObject::connect(action, &QPushButton::clicked, overlay, submit);
        for (QLineEdit* line : { field, pin, repeat }) {
            QObject::connect(line, &QLineEdit::returnPressed, overlay, submit);
        }
        field->setFocus();
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    if (!answer) {
        co_return std::nullopt;
    }
    const QStringList parts = answer->toStringList();
    if (parts.size() != 2) {
        co_return std::nullopt;
    }
    co_return NewClub { parts.at(0), parts.at(1) };
}

} // namespace tarvex::clubs
