#pragma once
// The parsed script: expression and statement nodes that evaluate themselves
// against the runtime, procedures and classes.

#include "platform/script/Value.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace pellor::platform::vbs {

class Runtime;
struct Builtin;
struct GlobalVar;
struct Procedure;
struct ClassDef;

struct Expr
{
    int line = 0;
    int depth = 1;   // height of the subtree: evaluation and destruction recurse this deep
    virtual ~Expr() = default;
    virtual Value eval(Runtime &rt) = 0;
    // Storage of a variable or array element, for ByRef and assignment;
    // nullptr when the expression is not one. An array element pins its array.
    virtual Value *ref(Runtime &rt, ArrayPtr *pin) { return nullptr; }
    virtual void assign(Runtime &rt, const Value &v, bool isSet);
    // As a statement: the value, if any, is dropped.
    virtual void call(Runtime &rt) { eval(rt); }
    virtual bool isLiteral() const { return false; }
    // The value where it already lies (a literal, a plain local variable),
    // read without side effects; nullptr when it has to be evaluated.
    virtual const Value *peek(Runtime &) { return nullptr; }
    // The value's truth as a condition (If, Do While): False for Null,
    // Type mismatch for what is not a truth value.
    virtual bool test(Runtime &rt);
};
using ExprPtr = std::unique_ptr<Expr>;
using ExprList = std::vector<ExprPtr>;

// How an operand or argument is read: where it lies (a literal, a local
// variable of the running procedure) or by evaluating it. Settled on first
// use: the names of a procedure are bound to their slots only once the
// whole procedure is read, and names in Execute text only when first used.
struct OperandAccess
{
    enum class Way : uint8_t { Unsettled, Constant, Local, Global, Evaluate };
    Way way = Way::Unsettled;
    bool bracketed = false;   // "(x)": a value, never the variable itself
    int slot = -1;
    const Value *constant = nullptr;
    GlobalVar *global = nullptr;
    unsigned generation = 0;  // of the global's binding: a new one may bind the name anew

    // Where the value of e lies, read without side effects; nullptr when it
    // has to be evaluated.
    const Value *direct(Runtime &rt, Expr *e);
    // Whether what direct gave is a variable a ByRef parameter may stand for.
    bool isVariable() const;

private:
    [[gnu::noinline]] const Value *settleAndRead(Runtime &rt, Expr *e);
};

struct Literal : Expr
{
    Value value;
    explicit Literal(Value v) : value(std::move(v)) {}
    Value eval(Runtime &) override { return value; }
    bool isLiteral() const override { return true; }
    const Value *peek(Runtime &) override { return &value; }
};

struct ParenExpr : Expr
{
    ExprPtr inner;
    Value eval(Runtime &rt) override { return inner->eval(rt); }
    bool isLiteral() const override { return inner->isLiteral(); }
    const Value *peek(Runtime &rt) override { return inner->peek(rt); }
};

// A name, possibly with an argument list: a variable, an array element, a
// call of a procedure, built-in, member of Me or of a named object.
struct NameExpr : Expr
{
    enum class Res : uint8_t { Unresolved, Local, Global, Proc, Builtin, Member, NamedObject, ObjectMember, Implicit };
    QString name;      // lower case
    QString display;   // as written
    ExprList args;
    bool hasParens = false;
    bool strict = false;    // Option Explicit was in force where it was written
    bool dynamic = false;   // written in Execute / Eval text: look into the caller's locals
    bool inProcedure = false;
    // Resolution, cached per node.
    Res res = Res::Unresolved;
    int slot = -1;          // Local
    int fallbackSlot = -1;  // implicit local of the procedure
    unsigned generation = 0;
    void *target = nullptr;
    // How each argument is read, and the argument list of a built-in
    // function's call, kept between calls.
    std::vector<OperandAccess> argAccess;
    std::vector<Arg> builtinArgList;
    const Builtin *checkedBuiltin = nullptr;   // the function this call was last checked against
    bool builtinArgsBusy = false;

    Value eval(Runtime &rt) override;
    Value *ref(Runtime &rt, ArrayPtr *pin) override;
    void assign(Runtime &rt, const Value &v, bool isSet) override;
    void call(Runtime &rt) override;
    const Value *peek(Runtime &rt) override;

private:
    Value callBuiltin(Runtime &rt);
    Value callBuiltinEvaluated(Runtime &rt, const Builtin *b);
    Value evalOther(Runtime &rt);
    Value *refOther(Runtime &rt, ArrayPtr *pin);
};

struct MemberExpr : Expr
{
    ExprPtr object;    // nullptr: the object of the enclosing With
    QString name;
    ExprList args;
    bool hasParens = false;
    Value eval(Runtime &rt) override;
    void assign(Runtime &rt, const Value &v, bool isSet) override;
};

// A further argument list applied to a value: f(1)(2), obj.Items(1)(2).
struct IndexExpr : Expr
{
    ExprPtr base;
    ExprList args;
    Value eval(Runtime &rt) override;
    Value *ref(Runtime &rt, ArrayPtr *pin) override;
    void assign(Runtime &rt, const Value &v, bool isSet) override;
};

struct UnaryExpr : Expr
{
    bool isNot = false;   // Not; otherwise negation
    ExprPtr operand;
    Value eval(Runtime &rt) override;
};

