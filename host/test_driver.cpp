#include "host/test_driver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocalSocket>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace tarvex::host
{

namespace
{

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

void sendKey(QObject* receiver, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(receiver, &release);
}

} // namespace

TestDriver::TestDriver(QString socketName, QWidget* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketName);
    connect(&m_server, &QLocalServer::newConnection, this, &TestDriver::onConnection);
    m_server.listen(socketName);
}

TestDriver::~TestDriver()
{
    m_server.close();
}

void TestDriver::onConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            while (socket->canReadLine()) {
                const QString line = QString::fromUtf8(socket->readLine()).trimmed();
                const QString reply = run(line);
                socket->write(reply.toUtf8() + '\n');
                socket->flush();
            }
        });
    }
}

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
        m_window->close();
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("key")) {
        const std::optional<Qt::Key> key = keyNamed(name);
        if (!key || !m_window || !m_window->windowHandle()) {
            return QStringLiteral("error no key ") + name;
        }
        sendKey(m_window->windowHandle(), *key, Qt::NoModifier);
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("find")) {
        return shownWidget(name) ? QStringLiteral("ok 1") : QStringLiteral("ok 0");
    }
    QWidget* widget = shownWidget(name);
    if (widget == nullptr) {
        return QStringLiteral("error not shown: ") + name;
    }
    if (command == QLatin1String("click")) {
        // Delivered where a pointer would land: the deepest widget under the centre.
        const QPoint centre = widget->rect().center();
        QWidget* target = widget->childAt(centre);
        if (target == nullptr) {
            target = widget;
        }
        const QPointF local = target->mapFrom(widget, centre);
        const QPointF global = widget->mapToGlobal(centre);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("type")) {
        widget->setFocus(Qt::OtherFocusReason);
        sendKey(widget, Qt::Key_A, Qt::ControlModifier);
        sendKey(widget, Qt::Key_Backspace, Qt::NoModifier);
        for (const QChar c : words.value(2)) {
            sendKey(widget, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown, Qt::NoModifier, QString(c));
        }
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("text")) {
        return QStringLiteral("ok ") + widget->property("text").toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return QStringLiteral("error unknown command ") + command;
}

} // namespace tarvex::host
