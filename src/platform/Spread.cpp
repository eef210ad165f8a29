#include "platform/Spread.h"

#include <QTableView>
#include <QVBoxLayout>

namespace pel {

struct Spread::Impl {
    QTableView* view = nullptr;
};

Spread::Spread(QWidget* parent) : QWidget(parent), d(std::make_unique<Impl>()) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    d->view = new QTableView(this);
    lay->addWidget(d->view);
}

Spread::~Spread() = default;

QTableView* Spread::view() const { return d->view; }

bool Spread::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }
void Spread::focusOutEvent(QFocusEvent* event) { QWidget::focusOutEvent(event); }

}  // namespace pel
