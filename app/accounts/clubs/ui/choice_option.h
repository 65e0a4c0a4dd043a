#pragma once

#include <QIcon>
#include <QPushButton>
#include <QString>

class QLabel;

namespace tarvex::clubs
{

// One option of a club choice dialog: its title and, under it, a grey subtitle wrapped to the
// dialog's width, led by its sign when it has one. The button is as tall as both need, so a long
// subtitle is never cut.
class ChoiceOption : public QPushButton
{
    Q_OBJECT

public:
    ChoiceOption(
        const QString& title, const QString& subtitle, QWidget* parent = nullptr, const QIcon& sign = {});

    QString subtitle() const;
    bool hasSign() const { return m_sign != nullptr; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_sign = nullptr;
};

} // namespace tarvex::clubs