// Made by makeBinary, as a node specialised to its operator.
struct BinaryExpr : Expr
{
    BinOp op;
    ExprPtr left, right;
    bool leftLiteral = false, rightLiteral = false;
};
std::unique_ptr<BinaryExpr> makeBinary(BinOp op);
// The truth of a value as a condition.
bool truthOf(const Value &v);

struct NewExpr : Expr
{
    QString className;  // lower case
    Value eval(Runtime &rt) override;
};

struct MeExpr : Expr
{
    Value eval(Runtime &rt) override;
};

// ---- statements --------------------------------------------------------------

enum class Flow : uint8_t { Normal, ExitProc, ExitFor, ExitDo };

struct Stmt
{
    int line = 0;
    virtual ~Stmt() = default;
    virtual Flow exec(Runtime &rt) = 0;
};
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

struct AssignStmt : Stmt
{
    ExprPtr target, value;
    bool isSet = false;
    int8_t appendMode = -1;  // "x = x & ...": worked out on the first run
    NameExpr *plainTarget = nullptr;  // a variable without arguments, also set on the first run
    // For "x = x & ...": the variables the right side reads, when it can run
    // script code only through objects they hold (appendPure), worked out on
    // the first run and again when code added since may bind names anew.
    std::vector<NameExpr *> appendReads;
    int8_t appendPure = -1;
    unsigned appendGeneration = 0;
    Flow exec(Runtime &rt) override;

private:
    Flow assign(Runtime &rt);
    Flow execFirstOrAppend(Runtime &rt);
    bool appendMayChangeTarget(Runtime &rt);
};

struct CallStmt : Stmt
{
    ExprPtr expr;
    Flow exec(Runtime &rt) override;
};

struct DimStmt : Stmt
{
    struct Var { QString name; ExprList bounds; bool isArray = false; NameExpr *target = nullptr; ExprPtr holder; };
    std::vector<Var> vars;
    Flow exec(Runtime &rt) override;
};

struct ReDimStmt : Stmt
{
    bool preserve = false;
    struct Var { ExprPtr target; ExprList bounds; };
    std::vector<Var> vars;
    Flow exec(Runtime &rt) override;
};

struct ConstStmt : Stmt
{
    struct Item { ExprPtr target; ExprPtr value; };
    std::vector<Item> items;
    bool global = false;
    Flow exec(Runtime &rt) override;
};

struct EraseStmt : Stmt
{
    ExprList targets;
    Flow exec(Runtime &rt) override;
};

struct IfStmt : Stmt
{
    std::vector<std::pair<ExprPtr, Block>> branches;
    Block elseBlock;
    Flow exec(Runtime &rt) override;
};

struct SelectStmt : Stmt
{
    struct Case { ExprList values; Block body; };
    ExprPtr test;
    std::vector<Case> cases;
    Block elseBlock;
    Flow exec(Runtime &rt) override;
};

struct ForStmt : Stmt
{
    ExprPtr var, from, to, step;
    Block body;
    Flow exec(Runtime &rt) override;
};

struct ForEachStmt : Stmt
{
    ExprPtr var, group;
    Block body;
    Flow exec(Runtime &rt) override;
};

struct DoStmt : Stmt
{
    // 0 none, 1 While, 2 Until
    int preKind = 0, postKind = 0;
    ExprPtr preCond, postCond;
    Block body;
    Flow exec(Runtime &rt) override;
};

struct WithStmt : Stmt
{
    ExprPtr object;
    Block body;
    Flow exec(Runtime &rt) override;
};

struct OnErrorStmt : Stmt
{
    bool resumeNext = false;
    Flow exec(Runtime &rt) override;
};

struct ExitStmt : Stmt
{
    Flow flow = Flow::ExitProc;
    Flow exec(Runtime &rt) override;   // Exit Sub/Function/Property also clear Err
};

// ---- procedures and classes ------------------------------------------------------

enum class ProcKind : uint8_t { Sub, Function, PropertyGet, PropertyLet, PropertySet };

struct Param
{
    QString name;
    bool byRef = true;
};

struct Procedure
{
    QString name;      // as written
    QString lower;
    ProcKind kind = ProcKind::Sub;
    std::vector<Param> params;
    Block body;
    int slotCount = 0;         // result slot (functions) + params + locals + implicit locals
    int firstParamSlot = 0;
    QHash<QString, int> locals;     // declared: params, Dim, Const
    QHash<QString, int> implicits;  // used without declaration
    std::vector<std::pair<int, Value>> constants;  // slot and value of each literal Const
    bool isPublic = true;
    bool isDefault = false;
};

struct ClassDef
{
    struct Field { QString name; bool isPublic = true; ExprList bounds; bool isArray = false; };
    struct Member { enum Kind : uint8_t { Field, Method, Property } kind; int index; bool isPublic; };
    struct Prop { Procedure *get = nullptr, *let = nullptr, *set = nullptr; };
    QString name;
    QString lower;
    std::vector<Field> fields;
    std::vector<std::unique_ptr<Procedure>> procs;
    std::vector<Procedure *> methods;
    std::vector<Prop> props;
    QHash<QString, Member> members;
    QString defaultMember;       // lower case; empty when none
    Procedure *init = nullptr, *term = nullptr;
};

// One piece of code given to the interpreter.
struct Chunk
{
    std::vector<std::unique_ptr<Procedure>> procs;
    std::vector<std::unique_ptr<ClassDef>> classes;
    Block top;
    bool optionExplicit = false;
    QStringList lines;           // the source lines, for error reports
};

} // namespace pellor::platform::vbs
