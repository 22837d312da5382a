#include "platform/script/Runtime.h"
#include "platform/script/Parser.h"
#include "platform/script/QtBridge.h"

#include <QCoreApplication>

#include <cmath>

#include <pthread.h>

namespace pellor::platform::vbs {

namespace {

constexpr int kMaxDepth = 20000;
constexpr std::size_t kStackReserve = 512 * 1024;

bool truth(const Value &v)
{
    if (v.isNull())
        return false;
    return v.toBool();
}

ScriptError undefinedName(int number, const QString &name)
{
    return ScriptError{number, errorDescription(number) + QStringLiteral(": '") + name + QLatin1Char('\''), {}, 0, 0, {}};
}

std::vector<int> indicesOf(std::vector<Arg> &args)
{
    std::vector<int> idx;
    idx.reserve(args.size());
    for (const Arg &a : args)
        idx.push_back(a.get().toLong());
    return idx;
}

std::vector<int> evalIndices(Runtime &rt, ExprList &args)
{
    std::vector<int> idx;
    idx.reserve(args.size());
    for (auto &e : args)
        idx.push_back(Runtime::plain(e->eval(rt)).toLong());
    return idx;
}

ArrayPtr makeArray(const std::vector<int> &upper, bool fixed)
{
    auto a = std::make_shared<Array>();
    a->upper = upper;
    a->fixed = fixed;
    for (int u : upper)
        if (u < -1)
            raise(err::Subscript);
    a->data.resize(a->count());
    return a;
}

} // namespace

// ---- name resolution ---------------------------------------------------------------

static void resolve(Runtime &rt, NameExpr &n)
{
    n.generation = rt.generation;
    Frame *f = rt.frame;
    if (n.dynamic && f->proc) {
        int s = f->proc->locals.value(n.name, -1);
        // Names the procedure used without declaring come last, after globals.
        n.fallbackSlot = f->proc->implicits.value(n.name, -1);
        if (s < 0 && f->proc->lower == n.name && !n.hasParens
            && (f->proc->kind == ProcKind::Function || f->proc->kind == ProcKind::PropertyGet))
            s = 0;
        if (s >= 0) {
            n.res = NameExpr::Res::Local;
            n.slot = s;
            return;
        }
    }
    if (f->me) {
        const auto &members = f->me->classDef()->members;
        const auto it = members.constFind(n.name);
        if (it != members.constEnd()) {
            n.res = NameExpr::Res::Member;
            n.target = const_cast<ClassDef::Member *>(&*it);
            return;
        }
    }
    if (GlobalVar *g = rt.globalIndex.value(n.name)) {
        n.res = NameExpr::Res::Global;
        n.target = g;
        return;
    }
    if (Procedure *p = rt.procedures.value(n.name)) {
        n.res = NameExpr::Res::Proc;
        n.target = p;
        return;
    }
    if (const Builtin *b = findBuiltin(n.name)) {
        n.res = NameExpr::Res::Builtin;
        n.target = const_cast<Builtin *>(b);
        return;
    }
    for (std::size_t i = 0; i < rt.namedObjects.size(); ++i) {
        if (rt.namedObjects[i].lower == n.name) {
            n.res = NameExpr::Res::NamedObject;
            n.slot = int(i);
            return;
        }
    }
    for (std::size_t i = 0; i < rt.namedObjects.size(); ++i) {
        const NamedObject &o = rt.namedObjects[i];
        if (o.globalMembers && o.object && o.object->hasMember(n.name)) {
            n.res = NameExpr::Res::ObjectMember;
            n.slot = int(i);
            return;
        }
    }
    n.res = NameExpr::Res::Implicit;
}

static inline void ensureResolved(Runtime &rt, NameExpr &n)
{
    if (n.res == NameExpr::Res::Unresolved
        || (n.res != NameExpr::Res::Local && n.res != NameExpr::Res::Member && n.generation != rt.generation))
        resolve(rt, n);
}

// Storage for the name as a variable, creating an implicit one where the
// language does; nullptr when the name is not a variable.
static Value *variableOf(Runtime &rt, NameExpr &n, bool create, bool *isConst = nullptr)
{
    switch (n.res) {
    case NameExpr::Res::Local: return rt.frame->vars[n.slot];
    case NameExpr::Res::Global: {
        auto *g = static_cast<GlobalVar *>(n.target);
        if (isConst)
            *isConst = g->isConst;
        return &g->value;
    }
    case NameExpr::Res::Member: {
        const auto *m = static_cast<const ClassDef::Member *>(n.target);
        if (m->kind == ClassDef::Member::Field)
            return rt.frame->me->fieldRef(m->index);
        return nullptr;
    }
    case NameExpr::Res::Implicit:
        if (n.strict)
            throw undefinedName(err::Undefined, n.display);
        if (n.fallbackSlot >= 0 && rt.frame->proc)
            return rt.frame->vars[n.fallbackSlot];
        if (!create)
            return nullptr;
        {
            GlobalVar *g = rt.declareGlobal(n.name);
            resolve(rt, n);
            return &g->value;
        }
    default: return nullptr;
    }
}

Value NameExpr::eval(Runtime &rt)
{
    if (res == Res::Local) {
        Value &v = *rt.frame->vars[slot];
        if (args.empty())
            return v;
        ArgScope a(rt);
        rt.evalArgs(args, nullptr, true, a.v);
        return rt.indexValue(v, a.v);
    }
    ensureResolved(rt, *this);
    switch (res) {
    case Res::Local: case Res::Global: {
        Value &v = res == Res::Local ? *rt.frame->vars[slot] : static_cast<GlobalVar *>(target)->value;
        if (args.empty())
            return v;
        ArgScope a(rt);
        rt.evalArgs(args, nullptr, true, a.v);
        return rt.indexValue(v, a.v);
    }
    case Res::Proc: {
        auto *p = static_cast<Procedure *>(target);
        ArgScope a(rt);
        rt.evalArgs(args, p, false, a.v);
        return rt.callProcedure(p, nullptr, a.v);
    }
    case Res::Builtin: {
        auto *b = static_cast<Builtin *>(target);
        if (b->isConstant) {
            if (!args.empty())
                raise(err::TypeMismatch);
            return b->constant;
        }
        if (int(args.size()) < b->minArgs || int(args.size()) > b->maxArgs)
            raise(err::WrongArgs);
        ArgScope a(rt);
        rt.evalArgs(args, nullptr, true, a.v);
        return b->fn(rt, a.v);
    }
    case Res::Member: {
        ArgScope a(rt);
        rt.evalArgs(args, nullptr, false, a.v);
        return rt.frame->me->getMember(*static_cast<const ClassDef::Member *>(target), a.v);
    }
    case Res::NamedObject: {
        const ObjectPtr &o = rt.namedObjects[std::size_t(slot)].object;
        if (args.empty())
            return Value(o);
        ArgScope a(rt);
        rt.evalArgs(args, nullptr, false, a.v);
        return o->get(QString(), a.v);
    }
    case Res::ObjectMember: {
        ArgScope a(rt);
        rt.evalArgs(args, nullptr, false, a.v);
        return rt.namedObjects[std::size_t(slot)].object->get(name, a.v);
    }
    case Res::Implicit: {
        Value *v = variableOf(rt, *this, false);
        if (!v && args.empty())
            return Value();
        if (!v)
            throw undefinedName(err::TypeMismatch, display);
        if (args.empty())
            return *v;
        ArgScope a(rt);
        rt.evalArgs(args, nullptr, true, a.v);
        return rt.indexValue(*v, a.v);
    }
    default: break;
    }
    raise(err::InvalidCall);
}

void NameExpr::call(Runtime &rt)
{
    ensureResolved(rt, *this);
    if (res == Res::Implicit) {
        if (strict)
            throw undefinedName(err::Undefined, display);
        Value *v = variableOf(rt, *this, false);
        if (!v || (!v->isArray() && !v->isObject()))
            throw undefinedName(err::TypeMismatch, display);
    }
    eval(rt);
}

Value *NameExpr::ref(Runtime &rt, ArrayPtr *pin)
{
    ensureResolved(rt, *this);
    bool isConst = false;
    Value *v = variableOf(rt, *this, true, &isConst);
    if (!v || isConst)
        return nullptr;
    if (args.empty())
        return v;
    if (!v->isArray())
        return nullptr;
    const std::vector<int> idx = evalIndices(rt, args);
    if (!v->isArray())
        return nullptr;
    Value *e = &v->mutableArray().at(idx);
    if (pin)
        *pin = v->array();
    return e;
}

void NameExpr::assign(Runtime &rt, const Value &value, bool isSet)
{
    ensureResolved(rt, *this);
    switch (res) {
    case Res::Local: case Res::Global: case Res::Implicit: case Res::Member: {
        if (res == Res::Member) {
            const auto *m = static_cast<const ClassDef::Member *>(target);
            if (m->kind != ClassDef::Member::Field) {
                ArgScope a(rt);
                rt.evalArgs(args, nullptr, false, a.v);
                rt.frame->me->putMember(*m, a.v, value, isSet);
                return;
            }
        }
        bool isConst = false;
        Value *v = variableOf(rt, *this, true, &isConst);
        if (!v || isConst)
            raise(err::IllegalAssign);
        if (args.empty()) {
            rt.assignTo(*v, value, isSet);
            return;
        }
        if (v->isArray()) {
            const std::vector<int> idx = evalIndices(rt, args);
            if (!v->isArray())
                raise(err::TypeMismatch);
            rt.assignTo(v->mutableArray().at(idx), value, isSet);
            return;
        }
        if (v->isObject() && v->object()) {
            ArgScope a(rt);
            rt.evalArgs(args, nullptr, false, a.v);
            v->object()->put(QString(), a.v, value, isSet);
            return;
        }
        raise(err::TypeMismatch);
    }
    case Res::ObjectMember: {
        ArgScope a(rt);
        rt.evalArgs(args, nullptr, false, a.v);
        rt.namedObjects[std::size_t(slot)].object->put(name, a.v, value, isSet);
        return;
    }
    case Res::NamedObject: {
        if (args.empty())
            raise(err::IllegalAssign);
        ArgScope a(rt);
        rt.evalArgs(args, nullptr, false, a.v);
        rt.namedObjects[std::size_t(slot)].object->put(QString(), a.v, value, isSet);
        return;
    }
    default: raise(err::IllegalAssign);
    }
}

void Expr::assign(Runtime &, const Value &, bool)
{
    raise(err::IllegalAssign);
}

// ---- other expressions -------------------------------------------------------------

static ObjectPtr objectFor(Runtime &rt, Expr *object)
{
    if (!object)
        return rt.withObject();
    Value v = object->eval(rt);
    if (!v.isObject() || !v.object())
        raise(err::ObjectRequired);
    return v.object();
}

Value MemberExpr::eval(Runtime &rt)
{
    ObjectPtr o = objectFor(rt, object.get());
    ArgScope a(rt);
    rt.evalArgs(args, nullptr, false, a.v);
    return o->get(name, a.v);
}

void MemberExpr::assign(Runtime &rt, const Value &v, bool isSet)
{
    ObjectPtr o = objectFor(rt, object.get());
    ArgScope a(rt);
    rt.evalArgs(args, nullptr, false, a.v);
    o->put(name, a.v, v, isSet);
}

Value IndexExpr::eval(Runtime &rt)
{
    Value b = base->eval(rt);
    ArgScope a(rt);
    rt.evalArgs(args, nullptr, true, a.v);
    return rt.indexValue(b, a.v);
}

Value *IndexExpr::ref(Runtime &, ArrayPtr *)
{
    return nullptr;
}

void IndexExpr::assign(Runtime &rt, const Value &v, bool isSet)
{
    if (Value *b = base->ref(rt, nullptr); b && b->isArray()) {
        const std::vector<int> idx = evalIndices(rt, args);
        rt.assignTo(b->mutableArray().at(idx), v, isSet);
        return;
    }
    Value b = base->eval(rt);
    if (!b.isObject() || !b.object())
        raise(err::TypeMismatch);
    ArgScope a(rt);
    rt.evalArgs(args, nullptr, false, a.v);
    b.object()->put(QString(), a.v, v, isSet);
}

Value UnaryExpr::eval(Runtime &rt)
{
    return isNot ? logicalNot(operand->eval(rt)) : negate(operand->eval(rt));
}

Value BinaryExpr::eval(Runtime &rt)
{
    Value a = left->eval(rt);
    Value b = right->eval(rt);
    // The common Integer, Long and Double cases without the general rules;
    // the results are those binaryOp gives.
    const Kind ka = a.kind(), kb = b.kind();
    if ((ka == Kind::Integer || ka == Kind::Long) && (kb == Kind::Integer || kb == Kind::Long)) {
        const int64_t x = ka == Kind::Integer ? a.integer() : a.longValue();
        const int64_t y = kb == Kind::Integer ? b.integer() : b.longValue();
        const bool small = ka == Kind::Integer && kb == Kind::Integer;
        auto integral = [small](int64_t r) -> Value {
            if (small && r >= INT16_MIN && r <= INT16_MAX)
                return Value(int16_t(r));
            if (r >= INT32_MIN && r <= INT32_MAX)
                return Value(int32_t(r));
            return Value(double(r));
        };
        switch (op) {
        case BinOp::Add: return integral(x + y);
        case BinOp::Sub: return integral(x - y);
        case BinOp::Mul: return integral(x * y);
        case BinOp::Mod: if (y == 0) raise(err::DivByZero); return integral(x % y);
        case BinOp::IntDiv: if (y == 0) raise(err::DivByZero); return integral(x / y);
        case BinOp::Lt: return Value(x < y);
        case BinOp::Le: return Value(x <= y);
        case BinOp::Gt: return Value(x > y);
        case BinOp::Ge: return Value(x >= y);
        case BinOp::Eq: return Value(x == y);
        case BinOp::Ne: return Value(x != y);
        default: break;
        }
    } else if (ka == Kind::Double && kb == Kind::Double) {
        const double x = a.doubleValue(), y = b.doubleValue();
        switch (op) {
        case BinOp::Add: case BinOp::Sub: case BinOp::Mul: {
            const double r = op == BinOp::Add ? x + y : op == BinOp::Sub ? x - y : x * y;
            if (std::isfinite(r))
                return Value(r);
            break;
        }
        case BinOp::Lt: return Value(x < y);
        case BinOp::Le: return Value(x <= y);
        case BinOp::Gt: return Value(x > y);
        case BinOp::Ge: return Value(x >= y);
        case BinOp::Eq: return Value(x == y);
        case BinOp::Ne: return Value(x != y);
        default: break;
        }
    }
    return binaryOp(op, a, b, leftLiteral, rightLiteral);
}

Value NewExpr::eval(Runtime &rt)
{
    ClassDef *c = rt.classes.value(className);
    if (!c)
        raise(err::ClassNotDefined);
    return Value(rt.newInstance(c));
}

Value MeExpr::eval(Runtime &rt)
{
    return rt.currentMe();
}

// ---- statements -----------------------------------------------------------------------

Flow AssignStmt::exec(Runtime &rt)
{
    // "s = s & x" grows s in place instead of copying it each time.
    if (appendMode < 0) {
        auto *t = dynamic_cast<NameExpr *>(target.get());
        auto *b = dynamic_cast<BinaryExpr *>(value.get());
        auto *l = b ? dynamic_cast<NameExpr *>(b->left.get()) : nullptr;
        appendMode = !isSet && t && l && b->op == BinOp::Concat && t->args.empty() && l->args.empty()
                     && t->name == l->name;
    }
    if (appendMode) {
        auto *t = static_cast<NameExpr *>(target.get());
        auto *b = static_cast<BinaryExpr *>(value.get());
        auto *l = static_cast<NameExpr *>(b->left.get());
        if (t->res == NameExpr::Res::Local && l->res == NameExpr::Res::Local && l->slot == t->slot) {
            Value *slot = rt.frame->vars[t->slot];
            if (slot->isString()) {
                Value r = b->right->eval(rt);
                slot = rt.frame->vars[t->slot];
                if (slot->isString() && !r.isObject() && !r.isArray()) {
                    if (!r.isNull())
                        slot->appendString(r.kind() == Kind::String ? r.string() : r.toString());
                    return Flow::Normal;
                }
                Value joined = binaryOp(BinOp::Concat, *slot, r);
                rt.assignTo(*slot, joined, false);
                return Flow::Normal;
            }
        }
    }
    Value v = value->eval(rt);
    target->assign(rt, v, isSet);
    return Flow::Normal;
}

Flow CallStmt::exec(Runtime &rt)
{
    expr->call(rt);
    return Flow::Normal;
}

Flow DimStmt::exec(Runtime &rt)
{
    for (Var &v : vars) {
        NameExpr &n = *v.target;
        if (!n.inProcedure && !rt.globalIndex.contains(n.name))
            rt.declareGlobal(n.name);
        ensureResolved(rt, n);
        Value *slot = variableOf(rt, n, true);
        if (!slot || !v.isArray || slot->isArray())
            continue;
        std::vector<int> upper;
        for (auto &b : v.bounds)
            upper.push_back(Runtime::plain(b->eval(rt)).toLong());
        *slot = Value(makeArray(upper, !upper.empty()));
    }
    return Flow::Normal;
}

Flow ReDimStmt::exec(Runtime &rt)
{
    for (Var &v : vars) {
        Value *slot = v.target->ref(rt, nullptr);
        if (!slot)
            raise(err::TypeMismatch);
        std::vector<int> upper;
        for (auto &b : v.bounds)
            upper.push_back(Runtime::plain(b->eval(rt)).toLong());
        if (slot->isArray()) {
            if (slot->array()->fixed || slot->array()->locks > 0)
                raise(err::ArrayLocked);
        }
        if (preserve && slot->isArray() && !slot->array()->upper.empty()) {
            const Array &old = *slot->array();
            if (old.upper.size() != upper.size())
                raise(err::Subscript);
            for (std::size_t d = 0; d + 1 < upper.size(); ++d)
                if (old.upper[d] != upper[d])
                    raise(err::Subscript);
            ArrayPtr a = makeArray(upper, false);
            const std::size_t keep = std::min(a->data.size(), old.data.size());
            for (std::size_t i = 0; i < keep; ++i)
                a->data[i] = old.data[i];
            *slot = Value(a);
        } else {
            *slot = Value(makeArray(upper, false));
        }
    }
    return Flow::Normal;
}

Flow ConstStmt::exec(Runtime &rt)
{
    for (Item &item : items) {
        Value v = item.value->eval(rt);
        auto &n = static_cast<NameExpr &>(*item.target);
        if (!n.inProcedure) {
            GlobalVar *g = rt.globalIndex.value(n.name);
            if (!g)
                g = rt.declareGlobal(n.name);
            g->value = v;
            g->isConst = true;
            continue;
        }
        ensureResolved(rt, n);
        if (Value *slot = variableOf(rt, n, true))
            *slot = v;
    }
    return Flow::Normal;
}

Flow EraseStmt::exec(Runtime &rt)
{
    for (auto &t : targets) {
        Value *slot = t->ref(rt, nullptr);
        if (!slot || !slot->isArray())
            raise(err::TypeMismatch);
        if (slot->array()->locks > 0)
            raise(err::ArrayLocked);
        if (slot->array()->fixed) {
            Array &a = slot->mutableArray();
            for (Value &e : a.data)
                e = Value();
        } else {
            *slot = Value(makeArray({}, false));
        }
    }
    return Flow::Normal;
}

Flow IfStmt::exec(Runtime &rt)
{
    for (auto &[cond, block] : branches)
        if (truth(cond->eval(rt)))
            return rt.execBlock(block);
    return rt.execBlock(elseBlock);
}

Flow SelectStmt::exec(Runtime &rt)
{
    const Value t = Runtime::plain(test->eval(rt));
    const bool tLit = test->isLiteral();
    for (Case &c : cases) {
        for (Cond &cond : c.conds) {
            bool match = false;
            if (cond.kind == 0) {
                match = compareValues(t, cond.a->eval(rt), false, tLit, cond.a->isLiteral()) == 0;
            } else if (cond.kind == 1) {
                const int lo = compareValues(t, cond.a->eval(rt), false, tLit, cond.a->isLiteral());
                const int hi = compareValues(t, cond.b->eval(rt), false, tLit, cond.b->isLiteral());
                match = lo != 2 && hi != 2 && lo >= 0 && hi <= 0;
            } else {
                match = truth(binaryOp(cond.op, t, cond.a->eval(rt), tLit, cond.a->isLiteral()));
            }
            if (match)
                return rt.execBlock(c.body);
        }
    }
    return rt.execBlock(elseBlock);
}

Flow ForStmt::exec(Runtime &rt)
{
    Value *v = var->ref(rt, nullptr);
    if (!v)
        raise(err::IllegalAssign);
    const Value a = Runtime::plain(from->eval(rt));
    const Value b = Runtime::plain(to->eval(rt));
    const Value s = step ? Runtime::plain(step->eval(rt)) : Value(int16_t(1));
    if (a.isNull() || b.isNull() || s.isNull())
        raise(err::InvalidNull);
    auto integral = [](const Value &x) {
        switch (x.kind()) {
        case Kind::Integer: case Kind::Long: case Kind::Byte: case Kind::Boolean: case Kind::Empty:
            return true;
        default:
            return false;
        }
    };
    if (integral(a) && integral(b) && integral(s)) {
        const bool asLong = a.kind() == Kind::Long || b.kind() == Kind::Long || s.kind() == Kind::Long;
        int64_t i = a.toLong();
        const int64_t end = b.toLong(), st = s.toLong();
        auto store = [&](int64_t x) {
            if (!asLong && x >= INT16_MIN && x <= INT16_MAX)
                *v = Value(int16_t(x));
            else if (x >= INT32_MIN && x <= INT32_MAX)
                *v = Value(int32_t(x));
            else
                *v = Value(double(x));
        };
        store(i);
        for (;;) {
            if (st >= 0 ? i > end : i < end)
                break;
            const Flow f = rt.execBlock(body);
            if (f == Flow::ExitFor)
                break;
            if (f != Flow::Normal)
                return f;
            rt.tick();
            switch (v->kind()) {
            case Kind::Integer: i = v->integer(); break;
            case Kind::Long: i = v->longValue(); break;
            default: i = int64_t(Runtime::plain(*v).toDouble()); break;
            }
            i += st;
            store(i);
        }
        return Flow::Normal;
    }
    double i = a.toDouble();
    const double end = b.toDouble(), st = s.toDouble();
    const Kind kind = a.kind() == Kind::Currency || a.kind() == Kind::Single ? Kind::Double : a.kind();
    auto store = [&](double x) { *v = kind == Kind::Date ? Value::makeDate(x) : Value(x); };
    store(i);
    for (;;) {
        if (st >= 0 ? i > end : i < end)
            break;
        const Flow f = rt.execBlock(body);
        if (f == Flow::ExitFor)
            break;
        if (f != Flow::Normal)
            return f;
        rt.tick();
        i = Runtime::plain(*v).toDouble() + st;
        store(i);
    }
    return Flow::Normal;
}

Flow ForEachStmt::exec(Runtime &rt)
{
    const Value g = group->eval(rt);
    std::vector<Value> items;
    if (g.isArray())
        items = g.array()->data;
    else if (g.isObject() && g.object())
        items = g.object()->enumerate();
    else
        raise(err::NotCollection);
    for (const Value &item : items) {
        var->assign(rt, item, item.isObject());
        const Flow f = rt.execBlock(body);
        if (f == Flow::ExitFor)
            break;
        if (f != Flow::Normal)
            return f;
        rt.tick();
    }
    return Flow::Normal;
}

Flow DoStmt::exec(Runtime &rt)
{
    for (;;) {
        if (preKind) {
            const bool c = truth(preCond->eval(rt));
            if (preKind == 1 ? !c : c)
                break;
        }
        const Flow f = rt.execBlock(body);
        if (f == Flow::ExitDo)
            break;
        if (f != Flow::Normal)
            return f;
        if (postKind) {
            const bool c = truth(postCond->eval(rt));
            if (postKind == 1 ? !c : c)
                break;
        }
        rt.tick();
    }
    return Flow::Normal;
}

Flow WithStmt::exec(Runtime &rt)
{
    Value o = object->eval(rt);
    Frame *f = rt.frame;
    f->withStack.push_back(o);
    struct Pop { Frame *f; ~Pop() { f->withStack.pop_back(); } } pop{f};
    return rt.execBlock(body);
}

Flow OnErrorStmt::exec(Runtime &rt)
{
    rt.frame->resumeNext = resumeNext;
    rt.err->clear();
    return Flow::Normal;
}

// ---- runtime ---------------------------------------------------------------------------

Runtime::Runtime() : err(std::make_shared<ErrObject>()), alive(std::make_shared<bool>(true))
{
    frame = &topFrame;
}

Runtime::~Runtime()
{
    *alive = false;
    // Values may refer to class instances whose code lives in the chunks:
    // drop the values first.
    topFrame.withStack.clear();
    globals.clear();
    globalIndex.clear();
    namedObjects.clear();
    // Objects that refer to each other keep each other alive; empty them all
    // so that the cycles let go.
    for (const auto &w : m_instances)
        if (auto o = w.lock())
            o->clearFields();
}

void Runtime::enter()
{
    if (m_entryDepth++ > 0)
        return;
    m_clock.start();
    m_paused = 0;
    m_ticks = 0;
    m_depth = 0;
    frame = &topFrame;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void *addr = nullptr;
        std::size_t size = 0;
        if (pthread_attr_getstack(&attr, &addr, &size) == 0 && addr) {
            const std::size_t reserve = std::min(kStackReserve, size / 4);
            m_stackLimit = static_cast<char *>(addr) + reserve;
        }
        pthread_attr_destroy(&attr);
    }
    setHostCallHook([this] { checkTime(); });
}

