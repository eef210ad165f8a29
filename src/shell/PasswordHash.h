#pragma once
// Stored forms of the program's passwords. Empty means "no password" and is never hashed. Any
// other password is a salted yescrypt hash (libxcrypt), a self-describing "$y$..." string. The
// administrator password is two hashes joined by ':' (outside the crypt alphabet): the text as
// typed, checked by the exact gate, and its upper-case form, checked by the case-insensitive one.
// A non-empty value that is not in hashed form was stored in plain text by an older version.
#include <optional>

#include <QString>

namespace pel::pwd {

// The salted hash of text; nullopt when text is empty, holds U+0000, or hashing failed (never
// store anything then).
std::optional<QString> hash(const QString& text);
// True when typed hashes to storedHash under its own salt. Never true when hashing fails.
bool verifyHash(const QString& typed, const QString& storedHash);
// True when value is one hash in our stored form.
bool isHashed(const QString& value);

// Single passwords (login, sales-view): compared exactly.
struct Check {
    bool pass = false;
    // Set when stored was a legacy plain value that passed: the hashed form to store instead
    // (the hash of the stored value). Empty when nothing is to be rewritten or hashing failed.
    QString upgradeTo;
};
// stored must be non-empty (callers decide what "no password" means for their gate).
Check checkSingle(const QString& stored, const QString& typed);

// Administrator password.
enum class CaseMode { Exact, IgnoreCase };
std::optional<QString> adminStoredForm(const QString& text);
bool isAdminHashed(const QString& value);
Check checkAdmin(const QString& stored, const QString& typed, CaseMode mode);

// Input normalisation shared by storing and checking: NFC. The upper-case form is toUpper().
QString normalized(const QString& text);

}  // namespace pel::pwd
