#include "shell/PasswordHash.h"

#include <crypt.h>

#include <cstring>
#include <memory>

#include <QByteArray>
#include <QStringList>

namespace pel::pwd {

namespace {

// Constant-time comparison of two equal-length strings (length itself is not secret here).
bool sameBytes(const char* a, const QByteArray& b) {
    const size_t n = std::strlen(a);
    if (n != static_cast<size_t>(b.size())) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < n; ++i) diff |= static_cast<unsigned char>(a[i] ^ b[static_cast<qsizetype>(i)]);
    return diff == 0;
}

std::optional<QByteArray> encode(const QString& text) {
    if (text.isEmpty() || text.contains(QChar(0))) return std::nullopt;
    return normalized(text).toUtf8();
}

// Runs crypt_rn; nullopt on failure (crypt_rn returns null, or the "*" failure token).
std::optional<QByteArray> cryptWith(const QByteArray& phrase, const QByteArray& setting) {
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    const char* out = crypt_rn(phrase.constData(), setting.constData(), data.get(), sizeof(crypt_data));
    if (!out || out[0] == '*') return std::nullopt;
    return QByteArray(out);
}

// A legacy plain value is compared as the hash would be: exactly, or both upper-cased.
bool plainMatches(const QString& stored, const QString& typed, CaseMode mode) {
    if (typed.contains(QChar(0))) return false;
    const QString s = normalized(stored), t = normalized(typed);
    return mode == CaseMode::Exact ? s == t : s.toUpper() == t.toUpper();
}

}  // namespace

QString normalized(const QString& text) { return text.normalized(QString::NormalizationForm_C); }

std::optional<QString> hash(const QString& text) {
    const auto phrase = encode(text);
    if (!phrase) return std::nullopt;
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting)) return std::nullopt;
    const auto out = cryptWith(*phrase, QByteArray(setting));
    if (!out || !isHashed(QString::fromLatin1(*out))) return std::nullopt;
    return QString::fromLatin1(*out);
}

bool isHashed(const QString& value) {
    // Legacy fields were at most 20 characters; a hash is far longer.
    if (value.size() <= 40 || !value.startsWith(QLatin1String("$y$"))) return false;
    const QByteArray b = value.toLatin1();
    if (QString::fromLatin1(b) != value) return false;
    return crypt_checksalt(b.constData()) == CRYPT_SALT_OK;
}

bool verifyHash(const QString& typed, const QString& storedHash) {
    if (!isHashed(storedHash)) return false;
    // An empty entry can never match a hash ("" is never hashed).
    const auto phrase = encode(typed);
    if (!phrase) return false;
    const QByteArray setting = storedHash.toLatin1();
    const auto out = cryptWith(*phrase, setting);
    return out && sameBytes(out->constData(), setting);
}

Check checkSingle(const QString& stored, const QString& typed) {
    Check c;
    if (stored.isEmpty()) return c;
    if (isHashed(stored)) {
        c.pass = verifyHash(typed, stored);
        return c;
    }
    c.pass = plainMatches(stored, typed, CaseMode::Exact);
    if (c.pass) c.upgradeTo = hash(stored).value_or(QString());
    return c;
}

std::optional<QString> adminStoredForm(const QString& text) {
    const auto exact = hash(text);
    const auto upper = hash(normalized(text).toUpper());
    if (!exact || !upper) return std::nullopt;
    return *exact + QLatin1Char(':') + *upper;
}

bool isAdminHashed(const QString& value) {
    const QStringList parts = value.split(QLatin1Char(':'));
    return parts.size() == 2 && isHashed(parts[0]) && isHashed(parts[1]);
}

Check checkAdmin(const QString& stored, const QString& typed, CaseMode mode) {
    Check c;
    if (stored.isEmpty()) return c;
    if (isAdminHashed(stored)) {
        const QStringList parts = stored.split(QLatin1Char(':'));
        c.pass = mode == CaseMode::Exact ? verifyHash(typed, parts[0])
                                         : verifyHash(normalized(typed).toUpper(), parts[1]);
        return c;
    }
    c.pass = plainMatches(stored, typed, mode);
    // The hashes of the stored value, not of the typed text: a case-insensitive pass must not
    // overwrite the exact-case password.
    if (c.pass) c.upgradeTo = adminStoredForm(stored).value_or(QString());
    return c;
}

}  // namespace pel::pwd
