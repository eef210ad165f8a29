// What each window offers a person to act with, read off the window itself: its buttons, its
// menu items, its keys and the grid columns that take an edit, each control under a name of its
// own (two of one caption told apart by their frame or object name). The coverage of the table of
// cases is counted against these, so a button added to a window or to a dialog it opens, without
// its case (or a reason it writes no row it read), fails it.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "common/AppState.h"
#include "common/CodeBox.h"
#include "common/DateWidgets.h"
#include "common/PostalCodeDialog.h"
#include "credit/CreditSaleDialog.h"
#include "credit/CustomerScreens.h"
#include "credit/ReceiptScreens.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "payment/PaymentDialog.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "printing/OrderTicketDialog.h"
#include "products/ProductSearchDialog.h"
#include "products/StockCorrectionHistoryWindow.h"
#include "purchase/PaymentDialog.h"
#include "reservations/ReservationBookWindow.h"
#include "reservations/TableNameScreens.h"
#include "shell/DbFolder.h"
#include "shell/LoginDialog.h"
#include "shell/MainWindow.h"
#include "shell/NetDrive.h"
#include "shell/PasswordGate.h"
#include "shell/Rights.h"
#include "shell/ScreenRegistry.h"
#include "shell/StartOfDayDialog.h"
#include "statements/PeriodListWindow.h"
#include "stations/WritesAsShown.h"
#include "support/SpreadDriver.h"
#include "support/TableMapSteps.h"
#include "suppliers/SupplierEntryDialog.h"
#include "suppliers/SupplierSearchDialog.h"
#include "tables/Keypad.h"
#include "tables/MenuBoard.h"
#include "tables/StaffScreens.h"
#include "tables/TableMap.h"

