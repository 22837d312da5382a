#include "platform/script/Parser.h"
#include "platform/script/Lexer.h"

#include <functional>

namespace pellor::platform::vbs {

namespace {

constexpr int kMaxNesting = 400;
// Evaluating and destroying a tree recurse as deep as it is high: a script
// whose expression is higher than this is refused as "Out of stack space".
constexpr int kMaxTreeDepth = 1500;

class Parser
{
public:
    Parser(std::vector<Token> tokens, Chunk *chunk, bool dynamic)
        : m_toks(std::move(tokens)), m_chunk(chunk), m_dynamic(dynamic)
    {
    }

    void parseTop()
    {
        for (;;) {
            skipSeparators();
            if (cur().type == Tok::End)
                return;
            StmtPtr s = parseStatement(true);
            if (s)
                m_chunk->top.push_back(std::move(s));
            endOfStatement();
        }
    }

    ExprPtr parseSingleExpression()
    {
        skipSeparators();
        ExprPtr e = parseExpr(0);
        skipSeparators();
        if (cur().type != Tok::End)
            fail(1025);
        return e;
    }

private:
    std::vector<Token> m_toks;
    std::size_t m_pos = 0;
    Chunk *m_chunk;
    bool m_dynamic;
    Procedure *m_proc = nullptr;
    ClassDef *m_class = nullptr;
    std::vector<NameExpr *> m_scopeNames;
    int m_depth = 0;
    int m_forDepth = 0, m_doDepth = 0;
    bool m_singleLineIf = false;

    struct DepthGuard
    {
        Parser &p;
        explicit DepthGuard(Parser &parser) : p(parser)
        {
            if (++p.m_depth > kMaxNesting)
                p.fail(err::OutOfStack);
        }
        ~DepthGuard() { --p.m_depth; }
    };

    const Token &cur() const { return m_toks[m_pos]; }
    const Token &peek(std::size_t k = 1) const
    {
        return m_toks[std::min(m_pos + k, m_toks.size() - 1)];
    }
    void advance()
    {
        if (m_pos + 1 < m_toks.size())
            ++m_pos;
    }
    bool isKw(Kw k) const { return cur().type == Tok::Keyword && cur().kw == k; }
    bool isWord(const char *w) const { return cur().type == Tok::Ident && cur().lower == QLatin1String(w); }
    bool atStatementEnd() const
    {
        return cur().type == Tok::Newline || cur().type == Tok::Colon || cur().type == Tok::End
               || (m_singleLineIf && isKw(Kw::Else));
    }

    [[noreturn]] void fail(int number) const
    {
        throw ScriptError{number, errorDescription(number), {}, cur().line, cur().column, {}};
    }
    void expect(Tok t, int number)
    {
        if (cur().type != t)
            fail(number);
        advance();
    }
    void expectKw(Kw k, int number)
    {
        if (!isKw(k))
            fail(number);
        advance();
    }
    void skipSeparators()
    {
        while (cur().type == Tok::Newline || cur().type == Tok::Colon)
            advance();
    }
    void endOfStatement()
    {
        if (!atStatementEnd())
            fail(1025);
    }
    // A name: a plain identifier (keywords only where a member name is expected).
    QString identifier(bool allowKeyword = false)
    {
        if (cur().type == Tok::Ident || (allowKeyword && cur().type == Tok::Keyword)) {
            QString t = cur().text;
            advance();
            return t;
        }
        fail(1010);
    }

    NameExpr *makeName(const QString &display)
    {
        auto *n = new NameExpr;
        n->line = cur().line;
        n->display = display;
        n->name = display.toLower();
        n->strict = m_chunk->optionExplicit;
        n->dynamic = m_dynamic;
        n->inProcedure = m_proc != nullptr;
        if (m_proc)
            m_scopeNames.push_back(n);
        return n;
    }

    // ---- expressions -------------------------------------------------------------

