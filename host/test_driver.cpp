/*
 * Lets a test steer and watch the running application over a local socket, one command a line with
 * its words parted by tabs. onConnection answers paints and faults itself, since they turn the
 * connection into a stream of later lines; other commands go to run, which finds widgets and
 * actions by object name and returns one reply beginning with ok or error. A command is carried
 * out before its reply is written. The driver is an event filter on the application only while its
 * list of paint streams is not empty.
 */
#include "host/test_driver.h"

#include "tests/support/layout_watch.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocalSocket>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>

#include <sys/un.h>

namespace tarvex::host
{

namespace
{

// Looks the name up among Qt's own enumerators, case included: Return becomes Key_Return and is
// found, return is not.
std::optional<Qt::Key> keyNamed(const QString& name)
{
    const QMetaEnum keys = QMetaEnum::fromType<Qt::Key>();
    bool ok = false;
    const int value = keys.keyToValue(("Key_" + name.toLatin1()).constData(), &ok);
    if (!ok) {
        return std::nullopt;
    }
    return static_cast<Qt::Key>(value);
}

// sendEvent delivers at once, so the receiver has had both press and release when this returns.
void sendKey(QObject* receiver, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(receiver, &release);
}

} // namespace

TestDriver::TestDriver(QString socketName, QWidget* window, test::LayoutWatch* layoutWatch, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_layoutWatch(layoutWatch)
{
    if (m_layoutWatch) {
        connect(m_layoutWatch, &test::LayoutWatch::faultNoted, this, [this](const QString& key) {
            // Closed connections must go first, since the loop below uses each pointer without a
            // test.
            m_faultStreams.removeIf([](const QPointer<QLocalSocket>& stream) { return stream.isNull(); });
            const QByteArray line = faultLine(key);
            for (const QPointer<QLocalSocket>& stream : std::as_const(m_faultStreams)) {
                stream->write(line);
                stream->flush();
            }
        });
    }
    // Takes effect only when set before listen; it limits the socket to the user running the
    // application.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left behind by a run that crashed would make listen fail.
    QLocalServer::removeServer(socketName);
    connect(&m_server, &QLocalServer::newConnection, this, &TestDriver::onConnection);
    m_server.listen(socketName);
}

QString TestDriver::socketNameProblem(const QString& socketName)
{
    const QString path = socketName.startsWith(QLatin1Char('/'))
        ? socketName
        : QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + socketName;
    // The listener binds in a hidden folder of its own beside the socket ("/.XXXXXX/s") and then
    // moves the socket into place, so both paths must fit; the address's last byte ends the path.
    constexpr qsizetype longest = sizeof(sockaddr_un::sun_path) - 1;
    // Counts encoded bytes, not characters, and adds 10 for the hidden part. With /tmp/driver the
    // path takes 11 bytes and the hidden one 4 + 10 = 14, so 14 is compared with the limit.
    const qsizetype length = std::max(
        QFile::encodeName(path).size(), QFile::encodeName(QFileInfo(path).absolutePath()).size() + 10);
    if (length <= longest) {
        return {};
    }
    return QStringLiteral(
        "the test driver's socket path needs %1 bytes, more than the %2 a local socket's path may have: %3")
        .arg(length)
        .arg(longest)
        .arg(path);
}

TestDriver::~TestDriver()
{
    m_server.close();
}

void TestDriver::onConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is the connection's context, so the handler ends with it.
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            // Only whole lines are taken; the start of one stays buffered until the rest arrives.
            // One readyRead may bring several lines.
            while (socket->canReadLine()) {
                // Trimming also removes trailing tabs, so an empty last word disappears. run reads
                // its words with value(), which gives an empty string for a missing one.
                const QString line = QString::fromUtf8(socket->readLine()).trimmed();
                const QStringList words = line.split(QLatin1Char('\t'));
                if (words.value(0) == QLatin1String("paints") && words.size() == 3 && !words[1].isEmpty()) {
                    // The first stream installs the filter; eventFilter removes it once the last
                    // connection is found closed.
                    if (m_paintStreams.isEmpty()) {
                        qApp->installEventFilter(this);
                    }
                    m_paintStreams.append(PaintStream { socket, words[1], words[2].toLatin1() });
                    socket->write("ok\n");
                    socket->flush();
                    continue;
                }
                if (words.value(0) == QLatin1String("faults") && words.size() == 1) {
                    if (!m_layoutWatch) {
                        socket->write("error no layout watch\n");
                        socket->flush();
                        continue;
                    }
                    // What was found before the test asked comes first.
                    socket->write("ok\n");
                    for (const QString& key : m_layoutWatch->faultKeys()) {
                        socket->write(faultLine(key));
                    }
                    socket->flush();
                    m_faultStreams.append(socket);
                    continue;
                }
                const QString reply = run(line);
                socket->write(reply.toUtf8() + '\n');
                socket->flush();
            }
        });
    }
}