void Runtime::leave()
{
    if (--m_entryDepth > 0)
        return;
    frame = &topFrame;
    topFrame.resumeNext = false;
    topFrame.withStack.clear();
    setHostCallHook(nullptr);
}

void Runtime::checkTime()
{
    if (timeoutMs >= 0 && m_clock.isValid() && m_clock.elapsed() - m_paused > timeoutMs)
        throw TimeoutSignal{};
}

void Runtime::checkStack()
{
    char probe;
    if ((m_stackLimit && &probe < m_stackLimit) || m_depth >= kMaxDepth)
        raise(err::OutOfStack);
}

GlobalVar *Runtime::declareGlobal(const QString &lower)
{
    if (GlobalVar *g = globalIndex.value(lower))
        return g;
    globals.emplace_back();
    GlobalVar *g = &globals.back();
    globalIndex.insert(lower, g);
    ++generation;
    return g;
}

void Runtime::addNamedObject(const QString &name, ObjectPtr object, bool globalMembers)
{
    const QString lower = name.toLower();
    for (NamedObject &o : namedObjects) {
        if (o.lower == lower) {
            o.object = std::move(object);
            o.globalMembers = globalMembers;
            ++generation;
            return;
        }
    }
    namedObjects.push_back({name, lower, std::move(object), globalMembers});
    ++generation;
}

