#include "platform/SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace pel {

namespace {
QString g_root;

QString keyPath(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }
}  // namespace

QString SettingsStore::root() {
    if (!g_root.isEmpty()) return g_root;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void SettingsStore::setRoot(const QString& dir) { g_root = dir; }

QString SettingsStore::fileFor(const QString& app) {
    return root() + QStringLiteral("/Pelmora/") + app + QStringLiteral(".ini");
}

QString SettingsStore::get(const QString& app, const QString& section, const QString& key, const QString& def) {
    QSettings s(fileFor(app), QSettings::IniFormat);
    return s.value(keyPath(section, key), def).toString();
}

bool SettingsStore::contains(const QString& app, const QString& section, const QString& key) {
    QSettings s(fileFor(app), QSettings::IniFormat);
    return s.contains(keyPath(section, key));
}

bool SettingsStore::set(const QString& app, const QString& section, const QString& key, const QString& value) {
    QDir().mkpath(root() + QStringLiteral("/Pelmora"));
    QSettings s(fileFor(app), QSettings::IniFormat);
    s.setValue(keyPath(section, key), value);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool SettingsStore::remove(const QString& app, const QString& section, const QString& key) {
    QSettings s(fileFor(app), QSettings::IniFormat);
    s.remove(keyPath(section, key));
    s.sync();
    return s.status() == QSettings::NoError;
}

}  // namespace pel