    static int binaryPrecedence(const Token &t, BinOp &op)
    {
        switch (t.type) {
        case Tok::Caret: op = BinOp::Pow; return 14;
        case Tok::Star: op = BinOp::Mul; return 12;
        case Tok::Slash: op = BinOp::Div; return 12;
        case Tok::Backslash: op = BinOp::IntDiv; return 11;
        case Tok::Plus: op = BinOp::Add; return 9;
        case Tok::Minus: op = BinOp::Sub; return 9;
        case Tok::Amp: op = BinOp::Concat; return 8;
        case Tok::Eq: op = BinOp::Eq; return 7;
        case Tok::Ne: op = BinOp::Ne; return 7;
        case Tok::Lt: op = BinOp::Lt; return 7;
        case Tok::Gt: op = BinOp::Gt; return 7;
        case Tok::Le: op = BinOp::Le; return 7;
        case Tok::Ge: op = BinOp::Ge; return 7;
        case Tok::Keyword:
            switch (t.kw) {
            case Kw::Mod: op = BinOp::Mod; return 10;
            case Kw::Is: op = BinOp::Is; return 7;
            case Kw::And: op = BinOp::And; return 5;
            case Kw::Or: op = BinOp::Or; return 4;
            case Kw::Xor: op = BinOp::Xor; return 3;
            case Kw::Eqv: op = BinOp::Eqv; return 2;
            case Kw::Imp: op = BinOp::Imp; return 1;
            default: return -1;
            }
        default: return -1;
        }
    }

    // Sets the height of a node over its children; refuses a tree too high.
    void grow(Expr *e, std::initializer_list<const Expr *> kids)
    {
        for (const Expr *k : kids)
            if (k)
                e->depth = std::max(e->depth, k->depth + 1);
        if (e->depth > kMaxTreeDepth)
            fail(err::OutOfStack);
    }
    void grow(Expr *e, const ExprList &args, const Expr *extra = nullptr)
    {
        for (const ExprPtr &a : args)
            grow(e, {a.get()});
        grow(e, {extra});
    }

    ExprPtr parseExpr(int minPrec)
    {
        DepthGuard guard(*this);
        ExprPtr lhs = parseUnary();
        return parseBinaryRest(std::move(lhs), minPrec);
    }

    ExprPtr parseBinaryRest(ExprPtr lhs, int minPrec)
    {
        for (;;) {
            BinOp op;
            const int prec = binaryPrecedence(cur(), op);
            if (prec < 0 || prec < minPrec)
                return lhs;
            const int line = cur().line;
            advance();
            ExprPtr rhs = parseExpr(prec + 1);
            auto b = std::make_unique<BinaryExpr>();
            b->line = line;
            b->op = op;
            b->leftLiteral = lhs->isLiteral();
            b->rightLiteral = rhs->isLiteral();
            b->left = std::move(lhs);
            b->right = std::move(rhs);
            grow(b.get(), {b->left.get(), b->right.get()});
            lhs = std::move(b);
        }
    }

    ExprPtr parseUnary()
    {
        const int line = cur().line;
        if (isKw(Kw::Not)) {
            advance();
            auto u = std::make_unique<UnaryExpr>();
            u->line = line;
            u->isNot = true;
            u->operand = parseExpr(7);
            grow(u.get(), {u->operand.get()});
            return u;
        }
        if (cur().type == Tok::Minus) {
            advance();
            ExprPtr operand = parseExpr(13);
            if (auto *lit = dynamic_cast<Literal *>(operand.get()); lit && lit->value.isNumeric()) {
                try {
                    lit->value = negate(lit->value);
                    return operand;
                } catch (const ScriptError &) {
                }
            }
            auto u = std::make_unique<UnaryExpr>();
            u->line = line;
            u->operand = std::move(operand);
            grow(u.get(), {u->operand.get()});
            return u;
        }
        if (cur().type == Tok::Plus) {
            advance();
            return parseExpr(13);
        }
        return parsePrimary();
    }

    ExprPtr literal(Value v)
    {
        auto l = std::make_unique<Literal>(std::move(v));
        l->line = cur().line;
        advance();
        return l;
    }

    ExprPtr parsePrimary()
    {
        const Token &t = cur();
        switch (t.type) {
        case Tok::Number: case Tok::Date: return literal(t.value);
        case Tok::String: return literal(Value(t.text));
        case Tok::LParen: {
            advance();
            auto p = std::make_unique<ParenExpr>();
            p->line = t.line;
            p->inner = parseExpr(0);
            expect(Tok::RParen, 1006);
            grow(p.get(), {p->inner.get()});
            return p;
        }
        case Tok::Keyword:
            switch (t.kw) {
            case Kw::True: return literal(Value(true));
            case Kw::False: return literal(Value(false));
            case Kw::Empty: return literal(Value());
            case Kw::Null: return literal(Value::null());
            case Kw::Nothing: return literal(Value::nothing());
            case Kw::New: {
                advance();
                auto n = std::make_unique<NewExpr>();
                n->line = t.line;
                n->className = identifier().toLower();
                return n;
            }
            case Kw::Me: {
                if (!m_class)
                    fail(1037);
                auto m = std::make_unique<MeExpr>();
                m->line = t.line;
                advance();
                return parsePostfix(std::move(m));
            }
            default: fail(1023);
            }
        case Tok::Ident: {
            NameExpr *n = makeName(t.text);
            advance();
            return parsePostfix(ExprPtr(n));
        }
        case Tok::Dot: return parsePostfix(nullptr);
        default: fail(1023);
        }
    }

