#pragma once

#include <QWidget>

class QVBoxLayout;

namespace tarvex::clubs
{

// A card of the account's club block: its heading, then a body that is drawn anew on every load.
class ClubCardPanel : public QWidget
{
    Q_OBJECT

protected:
    ClubCardPanel(const QString& heading, const QString& name, QWidget* parent);

    // An empty body in place of the shown one; its layout.
    QVBoxLayout* freshBody();
    QWidget* body() const { return m_body; }

private:
    QVBoxLayout* m_holder = nullptr;
    QWidget* m_body = nullptr;
};

} // namespace tarvex::clubs