namespace pel::test::asshown {

namespace {

// A caption as a person reads it: no accelerator mark, no "(S)" or "(F5)" after it, one line.
QString actionCaption(const QString& text) {
    // Only one trailing key mark is matched: a single letter or digit, F with one or two digits,
    // or Del, Ins, Esc or ESC in parentheses, with any spaces before it. So "조회 (F5)" gives "조회",
    // while a longer note such as "(상품 목록)" is kept as part of the caption. The pattern is static,
    // so it is compiled once.
    static const QRegularExpression accel(QStringLiteral("\\s*\\((?:[A-Za-z0-9]|F\\d{1,2}|Del|Ins|Esc|ESC)\\)$"));
    QString t = text;
    // The ampersand goes first. "저장(&S)" then becomes "저장(S)", and its one-character mark matches
    // below; with the ampersand still in, "(&S)" would not match the pattern.
    t.remove(QLatin1Char('&'));
    // Joins a caption written over several lines into one and drops trailing spaces, so the
    // end-anchored pattern finds the key mark at the real end of the text.
    t = t.simplified();
    // Only the last mark at the end goes: "A(S) (F5)" gives "A(S)", because "(S)" is not at the
    // end of the text being matched.
    t.remove(accel);
    // The memo button's mark says whether a note is written: the action is the same.
    if (t.startsWith(QChar(0x25CB)) || t.startsWith(QChar(0x25CF))) t = t.mid(1);
    // Trims the space a memo mark leaves behind, so "○ 메모", "● 메모" and "메모" all give the same
    // caption.
    return t.trimmed();
}

// A part of a Qt widget (a calendar's arrows, a list's corner button, a spin box's steps) is no
// action of the window.
bool insideQtPart(const QWidget* w, const QWidget* root) {
    // Starts from the parent, not from w, and stops below root. A window that is itself a
    // calendar, spin box, item view, scroll bar or tab bar therefore still lists its own buttons.
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (qobject_cast<const QCalendarWidget*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QScrollBar*>(p) ||
            qobject_cast<const QTabBar*>(p))
            return true;
    // Qt gives the inner controls it builds object names that begin with "qt_". Such a control is
    // dropped even when none of the widgets above it is one of the five types checked.
    return w->objectName().startsWith(QLatin1String("qt_"));
}

// Falls back from caption to tooltip to object name to a fixed placeholder, so a button showing
// only an icon still gets a name. The caption and tooltip are cleaned by actionCaption; the object
// name is used as it stands.
QString buttonName(const QAbstractButton* b) {
    QString name = actionCaption(b->text());
    if (name.isEmpty()) name = actionCaption(b->toolTip());
    if (name.isEmpty()) name = b->objectName();
    if (name.isEmpty()) name = QStringLiteral("(이름 없는 단추)");
    // Check boxes and radio buttons get a mark before their caption, so they stay apart from a
    // push button with the same words. The table rows such as "☑ 영수증" and pressButton's "◉ 카드"
    // spell these marked names.
    if (qobject_cast<const QCheckBox*>(b)) return QStringLiteral("☑ ") + name;
    if (qobject_cast<const QRadioButton*>(b)) return QStringLiteral("◉ ") + name;
    return name;
}

// The widget a menu item is offered on (past the menus it sits in); null for one of no widget.
const QWidget* holderOf(const QAction* a) {
    // Menus are passed over because an item's parent is often the QMenu it appears in. The first
    // widget above them is where the item is offered, and that widget's titled frame tells apart
    // two items with the same caption.
    for (const QObject* p = a->parent(); p; p = p->parent())
        if (auto* w = qobject_cast<const QWidget*>(p); w && !qobject_cast<const QMenu*>(w)) return w;
    // No widget in the chain: the caller then lists the item with no frame.
    return nullptr;
}

// The title of the titled frame (group box) w sits in inside root, without its accelerator mark;
// empty when it sits in none.
QString groupOf(const QWidget* w, const QWidget* root) {
    // A group box whose title is empty, or is only an accelerator, is passed over and the climb
    // goes on to an outer titled box. Root is never read, so root's own title never becomes a
    // frame name.
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (auto* g = qobject_cast<const QGroupBox*>(p); g && !actionCaption(g->title()).isEmpty())
            return actionCaption(g->title());
    return QString();
}

bool insideDateBar(const QWidget* w, const QWidget* root) {
    // Any level between w and root counts, so a button nested inside a DateRangeBar's own layout
    // widgets is still found.
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (qobject_cast<const DateRangeBar*>(p)) return true;
    return false;
}

// Clicks the button of w that ActionsOf reads as name; the test fails without one.
void pressButton(QWidget& w, const char* name) {
    // Compares against buttonName, with its check or radio mark but without the frame or object
    // suffixes ActionsOf adds later. If two buttons share the name, only the first one found is
    // clicked.
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (buttonName(b) == QString::fromUtf8(name)) {
            b->click();
            return;
        }
    // Records a failure without returning from the caller. The opens that expected a dialog from
    // this press then also fails its own count.
    ADD_FAILURE() << w.objectName().toStdString() << " has no button " << name;
}

}  // namespace

// Reads every button, menu item, key and editable grid column under root into one sorted list of
// names with no duplicates. Buttons found in names are all listed under the one name names gives
// them.
QStringList ActionsOf(const QWidget* root, const ButtonNames& names) {
    // Each control with the name a person reads on it and the frame it sits in.
    struct Control {
        // The name is the caption; group and object are kept only for the two tie-breaking passes
        // below.
        QString name;
        QString group;
        QString object;  // its object name
    };
    std::vector<Control> controls;
    QStringList out;
    // findChildren searches the whole tree under root, so buttons inside nested frames, tabs and
    // pages are read as well.
    for (const QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (insideQtPart(b, root)) continue;
        // Buttons named through names or found inside a date bar go straight to out and take no
        // part in the tie-breaking. out.removeDuplicates then folds them into one entry, e.g.
        // every table button of the map into one "테이블 단추".
        if (const auto named = names.find(b); named != names.end())
            out << named->second;  // many on purpose (a map's tables, a board's menu): one action
        else if (insideDateBar(b, root))
            out << buttonName(b);  // the same step for each of the bar's two dates
        else
            controls.push_back({buttonName(b), groupOf(b, root), b->objectName()});
    }
    // Separators are skipped as they carry no action. An item's frame comes from its holder,
    // because an action is not a widget and has no parent widget of its own.
    for (const QAction* a : root->findChildren<QAction*>()) {
        if (a->isSeparator()) continue;
        const QWidget* holder = holderOf(a);
        if (holder && insideQtPart(holder, root)) continue;  // a calendar's month menu
        // An item whose caption is empty after cleaning, such as one showing only an icon, is not
        // listed.
        if (const QString t = actionCaption(a->text()); !t.isEmpty())
            controls.push_back({t, holder ? groupOf(holder, root) : QString(), a->objectName()});
    }
    // The whole list is kept so that each disabled key can be checked against all the others.
    const QList<QShortcut*> keys = root->findChildren<QShortcut*>();
    for (const QShortcut* s : keys) {
        const QWidget* holder = qobject_cast<const QWidget*>(s->parent());
        // A key switched off for another of the window's (a date bar's F5 where the window serves
        // F5 itself) is no action of its own.
        if (!s->isEnabled() && std::any_of(keys.begin(), keys.end(), [s](const QShortcut* o) {
                return o->isEnabled() && o->key() == s->key();
            }))
            continue;
        // PortableText spells keys as "F5", "Del", "Esc" or "Home", which is how the table's rows
        // name them. A key with an empty sequence is not listed.
        if (!s->key().isEmpty())
            controls.push_back({s->key().toString(QKeySequence::PortableText),
                                holder ? groupOf(holder, root) : QString(), s->objectName()});
    }
    // Controls under one caption are told apart by the titled frame each sits in ("삭제(상품
    // 대분류명)"), one in no frame keeping the plain caption; those still alike by their object
    // names ("?(cmdHelp0)"). Any still alike are marked, and the coverage test refuses the mark:
    // no case could say which of them it answers for.
    auto count = [&controls] {
        // Recounted after each pass, because a suffix added in one pass changes which names are
        // still shared in the next.
        QMap<QString, int> n;
        for (const Control& c : controls) ++n[c.name];
        return n;
    };
    const QMap<QString, int> captions = count();
    for (Control& c : controls)
        if (captions[c.name] > 1 && !c.group.isEmpty()) c.name += QLatin1Char('(') + c.group + QLatin1Char(')');
    const QMap<QString, int> framed = count();
    for (Control& c : controls)
        if (framed[c.name] > 1 && !c.object.isEmpty() && !c.object.startsWith(QLatin1String("qt_")))
            c.name += QLatin1Char('(') + c.object + QLatin1Char(')');
    const QMap<QString, int> named = count();
    for (const Control& c : controls)
        out << (named[c.name] > 1 ? c.name + kAlikeMark + QStringLiteral("%1개)").arg(named[c.name]) : c.name);
    // Each Spread grid lists the columns a person can type into; columns that do not take edits
    // and hidden columns are skipped.
    for (const Spread* g : root->findChildren<Spread*>()) {
        QStringList headers;
        // Row 0 holds the headers and columns count from 1, so column c's header is at headers[c -
        // 1]. Hidden and locked columns are read too, so a header repeated only in a hidden column
        // still makes the visible one take its column number.
        for (int c = 1; c <= g->MaxCols(); ++c) headers << g->GetText(c, 0).simplified();
        for (int c = 1; c <= g->MaxCols(); ++c) {
            if (!g->ColumnTakesEdits(c) || g->IsColHidden(c)) continue;
            const QString& header = headers[c - 1];
            // Two columns under one header ("시간" of the booking and of the reservation) are
            // told apart by their place.
            if (header.isEmpty() || headers.count(header) > 1)
                out << QStringLiteral("%1 셀(%2열)").arg(header).arg(c).trimmed();
            else
                out << header + QStringLiteral(" 셀");
        }
    }
    // Folds named buttons and date-bar buttons that repeat. The sort makes the list independent of
    // the order the widgets were made in, so two lists compare as they stand.
    out.removeDuplicates();
    out.sort();
    return out;
}

namespace {

// How a dialog a window opens is answered: the names of its buttons read under a name of their own,
// and what closes it (rejected without).
template <class D>
struct Reply {
    // Empty by default: with no names, each button of the dialog is read under its own name; with
    // no close, the dialog is rejected.
    std::function<ButtonNames(D&)> names{};
    std::function<void(D&)> close{};
};

// The window a registry entry opened (an MDI child or a window of its own) and the modal dialogs
// it opened on the way, each harvested under its form's name. The password gates on the way are
// passed (an empty password opens them) and counted as their own windows. A step given works the
// opened window before it is closed (presses what opens a dialog of its own, with opens).
class Harvest {
public:
    // Keeps a reference to the main window for its MDI area; the window must outlive this object.
    explicit Harvest(MainWindow& main) : m_main(main) {}

