#pragma once
// The interpreter's state while code runs: globals, procedures, classes, named
// objects, the call frames, the Err object, the time-out and the stack guard.
// Errors travel as ScriptError and the time-out as TimeoutSignal; both stop at
// the ScriptControl, which reports them.

#include "platform/script/Ast.h"

#include <QElapsedTimer>
#include <QHash>

#include <atomic>
#include <deque>
#include <functional>
#include <optional>

namespace pellor::platform::vbs {

struct TimeoutSignal {};

// Counts up every few milliseconds while a run with a time-out is going on
// (attachBeat to detachBeat): a change tells the run to read its clock.
extern std::atomic<unsigned> g_beat;
void attachBeat();
void detachBeat();

class Runtime;
using BuiltinFn = Value (*)(Runtime &rt, std::vector<Arg> &args);
struct Builtin
{
    BuiltinFn fn = nullptr;
    int minArgs = 0, maxArgs = 0;
    bool isConstant = false;
    bool valueOnly = false;      // a conversion: refused as a statement (458)
    bool statementOnly = false;  // Randomize: has no value (13)
    Value constant;
};
// The built-in functions and constants, by lower-case name.
const Builtin *findBuiltin(const QString &lowerName);

class ClassInstance;

// A run-time error whose description names what it is about ("Variable is undefined: 'x'").
ScriptError namedError(int number, const QString &name);
// The indices of an argument list.
std::vector<int> indicesOf(std::vector<Arg> &args);
// The values of index or bound expressions, as whole numbers.
std::vector<int> evalIndices(Runtime &rt, const ExprList &exprs);
// A new array with the given upper bounds (none: an array not yet sized).
ArrayPtr makeArray(const std::vector<int> &upper, bool fixed);

struct GlobalVar
{
    Value value;
    bool isConst = false;
};

struct NamedObject
{
    QString lower;
    ObjectPtr object;
    bool globalMembers = false;
};

// Procedure call frame. Slots point to the frame's own storage or, for ByRef
// parameters, to the caller's variables.
struct Frame
{
    Procedure *proc = nullptr;
    Value **vars = nullptr;
    ClassInstance *me = nullptr;
    ObjectPtr meHold;
    bool resumeNext = false;
    std::vector<Value> withStack;
};

class ErrObject;

class Runtime
{
public:
    Runtime();
    ~Runtime();

    // Host side.
    std::function<int(const QString &text, int style, const QString &title)> messageBox;
    std::function<std::optional<QString>(const QString &prompt, const QString &title, const QString &initial)> inputBox;
    std::function<ObjectPtr(const QString &progId)> createObject;
    bool allowUI = true;
    int timeoutMs = 10000;
    Limits limits;
    uint32_t rndState = 0x50000;   // Rnd's generator
    float rndLast = 0x50000 / 16777216.0f; // what Rnd(0) gives before any other Rnd

    void addNamedObject(const QString &name, ObjectPtr object, bool globalMembers);
    // Entry points: start the clock when not already running.
    void addCode(const QString &code);
    Value run(const QString &name, std::vector<Value> args);
    Value evalText(const QString &expression);
    void executeText(const QString &code, bool global);
    bool hasProcedure(const QString &name) const;

    // ---- used by the tree ----
    Frame *frame = nullptr;
    Frame topFrame;
    int line = 0;
    QHash<QString, GlobalVar *> globalIndex;
    std::deque<GlobalVar> globals;
    QHash<QString, Procedure *> procedures;
    QHash<QString, ClassDef *> classes;
    std::vector<NamedObject> namedObjects;
    unsigned generation = 1;
    std::shared_ptr<ErrObject> err;
    std::shared_ptr<bool> alive;

    // Called for every statement, loop turn and call: reads the clock when
    // the beat has moved, so that no statement runs long past the time-out.
    void tick()
    {
        const unsigned beat = g_beat.load(std::memory_order_relaxed);
        if (beat != m_seenBeat) {
            m_seenBeat = beat;
            checkTime();
        }
    }
    void checkTime();
    void checkStack();
    // Time spent in message boxes does not count against the time-out.
    template <typename F>
    auto withUi(F &&f)
    {
        QElapsedTimer t;
        t.start();
        struct Pause { Runtime &rt; QElapsedTimer &t; ~Pause() { rt.m_paused += t.elapsed(); } } pause{*this, t};
        return f();
    }

    Value callProcedure(Procedure *proc, ClassInstance *me, std::vector<Arg> &args);
    // A call written in the script: the arguments go straight into the new
    // frame, ByRef ones as references where they can be.
    // access: how each argument is read, kept by the call's node.
    Value callWritten(Procedure *proc, ClassInstance *me, ExprList &args, std::vector<OperandAccess> &access);
    // Appends the arguments to out: references where the target takes them.
    void evalArgs(ExprList &args, const Procedure *target, bool allByValue, std::vector<Arg> &out);
    // Argument lists are reused: calls are frequent and short.
    std::vector<Arg> takeArgVector()
    {
        if (m_argPool.empty())
            return {};
        std::vector<Arg> v = std::move(m_argPool.back());
        m_argPool.pop_back();
        return v;
    }
    void giveArgVector(std::vector<Arg> &&v)
    {
        v.clear();
        if (m_argPool.size() < 64)
            m_argPool.push_back(std::move(v));
    }
    Flow execBlock(Block &block);
    Flow execResuming(Block &block, std::size_t from);
    void setError(const ScriptError &e);
    GlobalVar *declareGlobal(const QString &lower);
    ObjectPtr newInstance(ClassDef *cls);
    ObjectPtr withObject();
    Value currentMe();