    void parseArgs(ExprList &args)
    {
        expect(Tok::LParen, 1005);
        if (cur().type == Tok::RParen) {
            advance();
            return;
        }
        for (;;) {
            args.push_back(parseArgument());
            if (cur().type == Tok::Comma) {
                advance();
                continue;
            }
            expect(Tok::RParen, 1006);
            return;
        }
    }

    // An argument, or an omitted one ("f(1, , 3)"), which is passed as Empty.
    ExprPtr parseArgument()
    {
        if (cur().type == Tok::Comma || cur().type == Tok::RParen || atStatementEnd()) {
            auto l = std::make_unique<Literal>(Value());
            l->line = cur().line;
            return l;
        }
        return parseExpr(0);
    }

    // Name or Me followed by (args), .member, .member(args) ...; base nullptr
    // starts with the With object's member.
    ExprPtr parsePostfix(ExprPtr base)
    {
        if (base) {
            if (auto *n = dynamic_cast<NameExpr *>(base.get()); n && cur().type == Tok::LParen) {
                n->hasParens = true;
                parseArgs(n->args);
                grow(n, n->args);
            }
        }
        for (;;) {
            // "MsgBox .Name": a dot after a blank starts a With member, not a member of the name.
            if (cur().type == Tok::Dot && (!base || !cur().spaceBefore)) {
                const int line = cur().line;
                advance();
                auto m = std::make_unique<MemberExpr>();
                m->line = line;
                m->object = std::move(base);
                m->name = identifier(true).toLower();
                if (cur().type == Tok::LParen) {
                    m->hasParens = true;
                    parseArgs(m->args);
                }
                grow(m.get(), m->args, m->object.get());
                base = std::move(m);
                continue;
            }
            if (!base)
                fail(1010);
            if (cur().type == Tok::LParen) {
                // A further list after a call or member: f(1)(2), o.Items(1)(2).
                auto ix = std::make_unique<IndexExpr>();
                ix->line = cur().line;
                ix->base = std::move(base);
                parseArgs(ix->args);
                grow(ix.get(), ix->args, ix->base.get());
                base = std::move(ix);
                continue;
            }
            return base;
        }
    }

    // ---- statements ----------------------------------------------------------------

    template <typename T>
    std::unique_ptr<T> stmt(const Token &at)
    {
        auto s = std::make_unique<T>();
        s->line = at.line;
        s->column = at.column;
        return s;
    }

    bool atBlockEnd() const
    {
        if (cur().type == Tok::End)
            return true;
        if (cur().type != Tok::Keyword)
            return false;
        switch (cur().kw) {
        case Kw::End: case Kw::Else: case Kw::ElseIf: case Kw::Loop: case Kw::Next:
        case Kw::Wend: case Kw::Case:
            return true;
        default:
            return false;
        }
    }

    Block parseBlock()
    {
        DepthGuard guard(*this);
        Block block;
        for (;;) {
            skipSeparators();
            if (atBlockEnd())
                return block;
            StmtPtr s = parseStatement(false);
            if (s)
                block.push_back(std::move(s));
            endOfStatement();
        }
    }

    void expectEnd(Kw what, int missingWhat)
    {
        if (!isKw(Kw::End))
            fail(1014);
        advance();
        expectKw(what, missingWhat);
    }

