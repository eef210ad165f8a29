#include "shell/BackupArchive.h"

#include <set>

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace pel::backup {

namespace {

const QByteArray kMagic = QByteArrayLiteral("PELMORABAK");
constexpr quint32 kVersion = 1;
constexpr int kHashSize = 32;
constexpr qint64 kChunk = 1 << 20;
constexpr int kMaxNameBytes = 255;
constexpr quint32 kMaxFiles = 1000;
// The sidecar files SQLite keeps beside a database; they travel with it when it is kept aside.
const char* const kSidecars[] = {"-journal", "-wal", "-shm"};

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

// An open SQLite handle that closes itself.
struct Db {
    sqlite3* h = nullptr;
    ~Db() { sqlite3_close_v2(h); }
    QString error() const { return h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("out of memory"); }
};

bool open(Db& db, const QString& path, int flags) {
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db.h, flags, nullptr);
    if (db.h) sqlite3_busy_timeout(db.h, 5000);
    return rc == SQLITE_OK;
}

// "" when the file is a sound SQLite database, else why not.
QString checkDatabase(const QString& path) {
    Db db;
    if (!open(db, path, SQLITE_OPEN_READONLY)) return db.error();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.h, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return db.error();
    QString result;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else result = db.error();
    sqlite3_finalize(st);
    return result == QLatin1String("ok") ? QString() : result;
}

// A consistent copy of src into the new file dst through the online backup. "" or the reason.
QString copyDatabase(const QString& src, const QString& dst) {
    Db from;
    // Read-write (never create), so that a journal left by a killed writer can be rolled back.
    if (!open(from, src, SQLITE_OPEN_READWRITE)) {
        Db ro;
        if (!open(ro, src, SQLITE_OPEN_READONLY)) return ro.error();
        std::swap(from.h, ro.h);
    }
    Db to;
    if (!open(to, dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) return to.error();
    sqlite3_backup* b = sqlite3_backup_init(to.h, "main", from.h, "main");
    if (!b) return to.error();
    // The whole database in one step under one read lock: a copy in pieces would start over each
    // time another station writes.
    int rc = SQLITE_OK;
    for (int tries = 0; tries < 100; ++tries) {
        rc = sqlite3_backup_step(b, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
        sqlite3_sleep(100);
    }
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) return QString::fromUtf8(sqlite3_errstr(rc)) + QStringLiteral(" (") + from.error() + ')';
    return QString();
}

bool safeName(const QString& name) {
    return !name.isEmpty() && name.toUtf8().size() <= kMaxNameBytes && QFileInfo(name).fileName() == name &&
           !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0)) &&
           name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive);
}

// Writes into the archive and its running checksum.
class Writer {
public:
    explicit Writer(QSaveFile& f) : m_f(f) {}
    void bytes(const QByteArray& b) {
        if (m_ok) m_ok = m_f.write(b) == b.size();
        m_hash.addData(b);
    }
    template <typename T>
    void number(T v) {
        QByteArray b(sizeof(T), Qt::Uninitialized);
        qToBigEndian(v, b.data());
        bytes(b);
    }
    bool ok() const { return m_ok; }
    QByteArray digest() const { return m_hash.result(); }

private:
    QSaveFile& m_f;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    bool m_ok = true;
};

