// The grid's formula language: R1C1 references, SUM over blocks, + - * / and brackets.
#include "platform/SpreadData.h"

#include <QStringList>

#include <functional>

namespace pel::spread {

// Float and Number get 2 decimals, and Currency also turns on the separator. Every other type
// keeps Format's defaults apart from type.
Format Format::forType(SpreadCellType t) {
    Format f;
    f.type = t;
    switch (t) {
    case SpreadCellType::Float:
    case SpreadCellType::Number:
        f.decimals = 2;
        break;
    case SpreadCellType::Currency:
        f.decimals = 2;
        f.separator = true;
        break;
    default:
        break;
    }
    return f;
}

namespace {

// A recursive descent parser over the string, which it holds by reference, so it must not outlive
// that QString. expr handles + and -, term handles * and /, and factor handles signs, brackets,
// numbers, SUM and single references. Every method returns null on failure, and bin passes null
// up, so one bad piece fails the whole formula.
class Parser {
public:
    explicit Parser(const QString& s) : s_(s) {}

    // A leading '=' is optional. The result is null unless every character was used, so "1+2)"
    // fails at the trailing ')'.
    NodePtr parse() {
        skip();
        if (peek() == '=') {
            ++p_;
        }
        NodePtr n = expr();
        skip();
        if (!n || p_ != s_.size()) return nullptr;
        return n;
    }

private:
    // Skips spaces and returns the next character upper-cased, or a null QChar at the end, which
    // matches no operator.
    QChar peek() {
        skip();
        return p_ < s_.size() ? s_[p_].toUpper() : QChar();
    }
    void skip() {
        while (p_ < s_.size() && s_[p_].isSpace()) ++p_;
    }
    NodePtr bin(Node::Kind k, NodePtr l, NodePtr r) {
        if (!l || !r) return nullptr;
        auto n = std::make_shared<Node>();
        n->kind = k;
        n->l = std::move(l);
        n->r = std::move(r);
        return n;
    }
    // Left-associative: "8-2-1" builds Sub(Sub(8,2),1), which is 5.
    NodePtr expr() {
        NodePtr l = term();
        while (l) {
            QChar c = peek();
            if (c == '+' || c == '-') {
                ++p_;
                l = bin(c == '+' ? Node::Add : Node::Sub, l, term());
            } else {
                break;
            }
        }
        return l;
    }
    NodePtr term() {
        NodePtr l = factor();
        while (l) {
            QChar c = peek();
            if (c == '*' || c == '/') {
                ++p_;
                l = bin(c == '*' ? Node::Mul : Node::Div, l, factor());
            } else {
                break;
            }
        }
        return l;
    }
    // Accepts an optional sign and then digits, with no spaces allowed, so "R[ -1]" fails. When
    // toInt fails, as with a lone "-", p_ goes back to start.
    bool readInt(int& v) {
        int start = p_;
        if (p_ < s_.size() && (s_[p_] == '-' || s_[p_] == '+')) ++p_;
        while (p_ < s_.size() && s_[p_].isDigit()) ++p_;
        bool ok = false;
        v = s_.mid(start, p_ - start).toInt(&ok);
        if (!ok) p_ = start;
        return ok;
    }
    // R, R5, R[-1]; then C, C8, C[2]
    bool readRefPart(QChar letter, int& value, bool& rel) {
        skip();
        if (p_ >= s_.size() || s_[p_].toUpper() != letter) return false;
        ++p_;
        // Bracket form: an offset from the formula's own cell, so R[-1] gives value -1 and rel
        // true.
        if (p_ < s_.size() && s_[p_] == '[') {
            ++p_;
            if (!readInt(value)) return false;
            if (p_ >= s_.size() || s_[p_] != ']') return false;
            ++p_;
            rel = true;
            return true;
        }
        // Digits give an absolute number: R5 gives 5 and rel false. No sign can be read here,
        // because the current character is a digit.
        if (p_ < s_.size() && s_[p_].isDigit()) {
            readInt(value);
            rel = false;
            return value >= 0;
        }
        // A bare letter means offset 0, the formula's own row or column.
        value = 0;
        rel = true;
        return true;
    }
    bool readRef(Ref& r) {
        int save = p_;
        // Both parts are required. Because readRefPart skips spaces first, "R5 C3" is accepted. On
        // failure p_ is restored, so factor can go on to other alternatives.
        if (!readRefPart('R', r.row, r.rowRel) || !readRefPart('C', r.col, r.colRel)) {
            p_ = save;
            return false;
        }
        return true;
    }
    NodePtr factor() {
        QChar c = peek();
        // Unary minus recurses, so "--3" becomes Neg(Neg(3)). Unary plus below adds no node.
        if (c == '-') {
            ++p_;
            NodePtr inner = factor();
            if (!inner) return nullptr;
            auto n = std::make_shared<Node>();
            n->kind = Node::Neg;
            n->l = inner;
            return n;
        }
        if (c == '+') {
            ++p_;
            return factor();
        }
        if (c == '(') {
            ++p_;
            NodePtr n = expr();
            if (peek() != ')') return nullptr;
            ++p_;
            return n;
        }
        if (c.isDigit() || c == '.') {
            int start = p_;
            while (p_ < s_.size() && (s_[p_].isDigit() || s_[p_] == '.')) ++p_;
            bool ok = false;
            double v = s_.mid(start, p_ - start).toDouble(&ok);
            if (!ok) return nullptr;
            auto n = std::make_shared<Node>();
            n->kind = Node::Num;
            n->num = v;
            return n;
        }
        // SUM is matched case-insensitively and tried before a plain reference.
        if (s_.mid(p_, 3).compare(QLatin1String("SUM"), Qt::CaseInsensitive) == 0) {
            p_ += 3;
            if (peek() != '(') return nullptr;
            ++p_;
            auto n = std::make_shared<Node>();
            n->kind = Node::Sum;
            // Each argument is a single reference, stored as the pair (a, a), or a block a:b.
            // written records 1 for a block so that text() writes it back the way it was typed. An
            // empty SUM() fails because readRef cannot read ')'.
            for (;;) {
                Ref a, b;
                skip();
                if (!readRef(a)) return nullptr;
                b = a;
                bool block = false;
                if (peek() == ':') {
                    ++p_;
                    skip();
                    if (!readRef(b)) return nullptr;
                    block = true;
                }
                n->ranges.emplace_back(a, b);
                n->written.push_back(block ? 1 : 0);
                QChar sep = peek();
                if (sep == ',') {
                    ++p_;
                    continue;
                }
                if (sep == ')') {
                    ++p_;
                    break;
                }
                // Any separator other than ',' or ')' fails.
                return nullptr;
            }
            return n;
        }
        Ref r;
        if (readRef(r)) {
            auto n = std::make_shared<Node>();
            n->kind = Node::CellRef;
            n->a = r;
            return n;
        }
        return nullptr;
    }