    StmtPtr parseStatement(bool topLevel)
    {
        DepthGuard guard(*this);
        const Token &t = cur();
        if (t.type == Tok::Ident) {
            if (t.lower == QLatin1String("let") && peek().type == Tok::Ident) {
                advance();
                return parseCallOrAssign(t, false);
            }
            return parseCallOrAssign(t, false);
        }
        if (t.type == Tok::Dot)
            return parseCallOrAssign(t, false);
        if (t.type != Tok::Keyword)
            fail(1024);
        switch (t.kw) {
        case Kw::Me: return parseCallOrAssign(t, false);
        case Kw::Call: {
            advance();
            return parseCallOrAssign(t, true);
        }
        case Kw::Set: {
            advance();
            auto s = stmt<AssignStmt>(t);
            s->isSet = true;
            s->target = parseTarget();
            expect(Tok::Eq, 1011);
            s->value = parseExpr(0);
            return s;
        }
        case Kw::Dim: {
            advance();
            return parseDim(t);
        }
        case Kw::Private: case Kw::Public: {
            const bool isPublic = t.kw == Kw::Public;
            if (!topLevel)
                fail(1024);
            advance();
            bool isDefault = false;
            if (isWord("default")) {
                if (!isPublic)
                    fail(1057);
                isDefault = true;
                advance();
            }
            if (isKw(Kw::Sub) || isKw(Kw::Function) || isKw(Kw::Property)) {
                parseProcedureDecl(isPublic, isDefault);
                return nullptr;
            }
            if (isDefault)
                fail(1024);
            if (isKw(Kw::Const))
                return parseConst(cur(), true);
            return parseDim(t);
        }
        case Kw::Sub: case Kw::Function:
            if (!topLevel)
                fail(1024);
            parseProcedureDecl(true, false);
            return nullptr;
        case Kw::Property:
            fail(1048);
        case Kw::Class:
            if (!topLevel || m_class)
                fail(1024);
            parseClass();
            return nullptr;
        case Kw::Const: return parseConst(t, topLevel);
        case Kw::ReDim: return parseReDim(t);
        case Kw::Erase: {
            advance();
            auto s = stmt<EraseStmt>(t);
            for (;;) {
                s->targets.push_back(parseTarget());
                if (cur().type != Tok::Comma)
                    break;
                advance();
            }
            return s;
        }
        case Kw::If: return parseIf(t);
        case Kw::For: return parseFor(t);
        case Kw::Do: return parseDo(t);
        case Kw::While: {
            advance();
            auto s = stmt<DoStmt>(t);
            s->preKind = 1;
            s->preCond = parseExpr(0);
            ++m_doDepth;
            s->body = parseBlock();
            --m_doDepth;
            if (!isKw(Kw::Wend))
                fail(1018);
            advance();
            return s;
        }
        case Kw::Select: return parseSelect(t);
        case Kw::With: {
            advance();
            auto s = stmt<WithStmt>(t);
            s->object = parseExpr(0);
            s->body = parseBlock();
            expectEnd(Kw::With, 1029);
            return s;
        }
        case Kw::Exit: {
            advance();
            auto s = stmt<ExitStmt>(t);
            if (isKw(Kw::Do)) {
                if (!m_doDepth) fail(1039);
                s->flow = Flow::ExitDo;
            } else if (isKw(Kw::For)) {
                if (!m_forDepth) fail(1039);
                s->flow = Flow::ExitFor;
            } else if (isKw(Kw::Sub)) {
                if (!m_proc || m_proc->kind != ProcKind::Sub) fail(1039);
            } else if (isKw(Kw::Function)) {
                if (!m_proc || m_proc->kind != ProcKind::Function) fail(1039);
            } else if (isKw(Kw::Property)) {
                if (!m_proc || m_proc->kind < ProcKind::PropertyGet) fail(1039);
            } else {
                fail(1039);
            }
            advance();
            return s;
        }
        case Kw::On: {
            advance();
            if (!isWord("error"))
                fail(1002);
            advance();
            auto s = stmt<OnErrorStmt>(t);
            if (isWord("resume")) {
                advance();
                if (!isKw(Kw::Next))
                    fail(1020);
                advance();
                s->resumeNext = true;
            } else if (isWord("goto")) {
                advance();
                if (cur().type != Tok::Number || cur().text != QLatin1String("0"))
                    fail(1002);
                advance();
            } else {
                fail(1002);
            }
            return s;
        }
        case Kw::Option: {
            advance();
            if (!isWord("explicit"))
                fail(1002);
            advance();
            m_chunk->optionExplicit = true;
            return nullptr;
        }
        case Kw::Next: fail(1055);
        case Kw::Loop: fail(1038);
        default: fail(1024);
        }
    }

    ExprPtr parseTarget()
    {
        const Token &t = cur();
        ExprPtr e;
        if (t.type == Tok::Ident) {
            NameExpr *n = makeName(t.text);
            advance();
            e = parsePostfix(ExprPtr(n));
        } else if (t.type == Tok::Dot) {
            e = parsePostfix(nullptr);
        } else if (t.type == Tok::Keyword && t.kw == Kw::Me) {
            if (!m_class)
                fail(1037);
            auto m = std::make_unique<MeExpr>();
            m->line = t.line;
            advance();
            e = parsePostfix(std::move(m));
        } else {
            fail(1010);
        }
        return e;
    }