void Runtime::registerChunk(Chunk &chunk)
{
    for (auto &p : chunk.procs)
        procedures.insert(p->lower, p.get());
    for (auto &c : chunk.classes)
        classes.insert(c->lower, c.get());
    ++generation;
}

bool Runtime::hasProcedure(const QString &name) const
{
    return procedures.contains(name.toLower());
}

void Runtime::addCode(const QString &code)
{
    RuntimeEntry entry(*this);
    std::unique_ptr<Chunk> chunk = parseProgram(code);
    registerChunk(*chunk);
    Chunk *c = chunk.get();
    m_chunks.push_back(std::move(chunk));
    try {
        execBlock(c->top);
    } catch (ScriptError &e) {
        if (!e.line)
            e.line = line;
        if (e.text.isEmpty() && e.line > 0 && e.line <= c->lines.size())
            e.text = c->lines[e.line - 1].trimmed();
        throw;
    }
}

void Runtime::executeText(const QString &code, bool global)
{
    RuntimeEntry entry(*this);
    const bool dynamic = !global && frame->proc;
    std::unique_ptr<Chunk> chunk = parseProgram(code, dynamic);
    registerChunk(*chunk);
    Chunk *c = chunk.get();
    const bool keep = !c->procs.empty() || !c->classes.empty();
    if (keep)
        m_chunks.push_back(std::move(chunk));
    Frame *saved = frame;
    const int savedLine = line;
    if (global)
        frame = &topFrame;
    try {
        execBlock(c->top);
    } catch (...) {
        frame = saved;
        throw;
    }
    frame = saved;
    line = savedLine;
}

