/*
 * Drives a dated window as a person would. showOnPeriod fills both date boxes and activates the
 * window. typeAndPress types into one box, then hands the press to pressOn, which turns each
 * DatedPress into a key at the focus or a mouse click on a control.
 */
#include "support/TypedDates.h"

#include <gtest/gtest.h>

#include "common/DateWidgets.h"

namespace pel::test {

const char* pressName(DatedPress p) {
    switch (p) {
    case DatedPress::F5: return "F5";
    case DatedPress::F8: return "F8";
    case DatedPress::Esc: return "Esc";
    case DatedPress::Search: return "검색";
    case DatedPress::View: return "조회";
    case DatedPress::Print: return "인쇄";
    case DatedPress::Export: return "엑셀";
    case DatedPress::Order: return "정렬";
    case DatedPress::ZeroBalance: return "잔액 0포함";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

bool showOnPeriod(DatedWindow& w, const QString& from, const QString& to) {
    // DatedWindow's unique_ptr owns the window, so deletion on close would leave it dangling.
    w.window->setAttribute(Qt::WA_DeleteOnClose, false);
    w.dateBar->setText(0, from);
    w.dateBar->setText(1, to);
    return showActive(*w.window);
}

void pressOn(DatedWindow& w, DatedPress p) {
    // A missing control is a nonfatal failure naming the press; the test continues.
    const auto click = [p](QAbstractButton* b) {
        if (b) clickButton(b);
        else ADD_FAILURE() << "no control for " << pressName(p);
    };
    switch (p) {
    case DatedPress::F5: pressKey(Qt::Key_F5); break;
    case DatedPress::F8: pressKey(Qt::Key_F8); break;
    case DatedPress::Esc: pressKey(Qt::Key_Escape); break;
    case DatedPress::Search:
    // Both captions belong to the single search button held in btnView.
    case DatedPress::View: click(w.btnView); break;
    // Found by exact caption; any other caption yields null and a failure.
    case DatedPress::Print: click(buttonCaptioned(*w.window, QStringLiteral("인쇄(F8)"))); break;
    case DatedPress::Export: click(buttonCaptioned(*w.window, QStringLiteral("엑셀(F7)"))); break;
    case DatedPress::Order: click(w.order); break;
    case DatedPress::ZeroBalance: click(w.zeroBalance); break;
    }
}

std::string caseName(const TypedDateCase& c) {
    // Form "FrmCredit", F5, box 1, "20260311" gives "FrmCredit F5 box 1 20260311".
    return std::string(c.form) + " " + pressName(c.press) + " box " + std::to_string(c.box) + " " + c.typed;
}

void typeAndPress(DatedWindow& w, const TypedDateCase& c) {
    // The focus stays in the box, so the press arrives before the typed text is completed.
    typeInto(w.dateBar->spDate(c.box), c.typed);
    pressOn(w, c.press);
}

}  // namespace pel::test