    StmtPtr parseCallOrAssign(const Token &at, bool viaCall)
    {
        const Token start = at;
        ExprPtr target = parseTarget();
        if (!viaCall && cur().type == Tok::Eq) {
            advance();
            auto s = stmt<AssignStmt>(start);
            s->target = std::move(target);
            s->value = parseExpr(0);
            return s;
        }
        auto s = stmt<CallStmt>(start);
        ExprList *args = nullptr;
        bool *hasParens = nullptr;
        if (auto *n = dynamic_cast<NameExpr *>(target.get())) {
            args = &n->args;
            hasParens = &n->hasParens;
        } else if (auto *m = dynamic_cast<MemberExpr *>(target.get())) {
            args = &m->args;
            hasParens = &m->hasParens;
        }
        if (atStatementEnd()) {
            // "Foo (x)" passes x by value: the parentheses belong to the argument.
            if (!viaCall && args && *hasParens && args->size() == 1) {
                auto p = std::make_unique<ParenExpr>();
                p->line = (*args)[0]->line;
                p->inner = std::move((*args)[0]);
                grow(p.get(), {p->inner.get()});
                (*args)[0] = std::move(p);
            }
            s->expr = std::move(target);
            return s;
        }
        if (viaCall || !args)
            fail(1025);
        // "Foo (1) + 2, 3": the parenthesised list was the start of the first argument.
        ExprList list;
        if (*hasParens) {
            if (args->size() != 1)
                fail(1044);
            auto p = std::make_unique<ParenExpr>();
            p->line = (*args)[0]->line;
            p->inner = std::move((*args)[0]);
            grow(p.get(), {p->inner.get()});
            args->clear();
            list.push_back(parseBinaryRest(std::move(p), 0));
            if (cur().type == Tok::Comma)
                advance();
            else if (!atStatementEnd())
                fail(1025);
        }
        if (list.empty() || !atStatementEnd()) {
            for (;;) {
                list.push_back(parseArgument());
                if (cur().type != Tok::Comma)
                    break;
                advance();
            }
        }
        *args = std::move(list);
        *hasParens = true;
        s->expr = std::move(target);
        return s;
    }

    void declareLocal(const QString &name)
    {
        const QString l = name.toLower();
        if (m_proc->locals.contains(l))
            fail(1041);
        m_proc->locals.insert(l, m_proc->slotCount++);
    }

    StmtPtr parseDim(const Token &at)
    {
        auto s = stmt<DimStmt>(at);
        for (;;) {
            DimStmt::Var v;
            const int line = cur().line;
            v.name = identifier();
            if (cur().type == Tok::LParen) {
                v.isArray = true;
                advance();
                if (cur().type != Tok::RParen) {
                    for (;;) {
                        v.bounds.push_back(parseExpr(0));
                        if (cur().type != Tok::Comma)
                            break;
                        advance();
                    }
                }
                expect(Tok::RParen, 1006);
            }
            if (m_proc)
                declareLocal(v.name);
            NameExpr *n = makeName(v.name);
            n->line = line;
            n->strict = false;
            v.target = n;
            v.holder.reset(n);
            s->vars.push_back(std::move(v));
            if (cur().type != Tok::Comma)
                break;
            advance();
        }
        return s;
    }

    StmtPtr parseConst(const Token &at, bool global)
    {
        advance(); // Const
        auto s = stmt<ConstStmt>(at);
        s->global = global && !m_proc;
        for (;;) {
            const QString name = identifier();
            if (m_proc)
                declareLocal(name);
            NameExpr *n = makeName(name);
            n->strict = false;
            expect(Tok::Eq, 1011);
            ConstStmt::Item item;
            item.target.reset(n);
            item.value = parseExpr(0);
            s->items.push_back(std::move(item));
            if (cur().type != Tok::Comma)
                break;
            advance();
        }
        return s;
    }

    StmtPtr parseReDim(const Token &at)
    {
        advance();
        auto s = stmt<ReDimStmt>(at);
        if (isWord("preserve")) {
            s->preserve = true;
            advance();
        }
        for (;;) {
            ReDimStmt::Var v;
            NameExpr *n = makeName(identifier());
            n->strict = false; // ReDim also declares
            v.target.reset(n);
            expect(Tok::LParen, 1005);
            for (;;) {
                v.bounds.push_back(parseExpr(0));
                if (cur().type != Tok::Comma)
                    break;
                advance();
            }
            expect(Tok::RParen, 1006);
            s->vars.push_back(std::move(v));
            if (cur().type != Tok::Comma)
                break;
            advance();
        }
        return s;
    }

