#pragma once
// "재고수정": the counted stock of each stock-managed product replaces the book stock; the
// difference is recorded as the day's correction.
#include <QWidget>

class QPushButton;
class QRadioButton;

namespace pel {

class Spread;

class FrmEditStock : public QWidget {
    Q_OBJECT
public:
    explicit FrmEditStock(QWidget* parent = nullptr);
    ~FrmEditStock() override;

    void RefreshSheet();
    // Sets the product's stock to counted and records the difference; true when written.
    bool RecordEditCol(const QString& code, double counted);

    QRadioButton* optSort[2];
    QPushButton* btnView;
    QPushButton* btnClose;
    Spread* spList;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void InitSheet();
    void onEditMode(int col, int row, int mode, bool changed);
    void onSort(int index);

    bool m_toRead = true;
    QString m_oldText;
};

}  // namespace pel
