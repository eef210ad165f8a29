#pragma once
// "상품 등록관리" (form FrmProduct): the product classes (the categories of the menu board) and the products of each
// class with their prices, opening stock, stock-managed flag, display order and barcode.
#include <array>
#include <optional>

#include <QWidget>

#include "db/Sql.h"
#include "products/ProductRegister.h"

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pel {

class Spread;

class ProductRegisterWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmProduct";

    enum EditState { StateNew = 0, StateEditing = 1, StateLoaded = 2 };
    enum Box {
        BoxName = 0, BoxNorm, BoxBuy, BoxSale, BoxTax, BoxPieces, BoxFair, BoxBase, BoxBigo, BoxUnit, BoxBarcode, BoxSort,
        BoxCount
    };
    // Product list columns.
    enum ListCol { lName = 1, lNorm, lBuy, lSale, lFair, lBase, lCode, lStock, lBigo };

    // db: the main database the register works on.
    explicit ProductRegisterWindow(sql::Database& db, QWidget* parent = nullptr);
    ~ProductRegisterWindow() override;

    // Prepares the screen each time the menu opens it: classes read again, the entry row active.
    void InitForm();

    bool LoadClassList();  // false: the read failed and its box was shown
    void LoadProductList(const QString& classCode);
    void ShowProductCount();
    // The stored product into the boxes; false (after the box, the list read again and no product
    // loaded) when no product has the code, or, given the name a list showed, the one stored has
    // another: a code nothing refers to comes back after a delete.
    bool ShowProduct(const QString& code, const std::optional<QString>& listedName = std::nullopt);
    void ClearProductBoxes();

    void btnNew_Click();
    void btnSave_Click();
    void btnModify_Click();
    void btnDelete_Click();
    void btnSortInit_Click();
    void newClass_Click();
    void deleteClass_Click();
    // F3: the name box searches; Enter there opens the product search with the typed text and
    // loads the product picked; Esc leaves the mode.
    void enterSearchMode();
    void leaveSearchMode();
    bool inSearchMode() const { return m_search; }

    int classCount() const { return m_classCount; }
    int productCount() const { return m_productCount; }
    EditState editState() const { return m_state; }
    QString rememberedBarcode() const { return m_barcode; }
    // The barcode check of the barcode box; enter: run as for the Enter key. False when refused.
    bool checkBarcode();
    // The barcode box holds another barcode than the one last checked.
    bool barcodeUnchecked() const;
    // A figure too large for its column is refused in Korean before anything is written.
    bool checkNumberBoxes();
    // Why the figure in box b cannot be stored ("" when it can).
    QString figureRefusal(int b) const;
    // Enter or an arrow key in a figure box: a figure the box may not hold is refused with the
    // reason and the box gets back what it held for this product. False when refused.
    bool acceptFigure(int box);
    // The checks Save and Modify share, in their order: a name; then the tax default and the figures.
    bool checkName();
    bool checkTaxAndNumbers();

    static const QString kStatusText;

    QGroupBox* fraClass;
    Spread* grdClassList;
    QPushButton* btnNewClass;
    QPushButton* btnDeleteClass;
    QGroupBox* FraPInfo;
    std::array<QLineEdit*, BoxCount> txtinput{};
    std::array<QLabel*, BoxCount> lblCaption{};
    QLabel* pnlInfo;
    QCheckBox* chkNotManage;
    QLabel* lblRecCnt;
    QLabel* pnlCaption;
    Spread* grdList;
    QPushButton* btnNew;
    QPushButton* btnSave;
    QPushButton* btnModify;
    QPushButton* btnDelete;
    QPushButton* btnSortInit;
    QPushButton* btnExit;
    QLineEdit* txtCode;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The window is built part by part: the class frame, the product boxes and their grid, the
    // prompt line and the list, the button column, the whole (ProductRegisterLayout.cpp); then each
    // part's signals, the focus prompts and the keys.
    void buildUi();
    void buildClassFrame();
    void buildProductBoxes();
    void layOutProductBoxes();
    void buildPromptAndList();
    QBoxLayout* buildButtons();
    void layOutWindow(QBoxLayout* buttons);
    void setBoxTabOrder();
    void connectButtons();
    void connectClassGrid();
    void connectProductList();
    void followFocus();
    void addKeys();
    void InitClassGrid();
    void InitProductGrid();
    // The next class code into the entry row at row, when it can be read.
    void proposeClassCode(int row);
    // A class is chosen; else says so and gives the class grid the focus.
    bool classChosen();
    // The class of the grid's row as listed, with the products the list shows under it (none when
    // the list shows another class's).
    products::ListedClass listedClass(int row) const;
    // The class grid and the product list read again, the cursor on row of the class grid.
    void reloadClasses(int row);
    // A product of the list into the boxes, ready to be changed or deleted.
    void loadProduct(const QString& code, const std::optional<QString>& listedName = std::nullopt);
    // A product gone or changed elsewhere: the list read again and no product loaded.
    void productGoneElsewhere();
    // The boxes emptied and no product loaded to delete.
    void forgetProduct();
    // The barcode, tax and figure checks 저장 and 수정 share, then the boxes read; nullopt when
    // refused. recheckEmpty: the barcode is checked also when none has been checked yet.
    std::optional<products::ProductFields> checkedFields(bool recheckEmpty);
    QString activeClassCode() const;
    QString activeClassName() const;
    void setFrameCaption(const QString& className);
    void setPrompt(const QString& text);
    void setEditing();
    void formatDecimals(int box);
    void rememberFigures();
    void boxFocusIn(int box);
    void boxFocusOut(int box);
    bool boxKey(int box, int key);
    int listRowOf(const QString& code) const;
    void searchByName();
    void showFoundProduct(const QString& code);
    int storedClassRowOf(const QString& code) const;
    bool chooseFoundIn(int classRow, const QString& code);

    void onClassClick(int col, int row);
    void onClassLeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    void onClassEditMode(int col, int row, int mode, bool changed);
    void classEditEnded(int row, const QString& oldName);
    void onListClick(int col, int row);

    sql::Database& m_db;
    int m_classCount = 0;
    int m_productCount = 0;
    bool m_addingClass = false;
    QString m_listedClass;  // the class whose products the list shows
    QString m_clickedCode, m_clickedName;
    EditState m_state = StateNew;
    QString m_barcode;  // the barcode last checked, or the product's own
    // What each figure box holds for the product shown: put back when a typed figure is refused.
    std::array<QString, BoxCount> m_held{};
    // The product shown, as read (with its barcode): what 수정 and 삭제 check, and what tells a new
    // display order from the one loaded.
    std::optional<products::ProductRecord> m_loaded;
    bool m_search = false;
    bool m_hangul = true;
};

}  // namespace pel