    // Statements of a one-line If, up to Else or the end of the line.
    Block parseLineStatements()
    {
        Block block;
        const bool saved = m_singleLineIf;
        m_singleLineIf = true;
        for (;;) {
            while (cur().type == Tok::Colon)
                advance();
            if (cur().type == Tok::Newline || cur().type == Tok::End || isKw(Kw::Else))
                break;
            StmtPtr s = parseStatement(false);
            if (s)
                block.push_back(std::move(s));
            endOfStatement();
        }
        m_singleLineIf = saved;
        return block;
    }

    StmtPtr parseIf(const Token &at)
    {
        advance();
        auto s = stmt<IfStmt>(at);
        ExprPtr cond = parseExpr(0);
        expectKw(Kw::Then, 1017);
        if (cur().type != Tok::Newline && cur().type != Tok::End) {
            while (cur().type == Tok::Colon)
                advance();
            Block then = parseLineStatements();
            s->branches.emplace_back(std::move(cond), std::move(then));
            if (isKw(Kw::Else)) {
                advance();
                s->elseBlock = parseLineStatements();
            }
            if (isKw(Kw::End) && peek().type == Tok::Keyword && peek().kw == Kw::If) {
                advance();
                advance();
            }
            return s;
        }
        Block then = parseBlock();
        s->branches.emplace_back(std::move(cond), std::move(then));
        for (;;) {
            if (isKw(Kw::ElseIf)) {
                advance();
                ExprPtr c = parseExpr(0);
                expectKw(Kw::Then, 1017);
                if (cur().type != Tok::Newline && cur().type != Tok::Colon) {
                    Block line = parseLineStatements();
                    Block rest = parseBlock();
                    for (auto &st : rest)
                        line.push_back(std::move(st));
                    s->branches.emplace_back(std::move(c), std::move(line));
                } else {
                    s->branches.emplace_back(std::move(c), parseBlock());
                }
                continue;
            }
            if (isKw(Kw::Else)) {
                advance();
                s->elseBlock = parseBlock();
                if (isKw(Kw::Else) || isKw(Kw::ElseIf))
                    fail(1014);
            }
            break;
        }
        expectEnd(Kw::If, 1012);
        return s;
    }

    StmtPtr parseFor(const Token &at)
    {
        advance();
        if (isKw(Kw::Each)) {
            advance();
            auto s = stmt<ForEachStmt>(at);
            NameExpr *n = makeName(identifier());
            s->var.reset(n);
            expectKw(Kw::In, 1046);
            s->group = parseExpr(0);
            ++m_forDepth;
            s->body = parseBlock();
            --m_forDepth;
            if (!isKw(Kw::Next))
                fail(1020);
            advance();
            if (cur().type == Tok::Ident)
                advance();
            return s;
        }
        auto s = stmt<ForStmt>(at);
        if (cur().type != Tok::Ident)
            fail(1010);
        NameExpr *n = makeName(identifier());
        s->var.reset(n);
        expect(Tok::Eq, 1011);
        s->from = parseExpr(0);
        expectKw(Kw::To, 1013);
        s->to = parseExpr(0);
        if (isWord("step")) {
            advance();
            s->step = parseExpr(0);
        }
        ++m_forDepth;
        s->body = parseBlock();
        --m_forDepth;
        if (!isKw(Kw::Next))
            fail(1020);
        advance();
        if (cur().type == Tok::Ident)
            advance();
        return s;
    }

    StmtPtr parseDo(const Token &at)
    {
        advance();
        auto s = stmt<DoStmt>(at);
        if (isKw(Kw::While) || isKw(Kw::Until)) {
            s->preKind = isKw(Kw::While) ? 1 : 2;
            advance();
            s->preCond = parseExpr(0);
        } else if (!atStatementEnd()) {
            fail(1028);
        }
        ++m_doDepth;
        s->body = parseBlock();
        --m_doDepth;
        if (!isKw(Kw::Loop))
            fail(1019);
        advance();
        if (isKw(Kw::While) || isKw(Kw::Until)) {
            if (s->preKind)
                fail(1025);
            s->postKind = isKw(Kw::While) ? 1 : 2;
            advance();
            s->postCond = parseExpr(0);
        }
        return s;
    }

    StmtPtr parseSelect(const Token &at)
    {
        advance();
        expectKw(Kw::Case, 1021);
        auto s = stmt<SelectStmt>(at);
        s->test = parseExpr(0);
        skipSeparators();
        while (isKw(Kw::Case)) {
            advance();
            if (isKw(Kw::Else)) {
                advance();
                s->hasElse = true;
                s->elseBlock = parseBlock();
                break;
            }
            SelectStmt::Case c;
            for (;;) {
                SelectStmt::Cond cond;
                if (isKw(Kw::Is)) {
                    advance();
                    BinOp op;
                    if (binaryPrecedence(cur(), op) != 7 || op == BinOp::Is)
                        fail(1002);
                    advance();
                    cond.kind = 2;
                    cond.op = op;
                    cond.a = parseExpr(8);
                } else {
                    cond.a = parseExpr(0);
                    if (isKw(Kw::To)) {
                        advance();
                        cond.kind = 1;
                        cond.b = parseExpr(0);
                    }
                }
                c.conds.push_back(std::move(cond));
                if (cur().type != Tok::Comma)
                    break;
                advance();
            }
            c.body = parseBlock();
            s->cases.push_back(std::move(c));
        }
        expectEnd(Kw::Select, 1022);
        return s;
    }