    using Step = std::function<void(QWidget&)>;
    // Opens one registered screen and reads every window and modal dialog it brings up under form.
    // The handler is restored before any step runs, so the step's opens can put in its own
    // handler.
    void screen(const QString& registered, const QString& form, const Step& inside = {}) {
        const QList<QWidget*> tops = QApplication::topLevelWidgets();
        // The top-level windows before the screen opens, so that only windows this call brings up
        // are read and closed.
        const QSet<QWidget*> before(tops.begin(), tops.end());
        const QList<QMdiSubWindow*> subsBefore = m_main.mdiArea()->subWindowList();
        // Put in before openScreen, so a modal dialog shown while the screen opens is answered
        // here. The previous handler is returned so it can be restored.
        const ModalHandler prev = setModalHandler([&](QDialog& d) {
            if (auto* gate = qobject_cast<PasswordGateDialog*>(&d)) {
                add(QString::fromLatin1(PasswordGateDialog::kFormName), &d);
                // Clicks OK with nothing typed, so the screen behind the gate goes on opening. The
                // gate is recorded under its own form, not under the screen's.
                gate->okButton->click();
                return;
            }
            if (auto* admin = qobject_cast<AdminPasswordDialog*>(&d)) {
                add(QString::fromLatin1(AdminPasswordDialog::kFormName), &d);
                admin->okButton->click();
                return;
            }
            // Any other modal dialog is read under the screen's form and rejected.
            add(form, &d);
            d.reject();
        });
        EXPECT_TRUE(openScreen(registered)) << registered.toStdString();
        // Lets queued work of the opening run while this handler is still in place, so a dialog it
        // shows is answered too.
        QCoreApplication::processEvents();
        setModalHandler(prev);
        QList<QWidget*> opened;
        // A new MDI child is read through its inner widget, the form itself, rather than through
        // the sub-window frame.
        for (QMdiSubWindow* sub : m_main.mdiArea()->subWindowList())
            if (!subsBefore.contains(sub) && sub->widget()) opened << sub->widget();
        // A new top-level window is read only if it is visible. The main window is excluded, since
        // it counts as a top-level window too.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (!before.contains(t) && t->isVisible() && t != &m_main) opened << t;
        if (inside) {
            // A step works exactly one window; with several windows open it is still run on the
            // first, and the count check fails.
            EXPECT_EQ(opened.size(), 1) << registered.toStdString() << ": one window to work in";
            if (!opened.isEmpty()) inside(*opened.front());
        }
        // Each window is read after the step has worked it, then closed. Controls the step made
        // appear are therefore counted as well.
        for (QWidget* w : opened) {
            add(form, w);
            w->close();
        }
        // Lets the closes finish before the next screen is opened.
        QCoreApplication::processEvents();
    }
    // The dialogs of class D that press makes a window open, caught as the window opens them
    // (through the modal runner), harvested under D's form and answered. A press that opens none,
    // or another window, fails.
    template <class D>
    void opens(const std::function<void()>& press, const Reply<D>& reply = {}) {
        // The dialog class's kFormName gives the form it is read under.
        opensAs(QString::fromUtf8(D::kFormName), press, reply);
    }
    // The same for a dialog of no form of its own (a Qt input dialog), under the window's form.
    template <class D>
    void opensAs(const QString& form, const std::function<void()>& press, const Reply<D>& reply = {}) {
        int caught = 0;
        // In place only while press and the flush run; a dialog of the wrong class fails the test
        // and is rejected, so the press never blocks.
        const ModalHandler prev = setModalHandler([&](QDialog& d) {
            D* dlg = qobject_cast<D*>(&d);
            if (!dlg) {
                ADD_FAILURE() << form.toStdString() << ": another window opened, " << d.windowTitle().toStdString();
                d.reject();
                return;
            }
            ++caught;
            // The caught dialog is read before it is closed, with reply.names mapping its repeated
            // buttons to one name each.
            add(form, dlg, reply.names ? reply.names(*dlg) : ButtonNames());
            if (reply.close)
                reply.close(*dlg);
            else
                d.reject();
        });
        press();
        // Runs before the handler is restored, so a dialog opened from work a grid queued is still
        // caught.
        test::SpreadDriver::flush();  // what a grid's edit queued
        setModalHandler(prev);
        // Counts every dialog of class D caught during the press, so a press that opens none fails
        // here.
        EXPECT_GT(caught, 0) << form.toStdString() << ": the window did not open it";
    }
    void add(const QString& form, const QWidget* w, const ButtonNames& names = {}) {
        // Adds to what is already stored for the form, so reading a form several times, e.g. one
        // dialog in two modes, gives the union of its actions, sorted once more.
        QStringList& list = m_actions[form];
        list << ActionsOf(w, names);
        list.removeDuplicates();
        list.sort();
    }
    // Moves the gathered map out; meant to be called once, after the last read.
    std::map<QString, QStringList> take() { return std::move(m_actions); }

private:
    MainWindow& m_main;
    std::map<QString, QStringList> m_actions;
};

}  // namespace

// Reads every window into one map from form to its list of actions. The pick lists and the board
// need rows to show, so they are added to gDBBasic first.
std::map<QString, QStringList> EveryWindowsActions() {
    // What the pick lists offer only when there is something to pick from: two products of a
    // class, two named tables, the postal-code file.
    Exec(gDBBasic, "INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', '식자재', 1)");
    AddProduct(gDBBasic, "000001", "배추", {.salePrice = 3000});
    AddProduct(gDBBasic, "000002", "무", {.salePrice = 2000, .sortOrd = 2});
    Exec(gDBBasic, "INSERT INTO TableName (TableNo, NAME) VALUES (3, '창가'), (4, '룸')");
    // The postal-code file setting is saved here and restored before the return, so later tests
    // see it unchanged.
    const QString postFile = appState().gDBPostFile;
    appState().gDBPostFile = QDir(appState().gDBPath).filePath(QString::fromLatin1(initdb::kPostFile));

    MainWindow main;
    // The main window is shown before the first screen opens, because screens open inside its MDI
    // area.
    main.show();
    QCoreApplication::processEvents();
    Harvest h(main);
    // The keypad's ten digits are one action.
    const auto padNames = [](OnScreenKeypad& pad) {
        ButtonNames digits;
        // Each of the pad's digit buttons maps to the one name "숫자 단추", which is how the
        // Frminputnum row names them.
        for (const QPushButton* b : pad.cmdNumber) digits[b] = QStringLiteral("숫자 단추");
        return digits;
    };

    // The dialogs a registered window opens, each by the window's own button or key.
    const std::map<QString, Harvest::Step> inside = {
        {QString::fromLatin1(DataFolderWindow::kFormName),
         [&h](QWidget& w) {
             // A step is looked up by the registered screen's name. It presses a button that opens
             // a dialog of its own, so that dialog's controls are read under its form.
             h.opens<NetworkDriveDialog>([&w] { pressButton(w, "네트워크"); });
             // The folder-name input box has no form of its own, so its 확인 and 취소 are read under
             // the data folder window. FrmPath's rows give their reasons for them.
             h.opensAs<QInputDialog>(QString::fromLatin1(DataFolderWindow::kFormName),
                                     [&w] { pressButton(w, "새 폴더..."); });
         }},
        // Enter on the empty product box offers every product.
        {QString::fromLatin1(StockCorrectionHistoryWindow::kFormName),
         [&h](QWidget& w) {
             h.opens<ProductSearchDialog>([&w] {
                 auto* list = qobject_cast<StockCorrectionHistoryWindow*>(&w);
                 // An ASSERT inside the lambda returns from the lambda only; opens then finds no
                 // dialog and fails its count.
                 ASSERT_TRUE(list);
                 list->txtProduct->clear();
                 QTest::keyClick(list->txtProduct, Qt::Key_Return);
             });
         }},
        // Enter on the entry row's empty table cell offers every named table.
        {QString::fromLatin1(ReservationBookWindow::kFormName),
         [&h](QWidget& w) {
             h.opens<TableNamePicker>([&w] {
                 auto* book = qobject_cast<ReservationBookWindow*>(&w);
                 ASSERT_TRUE(book);
                 test::SpreadDriver grid(*book->spList);
                 // The last row of the grid is its entry row; Return on its empty table cell opens
                 // the picker. The picker has rows to show only because table names were seeded
                 // above.
                 grid.clickCell(ReservationBookWindow::cTableNum, book->spList->MaxRows());
                 grid.press(Qt::Key_Return);
             });
         }},
        // The calendar of a list's date bar.
        {QString::fromLatin1(SalesListWindow::kFormName),
         [&h](QWidget& w) {
             h.opens<CalendarPopup>([&w] {
                 auto* bar = w.findChild<DateRangeBar*>();
                 ASSERT_TRUE(bar);
                 // btnMonthView(0) is the calendar button of the bar's first date; the second bar
                 // date's button reads under the same name.
                 bar->btnMonthView(0)->click();
             });
         }},
    };
    // Every registered screen is opened in turn, apart from the two named below.
    for (const QString& name : registeredScreens())
        if (name != QLatin1String("OpenCashDrawer") &&  // opens the drawer, no window
            name != QLatin1String(TableMapWindow::kFormName)) {  // below, with its table buttons named
            const auto step = inside.find(name);
            // The part of the registered name before any ':' is the form it is read under, so
            // several registrations of one form add to the same list. A name with no ':' is used
            // whole.
            h.screen(name, name.section(QLatin1Char(':'), 0, 0), step != inside.end() ? step->second : Harvest::Step());
        }

    // The dialogs the screens open, made as their screens make them; work, when given, presses
    // what opens a dialog of their own.
    auto dialog = [&h](QWidget& d, const char* form, const std::function<void()>& work = {}) {
        // Shows a dialog built here, reads it under form, runs its work, then hides it instead of
        // closing it.
        d.show();
        QCoreApplication::processEvents();
        h.add(QString::fromLatin1(form), &d);
        if (work) work();
        d.hide();  // the login asks whether to end the program when it is closed
    };
    {
        // The map, and the menu board from it: the guest count typed on the keypad seats table 1
        // and the next click opens the board.
        EXPECT_TRUE(openScreen(QString::fromLatin1(TableMapWindow::kFormName)));
        QCoreApplication::processEvents();
        TableMapWindow* map = test::shownTableMap();
        EXPECT_TRUE(map);
        if (map) {
            // Clicking an empty table brings up the guest-count pad. Typing 2 and confirming
            // answers it, and the table is seated.
            h.opens<OnScreenKeypad>([map] { map->button(1)->click(); },
                                    {.names = padNames, .close = [](OnScreenKeypad& pad) {
                                         pad.pressDigit(2);
                                         pad.comit->click();
                                     }});
            ButtonNames tables;
            // Each of the map's table buttons maps to the one name "테이블 단추", so the list holds one
            // entry for them, not one per table.
            for (int t = 1; t <= map->tableCount(); ++t) tables[map->button(t)] = QStringLiteral("테이블 단추");
            h.add(QString::fromLatin1(TableMapWindow::kFormName), map, tables);
            // The second click on table 1, now seated, opens its menu board.
            map->button(1)->click();
            auto* board = qobject_cast<MenuBoardWindow*>(map->board());
            EXPECT_TRUE(board);
            if (board) {
                // Shows the first class's products, so the product buttons read below carry the
                // two products seeded in class 00001.
                board->classClicked(0);
                ButtonNames menuButtons;
                for (const QPushButton* b : board->PCls) menuButtons[b] = QStringLiteral("분류 단추");
                for (const QPushButton* b : board->table) menuButtons[b] = QStringLiteral("상품 단추");
                h.add(QString::fromLatin1(MenuBoardWindow::kFormName), board, menuButtons);
                // A product's button: the keypad of its order.
                h.opens<OnScreenKeypad>([board] { board->table[0]->click(); }, {.names = padNames});
                {
                    printing::OrderTicketDialog d(gDBBasic, board, &main);
                    // Sets the ticket dialog up for table 1, with the board as its parent.
                    d.InitForm(1, 0);
                    dialog(d, printing::OrderTicketDialog::kFormName);
                }
                {
                    PaymentDialog d(gDBBasic, gDBCredit, nullptr, &main);
                    // Sets the payment dialog up for table 1 with the party the board shows, so
                    // its controls match those of a real sale.
                    d.InitForm(1, board->shownParty());
                    // 카드 offers the cards.
                    dialog(d, PaymentDialog::kFormName, [&] {
                        h.opens<CardPickerDialog>([&d] { pressButton(d, "◉ 카드"); },
                                                  {.names = [](CardPickerDialog& cards) {
                                                       ButtonNames each;
                                                       // Card buttons are indexed from 1 to kCardButtons,
                                                       // and each maps to one name, "카드 단추".
                                                       for (int i = 1; i <= payment::kCardButtons; ++i)
                                                           each[cards.Card[i]] = QStringLiteral("카드 단추");
                                                       return each;
                                                   }});
                    });
                }
                // Board and map are closed here, because the map is left out of the registry loop
                // and closed by this block alone.
                board->closeBoard();
            }
            map->close();
        }
    }
    {
        credit::CreditSaleDialog d(gDBCredit, &main);
        d.setFieldAmount(Currency::fromWhole(10000));
        dialog(d, credit::CreditSaleDialog::kFormName);
    }
    // Both modes are read into one list, because a control shown in only one mode is still an
    // action of the form.
    for (int mode : {0, 1}) {
        credit::ReceiptDialog d(gDBCredit, &main);
        d.setMode(mode);
        dialog(d, credit::ReceiptDialog::kFormName);
    }
    for (int mode : {0, 1}) {
        purchase::PaymentDialog d(gDBBasic, &main);
        d.setMode(mode);
        dialog(d, purchase::PaymentDialog::kFormName);
    }
    // 우편번호 on an empty postal-code box opens the postal search.
    for (int mode : {0, 1}) {
        credit::CustomerDialog d(gDBCredit, &main);
        d.setMode(mode);
        dialog(d, credit::CustomerDialog::kFormName,
               [&] { h.opens<PostalCodeDialog>([&d] { pressButton(d, "우편번호"); }); });
    }
    // Adding and editing may show different controls, and each mode's read adds to the same form's
    // list.
    for (int mode : {SupplierEntryDialog::kAdd, SupplierEntryDialog::kEdit}) {
        SupplierEntryDialog d(gDBBasic, &main);
        d.setMode(mode);
        dialog(d, SupplierEntryDialog::kFormName,
               [&] { h.opens<PostalCodeDialog>([&d] { pressButton(d, "우편번호"); }); });
    }
    {
        credit::CustomerPicker d(gDBCredit, &main);
        // An empty search text fills the picker before it is read, so its list and choosing
        // buttons are in place.
        d.FindRecords(QString());
        dialog(d, credit::CustomerPicker::kFormName);
    }
    {
        SupplierSearchDialog d(gDBBasic, &main);
        d.FindRecords(QString());
        dialog(d, SupplierSearchDialog::kFormName);
    }
    {
        StaffPicker d(gDBBasic, &main);
        d.InitForm(QString());
        dialog(d, StaffPicker::kFormName);
    }
    {
        StartOfDayDialog d(gDBBasic, gDBCredit, &main);
        dialog(d, StartOfDayDialog::kFormName);
    }
    {
        RightsDialog d(gDBBasic, &main);
        dialog(d, RightsDialog::kFormName);
    }
    {
        // Built with no parent window, unlike the other dialogs here.
        LoginDialog d(gDBBasic);
        dialog(d, LoginDialog::kFormName);
    }
    {
        AdminPasswordDialog d(gDBBasic, &main);
        dialog(d, AdminPasswordDialog::kFormName);
    }
    {
        PasswordGateDialog d(gDBBasic, &main);
        // InitForm(1) sets the gate up before it is shown.
        d.InitForm(1);
        dialog(d, PasswordGateDialog::kFormName);
    }
    main.hide();  // closing would ask whether to end the program
    // Put back only on a normal return; a fatal failure above leaves the changed setting.
    appState().gDBPostFile = postFile;
    // Returns what the Harvest gathered, form by form.
    return h.take();
}

}  // namespace pel::test::asshown