Value Runtime::evalText(const QString &expression)
{
    RuntimeEntry entry(*this);
    ExprPtr e = parseExpression(expression, frame->proc != nullptr);
    return e->eval(*this);
}

Value Runtime::run(const QString &name, std::vector<Value> args)
{
    RuntimeEntry entry(*this);
    Procedure *p = procedures.value(name.toLower());
    if (!p)
        throw undefinedName(err::NotDefined, name);
    std::vector<Arg> a;
    for (Value &v : args)
        a.emplace_back(std::move(v));
    return callProcedure(p, nullptr, a);
}

void Runtime::evalArgs(ExprList &args, const Procedure *target, bool allByValue, std::vector<Arg> &out)
{
    out.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        out.emplace_back();
        Arg &a = out.back();
        const bool byRef = !allByValue && (!target || (i < target->params.size() && target->params[i].byRef));
        if (byRef) {
            a.ref = args[i]->ref(*this, &a.pin);
            if (a.pin)
                ++a.pin->locks;
        }
        if (!a.ref)
            a.value = args[i]->eval(*this);
    }
}

std::vector<Arg> Runtime::takeArgVector()
{
    if (m_argPool.empty())
        return {};
    std::vector<Arg> v = std::move(m_argPool.back());
    m_argPool.pop_back();
    return v;
}

