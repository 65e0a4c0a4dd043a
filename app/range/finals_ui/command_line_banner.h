#pragma once

#include <QFrame>
#include <QString>

class QLabel;

namespace tarvex::range::finals_ui
{

// The range command of the moment, as the TVs show it: orange while paused, green otherwise.
class CommandLineBanner : public QFrame
{
    Q_OBJECT

public:
    explicit CommandLineBanner(QWidget* parent = nullptr);

    void setCommand(const QString& text, bool paused);
    QString text() const;
    bool isPausedTint() const { return m_paused; }

private:
    QLabel* m_text;
    bool m_paused = false;
};

} // namespace tarvex::range::finals_ui
