#pragma once

#include "shell/support_contact.h"
#include "shell/ui/icon_kit.h"

#include <QColor>

#include <QWidget>

#include <memory>

namespace tarvex::shell
{

class SystemActions;

// The five ways to reach support, one tappable row each: the three telephone
// numbers, the e-mail address and the website. A link the desktop cannot
// open changes nothing and shows nothing.
class ContactRows : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowCount = 5;
    static constexpr int kSignSize = 18;
    // The rows' words' colour, the ink of their painted signs too.
    static inline const QColor kInk { 0xE6, 0xED, 0xF3 };

    ContactRows(
        std::shared_ptr<SystemActions> actions, const SupportContact& contact, QWidget* parent = nullptr);

private:
    void addRow(int index, const QString& kind, KitIcon sign, const QString& text);
    void activate(int index);

    std::shared_ptr<SystemActions> m_actions;
    SupportContact m_contact;
};

} // namespace tarvex::shell
