#pragma once

#include "shell/ui/icon_kit.h"

#include <QWidget>

class QVBoxLayout;

namespace tarvex::clubs
{

// A card of the account's club block: its sign and heading, then a body that is drawn anew on every load.
class ClubCardPanel : public QWidget
{
    Q_OBJECT

protected:
    static constexpr int kSignSize = 18;

    ClubCardPanel(shell::KitIcon sign, const QString& heading, const QString& name, QWidget* parent);

    // An empty body in place of the shown one; its layout.
    QVBoxLayout* freshBody();
    QWidget* body() const { return m_body; }

private:
    QVBoxLayout* m_holder = nullptr;
    QWidget* m_body = nullptr;
};

} // namespace tarvex::clubs