void Runtime::giveArgVector(std::vector<Arg> &&v)
{
    v.clear();
    if (m_argPool.size() < 64)
        m_argPool.push_back(std::move(v));
}

Value Runtime::callProcedure(Procedure *proc, ClassInstance *me, std::vector<Arg> &args)
{
    if (args.size() != proc->params.size())
        raise(err::WrongArgs);
    checkStack();
    tick();
    Frame f;
    f.proc = proc;
    f.me = me;
    if (me)
        f.meHold = me->shared_from_this();
    const int n = proc->slotCount;
    Value inlineStore[8];
    Value *inlinePtrs[8];
    std::unique_ptr<Value[]> heapStore;
    std::unique_ptr<Value *[]> heapPtrs;
    Value *store = inlineStore;
    Value **ptrs = inlinePtrs;
    if (n > 8) {
        heapStore.reset(new Value[std::size_t(n)]);
        heapPtrs.reset(new Value *[std::size_t(n)]);
        store = heapStore.get();
        ptrs = heapPtrs.get();
    }
    for (int i = 0; i < n; ++i)
        ptrs[i] = &store[i];
    for (std::size_t i = 0; i < args.size(); ++i) {
        const int s = proc->firstParamSlot + int(i);
        if (proc->params[i].byRef && args[i].ref)
            ptrs[s] = args[i].ref;
        else
            store[s] = args[i].get();
    }
    f.vars = ptrs;
    Frame *saved = frame;
    const int savedLine = line;
    frame = &f;
    ++m_depth;
    try {
        execBlock(proc->body);
    } catch (ScriptError &e) {
        if (!e.line)
            e.line = line;
        frame = saved;
        --m_depth;
        throw;
    } catch (...) {
        frame = saved;
        --m_depth;
        throw;
    }
    frame = saved;
    line = savedLine;
    --m_depth;
    if (proc->kind == ProcKind::Function || proc->kind == ProcKind::PropertyGet)
        return std::move(store[0]);
    return Value();
}

