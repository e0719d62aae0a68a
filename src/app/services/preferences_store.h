#pragma once
// The key-value preferences store: one flat namespace of keys, each holding a
// text, an integer or a yes/no value, kept in one JSON file in the per-user
// configuration folder. Every change is written through at once, atomically
// (temporary file, flush, rename) and readable by its owner only, because the
// file holds the session token.
//
// A file that cannot be parsed is moved aside ("<name>.corrupt-<time>"),
// logged, and the store starts empty; nothing is silently destroyed.
#include <QObject>
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace hueloom::app {

// A key holds a value of another type than the read asked for.
class PreferenceTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file could not be written; the store's contents are unchanged.
class PreferenceWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PreferencesStore : public QObject {
    Q_OBJECT
public:
    // Loads the file at filePath (absent = empty store).
    explicit PreferencesStore(QString filePath, QObject* parent = nullptr);

    // "<per-user configuration folder>/preferences.json".
    static QString defaultFilePath();

    QString filePath() const { return _filePath; }
    QStringList keys() const;
    bool contains(const QString& key) const;

    // Absent keys read as nullopt; a value of another type throws PreferenceTypeError.
    std::optional<QString> getString(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;

    // Each write reaches the disk before it returns; throws PreferenceWriteError.
    void setString(const QString& key, const QString& value);
    void setInt(const QString& key, qint64 value);
    void setBool(const QString& key, bool value);
    void remove(const QString& key);
    // Several keys in one write: after it either all of them hold their new
    // values or, when it throws, none has changed.
    void setStrings(const QList<QPair<QString, QString>>& values);
    void removeKeys(const QStringList& keys);
    void clear();

private:
    void load();
    void keepCorruptFileAside(const QString& reason);
    const nlohmann::json* find(const QString& key) const;
    void commit(nlohmann::json next);

    QString _filePath;
    nlohmann::json _values = nlohmann::json::object();
};

}  // namespace hueloom::app