    // ---- declarations -------------------------------------------------------------

    void parseProcedureDecl(bool isPublic, bool isDefault)
    {
        if (m_proc)
            fail(1024);
        const Token at = cur();
        auto proc = std::make_unique<Procedure>();
        proc->line = at.line;
        proc->isPublic = isPublic;
        proc->isDefault = isDefault;
        Kw closing = at.kw;
        int missing = at.kw == Kw::Sub ? 1016 : at.kw == Kw::Function ? 1015 : 1050;
        if (at.kw == Kw::Sub) {
            proc->kind = ProcKind::Sub;
        } else if (at.kw == Kw::Function) {
            proc->kind = ProcKind::Function;
        } else {
            if (!m_class)
                fail(1048);
            advance();
            if (isWord("get")) proc->kind = ProcKind::PropertyGet;
            else if (isWord("let") ) proc->kind = ProcKind::PropertyLet;
            else if (isKw(Kw::Set)) proc->kind = ProcKind::PropertySet;
            else fail(1049);
        }
        advance();
        if (isDefault && m_class && proc->kind != ProcKind::Function && proc->kind != ProcKind::Sub
            && proc->kind != ProcKind::PropertyGet)
            fail(1058);
        proc->name = identifier();
        proc->lower = proc->name.toLower();
        if (isDefault && m_class && !m_class->defaultMember.isEmpty() && m_class->defaultMember != proc->lower)
            fail(1052);
        if (!m_class)
            for (const auto &other : m_chunk->procs)
                if (other->lower == proc->lower)
                    fail(1041);
        proc->owner = m_class;
        m_proc = proc.get();
        m_scopeNames.clear();
        m_forDepth = m_doDepth = 0;
        proc->slotCount = 1; // the result
        proc->firstParamSlot = 1;
        if (cur().type == Tok::LParen) {
            advance();
            while (cur().type != Tok::RParen) {
                Param p;
                if (isKw(Kw::ByVal)) {
                    p.byRef = false;
                    advance();
                } else if (isKw(Kw::ByRef)) {
                    advance();
                }
                p.name = identifier();
                if (cur().type == Tok::LParen) {
                    advance();
                    expect(Tok::RParen, 1006);
                }
                declareLocal(p.name);
                proc->params.push_back(p);
                if (cur().type == Tok::Comma) {
                    advance();
                    continue;
                }
                if (cur().type != Tok::RParen)
                    fail(1006);
            }
            advance();
        }
        if ((proc->kind == ProcKind::PropertyLet || proc->kind == ProcKind::PropertySet) && proc->params.empty())
            fail(1054);
        if (!atStatementEnd())
            fail(1025);
        proc->body = parseBlock();
        if (!isKw(Kw::End))
            fail(1014);
        advance();
        if (!isKw(closing))
            fail(missing);
        advance();
        resolveScope(*proc);
        m_proc = nullptr;
        m_forDepth = m_doDepth = 0;
        if (m_class)
            addClassProcedure(std::move(proc));
        else
            m_chunk->procs.push_back(std::move(proc));
    }

    // Names in a procedure: its declared locals get their slots; the rest are
    // found at run time (members, globals, built-ins) or become implicit locals.
    void resolveScope(Procedure &proc)
    {
        const bool hasResult = proc.kind == ProcKind::Function || proc.kind == ProcKind::PropertyGet;
        for (NameExpr *n : m_scopeNames) {
            if (hasResult && n->name == proc.lower && !n->hasParens) {
                n->res = NameExpr::Res::Local;
                n->slot = 0;
                continue;
            }
            const auto it = proc.locals.constFind(n->name);
            if (it != proc.locals.constEnd()) {
                n->res = NameExpr::Res::Local;
                n->slot = *it;
                continue;
            }
            auto imp = proc.implicits.constFind(n->name);
            if (imp == proc.implicits.constEnd())
                imp = proc.implicits.insert(n->name, proc.slotCount++);
            n->fallbackSlot = *imp;
        }
        m_scopeNames.clear();
    }