Flow Runtime::execBlock(Block &block)
{
    for (auto &s : block) {
        line = s->line;
        if (!frame->resumeNext) {
            const Flow f = s->exec(*this);
            if (f != Flow::Normal)
                return f;
            continue;
        }
        try {
            const Flow f = s->exec(*this);
            if (f != Flow::Normal)
                return f;
        } catch (ScriptError &e) {
            if (!e.line)
                e.line = line;
            setError(e);
        }
    }
    return Flow::Normal;
}

void Runtime::setError(const ScriptError &e)
{
    err->number = e.number;
    err->description = e.description;
    err->source = e.source.isEmpty() ? QStringLiteral("VBScript runtime error") : e.source;
}

ObjectPtr Runtime::withObject()
{
    if (frame->withStack.empty())
        raise(505);
    const Value &v = frame->withStack.back();
    if (!v.isObject() || !v.object())
        raise(err::ObjectRequired);
    return v.object();
}

Value Runtime::currentMe()
{
    if (!frame->me)
        raise(1037);
    return Value(frame->meHold);
}

QString Runtime::msgBoxTitle() const
{
    return QCoreApplication::applicationName();
}

Value Runtime::indexValue(const Value &v, std::vector<Arg> &args)
{
    if (v.isArray()) {
        const std::vector<int> idx = indicesOf(args);
        return const_cast<Array &>(*v.array()).at(idx);
    }
    if (v.isObject()) {
        if (!v.object())
            raise(err::ObjectNotSet);
        return v.object()->get(QString(), args);
    }
    if (args.empty())
        return v;
    raise(err::TypeMismatch);
}

