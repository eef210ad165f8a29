// The product boxes of the product register window: a product shown in them and read from them,
// what each box does on the focus and on its keys, and the checks of the barcode and the figures.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "common/AppState.h"
#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "platform/Spread.h"
#include "products/ProductMessages.h"
#include "products/ProductRegister.h"
#include "products/ProductRegisterParts.h"
#include "products/ProductRegisterWindow.h"

namespace pel {

using namespace products;
using namespace product_register;

namespace {
bool isDecimalBox(int b) { return b == ProductRegisterWindow::BoxBuy || b == ProductRegisterWindow::BoxSale || b == ProductRegisterWindow::BoxBase; }

QString pieceText(double v) { return v == 0 ? QStringLiteral("0") : MoneyText(Currency::fromDouble(v), 0, true); }

// The largest figure each number box may hold: what its column stores (pieces are a 16-bit whole
// number, the display order a 32-bit one) and, for money and stock, far beyond any restaurant's.
double boxLimit(int b) {
    if (b == ProductRegisterWindow::BoxPieces) return 32767;
    if (b == ProductRegisterWindow::BoxSort) return 2147483647;
    return 999999999999.0;
}

// The display order box keeps only the number it starts with.
void keepLeadingNumber(QLineEdit* t) { t->setText(QString::number(static_cast<long>(LeadingNumber(t->text())))); }

ProductFields readBoxes(const std::array<QLineEdit*, ProductRegisterWindow::BoxCount>& t, bool nonStock) {
    ProductFields f;
    f.name = t[ProductRegisterWindow::BoxName]->text();
    f.norm = t[ProductRegisterWindow::BoxNorm]->text();
    f.bigo = t[ProductRegisterWindow::BoxBigo]->text();
    f.unit = t[ProductRegisterWindow::BoxUnit]->text();
    f.tax = TaxBoxValue(t[ProductRegisterWindow::BoxTax]->text());
    f.pieces = static_cast<int>(BoxNumber(t[ProductRegisterWindow::BoxPieces]->text()));
    f.buyPrice = BoxMoney(t[ProductRegisterWindow::BoxBuy]->text());
    f.salePrice = BoxMoney(t[ProductRegisterWindow::BoxSale]->text());
    f.fairStock = BoxNumber(t[ProductRegisterWindow::BoxFair]->text());
    f.baseStock = BoxNumber(t[ProductRegisterWindow::BoxBase]->text());
    f.nonStock = nonStock;
    f.sortOrd = static_cast<long>(LeadingNumber(t[ProductRegisterWindow::BoxSort]->text()));
    return f;
}
}  // namespace

void ProductRegisterWindow::ClearProductBoxes() {
    for (QLineEdit* b : txtinput) b->clear();
    pnlInfo->clear();
    m_barcode.clear();
    m_loaded.reset();
    rememberFigures();
}

void ProductRegisterWindow::forgetProduct() {
    ClearProductBoxes();
    txtCode->clear();
    btnDelete->setEnabled(false);
}

bool ProductRegisterWindow::ShowProduct(const QString& code, const std::optional<QString>& listedName) {
    const Outcome<std::optional<ProductRecord>> read = ReadProduct(m_db, code);
    if (!ShowResult(ProductAction::ModifyProduct, read)) return true;
    if (!read->has_value() || (listedName && (*read)->f.name != *listedName)) {
        ShowRefusal(ProductAction::LoadProduct, Refused{read->has_value() ? Refusal::Changed : Refusal::ProductGone, code});
        productGoneElsewhere();
        return false;
    }
    const ProductRecord* p = &read->value();
    m_loaded = *p;
    txtCode->setText(p->code);
    txtinput[BoxName]->setText(p->f.name);
    txtinput[BoxNorm]->setText(p->f.norm);
    txtinput[BoxBuy]->setText(FormatMoneyByDecimals(p->f.buyPrice));
    txtinput[BoxSale]->setText(FormatMoneyByDecimals(p->f.salePrice));
    txtinput[BoxTax]->setText(QString::number(p->f.tax));
    pnlInfo->setText(TaxTypeWord(p->f.tax));
    txtinput[BoxPieces]->setText(pieceText(p->f.pieces));
    txtinput[BoxFair]->setText(pieceText(p->f.fairStock));
    txtinput[BoxBase]->setText(FormatByDecimals(static_cast<float>(p->f.baseStock)));
    txtinput[BoxBigo]->setText(p->f.bigo);
    txtinput[BoxUnit]->setText(p->f.unit);
    txtinput[BoxBarcode]->setText(p->barcode);
    txtinput[BoxSort]->setText(QString::number(p->f.sortOrd));
    m_barcode = txtinput[BoxBarcode]->text();
    chkNotManage->setChecked(p->f.nonStock);
    rememberFigures();
    return true;
}

void ProductRegisterWindow::setEditing() {
    if (m_state != StateLoaded) return;
    m_state = StateEditing;
    btnSave->setEnabled(false);
    btnModify->setEnabled(true);
}

void ProductRegisterWindow::formatDecimals(int box) {
    if (!isDecimalBox(box)) return;
    // Prices are money, read and shown exactly; the opening stock is a single-precision figure.
    if (box == BoxBuy || box == BoxSale)
        txtinput[box]->setText(FormatMoneyByDecimals(BoxMoney(txtinput[box]->text())));
    else
        txtinput[box]->setText(FormatByDecimals(static_cast<float>(BoxNumber(txtinput[box]->text()))));
}

bool ProductRegisterWindow::checkBarcode() {
    QLineEdit* box = txtinput[BoxBarcode];
    const QString typed = BarcodeDigits(box->text());
    box->setText(typed);
    if (typed.isEmpty()) {
        m_barcode = typed;
        return true;
    }
    const Outcome<bool> taken = BarcodeExists(m_db, typed, txtCode->text());
    if (taken.ok() && !*taken) {
        m_barcode = typed;
        return true;
    }
    // The box gets its checked barcode back before any box is shown: while the message is open the
    // box is no longer "left with an unchecked barcode", so its own check does not run a second time.
    box->setText(m_barcode);
    if (taken.ok())
        MsgInfo(QStringLiteral("존재하는 바코드입니다.  "), QStringLiteral("바코드입력오류"));
    else
        ShowResult(ProductAction::SaveProduct, taken);
    return false;
}

bool ProductRegisterWindow::barcodeUnchecked() const {
    return BarcodeDigits(txtinput[BoxBarcode]->text()) != m_barcode;
}

void ProductRegisterWindow::boxFocusIn(int box) {
    setEditing();
    setPrompt(QString::fromUtf8(kPrompts[box]));
    QLineEdit* t = txtinput[box];
    if (box == BoxName) {
        if (m_search) {
            setPrompt(QStringLiteral("상품명으로 검색합니다."));
        } else if (t->text().isEmpty()) {
            m_state = StateNew;
        } else {
            m_state = StateEditing;
        }
    }
    if (box == BoxBuy || box == BoxSale || box == BoxFair || box == BoxBase) {
        if (t->text().isEmpty()) t->setText(QStringLiteral("0"));
    }
    if (box == BoxBarcode)
        SetHangulIME(t, false);
    else
        SetHangulIME(t, m_hangul);
    SelectAllText(t);
}

void ProductRegisterWindow::boxFocusOut(int box) {
    setPrompt(QString());
    QLineEdit* t = txtinput[box];
    if (isNumberBox(box) && t->text().trimmed().isEmpty()) t->setText(QStringLiteral("0"));
    // A figure the box may hold is shown by the decimals setting, as a loaded one is, and becomes
    // what a later refusal puts back; one it may not is left for 저장 and 수정 to refuse.
    if (isNumberBox(box) && figureRefusal(box).isEmpty()) {
        formatDecimals(box);
        m_held[box] = t->text();
    }
    if (box == BoxTax) {
        const QString s = t->text();
        if (s.isEmpty() || !(s.startsWith(QLatin1Char('0')) || s.startsWith(QLatin1Char('1'))))
            t->setText(QStringLiteral("0"));
        pnlInfo->setText(TaxTypeWord(TaxBoxValue(t->text())));
    }
    if (box == BoxSort) keepLeadingNumber(t);
    if (box == BoxBarcode) {
        // The box may be left by a click on a button; the check waits until that event is over. By
        // then the button may have checked the barcode itself (저장, 수정) or stored it, and the
        // window may be closing: a barcode already checked, or a window no longer shown, is not
        // checked again. A refused barcode keeps the user in the box.
        QTimer::singleShot(0, this, [this] {
            if (!isVisible() || !barcodeUnchecked()) return;
            if (!checkBarcode()) txtinput[BoxBarcode]->setFocus();
        });
    }
}

bool ProductRegisterWindow::boxKey(int box, int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!acceptFigure(box)) return true;
        formatDecimals(box);
        if (box == BoxSort) {
            keepLeadingNumber(txtinput[BoxSort]);
            if (m_state != StateNew) {
                btnModify->setEnabled(true);
                btnModify->setFocus();
            } else {
                btnSave->setEnabled(true);
                btnSave->setFocus();
            }
            return true;
        }
        // The barcode typed is checked before the focus moves; refused, the focus stays.
        if (box == BoxBarcode && barcodeUnchecked()) {
            if (!checkBarcode()) return true;
        }
        if (box == BoxName && m_search) {
            searchByName();
            return true;
        }
        EnterToTab(key, txtinput[box]);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (!acceptFigure(box)) return true;
        formatDecimals(box);
        EnterToTab(key, txtinput[box]);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab leaves a box as Enter does: a figure the box may not hold is refused there.
        if (!acceptFigure(box)) return true;
        formatDecimals(box);
        return false;  // the focus moves on as Tab moves it
    case Qt::Key_Hangul:
        m_hangul = !m_hangul;
        return true;
    case Qt::Key_Escape:
        if (!m_search) return false;  // the screen closes
        leaveSearchMode();
        return true;
    case Qt::Key_Home:  // the box would take it for its caret: the class grid gets the focus
        grdClassList->setFocus();
        return true;
    default:
        return false;
    }
}

