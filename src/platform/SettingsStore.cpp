/*
 * Reads and writes each application's INI file as a list of lines, keeping the raw text of every
 * line nobody changed. readFile splits a file into Line records, detects Qt's escaped dialect and
 * decodes names and values. findEntry picks the last matching entry. set and remove change the
 * list inside modify, which holds a lock file across read, change and write. writeFile rebuilds
 * the changed lines as plain key=value, or every section and entry line when the file was Qt's.
 * get and contains read without the lock, and every path starts at root().
 */
#include "platform/SettingsStore.h"

#include <vector>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace pel {

namespace {
// Empty means the standard generic config location; root() checks this first.
QString g_root;

// One line of a settings file. Lines nobody changed are written back as they were read, so that
// comments and the spelling of other programs' lines survive our writes.
struct Line {
    enum Kind { Other, Section, Entry } kind = Other;
    QString raw;
    QString section;  // Section and Entry: the section the line is in
    QString key;      // Entry
    QString value;    // Entry, decoded
    // Set on lines that set() created or changed; writeFile rebuilds such lines from section, key
    // and value instead of raw.
    bool dirty = false;
};

struct IniFile {
    std::vector<Line> lines;
    // Set when any section or key looked escaped. It also makes set and remove write even when no
    // value changed, so the file becomes plain.
    bool qtDialect = false;  // written by Qt's own INI writer: rewrite every line plain
};

// Keys before the first section header belong to [General], as they always did for Qt.
const QString kGeneral = QStringLiteral("General");

// -1 for any non-hex character; callers only test for >= 0.
int hexValue(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Qt's escaped section and key names: %UXXXX and %XX, '\' standing for '/'; "%General" is [General].
QString qtUnescapeName(const QString& s) {
    if (s == QLatin1String("%General")) return kGeneral;
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A backslash in a Qt name always stands for '/'.
        if (c == QLatin1Char('\\')) {
            out += QLatin1Char('/');
        } else if (c == QLatin1Char('%') && i + 5 < s.size() && s.at(i + 1) == QLatin1Char('U') &&
                   hexValue(s.at(i + 2)) >= 0 && hexValue(s.at(i + 3)) >= 0 && hexValue(s.at(i + 4)) >= 0 &&
                   hexValue(s.at(i + 5)) >= 0) {
            // i += 5 skips the 'U' and three digits; the loop's ++i skips the fourth. Example:
            // "%41" in the branch below becomes 'A'.
            out += QChar(char16_t(s.mid(i + 2, 4).toUShort(nullptr, 16)));
            i += 5;
        } else if (c == QLatin1Char('%') && i + 2 < s.size() && hexValue(s.at(i + 1)) >= 0 &&
                   hexValue(s.at(i + 2)) >= 0) {
            out += QChar(char16_t(s.mid(i + 1, 2).toUShort(nullptr, 16)));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Qt's value text: quoted runs, C escapes (\n, \xHHHH, octal), and the '@' type prefixes.
QString qtUnescapeValue(const QString& s) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // Double quotes are dropped wherever they appear, so a quoted run keeps only its inner
        // text.
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        // A backslash at the very end is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 >= s.size()) {
            out += c;
            continue;
        }
        const QChar e = s.at(++i);
        switch (e.unicode()) {
        case 'a': out += QLatin1Char('\a'); break;
        case 'b': out += QLatin1Char('\b'); break;
        case 'f': out += QLatin1Char('\f'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'v': out += QLatin1Char('\v'); break;
        case 'x': {
            uint v = 0;
            while (i + 1 < s.size() && hexValue(s.at(i + 1)) >= 0) v = v * 16 + uint(hexValue(s.at(++i)));
            out += QChar(char16_t(v));
            break;
        }
        default:
            if (e >= QLatin1Char('0') && e <= QLatin1Char('7')) {
                uint v = uint(e.unicode() - '0');
                // Octal escapes likewise take every following digit from 0 to 7.
                while (i + 1 < s.size() && s.at(i + 1) >= QLatin1Char('0') && s.at(i + 1) <= QLatin1Char('7'))
                    v = v * 8 + uint(s.at(++i).unicode() - '0');
                out += QChar(char16_t(v));
            } else {
                out += e;  // \" \\ \' \? and anything else stand for themselves
            }
        }
    }
    // These tests run on the decoded text. "@@x" becomes "@x", "@Invalid()" reads as empty, and
    // "@String(abc)" becomes "abc". Any other '@' form is returned as text.
    if (out.startsWith(QLatin1String("@@"))) return out.mid(1);
    if (out == QLatin1String("@Invalid()")) return QString();
    if (out.startsWith(QLatin1String("@String(")) && out.endsWith(QLatin1Char(')'))) return out.mid(8, out.size() - 9);
    return out;
}

// A plain value: as it stands, or a double-quoted text with \" \\ \n \r \t escapes.
QString plainUnescapeValue(const QString& s) {
    // Only a value of at least two characters that starts and ends with a quote is decoded.
    // Example: "\"a\\tb\"" gives a, tab, b. An unknown escape such as \x keeps both of its
    // characters, and a backslash just before the closing quote is kept.
    if (s.size() < 2 || !s.startsWith(QLatin1Char('"')) || !s.endsWith(QLatin1Char('"'))) return s;
    QString out;
    for (qsizetype i = 1; i < s.size() - 1; ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\\') && i + 1 < s.size() - 1) {
            const QChar e = s.at(i + 1);
            const QString known = QStringLiteral("\"\\nrt");
            if (known.contains(e)) {
                ++i;
                out += e == QLatin1Char('n') ? QChar(u'\n') : e == QLatin1Char('r') ? QChar(u'\r')
                     : e == QLatin1Char('t') ? QChar(u'\t') : e;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Quotes only the values that readFile's trimming or plainUnescapeValue would alter. Example: " a"
// is written as "\" a\"", while C:\dir and a"b are written as they are.
QString plainValueText(const QString& v) {
    const bool quote = !v.isEmpty() && (v.front().isSpace() || v.back().isSpace() || v.startsWith(QLatin1Char('"')) ||
                                        v.contains(QLatin1Char('\n')) || v.contains(QLatin1Char('\r')));
    if (!quote) return v;
    QString out = QStringLiteral("\"");
    for (const QChar c : v) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default: out += c;
        }
    }
    return out + QLatin1Char('"');
}

// The pattern is searched anywhere in the name, so a plain key that contains '%' followed by two
// hex digits also marks the file as Qt's.
bool looksQtEscaped(const QString& name) {
    static const QRegularExpression esc(QStringLiteral("%(U[0-9A-Fa-f]{4}|[0-9A-Fa-f]{2})"));
    return name == QLatin1String("%General") || esc.match(name).hasMatch();
}

IniFile readFile(const QString& path) {
    IniFile f;
    QFile file(path);
    // A missing or unreadable file gives an empty list, so get returns def and set creates the
    // file.
    if (!file.open(QIODevice::ReadOnly)) return f;
    QString text = QString::fromUtf8(file.readAll());
    // A leading byte order mark is dropped and is not written back.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const QStringList rows = text.split(QLatin1Char('\n'));
    QString section = kGeneral;
    for (qsizetype n = 0; n < rows.size(); ++n) {
        QString raw = rows.at(n);
        // CRLF rows are read like LF rows; writeFile writes LF only.
        if (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
        // The empty piece after the last line break is not kept, so a rewrite adds no blank line.
        if (n == rows.size() - 1 && raw.isEmpty()) break;  // the final line break
        Line l;
        l.raw = raw;
        const QString t = raw.trimmed();
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        // A bracketed line is a header even if it contains '='.
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            l.kind = Line::Section;
            l.section = t.mid(1, t.size() - 2).trimmed();
            f.qtDialect = f.qtDialect || looksQtEscaped(l.section);
            section = l.section;
        } else if (!t.isEmpty() && !t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#')) && eq > 0) {
            l.kind = Line::Entry;
            l.section = section;
            l.key = t.left(eq).trimmed();
            // The value is trimmed, so edge blanks survive only inside quotes, which
            // plainValueText adds for them.
            l.value = t.mid(eq + 1).trimmed();
            f.qtDialect = f.qtDialect || looksQtEscaped(l.key);
        }
        f.lines.push_back(std::move(l));
    }
    // Decode once the dialect is known: a file is Qt's when any of its names is escaped.
    for (Line& l : f.lines) {
        if (l.kind == Line::Other) continue;
        if (f.qtDialect) {
            l.section = qtUnescapeName(l.section);
            if (l.kind == Line::Entry) {
                l.key = qtUnescapeName(l.key);
                l.value = qtUnescapeValue(l.value);
            }
        } else if (l.kind == Line::Entry) {
            l.value = plainUnescapeValue(l.value);
        }
    }
    return f;
}

bool writeFile(const QString& path, const IniFile& f) {
    QByteArray out;
    for (const Line& l : f.lines) {
        // Comments and blank lines are always written raw. Section and entry lines are raw only
        // when clean in a plain file, so a Qt file comes out entirely plain.
        if (!l.dirty && !f.qtDialect) {
            out += l.raw.toUtf8();
        } else if (l.kind == Line::Section) {
            out += QStringLiteral("[%1]").arg(l.section).toUtf8();
        } else if (l.kind == Line::Entry) {
            out += (l.key + QLatin1Char('=') + plainValueText(l.value)).toUtf8();
        } else {
            out += l.raw.toUtf8();
        }
        out += '\n';
    }
    // QSaveFile replaces the file only on commit, so a failed open or write leaves the old file in
    // place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(out);
    return file.commit();
}

// The last line that holds section/key (the one a reader sees), or -1.
qsizetype findEntry(const IniFile& f, const QString& section, const QString& key) {
    // Scans from the end, so of duplicate keys the last one is read and changed.
    for (qsizetype i = qsizetype(f.lines.size()) - 1; i >= 0; --i) {
        const Line& l = f.lines[size_t(i)];
        if (l.kind == Line::Entry && l.section == section && l.key == key) return i;
    }
    return -1;
}

// A name with a line break or with blanks at either end would not read back the same after
// readFile splits lines and trims.
bool validName(const QString& s) {
    return !s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')) && s == s.trimmed();
}

// Read, change and write one file while holding its lock, so that two programs writing at once
// do not lose each other's keys.
template <typename Change>
bool modify(const QString& app, Change change) {
    // The directory is created before locking, because the lock file sits next to the INI file.
    QDir().mkpath(SettingsStore::root() + QStringLiteral("/Pelmora"));
    const QString path = SettingsStore::fileFor(app);
    QLockFile lock(path + QStringLiteral(".lock"));
    // A lock older than 10 s counts as stale. tryLock waits up to 5 s, after which set or remove
    // returns false.
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000)) return false;
    IniFile f = readFile(path);
    // A change that returns false writes nothing and counts as success.
    if (!change(f)) return true;  // nothing to change
    return writeFile(path, f);
}

}  // namespace