Value Runtime::plain(const Value &v)
{
    if (!v.isObject())
        return v;
    if (!v.object())
        raise(err::ObjectNotSet);
    std::vector<Arg> none;
    Value d = v.object()->get(QString(), none);
    if (d.isObject())
        raise(err::TypeMismatch);
    return d;
}

void Runtime::assignTo(Value &slot, const Value &v, bool isSet)
{
    if (slot.isArray() && slot.array()->locks > 0)
        raise(err::ArrayLocked);
    if (isSet) {
        if (!v.isObject())
            raise(err::ObjectRequired);
        slot = v;
        return;
    }
    if (v.isObject()) {
        slot = plain(v);
        return;
    }
    slot = v;
}

// ---- class instances ----------------------------------------------------------------

namespace {

// Runs Class_Terminate when the last reference goes, while the runtime lives.
struct Terminator
{
    void operator()(ClassInstance *p) const
    {
        ClassDef *c = p->classDef();
        if (!p->terminated && c->term && *p->runtimeAlive) {
            p->terminated = true;
            std::shared_ptr<ClassInstance> again(p, Terminator{});
            try {
                std::vector<Arg> none;
                p->runtime->callProcedure(c->term, p, none);
            } catch (...) {
                // An error in Class_Terminate has no one to report to.
            }
            return; // "again" deletes it
        }
        delete p;
    }
};

} // namespace

ObjectPtr Runtime::newInstance(ClassDef *cls)
{
    std::shared_ptr<ClassInstance> o(new ClassInstance(*this, cls), Terminator{});
    if (m_instances.size() >= 64 && m_instances.size() == m_instances.capacity())
        std::erase_if(m_instances, [](const std::weak_ptr<ClassInstance> &w) { return w.expired(); });
    m_instances.push_back(o);
    if (cls->init) {
        std::vector<Arg> none;
        callProcedure(cls->init, o.get(), none);
    }
    return o;
}

ClassInstance::ClassInstance(Runtime &rt, ClassDef *cls)
    : runtime(&rt), runtimeAlive(rt.alive), m_class(cls), m_fields(cls->fields.size())
{
    for (std::size_t i = 0; i < cls->fields.size(); ++i) {
        const ClassDef::Field &f = cls->fields[i];
        if (!f.isArray)
            continue;
        std::vector<int> upper;
        for (auto &b : f.bounds)
            upper.push_back(Runtime::plain(b->eval(rt)).toLong());
        m_fields[i] = Value(makeArray(upper, !upper.empty()));
    }
}

