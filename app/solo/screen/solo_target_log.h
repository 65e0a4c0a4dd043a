#pragma once

#include "target/target_log_line.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <iterator>

namespace tarvex::solo
{

// The solo screen's target log: each line kept as it came, with its time, and written out as
// "HH:mm:ss: text" only when it is read. A busy link makes several lines per shot report and
// most of them are never read. Reads like the list of its written lines.
class SoloTargetLog
{
public:
    struct Entry {
        qint64 msecsSinceEpoch = 0;
        target::TargetLogLine line;
    };

    // Its lines written out, one at a time, as a range-for reads them.
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = QString;

        const_iterator() = default;
        const_iterator(const SoloTargetLog* log, qsizetype index)
            : m_log(log)
            , m_index(index)
        {
        }
        QString operator*() const { return m_log->at(m_index); }
        const_iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const const_iterator& other) const = default;

    private:
        const SoloTargetLog* m_log = nullptr;
        qsizetype m_index = 0;
    };

    void append(const target::TargetLogLine& line);
    void append(qint64 msecsSinceEpoch, const target::TargetLogLine& line);
    void clear() { m_entries.clear(); }

    qsizetype size() const { return m_entries.size(); }
    qsizetype count() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const Entry& entry(qsizetype index) const { return m_entries.at(index); }

    // The written line.
    QString at(qsizetype index) const;
    QString operator[](qsizetype index) const { return at(index); }
    QString first() const { return at(0); }
    QString last() const { return at(m_entries.size() - 1); }
    QString constLast() const { return last(); }
    QStringList lines() const;
    operator QStringList() const { return lines(); }
    QStringList filter(const QString& text, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    bool contains(const QString& line, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    QString join(QChar separator) const;
    QString join(const QString& separator) const;

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_entries.size()); }

    // "HH:mm:ss: " + text, at the local time.
    static QString written(qint64 msecsSinceEpoch, const QString& text);

private:
    QList<Entry> m_entries;
};

} // namespace tarvex::solo
