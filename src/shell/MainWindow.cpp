/*
 * Builds the main MDI window and the shell's command model. Each menu and toolbar action is tied
 * to a named Command: a run function, an optional screen opener and an optional availability
 * check. setCommandStates derives enabled states from these, and runCommand checks again before
 * running. Screens appear through presentChild, which the constructor hands to setChildPresenter.
 * It wraps each screen in an MDI frame and keeps the table map (object name FrmTrade) below other
 * frames unless the map was the last one presented. The live window is kept in g_main for
 * current(), SetStatusText and StatusText. closeEvent asks the automatic backup question before
 * releasing shared resources.
 */
#include "shell/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "common/AppState.h"
#include "common/CustomerDisplay.h"
#include "common/DbMessages.h"
#include "common/FormHelpers.h"
#include "common/GridPrinter.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "db/DbHandles.h"
#include "db/ReportDb.h"
#include "platform/AppPaths.h"
#include "platform/ModalRunner.h"
#include "platform/Services.h"
#include "shell/Rights.h"
#include "shell/Backup.h"
#include "shell/CashBookMigration.h"
#include "shell/StartOfDay.h"
#include "shell/StartOfDayDialog.h"
#include "shell/Links.h"
#include "shell/PasswordGate.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShopRecordDialog.h"
#include "shell/Shutdown.h"
#include "shell/Startup.h"

namespace pel {

namespace {
// Set by each constructor. A destructor clears it only when it still points to that window, so a
// newer MainWindow is not lost when an older one is destroyed.
MainWindow* g_main = nullptr;
// Used both for the plain background when the picture is missing or unreadable and for the drawn
// icon.
const QColor kBackColour(5, 126, 128);
}  // namespace

QString ImageFile(const QString& name) { return AppPaths::resourceDir() + QStringLiteral("/Image/") + name; }

// The out-flag tells a missing picture (false) from one that exists but cannot be decoded (true).
// Both cases return the plain colour.
QBrush MainBackgroundBrush(bool* unreadable) {
    if (unreadable) *unreadable = false;
    const QString file = ImageFile(QStringLiteral("mainbg.jpg"));
    if (QFileInfo(file).isFile()) {
        const QPixmap pm(file);
        if (!pm.isNull()) return QBrush(pm);  // a pixmap brush tiles
        if (unreadable) *unreadable = true;
    }
    return QBrush(kBackColour);
}

void LoadMainBG(MainWindow& form) {
    bool unreadable = false;
    form.mdiArea()->setBackground(MainBackgroundBrush(&unreadable));
    // A damaged picture is reported; the window keeps its plain colour and stays usable.
    if (unreadable)
        ShowProcError({481, QStringLiteral("그림 파일을 읽을 수 없습니다: ") + ImageFile(QStringLiteral("mainbg.jpg"))},
                      QStringLiteral(") in procedure LoadMainBG of Module modCompileEnv"));
}

// With no form, no file, or an undecodable picture, the form's palette is left untouched.
// Otherwise the picture is stretched to the form's size at this moment, ignoring its aspect ratio,
// and a later resize does not rescale it.
void LoadLoginBG(QWidget* form) {
    const QString file = ImageFile(QStringLiteral("loginbg.jpg"));
    if (!form || !QFileInfo(file).isFile()) return;
    const QPixmap pm(file);
    if (pm.isNull()) return;
    QPalette pal = form->palette();
    pal.setBrush(QPalette::Window, QBrush(pm.scaled(form->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    form->setPalette(pal);
    form->setAutoFillBackground(true);
}

QIcon ProgramIcon() {
    // Drawn rather than shipped: a table-service bell on the background's colour.
    QIcon icon;
    // One pixmap per size lets QIcon pick the closest one for each use. Shapes are proportions of
    // size: at 32 px the corner radius is about 5.3 and the base bar starts at y 22.4.
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal r = size / 6.0;
        p.setPen(Qt::NoPen);
        p.setBrush(kBackColour);
        p.drawRoundedRect(QRectF(0, 0, size, size), r, r);
        p.setBrush(Qt::white);
        const qreal cx = size / 2.0, base = size * 0.70;
        // Angles are in sixteenths of a degree. 180*16 starting at 0 draws the upper half of the
        // ellipse as the bell's dome.
        p.drawPie(QRectF(cx - size * 0.32, size * 0.30, size * 0.64, size * 0.80), 0, 180 * 16);
        p.drawRect(QRectF(size * 0.14, base, size * 0.72, size * 0.08));
        p.drawEllipse(QPointF(cx, size * 0.25), size * 0.06, size * 0.06);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

MainWindow* MainWindow::current() { return g_main; }

// Does nothing while no main window exists.
void SetStatusText(const QString& text) {
    if (g_main) g_main->setStatusLine(text);
}

// Returns an empty string while no main window exists.
QString StatusText() { return g_main ? g_main->statusPane->text() : QString(); }

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QString::fromLatin1(kFormName));
    // g_main and the title are set before the menus and toolbar are built, so code run during
    // construction already sees them.
    g_main = this;
    appState().gAppTitle = kProgramTitle;
    m_mdi = new QMdiArea(this);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    // Activating any frame other than the map's ends the map's claim to stay in front. Frames
    // without a widget are ignored.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* s) {
        if (s && s->widget() && s->widget()->objectName() != QStringLiteral("FrmTrade")) m_mapInFront = false;
    });
    LoadMainBG(*this);
    buildMenus();
    buildToolbar();
    buildStatusBar();
    setWindowTitle(MainWindowCaption());
    setWindowIcon(ProgramIcon());
    resize(1024, 720);
    // The destructor hands back nullptr, but only if this window is still g_main.
    setChildPresenter([this](QWidget* w) { presentChild(w); });
    // The first enabled states are set before the window is shown; showEvent refreshes them again.
    refreshCommands();
}

MainWindow::~MainWindow() {
    if (g_main == this) {
        g_main = nullptr;
        setChildPresenter(nullptr);
    }
}

// ---- menus -------------------------------------------------------------------------------------

QAction* MainWindow::addItem(QMenu* menu, const QString& name, const QString& caption, Command cmd, bool hidden) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    menu->addAction(a);
    if (hidden) a->setVisible(false);
    // Names are keys. Adding a name twice replaces the command, while the earlier QAction stays in
    // m_commandOf and runs the new command.
    m_commands[name] = std::move(cmd);
    m_actions[name] = a;
    m_commandOf[a] = name;
    // The action runs by name, so whatever command holds the name when it is clicked is the one
    // that runs.
    connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
    return a;
}

