// Binary operator nodes specialised to their operator. The general rules
// live in binaryOp; each node first tries the cases that make up most of
// what scripts compute (Integer, Long and Double arithmetic and comparison,
// Boolean logic, joining two texts) inline, with the same results binaryOp
// gives, and reads operands that lie in a literal or a local variable where
// they lie.

#include "platform/script/Runtime.h"

#include <cmath>

namespace pellor::platform::vbs {

namespace {

inline bool isInt(Kind k)
{
    return k == Kind::Integer || k == Kind::Long;
}

// Anything but Integer is read as Long, so callers check isInt first.
inline int64_t intOf(const Value &v)
{
    return v.kind() == Kind::Integer ? v.integer() : v.longValue();
}

inline bool isIntOrDouble(Kind k)
{
    return isInt(k) || k == Kind::Double;
}

// The same holds here: what is not a Double is read as an integer, so isIntOrDouble must have been
// checked.
inline double doubleOf(const Value &v)
{
    return v.kind() == Kind::Double ? v.doubleValue() : double(intOf(v));
}

constexpr bool isComparison(BinOp op)
{
    return op == BinOp::Eq || op == BinOp::Ne || op == BinOp::Lt || op == BinOp::Gt || op == BinOp::Le
           || op == BinOp::Ge;
}

// Turns a three-way result into the operator's answer: -1 holds for Ne, Lt and Le. The last branch
// takes whatever is left as Ge, so only comparison operators may be passed.
template <BinOp Op>
constexpr bool holds(int c)
{
    if constexpr (Op == BinOp::Eq) return c == 0;
    else if constexpr (Op == BinOp::Ne) return c != 0;
    else if constexpr (Op == BinOp::Lt) return c < 0;
    else if constexpr (Op == BinOp::Gt) return c > 0;
    else if constexpr (Op == BinOp::Le) return c <= 0;
    else return c >= 0;
}

template <typename T>
constexpr int order(T x, T y)
{
    return x < y ? -1 : x > y ? 1 : 0;
}

// The comparison of two numbers of the kinds handled inline: -1, 0 or 1;
// 2 when either is of another kind.
inline int quickCompare(const Value &a, const Value &b)
{
    const Kind ka = a.kind(), kb = b.kind();
    // Two integers are compared as 64-bit integers; a Double on either side moves both to double,
    // so Integer 2 against Double 2.5 gives -1.
    if (isInt(ka) && isInt(kb))
        return order(intOf(a), intOf(b));
    if (isIntOrDouble(ka) && isIntOrDouble(kb))
        return order(doubleOf(a), doubleOf(b));
    // A value order never returns, so callers can tell "not handled" from a result.
    return 2;
}

// A branch returns only when it has the final answer; everything else falls through to binaryOp at
// the end. So a zero divisor, a result that is not finite and other kinds of operand are all
// settled there. Pow and Is have no branch and go straight to it.
template <BinOp Op>
[[gnu::always_inline]] inline Value apply(const Value &a, const Value &b, bool aLiteral, bool bLiteral)
{
    const Kind ka = a.kind(), kb = b.kind();
    if constexpr (isComparison(Op)) {
        if (const int c = quickCompare(a, b); c != 2)
            return Value(holds<Op>(c));
    } else if constexpr (Op == BinOp::Add || Op == BinOp::Sub || Op == BinOp::Mul) {
        if (isInt(ka) && isInt(kb)) {
            const int64_t x = intOf(a), y = intOf(b);
            // Integer only when both operands are Integer; a single Long makes it Long.
            const Kind least = ka == Kind::Integer && kb == Kind::Integer ? Kind::Integer : Kind::Long;
            return Value::fromInteger(Op == BinOp::Add ? x + y : Op == BinOp::Sub ? x - y : x * y, least);
        }
        if (isIntOrDouble(ka) && isIntOrDouble(kb)) {
            const double x = doubleOf(a), y = doubleOf(b);
            const double r = Op == BinOp::Add ? x + y : Op == BinOp::Sub ? x - y : x * y;
            // 1E308 * 10 becomes infinite in a double and is left to binaryOp.
            if (std::isfinite(r))
                return Value(r);
        }
    } else if constexpr (Op == BinOp::Mod || Op == BinOp::IntDiv) {
        if (isInt(ka) && isInt(kb)) {
            const int64_t x = intOf(a), y = intOf(b);
            // Dividing an integer by zero is undefined in C++, so it must not get as far as the
            // next lines. Both operators truncate toward zero: -7 and 3 give -1 for Mod and -2 for
            // IntDiv.
            if (y != 0) {
                const Kind least = ka == Kind::Integer && kb == Kind::Integer ? Kind::Integer : Kind::Long;
                return Value::fromInteger(Op == BinOp::Mod ? x % y : x / y, least);
            }
        }
    } else if constexpr (Op == BinOp::Div) {
        // Integers are divided as doubles as well: 7 / 2 gives 3.5, and 6 / 2 gives the Double 3.
        if (isIntOrDouble(ka) && isIntOrDouble(kb)) {
            const double x = doubleOf(a), y = doubleOf(b);
            if (y != 0) {
                const double r = x / y;
                if (std::isfinite(r))
                    return Value(r);
            }
        }
    } else if constexpr (Op == BinOp::Concat) {
        if (ka == Kind::String && kb == Kind::String && !a.oddBytes() && !b.oddBytes()) {
            // Checked on the sum of the lengths, before the joined text is built.
            checkStringLength(a.string().size() + b.string().size());
            return Value(a.string() + b.string());
        }
    } else if constexpr (Op == BinOp::And || Op == BinOp::Or || Op == BinOp::Xor || Op == BinOp::Eqv
                         || Op == BinOp::Imp) {
        // Both operands have been evaluated by now, so && and || here skip no script code. Imp is
        // False only for True Imp False.
        if (ka == Kind::Boolean && kb == Kind::Boolean) {
            const bool x = a.boolean(), y = b.boolean();
            if constexpr (Op == BinOp::And) return Value(x && y);
            else if constexpr (Op == BinOp::Or) return Value(x || y);
            else if constexpr (Op == BinOp::Xor) return Value(x != y);
            else if constexpr (Op == BinOp::Eqv) return Value(x == y);
            else return Value(!x || y);
        }
    }
    return binaryOp(Op, a, b, aLiteral, bLiteral);
}

template <BinOp Op>
struct BinaryOpExpr final : BinaryExpr
{
    // Kept in the node, so how each operand is read need not be worked out at every evaluation.
    OperandAccess leftAccess, rightAccess;

