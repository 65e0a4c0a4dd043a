#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

namespace tarvex
{

// The application's key-value preferences in one INI file. Values are typed
// on the way out: a stored value that does not read as the asked type gives
// the caller's default. Secrets never go here.
class PreferenceStore
{
public:
    // An empty path means the application's preferences file in the config folder.
    explicit PreferenceStore(const QString& filePath = {});
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    static QString defaultFilePath();
    QString filePath() const;

    QString getString(const QString& key, const QString& defaultValue = {}) const;
    int getInt(const QString& key, int defaultValue = 0) const;
    qint64 getInt64(const QString& key, qint64 defaultValue = 0) const;
    double getDouble(const QString& key, double defaultValue = 0.0) const;
    bool getBool(const QString& key, bool defaultValue = false) const;
    QStringList getStringList(const QString& key, const QStringList& defaultValue = {}) const;

    void setString(const QString& key, const QString& value);
    void setInt(const QString& key, int value);
    void setInt64(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void setBool(const QString& key, bool value);
    void setStringList(const QString& key, const QStringList& value);

    bool contains(const QString& key) const;
    void remove(const QString& key);
    QStringList allKeys() const;
    void clear();
    // Writes pending changes to disk; false when the file could not be written or read.
    bool sync();

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace tarvex
