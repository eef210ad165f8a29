#include "shell/BackupArchive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <utility>

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

#include "db/BusyTimeout.h"
#include "db/InitDb.h"
#include "db/Sql.h"
#include "db/TableDefs.h"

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
const QString kBackupWork = QStringLiteral(".pelmora-backup-");
const QString kRestoreWork = QStringLiteral(".pelmora-restore-");
// Inside each work folder: held locked by the run that uses the folder.
const char* const kLockFile = ".lock";

TestHooks g_hooks;

QString native(const QString& p) { return QDir::toNativeSeparators(p); }
QByteArray enc(const QString& p) { return QFile::encodeName(p); }

QString busyText() { return sql::KoreanReason(SQLITE_BUSY, SQLITE_BUSY, QString()); }
QString diskFullText() { return sql::KoreanReason(SQLITE_FULL, SQLITE_FULL, QString()); }

// A failed write's sentence: a full disk says so, then what failed.
QString writeFailure(int err, const QString& what) {
    const bool full = err == ENOSPC || err == EDQUOT || err == EFBIG;
    return full ? diskFullText() + QLatin1Char(' ') + what : what;
}

bool lstatOf(const QString& path, struct stat& st) { return ::lstat(enc(path).constData(), &st) == 0; }
bool present(const QString& path) {
    struct stat st;
    return lstatOf(path, st);
}

// Flushes a folder's entries (names made, renamed, removed) to disk.
void syncDir(const QString& dir) {
    const int fd = ::open(enc(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A file opened for writing that never existed before (no link followed), with the errno of its
// first failure.
class OutFile {
public:
    OutFile() = default;
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;
    ~OutFile() { close(); }
    bool create(const QString& path, mode_t mode = 0666) {
        m_fd = ::open(enc(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (m_fd < 0) m_err = errno;
        return m_fd >= 0;
    }
    bool write(const char* p, qint64 n) {
        while (n > 0 && m_err == -1) {
            const ssize_t w = ::write(m_fd, p, size_t(n));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) m_err = w < 0 ? errno : ENOSPC;  // nothing written: the disk is full
            else p += w, n -= w;
        }
        return m_err == -1;
    }
    bool sync() {
        if (m_err == -1 && ::fsync(m_fd) != 0) m_err = errno;
        return m_err == -1;
    }
    void close() {
        if (m_fd >= 0 && ::close(m_fd) != 0 && m_err == -1) m_err = errno;
        m_fd = -1;
    }
    bool ok() const { return m_fd >= 0 && m_err == -1; }
    int error() const { return m_err; }

private:
    int m_fd = -1;
    int m_err = -1;  // -1: none
};

// A hidden work folder "<prefix>XXXXXX" that its run holds through a locked file inside; the
// next run removes the ones whose lock nobody holds (left by a run that was killed).
class WorkFolder {
public:
    WorkFolder() = default;
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    ~WorkFolder() {
        if (m_path.isEmpty()) return;
        QDir(m_path).removeRecursively();
        ::close(m_lock);
    }

    bool create(const QString& parent, const QString& prefix) {
        sweep(parent, prefix);
        for (int tries = 0; tries < 5; ++tries) {
            QByteArray name = enc(QDir(parent).filePath(prefix + QStringLiteral("XXXXXX")));
            if (!::mkdtemp(name.data())) return false;
            const QString path = QFile::decodeName(name);
            const QByteArray lock = enc(QDir(path).filePath(QLatin1String(kLockFile)));
            const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0) continue;  // another run's sweep took the new folder for a left one
            // Locked, and still the file in the folder: a sweep that got in first has removed it.
            struct stat mine, there;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &mine) == 0 && ::lstat(lock.constData(), &there) == 0 &&
                mine.st_ino == there.st_ino && mine.st_dev == there.st_dev) {
                m_path = path;
                m_lock = fd;
                return true;
            }
            ::close(fd);
        }
        return false;
    }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return QDir(m_path).filePath(name); }

private:
    // Only folders of exactly that pattern, never through a link, and only those no live run holds.
    static void sweep(const QString& parent, const QString& prefix) {
        const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(prefix) +
                                         QStringLiteral("[A-Za-z0-9]{6}$"));
        const QStringList found = QDir(parent).entryList({prefix + QLatin1Char('*')},
                                                         QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        for (const QString& name : found) {
            const QString dir = QDir(parent).filePath(name);
            struct stat st;
            if (!pattern.match(name).hasMatch() || !lstatOf(dir, st) || !S_ISDIR(st.st_mode)) continue;
            // A folder without its lock file was left before its run made one: made here, it is held.
            const QByteArray lock = enc(QDir(dir).filePath(QLatin1String(kLockFile)));
            const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0) continue;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) QDir(dir).removeRecursively();
            ::close(fd);
        }
    }

    QString m_path;
    int m_lock = -1;
};

