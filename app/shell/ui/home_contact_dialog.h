#pragma once

#include "shell/support_contact.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>

namespace tarvex::shell
{

class ModalOverlay;
class SystemActions;

// The trainer home's "Contact Information" dialog: the maker's website, the
// support e-mail and the three support telephone numbers as links, and Close.
class HomeContactDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowCount = 5;

    HomeContactDialog(ModalOverlay* overlay, std::shared_ptr<SystemActions> actions,
        const SupportContact& contact, QWidget* parent = nullptr);

private:
    void addRow(int index, const QString& kind, const QString& text);
    void activate(int index);

    std::shared_ptr<SystemActions> m_actions;
    SupportContact m_contact;
};

// Opens the dialog over the window of context; completes when it closes.
QCoro::Task<void> showHomeContactInformation(QWidget* context,
    std::shared_ptr<SystemActions> actions = nullptr, SupportContact contact = SupportContact::fromBuild());

} // namespace tarvex::shell
