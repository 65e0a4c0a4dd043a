#pragma once

#include <QLabel>
#include <QString>

class QToolButton;

namespace tarvex::range
{

// The count a bar control carries at its top right corner, shown while it is above 0. The control
// keeps room for it at its right, so the badge never lies over the control's word or sign.
class CountBadge : public QLabel
{
    Q_OBJECT

public:
    static constexpr int kHeight = 16;

    // The badge of control, made on first asking and kept as its child under name.
    static CountBadge* of(QToolButton* control, const QString& name);

    void setCount(int count);
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CountBadge(QToolButton* control, const QString& name);
    void place();

    QToolButton* m_control;
    QString m_controlSheet;
    int m_count = 0;
};

} // namespace tarvex::range
