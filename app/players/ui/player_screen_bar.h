#pragma once

#include "shell/ui/icon_kit.h"

#include <QString>
#include <QWidget>

class QColor;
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
    // Adds a button on the right that shows the kit's painted sign in ink, its tooltip naming it.
    QToolButton* addSignAction(
        const QString& objectName, shell::KitIcon sign, const QString& tooltip, const QColor& ink);

    static constexpr int kSignSize = 24;

private:
    QToolButton* m_back;
    QHBoxLayout* m_row;
};

} // namespace tarvex::players
