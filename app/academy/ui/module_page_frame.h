#pragma once

#include "training/session_timing_preset.h"

#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tarvex::academy
{

// What the three training-module pages share: the top bar (back to the Academy, the title, the PRO
// mark), a spinner while the page loads, the error view with "Go Back", and the scrolling content
// that fades and slides in once loaded.
class ModulePageFrame : public QWidget
{
    Q_OBJECT

public:
    ModulePageFrame(const QString& title, const QString& objectName, QWidget* parent = nullptr);

    bool isLoading() const;
    // Empty while no error is shown.
    QString errorText() const;

protected:
    void showLoading();
    void showError(const QString& text);
    // Replaces the content and shows it; the layout receives the page's sections, top to bottom.
    QVBoxLayout* beginContent();
    void revealContent();
    void closePage();
    // The shooting screen in the place of the page, as the home's match start opens it.
    void openShootingScreen(const training::SessionTimingPreset& preset);

private:
    QStackedWidget* m_body;
    QWidget* m_loading;
    QWidget* m_error;
    QLabel* m_errorText;
    QScrollArea* m_scroll;
};

} // namespace tarvex::academy