    void addClassProcedure(std::unique_ptr<Procedure> proc)
    {
        ClassDef &c = *m_class;
        Procedure *p = proc.get();
        c.procs.push_back(std::move(proc));
        if (p->isDefault) {
            if (!c.defaultMember.isEmpty() && c.defaultMember != p->lower)
                fail(1052);
            c.defaultMember = p->lower;
        }
        if (p->lower == QLatin1String("class_initialize") || p->lower == QLatin1String("class_terminate")) {
            if (!p->params.empty())
                fail(1053);
            (p->lower == QLatin1String("class_initialize") ? c.init : c.term) = p;
        }
        auto it = c.members.find(p->lower);
        if (p->kind >= ProcKind::PropertyGet) {
            int index;
            if (it == c.members.end()) {
                index = int(c.props.size());
                c.props.push_back({});
                c.members.insert(p->lower, {ClassDef::Member::Property, index, p->isPublic});
            } else if (it->kind == ClassDef::Member::Property) {
                index = it->index;
            } else {
                fail(1041);
            }
            ClassDef::Prop &prop = c.props[std::size_t(index)];
            Procedure *&slot = p->kind == ProcKind::PropertyGet ? prop.get
                               : p->kind == ProcKind::PropertyLet ? prop.let : prop.set;
            if (slot)
                fail(1041);
            slot = p;
            return;
        }
        if (it != c.members.end())
            fail(1041);
        c.members.insert(p->lower, {ClassDef::Member::Method, int(c.methods.size()), p->isPublic});
        c.methods.push_back(p);
    }

    void parseClassFields(bool isPublic)
    {
        for (;;) {
            ClassDef::Field f;
            f.isPublic = isPublic;
            f.name = identifier();
            if (cur().type == Tok::LParen) {
                f.isArray = true;
                advance();
                if (cur().type != Tok::RParen) {
                    for (;;) {
                        f.bounds.push_back(parseExpr(0));
                        if (cur().type != Tok::Comma)
                            break;
                        advance();
                    }
                }
                expect(Tok::RParen, 1006);
            }
            const QString l = f.name.toLower();
            if (m_class->members.contains(l))
                fail(1041);
            m_class->members.insert(l, {ClassDef::Member::Field, int(m_class->fields.size()), isPublic});
            m_class->fields.push_back(std::move(f));
            if (cur().type != Tok::Comma)
                break;
            advance();
        }
    }

    void parseClass()
    {
        advance();
        auto cls = std::make_unique<ClassDef>();
        cls->name = identifier();
        cls->lower = cls->name.toLower();
        m_class = cls.get();
        endOfStatement();
        for (;;) {
            skipSeparators();
            if (cur().type == Tok::End)
                fail(1014);
            if (isKw(Kw::End)) {
                advance();
                expectKw(Kw::Class, 1047);
                break;
            }
            if (isKw(Kw::Dim)) {
                advance();
                parseClassFields(true);
            } else if (isKw(Kw::Public) || isKw(Kw::Private)) {
                const bool isPublic = isKw(Kw::Public);
                advance();
                bool isDefault = false;
                if (isWord("default")) {
                    if (!isPublic)
                        fail(1057);
                    isDefault = true;
                    advance();
                }
                if (isKw(Kw::Sub) || isKw(Kw::Function) || isKw(Kw::Property))
                    parseProcedureDecl(isPublic, isDefault);
                else if (isDefault)
                    fail(1058);
                else
                    parseClassFields(isPublic);
            } else if (isKw(Kw::Sub) || isKw(Kw::Function) || isKw(Kw::Property)) {
                parseProcedureDecl(true, false);
            } else {
                fail(1024);
            }
            endOfStatement();
        }
        m_class = nullptr;
        m_chunk->classes.push_back(std::move(cls));
    }
};

} // namespace

std::unique_ptr<Chunk> parseProgram(const QString &text, bool dynamic)
{
    auto chunk = std::make_unique<Chunk>();
    chunk->lines = text.split(QLatin1Char('\n'));
    try {
        Parser p(tokenize(text), chunk.get(), dynamic);
        p.parseTop();
    } catch (ScriptError &e) {
        if (e.line > 0 && e.line <= chunk->lines.size())
            e.text = chunk->lines[e.line - 1].trimmed();
        throw;
    }
    return chunk;
}

ExprPtr parseExpression(const QString &text, bool dynamic)
{
    Chunk chunk;
    Parser p(tokenize(text), &chunk, dynamic);
    return p.parseSingleExpression();
}

} // namespace pellor::platform::vbs
