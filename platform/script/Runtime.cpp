/*
 * Loads script text, runs it and supplies the objects it works with: global variables, class
 * instances, Err and Me. Text is parsed into a Chunk whose names are registered before its
 * statements run through execBlock, and procedure calls meet in invoke, which builds the slots and
 * the Frame. The current frame, line and call depth are shared state, so code that switches frames
 * must put the old one back on every way out. Errors travel as ScriptError exceptions until a
 * block under On Error Resume Next records them in Err. Procedures and classes are held by raw
 * pointer, so their chunks must outlive the lookup tables.
 */
#include "platform/script/Runtime.h"
#include "platform/script/Parser.h"
#include "platform/script/QtBridge.h"

#include <pthread.h>

namespace pellor::platform::vbs {

namespace {

// Counts procedure calls and nested texts together. It works beside the stack check and is the
// only bound left when the thread's stack could not be measured.
constexpr int kMaxDepth = 20000;
constexpr std::size_t kStackReserve = 512 * 1024;
constexpr std::size_t kFillStep = std::size_t(1) << 16;

} // namespace

// Everything except number and description stays empty or zero. The zero line lets the run loop
// fill in the current line later, and the empty source makes setError use its default.
ScriptError namedError(int number, const QString &name)
{
    return ScriptError{number, errorDescription(number) + QStringLiteral(": '") + name + QLatin1Char('\''), {}, 0, 0, {}, {}, 0};
}

std::vector<int> indicesOf(std::vector<Arg> &args)
{
    std::vector<int> idx;
    idx.reserve(args.size());
    for (const Arg &a : args)
        idx.push_back(a.get().toLong());
    return idx;
}

// Bounds are inclusive upper ones: {2, 3} gives 3 * 4 = 12 elements, and a bound of -1 gives none.
// An empty list means an array without dimensions yet. Its product stays 1, so the size is set to
// 0 separately below.
ArrayPtr makeArray(const std::vector<int> &upper, bool fixed)
{
    auto a = std::make_shared<Array>();
    a->upper = upper;
    a->fixed = fixed;
    for (int u : upper)
        if (u < -1)
            raise(err::Subscript);
    // Sizes multiply: check each step so that the product cannot wrap.
    std::size_t n = 1;
    for (int u : upper) {
        n *= std::size_t(u + 1);
        if (n > currentLimits().maxArrayElements)
            raise(err::OutOfMemory);
    }
    checkArrayElements(n);
    // A large array is filled in steps, between which the run may time out.
    const std::size_t size = upper.empty() ? 0 : n;
    // Reserving the whole size first keeps the steps from moving elements already made. With 65536
    // elements a step, 200000 elements take four rounds, the last one shorter.
    a->data.reserve(size);
    while (a->data.size() < size) {
        a->data.resize(std::min(size, a->data.size() + kFillStep));
        pollTimeout();
    }
    return a;
}

// ---- runtime ---------------------------------------------------------------------------

Runtime::Runtime() : err(std::make_shared<ErrObject>()), alive(std::make_shared<bool>(true))
{
    frame = &topFrame;
}

Runtime::~Runtime()
{
    // Objects still held by globals are let go while the code lives, so that
    // their Class_Terminate runs as at the end of any script.
    try {
        // Class_Terminate is script code, so it needs the same set-up as any other run.
        RuntimeEntry entry(*this);
        for (GlobalVar &g : globals) {
            // The value leaves the variable before it is destroyed at the end of the round. A
            // Class_Terminate that reads this global therefore finds it empty instead of half
            // destroyed.
            Value gone = std::move(g.value);
            g.value = Value();
        }
    } catch (...) {
        // A terminating object has no one left to report to.
    }
    *alive = false;
    // The alive flag is down from here on, so objects released below are deleted without running
    // script, and a Me that outlives the runtime refuses access.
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

// Entries nest, for example when a running script calls Execute. Only the outermost one starts the
// clock, resets depth and frame and installs the hooks, so nested runs share one time budget. Each
// call must be matched by one to leave.
void Runtime::enter()
{
    if (m_entryDepth++ > 0)
        return;
    m_clock.start();
    m_paused = 0;
    m_seenBeat = g_beat.load(std::memory_order_relaxed);
    m_beating = timeoutMs >= 0;
    if (m_beating)
        attachBeat();
    m_depth = 0;
    frame = &topFrame;
    m_limitsScope.emplace(limits, [this] { tick(); });
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void *addr = nullptr;
        std::size_t size = 0;
        if (pthread_attr_getstack(&attr, &addr, &size) == 0 && addr) {
            // The stack grows downwards, so the limit lies a little above its lowest address. The
            // reserve leaves room for native code and for raising the error: 512 KiB on an 8 MiB
            // stack, but a quarter, 256 KiB, on a 1 MiB one.
            const std::size_t reserve = std::min(kStackReserve, size / 4);
            m_stackLimit = static_cast<char *>(addr) + reserve;
        }
        pthread_attr_destroy(&attr);
    }
    // The previous hook is kept so that leave can put it back.
    m_outerHostHook = exchangeHostCallHook([this] { checkTime(); });
}

// Undoes enter once the outermost entry ends. Inner entries only lower the count, because the
// clock, limits and hooks are still in use by the run around them.
void Runtime::leave()
{
    if (--m_entryDepth > 0)
        return;
    frame = &topFrame;
    // An On Error Resume Next or an open With at the top level must not carry over into the next
    // entry, since topFrame is reused.
    topFrame.resumeNext = false;
    topFrame.withStack.clear();
    m_limitsScope.reset();
    exchangeHostCallHook(std::move(m_outerHostHook));
    if (m_beating)
        detachBeat();
    m_beating = false;
}

// A negative timeoutMs turns the limit off. Paused time does not count: with a limit of 5000, 5600
// ms elapsed and 700 ms paused make 4900, and the run goes on.
void Runtime::checkTime()
{
    if (timeoutMs >= 0 && m_clock.isValid() && m_clock.elapsed() - m_paused > timeoutMs)
        throw TimeoutSignal{};
}

void Runtime::checkStack()
{
    // The address of a local variable stands for the current top of the stack, so deep recursion
    // in native code is noticed even while m_depth is still low.
    char probe;
    if ((m_stackLimit && &probe < m_stackLimit) || m_depth >= kMaxDepth)
        raise(err::OutOfStack);
}

// Returns the existing variable if there is one, value untouched, so declaring a name twice is
// harmless. The index keeps pointers to the elements of globals, which must therefore stay in
// place as the container grows.
GlobalVar *Runtime::declareGlobal(const QString &lower)
{
    if (GlobalVar *g = globalIndex.value(lower))
        return g;
    globals.emplace_back();
    GlobalVar *g = &globals.back();
    globalIndex.insert(lower, g);
    // The generation number changes whenever a name is added or bound to something else. Code that
    // changes what a name refers to has to raise it too.
    ++generation;
    return g;
}

// A name that is already taken, compared without regard to case, gets the new object in its old
// position in the list. The order of the named objects thus stays that of their first addition.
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
    namedObjects.push_back({lower, std::move(object), globalMembers});
    ++generation;
}