QString SettingsStore::root() {
    if (!g_root.isEmpty()) return g_root;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void SettingsStore::setRoot(const QString& dir) { g_root = dir; }

// Example: app "식당관리" gives <root>/Pelmora/식당관리.ini.
QString SettingsStore::fileFor(const QString& app) {
    return root() + QStringLiteral("/Pelmora/") + app + QStringLiteral(".ini");
}

// The whole file is read on every call without the lock, so values written meanwhile by other
// programs are seen at once.
QString SettingsStore::get(const QString& app, const QString& section, const QString& key, const QString& def) {
    const IniFile f = readFile(fileFor(app));
    const qsizetype i = findEntry(f, section, key);
    return i < 0 ? def : f.lines[size_t(i)].value;
}

bool SettingsStore::contains(const QString& app, const QString& section, const QString& key) {
    return findEntry(readFile(fileFor(app)), section, key) >= 0;
}

bool SettingsStore::set(const QString& app, const QString& section, const QString& key, const QString& value) {
    // Names that a line of INI text cannot hold are refused rather than stored under another name.
    if (section.isEmpty() || key.isEmpty() || !validName(section) || !validName(key) ||
        section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('=')) || key.startsWith(QLatin1Char('[')) ||
        key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('#')))
        return false;
    // Runs under the file lock with a fresh read, so the existing entry is looked up again here.
    return modify(app, [&](IniFile& f) {
        const qsizetype at = findEntry(f, section, key);
        if (at >= 0) {
            Line& l = f.lines[size_t(at)];
            // An unchanged value in a plain file skips the write; a Qt file is always rewritten so
            // that it turns plain.
            if (l.value == value && !f.qtDialect) return false;
            l.value = value;
            l.dirty = true;
            // Earlier copies of the key would come back if this line were removed by hand.
            for (qsizetype i = at - 1; i >= 0; --i) {
                const Line& o = f.lines[size_t(i)];
                // Erasing from at-1 downward keeps the indices of the lines still to be checked
                // valid; at is not used again afterwards.
                if (o.kind == Line::Entry && o.section == section && o.key == key) f.lines.erase(f.lines.begin() + i);
            }
            return true;
        }
        Line entry;
        entry.kind = Line::Entry;
        entry.section = section;
        entry.key = key;
        entry.value = value;
        entry.dirty = true;
        // After the last entry of the section's last block, else a new section at the end.
        qsizetype after = -1;
        // after ends at the last header of the section or at an entry after that header. Example:
        // [A] x, [B] y, [A] z gives the index of z. Keys above the first header belong to
        // [General] but have no header line, so a new [General] key gets a new header at the end.
        for (qsizetype i = 0; i < qsizetype(f.lines.size()); ++i) {
            const Line& l = f.lines[size_t(i)];
            if (l.kind == Line::Section && l.section == section) after = i;
            else if (l.kind == Line::Entry && l.section == section && after >= 0) after = i;
        }
        if (after < 0) {
            // A blank line separates the new section unless the file already ends with one.
            if (!f.lines.empty() && !f.lines.back().raw.trimmed().isEmpty()) f.lines.push_back(Line{});
            Line header;
            header.kind = Line::Section;
            header.section = section;
            header.dirty = true;
            f.lines.push_back(header);
            f.lines.push_back(entry);
        } else {
            f.lines.insert(f.lines.begin() + after + 1, entry);
        }
        return true;
    });
}

bool SettingsStore::remove(const QString& app, const QString& section, const QString& key) {
    // A missing file has nothing to remove, so true is returned without creating it.
    if (!QFile::exists(fileFor(app))) return true;
    return modify(app, [&](IniFile& f) {
        bool any = false;
        for (qsizetype i = qsizetype(f.lines.size()) - 1; i >= 0; --i) {
            const Line& l = f.lines[size_t(i)];
            if (l.kind == Line::Entry && l.section == section && l.key == key) {
                f.lines.erase(f.lines.begin() + i);
                any = true;
            }
        }
        // A Qt file is written even when nothing was removed, so it turns plain.
        return any || f.qtDialect;
    });
}

}  // namespace pel