    Value indexValue(const Value &v, std::vector<Arg> &args);
    // Value of an object used where a plain value is needed.
    static Value plain(const Value &v);
    void assignTo(Value &slot, const Value &v, bool isSet);

private:
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    std::vector<std::vector<Arg>> m_argPool;
    std::vector<std::weak_ptr<ClassInstance>> m_instances; // for breaking cycles at the end
    QElapsedTimer m_clock;
    qint64 m_paused = 0;
    unsigned m_seenBeat = 0;
    bool m_beating = false;
    int m_entryDepth = 0;
    int m_depth = 0;
    char *m_stackLimit = nullptr;
    std::function<void()> m_outerHostHook;
    std::optional<LimitsScope> m_limitsScope;
    friend struct EntryGuard;
    struct NestedRun;

    ObjectPtr m_scope; // Me outside a class
    template <typename Bind>
    Value invoke(Procedure *proc, ClassInstance *me, Bind &&bind);
    void registerChunk(Chunk &chunk);
    void declareAhead(Block &block);
    void enter();
    void leave();
    friend class RuntimeEntry;
};

inline const Value *OperandAccess::direct(Runtime &rt, Expr *e)
{
    switch (way) {
    case Way::Constant: return constant;
    case Way::Local: return rt.frame->vars[slot];
    case Way::Global:
        if (generation == rt.generation)
            return &global->value;
        // Code added since may bind the name anew: evaluated this time, settled again after.
        way = Way::Unsettled;
        return nullptr;
    case Way::Evaluate: return nullptr;
    case Way::Unsettled: break;
    }
    return settleAndRead(rt, e);
}

inline bool OperandAccess::isVariable() const
{
    return !bracketed && (way == Way::Local || (way == Way::Global && !global->isConst));
}

// An argument list taken from the runtime's pool and given back at scope end.
struct ArgScope
{
    Runtime &rt;
    std::vector<Arg> v;
    explicit ArgScope(Runtime &r) : rt(r), v(r.takeArgVector()) {}
    ~ArgScope() { rt.giveArgVector(std::move(v)); }
    ArgScope(const ArgScope &) = delete;
    ArgScope &operator=(const ArgScope &) = delete;
};

class RuntimeEntry
{
public:
    explicit RuntimeEntry(Runtime &rt) : m_rt(rt) { m_rt.enter(); }
    ~RuntimeEntry() { m_rt.leave(); }

private:
    Runtime &m_rt;
};

class ClassInstance : public ScriptObject, public std::enable_shared_from_this<ClassInstance>
{
public:
    ClassInstance(Runtime &rt, ClassDef *cls);
    ~ClassInstance() override { releaseWithoutRecursion(m_fields); }
    QString typeName() const override { return m_class->name; }
    // Drops what the fields hold (breaks reference cycles when the runtime ends).
    void clearFields()
    {
        std::vector<Value> gone = std::move(m_fields);
        m_fields.assign(gone.size(), Value());
        releaseWithoutRecursion(gone);
    }
    Value get(const QString &name, std::vector<Arg> &args) override;
    void put(const QString &name, std::vector<Arg> &args, const Value &value, bool set) override;
    bool hasMember(const QString &name) const override;
    std::vector<Value> enumerate() override;

    ClassDef *classDef() const { return m_class; }
    // Inside the class: private members too.
    Value getMember(const ClassDef::Member &m, std::vector<Arg> &args);
    void putMember(const ClassDef::Member &m, std::vector<Arg> &args, const Value &value, bool set);
    Value *fieldRef(int index) { return &m_fields[std::size_t(index)]; }

    Runtime *runtime;
    std::shared_ptr<bool> runtimeAlive;
    bool terminated = false;

private:
    ClassDef *m_class;
    std::vector<Value> m_fields;
    const ClassDef::Member *find(const QString &name) const;
};

class ErrObject : public ScriptObject
{
public:
    int number = 0;
    QString description, source, helpFile;
    int helpContext = 0;
    void clear() { number = 0; description.clear(); source.clear(); helpFile.clear(); helpContext = 0; }
    QString typeName() const override { return QStringLiteral("Object"); }
    Value get(const QString &name, std::vector<Arg> &args) override;
    void put(const QString &name, std::vector<Arg> &args, const Value &value, bool set) override;
    bool hasMember(const QString &name) const override;
};

} // namespace pellor::platform::vbs