// The tables take raw pointers into the chunk, so a chunk with procedures or classes has to be
// kept in m_chunks. A later definition replaces an earlier one of the same name.
void Runtime::registerChunk(Chunk &chunk)
{
    for (auto &p : chunk.procs)
        procedures.insert(p->lower, p.get());
    for (auto &c : chunk.classes)
        classes.insert(c->lower, c.get());
    declareAhead(chunk.top);
    ++generation;
}

// Declarations hold for the whole text, wherever they stand: variables of
// the top level exist (and constants have their values) before the first
// statement runs, so that Option Explicit code may use them above, also
// when they stand in a branch that is not taken.
void Runtime::declareAhead(Block &block)
{
    // Descends into every statement listed here that holds a block. A new kind of statement with a
    // body needs a branch of its own, or variables declared inside it would not exist before it
    // runs.
    for (auto &st : block) {
        Stmt *s = st.get();
        if (auto *dim = dynamic_cast<DimStmt *>(s)) {
            // Only the name is made here. The Dim statement itself is not executed by this pass.
            for (const DimStmt::Var &v : dim->vars)
                declareGlobal(v.target->name);
        } else if (auto *k = dynamic_cast<ConstStmt *>(s); k && k->global) {
            for (const ConstStmt::Item &item : k->items) {
                // Brackets around a literal do not make it computed, so Const A = (5) also has its
                // value from the start.
                const Expr *e = item.value.get();
                while (auto *p = dynamic_cast<const ParenExpr *>(e))
                    e = p->inner.get();
                auto *lit = dynamic_cast<const Literal *>(e);
                if (!lit)
                    continue; // computed constants get their value where they stand
                GlobalVar *g = declareGlobal(static_cast<NameExpr &>(*item.target).name);
                g->value = lit->value;
                g->isConst = true;
            }
        } else if (auto *i = dynamic_cast<IfStmt *>(s)) {
            for (auto &branch : i->branches)
                declareAhead(branch.second);
            declareAhead(i->elseBlock);
        } else if (auto *sel = dynamic_cast<SelectStmt *>(s)) {
            for (auto &c : sel->cases)
                declareAhead(c.body);
            declareAhead(sel->elseBlock);
        } else if (auto *f = dynamic_cast<ForStmt *>(s)) {
            declareAhead(f->body);
        } else if (auto *fe = dynamic_cast<ForEachStmt *>(s)) {
            declareAhead(fe->body);
        } else if (auto *d = dynamic_cast<DoStmt *>(s)) {
            declareAhead(d->body);
        } else if (auto *w = dynamic_cast<WithStmt *>(s)) {
            declareAhead(w->body);
        }
    }
}

