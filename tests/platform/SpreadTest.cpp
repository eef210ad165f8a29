// The grid as a form holds it: torn down with its window.
#include "platform/Spread.h"
#include "support/SpreadDriver.h"

#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace pel;
using pel::test::SpreadDriver;

namespace {
struct TeardownWatch {
    bool bodyGone = false;
    QStringList heard, late;
};
class GridForm : public QWidget {
public:
    explicit GridForm(TeardownWatch& w) : watch(w) {
        resize(600, 300);
        auto* lay = new QVBoxLayout(this);
        grid = new Spread(this);
        other = new QLineEdit(this);
        lay->addWidget(grid);
        lay->addWidget(other);
        grid->setMaxCols(3);
        grid->setMaxRows(3);
        grid->setEditModePermanent(true);
        auto note = [&w](const QString& what) { (w.bodyGone ? w.late : w.heard) << what; };
        connect(grid, &Spread::editMode, this, [note](int c, int r, int mode, bool) {
            note(QStringLiteral("editMode %1 %2 %3").arg(c).arg(r).arg(mode));
        });
        connect(grid, &Spread::change, this, [note](int c, int r) { note(QStringLiteral("change %1 %2").arg(c).arg(r)); });
        connect(grid, &Spread::lostFocus, this, [note] { note(QStringLiteral("lostFocus")); });
    }
    ~GridForm() override { watch.bodyGone = true; }
    TeardownWatch& watch;
    Spread* grid = nullptr;
    QLineEdit* other = nullptr;
};
}  // namespace

TEST(SpreadTeardown, AFormBeingDestroyedHearsNothingMoreFromItsGrid) {
    TeardownWatch w;
    auto* form = new GridForm(w);
    SpreadDriver drv(*form->grid);
    // While the form lives, the focus leaving the grid ends the edit and tells the form.
    drv.clickCell(2, 2);
    drv.type("7");
    form->other->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(w.heard.contains("editMode 2 2 0")) << w.heard.join(", ").toStdString();
    EXPECT_TRUE(w.heard.contains("change 2 2"));
    EXPECT_TRUE(w.heard.contains("lostFocus"));
    EXPECT_EQ(form->grid->GetText(2, 2), "7");

    // Then the window is destroyed outright with an edit open in the grid.
    form->grid->view()->setFocus(Qt::OtherFocusReason);
    drv.clickCell(3, 3);
    drv.type("8");
    ASSERT_NE(form->grid->editor(), nullptr);
    ASSERT_TRUE(form->grid->editor()->hasFocus());
    delete form;
    EXPECT_TRUE(w.bodyGone);
    EXPECT_TRUE(w.late.isEmpty()) << w.late.join(", ").toStdString();
}