void MainWindow::addRights(QMenu* menu, const QString& name, const QString& caption, const QString& form,
                        const QString& desc, int level, const QString& opener) {
    // The opener, when given, is opened and is what decides enablement. form is only the name the
    // permission check uses: mnu_ReservReg checks frmReservation but opens FrmReservation.
    const QString target = opener.isEmpty() ? form : opener;
    addItem(menu, name, caption,
            {[this, form, desc, level, target] {
                 // The screen opens only after PassAuthority approves the form at the given level.
                 if (PassAuthority(gDBBasic, form, desc, level, this)) openScreen(target);
             },
             target});
}

void MainWindow::addOpener(QMenu* menu, const QString& name, const QString& caption, const QString& opener) {
    addItem(menu, name, caption, {[opener] { openScreen(opener); }, opener});
}

void MainWindow::dataTransfer(const std::function<bool()>& start) {
    // The report database is closed while the tool runs. It is reopened only when the tool did not
    // start, and a failure to reopen it is shown.
    CloseRPTFile();
    if (start()) {
        close();  // the shut-down; the exit prompt is skipped once the tool runs
        return;
    }
    if (const auto r = CreateRPTFile(); !r) ShowDbFailure(r.failure());
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();

    QMenu* base = bar->addMenu(QStringLiteral("기초등록(&B)  "));
    base->setObjectName(QStringLiteral("mnuBase"));
    addRights(base, QStringLiteral("mnuProduct"), QStringLiteral("기초 상품 등록(&P)"), QStringLiteral("FrmProduct"),
              QStringLiteral("상품등록 관리"), 1);
    addRights(base, QStringLiteral("mnuCard"), QStringLiteral("카드     수수료(&C)"), QStringLiteral("FrmCard"),
              QStringLiteral("카드수수료 관리"), 0);
    addRights(base, QStringLiteral("mnu_Maneage"), QStringLiteral("주문     담당자(&M)"), QStringLiteral("FrmCharge"),
              QStringLiteral("주문담당자 관리"), 0);
    addRights(base, QStringLiteral("mnu_EnterTableName"), QStringLiteral("테이블 이름등록(&T)"),
              QStringLiteral("FrmEnterTableName"), QStringLiteral("테이블이름등록"), 0);
    QMenu* print = base->addMenu(QStringLiteral("프린터     설정(&P)"));
    print->setObjectName(QStringLiteral("mnu_Setprint"));
    addOpener(print, QStringLiteral("mnu_jumun"), QStringLiteral("카  운  터 프린터 설정"), QStringLiteral("FrmSetPrinter2:0"));
    addOpener(print, QStringLiteral("mnu_classSet"), QStringLiteral("주       방  프린터 설정"),
              QStringLiteral("FrmSetPrinter2:2"));
    addOpener(print, QStringLiteral("mnu_classSet2"), QStringLiteral("주       방2 프린터 설정"),
              QStringLiteral("FrmSetPrinter2:3"));
    print->addSeparator();
    addOpener(print, QStringLiteral("mun_magamSet"), QStringLiteral("결산 내역 프린터 설정"),
              QStringLiteral("FrmSetPrinter2:1"));
    base->addSeparator();
    // An empty opener and no check mean the item is always enabled. It shows the modeless
    // start-of-day dialog rather than a registered screen.
    addItem(base, QStringLiteral("mnuStartKum"), QStringLiteral("시작        설정(&K)"), {[this] { showStartOfDay(); }, {}});
    addItem(base, QStringLiteral("mnuTableMap"), QStringLiteral("테이블     관리(&G)"),
            {[] { openScreen(QStringLiteral("FrmTrade")); }, QStringLiteral("FrmTrade"), [this] {
                 // A read that failed (another station holding the file) keeps what the rows said last.
                 if (const std::optional<bool> started = DayHasStarted(gDBBasic)) m_dayStarted = *started;
                 // Enabled only when the FrmTrade opener exists and the day has started. The check
                 // queries gDBBasic at every refresh.
                 return m_dayStarted;
             }});
    base->addSeparator();
    addItem(base, QStringLiteral("mnuUser"), QStringLiteral("사용자     등록(&U)"),
            {[this] {
                 // The shop record screen opens only after the administrator password is
                 // confirmed.
                 if (AdminPWDConfirm(gDBBasic, this)) openScreen(QString::fromLatin1(ShopRecordDialog::kFormName));
             },
             QString::fromLatin1(ShopRecordDialog::kFormName)});
    // Hidden with an empty command. The hidden items stay in the command tables, so anything that
    // names them still reaches them through runCommand.
    addItem(base, QStringLiteral("mnuOptions"), QStringLiteral("환경        설정"), {[] {}, {}}, true);
    base->addSeparator()->setVisible(false);
    addItem(base, QStringLiteral("mnu_MaePass"), QStringLiteral("매상보기 암호(&M)"),
            {[this] {
                 SalesViewPasswordDialog dlg(this);
                 runModal(dlg);
             },
             {}},
            true);
    base->addSeparator();
    addOpener(base, QStringLiteral("mnu_path"), QStringLiteral("작업 경로 설정(&H)"), QStringLiteral("FrmPath"));

    QMenu* state = bar->addMenu(QStringLiteral("결산 작업(&T)  "));
    state->setObjectName(QStringLiteral("mnuState"));
    addOpener(state, QStringLiteral("mnuTotalKum"), QStringLiteral("결산       작업(&M)"), QStringLiteral("mnuTotalKum"));
    addRights(state, QStringLiteral("mnu_magamview"), QStringLiteral("결산 내역보기(&V)"), QStringLiteral("frmMagamView"),
              QStringLiteral("결산내역보기"), 1);
    state->addSeparator();
    addRights(state, QStringLiteral("mnuListSale"), QStringLiteral("기간 매출 현황(&S)"), QStringLiteral("FrmListSale"),
              QStringLiteral("기간매출현황"), 1);
    addRights(state, QStringLiteral("mnuListReceipts"), QStringLiteral("기간 수금 현황(&R)"),
              QStringLiteral("FrmListReceipts"), QStringLiteral("기간수금현황"), 1);

    QMenu* buy = bar->addMenu(QStringLiteral("매입 관리(&P)  "));
    buy->setObjectName(QStringLiteral("mnuBuyManage"));
    addRights(buy, QStringLiteral("mnuBuy"), QStringLiteral("매   입    등록(&B)"), QStringLiteral("FrmPurchase"),
              QStringLiteral("매입등록"), 0);
    buy->addSeparator();
    addRights(buy, QStringLiteral("mnuBuyTrader"), QStringLiteral("매입처    등록(&T)"), QStringLiteral("FrmClient4Buy"),
              QStringLiteral("매입처등록"), 0);
    buy->addSeparator();
    addRights(buy, QStringLiteral("mnuBuyDeal"), QStringLiteral("매입처    원장(&D)"), QStringLiteral("FrmListLedger"),
              QStringLiteral("매입처원장"), 0);
    addRights(buy, QStringLiteral("mnuBuyPayList"), QStringLiteral("미불금    현황(&L)"), QStringLiteral("FrmListBalance"),
              QStringLiteral("미불금현황"), 0);
    addRights(buy, QStringLiteral("mnuPayList"), QStringLiteral("지   불    현황(&P)"), QStringLiteral("FrmPayList"),
              QStringLiteral("지불현황"), 0);
    buy->addSeparator();
    addRights(buy, QStringLiteral("mnuStockList"), QStringLiteral("재   고    현황(&S)"), QStringLiteral("FrmListStock"),
              QStringLiteral("재고현황"), 0);
    buy->addSeparator();
    addRights(buy, QStringLiteral("mnuStockEdit"), QStringLiteral("재   고    수정(&E)"), QStringLiteral("FrmEditStock"),
              QStringLiteral("재고수정"), 1);
    addRights(buy, QStringLiteral("mnuStockEditList"), QStringLiteral("재고 수정내역(&I)"),
              QStringLiteral("FrmEditStockList"), QStringLiteral("재고수정내역"), 0);

    QMenu* credit = bar->addMenu(QStringLiteral("외상/예약  관리(&C)  "));
    credit->setObjectName(QStringLiteral("mnu_CreditManage"));
    addRights(credit, QStringLiteral("mnu_Credit"), QStringLiteral("외   상    등록(&E)"), QStringLiteral("FrmCredit"),
              QStringLiteral("외상등록"), 0);
    credit->addSeparator();
    addRights(credit, QStringLiteral("mnu_Client"), QStringLiteral("고   객    등록(&C)"), QStringLiteral("FrmClient4Sale"),
              QStringLiteral("고객등록"), 0);
    credit->addSeparator();
    addRights(credit, QStringLiteral("mnu_ReservReg"), QStringLiteral("예   약    등록(&V)"),
              QStringLiteral("frmReservation"), QStringLiteral("예약현황"), 0, QStringLiteral("FrmReservation"));
    credit->addSeparator();
    addRights(credit, QStringLiteral("mnu_SaleTrader"), QStringLiteral("매출처    원장(&D)"),
              QStringLiteral("FrmListLedger_Credit"), QStringLiteral("매출처원장"), 0);
    addRights(credit, QStringLiteral("mnu_SaleReceiveList"), QStringLiteral("미수금    현황(&L)"),
              QStringLiteral("FrmListBalance_Credit"), QStringLiteral("미수금현황"), 0);
    addRights(credit, QStringLiteral("mnu_ReceiveList"), QStringLiteral("수   금    현황(&R)"),
              QStringLiteral("FrmReceiveList"), QStringLiteral("수금현황"), 0);

    // Top-level items are actions on the menu bar itself.
    auto topItem = [&](const QString& name, const QString& caption, Command cmd) {
        // The same bookkeeping as addItem, but the action sits on the menu bar itself and is never
        // hidden.
        auto* a = bar->addAction(caption);
        a->setObjectName(name);
        m_commands[name] = std::move(cmd);
        m_actions[name] = a;
        m_commandOf[a] = name;
        connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
    };
    topItem(QStringLiteral("mnu현금출납"), QStringLiteral("현금출납장(&A)  "),
            {[this] {
                 // Passing the frmInOut check at level 0 starts the cash book on the data path,
                 // with kOldCashBookFile offered for migration.
                 if (PassAuthority(gDBBasic, QStringLiteral("frmInOut"), QStringLiteral("현금출납장등록"), 0, this))
                     ShowFundlog(appState().gDBPath, kOldCashBookFile);
             },
             {}});

    QMenu* data = bar->addMenu(QStringLiteral("자료 관리(&D)  "));
    data->setObjectName(QStringLiteral("mnuData"));
    addItem(data, QStringLiteral("mnuDataManager"), QStringLiteral("데이터백업 및 전송(&B)"),
            {[this] { dataTransfer([] { return ExecBackUp(0, false, QString()); }); }, {}});
    addItem(data, QStringLiteral("mnuDataManagerDN"), QStringLiteral("데이터     내려받기(&D)"),
            {[this] { dataTransfer([] { return ExecRestore(1, QString()); }); }, {}});
    addItem(data, QStringLiteral("mnuDataManagerAS"), QStringLiteral("데이터           A/S (&A)"),
            {[this] { dataTransfer([] { return ExecBackUp(2, false, QString()); }); }, {}});
    data->addSeparator();
    addOpener(data, QStringLiteral("mnuVerify"), QStringLiteral("데이터 오류 검증(&V)"), QStringLiteral("FrmVerify"));
    // The menu item is hidden, yet toolbar button 11 runs it by name.
    addItem(data, QStringLiteral("mnuSchedule"), QStringLiteral("스케줄        관리(&S)"),
            {[] { ShowSchedule(appState().gDBPath); }, {}}, true);

    topItem(QStringLiteral("mnu_Home"), QStringLiteral("홈페이지(&H)  "), {[] { GoHomePage(); }, {}});
    topItem(QStringLiteral("mnu_Teminal"), QStringLiteral("원격지원서비스(&E)  "), {[] { GoRemoteSupport(); }, {}});
    topItem(QStringLiteral("mnuExit"), QStringLiteral("종료(&X)"), {[this] { close(); }, {}});

    // findChildren also returns submenus, so every menu, the printer submenu included, refreshes
    // all enabled states just before it opens.
    for (QMenu* m : bar->findChildren<QMenu*>())
        connect(m, &QMenu::aboutToShow, this, &MainWindow::refreshCommands);
}

