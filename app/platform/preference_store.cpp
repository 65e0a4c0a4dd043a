/*
 * Reads and writes typed preferences through one QSettings object on an INI file. Setters hand
 * their value to QSettings, which may hold it in memory until a sync. Getters must cope with two
 * forms of the same value: the type that was set, or the text or list that the file gives back.
 * Whatever does not convert falls back to the caller's default.
 */
#include "platform/preference_store.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <limits>

namespace tarvex
{

PreferenceStore::PreferenceStore(const QString& filePath)
{
    const QString path = filePath.isEmpty() ? defaultFilePath() : filePath;
    // The folder is made before the settings object that will write into it; on an existing folder
    // this does nothing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

PreferenceStore::~PreferenceStore()
{
    // Pending changes go to disk here at the latest. The outcome is not reported, so a caller that
    // must know calls sync() itself beforehand.
    m_settings->sync();
}

QString PreferenceStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/tarvex/preferences.ini");
}

QString PreferenceStore::filePath() const
{
    return m_settings->fileName();
}

QString PreferenceStore::getString(const QString& key, const QString& defaultValue) const
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid()) {
        return defaultValue;
    }
    // A text that holds commas reads back from INI as a list when it was not quoted.
    if (value.typeId() == QMetaType::QStringList) {
        // An unquoted a,b in the file comes back as two elements and is returned as "a, b": the
        // spacing around the commas is normalised, not kept.
        return value.toStringList().join(QStringLiteral(", "));
    }
    return value.canConvert<QString>() ? value.toString() : defaultValue;
}

int PreferenceStore::getInt(const QString& key, int defaultValue) const
{
    // Through 64 bits: QVariant would cut a larger value down to int and call that a success.
    bool ok = false;
    const qint64 value = m_settings->value(key).toLongLong(&ok);
    // A stored 3000000000 is above the int maximum of 2147483647, so the default is returned. A
    // missing key fails the conversion and ends here too.
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(value);
}

qint64 PreferenceStore::getInt64(const QString& key, qint64 defaultValue) const
{
    bool ok = false;
    const qint64 value = m_settings->value(key).toLongLong(&ok);
    return ok ? value : defaultValue;
}

double PreferenceStore::getDouble(const QString& key, double defaultValue) const
{
    bool ok = false;
    const double value = m_settings->value(key).toDouble(&ok);
    return ok ? value : defaultValue;
}

bool PreferenceStore::getBool(const QString& key, bool defaultValue) const
{
    const QVariant value = m_settings->value(key);
    // A value set in this run is still a bool, while one read from the file is text and is matched
    // below.
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1")) {
        return true;
    }
    if (text == QLatin1String("false") || text == QLatin1String("0")) {
        return false;
    }
    // Other texts, such as "yes" or "2", and a missing key count as not stored.
    return defaultValue;
}

QStringList PreferenceStore::getStringList(const QString& key, const QStringList& defaultValue) const
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid()) {
        return defaultValue;
    }
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList) {
        return value.toStringList();
    }
    // INI gives back a one-element list as a plain text.
    if (value.typeId() == QMetaType::QString) {
        // The text is not split; an empty one gives a list with one empty element, not an empty
        // list.
        return { value.toString() };
    }
    return defaultValue;
}

void PreferenceStore::setString(const QString& key, const QString& value)
{
    m_settings->setValue(key, value);
}

void PreferenceStore::setInt(const QString& key, int value)
{
    m_settings->setValue(key, value);
}

void PreferenceStore::setInt64(const QString& key, qint64 value)
{
    m_settings->setValue(key, value);
}

void PreferenceStore::setDouble(const QString& key, double value)
{
    m_settings->setValue(key, value);
}

void PreferenceStore::setBool(const QString& key, bool value)
{
    m_settings->setValue(key, value);
}

void PreferenceStore::setStringList(const QString& key, const QStringList& value)
{
    m_settings->setValue(key, value);
}

bool PreferenceStore::contains(const QString& key) const
{
    return m_settings->contains(key);
}

// QSettings removes the keys below this one as well: removing "a" also takes "a/b". An empty key
// removes everything.
void PreferenceStore::remove(const QString& key)
{
    m_settings->remove(key);
}

QStringList PreferenceStore::allKeys() const
{
    return m_settings->allKeys();
}

void PreferenceStore::clear()
{
    m_settings->clear();
}

bool PreferenceStore::sync()
{
    // Sync comes first because the status reflects errors met while reading or writing the file.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

} // namespace tarvex