bool Runtime::hasProcedure(const QString &name) const
{
    return procedures.contains(name.toLower());
}

// The chunk is stored before it runs and stays stored if a statement fails, because its procedures
// are already registered and may be called later. A parse error is thrown before anything is
// registered.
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
        // Lines count from 1 and the list from 0. The range check also covers a line number that
        // does not belong to this chunk's text.
        if (e.text.isEmpty() && e.line > 0 && e.line <= c->lines.size())
            e.text = c->lines[e.line - 1].trimmed();
        throw;
    }
}

// Text run by Execute, ExecuteGlobal and Eval nests as calls do: it counts
// against the same depth and stack limits.
struct Runtime::NestedRun
{
    Runtime &rt;
    explicit NestedRun(Runtime &r) : rt(r)
    {
        // The check comes before the count. If it raises, the object was never completed and its
        // destructor does not run, so the count must not have been raised yet.
        rt.checkStack();
        ++rt.m_depth;
    }
    ~NestedRun() { --rt.m_depth; }
    NestedRun(const NestedRun &) = delete;
    NestedRun &operator=(const NestedRun &) = delete;
};

// Without global, the text runs in the current frame and so sees the local variables of the
// procedure around it. With global it runs in topFrame, also when called from inside a procedure.
void Runtime::executeText(const QString &code, bool global)
{
    RuntimeEntry entry(*this);
    NestedRun nested(*this);
    const bool dynamic = !global && frame->proc;
    std::unique_ptr<Chunk> chunk = parseProgram(code, dynamic);
    registerChunk(*chunk);
    Chunk *c = chunk.get();
    // Text that defines procedures or classes must live on, as the tables point into it. Other
    // text is freed on return, so that a script calling Execute in a loop does not pile up chunks.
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
        // An error reports the line of the statement that ran the text.
        frame = saved;
        line = savedLine;
        throw;
    }
    frame = saved;
    line = savedLine;
}

// The parser is told whether a procedure is running, as for Execute. The expression tree is
// dropped on return, so the result must not depend on it.
Value Runtime::evalText(const QString &expression)
{
    RuntimeEntry entry(*this);
    NestedRun nested(*this);
    ExprPtr e = parseExpression(expression, frame->proc != nullptr);
    return e->eval(*this);
}