// ---- toolbar -----------------------------------------------------------------------------------

void MainWindow::addToolButton(int index, const QString& caption, const QString& command) {
    // The button stores only a command name. Its enabled state follows that command in
    // setCommandStates, and the index keys it for toolbarButton().
    auto* a = mainToolbar->addAction(caption);
    a->setObjectName(QStringLiteral("tbrMenu_%1").arg(index));
    m_toolButtons[index] = a;
    m_commandOf[a] = command;
    connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
}

void MainWindow::addToolSeparator(int index) { m_toolButtons[index] = mainToolbar->addSeparator(); }

void MainWindow::buildToolbar() {
    mainToolbar = new QToolBar(QStringLiteral("mainToolbar"), this);
    mainToolbar->setObjectName(QStringLiteral("mainToolbar"));
    mainToolbar->setMovable(false);
    mainToolbar->setFloatable(false);
    mainToolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Without this, right-clicking the toolbar would offer a menu to hide it.
    mainToolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    mainToolbar->setStyleSheet(QStringLiteral(
        "QToolBar { spacing: 3px; padding: 3px; border-bottom: 1px solid rgb(170,170,170);"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(250,250,250), stop:1 rgb(222,226,230)); }"
        "QToolButton { min-width: 44px; min-height: 34px; padding: 2px 5px; font-weight: bold;"
        " border: 1px solid rgb(190,196,204); border-radius: 3px; background: rgb(246,248,250); }"
        "QToolButton:hover { background: rgb(222,238,240); border-color: rgb(5,126,128); }"
        "QToolButton:pressed { background: rgb(196,222,224); }"
        "QToolButton:disabled { color: rgb(160,160,160); background: rgb(236,236,236); }"));
    addToolBar(Qt::TopToolBarArea, mainToolbar);

    // Indexes are fixed identifiers, not positions: button 15 sits fourth.
    addToolButton(1, QStringLiteral("기초상품등록"), QStringLiteral("mnuProduct"));
    addToolButton(2, QStringLiteral("카드수수료"), QStringLiteral("mnuCard"));
    addToolButton(3, QStringLiteral("시작설정"), QStringLiteral("mnuStartKum"));
    addToolButton(15, QStringLiteral("테이블관리"), QStringLiteral("mnuTableMap"));
    addToolSeparator(4);
    addToolButton(5, QStringLiteral("결산작업"), QStringLiteral("mnuTotalKum"));
    addToolSeparator(6);
    addToolButton(7, QStringLiteral("매입관리"), QStringLiteral("mnuBuy"));
    addToolButton(8, QStringLiteral("외상관리"), QStringLiteral("mnu_Credit"));
    addToolButton(9, QStringLiteral("예약관리"), QStringLiteral("mnu_ReservReg"));
    addToolSeparator(10);
    addToolButton(11, QStringLiteral("스케줄"), QStringLiteral("mnuSchedule"));
    addToolButton(12, QStringLiteral("자료보관"), QStringLiteral("mnuExit"));
    addToolButton(13, QStringLiteral("종  료"), QStringLiteral("mnuExit"));
    addToolSeparator(14);

    // The expanding spacer pushes the store-name panel to the right end of the toolbar.
    auto* spacer = new QWidget(mainToolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    mainToolbar->addWidget(spacer);
    storeNamePanel = new QLabel(mainToolbar);
    storeNamePanel->setObjectName(QStringLiteral("storeNamePanel"));
    storeNamePanel->setAlignment(Qt::AlignCenter);
    storeNamePanel->setMinimumSize(201, 36);  // 3015 x 540 twips
    storeNamePanel->setContentsMargins(12, 0, 12, 0);
    StyleCaptionPanel(storeNamePanel);
    // The toolbar's style sheet would override the panel's palette: restate its colours.
    storeNamePanel->setStyleSheet(QStringLiteral("QLabel { background: rgb(234,233,233); color: rgb(87,159,174); }"));
    mainToolbar->addWidget(storeNamePanel);
    // The filter shortens the name again whenever the panel is resized.
    storeNamePanel->installEventFilter(this);
}

