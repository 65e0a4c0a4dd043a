#pragma once

#include "shell/ui/shell_icon.h"
#include "shell/ui/tappable_card.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

namespace tarvex::shell
{

// One role of the range-operations chooser.
struct RoleCard {
    // May hold a line break.
    QString title;
    QString subtitle;
    QString description;
    ShellIcon icon = ShellIcon::targetCross;
    QColor accent;
    std::function<void()> action;
};

// A role card: the icon in a tinted square, the title in bold white, the
// subtitle in the accent and the description in faint white. A click, Enter
// or Space runs the card's action.
class RoleCardView : public TappableCard
{
    Q_OBJECT

public:
    explicit RoleCardView(RoleCard card, QWidget* parent = nullptr);

    const RoleCard& card() const { return m_card; }
    void setScale(double factor);
    void activate() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    RoleCard m_card;
    double m_scale = 1.0;
    bool m_pressed = false;
};

} // namespace tarvex::shell