// Entry point for the host. The arguments are this call's own copies, so what the procedure
// assigns to a ByRef parameter does not reach the host's values.
Value Runtime::run(const QString &name, std::vector<Value> args)
{
    RuntimeEntry entry(*this);
    Procedure *p = procedures.value(name.toLower());
    if (!p)
        throw namedError(err::NotDefined, name);
    std::vector<Arg> a;
    for (Value &v : args)
        a.emplace_back(std::move(v));
    return callProcedure(p, nullptr, a);
}

// Without a target the callee is unknown, and every argument is offered by reference unless
// allByValue is set. With a target its parameters decide, and surplus arguments go by value: for
// one ByRef parameter and two arguments, the first is a reference and the second a value.
void Runtime::evalArgs(ExprList &args, const Procedure *target, bool allByValue, std::vector<Arg> &out)
{
    out.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool byRef = !allByValue && (!target || (i < target->params.size() && target->params[i].byRef));
        if (!byRef) {
            out.emplace_back(args[i]->eval(*this));
            continue;
        }
        // The entry is in out before its array is locked. If a later argument raises an error, the
        // owner of out can still find the lock and release it.
        Arg &a = out.emplace_back();
        a.ref = args[i]->ref(*this, &a.pin);
        if (a.pin)
            ++a.pin->locks;
        // An expression with no variable behind it, such as a sum, yields no reference and is
        // evaluated instead.
        if (!a.ref)
            a.value = args[i]->eval(*this);
    }
}

// Runs proc in a new frame. bind(store, ptrs) fills in the parameters: a
// value in store, or a caller's variable in ptrs for ByRef.
template <typename Bind>
Value Runtime::invoke(Procedure *proc, ClassInstance *me, Bind &&bind)
{
    const int n = proc->slotCount;
    // The slots of a small procedure live on the stack, and only as many as
    // it has are made: calls are frequent and most procedures are small.
    constexpr int kInline = 8;
    alignas(Value) unsigned char inlineBytes[kInline * sizeof(Value)];
    Value *inlinePtrs[kInline];
    std::unique_ptr<unsigned char[]> heapBytes;
    std::unique_ptr<Value *[]> heapPtrs;
    Value *store = reinterpret_cast<Value *>(inlineBytes);
    Value **ptrs = inlinePtrs;
    if (n > kInline) [[unlikely]] {
        heapBytes.reset(new unsigned char[std::size_t(n) * sizeof(Value)]);   // aligned for any Value
        heapPtrs.reset(new Value *[std::size_t(n)]);
        store = reinterpret_cast<Value *>(heapBytes.get());
        ptrs = heapPtrs.get();
    }
    // Every slot starts as an empty value with its pointer aimed at its own storage. bind may
    // redirect a pointer to a caller's variable; the unused storage is still a valid Value and is
    // destroyed like the others.
    for (int i = 0; i < n; ++i) {
        new (&store[i]) Value();
        ptrs[i] = &store[i];
    }
    // Destroys the hand-made values on every way out, including an error while arguments are
    // bound. It is declared before the frame and so runs after the frame is gone, when the
    // caller's frame is current again.
    struct Slots
    {
        Value *store;
        int n;
        ~Slots()
        {
            for (int i = 0; i < n; ++i)
                store[i].~Value();
        }
    } madeSlots{store, n};
    // Arguments are bound while the caller's frame is still current, because their expressions
    // refer to the caller's variables. For the same reason the depth is counted and the frame
    // switched only afterwards.
    bind(store, ptrs);
    NestedRun nested(*this);
    tick();
    for (const auto &[slot, value] : proc->constants)
        store[slot] = value;
    Frame f;
    f.proc = proc;
    f.me = me;
    // Holds the object for the length of the call, in case the method drops the last other
    // reference to it.
    if (me)
        f.meHold = me->shared_from_this();
    f.vars = ptrs;
    Frame *saved = frame;
    const int savedLine = line;
    frame = &f;
    try {
        execBlock(proc->body);
    } catch (ScriptError &e) {
        // The line still belongs to the failing statement here. Errors that already carry a line
        // from a deeper call keep it.
        if (!e.line)
            e.line = line;
        frame = saved;
        throw;
    } catch (...) {
        frame = saved;
        throw;
    }
    frame = saved;
    line = savedLine;
    // Slot 0 holds the result of a Function or Property Get. It is moved out before the slots are
    // destroyed; other kinds of procedure give an empty value.
    if (proc->kind == ProcKind::Function || proc->kind == ProcKind::PropertyGet)
        return std::move(store[0]);
    return Value();
}