void MainWindow::buildStatusBar() {
    QStatusBar* sb = statusBar();
    sb->setSizeGripEnabled(false);
    sb->setMinimumHeight(23);
    datePane = new QLabel(sb);
    datePane->setObjectName(QStringLiteral("datePane"));
    statusPane = new QLabel(sb);
    statusPane->setObjectName(QStringLiteral("statusPane"));
    for (QLabel* l : {datePane, statusPane}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setContentsMargins(6, 0, 6, 0);
    }
    datePane->setAlignment(Qt::AlignCenter);
    datePane->setMinimumWidth(103);  // 1545 twips
    sb->addWidget(datePane);
    // Stretch 1 gives the status pane all the width the date pane leaves.
    sb->addWidget(statusPane, 1);
}

// ---- state -------------------------------------------------------------------------------------

void MainWindow::setStoreName(const QString& name) {
    // The full name is kept, so a later resize can shorten it again from the original.
    m_storeName = name;
    showStoreName();
}
QString MainWindow::storeName() const { return m_storeName; }

void MainWindow::showStoreName() {
    // A name wider than the panel shows its beginning and an ellipsis, never a cut-out middle.
    const int room = storeNamePanel->contentsRect().width();
    storeNamePanel->setText(storeNamePanel->fontMetrics().elidedText(m_storeName, Qt::ElideRight, room));
    storeNamePanel->setToolTip(m_storeName);
}

