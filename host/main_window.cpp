/*
 * Keeps the window's size and maximised state in an INI file and turns every close into a request
 * to quit. The constructor sets the default size, then the stored one over it. Later resizes and
 * state changes restart a single-shot timer, and its timeout writes the file. The Quit action and
 * a close event both end in quitRequested, and the window stays open until the receiver acts.
 */
#include "host/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>

namespace tarvex::host
{

namespace
{

// Smaller than this is no size the application was laid out for: such a stored size is not taken.
constexpr int kSmallestWidth = 640;
constexpr int kSmallestHeight = 480;
constexpr int kLargestSide = 16384;

} // namespace

MainWindow::MainWindow(QString sizeFile, QWidget* parent)
    : QMainWindow(parent)
    , m_sizeFile(std::move(sizeFile))
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Tarvex Quillon"));
    resize(kInitialWidth, kInitialHeight);
    // Comes after the default resize, which stays in force when the file holds no usable size.
    restoreSize();
    m_saveSoon.setSingleShot(true);
    m_saveSoon.setInterval(400);
    connect(&m_saveSoon, &QTimer::timeout, this, &MainWindow::saveSize);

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

QString MainWindow::defaultSizeFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/tarvex/window.ini");
}

void MainWindow::restoreSize()
{
    if (m_sizeFile.isEmpty() || !QFileInfo::exists(m_sizeFile)) {
        return;
    }
    const QSettings stored(m_sizeFile, QSettings::IniFormat);
    const int width = stored.value(QStringLiteral("window/width")).toInt();
    const int height = stored.value(QStringLiteral("window/height")).toInt();
    // A missing or unreadable value reads as 0 and fails here. Width and height stand or fall
    // together: a stored 800 × 300 leaves the default 1280 × 800.
    if (width >= kSmallestWidth && height >= kSmallestHeight && width <= kLargestSide
        && height <= kLargestSide) {
        resize(width, height);
    }
    if (stored.value(QStringLiteral("window/maximized")).toBool()) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void MainWindow::saveSize()
{
    // A direct call takes the place of a pending timed write.
    m_saveSoon.stop();
    if (m_sizeFile.isEmpty()) {
        return;
    }
    QDir().mkpath(QFileInfo(m_sizeFile).absolutePath());
    QSettings stored(m_sizeFile, QSettings::IniFormat);
    // A maximised window keeps the size it goes back to as well.
    const bool maximized = isMaximized();
    const QSize size = maximized ? normalGeometry().size() : this->size();
    // Without a valid normal size the file keeps its earlier width and height.
    if (size.isValid()) {
        stored.setValue(QStringLiteral("window/width"), size.width());
        stored.setValue(QStringLiteral("window/height"), size.height());
    }
    stored.setValue(QStringLiteral("window/maximized"), maximized);
    stored.sync();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Resizes before the window is shown, such as the constructor's own, start no write. Each
    // start begins the 400 ms anew: resizes at 0, 100 and 200 ms give one write at about 600 ms.
    if (!m_sizeFile.isEmpty() && isVisible()) {
        m_saveSoon.start();
    }
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !m_sizeFile.isEmpty() && isVisible()) {
        m_saveSoon.start();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // An accepted close would hide the window before the quit is approved.
    event->ignore();
    emit quitRequested();
}

} // namespace tarvex::host

#include "moc_main_window.cpp"
