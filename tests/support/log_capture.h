#pragma once

#include <QString>
#include <QStringList>
#include <QtMessageHandler>

namespace tarvex::test
{

// Collects every qDebug/qInfo/qWarning/qCritical line while it lives, so a test
// can assert on what was printed. Lines still reach the previous handler.
// Captures nest: the innermost one sees the lines and hands them on outwards. Lines printed by
// other threads (Qt's own) are captured too.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;
    bool contains(const QString& substring) const;
    // How many captured lines contain the substring.
    int count(const QString& substring) const;
    void clear();

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
    LogCapture* m_outer = nullptr;
};

} // namespace tarvex::test