    BinaryOpExpr() { op = Op; }

    // Applies f to the two operands, read where they lie when they can be.
    // The left one only when the right one is read that way too: evaluating
    // the right side could change the variable the left one names.
    template <typename F>
    auto withOperands(Runtime &rt, F &&f)
    {
        if (const Value *b = rightAccess.direct(rt, right.get())) {
            if (const Value *a = leftAccess.direct(rt, left.get()))
                return f(*a, *b);
            // b points at the variable itself, so in "f() + y" a change f makes to y is seen, as
            // evaluating from left to right requires.
            const Value a = left->eval(rt);
            return f(a, *b);
        }
        // A literal on the left stays what it is whatever the right side does.
        if (leftAccess.way == OperandAccess::Way::Unsettled)
            leftAccess.direct(rt, left.get());   // settles how it is read; reads nothing that could change
        if (leftAccess.way == OperandAccess::Way::Constant) {
            const Value b = right->eval(rt);
            return f(*leftAccess.constant, b);
        }
        // The left value is taken before the right side runs: in "x + f()" with x = 1, where f
        // sets x to 5, the sum still uses 1.
        const Value a = left->eval(rt);
        const Value b = right->eval(rt);
        return f(a, b);
    }

    Value eval(Runtime &rt) override
    {
        return withOperands(rt, [this](const Value &a, const Value &b) {
            return apply<Op>(a, b, leftLiteral, rightLiteral);
        });
    }

