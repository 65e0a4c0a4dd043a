#pragma once

#include <QMainWindow>
#include <QString>
#include <QTimer>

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

    // sizeFile: where the window keeps its size and maximised state from one run to the next; empty
    // keeps nothing (every window of a test).
    explicit MainWindow(QString sizeFile = {}, QWidget* parent = nullptr);

    // The size file of the application's own window, in the user's configuration folder.
    static QString defaultSizeFile();
    // Writes the size now rather than after the short wait that follows a resize.
    void saveSize();

    // Makes content the central widget, keeping the window's frame as it was.
    void installContent(QWidget* content);

    QAction* quitAction() const { return m_quitAction; }

signals:
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restoreSize();

    QAction* m_quitAction = nullptr;
    QString m_sizeFile;
    // A drag resizes many times a second: the size is written once it has settled.
    QTimer m_saveSoon;
};

} // namespace tarvex::host