namespace pel::test::asshown {

namespace {

// Turns UTF-8 literals into QStrings for a row's .cases; the table spells its case names in
// Korean.
QStringList names(std::initializer_list<const char*> l) {
    QStringList out;
    for (const char* s : l) out << QString::fromUtf8(s);
    return out;
}

// Reasons shared by many actions.
constexpr auto kOpens = "opens another window, whose own actions write";
constexpr auto kCloses = "closes the window";
constexpr auto kSearch = "reads and shows; stores nothing";
constexpr auto kOption = "an option of this window's list or this station's settings: no database row";
constexpr auto kPrint = "prints or exports what the window shows; stores nothing";
constexpr auto kFocus = "moves the focus";
constexpr auto kHeld = "an edit held in the window until its save, which has its case";
constexpr auto kPicks = "gives the row picked to the box that asked, whose window's write has its case";
constexpr auto kTypes = "types the figure on the pad";
// The keypad gives its figure back; the window that opened it writes.
constexpr auto kEnteredThere =
    "gives the figure to the box that asked, whose window's write has its case (FrmTrade 테이블 단추, frmmenu 주문 줄 누름)";
constexpr auto kOrderedThere = "the board that opened the pad enters the order (frmmenu 상품 단추: 주문, 서비스)";

}  // namespace

// Built once, on first call, and handed out by reference, so every caller sees the same rows.
const std::vector<WindowAction>& WindowActionTable() {
    // Each .action must spell a name exactly as ActionsOf produces it. Examples are "☑ 영수증" from a
    // check box's mark, "F4" from a key's PortableText, "삭제(상품 대분류명)" from the frame pass,
    // "?(cmdHelp0)" from the object-name pass, and "시간 셀(2열)" from a grid's repeated header. Rows
    // with form "*" name the date-bar buttons that ActionsOf lists by caption alone.
    static const std::vector<WindowAction> table = {
        // The date bar of every list with a period.
        {.form = "*", .action = "-", .why = "keeps both dates of the bar equal"},
        {.form = "*", .action = "달력", .why = "picks a date into the bar"},
        {.form = "*", .action = "하루 전", .why = "steps the bar's date"},
        {.form = "*", .action = "하루 후", .why = "steps the bar's date"},
        {.form = "FrmCalendar", .action = "날짜 누름", .why = "picks the date into the bar that asked", .shown = false},

        {.form = "FrmCard", .action = "수수료(%) 셀", .cases = names({"수수료(%) 변경"})},

        {.form = "FrmCharge", .action = "삭제"},
        {.form = "FrmCharge", .action = "저장", .why = "adds a new person under a new code; reads no row"},
        {.form = "FrmCharge", .action = "종료", .why = kCloses},
        {.form = "FrmChargeList", .action = "선택"},
        {.form = "FrmChargeList", .action = "닫기", .why = kCloses},

        {.form = "FrmClient4Buy", .action = "추가", .why = kOpens},
        {.form = "FrmClient4Buy", .action = "F2", .why = kOpens},
        {.form = "FrmClient4Buy", .action = "수정", .why = kOpens},
        {.form = "FrmClient4Buy", .action = "F3", .why = kOpens},
        {.form = "FrmClient4Buy", .action = "삭제"},
        {.form = "FrmClient4Buy", .action = "F4", .cases = names({"삭제"})},
        {.form = "FrmClient4Buy", .action = "닫기", .why = kCloses},
        {.form = "FrmClient4BuySearch", .action = "추가", .why = kOpens},
        {.form = "FrmClient4BuySearch", .action = "F2", .why = kOpens},
        {.form = "FrmClient4BuySearch", .action = "F3", .why = kOpens},
        {.form = "FrmClient4BuySearch", .action = "F4", .cases = names({"삭제"})},
        {.form = "FrmClient4BuySearch", .action = "F5", .why = kSearch},
        {.form = "FrmClient4BuySearch", .action = "선택", .why = "gives the row picked to the box that asked"},
        {.form = "FrmClient4BuySearch", .action = "닫기", .why = kCloses},
        {.form = "FrmClient4BuySub", .action = "저장", .cases = names({"수정"})},
        {.form = "FrmClient4BuySub", .action = "☑ 신규 매입처 계속 등록하기", .why = kOption},
        {.form = "FrmClient4BuySub", .action = "우편번호", .why = kOpens},
        {.form = "FrmClient4BuySub", .action = "닫기", .why = kCloses},

        {.form = "FrmClient4Sale", .action = "추가", .why = kOpens},
        {.form = "FrmClient4Sale", .action = "F2", .why = kOpens},
        {.form = "FrmClient4Sale", .action = "수정", .why = kOpens},
        {.form = "FrmClient4Sale", .action = "F3", .why = kOpens},
        {.form = "FrmClient4Sale", .action = "삭제"},
        {.form = "FrmClient4Sale", .action = "F4", .cases = names({"삭제"})},
        {.form = "FrmClient4Sale", .action = "닫기", .why = kCloses},
        {.form = "FrmClient4SaleSearch", .action = "추가", .why = kOpens},
        {.form = "FrmClient4SaleSearch", .action = "F2", .why = kOpens},
        {.form = "FrmClient4SaleSearch", .action = "F3", .why = kOpens},
        {.form = "FrmClient4SaleSearch", .action = "F4", .cases = names({"삭제"})},
        {.form = "FrmClient4SaleSearch", .action = "F5", .why = kSearch},
        {.form = "FrmClient4SaleSearch", .action = "선택", .why = "gives the row picked to the box that asked"},
        {.form = "FrmClient4SaleSearch", .action = "닫기", .why = kCloses},
        {.form = "FrmClient4SaleSub", .action = "저장", .cases = names({"수정"})},
        {.form = "FrmClient4SaleSub", .action = "☑ 신규 고객 계속 등록하기", .why = kOption},
        {.form = "FrmClient4SaleSub", .action = "우편번호", .why = kOpens},
        {.form = "FrmClient4SaleSub", .action = "닫기", .why = kCloses},

        {.form = "FrmCredit", .action = "외상일자 셀"},
        {.form = "FrmCredit", .action = "고객명 셀"},
        {.form = "FrmCredit", .action = "내역 셀"},
        {.form = "FrmCredit", .action = "금액 셀"},
        {.form = "FrmCredit", .action = "할인금액 셀"},
        {.form = "FrmCredit", .action = "메모 셀"},
        {.form = "FrmCredit", .action = "입력 줄", .cases = names({"고객명 셀(새 줄)"}), .shown = false},
        {.form = "FrmCredit", .action = "삭제"},
        {.form = "FrmCredit", .action = "F4", .cases = names({"삭제"})},
        {.form = "FrmCredit", .action = "입금", .why = kOpens},
        {.form = "FrmCredit", .action = "F6", .why = kOpens},
        {.form = "FrmCredit", .action = "검색", .why = kSearch},
        {.form = "FrmCredit", .action = "F5", .why = kSearch},
        {.form = "FrmCredit", .action = "F3", .why = kFocus},
        {.form = "FrmCredit", .action = "Esc", .why = "clears the customer filter and reads the list again"},
        {.form = "FrmCredit", .action = "닫기", .why = kCloses},
        {.form = "FrmCreditAdd", .action = "저장", .cases = names({"외상 등록", "계산 중 외상"})},
        {.form = "FrmCreditAdd", .action = "고객찾기", .why = kOpens},
        {.form = "FrmCreditAdd", .action = "닫기", .why = kCloses},

        {.form = "FrmDeposit", .action = "확인", .cases = names({"계산", "수금수정"})},
        {.form = "FrmDeposit", .action = "외상", .why = "opens the credit part, booked by 확인 (FrmCreditAdd 계산 중 외상)"},
        {.form = "FrmDeposit", .action = "취소", .why = kCloses},
        {.form = "FrmDeposit", .action = "◉ 현금", .why = kHeld},
        {.form = "FrmDeposit", .action = "◉ 카드", .why = kHeld},
        {.form = "FrmDeposit", .action = "☑ 영수증", .why = kOption},
        {.form = "FrmDeposit", .action = "☑ 계산시 금전함 자동으로 열기", .why = kOption},

        {.form = "FrmEditStock", .action = "현재고 셀", .cases = names({"재고수정"})},
        {.form = "FrmEditStock", .action = "조회", .why = kSearch},
        {.form = "FrmEditStock", .action = "F5", .why = kSearch},
        {.form = "FrmEditStock", .action = "◉ 코드순", .why = kOption},
        {.form = "FrmEditStock", .action = "◉ 이름순", .why = kOption},
        {.form = "FrmEditStock", .action = "닫기", .why = kCloses},
        {.form = "FrmEditStockList", .action = "조회", .why = kSearch},
        {.form = "FrmEditStockList", .action = "F5", .why = kSearch},
        {.form = "FrmEditStockList", .action = "◉ 코드순", .why = kOption},
        {.form = "FrmEditStockList", .action = "◉ 이름순", .why = kOption},
        {.form = "FrmEditStockList", .action = "닫기", .why = kCloses},

        {.form = "FrmEnterTableName", .action = "이 름 셀", .cases = names({"테이블명 저장"})},
        {.form = "FrmEnterTableName", .action = "종료", .why = kCloses},

        {.form = "FrmListBalance", .action = "조회", .why = "builds the list in this station's scratch database"},
        {.form = "FrmListBalance", .action = "F5", .why = "builds the list in this station's scratch database"},
        {.form = "FrmListBalance", .action = "☑ 잔액 0포함", .why = kOption},
        {.form = "FrmListBalance", .action = "닫기", .why = kCloses},
        {.form = "FrmListBalance_Credit", .action = "조회", .why = "builds the list in this station's scratch database"},
        {.form = "FrmListBalance_Credit", .action = "F5", .why = "builds the list in this station's scratch database"},
        {.form = "FrmListBalance_Credit", .action = "☑ 잔액 0포함", .why = kOption},
        {.form = "FrmListBalance_Credit", .action = "닫기", .why = kCloses},
        {.form = "FrmListLedger", .action = "조회", .why = "builds the ledger in this station's scratch database"},
        {.form = "FrmListLedger", .action = "F5", .why = "builds the ledger in this station's scratch database"},
        {.form = "FrmListLedger", .action = "닫기", .why = kCloses},
        {.form = "FrmListLedger_Credit", .action = "조회", .why = "builds the ledger in this station's scratch database"},
        {.form = "FrmListLedger_Credit", .action = "F5", .why = "builds the ledger in this station's scratch database"},
        {.form = "FrmListLedger_Credit", .action = "인쇄", .why = kPrint},
        {.form = "FrmListLedger_Credit", .action = "엑셀", .why = kPrint},
        {.form = "FrmListLedger_Credit", .action = "닫기", .why = kCloses},

        {.form = "FrmListReceipts", .action = "F4"},
        {.form = "FrmListReceipts", .action = "조회", .why = kSearch},
        {.form = "FrmListReceipts", .action = "F5", .why = kSearch},
        {.form = "FrmListReceipts", .action = "◉ 일자", .why = kOption},
        {.form = "FrmListReceipts", .action = "◉ 테이블", .why = kOption},
        {.form = "FrmListReceipts", .action = "◉ 구분", .why = kOption},
        {.form = "FrmListReceipts", .action = "닫기", .why = kCloses},
        {.form = "FrmListSale", .action = "F4"},
        {.form = "FrmListSale", .action = "조회", .why = kSearch},
        {.form = "FrmListSale", .action = "F5", .why = kSearch},
        {.form = "FrmListSale", .action = "인쇄", .why = kPrint},
        {.form = "FrmListSale", .action = "F8", .why = kPrint},
        {.form = "FrmListSale", .action = "엑셀", .why = kPrint},
        {.form = "FrmListSale", .action = "◉ 일자", .why = kOption},
        {.form = "FrmListSale", .action = "◉ 테이블", .why = kOption},
        {.form = "FrmListSale", .action = "◉ 상품명", .why = kOption},
        {.form = "FrmListSale", .action = "닫기", .why = kCloses},
        {.form = "FrmListStock", .action = "조회", .why = "builds the report in this station's scratch database"},
        {.form = "FrmListStock", .action = "F5", .why = "builds the report in this station's scratch database"},
        {.form = "FrmListStock", .action = "◉ 코드순", .why = kOption},
        {.form = "FrmListStock", .action = "◉ 이름순", .why = kOption},
        {.form = "FrmListStock", .action = "☑ 비재고 포함", .why = kOption},
        {.form = "FrmListStock", .action = "닫기", .why = kCloses},

        {.form = "FrmLogin", .action = "Enter", .cases = names({"확인"}), .shown = false},
        {.form = "FrmMaeChul", .action = "확인", .why = kCloses},
        {.form = "FrmMiniNotePad", .action = "창 닫기", .cases = names({"저장"}), .shown = false},
        {.form = "FrmMiniNotePad", .action = "다른 곳 누름", .cases = names({"저장"}), .shown = false},
        {.form = "FrmNetDrive", .action = "네트워크 드라이브 연결", .why = "tells whether the share is reachable; no database row"},
        {.form = "FrmNetDrive", .action = "경로설정", .why = "picks a folder into the box; no database row"},
        {.form = "FrmNetDrive", .action = "종료", .why = kCloses},
        {.form = "FrmPass", .action = "확인"},
        {.form = "FrmPass", .action = "취소", .why = kCloses},
        {.form = "FrmPath", .action = "설정", .why = "the data folder: a setting of this station"},
        {.form = "FrmPath", .action = "새 폴더...", .why = "makes a folder; no database row"},
        {.form = "FrmPath", .action = "폴더 삭제", .why = "removes an empty folder; no database row"},
        {.form = "FrmPath", .action = "네트워크", .why = "tells how shares are mounted; no database row"},
        {.form = "FrmPath", .action = "확인", .why = "names the folder 새 폴더... makes; no database row"},
        {.form = "FrmPath", .action = "취소", .why = kCloses},
        {.form = "FrmPath", .action = "종료", .why = kCloses},

        {.form = "FrmPayList", .action = "추가", .why = kOpens},
        {.form = "FrmPayList", .action = "F2", .why = kOpens},
        {.form = "FrmPayList", .action = "수정", .why = kOpens},
        {.form = "FrmPayList", .action = "F3", .why = kOpens},
        {.form = "FrmPayList", .action = "삭제"},
        {.form = "FrmPayList", .action = "F4", .cases = names({"삭제"})},
        {.form = "FrmPayList", .action = "검색", .why = kSearch},
        {.form = "FrmPayList", .action = "F5", .why = kSearch},
        {.form = "FrmPayList", .action = "닫기", .why = kCloses},
        {.form = "FrmPaySub", .action = "저장", .cases = names({"저장", "수정"})},
        {.form = "FrmPaySub", .action = "F2", .cases = names({"저장", "수정"})},
        {.form = "FrmPaySub", .action = "...", .why = kOpens},
        {.form = "FrmPaySub", .action = "출금내역", .why = kOpens},
        {.form = "FrmPaySub", .action = "☑ 출금 계속 등록하기", .why = kOption},
        {.form = "FrmPaySub", .action = "닫기", .why = kCloses},

        {.form = "FrmPost", .action = "검색", .why = kSearch},
        {.form = "FrmPost", .action = "선택", .why = "gives the address picked to the record's boxes, saved by the record's 저장"},
        {.form = "FrmPost", .action = "닫기", .why = kCloses},

        {.form = "FrmPrint", .action = "카운터", .cases = names({"카운터", "카운터(출력 중)"})},
        {.form = "FrmPrint", .action = "주방", .cases = names({"주방", "주방(출력 중)"})},
        {.form = "FrmPrint", .action = "카운터+주방", .cases = names({"카운터+주방", "카운터+주방(출력 중)"})},
        // The box offering to print again on the printers that failed, answered 예.
        {.form = "FrmPrint", .action = "다시 출력", .cases = names({"다시 출력"}), .shown = false},
        {.form = "FrmPrint", .action = "계산서", .why = "prints the bill only while the board's lines stand; stores nothing"},

        {.form = "FrmProduct", .action = "저장"},
        {.form = "FrmProduct", .action = "수정"},
        {.form = "FrmProduct", .action = "삭제"},
        {.form = "FrmProduct", .action = "삭제(상품 대분류명)", .cases = names({"대분류 삭제"})},
        {.form = "FrmProduct", .action = "F4(상품 목록)", .cases = names({"삭제"}), .shown = false},
        {.form = "FrmProduct", .action = "대분류명 셀", .cases = names({"대분류명 변경"})},
        {.form = "FrmProduct", .action = "Del(대분류 목록)", .cases = names({"대분류 삭제"}), .shown = false},
        {.form = "FrmProduct", .action = "정렬초기화", .why = "sets every product's display order to 1 whatever it held; reads no row"},
        {.form = "FrmProduct", .action = "신규", .why = "empties the boxes for a new product"},
        {.form = "FrmProduct", .action = "Ins", .why = "empties the boxes for a new product"},
        {.form = "FrmProduct", .action = "신규(상품 대분류명)", .why = "moves to the class list's entry row, where a new class is typed; reads no row"},
        {.form = "FrmProduct", .action = "☑ 비재고", .why = kHeld},
        {.form = "FrmProduct", .action = "F3", .why = kFocus},
        {.form = "FrmProduct", .action = "Home", .why = kFocus},
        {.form = "FrmProduct", .action = "Esc", .why = "leaves the search or the entry"},
        {.form = "FrmProduct", .action = "종료", .why = kCloses},

        {.form = "FrmProductSearch", .action = "선택", .why = kPicks},
        {.form = "FrmProductSearch", .action = "◉ 대분류명순", .why = kOption},
        {.form = "FrmProductSearch", .action = "◉ 상품명순", .why = kOption},
        {.form = "FrmProductSearch", .action = "닫기", .why = kCloses},

        {.form = "FrmPurchase", .action = "매입일자 셀"},
        {.form = "FrmPurchase", .action = "상호명 셀"},
        {.form = "FrmPurchase", .action = "상품명 셀"},
        {.form = "FrmPurchase", .action = "수량 셀"},
        {.form = "FrmPurchase", .action = "단가 셀"},
        {.form = "FrmPurchase", .action = "할인금액 셀"},
        {.form = "FrmPurchase", .action = "메모 셀"},
        {.form = "FrmPurchase", .action = "입력 줄", .cases = names({"추가"}), .shown = false},
        {.form = "FrmPurchase", .action = "삭제"},
        {.form = "FrmPurchase", .action = "F4", .cases = names({"삭제"})},
        {.form = "FrmPurchase", .action = "출금", .why = kOpens},
        {.form = "FrmPurchase", .action = "F6", .why = kOpens},
        {.form = "FrmPurchase", .action = "검색", .why = kSearch},
        {.form = "FrmPurchase", .action = "F5", .why = kSearch},
        {.form = "FrmPurchase", .action = "F3", .why = kFocus},
        {.form = "FrmPurchase", .action = "Esc", .why = "clears the supplier filter and reads the list again"},
        {.form = "FrmPurchase", .action = "닫기", .why = kCloses},

        {.form = "FrmReceiveList", .action = "추가", .why = kOpens},
        {.form = "FrmReceiveList", .action = "F2", .why = kOpens},
        {.form = "FrmReceiveList", .action = "수정", .why = kOpens},
        {.form = "FrmReceiveList", .action = "F3", .why = kOpens},
        {.form = "FrmReceiveList", .action = "삭제"},
        {.form = "FrmReceiveList", .action = "F4", .cases = names({"삭제"})},
        {.form = "FrmReceiveList", .action = "검색", .why = kSearch},
        {.form = "FrmReceiveList", .action = "F5", .why = kSearch},
        {.form = "FrmReceiveList", .action = "닫기", .why = kCloses},
        {.form = "FrmReceiveSub", .action = "저장", .cases = names({"저장(입금 등록)", "저장(입금 수정, 고객 변경)", "수정"})},
        {.form = "FrmReceiveSub", .action = "F2", .cases = names({"저장(입금 등록)", "저장(입금 수정, 고객 변경)", "수정"})},
        {.form = "FrmReceiveSub", .action = "...", .why = kOpens},
        {.form = "FrmReceiveSub", .action = "입금내역", .why = kOpens},
        {.form = "FrmReceiveSub", .action = "☑ 입금 계속 등록하기", .why = kOption},
        {.form = "FrmReceiveSub", .action = "닫기", .why = kCloses},

        {.form = "FrmReservation", .action = "접수일자 셀", .why = "taken on the entry row, a new reservation; locked on a stored one"},
        {.form = "FrmReservation", .action = "시간 셀(2열)", .why = "taken on the entry row, a new reservation; locked on a stored one"},
        {.form = "FrmReservation", .action = "예약 일자 셀"},
        {.form = "FrmReservation", .action = "시간 셀(4열)"},
        {.form = "FrmReservation", .action = "고객명 셀"},
        {.form = "FrmReservation", .action = "전화번호 셀"},
        {.form = "FrmReservation", .action = "내 용 셀"},
        {.form = "FrmReservation", .action = "인원수 셀"},
        {.form = "FrmReservation", .action = "테이블 셀"},
        {.form = "FrmReservation", .action = "계약금 셀"},
        {.form = "FrmReservation", .action = "잔금 셀"},
        {.form = "FrmReservation", .action = "삭제"},
        {.form = "FrmReservation", .action = "F4", .cases = names({"삭제"})},
        {.form = "FrmReservation", .action = "검색", .why = kSearch},
        {.form = "FrmReservation", .action = "F5", .why = kSearch},
        {.form = "FrmReservation", .action = "F3", .why = kFocus},
        {.form = "FrmReservation", .action = "닫기", .why = kCloses},

        {.form = "FrmSetPrinter2", .action = "프린터선택", .why = "the printer of a purpose: a setting of this station"},
        {.form = "FrmSetPrinter2", .action = "☑ 제어코드(시리얼)", .why = kOption},

        {.form = "FrmTableName4Reserv", .action = "선택", .why = "gives the name picked to the reservation's 테이블 셀, which has its case"},
        {.form = "FrmTableName4Reserv", .action = "닫기", .why = kCloses},

        {.form = "FrmTrade", .action = "테이블 단추", .cases = names({"착석", "합석 취소"})},
        {.form = "FrmTrade", .action = "빈자리 붙임", .cases = names({"붙임확인", "붙임확인(출력 후)"})},
        {.form = "FrmTrade", .action = "취소", .why = "leaves the join mode; the tables picked are let go"},
        {.form = "FrmTrade", .action = "화면갱신F5", .why = kSearch},
        {.form = "FrmTrade", .action = "현재매상", .why = kOpens},
        {.form = "FrmTrade", .action = "메모장", .why = kOpens},
        {.form = "FrmTrade", .action = "금전함", .why = "opens the cash drawer; no database row"},

        {.form = "FrmTrader", .action = "확인", .cases = names({"저장", "저장(암호 그대로)", "저장(관리자 암호 변경)", "저장(로그인 암호 변경)"})},
        {.form = "FrmTrader", .action = "사용 권한설정", .why = kOpens},
        {.form = "FrmTrader", .action = "취소", .why = kCloses},
        {.form = "FrmUser", .action = "확인", .cases = names({"확인(시작금액 변경)", "확인(테이블갯수 변경)"})},
        {.form = "FrmUser", .action = "☑ 손님수 입력창 자동으로 띄우기", .why = kOption},
        {.form = "FrmVerify", .action = "시작", .cases = names({"데이터 점검"})},
        {.form = "FrmVerify", .action = "닫기", .why = kCloses},

        {.form = "Frminputnum", .action = "숫자 단추", .why = kTypes},
        {.form = "Frminputnum", .action = ".", .why = kTypes},
        {.form = "Frminputnum", .action = "←", .why = kTypes},
        {.form = "Frminputnum", .action = "재입력", .why = kTypes},
        {.form = "Frminputnum", .action = "확인", .why = kEnteredThere},
        {.form = "Frminputnum", .action = "주문", .why = kOrderedThere},
        {.form = "Frminputnum", .action = "서비스", .why = kOrderedThere},
        {.form = "Frminputnum", .action = "주문완료", .why = kOrderedThere},
        {.form = "Frminputnum", .action = "Enter", .why = "확인, or 주문 on an order's pad", .shown = false},
        {.form = "Frminputnum", .action = "취소", .why = kCloses},
        {.form = "Frminputnum", .action = "닫기", .why = kCloses},

        {.form = "OpenCashDrawer", .action = "열기", .why = "opens the cash drawer; no database row", .shown = false},

        {.form = "frmAuthority", .action = "확인", .cases = names({"저장"})},
        {.form = "frmAuthority", .action = "☑ 전체", .why = kHeld},
        {.form = "frmAuthority", .action = "취소", .why = kCloses},
        {.form = "frmCardView", .action = "카드 단추", .why = "picks the card into the payment screen, whose 확인 books it (FrmDeposit 계산)"},
        {.form = "frmCardView", .action = "취소", .why = "closes, back to cash"},
        {.form = "frmMagamView", .action = "결산수정"},
        {.form = "frmMagamView", .action = "결산취소"},
        {.form = "frmMagamView", .action = "판매량 셀", .why = kHeld},
        {.form = "frmMagamView", .action = "검색", .why = kSearch},
        {.form = "frmMagamView", .action = "출력", .why = kPrint},
        {.form = "frmMagamView", .action = "?(cmdHelp0)", .why = "tells how 현금 합계 is reckoned"},
        {.form = "frmMagamView", .action = "?(cmdHelp1)", .why = "tells how 실 수금액 is reckoned"},
        {.form = "frmMagamView", .action = "?(cmdHelp2)", .why = "tells how 매상 합계 is reckoned"},
        {.form = "frmMagamView", .action = "닫기", .why = kCloses},
        {.form = "frmPWDInput", .action = "확인"},
        {.form = "frmPWDInput", .action = "취소", .why = kCloses},

        {.form = "frmmenu", .action = "상품 단추", .cases = names({"주문", "서비스"})},
        {.form = "frmmenu", .action = "분류 단추", .why = "shows the class's products"},
        {.form = "frmmenu", .action = "주문 줄 누름", .cases = names({"수량 변경", "주문 취소"}), .shown = false},
        {.form = "frmmenu", .action = "인쇄 셀", .cases = names({"출력 표시"})},
        {.form = "frmmenu", .action = "손님수 입력", .cases = names({"손님수"}), .shown = false},
        {.form = "frmmenu", .action = "담당자 입력", .cases = names({"담당자"}), .shown = false},
        {.form = "frmmenu", .action = "자리이동"},
        {.form = "frmmenu", .action = "합석", .cases = names({"합석", "합석(출력 후)"})},
        {.form = "frmmenu", .action = "전체취소"},
        {.form = "frmmenu", .action = "계산", .why = kOpens},
        {.form = "frmmenu", .action = "출력", .why = kOpens},
        {.form = "frmmenu", .action = "☑ 상품별 집계 보기", .why = kOption},
        {.form = "frmmenu", .action = "확인", .why = "hides the board and paints the map's button"},
        {.form = "frmmenu", .action = "닫기", .why = "hides the board and paints the map's button"},
        {.form = "frm메모장", .action = "닫기", .why = kCloses},

        {.form = "mnuTotalKum", .action = "확인", .cases = names({"마감"})},
        {.form = "mnuTotalKum", .action = "취소", .why = kCloses},
    };
    // Every row has either .cases, the cases that answer for the action, or .why, a reason it
    // writes no row it has read; some rows have neither.
    return table;
}

}  // namespace pel::test::asshown