    // A comparison used as a condition gives its bool directly, without a Boolean Value in
    // between. Operands quickCompare does not handle go through binaryOp and truthOf, where a Null
    // result counts as False.
    bool test(Runtime &rt) override
    {
        if constexpr (isComparison(Op)) {
            return withOperands(rt, [this](const Value &a, const Value &b) {
                if (const int c = quickCompare(a, b); c != 2)
                    return holds<Op>(c);
                return truthOf(binaryOp(Op, a, b, leftLiteral, rightLiteral));
            });
        } else {
            return truthOf(eval(rt));
        }
    }
};

template <BinOp Op>
std::unique_ptr<BinaryExpr> make()
{
    return std::make_unique<BinaryOpExpr<Op>>();
}

} // namespace

// Decides from the node under the parentheses how the operand is read, and returns its storage
// when it has one. Some paths return without setting way; it then stays Unsettled, because the
// name's binding is not yet known or no longer current.
const Value *OperandAccess::settleAndRead(Runtime &rt, Expr *e)
{
    Expr *const original = e;
    // "((x))" is peeled down to x, but the brackets are remembered so that x is not taken for a
    // variable a ByRef parameter may stand for.
    while (auto *p = dynamic_cast<ParenExpr *>(e)) {
        e = p->inner.get();
        bracketed = true;
    }
    if (auto *l = dynamic_cast<Literal *>(e)) {
        constant = &l->value;
        way = Way::Constant;
        return constant;
    }
    auto *n = dynamic_cast<NameExpr *>(e);
    if (!n) {
        way = Way::Evaluate;
        return nullptr;
    }
    // Nothing may be recorded yet: what the name stands for is still open, so only this one read
    // is answered.
    if (n->res == NameExpr::Res::Unresolved)
        return original->peek(rt);
    // A name with arguments or empty parentheses may be an array element or a call, so it is
    // always evaluated.
    if (n->args.empty() && !n->hasParens) {
        // A local never resolves to anything else once bound.
        if (n->res == NameExpr::Res::Local) {
            // The slot number is kept, not the address: the variable is looked up in the running
            // frame, which differs from call to call.
            slot = n->slot;
            way = Way::Local;
            return rt.frame->vars[slot];
        }
        if (n->res == NameExpr::Res::Global) {
            if (n->generation != rt.generation)
                return nullptr;   // evaluated, which binds it again
            global = static_cast<GlobalVar *>(n->target);
            // Stored beside the pointer so that a later read can tell whether the binding is still
            // current.
            generation = rt.generation;
            way = Way::Global;
            return &global->value;
        }
    }
    way = Way::Evaluate;
    return nullptr;
}

// Null is dealt with before toBool is asked, since as a condition it is simply False.
bool truthOf(const Value &v)
{
    if (v.isNull())
        return false;
    if (v.kind() == Kind::Boolean)
        return v.boolean();
    return v.toBool();
}

// The general way for nodes without a quicker test of their own; comparison nodes override it.
bool Expr::test(Runtime &rt)
{
    return truthOf(eval(rt));
}

// Turns the operator known at run time into the node type compiled for it. An operator added to
// BinOp needs a case here, or asking for its node ends in the error below.
std::unique_ptr<BinaryExpr> makeBinary(BinOp op)
{
    switch (op) {
    case BinOp::Add: return make<BinOp::Add>();
    case BinOp::Sub: return make<BinOp::Sub>();
    case BinOp::Mul: return make<BinOp::Mul>();
    case BinOp::Div: return make<BinOp::Div>();
    case BinOp::IntDiv: return make<BinOp::IntDiv>();
    case BinOp::Mod: return make<BinOp::Mod>();
    case BinOp::Pow: return make<BinOp::Pow>();
    case BinOp::Concat: return make<BinOp::Concat>();
    case BinOp::Eq: return make<BinOp::Eq>();
    case BinOp::Ne: return make<BinOp::Ne>();
    case BinOp::Lt: return make<BinOp::Lt>();
    case BinOp::Gt: return make<BinOp::Gt>();
    case BinOp::Le: return make<BinOp::Le>();
    case BinOp::Ge: return make<BinOp::Ge>();
    case BinOp::Is: return make<BinOp::Is>();
    case BinOp::And: return make<BinOp::And>();
    case BinOp::Or: return make<BinOp::Or>();
    case BinOp::Xor: return make<BinOp::Xor>();
    case BinOp::Eqv: return make<BinOp::Eqv>();
    case BinOp::Imp: return make<BinOp::Imp>();
    }
    raise(err::InvalidCall);
}

} // namespace pellor::platform::vbs
