/*
 * Holds the preferences as one JSON object read from a file once, at construction, and rewritten
 * whole on each change. Getters give nothing for an absent key and throw PreferenceTypeError for a
 * value of another type. Each setter edits a copy and passes it to commit, which writes the file
 * atomically before replacing the held values. A file that is not a JSON object of text, integer
 * and yes/no values is renamed aside and the store starts empty.
 */
#include "services/preferences_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <system_error>

#include "common/atomic_file.h"
#include "common/file_errors.h"
#include "services/app_log.h"

namespace hueloom::app {

namespace {

constexpr auto kFileName = "preferences.json";
// Only the owner may read or write the file (writeFileAtomically creates it
// so) or its folder: the file holds the session token.
constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

std::string keyText(const QString& key) { return key.toStdString(); }

// Only text, booleans and integers are accepted; a null, a fractional number, an array or an
// object at the top level makes load set the whole file aside.
bool isStorableValue(const nlohmann::json& value) {
    return value.is_string() || value.is_boolean() || value.is_number_integer();
}

// Every getter goes through this, so asking for a key under the wrong type throws instead of
// converting.
[[noreturn]] void throwTypeError(const QString& key, const char* wanted, const nlohmann::json& value) {
    throw PreferenceTypeError("preference \"" + keyText(key) + "\" holds a " + value.type_name() +
                              ", not a " + wanted);
}

// An existing folder keeps its permissions; only a folder made here gets the owner-only ones.
void ensureFolder(const QString& folder) {
    QDir dir(folder);
    if (dir.exists()) return;
    if (!QDir().mkpath(folder)) {
        throw PreferenceWriteError("cannot create the folder " + folder.toStdString());
    }
    QFile::setPermissions(folder, kOwnerOnlyFolder);
}

}  // namespace

PreferencesStore::PreferencesStore(QString filePath, QObject* parent)
    : QObject(parent), _filePath(std::move(filePath)) {
    // Read problems are logged and leave the store empty rather than throwing out of the
    // constructor.
    load();
}

// AppConfigLocation is the platform's per-user configuration folder for this application; the
// folder is not made here but by commit on the first write.
QString PreferencesStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/') +
           QLatin1String(kFileName);
}

