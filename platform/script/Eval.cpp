// Evaluation of the tree: names, expressions and statements.

#include "platform/script/RegExp.h"
#include "platform/script/Runtime.h"

#include <algorithm>
#include <cmath>

namespace pellor::platform::vbs {

namespace {

// Runs f, the evaluation of a block statement's own expression. Under On
// Error Resume Next an error there is recorded and execution goes on with the
// next statement, which is the first one inside the block; true tells the
// statement so. Without it the error goes on up.
template <typename F>
bool resumedAfter(Runtime &rt, F &&f)
{
    if (!rt.frame->resumeNext) {
        f();
        return false;
    }
    try {
        f();
        return false;
    } catch (ScriptError &e) {
        if (!e.line)
            e.line = rt.line;
        rt.setError(e);
        return true;
    }
}

// The body of a loop whose header failed under On Error Resume Next: it runs
// once, as the statement after the header, and the loop ends.
Flow runOnce(Runtime &rt, Block &body)
{
    const Flow f = rt.execBlock(body);
    return f == Flow::ExitFor || f == Flow::ExitDo ? Flow::Normal : f;
}

} // namespace

std::vector<int> evalIndices(Runtime &rt, const ExprList &exprs)
{
    std::vector<int> idx;
    idx.reserve(exprs.size());
    for (auto &e : exprs)
        idx.push_back(Runtime::plain(e->eval(rt)).toLong());
    return idx;
}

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
            throw namedError(err::Undefined, n.display);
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

// Built-in functions only read their arguments: when every argument lies in
// a variable or a literal, they are handed over where they lie instead of as
// copies. Not when only some do: evaluating one argument could change a
// variable that another names.
constexpr std::size_t kMaxDirectArgs = 4;

static void builtinArgs(Runtime &rt, ExprList &args, std::vector<Arg> &out)
{
    constexpr std::size_t kMax = kMaxDirectArgs;
    const Value *direct[kMax];
    if (args.size() <= kMax) {
        std::size_t i = 0;
        while (i < args.size() && (direct[i] = args[i]->peek(rt)))
            ++i;
        if (i == args.size()) {
            for (i = 0; i < args.size(); ++i)
                out.emplace_back().ref = const_cast<Value *>(direct[i]);
            return;
        }
    }
    for (ExprPtr &e : args)
        out.emplace_back(e->eval(rt));
}

// The common cases first, and small: a local variable, a call of a
// procedure or of a built-in function bound in this run.
Value NameExpr::eval(Runtime &rt)
{
    if (res == Res::Local && args.empty()) {
        const Value &v = *rt.frame->vars[slot];
        if (!(hasParens && v.isObject()))
            return v;
    } else if (generation == rt.generation) {
        if (res == Res::Proc)
            return rt.callWritten(static_cast<Procedure *>(target), nullptr, args, argAccess);
        if (res == Res::Builtin)
            return callBuiltin(rt);
        if (res == Res::Global && args.empty()) {
            const Value &v = static_cast<GlobalVar *>(target)->value;
            if (!(hasParens && v.isObject()))
                return v;
        }
    }
    return evalOther(rt);
}

Value NameExpr::callBuiltin(Runtime &rt)
{
    auto *b = static_cast<Builtin *>(target);
    // The checks of the function against this call hold until the name is
    // bound to another function.
    if (b != checkedBuiltin) [[unlikely]] {
        if (b->isConstant) {
            if (!args.empty())
                raise(err::TypeMismatch);
            return b->constant;
        }
        if (b->statementOnly)
            raise(err::TypeMismatch);
        if (int(args.size()) < b->minArgs || int(args.size()) > b->maxArgs)
            raise(err::WrongArgs);
        checkedBuiltin = b;
    }
    // The node's own list, unless a call inside its arguments or the
    // function itself (through a default member) is using it already. It
    // keeps its size between calls; values evaluated into it are let go
    // after each call.
    if (builtinArgsBusy) [[unlikely]] {
        ArgScope a(rt);
        builtinArgs(rt, args, a.v);
        return b->fn(rt, a.v);
    }
    const std::size_t n = args.size();
    if (builtinArgList.size() != n) [[unlikely]] {
        builtinArgList.clear();
        builtinArgList.resize(n);
        argAccess.assign(n, OperandAccess());
    }
    struct Busy
    {
        bool &busy;
        explicit Busy(bool &f) : busy(f) { busy = true; }
        ~Busy() { busy = false; }
    } busy(builtinArgsBusy);
    std::size_t i = 0;
    while (i < n) {
        const Value *v = argAccess[i].direct(rt, args[i].get());
        if (!v)
            break;
        builtinArgList[i++].ref = const_cast<Value *>(v);
    }
    if (i == n)
        return b->fn(rt, builtinArgList);
    return callBuiltinEvaluated(rt, b);
}

// Not every argument lies in a variable or a literal: all are evaluated, in
// order (evaluating one could change a variable that another names).
Value NameExpr::callBuiltinEvaluated(Runtime &rt, const Builtin *b)
{
    struct Drop
    {
        std::vector<Arg> &list;
        ~Drop()
        {
            for (Arg &a : list)
                a.value = Value();
        }
    } drop{builtinArgList};
    for (std::size_t i = 0; i < args.size(); ++i) {
        Arg &a = builtinArgList[i];
        a.ref = nullptr;
        a.value = args[i]->eval(rt);
    }
    return b->fn(rt, builtinArgList);
}

Value NameExpr::evalOther(Runtime &rt)
{
    if (res == Res::Local) {
        Value &v = *rt.frame->vars[slot];
        if (args.empty() && !(hasParens && v.isObject()))
            return v;
        ArgScope a(rt);
        rt.evalArgs(args, nullptr, true, a.v);
        return rt.indexValue(v, a.v);
    }
    ensureResolved(rt, *this);
    switch (res) {
    case Res::Local: case Res::Global: {
        Value &v = res == Res::Local ? *rt.frame->vars[slot] : static_cast<GlobalVar *>(target)->value;
        // "f()" of an object calls its default member (a GetRef calls its procedure).
        if (args.empty() && !(hasParens && v.isObject()))
            return v;
        ArgScope a(rt);
        rt.evalArgs(args, nullptr, true, a.v);
        return rt.indexValue(v, a.v);
    }
    case Res::Proc: {
        return rt.callWritten(static_cast<Procedure *>(target), nullptr, args, argAccess);
    }
    case Res::Builtin:
        return callBuiltin(rt);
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
            throw namedError(err::TypeMismatch, display);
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

const Value *NameExpr::peek(Runtime &rt)
{
    if (res == Res::Local && args.empty() && !hasParens)
        return rt.frame->vars[slot];
    return nullptr;
}

void NameExpr::call(Runtime &rt)
{
    ensureResolved(rt, *this);
    if (res == Res::Implicit) {
        if (strict)
            throw namedError(err::Undefined, display);
        Value *v = variableOf(rt, *this, false);
        if (!v || (!v->isArray() && !v->isObject()))
            throw namedError(err::TypeMismatch, display);
    }
    if (res == Res::Builtin) {
        auto *b = static_cast<Builtin *>(target);
        // A conversion as a statement has nowhere to put its value.
        if (b->valueOnly)
            raise(458);
        if (b->statementOnly) {
            if (int(args.size()) < b->minArgs || int(args.size()) > b->maxArgs)
                raise(err::WrongArgs);
            ArgScope a(rt);
            builtinArgs(rt, args, a.v);
            b->fn(rt, a.v);
            return;
        }
    }
    eval(rt);
}

Value *NameExpr::ref(Runtime &rt, ArrayPtr *pin)
{
    if (res == Res::Local && args.empty() && !hasParens)   // the common ByRef argument
        return rt.frame->vars[slot];
    return refOther(rt, pin);
}

Value *NameExpr::refOther(Runtime &rt, ArrayPtr *pin)
{
    ensureResolved(rt, *this);
    bool isConst = false;
    Value *v = variableOf(rt, *this, true, &isConst);
    if (!v || isConst)
        return nullptr;
    // "o()" of an object is its default member's value, not the variable.
    if (args.empty())
        return hasParens && v->isObject() ? nullptr : v;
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

Value NewExpr::eval(Runtime &rt)
{
    ClassDef *c = rt.classes.value(className);
    if (!c && className == QLatin1String("regexp"))
        return Value(newRegExp());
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
    if (appendMode == 0)
        return assign(rt);
    return execFirstOrAppend(rt);
}

// The variable a plain target names, when it is one: a local, or a global
// that is no constant and still bound as it was; nullptr otherwise.
static Value *plainVariable(Runtime &rt, NameExpr *t)
{
    if (t->res == NameExpr::Res::Local)
        return rt.frame->vars[t->slot];
    if (t->res == NameExpr::Res::Global && t->generation == rt.generation) {
        auto *g = static_cast<GlobalVar *>(t->target);
        if (!g->isConst)
            return &g->value;
    }
    return nullptr;
}

Flow AssignStmt::assign(Runtime &rt)
{
    Value v = value->eval(rt);
    // A plain value into a variable: moved in, without the general rules
    // (which only matter for objects and locked arrays).
    if (plainTarget && !v.isObject()) {
        if (Value *slot = plainVariable(rt, plainTarget); slot && (!slot->isArray() || slot->array()->locks == 0)) {
            *slot = std::move(v);
            return Flow::Normal;
        }
    }
    target->assign(rt, v, isSet);
    return Flow::Normal;
}

namespace {

// Built-in functions that may run script code of their own or hand out an
// object whose members may.
bool mayRunCode(const Builtin *b)
{
    static const Builtin *const risky[] = {
        findBuiltin(QStringLiteral("eval")), findBuiltin(QStringLiteral("execute")),
        findBuiltin(QStringLiteral("executeglobal")), findBuiltin(QStringLiteral("getref")),
        findBuiltin(QStringLiteral("createobject")), findBuiltin(QStringLiteral("getobject")),
        findBuiltin(QStringLiteral("msgbox")), findBuiltin(QStringLiteral("inputbox")),
    };
    return std::find(std::begin(risky), std::end(risky), b) != std::end(risky);
}

// Whether evaluating e can run script code only through objects in the
// variables it reads (collected in vars): it holds literals, operators,
// plain local or global variables and built-in calls, and nothing else.
// Unknown while a name in it has not been bound yet.
enum class Reads : int8_t { No, Yes, Unknown };

Reads readsOnly(Expr *e, std::vector<NameExpr *> &vars)
{
    if (dynamic_cast<Literal *>(e))
        return Reads::Yes;
    if (auto *p = dynamic_cast<ParenExpr *>(e))
        return readsOnly(p->inner.get(), vars);
    if (auto *u = dynamic_cast<UnaryExpr *>(e))
        return readsOnly(u->operand.get(), vars);
    if (auto *b = dynamic_cast<BinaryExpr *>(e)) {
        const Reads l = readsOnly(b->left.get(), vars), r = readsOnly(b->right.get(), vars);
        if (l == Reads::No || r == Reads::No)
            return Reads::No;
        return l == Reads::Unknown || r == Reads::Unknown ? Reads::Unknown : Reads::Yes;
    }
    auto *n = dynamic_cast<NameExpr *>(e);
    if (!n)
        return Reads::No;
    if (n->res == NameExpr::Res::Unresolved)
        return Reads::Unknown;
    if ((n->res == NameExpr::Res::Local || n->res == NameExpr::Res::Global) && n->args.empty() && !n->hasParens) {
        vars.push_back(n);
        return Reads::Yes;
    }
    if (n->res != NameExpr::Res::Builtin || mayRunCode(static_cast<const Builtin *>(n->target)))
        return Reads::No;
    Reads all = Reads::Yes;
    for (ExprPtr &a : n->args) {
        const Reads r = readsOnly(a.get(), vars);
        if (r == Reads::No)
            return Reads::No;
        if (r == Reads::Unknown)
            all = Reads::Unknown;
    }
    return all;
}

} // namespace

// Whether the right side of "s = s & x" may change s before s would be read
// in place after it: when it may run script code (a call, a member, an
// object's default member).
bool AssignStmt::appendMayChangeTarget(Runtime &rt)
{
    if (appendPure < 0 || appendGeneration != rt.generation) {
        appendReads.clear();
        auto *b = static_cast<BinaryExpr *>(value.get());
        const Reads r = readsOnly(b->right.get(), appendReads);
        if (r == Reads::Unknown)
            return true;   // worked out again once the names are bound
        appendPure = r == Reads::Yes;
        appendGeneration = rt.generation;
    }
    if (!appendPure)
        return true;
    for (NameExpr *n : appendReads) {
        const Value *v = n->res == NameExpr::Res::Local ? rt.frame->vars[n->slot]
                                                        : &static_cast<GlobalVar *>(n->target)->value;
        if (v->isObject())
            return true;
    }
    return false;
}

Flow AssignStmt::execFirstOrAppend(Runtime &rt)
{
    // "s = s & x" grows s in place instead of copying it each time.
    if (appendMode < 0) {
        auto *t = dynamic_cast<NameExpr *>(target.get());
        auto *b = dynamic_cast<BinaryExpr *>(value.get());
        auto *l = b ? dynamic_cast<NameExpr *>(b->left.get()) : nullptr;
        appendMode = !isSet && t && l && b->op == BinOp::Concat && t->args.empty() && l->args.empty()
                     && t->name == l->name;
        plainTarget = !isSet && t && t->args.empty() ? t : nullptr;
    }
    if (appendMode) {
        auto *t = static_cast<NameExpr *>(target.get());
        auto *b = static_cast<BinaryExpr *>(value.get());
        auto *l = static_cast<NameExpr *>(b->left.get());
        Value *slot = plainVariable(rt, t);
        if (slot && slot == plainVariable(rt, l)) {
            if (slot->isString()) {
                // The text is read before the right side runs. When that side
                // may change it, a share of the text is kept: a change to the
                // variable then leaves the share as it was read.
                QString before;
                bool guarded = false;
                if (appendPure == 1 && appendGeneration == rt.generation) [[likely]] {
                    for (NameExpr *n : appendReads) {
                        const Value *v = n->res == NameExpr::Res::Local ? rt.frame->vars[n->slot]
                                                                        : &static_cast<GlobalVar *>(n->target)->value;
                        guarded |= v->isObject();
                    }
                } else {
                    guarded = appendMayChangeTarget(rt);
                }
                if (guarded)
                    before = slot->string();
                Value r = b->right->eval(rt);
                // The right side may have run code that binds the name anew.
                slot = plainVariable(rt, t);
                if (guarded) {
                    if (!slot || !slot->isString() || slot->string().constData() != before.constData()
                        || slot->string().size() != before.size()) {
                        Value joined = binaryOp(BinOp::Concat, Value(std::move(before)), r);
                        target->assign(rt, joined, false);
                        return Flow::Normal;
                    }
                    before = QString();   // let go of the share, so the text grows in place
                }
                if (slot && slot->isString() && !slot->oddBytes() && !r.oddBytes() && !r.isObject() && !r.isArray()) {
                    if (!r.isNull())
                    {
                        const QString converted = r.kind() == Kind::String ? QString() : r.toString();
                        const QString &tail = r.kind() == Kind::String ? r.string() : converted;
                        // The cap holds for every append; the memory budget is
                        // charged when the text moves to a bigger block.
                        const qsizetype length = slot->string().size() + tail.size();
                        if (length > rt.limits.maxStringLength)
                            raise(14);
                        if (length > slot->string().capacity())
                            noteAllocation(std::size_t(length) * sizeof(QChar));
                        slot->appendString(tail);
                    }
                    return Flow::Normal;
                }
                Value joined = binaryOp(BinOp::Concat, slot ? *slot : target->eval(rt), r);
                target->assign(rt, joined, false);
                return Flow::Normal;
            }
        }
    }
    return assign(rt);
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
        if (!n.inProcedure)
            rt.declareGlobal(n.name);
        ensureResolved(rt, n);
        Value *slot = variableOf(rt, n, true);
        if (!slot || !v.isArray || slot->isArray())
            continue;
        const std::vector<int> upper = evalIndices(rt, v.bounds);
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
        const std::vector<int> upper = evalIndices(rt, v.bounds);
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
            for (std::size_t i = 0; i < keep; ++i) {
                a->data[i] = old.data[i];
                if ((i & 0xFFFF) == 0xFFFF)
                    pollTimeout();
            }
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
            GlobalVar *g = rt.declareGlobal(n.name);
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
    for (auto &branch : branches) {
        Expr &cond = *branch.first;
        bool holds = false;
        if (resumedAfter(rt, [&] { holds = cond.test(rt); }) || holds)
            return rt.execBlock(branch.second);
    }
    return elseBlock.empty() ? Flow::Normal : rt.execBlock(elseBlock);
}

Flow SelectStmt::exec(Runtime &rt)
{
    Value t;
    // A selector that fails under On Error Resume Next runs no case at all.
    if (resumedAfter(rt, [&] { t = Runtime::plain(test->eval(rt)); }))
        return Flow::Normal;
    const bool tLit = test->isLiteral();
    for (Case &c : cases) {
        for (ExprPtr &v : c.values) {
            bool match = false;
            if (resumedAfter(rt, [&] { match = compareValues(t, v->eval(rt), false, tLit, v->isLiteral()) == 0; })
                || match)
                return rt.execBlock(c.body);
        }
    }
    return rt.execBlock(elseBlock);
}

Flow ForStmt::exec(Runtime &rt)
{
    Value *v = nullptr;
    Value a, b, s;
    if (resumedAfter(rt, [&] {
            v = var->ref(rt, nullptr);
            if (!v)
                raise(err::IllegalAssign);
            a = Runtime::plain(from->eval(rt));
            b = Runtime::plain(to->eval(rt));
            s = step ? Runtime::plain(step->eval(rt)) : Value(int16_t(1));
            if (a.isNull() || b.isNull() || s.isNull())
                raise(err::InvalidNull);
        }))
        return runOnce(rt, body);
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
        auto store = [&](int64_t x) { *v = Value::fromInteger(x, asLong ? Kind::Long : Kind::Integer); };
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
    // While g shares the array, the body's writes to it go to a copy split
    // off by mutableArray, so the elements can be walked where they are. A
    // locked array is the exception: ByRef parameters bound to its elements
    // write in place, so it is walked as it stood at the start.
    Value g;
    std::vector<Value> copy;
    const std::vector<Value> *items = &copy;
    if (resumedAfter(rt, [&] {
            g = group->eval(rt);
            if (g.isArray()) {
                if (g.array()->locks > 0)
                    copy = g.array()->data;
                else
                    items = &g.array()->data;
            } else if (g.isObject() && g.object()) {
                copy = g.object()->enumerate();
            } else {
                raise(err::NotCollection);
            }
        }))
        return runOnce(rt, body);
    for (const Value &item : *items) {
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
            // A failing condition goes on into the body (and so round again).
            bool c = false;
            if (!resumedAfter(rt, [&] { c = preCond->test(rt); }) && (preKind == 1 ? !c : c))
                break;
        }
        const Flow f = rt.execBlock(body);
        if (f == Flow::ExitDo)
            break;
        if (f != Flow::Normal)
            return f;
        if (postKind) {
            // The statement after "Loop While" is the one after the loop.
            bool c = false;
            if (resumedAfter(rt, [&] { c = postCond->test(rt); }) || (postKind == 1 ? !c : c))
                break;
        }
        rt.tick();
    }
    return Flow::Normal;
}

Flow WithStmt::exec(Runtime &rt)
{
    Value o;
    resumedAfter(rt, [&] { o = object->eval(rt); });
    Frame *f = rt.frame;
    f->withStack.push_back(o);
    struct Pop { Frame *f; ~Pop() { f->withStack.pop_back(); } } pop{f};
    return rt.execBlock(body);
}

Flow ExitStmt::exec(Runtime &rt)
{
    if (flow == Flow::ExitProc)
        rt.err->clear();
    return flow;
}

Flow OnErrorStmt::exec(Runtime &rt)
{
    rt.frame->resumeNext = resumeNext;
    rt.err->clear();
    return Flow::Normal;
}

} // namespace pellor::platform::vbs