// For arguments already evaluated. A ByRef parameter shares the caller's variable only if the
// argument has a reference; otherwise it gets a value in its own slot, and changes to it end with
// the call.
Value Runtime::callProcedure(Procedure *proc, ClassInstance *me, std::vector<Arg> &args)
{
    if (args.size() != proc->params.size())
        raise(err::WrongArgs);
    return invoke(proc, me, [&](Value *store, Value **ptrs) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const int s = proc->firstParamSlot + int(i);
            if (proc->params[i].byRef && args[i].ref)
                ptrs[s] = args[i].ref;
            else
                store[s] = args[i].get();
        }
    });
}

// The direct path for a call written in the script: arguments go straight into the callee's slots
// without a list of Arg in between. access holds one entry per argument and belongs to the call
// site, which passes it in again each time.
Value Runtime::callWritten(Procedure *proc, ClassInstance *me, ExprList &args, std::vector<OperandAccess> &access)
{
    if (args.size() != proc->params.size()) {
        // Wrong in number: the arguments are evaluated first, as for any call.
        ArgScope a(*this);
        evalArgs(args, proc, false, a.v);
        return callProcedure(proc, me, a.v);
    }
    // Array elements passed ByRef keep their arrays from ReDim while the call runs.
    struct Pins
    {
        std::vector<ArrayPtr> arrays;
        ~Pins()
        {
            for (const ArrayPtr &a : arrays)
                --a->locks;
        }
    } pins;
    if (access.size() != args.size())
        access.assign(args.size(), OperandAccess());
    return invoke(proc, me, [&](Value *store, Value **ptrs) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const int s = proc->firstParamSlot + int(i);
            Expr &e = *args[i];
            // A variable or a literal: the caller's variable itself for ByRef, a copy for ByVal.
            if (const Value *v = access[i].direct(*this, &e)) {
                // A literal handed to a ByRef parameter is copied, so that the procedure cannot
                // change the literal in the program itself.
                if (proc->params[i].byRef && access[i].isVariable())
                    ptrs[s] = const_cast<Value *>(v);
                else
                    store[s] = *v;
                continue;
            }
            if (proc->params[i].byRef) {
                ArrayPtr pin;
                if (Value *r = e.ref(*this, &pin)) {
                    if (pin) {
                        ++pin->locks;
                        pins.arrays.push_back(std::move(pin));
                    }
                    ptrs[s] = r;
                    continue;
                }
            }
            store[s] = e.eval(*this);
        }
    });
}

// Any flow other than Normal ends the block and is passed up to whoever acts on it.
Flow Runtime::execBlock(Block &block)
{
    const std::size_t n = block.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The flag is looked at before each statement, since the one just run may have set it. The
        // rest of the block then runs in execResuming, which keeps the exception handling out of
        // the usual path.
        if (frame->resumeNext) [[unlikely]]
            return execResuming(block, i);
        Stmt &s = *block[i];
        line = s.line;
        tick();
        const Flow f = s.exec(*this);
        if (f != Flow::Normal)
            return f;
    }
    return Flow::Normal;
}

