#pragma once

#include <QList>
#include <QString>

#include <stdexcept>

namespace tarvex::competition
{

// A delete refused because relays in its scope are locked, or already hold results. The one
// failure the competition repository hands on to its caller, who shows the text.
class RelaysLockedException : public std::runtime_error
{
public:
    explicit RelaysLockedException(QList<int> relayNumbers);
    // A bulk rebuild refused because the relays hold results.
    static RelaysLockedException withResults(QList<int> relayNumbers);

    // In the order the query gave them.
    const QList<int>& relayNumbers() const { return m_relayNumbers; }
    QString message() const { return QString::fromStdString(what()); }

private:
    RelaysLockedException(QList<int> relayNumbers, const QString& text);

    QList<int> m_relayNumbers;
};

} // namespace tarvex::competition