// Notes a paint before the widget handles it and returns false on every path, so the event goes on
// to the widget.
bool TestDriver::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || !watched->isWidgetType()) {
        return false;
    }
    // Taken before any text is built or written, so that work does not shift the time.
    const qint64 ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
                          .count();
    const QString name = watched->objectName();
    m_paintStreams.removeIf([](const PaintStream& stream) { return !stream.socket; });
    for (const PaintStream& stream : std::as_const(m_paintStreams)) {
        // onConnection refuses an empty prefix, so a widget without a name never matches. The
        // prefix row matches row1 and rowHeader alike.
        if (name.startsWith(stream.prefix)) {
            const QString value = watched->property(stream.property.constData()).toString();
            stream.socket->write(QStringLiteral("paint %1 %2 %3\n").arg(name).arg(ns).arg(value).toUtf8());
            stream.socket->flush();
        }
    }
    if (m_paintStreams.isEmpty()) {
        qApp->removeEventFilter(this);
    }
    return false;
}

// Needs a layout watch; both callers run only with one. JSON escapes line breaks in the detail, so
// a fault stays on one line.
QByteArray TestDriver::faultLine(const QString& key) const
{
    const QJsonObject fault { { QStringLiteral("key"), key },
        { QStringLiteral("detail"), m_layoutWatch->faultDetail(key) },
        { QStringLiteral("known"), m_layoutWatch->isKnown(key) } };
    return "fault " + QJsonDocument(fault).toJson(QJsonDocument::Compact) + '\n';
}

// Hidden widgets of the same name are passed over, and the first visible one wins.
QWidget* TestDriver::shownWidget(const QString& name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name && top->isVisible()) {
            return top;
        }
        for (QWidget* widget : top->findChildren<QWidget*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
    }
    return nullptr;
}

