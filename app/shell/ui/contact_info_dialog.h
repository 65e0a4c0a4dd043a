#pragma once

#include "shell/support_contact.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>

namespace tarvex::shell
{

class ModalOverlay;
class SystemActions;

// The Contact Information dialog's content: the logo and product name, the
// five contact rows and a Close button. Compact (smaller titles) on windows
// narrower than kCompactWidth.
class ContactInfoDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCompactWidth = 400;

    ContactInfoDialog(ModalOverlay* overlay, std::shared_ptr<SystemActions> actions,
        const SupportContact& contact, QSize windowSize, QWidget* parent = nullptr);

    bool isCompact() const { return m_compact; }

private:
    bool m_compact;
};

// Opens the dialog over the window of context, 80 % of its width; completes when it closes.
QCoro::Task<void> showContactInfo(QWidget* context, std::shared_ptr<SystemActions> actions = nullptr,
    SupportContact contact = SupportContact::fromBuild());

} // namespace tarvex::shell