bool MainWindow::eventFilter(QObject* o, QEvent* e) {
    if (o == storeNamePanel && e->type() == QEvent::Resize) showStoreName();
    // Only the map's frame has this filter installed (see presentChild), so this lowers the map
    // again after anything raises it.
    if (e->type() == QEvent::ZOrderChange)
        if (auto* frame = qobject_cast<QMdiSubWindow*>(o)) keepMapBelow(frame);
    return QMainWindow::eventFilter(o, e);
}
void MainWindow::setDateText(const QString& text) { datePane->setText(text); }
void MainWindow::setStatusLine(const QString& text) { statusPane->setText(text); }

QAction* MainWindow::action(const QString& name) const {
    auto it = m_actions.find(name);
    // Unknown names give nullptr, and so do unknown indexes in toolbarButton.
    return it == m_actions.end() ? nullptr : it->second;
}

QAction* MainWindow::toolbarButton(int index) const {
    auto it = m_toolButtons.find(index);
    return it == m_toolButtons.end() ? nullptr : it->second;
}

bool MainWindow::Command::enabled() const {
    // Enabled when no opener is named or the opener is registered, and the availability check, if
    // present, returns true.
    return (opener.isEmpty() || hasScreen(opener)) && (!available || available());
}

void MainWindow::refreshCommands() { setCommandStates({}); }