// Reads from the archive and keeps its running checksum.
class Reader {
public:
    explicit Reader(QFile& f) : m_f(f) {}
    bool bytes(qint64 n, QByteArray& out) {
        out = m_f.read(n);
        if (out.size() != n) return false;
        m_hash.addData(out);
        return true;
    }
    template <typename T>
    bool number(T& v) {
        QByteArray b;
        if (!bytes(sizeof(T), b)) return false;
        v = qFromBigEndian<T>(b.constData());
        return true;
    }
    qint64 left() const { return m_f.size() - m_f.pos(); }
    QByteArray digest() const { return m_hash.result(); }

private:
    QFile& m_f;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

// Reads and checks the whole archive; with extractDir, writes each file into it.
ArchiveInfo readArchive(const QString& path, const QString& extractDir) {
    ArchiveInfo info;
    const QString damaged = QStringLiteral("백업 파일이 손상되었거나 Pelmora 백업 파일이 아닙니다.");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        info.error = QStringLiteral("백업 파일을 열 수 없습니다: ") + native(path);
        return info;
    }
    Reader r(f);
    QByteArray magic;
    quint32 version = 0, count = 0;
    qint64 taken = 0;
    if (!r.bytes(kMagic.size(), magic) || magic != kMagic || !r.number(version) || !r.number(taken) ||
        !r.number(count)) {
        info.error = damaged;
        return info;
    }
    if (version != kVersion) {
        info.error = QStringLiteral("이 프로그램이 읽을 수 없는 형식의 백업 파일입니다.");
        return info;
    }
    if (count == 0 || count > kMaxFiles) {
        info.error = damaged;
        return info;
    }
    info.takenAt = QDateTime::fromMSecsSinceEpoch(taken, Qt::UTC);
    std::set<QString> seen;
    for (quint32 i = 0; i < count; ++i) {
        quint32 nameLen = 0;
        QByteArray name;
        quint64 size = 0;
        if (!r.number(nameLen) || nameLen > kMaxNameBytes || !r.bytes(nameLen, name) || !r.number(size) ||
            size > quint64(r.left())) {
            info.error = damaged;
            return info;
        }
        const QString fileName = QString::fromUtf8(name);
        // The names come from a file: they must not reach outside the data folder.
        if (!safeName(fileName) || !seen.insert(fileName.toLower()).second) {
            info.error = damaged + QStringLiteral("\r\n(잘못된 파일 이름: ") + fileName + ')';
            return info;
        }
        QFile out;
        if (!extractDir.isEmpty()) {
            out.setFileName(QDir(extractDir).filePath(fileName));
            if (!out.open(QIODevice::WriteOnly)) {
                info.error = QStringLiteral("임시 파일을 만들 수 없습니다: ") + native(out.fileName());
                return info;
            }
        }
        QCryptographicHash fileHash(QCryptographicHash::Sha256);
        for (quint64 done = 0; done < size;) {
            QByteArray chunk;
            if (!r.bytes(qint64(std::min<quint64>(kChunk, size - done)), chunk)) {
                info.error = damaged;
                return info;
            }
            fileHash.addData(chunk);
            if (out.isOpen() && out.write(chunk) != chunk.size()) {
                info.error = QStringLiteral("임시 파일을 쓸 수 없습니다: ") + native(out.fileName());
                return info;
            }
            done += quint64(chunk.size());
        }
        QByteArray stored;
        if (!r.bytes(kHashSize, stored) || stored != fileHash.result()) {
            info.error = damaged + QStringLiteral("\r\n(") + fileName + QStringLiteral(" 검사합계 불일치)");
            return info;
        }
        if (out.isOpen() && !out.flush()) {
            info.error = QStringLiteral("임시 파일을 쓸 수 없습니다: ") + native(out.fileName());
            return info;
        }
        info.files.push_back({fileName, qint64(size)});
    }
    const QByteArray whole = r.digest();
    const QByteArray trailer = f.read(kHashSize);
    if (trailer != whole || !f.atEnd()) {
        info.error = damaged;
        return info;
    }
    info.ok = true;
    return info;
}

// Renames recorded so that a failed restore can put everything back.
struct Moves {
    std::vector<std::pair<QString, QString>> done;
    bool move(const QString& from, const QString& to) {
        if (!QFile::rename(from, to)) return false;
        done.emplace_back(from, to);
        return true;
    }
    void undo() {
        for (auto it = done.rbegin(); it != done.rend(); ++it) QFile::rename(it->second, it->first);
        done.clear();
    }
};

QString freeName(const QString& base) {
    QString name = base;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral("-journal")); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

}  // namespace

QStringList DatabasesIn(const QString& dataDir) {
    return QDir(dataDir).entryList({QStringLiteral("*.db")}, QDir::Files | QDir::Readable, QDir::Name);
}

QString ArchiveName(const QDateTime& at) {
    return QStringLiteral("Pelmora-") + at.toString(QStringLiteral("yyyyMMdd-HHmmss")) + kArchiveSuffix;
}