QString TestDriver::run(const QString& line)
{
    const QStringList words = line.split(QLatin1Char('\t'));
    const QString command = words.value(0);
    const QString name = words.value(1);
    if (command == QLatin1String("close")) {
        if (!m_window) {
            return QStringLiteral("error no window");
        }
        // MainWindow ignores the close event and asks for a quit instead, so ok means only that
        // the close was delivered.
        m_window->close();
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("key")) {
        const std::optional<Qt::Key> key = keyNamed(name);
        if (!key || !m_window || !m_window->windowHandle()) {
            return QStringLiteral("error no key ") + name;
        }
        // Goes to the native window rather than to a widget: Qt then hands the key to the widget
        // with the focus.
        sendKey(m_window->windowHandle(), *key, Qt::NoModifier);
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("look")) {
        if (!m_layoutWatch) {
            return QStringLiteral("error no layout watch");
        }
        m_layoutWatch->lookAtShownWindows();
        return QStringLiteral("ok %1").arg(m_layoutWatch->faultKeys().size());
    }
    if (command == QLatin1String("find")) {
        // Absence is an answer here, not an error, so a test can ask repeatedly until a widget
        // appears or goes.
        return shownWidget(name) ? QStringLiteral("ok 1") : QStringLiteral("ok 0");
    }
    if (command == QLatin1String("trigger")) {
        // A menu item is an action, not a widget: triggered as a pick in its open menu does.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (QAction* action : top->findChildren<QAction*>(name)) {
                if (action->isEnabled()) {
                    // Slots connected directly run inside this call, so the reply comes after
                    // their work.
                    action->trigger();
                    return QStringLiteral("ok");
                }
            }
        }
        return QStringLiteral("error no enabled action: ") + name;
    }
    // The commands below need a visible widget. An unknown command with a name that is not shown
    // is therefore answered with not shown.
    QWidget* widget = shownWidget(name);
    if (widget == nullptr) {
        return QStringLiteral("error not shown: ") + name;
    }
    if (command == QLatin1String("click")) {
        // Delivered where a pointer would land: the deepest widget under the centre.
        const QPoint centre = widget->rect().center();
        QWidget* target = widget->childAt(centre);
        // childAt gives null when no child covers the centre; the widget itself then takes the
        // click.
        if (target == nullptr) {
            target = widget;
        }
        // The event needs the target's own coordinates. In a widget of 100 × 40 the centre is (49,
        // 19); for a direct child at (10, 5) that becomes (39, 14).
        const QPointF local = target->mapFrom(widget, centre);
        const QPointF global = widget->mapToGlobal(centre);
        QMouseEvent press(
            QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        // Qt lists the buttons still down after the event: the left one at the press, none at the
        // release.
        QMouseEvent release(
            QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("type")) {
        widget->setFocus(Qt::OtherFocusReason);
        // Select all and Backspace empty the field, so the new text replaces the old instead of
        // joining it.
        sendKey(widget, Qt::Key_A, Qt::ControlModifier);
        sendKey(widget, Qt::Key_Backspace, Qt::NoModifier);
        for (const QChar c : words.value(2)) {
            // Text fields insert the event's text, so Key_unknown is enough for a letter. A digit
            // carries its key too: 7 gives Qt::Key_7.
            sendKey(widget, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown, Qt::NoModifier,
                QString(c));
        }
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("pick")) {
        auto* box = qobject_cast<QComboBox*>(widget);
        if (box == nullptr) {
            return QStringLiteral("error not a list box: ") + name;
        }
        for (int index = 0; index < box->count(); ++index) {
            // The first item containing the text is taken, with case respected: 1080 finds an item
            // named 1080p. An empty text matches the first item.
            if (box->itemText(index).contains(words.value(2))) {
                box->setCurrentIndex(index);
                // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so
                // listeners to it are told by hand.
                Q_EMIT box->activated(index);
                return QStringLiteral("ok");
            }
        }
        return QStringLiteral("error no item ") + words.value(2);
    }
    if (command == QLatin1String("text")) {
        // A line break would split the one-line reply. A widget without a text property gives an
        // ok with nothing after it.
        return QStringLiteral("ok ")
            + widget->property("text").toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    if (command == QLatin1String("grab")) {
        // The whole window as it draws now, and where the widget lies in it: what is behind a dialog
        // is judged against the dialog's own rectangle.
        QWidget* window = widget->window();
        const QRect where(widget->mapTo(window, QPoint(0, 0)), widget->size());
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The PNG is written to memory; its base64 form has no line breaks and so fits in the
        // one-line reply.
        window->grab().toImage().save(&buffer, "PNG");
        return QStringLiteral("ok %1 %2 %3 %4 %5")
            .arg(where.x())
            .arg(where.y())
            .arg(where.width())
            .arg(where.height())
            .arg(QString::fromLatin1(png.toBase64()));
    }
    return QStringLiteral("error unknown command ") + command;
}

} // namespace tarvex::host

#include "moc_test_driver.cpp"