// The block from statement `from` on, under On Error Resume Next (which a
// statement of the block may also turn off again).
Flow Runtime::execResuming(Block &block, std::size_t from)
{
    for (std::size_t i = from; i < block.size(); ++i) {
        auto &s = block[i];
        line = s->line;
        tick();
        if (!frame->resumeNext) {
            const Flow f = s->exec(*this);
            if (f != Flow::Normal)
                return f;
            continue;
        }
        // Only the failing statement is given up and the loop goes on with the next. The flag
        // belongs to the frame: an error in a called procedure without its own On Error Resume
        // Next ends that procedure, and the caller resumes after the call.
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
    err->source = e.source.isEmpty() ? QStringLiteral("Microsoft VBScript runtime error") : e.source;
    err->helpFile = e.helpFile;
    err->helpContext = e.helpContext;
}

// The innermost open With of the current frame. Each frame has its own stack, so a procedure
// called from inside a With does not see its caller's object.
ObjectPtr Runtime::withObject()
{
    if (frame->withStack.empty())
        raise(505);
    const Value &v = frame->withStack.back();
    if (!v.isObject() || !v.object())
        raise(err::ObjectRequired);
    return v.object();
}

namespace {

// Me outside a class: the script itself, whose members are its procedures
// and its variables of the top level.
class ScriptScope : public ScriptObject
{
public:
    explicit ScriptScope(Runtime &rt) : m_rt(rt), m_alive(rt.alive) {}
    QString typeName() const override { return QStringLiteral("Object"); }
    Value get(const QString &name, std::vector<Arg> &args) override
    {
        // A script can store Me where it outlives the runtime. m_rt is a plain reference, so the
        // shared flag has to be tested before each use of it.
        check();
        // Procedures are looked up before variables. Names are compared as they come and must
        // already be in lower case.
        if (Procedure *p = m_rt.procedures.value(name))
            return m_rt.callProcedure(p, nullptr, args);
        if (GlobalVar *g = m_rt.globalIndex.value(name))
            return m_rt.indexValue(g->value, args);
        raise(err::NoMember);
    }
    void put(const QString &name, std::vector<Arg> &args, const Value &value, bool set) override
    {
        check();
        GlobalVar *g = m_rt.globalIndex.value(name);
        // A constant exists but cannot be assigned, which gives a different error from an unknown
        // name.
        if (!g || g->isConst)
            raise(g ? err::IllegalAssign : err::NoMember);
        if (args.empty()) {
            m_rt.assignTo(g->value, value, set);
        } else if (g->value.isArray()) {
            m_rt.assignTo(g->value.mutableArray().at(indicesOf(args)), value, set);
        } else if (g->value.isObject() && g->value.object()) {
            g->value.object()->put(QString(), args, value, set);
        } else {
            raise(err::TypeMismatch);
        }
    }
    bool hasMember(const QString &name) const override
    {
        return *m_alive && (m_rt.procedures.contains(name) || m_rt.globalIndex.contains(name));
    }

private:
    Runtime &m_rt;
    std::shared_ptr<bool> m_alive;
    void check() const
    {
        if (!*m_alive)
            raise(err::ObjectRequired);
    }
};

} // namespace

Value Runtime::currentMe()
{
    if (frame->me)
        return Value(frame->meHold);
    // Made on first use and then kept, so that Me at the top level is the same object each time.
    if (!m_scope)
        m_scope = std::make_shared<ScriptScope>(*this);
    return Value(m_scope);
}

// Applies arguments to a value: an array takes them as indices, an object passes them to its
// default member, and any other value accepts only an empty list.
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
    return v.isObject() ? defaultOf(v.object()) : v;
}

void Runtime::assignTo(Value &slot, const Value &v, bool isSet)
{
    // A locked array has an element lent out by reference to a running call. Replacing the array
    // would leave that reference pointing at freed storage.
    if (slot.isArray() && slot.array()->locks > 0)
        raise(err::ArrayLocked);
    if (isSet) {
        if (!v.isObject())
            raise(err::ObjectRequired);
        slot = v;
        return;
    }
    // A plain assignment of an object stores the value of its default member; only Set stores the
    // object itself.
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
    // The count has already reached zero here, so a second owner is made for the duration of the
    // call, which also makes shared_from_this work again. If Class_Terminate stores Me somewhere,
    // the object survives; the terminated flag then makes the next release delete it without a
    // second run.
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
    // Expired entries are swept only when the list is full and would otherwise have to grow, so
    // that creating many short-lived objects does not scan it each time.
    if (m_instances.size() >= 64 && m_instances.size() == m_instances.capacity())
        std::erase_if(m_instances, [](const std::weak_ptr<ClassInstance> &w) { return w.expired(); });
    m_instances.push_back(o);
    // The object is already owned at this point. If Class_Initialize fails, releasing it runs
    // Class_Terminate before the error goes on.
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
        // Bounds are evaluated anew for each instance. A field declared without bounds gives an
        // empty list and so an array that is not fixed. Fields that are no arrays keep their empty
        // value.
        const std::vector<int> upper = evalIndices(rt, f.bounds);
        m_fields[i] = Value(makeArray(upper, !upper.empty()));
    }
}