// Renames from to the free name to; errno (EEXIST when to is taken) or 0.
int renameNoReplace(const QString& from, const QString& to) {
    const QByteArray f = enc(from), t = enc(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // A file system without it: a hard link refuses a taken name as well.
    if (::link(f.constData(), t.constData()) == 0) return ::unlink(f.constData()), 0;
    if (errno != EPERM && errno != ENOTSUP && errno != EXDEV) return errno;
    if (present(to)) return EEXIST;
    return ::rename(f.constData(), t.constData()) == 0 ? 0 : errno;
}

// "" when the file is a sound SQLite database, else why not (Korean).
QString checkDatabase(const QString& path) {
    sql::Database db;
    if (!db.open(path, sql::Database::Mode::ReadOnly)) return db.lastError().message;
    const auto result = db.scalar(QStringLiteral("PRAGMA quick_check"));
    if (!result) return db.lastError().message;
    if (sql::toText(*result) != QLatin1String("ok")) return sql::KoreanReason(SQLITE_CORRUPT, SQLITE_CORRUPT, QString());
    return QString();
}

// The tables a database of the program's own must hold to be opened by it: those of a new
// installation. Names the program does not know have none.
const std::vector<schema::Table>* requiredTables(const QString& name) {
    if (name == QLatin1String(initdb::kBasicFile)) return &schema::deliveredBasicTables();
    if (name == QLatin1String(initdb::kCreditFile)) return &schema::deliveredCreditTables();
    if (name == QLatin1String(initdb::kMemoFile)) return &schema::deliveredMemoTables();
    if (name == QLatin1String(initdb::kPostFile)) return &schema::deliveredPostTables();
    return nullptr;
}

// The required tables that path lacks; "" when it has them all.
QString missingTables(const QString& path, const QString& name) {
    const auto* required = requiredTables(name);
    if (!required) return QString();
    sql::Database db;
    sql::Snapshot have;
    if (!db.open(path, sql::Database::Mode::ReadOnly) ||
        !have.load(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return db.lastError().message;
    QSet<QString> names;
    for (const auto& r : have.rows()) names.insert(sql::toText(r[0]).toLower());
    QStringList missing;
    for (const schema::Table& t : *required)
        if (!names.contains(t.name.toLower())) missing << t.name;
    return missing.isEmpty() ? QString() : QStringLiteral("필요한 테이블이 없습니다: ") + missing.join(QStringLiteral(", "));
}

// "<name> 파일을 백업하지 못했습니다." with the reason.
QString backupFailed(const QString& name, const QString& why) {
    return name + QStringLiteral(" 파일을 백업하지 못했습니다.\r\n(") + why + QLatin1Char(')');
}

// The databases of a backup, each open with its read begun, so that no write can be committed to
// any of them until the last copy is taken.
class OneMoment {
public:
    // "" or why not. The locks are taken without waiting; when a station holds one, every read
    // is ended and all are taken again, so two runs never wait on each other.
    QString begin(const QString& dataDir, const QStringList& names) {
        m_dbs = std::vector<sql::Database>(size_t(names.size()));
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (!m_dbs[size_t(i)].open(QDir(dataDir).filePath(names[i]), sql::Database::Mode::ReadWrite))
                return backupFailed(names[i], m_dbs[size_t(i)].lastError().message);
            sqlite3_busy_timeout(m_dbs[size_t(i)].raw(), 0);
        }
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            qsizetype busyAt = -1;
            for (qsizetype i = 0; i < names.size() && busyAt < 0; ++i) {
                sql::Database& db = m_dbs[size_t(i)];
                if (db.exec(QStringLiteral("BEGIN")) && db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")))
                    continue;
                const int code = db.lastError().code;
                if (code != SQLITE_BUSY && code != SQLITE_LOCKED) return backupFailed(names[i], db.lastError().message);
                busyAt = i;
            }
            if (busyAt < 0) return QString();
            end();
            if (waited.elapsed() > sql::BusyTimeoutMs()) return backupFailed(names[busyAt], busyText());
            sqlite3_sleep(20);
        }
    }
    sql::Database& operator[](qsizetype i) { return m_dbs[size_t(i)]; }
    void end() {
        for (sql::Database& db : m_dbs)
            if (db.isOpen() && !sqlite3_get_autocommit(db.raw())) db.exec(QStringLiteral("ROLLBACK"));
    }
    ~OneMoment() { end(); }

private:
    std::vector<sql::Database> m_dbs;
};

// A copy of from's database (read in its open transaction) into the new file dst. "" or why not.
QString copyDatabase(sql::Database& from, const QString& dst) {
    sql::Database to;
    if (!to.open(dst, sql::Database::Mode::ReadWriteCreate, true)) return to.lastError().message;
    sqlite3_backup* b = sqlite3_backup_init(to.raw(), "main", from.raw(), "main");
    if (!b) {
        to.setErrorFromHandle(sqlite3_errcode(to.raw()));
        return to.lastError().message;
    }
    // The whole database in one step: the read is held, so nothing changes under it.
    const int rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        to.setErrorFromHandle(rc);
        return to.lastError().message;
    }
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
    explicit Writer(OutFile& f) : m_f(f) {}
    void bytes(const QByteArray& b) {
        m_f.write(b.constData(), b.size());
        m_hash.addData(b);
    }
    template <typename T>
    void number(T v) {
        QByteArray b(sizeof(T), Qt::Uninitialized);
        qToBigEndian(v, b.data());
        bytes(b);
    }
    QByteArray digest() const { return m_hash.result(); }

private:
    OutFile& m_f;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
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
        OutFile out;
        const QString outPath = extractDir.isEmpty() ? QString() : QDir(extractDir).filePath(fileName);
        if (!outPath.isEmpty() && !out.create(outPath)) {
            info.error = writeFailure(out.error(), QStringLiteral("임시 파일을 만들 수 없습니다: ") + native(outPath));
            return info;
        }
        QCryptographicHash fileHash(QCryptographicHash::Sha256);
        for (quint64 done = 0; done < size;) {
            QByteArray chunk;
            if (!r.bytes(qint64(std::min<quint64>(kChunk, size - done)), chunk)) {
                info.error = damaged;
                return info;
            }
            fileHash.addData(chunk);
            if (!outPath.isEmpty() && !out.write(chunk.constData(), chunk.size())) {
                info.error = writeFailure(out.error(), QStringLiteral("임시 파일을 쓸 수 없습니다: ") + native(outPath));
                return info;
            }
            done += quint64(chunk.size());
        }
        QByteArray stored;
        if (!r.bytes(kHashSize, stored) || stored != fileHash.result()) {
            info.error = damaged + QStringLiteral("\r\n(") + fileName + QStringLiteral(" 검사합계 불일치)");
            return info;
        }
        out.close();
        if (!outPath.isEmpty() && out.error() != -1) {
            info.error = writeFailure(out.error(), QStringLiteral("임시 파일을 쓸 수 없습니다: ") + native(outPath));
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

QString freeName(const QString& base) {
    auto taken = [](const QString& n) {
        if (present(n)) return true;
        for (const char* side : kSidecars)
            if (present(n + QLatin1String(side))) return true;
        return false;
    };
    QString name = base;
    for (int n = 2; taken(name); ++n) name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

// Keeps the file (or link) at from also under the new name to, without taking from away: a hard
// link, or where the folder has none, a copy (a link copied as a link). errno or 0.
int keepAlso(const QString& from, const QString& to) {
    const QByteArray f = enc(from), t = enc(to);
    if (!g_hooks.noHardLinks) {
        // linkat without AT_SYMLINK_FOLLOW links a symbolic link itself.
        if (::linkat(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), 0) == 0) return 0;
        if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != ENOTSUP && errno != ENOSYS) return errno;
    }
    struct stat st;
    if (!lstatOf(from, st)) return errno;
    if (S_ISLNK(st.st_mode)) {
        QByteArray target(qsizetype(st.st_size) + 1, Qt::Uninitialized);
        const ssize_t n = ::readlink(f.constData(), target.data(), size_t(target.size()));
        if (n < 0 || n >= target.size()) return n < 0 ? errno : EIO;
        target.truncate(qsizetype(n));
        return ::symlink(target.constData(), t.constData()) == 0 ? 0 : errno;
    }
    const int in = ::open(f.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return errno;
    OutFile out;
    out.create(to, st.st_mode & 07777);
    QByteArray buf(qsizetype(kChunk), Qt::Uninitialized);
    ssize_t n = 0;
    while (out.ok() && (n = ::read(in, buf.data(), size_t(buf.size()))) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        out.write(buf.constData(), n);
    }
    const int readErr = n < 0 ? errno : 0;
    ::close(in);
    out.sync();
    out.close();
    const int err = readErr ? readErr : out.error() == -1 ? 0 : out.error();
    if (err && out.error() != EEXIST) ::unlink(t.constData());
    return err;
}

// One database of the archive on its way into the data folder.
struct Swap {
    QString name, current, staged, aside;
    bool keptAside = false;   // the old file also has its kept name
    QStringList sidecars;     // the old file's sidecars moved to the kept name
    bool placed = false;      // the restored file has the name

    // Back as it was; the name is never without a file on the way.
    void undo() {
        // The kept old file takes its name back in one rename; a name that had none is left free.
        if (placed && (keptAside ? ::rename(enc(aside).constData(), enc(current).constData())
                                 : ::rename(enc(current).constData(), enc(staged).constData())) == 0) {
            placed = false;
            keptAside = false;
        }
        for (const QString& side : std::as_const(sidecars)) renameNoReplace(aside + side, current + side);
        sidecars.clear();
        if (keptAside && !placed) ::unlink(enc(aside).constData());
        keptAside = false;
    }
};

void step(const QString& what) {
    if (g_hooks.afterRestoreStep) g_hooks.afterRestoreStep(what);
}

}  // namespace

void SetTestHooks(TestHooks hooks) { g_hooks = std::move(hooks); }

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
    WorkFolder work;
    if (!work.create(destDir, kBackupWork)) {
        out.error = QStringLiteral("백업 폴더에 쓸 수 없습니다: ") + native(destDir);
        return out;
    }
    {
        OneMoment moment;
        if (const QString why = moment.begin(dataDir, names); !why.isEmpty()) {
            out.error = why;
            return out;
        }
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (const QString why = copyDatabase(moment[i], work.filePath(names[i])); !why.isEmpty()) {
                out.error = backupFailed(names[i], why);
                return out;
            }
            if (g_hooks.afterCopy) g_hooks.afterCopy(names[i]);
        }
    }  // the other stations write again from here
    for (const QString& name : names) {
        const QString copy = work.filePath(name);
        if (const QString why = checkDatabase(copy); !why.isEmpty()) {
            out.error = backupFailed(name, why);
            return out;
        }
        out.files.push_back({name, QFileInfo(copy).size()});
    }

    // Written in the work folder, flushed, then given its name in one step.
    const QString made = work.filePath(QStringLiteral("archive") + kArchiveSuffix);
    QString base = QDir(destDir).filePath(ArchiveName(now));
    base.chop(kArchiveSuffix.size());
    const QString cannotWrite = QStringLiteral("백업 파일을 쓰지 못했습니다: ") + native(base + kArchiveSuffix);
    OutFile file;
    if (!file.create(made)) {
        out.error = writeFailure(file.error(), cannotWrite);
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
        while (done < a.size && file.ok()) {
            const QByteArray chunk = in.read(std::min(kChunk, a.size - done));
            if (chunk.isEmpty()) break;
            h.addData(chunk);
            w.bytes(chunk);
            done += chunk.size();
        }
        if (!file.ok()) break;
        if (done != a.size) {
            out.error = QStringLiteral("임시 파일을 읽을 수 없습니다: ") + native(in.fileName());
            return out;
        }
        w.bytes(h.result());
    }
    const QByteArray whole = w.digest();
    file.write(whole.constData(), whole.size());
    file.sync();
    file.close();
    if (file.error() != -1) {
        out.error = writeFailure(file.error(), cannotWrite);
        return out;
    }
    QString target = base + kArchiveSuffix;
    int err = 0;
    for (int n = 2; (err = renameNoReplace(made, target)) == EEXIST; ++n)
        target = base + QLatin1Char('-') + QString::number(n) + kArchiveSuffix;
    if (err) {
        out.error = writeFailure(err, cannotWrite);
        return out;
    }
    syncDir(destDir);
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
    WorkFolder staging;
    if (!staging.create(dataDir, kRestoreWork)) {
        out.error = QStringLiteral("데이터 폴더에 쓸 수 없습니다: ") + native(dataDir);
        return out;
    }
    const ArchiveInfo info = readArchive(archive, staging.path());
    if (!info.ok) {
        out.error = info.error;
        return out;
    }
    const QDir data(dataDir);
    for (const ArchivedFile& a : info.files) {
        const QString file = staging.filePath(a.name);
        if (const QString why = checkDatabase(file); !why.isEmpty()) {
            out.error = QStringLiteral("백업 파일 안의 ") + a.name +
                        QStringLiteral(" 은(는) 정상적인 데이터베이스가 아닙니다.\r\n(") + why + ')';
            return out;
        }
        if (const QString why = missingTables(file, a.name); !why.isEmpty()) {
            out.error = QStringLiteral("백업 파일 안의 ") + a.name + QStringLiteral(" 은(는) 이 프로그램의 ") + a.name +
                        QStringLiteral(" 데이터베이스가 아닙니다.\r\n(") + why + ')';
            return out;
        }
        struct stat st;
        const QString current = data.filePath(a.name);
        if (lstatOf(current, st) && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
            out.error = QStringLiteral("데이터 폴더의 ") + a.name + QStringLiteral(" 은(는) 파일이 아니어서 바꿀 수 없습니다.");
            return out;
        }
        // A journal that a killed writer left is played into its own file now, while that file
        // still has the name: moved aside later, it could no longer be, and left, it would be
        // played into the restored file.
        if (lstatOf(current, st) && S_ISREG(st.st_mode)) {
            sqlite3* db = nullptr;
            sqlite3_open_v2(enc(current).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
            if (db) sqlite3_busy_timeout(db, sql::BusyTimeoutMs());
            const int rc = db ? sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) : SQLITE_NOMEM;
            sqlite3_close_v2(db);
            // A damaged old file is what a restore is for: only another station at work stops it.
            if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
                out.error = QStringLiteral("데이터 폴더의 ") + a.name + QStringLiteral(" 을(를) 바꿀 수 없습니다.\r\n(") +
                            busyText() + ')';
                return out;
            }
        }
        // The restored file gets what the replaced one allowed: stations running as another user
        // of its group must still write to it.
        const int fd = ::open(enc(file).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        bool flushed = fd >= 0;
        if (fd >= 0 && ::stat(enc(current).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
            flushed = ::fchmod(fd, st.st_mode & 07777) == 0;
            if (::fchown(fd, uid_t(-1), st.st_gid) != 0 && errno != EPERM) flushed = false;
        }
        if (flushed && ::fsync(fd) != 0) flushed = false;
        const int err = errno;
        if (fd >= 0) ::close(fd);
        if (!flushed) {
            out.error = writeFailure(err, QStringLiteral("임시 파일을 쓸 수 없습니다: ") + native(file));
            return out;
        }
    }
    syncDir(staging.path());
    syncDir(dataDir);

    const QString stamp = now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    std::vector<Swap> swaps;
    for (const ArchivedFile& a : info.files) {
        const QString current = data.filePath(a.name);
        Swap& s = swaps.emplace_back();
        s.name = a.name;
        s.current = current;
        s.staged = staging.filePath(a.name);
        s.aside = freeName(current + QLatin1Char('.') + stamp);
    }
    auto fail = [&](const QString& why) {
        for (auto it = swaps.rbegin(); it != swaps.rend(); ++it) it->undo();
        syncDir(dataDir);
        out.error = why;
        return out;
    };
    // The old file keeps its name while it gets its kept one; its sidecars follow it before the
    // restored file comes, so that none is played into the restored file.
    for (Swap& s : swaps) {
        if (present(s.current)) {
            if (const int err = keepAlso(s.current, s.aside); err != 0)
                return fail(writeFailure(err,
                                         QStringLiteral("기존 데이터베이스를 보관하지 못했습니다: ") + native(s.current)));
            s.keptAside = true;
            step(QStringLiteral("kept ") + s.name);
        }
        for (const char* side : kSidecars) {
            const QString from = s.current + QLatin1String(side);
            if (!present(from)) continue;
            if (renameNoReplace(from, s.aside + QLatin1String(side)) != 0)
                return fail(QStringLiteral("기존 데이터베이스를 보관하지 못했습니다: ") + native(from));
            s.sidecars << QLatin1String(side);
            step(QStringLiteral("moved ") + s.name + QLatin1String(side));
        }
    }
    syncDir(dataDir);
    for (Swap& s : swaps) {
        // One rename: the name holds the old file until it holds the restored one, and a link at
        // the name is replaced, never followed.
        if (::rename(enc(s.staged).constData(), enc(s.current).constData()) != 0)
            return fail(QStringLiteral("데이터베이스를 복구하지 못했습니다: ") + native(s.current));
        s.placed = true;
        step(QStringLiteral("placed ") + s.name);
    }
    syncDir(dataDir);
    for (const Swap& s : swaps) {
        out.restored << s.name;
        if (s.keptAside) out.keptAside << s.aside;
    }
    out.ok = true;
    return out;
}

}  // namespace pel::backup