const ClassDef::Member *ClassInstance::find(const QString &name) const
{
    const QString key = name.isEmpty() ? m_class->defaultMember : name;
    if (key.isEmpty())
        return nullptr;
    const auto it = m_class->members.constFind(key);
    if (it == m_class->members.constEnd())
        return nullptr;
    if (!it->isPublic && !(runtime->frame && runtime->frame->me == this))
        return nullptr;
    return &*it;
}

Value ClassInstance::get(const QString &name, std::vector<Arg> &args)
{
    const ClassDef::Member *m = find(name);
    if (!m)
        raise(err::NoMember);
    return getMember(*m, args);
}

void ClassInstance::put(const QString &name, std::vector<Arg> &args, const Value &value, bool set)
{
    const ClassDef::Member *m = find(name);
    if (!m)
        raise(err::NoMember);
    putMember(*m, args, value, set);
}

bool ClassInstance::hasMember(const QString &name) const
{
    return find(name) != nullptr;
}

std::vector<Value> ClassInstance::enumerate()
{
    raise(err::NotCollection);
}

Value ClassInstance::getMember(const ClassDef::Member &m, std::vector<Arg> &args)
{
    switch (m.kind) {
    case ClassDef::Member::Field: {
        const Value &v = m_fields[std::size_t(m.index)];
        return args.empty() ? v : runtime->indexValue(v, args);
    }
    case ClassDef::Member::Method:
        return runtime->callProcedure(m_class->methods[std::size_t(m.index)], this, args);
    case ClassDef::Member::Property: {
        Procedure *g = m_class->props[std::size_t(m.index)].get;
        if (!g)
            raise(err::NoMember);
        return runtime->callProcedure(g, this, args);
    }
    }
    raise(err::NoMember);
}

void ClassInstance::putMember(const ClassDef::Member &m, std::vector<Arg> &args, const Value &value, bool set)
{
    switch (m.kind) {
    case ClassDef::Member::Field: {
        Value &slot = m_fields[std::size_t(m.index)];
        if (args.empty()) {
            runtime->assignTo(slot, value, set);
            return;
        }
        if (slot.isArray()) {
            runtime->assignTo(slot.mutableArray().at(indicesOf(args)), value, set);
            return;
        }
        if (slot.isObject() && slot.object()) {
            slot.object()->put(QString(), args, value, set);
            return;
        }
        raise(err::TypeMismatch);
    }
    case ClassDef::Member::Method:
        raise(err::IllegalAssign);
    case ClassDef::Member::Property: {
        const ClassDef::Prop &p = m_class->props[std::size_t(m.index)];
        Procedure *proc = set ? p.set : p.let;
        if (!proc && !set && value.isObject())
            proc = p.set;
        if (!proc)
            raise(err::NoMember);
        if (set && !value.isObject())
            raise(err::ObjectRequired);
        args.emplace_back(proc == p.let && value.isObject() ? Runtime::plain(value) : value);
        runtime->callProcedure(proc, this, args);
        return;
    }
    }
}

// ---- Err -----------------------------------------------------------------------------

Value ErrObject::get(const QString &name, std::vector<Arg> &args)
{
    const QString n = name.toLower();
    if (n.isEmpty() || n == QLatin1String("number"))
        return Value(int32_t(number));
    if (n == QLatin1String("description"))
        return Value(description);
    if (n == QLatin1String("source"))
        return Value(source);
    if (n == QLatin1String("helpfile"))
        return Value(helpFile);
    if (n == QLatin1String("helpcontext"))
        return Value(int32_t(helpContext));
    if (n == QLatin1String("clear")) {
        clear();
        return Value();
    }
    if (n == QLatin1String("raise")) {
        if (args.empty() || args.size() > 5)
            raise(err::WrongArgs);
        const int num = args[0].get().toLong();
        ScriptError e;
        e.number = num;
        e.source = args.size() > 1 && !args[1].get().isEmpty() ? args[1].get().toString() : QString();
        e.description = args.size() > 2 && !args[2].get().isEmpty() ? args[2].get().toString()
                                                                     : errorDescription(num);
        if (args.size() > 3)
            helpFile = args[3].get().toString();
        if (args.size() > 4)
            helpContext = args[4].get().toLong();
        throw e;
    }
    raise(err::NoMember);
}

void ErrObject::put(const QString &name, std::vector<Arg> &, const Value &value, bool)
{
    const QString n = name.toLower();
    if (n.isEmpty() || n == QLatin1String("number"))
        number = value.toLong();
    else if (n == QLatin1String("description"))
        description = value.toString();
    else if (n == QLatin1String("source"))
        source = value.toString();
    else if (n == QLatin1String("helpfile"))
        helpFile = value.toString();
    else if (n == QLatin1String("helpcontext"))
        helpContext = value.toLong();
    else
        raise(err::NoMember);
}

bool ErrObject::hasMember(const QString &name) const
{
    static const QStringList names = {"number", "description", "source", "helpfile", "helpcontext", "clear", "raise"};
    return names.contains(name.toLower());
}

} // namespace pellor::platform::vbs