// An empty name stands for the default member. A private member is found only while a method of
// this very object is running, so another instance of the same class does not see it. To the
// caller, hidden and missing look alike.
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
        // Arguments to a field are not the field's own: they index the array or go to the object
        // it holds.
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

// An assignment to a property becomes a call of its Let or Set procedure with the new value
// appended as last argument, so that procedure has one parameter more than the matching read has
// arguments.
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
        // An object assigned without Set goes to Property Set if there is no Property Let. If
        // there is one, it receives the value of the object's default member instead.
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

namespace {

// The number Err.Raise records: an HRESULT that stands for one of the
// language's errors (its own facility, or a standard failure) becomes that
// error's number; 0 means none (5 is raised).
int raisedNumber(int32_t n)
{
    // Positive numbers up to 65535 stay as they are; 70000 gives 0 and is refused.
    if (n > 0)
        return n <= 0xFFFF ? n : 0;
    const uint32_t h = uint32_t(n);
    // The low 16 bits carry the language's own number: 0x800A000D, which arrives as -2146828275,
    // becomes 13.
    if ((h & 0xFFFF0000u) == 0x800A0000u)
        return int(h & 0xFFFFu);
    switch (h) {
    case 0x8007000Eu: return err::OutOfMemory;
    case 0x80070057u: return err::InvalidCall;
    case 0x80070005u: return 70;
    case 0x80004001u: return 445;
    case 0x80020003u: case 0x80020006u: return err::NoMember;
    case 0x80020005u: return err::TypeMismatch;
    case 0x8002000Au: return err::Overflow;
    case 0x8002000Bu: return err::Subscript;
    case 0x8002000Du: return err::ArrayLocked;
    case 0x8002000Eu: return err::WrongArgs;
    case 0x80020011u: return err::NotCollection;
    case 0x80020012u: return err::DivByZero;
    default: return n;
    }
}

} // namespace

// Member names come lower-cased by the parser (or empty for the default member).
Value ErrObject::get(const QString &n, std::vector<Arg> &args)
{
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
        // An object given as the number is replaced by its default value first, so it can be
        // converted.
        const int num = raisedNumber(Runtime::plain(args[0].get()).toLong());
        if (num == 0)
            raise(err::InvalidCall);
        ScriptError e;
        e.number = num;
        // Arguments that are Empty count as left out. The source then stays empty for setError to
        // fill, and the description becomes the standard text for the number.
        e.source = args.size() > 1 && !args[1].get().isEmpty() ? args[1].get().toString() : QString();
        e.description = args.size() > 2 && !args[2].get().isEmpty() ? args[2].get().toString()
                                                                     : errorDescription(num);
        if (args.size() > 3)
            e.helpFile = args[3].get().toString();
        if (args.size() > 4)
            e.helpContext = args[4].get().toLong();
        // Raise leaves the fields of Err alone. They change in setError, when a block under On
        // Error Resume Next catches the error.
        throw e;
    }
    raise(err::NoMember);
}

// Assigning a field only stores it: setting number neither raises an error nor changes the
// description. Indices and the Set flag are ignored.
void ErrObject::put(const QString &n, std::vector<Arg> &, const Value &value, bool)
{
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
    // Has to match the names handled by get and put, in lower case.
    static const QStringList names = {"number", "description", "source", "helpfile", "helpcontext", "clear", "raise"};
    return names.contains(name);
}

} // namespace pellor::platform::vbs
