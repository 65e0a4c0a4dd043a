#include "target/console/ui/console_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"

namespace tarvex::target::console
{

QHBoxLayout* panelTitleRow(
    const QString& title, QWidget* parent, const QString& closeName, QPushButton** close)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(title, parent);
    // The theme's heading size: a plain font's size is lost to the application's body size.
    label->setProperty("role", QStringLiteral("headlineSmall"));
    row->addWidget(label, 1);
    if (!closeName.isEmpty()) {
        // The kit's painted cross: the range machine's fonts draw the heavy cross character in colour
        // or as an empty box.
        auto* button = new QPushButton(parent);
        button->setObjectName(closeName);
        button->setToolTip(QStringLiteral("Close"));
        button->setIcon(
            shell::kitIcon(shell::KitIcon::close, shell::readableTextOn(shell::palette::primary), 18));
        button->setIconSize(QSize(18, 18));
        row->addWidget(button);
        if (close != nullptr) {
            *close = button;
        }
    }
    return row;
}

QPushButton* consoleSendButton(QWidget* parent)
{
    // The range machine's fonts draw the arrowhead character in colour or as an empty box.
    auto* button = new QPushButton(parent);
    button->setIcon(shell::kitIcon(shell::KitIcon::send, shell::readableTextOn(shell::palette::primary), 18));
    button->setIconSize(QSize(18, 18));
    return button;
}

QLabel* sectionHeading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QCoro::Task<bool> askConfirmation(QWidget* context, QString objectName,
    std::function<void(QVBoxLayout*, QWidget*)> body, QString confirm, bool danger, QString decline)
{
    const std::optional<QVariant> answer
        = co_await shell::showAppDialog(context, [=](shell::ModalOverlay* overlay) {
              auto* content = new QWidget;
              content->setObjectName(objectName);
              auto* layout = new QVBoxLayout(content);
              body(layout, content);
              auto* buttons = new QHBoxLayout;
              auto* cancel = new QPushButton(decline, content);
              cancel->setObjectName(objectName + QStringLiteral("Cancel"));
              auto* yes = new QPushButton(confirm, content);
              yes->setObjectName(objectName + QStringLiteral("Confirm"));
              if (danger) {
                  // A red face with ink that reads on it: red words on the dialog's gold button did not.
                  yes->setStyleSheet(shell::filledButtonStyle(QColor(0xD3, 0x2F, 0x2F)));
              }
              buttons->addStretch();
              buttons->addWidget(cancel);
              buttons->addWidget(yes);
              layout->addLayout(buttons);
              QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
              QObject::connect(yes, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
              return content;
          });
    co_return answer.has_value() && answer->toBool();
}

} // namespace tarvex::target::console