bool ProductRegisterWindow::checkName() {
    // Blanks alone are no name: a nameless product would vanish from the lists.
    if (!TrimBlanks(txtinput[BoxName]->text()).isEmpty()) return true;
    MsgWarn(QStringLiteral("상품명을 입력하여 주십시요."), QStringLiteral("상품저장 오류"));
    txtinput[BoxName]->setFocus();
    return false;
}

bool ProductRegisterWindow::checkTaxAndNumbers() {
    if (txtinput[BoxTax]->text().isEmpty()) {  // an empty tax box means tax-free
        txtinput[BoxTax]->setText(QStringLiteral("0"));
        pnlInfo->setText(QStringLiteral("면세"));
    }
    return checkNumberBoxes();
}

QString ProductRegisterWindow::figureRefusal(int b) const {
    // The display order is read by its leading number; the other boxes must be figures, with no
    // more decimals than the setting allows (never read with the point dropped).
    const QString text =
        b == BoxSort ? QString::number(static_cast<qint64>(LeadingNumber(txtinput[b]->text()))) : txtinput[b]->text();
    const NumberRule rule{.decimals = b == BoxPieces || b == BoxSort ? 0 : appState().gDecimalPlaces,
                          .largest = boxLimit(b),
                          .negative = b != BoxSort && b != BoxPieces};
    QString why;
    if (CheckNumberText(QString::fromUtf8(kCaptions[b]), text, rule, &why)) return {};
    return why;
}

