#pragma once

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QPointer>

class QLocalSocket;
class QWidget;

namespace tarvex::test
{
class LayoutWatch;
}

namespace tarvex::host
{

// Drives the running window from an end-to-end test, only when the
// TARVEX_TEST_DRIVER environment variable names a local socket to listen on.
// One command per line, words separated by tabs; one reply line each, "ok"
// with a value or "error" with the reason:
//   find NAME            whether a shown widget has that object name (1 or 0)
//   click NAME           a mouse press and release at the widget's centre
//   type NAME TEXT       focus, select all, erase, then the text as key presses
//   key KEY              a key press and release at the window (Qt key name: Return, Space, Up)
//   text NAME            the widget's text
//   pick NAME TEXT       in a list box, the first item whose text contains TEXT, as a user picks it
//   close                closes the window, as its close button does
//   grab NAME            the window holding the widget as drawn now: "ok X Y W H PNG", the
//                        widget's rectangle in the window and the picture in base64
//   paints PREFIX PROP   turns this connection into a paint stream: after "ok", one line
//                        "paint NAME NS VALUE" each time a widget whose object name starts
//                        with PREFIX is painted (NS: the steady clock in nanoseconds, which
//                        other processes of the machine read too; VALUE: the widget's PROP
//                        property), for benchmarks that time what a user sees
// Nothing is reachable from another user: the socket lives in the user's
// runtime folder and accepts this user only.
class TestDriver : public QObject
{
    Q_OBJECT

public:
    // layoutWatch: the watch a road test asked for, or none; it is the caller's and outlives the driver.
    TestDriver(QString socketName, QWidget* window, test::LayoutWatch* layoutWatch = nullptr,
        QObject* parent = nullptr);
    ~TestDriver() override;

    // Why the system could not bind a local socket of that name (a bare name lives in the temporary
    // folder), or empty: a path past what a Unix socket's address holds fails to bind, and a test
    // would only see a driver that never answers.
    static QString socketNameProblem(const QString& socketName);

    bool isListening() const { return m_server.isListening(); }
    QString errorString() const { return m_server.errorString(); }
    // Runs one command line; the reply without its line feed.
    QString run(const QString& line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PaintStream {
        QPointer<QLocalSocket> socket;
        QString prefix;
        QByteArray property;
    };

    void onConnection();
    static QWidget* shownWidget(const QString& name);
    // One line of the fault stream.
    QByteArray faultLine(const QString& key) const;

    QLocalServer m_server;
    QPointer<QWidget> m_window;
    QList<PaintStream> m_paintStreams;
    QPointer<test::LayoutWatch> m_layoutWatch;
    QList<QPointer<QLocalSocket>> m_faultStreams;
};

} // namespace tarvex::host
