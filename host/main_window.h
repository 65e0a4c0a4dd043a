#pragma once

#include <QMainWindow>

class QAction;

namespace tarvex::host
{

// The application's one window. Its central widget is the content area the
// application library draws into. Closing it never ends the process directly:
// it asks for a quit, which goes through the quit handshake.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kInitialWidth = 1280;
    static constexpr int kInitialHeight = 800;

    explicit MainWindow(QWidget* parent = nullptr);

    // Makes content the central widget, keeping the window's frame as it was.
    void installContent(QWidget* content);

    QAction* quitAction() const { return m_quitAction; }

signals:
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* m_quitAction = nullptr;
};

} // namespace tarvex::host