BackupOutcome CreateBackup(const QString& dataDir, const QString& destDir, const QDateTime& now) {
    BackupOutcome out;
    const QStringList names = DatabasesIn(dataDir);
    if (names.isEmpty()) {
        out.error = QStringLiteral("데이터 폴더에 백업할 데이터베이스가 없습니다: ") + native(dataDir);
        return out;
    }
    if (!QFileInfo(destDir).isDir()) {
        out.error = QStringLiteral("백업 폴더가 없습니다: ") + native(destDir);
        return out;
    }
    QTemporaryDir work(QDir(destDir).filePath(QStringLiteral(".pelmora-backup-XXXXXX")));
    if (!work.isValid()) {
        out.error = QStringLiteral("백업 폴더에 쓸 수 없습니다: ") + native(destDir);
        return out;
    }
    for (const QString& name : names) {
        const QString copy = work.filePath(name);
        QString why = copyDatabase(QDir(dataDir).filePath(name), copy);
        if (why.isEmpty()) why = checkDatabase(copy);
        if (!why.isEmpty()) {
            out.error = name + QStringLiteral(" 파일을 백업하지 못했습니다.\r\n(") + why + ')';
            return out;
        }
        out.files.push_back({name, QFileInfo(copy).size()});
    }

    QString base = QDir(destDir).filePath(ArchiveName(now));
    base.chop(kArchiveSuffix.size());
    QString target = base + kArchiveSuffix;
    for (int n = 2; QFileInfo::exists(target); ++n) target = base + QLatin1Char('-') + QString::number(n) + kArchiveSuffix;

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        out.error = QStringLiteral("백업 파일을 만들 수 없습니다: ") + native(target);
        return out;
    }
    Writer w(file);
    w.bytes(kMagic);
    w.number<quint32>(kVersion);
    w.number<qint64>(now.toMSecsSinceEpoch());
    w.number<quint32>(quint32(out.files.size()));
    for (const ArchivedFile& a : out.files) {
        const QByteArray name = a.name.toUtf8();
        w.number<quint32>(quint32(name.size()));
        w.bytes(name);
        w.number<quint64>(quint64(a.size));
        QFile in(work.filePath(a.name));
        if (!in.open(QIODevice::ReadOnly)) {
            out.error = QStringLiteral("임시 파일을 읽을 수 없습니다: ") + native(in.fileName());
            return out;
        }
        QCryptographicHash h(QCryptographicHash::Sha256);
        qint64 done = 0;
        while (done < a.size) {
            const QByteArray chunk = in.read(std::min(kChunk, a.size - done));
            if (chunk.isEmpty()) break;
            h.addData(chunk);
            w.bytes(chunk);
            done += chunk.size();
        }
        if (done != a.size) {
            out.error = QStringLiteral("임시 파일을 읽을 수 없습니다: ") + native(in.fileName());
            return out;
        }
        w.bytes(h.result());
    }
    const QByteArray whole = w.digest();
    if (!w.ok() || file.write(whole) != whole.size() || !file.commit()) {
        out.error = QStringLiteral("백업 파일을 쓰지 못했습니다. 디스크 공간을 확인하십시오: ") + native(target);
        return out;
    }
    out.archive = target;
    out.ok = true;
    return out;
}

ArchiveInfo ReadArchiveInfo(const QString& archive) { return readArchive(archive, QString()); }

RestoreOutcome RestoreBackup(const QString& archive, const QString& dataDir, const QDateTime& now) {
    RestoreOutcome out;
    if (!QFileInfo(dataDir).isDir()) {
        out.error = QStringLiteral("데이터 폴더가 없습니다: ") + native(dataDir);
        return out;
    }
    // Unpacked inside the data folder, so that putting the files in place is a rename.
    QTemporaryDir staging(QDir(dataDir).filePath(QStringLiteral(".pelmora-restore-XXXXXX")));
    if (!staging.isValid()) {
        out.error = QStringLiteral("데이터 폴더에 쓸 수 없습니다: ") + native(dataDir);
        return out;
    }
    const ArchiveInfo info = readArchive(archive, staging.path());
    if (!info.ok) {
        out.error = info.error;
        return out;
    }
    for (const ArchivedFile& a : info.files) {
        const QString why = checkDatabase(staging.filePath(a.name));
        if (!why.isEmpty()) {
            out.error = QStringLiteral("백업 파일 안의 ") + a.name +
                        QStringLiteral(" 은(는) 정상적인 데이터베이스가 아닙니다.\r\n(") + why + ')';
            return out;
        }
    }

    const QString stamp = now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QDir data(dataDir);
    Moves moves;
    auto fail = [&](const QString& why) {
        moves.undo();
        out.keptAside.clear();
        out.restored.clear();
        out.error = why;
        return out;
    };
    for (const ArchivedFile& a : info.files) {
        const QString current = data.filePath(a.name);
        const QString aside = freeName(current + QLatin1Char('.') + stamp);
        if (QFileInfo::exists(current)) {
            if (!moves.move(current, aside))
                return fail(QStringLiteral("기존 데이터베이스를 보관하지 못했습니다: ") + native(current) +
                            QStringLiteral("\r\n다른 프로그램이 사용 중인지 확인하십시오."));
            out.keptAside << aside;
        }
        // A journal left beside the old file would be played into the restored one.
        for (const char* side : kSidecars) {
            const QString s = current + QLatin1String(side);
            if (QFileInfo::exists(s) && !moves.move(s, aside + QLatin1String(side)))
                return fail(QStringLiteral("기존 데이터베이스를 보관하지 못했습니다: ") + native(s));
        }
    }
    for (const ArchivedFile& a : info.files) {
        if (!moves.move(staging.filePath(a.name), data.filePath(a.name)))
            return fail(QStringLiteral("데이터베이스를 복구하지 못했습니다: ") + native(data.filePath(a.name)));
        out.restored << a.name;
    }
    out.ok = true;
    return out;
}

}  // namespace pel::backup
