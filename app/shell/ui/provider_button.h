#pragma once

#include <QColor>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <functional>

class QLabel;

namespace tarvex::shell
{

class FrameTicker;
class ProgressSpinner;

// A raised sign-in button ("Continue with Google"): icon, 10-pixel gap and
// label, centred. While busy it is disabled and shows only a white spinner.
class ProviderButton : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kIconSize = 20;
    static constexpr int kGap = 10;
    static constexpr int kSpinnerSize = 18;

    // The colour its words, and the icon its caller gives it, read in on the theme's button face (the
    // theme's light words read at 2.6 : 1 on its orange).
    static QColor ink();

    // ticker: drives the spinner; null for the view's own wall clock.
    ProviderButton(const QString& label, const QIcon& icon, bool busy, std::function<void()> onPressed,
        FrameTicker* ticker = nullptr, QWidget* parent = nullptr);

    QString label() const;
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);

    QSize sizeHint() const override;

private:
    std::function<void()> m_onPressed;
    bool m_busy = false;
    QWidget* m_content;
    QLabel* m_iconLabel;
    QLabel* m_textLabel;
    ProgressSpinner* m_spinner;
};

} // namespace tarvex::shell
