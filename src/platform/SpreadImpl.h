#pragma once
// Spread's state around its data core: the view, the editor, the addressing of the old members
// (Col/Row/block), the modes, and the editing and moving that fire the grid's events.
// Internal to Spread: Spread.cpp (the front), SpreadEdit.cpp (keys, editor, moving between cells)
// and SpreadView.cpp (model, delegate, painting).
#include "platform/Spread.h"
#include "platform/SpreadCore.h"
#include "platform/SpreadView.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <typeindex>
#include <vector>

class QAbstractButton;

namespace pel {

struct Spread::Impl : spread::Core {
    Spread* q = nullptr;
    SpreadView* view = nullptr;
    SpreadModel* model = nullptr;
    SpreadDelegate* delegate = nullptr;
    QLineEdit* editor = nullptr;

    int col = 1, row = 1, col2 = 1, row2 = 1;
    bool blockMode = false;
    int destCol = 1, destRow = 1;
    int sortKey = 1, sortKeyOrder = 1;

    int activeCol = 1, activeRow = 1;
    VbColor selBack = 0xF7E3C9;  // a pale blue until the design sets its own
    VbColor grayArea = 0xF0F0F0;
    int operationMode = OperationNormal;
    bool editPermanent = false;
    bool editReplace = false;
    SpreadEnterAction enterAction = SpreadEnterAction::None;
    int userColAction = 0;
    int unitType = UnitNormal;
    int refStyle = 2;
    bool rowHeadersShow = true;
    bool colHeadersShow = true;
    bool redraw = true;
    bool noBeep = false;

    // editing
    bool editing = false;
    int editCol = 0, editRow = 0;
    QString editStart;
    bool caretMode = false;
    // Work queued by runAfterEdit, run once the input event is over or by FinishEdit.
    std::vector<std::function<void()>> afterEdit;
    int transition = 0;  // >0 while a move or an edit end is firing events

    int lastSortCol = 0;
    bool lastSortAsc = false;
    int programmaticResize = 0;
    QMetaObject::Connection focusConn;
    QAbstractButton* cornerButton = nullptr;
    // The windows around the grid as they were when it last took the focus. A form's destructor
    // runs before Qt's own teardown hides the window and takes the focus away; the grid must not
    // call back into a form that is already half gone.
    struct Ancestor {
        QPointer<QWidget> w;
        std::type_index type;
        const QMetaObject* meta;
    };
    std::vector<Ancestor> ancestry;

    void noteAncestry();
    // True while a window around the grid is being destroyed.
    bool windowDying() const;

    // The block the old members act on: Col/Row, or Col..Col2 x Row..Row2 with BlockMode.
    spread::Scope scope() const {
        if (!blockMode) return {col, row, col, row};
        spread::Scope s{std::min(col, col2), std::min(row, row2), std::max(col, col2), std::max(row, row2)};
        if (col == -1 || col2 == -1) s.c1 = s.c2 = -1;
        if (row == -1 || row2 == -1) s.r1 = s.r2 = -1;
        return s;
    }
    template <class Set, class Clear>
    void applyToScope(Set set, Clear clear) {
        apply(scope(), set, clear);
        update();
    }
    template <class F>
    void changeScopeFormat(F f) {
        changeFormat(scope(), f);
        update();
    }
    void emitChanges(const spread::Changes& ch) {
        for (const auto& [c, r] : ch) emit q->change(c, r);
    }

    // ---- view (SpreadView.cpp) ----
    void update();
    double charWidthPx() const;
    int widthToPx(double w) const;
    double pxToWidth(int px) const;
    int defaultRowHeightPx() const;
    void applyLayout();
    // Structure changed (rows or columns added, removed or moved).
    void structureChanged();
    void syncCurrent();
    QRect cellRect(int c, int r) const;
    int pageRows() const;

    // ---- editing (SpreadEdit.cpp) ----
    bool editable(int c, int r) const;
    void placeEditor();
    void openEditor(const QString* typed, bool caret);
    // Ends the edit; commit=false keeps the old value. Fires editMode(…, 0, changed), then change.
    void endEdit(bool commit);
    // The user moves the active cell: edit end, leave (cancellable), move, edit start.
    bool moveTo(int nc, int nr);
    int nextVisibleCol(int c, int step) const;
    int firstVisibleCol() const;
    int lastVisibleCol() const;
    void toggleCheck(int c, int r);
    void beep() const;
    bool handleKey(QKeyEvent* e, bool fromEditor);
    void keyReleased(QKeyEvent* e);
    void userSort(int c);
};

}  // namespace pel