void MainWindow::setCommandStates(std::map<QString, bool> known) {
    // Each command's state is worked out once per refresh: a condition may query the database, and
    // one command may sit on a menu and on the toolbar.
    for (const auto& [a, name] : m_commandOf) {
        auto state = known.find(name);
        if (state == known.end()) {
            const auto it = m_commands.find(name);
            // An action whose name has no command keeps its current state.
            if (it == m_commands.end()) continue;
            // emplace stores the result, so a command on both the menu and the toolbar
            // (mnuProduct) is checked once per refresh. Entries passed in are used as given.
            state = known.emplace(name, it->second.enabled()).first;
        }
        a->setEnabled(state->second);
    }
}

void MainWindow::runCommand(const QString& name) {
    const auto it = m_commands.find(name);
    if (it == m_commands.end()) return;
    // A command that became unavailable since the last refresh is not run. Its actions are
    // disabled and every other state is worked out again.
    if (!it->second.enabled()) {
        setCommandStates({{name, false}});
        return;
    }
    it->second.run();
}

void MainWindow::presentChild(QWidget* w) {
    if (!w) return;
    const bool isMap = w->objectName() == QStringLiteral("FrmTrade");
    // Each presentation decides the flag: true for the map, false for any other screen.
    m_mapInFront = isMap;
    QMdiSubWindow* sub = nullptr;
    // A screen presented again reuses its frame rather than being wrapped a second time.
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        if (s->widget() == w) sub = s;
    if (!sub) {
        // A screen of fixed size gets no maximise button; one that names its own title-bar buttons
        // keeps exactly those. The frame opens at the size the screen asked for, within the area.
        Qt::WindowFlags flags;
        // Only the hint bits above the type mask are kept. A QDialog's Dialog type is dropped, and
        // SubWindow takes its place.
        const Qt::WindowFlags own = w->windowFlags() & ~Qt::WindowType_Mask;
        if (own.testFlag(Qt::CustomizeWindowHint))
            flags = Qt::SubWindow | own;
        else if (w->minimumSize() == w->maximumSize())
            flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        w->ensurePolished();  // a screen may settle its size when polished
        // WA_Resized marks a size set explicitly. Without it the frame keeps the size QMdiArea
        // gives it.
        const QSize wanted = w->testAttribute(Qt::WA_Resized) ? w->size() : QSize();
        sub = m_mdi->addSubWindow(w, flags);
        if (wanted.isValid()) {
            // Frame margins are added to the content size, then capped by the viewport. A 900x700
            // screen in an 800x600 area gets an 800x600 frame.
            QSize outer = wanted.grownBy(sub->contentsMargins());
            // Before the area is shown its viewport has no meaningful size, so no cap is applied.
            if (m_mdi->isVisible()) outer = outer.boundedTo(m_mdi->viewport()->size());
            sub->resize(outer);
        }
        sub->setWindowIcon(windowIcon());
        // The screen owns its life: closing it hides the frame with it.
        sub->setAttribute(Qt::WA_DeleteOnClose, w->testAttribute(Qt::WA_DeleteOnClose));
        // A screen that closes itself (its own close button, Esc) takes its frame with it.
        connect(w, &QObject::destroyed, sub, &QMdiSubWindow::close);
        // Only the map's frame gets the stacking filter.
        if (w->objectName() == QStringLiteral("FrmTrade")) sub->installEventFilter(this);
        // Restored from maximised or minimised, a frame takes the place it had before, which may
        // lie partly outside the area (a window that opened maximised never had a place of its own).
        connect(sub, &QMdiSubWindow::windowStateChanged, sub, [sub](Qt::WindowStates before, Qt::WindowStates now) {
            const Qt::WindowStates special = Qt::WindowMaximized | Qt::WindowMinimized;
            if ((before & special) && !(now & special)) KeepInWorkArea(sub);
            // The work area maximises a window that opens or comes forward after a maximised one,
            // but a window of fixed size cannot be restored (its frame has no such button) and
            // would fill the area with a blank band: it stays at its own size. After the area's
            // own handling of the change, which this signal interrupts.
            const Qt::WindowFlags f = sub->windowFlags();
            if ((now & Qt::WindowMaximized) && f.testFlag(Qt::CustomizeWindowHint) && !f.testFlag(Qt::WindowMaximizeButtonHint))
                QMetaObject::invokeMethod(sub, [sub] {
                    if (sub->isMaximized()) sub->showNormal();
                }, Qt::QueuedConnection);
        });
    }
    if (sub->isMinimized()) sub->showNormal();
    else sub->show();
    // Runs at every presentation, not only the first.
    KeepInWorkArea(sub);
    w->show();
    m_mdi->setActiveSubWindow(sub);
    w->setFocus();
    // The map is just raised. Any other screen pushes every map frame below it.
    if (isMap) {
        sub->raise();
        return;
    }
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        if (s->widget() && s->widget()->objectName() == QStringLiteral("FrmTrade")) keepMapBelow(s);
}

