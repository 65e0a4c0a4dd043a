#include "host/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>

namespace tarvex::host
{

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Tarvex Quillon"));
    resize(kInitialWidth, kInitialHeight);

    auto* fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    m_quitAction = fileMenu->addAction(QStringLiteral("&Quit"));
    m_quitAction->setObjectName(QStringLiteral("quitAction"));
    m_quitAction->setShortcut(QKeySequence::Quit);
    m_quitAction->setShortcutContext(Qt::ApplicationShortcut);
    connect(m_quitAction, &QAction::triggered, this, &MainWindow::quitRequested);
}

void MainWindow::installContent(QWidget* content)
{
    const QRect frame = geometry();
    setCentralWidget(content);
    setGeometry(frame);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    emit quitRequested();
}

} // namespace tarvex::host

#include "moc_main_window.cpp"
