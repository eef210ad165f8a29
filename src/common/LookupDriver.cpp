/*
 * Resolves a typed text into one record: it creates a registered lookup dialog and counts its
 * matches. The dialog is shown modally only for two or more matches. A miss shows a message or,
 * for suppliers and customers, asks whether to register the text through an entry action. Dialog
 * factories and entry actions live in two maps keyed by LookupKind, set through setLookupFactory
 * and setEntryAction and read on every search. SearchTrader and SearchProduct choose the factory
 * and the word used in the messages, then hand over to SearchDataText, which calls SearchDataForm.
 */
#include "common/LookupDriver.h"

#include <map>

#include "common/Messages.h"

namespace pel {

namespace {
// Function-local statics are built on first use, so registrations made from start-up code in other
// files never meet an unconstructed map.
std::map<LookupKind, LookupFactory>& factories() {
    static std::map<LookupKind, LookupFactory> m;
    return m;
}
std::map<LookupKind, EntryAction>& entries() {
    static std::map<LookupKind, EntryAction> m;
    return m;
}
}  // namespace

void setLookupFactory(LookupKind kind, LookupFactory factory) {
    // An empty factory erases the kind, so lookupFactory then returns an empty function and
    // SearchDataForm reports no match with count 0.
    if (factory)
        factories()[kind] = std::move(factory);
    else
        factories().erase(kind);
}

LookupFactory lookupFactory(LookupKind kind) {
    auto it = factories().find(kind);
    if (it != factories().end()) return it->second;
    return {};
}

void setEntryAction(LookupKind kind, EntryAction action) {
    if (action)
        entries()[kind] = std::move(action);
    else
        entries().erase(kind);
}

bool SearchDataForm(const QString& text, const LookupFactory& factory, int& count, QString& code, QString& name) {
    // count is reset first so that every early false reports 0, which callers read as nothing
    // matched. The unique_ptr destroys the dialog on each return.
    count = 0;
    if (!factory) return false;
    std::unique_ptr<LookupDialog> dlg = factory();
    if (!dlg) return false;
    count = dlg->FindRecords(text);
    if (count == 1) {
        code = dlg->ResultCode();
        name = dlg->ResultName();
        return true;
    }
    // A list closed without a pick leaves ResultCode empty and returns false with count above 0; a
    // negative count also falls through to false.
    if (count > 1) {
        dlg->showModal();
        if (!dlg->ResultCode().isEmpty()) {
            code = dlg->ResultCode();
            name = dlg->ResultName();
            return true;
        }
    }
    return false;
}

bool SearchDataText(const LookupFactory& factory, LookupKind kind, const QString& word, QString& text, bool offer,
                    QString* pickedCode, TypedText typed, const EntryAction& entry) {
    // A text of blanks only is not a search; "code name" is a record already taken.
    if (!text.isEmpty() && text.trimmed().isEmpty()) return false;
    if (typed == TypedText::MayBeResolved && text.contains(QLatin1Char(' '))) return false;

    int count = 0;
    QString code, name;
    const bool taken = SearchDataForm(text, factory, count, code, name);
    if (taken) {
        text = code + QLatin1Char(' ') + name;
        if (pickedCode) *pickedCode = code;
        return true;
    }
    // An empty search that was not taken shows the empty-table message only when nothing was
    // listed; an empty search whose list was closed without a pick returns false quietly.
    if (text.isEmpty()) {
        if (count == 0)
            MsgInfo(QStringLiteral("등록된 %1이(가) 없습니다.\r\n%1관리에서 %1을(를) 등록하세요.").arg(word), QString());
        return false;
    }
    if (count > 0) return true;  // the list was closed without a pick: the text stays

    // Example: text "kim" with no match, offer true and kind Customer. The miss and the question
    // share one box with Yes as the default; on Yes, an entry action that saves code "C001" and
    // name "Kim" turns text into "C001 Kim".
    const bool registrable = kind == LookupKind::Supplier || kind == LookupKind::Customer;
    const QString miss = QStringLiteral("[%1]에 해당되는 자료를 찾을 수 없습니다.").arg(text);
    if (!offer || !registrable) {
        MsgInfo(miss, QString());
        return false;
    }
    const int answer = MsgYesNo(miss + QStringLiteral("\r\n[%1] %2을 등록하시겠습니까?").arg(text, word),
                                word + QStringLiteral("등록"), true);
    if (answer != vbYes) return false;
    // A caller's entry must also leave a non-empty code. Without one, the kind's registered action
    // is used through ActionAddTrader4Buy or ActionAddTrader4Sale, which check the code
    // themselves.
    const bool saved = entry                            ? entry(text, code, name) && !code.isEmpty()
                       : kind == LookupKind::Supplier ? ActionAddTrader4Buy(text, code, name)
                                                      : ActionAddTrader4Sale(text, code, name);
    if (!saved) return false;
    text = code + QLatin1Char(' ') + name;
    if (pickedCode) *pickedCode = code;
    return true;
}

bool OfferToRegisterTrader(const QString& text, const QString& caption) {
    const QString word = QStringLiteral("거래처");
    const QString ask = text.isEmpty()
                            ? QStringLiteral("등록된 %1이(가) 없습니다. \r\n%1을 등록하시겠습니까?").arg(word)
                            : QStringLiteral("[%1]에 해당되는 자료를 찾을 수 없습니다.\r\n[%1] %2을 등록하시겠습니까?")
                                  .arg(text, word);
    return MsgYesNo(ask, caption, true) == vbYes;
}

bool SearchTrader(QString& text, bool offer, bool supplier, QString* pickedCode, TypedText typed) {
    const LookupKind kind = supplier ? LookupKind::Supplier : LookupKind::Customer;
    return SearchDataText(lookupFactory(kind), kind, supplier ? QStringLiteral("매입처") : QStringLiteral("고객"), text,
                          offer, pickedCode, typed);
}

bool SearchProduct(QString& text, bool offer, QString* pickedCode, TypedText typed) {
    return SearchDataText(lookupFactory(LookupKind::Product), LookupKind::Product, QStringLiteral("상품"), text, offer,
                          pickedCode, typed);
}

namespace {
bool addTrader(LookupKind kind, const QString& text, QString& code, QString& name) {
    // Outputs are cleared first, so a missing action or a save without a code leaves both code and
    // name empty.
    code.clear();
    name.clear();
    auto it = entries().find(kind);
    if (it == entries().end() || !it->second) return false;
    QString c, n;
    if (!it->second(text, c, n) || c.isEmpty()) return false;
    code = c;
    name = n;
    return true;
}
}  // namespace

bool ActionAddTrader4Buy(const QString& text, QString& code, QString& name) {
    return addTrader(LookupKind::Supplier, text, code, name);
}
bool ActionAddTrader4Sale(const QString& text, QString& code, QString& name) {
    return addTrader(LookupKind::Customer, text, code, name);
}

}  // namespace pel