void MainWindow::keepMapBelow(QMdiSubWindow* mapFrame) {
    if (m_mapInFront) return;
    // Lowered whenever anything raises it (its activation, a click on it): lower() changes the
    // stacking once more, and then it is already the lowest.
    for (QObject* o : m_mdi->viewport()->children()) {
        auto* s = qobject_cast<QMdiSubWindow*>(o);
        if (!s || s->isHidden()) continue;
        if (s != mapFrame) mapFrame->lower();
        return;
    }
}

void MainWindow::showStartOfDay() {
    // Built on first use and shown modeless. WA_DeleteOnClose deletes it when it is closed.
    if (!m_startOfDay) {
        m_startOfDay = new StartOfDayDialog(gDBBasic, gDBCredit, this);
        m_startOfDay->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_startOfDay->show();
    m_startOfDay->raise();
    m_startOfDay->activateWindow();
}

void MainWindow::afterStart() {
    const QDate today = clock().today();
    setDateText(today.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(' ') + WeekdayText(today, false));
    // The customer display gets the store name set through setStoreName.
    ShowCustomerDisplay(storeName(), QString(), QString(), QString(), true, false);
}

// ---- events ------------------------------------------------------------------------------------

void MainWindow::showEvent(QShowEvent* e) {
    // Refreshed before the base showEvent, so items are right the first time the window appears.
    refreshCommands();
    QMainWindow::showEvent(e);
}

void MainWindow::changeEvent(QEvent* e) {
    // Returning to this window from a dialog or another program refreshes states that may have
    // changed in the meantime.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) refreshCommands();
    QMainWindow::changeEvent(e);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // A main window that was never shown (failed login) closes without the backup prompt.
    if (isVisible() && !ExecBackUpAuto(QString())) {
        // A false result from ExecBackUpAuto cancels the close, and nothing is released.
        e->ignore();
        return;
    }
    // The shut-down order: screens first, then the grid printer, the temporary report databases
    // and the date format.
    CloseAll();
    releaseGridPrinter();
    RemoveTempReportDBs();
    SetShortDateFormat(1);
    e->accept();
}

}  // namespace pel
