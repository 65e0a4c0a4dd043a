#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QVariantAnimation;

namespace tarvex::tv
{

// One shot of a Top 8 tile's list: its number, then its value at the right. The newest row is
// highlighted and carries the list's flash: a tint in the rank colour that fades as the flash runs.
class TvShotListRow : public QWidget
{
public:
    explicit TvShotListRow(QWidget* parent = nullptr);

    // flash: the list's animation for the newest row, none for the others.
    void set(
        int number, const QString& text, bool highlighted, const QColor& colour, QVariantAnimation* flash);
    // The colour the row lies on (the tile's face), against which the flash's tint is judged.
    void setBehind(const QColor& behind);

    int number() const { return m_number; }
    const QString& text() const { return m_text; }
    bool highlighted() const { return m_highlighted; }
    bool carriesFlash() const { return m_flash != nullptr; }
    // The tint behind the row now: (1 - eased progress) × 0.55 on the flashing row, else 0.
    double tintOpacity() const;
    // The face the row shows now: the tint laid over what it lies on.
    QColor shownBack() const;
    // The ink of the number and of the value on that face: their own shades while they read there, else
    // taken as far toward white or black as it takes (a gold value on the gold tint reads 2.2 : 1).
    QColor numberInk() const;
    QColor valueInk() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_number = 0;
    QString m_text;
    bool m_highlighted = false;
    QColor m_colour;
    QColor m_behind;
    QPointer<QVariantAnimation> m_flash;
    QMetaObject::Connection m_follow;
};

} // namespace tarvex::tv