bool ProductRegisterWindow::checkNumberBoxes() {
    for (int b : {BoxBuy, BoxSale, BoxPieces, BoxFair, BoxBase, BoxSort}) {
        const QString why = figureRefusal(b);
        if (why.isEmpty()) continue;
        MsgWarn(why, QStringLiteral("상품저장 오류"));
        if (txtinput[b]->isVisible()) txtinput[b]->setFocus();
        return false;
    }
    return true;
}

bool ProductRegisterWindow::acceptFigure(int box) {
    if (!isNumberBox(box)) return true;
    const QString why = figureRefusal(box);
    if (why.isEmpty()) {
        m_held[box] = txtinput[box]->text();
        return true;
    }
    // Refused, the box keeps the figure it held for this product; the focus stays for a new try.
    txtinput[box]->setText(m_held[box]);
    MsgWarn(why, QStringLiteral("상품저장 오류"));
    SelectAllText(txtinput[box]);
    return false;
}

void ProductRegisterWindow::rememberFigures() {
    for (int b = 0; b < BoxCount; ++b) m_held[b] = txtinput[b]->text();
}

std::optional<ProductFields> ProductRegisterWindow::checkedFields(bool recheckEmpty) {
    // The barcode box is checked when left; 저장 or 수정 pressed before that checks it here, so a
    // product is never stored with its old barcode while the box shows a new one.
    if (barcodeUnchecked() || (recheckEmpty && m_barcode.isEmpty())) {
        if (!checkBarcode()) {
            txtinput[BoxBarcode]->setFocus();
            return std::nullopt;
        }
    }
    if (!checkTaxAndNumbers()) return std::nullopt;
    return readBoxes(txtinput, chkNotManage->isChecked());
}

}  // namespace pel
