#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace tarvex::players
{

// The top bar of the light player screens: a back button, the title, and room for actions on the right.
// Back leaves a result screen without a value, and pops any other screen.
class PlayerScreenBar : public QWidget
{
    Q_OBJECT

public:
    PlayerScreenBar(const QString& title, QWidget* screen);

    QToolButton* backButton() const { return m_back; }
    // Adds an icon button on the right.
    QToolButton* addAction(const QString& objectName, const QString& glyph, const QString& tooltip);

private:
    QToolButton* m_back;
    QHBoxLayout* m_row;
};

} // namespace tarvex::players
