#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QVariantAnimation;

namespace tarvex::shell
{

// A collapsible card: a header (icon, bold title, an arrow that turns half a turn) over its body.
// Tapping the header flips the open flag and slides the body open or closed.
class SectionCard : public QWidget
{
    Q_OBJECT

public:
    SectionCard(const QString& title, const QIcon& icon, QWidget* body, bool startsOpen, QWidget* parent = nullptr);

    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    QString title() const { return m_titleText; }
    QPushButton* header() const { return m_header; }
    QWidget* body() const { return m_body; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyArrow(double turn);

    QString m_titleText;
    QPushButton* m_header = nullptr;
    QLabel* m_arrow = nullptr;
    QWidget* m_body = nullptr;
    QVariantAnimation* m_animation = nullptr;
    bool m_open = false;
};

} // namespace tarvex::shell