void PreferencesStore::load() {
    QFile file(_filePath);
    // A missing file is the normal first run: empty store, nothing logged.
    if (!file.exists()) return;
    // A file that exists but cannot be opened stays where it is, and the store starts empty.
    if (!file.open(QIODevice::ReadOnly)) {
        appLog(QStringLiteral("Preferences: cannot read %1: %2; starting empty").arg(_filePath, file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const nlohmann::json::exception& error) {
        keepCorruptFileAside(QString::fromUtf8(error.what()));
        return;
    }
    if (!parsed.is_object()) {
        keepCorruptFileAside(QStringLiteral("the document is not a JSON object"));
        return;
    }
    // One bad value rejects the whole file rather than dropping that key, so no partly loaded
    // store exists.
    for (const auto& [key, value] : parsed.items()) {
        if (!isStorableValue(value)) {
            keepCorruptFileAside(QStringLiteral("the value of \"%1\" is neither text, integer nor yes/no")
                                     .arg(QString::fromStdString(key)));
            return;
        }
    }
    _values = std::move(parsed);
}

void PreferencesStore::keepCorruptFileAside(const QString& reason) {
    // The first copy is preferences.json.corrupt-<stamp>, UTC to the second; later ones in the
    // same second add -1, -2 and so on.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = _filePath + QStringLiteral(".corrupt-") + stamp;
    for (int suffix = 1; QFileInfo::exists(aside); ++suffix) {
        aside = _filePath + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(suffix);
    }
    // Whether or not the rename succeeds the store starts empty; only the log differs.
    if (QFile::rename(_filePath, aside)) {
        appLog(QStringLiteral("Preferences: %1 is unreadable (%2); kept it as %3 and started empty")
                   .arg(_filePath, reason, aside));
    } else {
        appLog(QStringLiteral("Preferences: %1 is unreadable (%2) and could not be moved aside; started empty")
                   .arg(_filePath, reason));
    }
}

QStringList PreferencesStore::keys() const {
    QStringList result;
    // nlohmann::json keeps object keys sorted, so keys come out in byte order, not in the order
    // they were set.
    for (const auto& item : _values.items()) result.append(QString::fromStdString(item.key()));
    return result;
}

bool PreferencesStore::contains(const QString& key) const { return find(key) != nullptr; }

// The pointer points into _values and stays valid only until the next successful commit replaces
// them.
const nlohmann::json* PreferencesStore::find(const QString& key) const {
    const auto it = _values.find(keyText(key));
    return it == _values.end() ? nullptr : &*it;
}

std::optional<QString> PreferencesStore::getString(const QString& key) const {
    const nlohmann::json* value = find(key);
    if (!value) return std::nullopt;
    if (!value->is_string()) throwTypeError(key, "text", *value);
    return QString::fromStdString(value->get<std::string>());
}

std::optional<qint64> PreferencesStore::getInt(const QString& key) const {
    const nlohmann::json* value = find(key);
    if (!value) return std::nullopt;
    if (!value->is_number_integer()) throwTypeError(key, "integer", *value);
    return value->get<qint64>();
}

std::optional<bool> PreferencesStore::getBool(const QString& key) const {
    const nlohmann::json* value = find(key);
    if (!value) return std::nullopt;
    if (!value->is_boolean()) throwTypeError(key, "yes/no value", *value);
    return value->get<bool>();
}

void PreferencesStore::setString(const QString& key, const QString& value) {
    // Each change copies the whole object and rewrites the whole file; setStrings and removeKeys
    // change several keys for one write.
    nlohmann::json next = _values;
    next[keyText(key)] = value.toStdString();
    commit(std::move(next));
}

void PreferencesStore::setInt(const QString& key, qint64 value) {
    nlohmann::json next = _values;
    next[keyText(key)] = value;
    commit(std::move(next));
}

void PreferencesStore::setBool(const QString& key, bool value) {
    nlohmann::json next = _values;
    next[keyText(key)] = value;
    commit(std::move(next));
}

void PreferencesStore::remove(const QString& key) {
    // Removing an absent key writes nothing.
    if (!contains(key)) return;
    nlohmann::json next = _values;
    next.erase(keyText(key));
    commit(std::move(next));
}

void PreferencesStore::setStrings(const QList<QPair<QString, QString>>& values) {
    nlohmann::json next = _values;
    // All pairs land in one write; a key listed twice keeps its last value.
    for (const auto& [key, value] : values) next[keyText(key)] = value.toStdString();
    commit(std::move(next));
}

void PreferencesStore::removeKeys(const QStringList& keys) {
    nlohmann::json next = _values;
    for (const QString& key : keys) next.erase(keyText(key));
    // Equal sizes mean none of the keys was present, so the file is not rewritten.
    if (next.size() == _values.size()) return;
    commit(std::move(next));
}

void PreferencesStore::clear() { commit(nlohmann::json::object()); }

// The new contents replace the old only once they are safely on disk, so a
// failed write leaves both the file and this object as they were. The
// temporary file it is written to is created readable by its owner only, and
// the rename keeps that.
void PreferencesStore::commit(nlohmann::json next) {
    // The folder is checked before every write, so one removed while the app runs is made again.
    ensureFolder(QFileInfo(_filePath).absolutePath());
    try {
        writeFileAtomically(_filePath.toStdString(), next.dump(2) + "\n");
    } catch (const std::system_error& error) {
        // The system error's code is turned into a readable reason, so callers need to catch only
        // PreferenceWriteError.
        throw PreferenceWriteError("cannot write " + _filePath.toStdString() + ": " +
                                   writeFailureReason(error.code().value()));
    }
    _values = std::move(next);
}

}  // namespace hueloom::app