    const QString& s_;
    int p_ = 0;
};

// Inverse of readRefPart: absolute 5 gives "R5", relative 0 gives "R", and relative -1 gives
// "R[-1]".
QString refPart(QChar letter, int v, bool rel) {
    if (!rel) return QString(letter) + QString::number(v);
    if (v == 0) return QString(letter);
    return QString(letter) + '[' + QString::number(v) + ']';
}

QString refText(const Ref& r) { return refPart('R', r.row, r.rowRel) + refPart('C', r.col, r.colRel); }

// Atoms, Neg and Sum get 3, higher than any operator, so they are never bracketed.
int prec(Node::Kind k) {
    switch (k) {
    case Node::Add:
    case Node::Sub:
        return 1;
    case Node::Mul:
    case Node::Div:
        return 2;
    default:
        return 3;
    }
}

// outer is the precedence of the surrounding context, and a node is bracketed when its own
// precedence is lower. For Mul(Add(1,2),3), the Add is printed with outer 2 and p 1, giving
// "(1+2)*3". Passing p + 1 on the right gives "5-(3-1)", and also "1+(2+3)".
QString text(const Node& n, int outer) {
    switch (n.kind) {
    case Node::Num:
        // Uses up to 15 significant digits, with no trailing zeros.
        return QString::number(n.num, 'g', 15);
    case Node::CellRef:
        return refText(n.a);
    case Node::Sum: {
        QStringList parts;
        for (size_t i = 0; i < n.ranges.size(); ++i) {
            const auto& [a, b] = n.ranges[i];
            const bool block = i < n.written.size() && n.written[i];
            parts << (block ? refText(a) + ':' + refText(b) : refText(a));
        }
        return QStringLiteral("SUM(") + parts.join(',') + ')';
    }
    case Node::Neg:
        // The operand is printed with outer 3, so Neg(Add(1,2)) gives "-(1+2)".
        return '-' + text(*n.l, 3);
    default: {
        int p = prec(n.kind);
        QChar op = n.kind == Node::Add ? '+' : n.kind == Node::Sub ? '-' : n.kind == Node::Mul ? '*' : '/';
        // The right operand of - and / needs brackets at equal precedence.
        QString s = text(*n.l, p) + op + text(*n.r, p + 1);
        return p < outer ? '(' + s + ')' : s;
    }
    }
}

}  // namespace

// Returns null on any syntax error.
NodePtr parseFormula(const QString& t) { return Parser(t).parse(); }

// Starts with outer 0, so the top level is never bracketed.
QString formulaText(const Node& n) { return text(n, 0); }

// Deep-copies the tree. Only absolute rows go through f, and relative offsets stay as they are.
// f's second argument gives the role: 0 for a single reference, 1 for a block's start, 2 for its
// end. A single range copies its mapped start into b rather than calling f twice.
NodePtr mapRows(const Node& n, const std::function<int(int, int)>& f) {
    auto c = std::make_shared<Node>(n);
    if (n.l) c->l = mapRows(*n.l, f);
    if (n.r) c->r = mapRows(*n.r, f);
    if (n.kind == Node::CellRef && !n.a.rowRel) c->a.row = f(n.a.row, 0);
    if (n.kind == Node::Sum) {
        for (size_t i = 0; i < c->ranges.size(); ++i) {
            auto& [a, b] = c->ranges[i];
            bool single = !(i < c->written.size() && c->written[i]);
            if (!a.rowRel) a.row = f(a.row, single ? 0 : 1);
            if (!b.rowRel) b.row = single ? a.row : f(b.row, 2);
        }
    }
    return c;
}

// Works like mapRows but without a role. Every absolute range end is mapped on its own, and ranges
// exist only on Sum nodes.
NodePtr mapCols(const Node& n, const std::function<int(int)>& f) {
    auto c = std::make_shared<Node>(n);
    if (n.l) c->l = mapCols(*n.l, f);
    if (n.r) c->r = mapCols(*n.r, f);
    if (n.kind == Node::CellRef && !n.a.colRel) c->a.col = f(n.a.col);
    for (auto& [a, b] : c->ranges) {
        if (!a.colRel) a.col = f(a.col);
        if (!b.colRel) b.col = f(b.col);
    }
    return c;
}

// True as soon as any reference or range end anywhere in the tree has an absolute row.
bool hasAbsoluteRows(const Node& n) {
    if (n.kind == Node::CellRef && !n.a.rowRel) return true;
    for (const auto& [a, b] : n.ranges) {
        if (!a.rowRel || !b.rowRel) return true;
    }
    return (n.l && hasAbsoluteRows(*n.l)) || (n.r && hasAbsoluteRows(*n.r));
}

// The largest absolute relative row offset in the tree. "R[-3]C+R[2]C" gives 3, and a formula with
// only absolute rows gives 0.
int maxRowOffset(const Node& n) {
    int m = 0;
    if (n.kind == Node::CellRef && n.a.rowRel) m = std::abs(n.a.row);
    for (const auto& [a, b] : n.ranges) {
        if (a.rowRel) m = std::max(m, std::abs(a.row));
        if (b.rowRel) m = std::max(m, std::abs(b.row));
    }
    if (n.l) m = std::max(m, maxRowOffset(*n.l));
    if (n.r) m = std::max(m, maxRowOffset(*n.r));
    return m;
}

}  // namespace pel::spread
