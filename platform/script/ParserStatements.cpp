// Parsing of statements and blocks.

#include "platform/script/ParserImpl.h"

namespace pellor::platform::vbs::parsing {

namespace {

// The literal an expression is, through any parentheses; nullptr when it is none.
const Literal *literalOf(const Expr *e)
{
    // -3 counts as a literal too, since parseUnary has already folded it, but 1 + 2 does not.
    while (auto *p = dynamic_cast<const ParenExpr *>(e))
        e = p->inner.get();
    return dynamic_cast<const Literal *>(e);
}

} // namespace

bool Parser::atStatementStart() const
{
    // Narrower than what parseStatement accepts: Sub or Class, for instance, still need a
    // separator after the Case values.
    if (cur().type == Tok::Ident || cur().type == Tok::Dot)
        return true;
    if (cur().type != Tok::Keyword)
        return false;
    switch (cur().kw) {
    case Kw::Call: case Kw::Set: case Kw::Dim: case Kw::ReDim: case Kw::Erase: case Kw::Const:
    case Kw::If: case Kw::For: case Kw::Do: case Kw::While: case Kw::Select: case Kw::With:
    case Kw::Exit: case Kw::On: case Kw::Me:
        return true;
    default:
        return false;
    }
}

// Accepts the closing word of whatever construct, without consuming it. The construct that opened
// the block then checks for its own word, so a Loop inside an open If ends the block and is
// reported by the If.
bool Parser::atBlockEnd() const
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

// Leaves the closing word current for the caller to check. A nested block If costs two of the
// kMaxNesting levels, one here and one in parseStatement.
Block Parser::parseBlock()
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

// Fails with 1014 when End itself is absent, and with the caller's number when a different word
// follows it.
void Parser::expectEnd(Kw what, int missingWhat)
{
    if (!isKw(Kw::End))
        fail(1014);
    advance();
    expectKw(what, missingWhat);
}

// Picks the statement by its first token and returns its node, or null when nothing is left to
// run. The separator behind it is checked by the caller. t refers into m_toks, so it still means
// the first token after advance(), and its line marks the node.
StmtPtr Parser::parseStatement(bool topLevel)
{
    DepthGuard guard(*this);
    const Token &t = cur();
    if (t.type == Tok::Ident) {
        // let is a plain word: Let x = 1 drops it, while let = 5 assigns to a variable of that
        // name.
        if (t.lower == QLatin1String("let") && peek().type == Tok::Ident) {
            advance();
            return parseCallOrAssign(t, false);
        }
        // parseClass takes the property declarations of a class body itself, so within a class
        // this point is reached from inside a procedure.
        if (atPropertyDecl())
            fail(m_class ? 1024 : 1048);
        if (t.lower == QLatin1String("stop")) {
            // Stop breaks into a debugger; without one it does nothing.
            advance();
            if (atStatementEnd())
                return nullptr;
            // stop was a name after all, as in stop = 1: step back so that it becomes the target.
            --m_pos;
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
        // Set has no call form, so the "=" is required here, unlike in parseCallOrAssign.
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
        if (isKw(Kw::Sub) || isKw(Kw::Function) || atPropertyDecl()) {
            parseProcedureDecl(isPublic, isDefault);
            return nullptr;
        }
        if (isDefault)
            fail(1024);
        // parseConst steps over Const itself and needs it as the current token, while parseDim
        // starts at the first name.
        if (isKw(Kw::Const))
            return parseConst(cur());
        return parseDim(t);
    }
    case Kw::Sub: case Kw::Function:
        // Also inside a block of the top level (an If): procedures exist from the start.
        parseProcedureDecl(true, false);
        return nullptr;
    case Kw::Class:
        if (!topLevel || m_class)
            fail(1024);
        parseClass();
        return nullptr;
    case Kw::Const: return parseConst(t);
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
        // While ... Wend is built as a Do While. Because m_doDepth is raised, Exit Do is accepted
        // inside it.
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
        // The counters tell whether a loop of that kind is open at some level, so Exit Do works
        // from a For inside a Do. Leaving a procedure is checked against the kind of m_proc
        // instead, and keeps flow as ExitStmt starts it.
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
        } else if (isWord("property")) {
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
        // Two forms are accepted: Resume Next sets the flag, and GoTo 0 leaves it as constructed.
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
        // makeName copies this flag into each name it makes, so it governs the names that follow.
        m_chunk->optionExplicit = true;
        return nullptr;
    }
    // parseBlock stops before Next and Loop, so they arrive here from the top level or from a
    // one-line If.
    case Kw::Next: fail(1055);
    case Kw::Loop: fail(1038);
    default: fail(1024);
    }
}

ExprPtr Parser::parseTarget(bool statementHead)
{
    const Token &t = cur();
    ExprPtr e;
    if (t.type == Tok::Ident) {
        ExprPtr n = makeName(t.text);
        advance();
        e = parsePostfix(std::move(n), statementHead);
    } else if (t.type == Tok::Dot) {
        e = parsePostfix(nullptr);
    } else if (t.type == Tok::Keyword && t.kw == Kw::Me) {
        auto m = std::make_unique<MeExpr>();
        m->line = t.line;
        advance();
        e = parsePostfix(std::move(m));
    } else if (t.type == Tok::LParen) {
        // "Call (New C).Run": a bracketed expression with members.
        e = parsePrimary();
    } else {
        fail(1010);
    }
    return e;
}

// What follows the target decides: "=" makes an assignment, a statement end a call that is already
// complete, and anything else starts an argument list without brackets. After Call, both "=" and
// such a list are refused.
StmtPtr Parser::parseCallOrAssign(const Token &at, bool viaCall)
{
    const Token start = at;
    ExprPtr target = parseTarget(!viaCall);
    if (!viaCall && cur().type == Tok::Eq) {
        advance();
        auto s = stmt<AssignStmt>(start);
        s->target = std::move(target);
        // The first "=" assigns and later ones compare: a = b = c stores the result of b = c in a.
        s->value = parseExpr(0);
        return s;
    }
    auto s = stmt<CallStmt>(start);
    // These point into the target node, so arguments read later can be stored there; moving the
    // unique_ptr does not move the node. They stay null for an IndexExpr, a bracketed expression
    // or a bare Me, which take no arguments this way.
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
        // "Foo (x)" passes x by value: the parentheses belong to the argument;
        // "Foo (x, y)" is no call at all without Call.
        if (!viaCall && args && *hasParens && args->size() > 1)
            fail(1044);
        // Call Foo(x) skips this, so there the argument stays without a ParenExpr.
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
    // In the example args holds just the 1. It is wrapped in a ParenExpr, parsePostfix adds
    // members or indices if there are some, and parseBinaryRest adds the + 2. The comma is
    // consumed here and the loop below reads the 3, so the list ends with two arguments.
    if (*hasParens) {
        if (args->size() != 1)
            fail(1044);
        auto p = std::make_unique<ParenExpr>();
        p->line = (*args)[0]->line;
        p->inner = std::move((*args)[0]);
        grow(p.get(), {p->inner.get()});
        args->clear();
        list.push_back(parseBinaryRest(parsePostfix(std::move(p)), 0));
        if (cur().type == Tok::Comma)
            advance();
        else if (!atStatementEnd())
            fail(1025);
    }
    // An empty list means there were no brackets, so at least one argument is read. After a
    // bracketed first argument the loop runs when something follows the comma.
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
    // The node now looks as if it had been written Foo(args). The set hasParens also keeps
    // resolveScope from taking a function's own name for its result: F 2 within Function F is a
    // call.
    s->expr = std::move(target);
    return s;
}

// Needs an open procedure, since m_proc is not tested. Parameters, Dim and Const share one table
// of lower-case names for the whole procedure, so Dim X fails after a parameter x, and so does a
// second Dim of a name in another branch.
void Parser::declareLocal(const QString &name)
{
    const QString l = name.toLower();
    if (m_proc->locals.contains(l))
        fail(1041);
    m_proc->locals.insert(l, m_proc->slotCount++);
}

// The bounds of an array declaration, "(2, 3)" or "()" for a dynamic array;
// false when the name is followed by no parenthesis at all.
bool Parser::parseArrayBounds(ExprList &bounds)
{
    if (cur().type != Tok::LParen)
        return false;
    advance();
    if (cur().type != Tok::RParen) {
        for (;;) {
            bounds.push_back(parseExpr(0));
            if (cur().type != Tok::Comma)
                break;
            advance();
        }
    }
    expect(Tok::RParen, 1006);
    return true;
}

StmtPtr Parser::parseDim(const Token &at)
{
    auto s = stmt<DimStmt>(at);
    for (;;) {
        DimStmt::Var v;
        const int line = cur().line;
        v.name = identifier();
        v.isArray = parseArrayBounds(v.bounds);
        // Within a procedure the name gets its slot here; the node is linked to it later, when
        // resolveScope looks up the same lower-case name.
        if (m_proc)
            declareLocal(v.name);
        std::unique_ptr<NameExpr> n = makeName(v.name);
        n->line = line;
        // A declaration introduces its name, so Option Explicit must not apply to this node.
        n->strict = false;
        // target borrows the node that holder owns, and is taken before the move empties n.
        v.target = n.get();
        v.holder = std::move(n);
        s->vars.push_back(std::move(v));
        if (cur().type != Tok::Comma)
            break;
        advance();
    }
    return s;
}

StmtPtr Parser::parseConst(const Token &at)
{
    advance(); // Const
    auto s = stmt<ConstStmt>(at);
    s->global = !m_proc;
    for (;;) {
        const QString name = identifier();
        if (m_proc)
            declareLocal(name);
        std::unique_ptr<NameExpr> n = makeName(name);
        n->strict = false;
        expect(Tok::Eq, 1011);
        ConstStmt::Item item;
        item.target = std::move(n);
        item.value = parseExpr(0);
        // A constant has its value wherever it stands, also in a branch not taken.
        if (m_proc)
            if (const Literal *lit = literalOf(item.value.get()))
                m_proc->constants.emplace_back(m_proc->locals.value(name.toLower()), lit->value);
        // A value that is no literal, such as 1 + 2, is not entered in constants and is left to
        // the statement itself.
        s->items.push_back(std::move(item));
        if (cur().type != Tok::Comma)
            break;
        advance();
    }
    return s;
}

StmtPtr Parser::parseReDim(const Token &at)
{
    advance();
    auto s = stmt<ReDimStmt>(at);
    if (isWord("preserve")) {
        s->preserve = true;
        advance();
    }
    for (;;) {
        ReDimStmt::Var v;
        // There is no declareLocal here: ReDim may name an existing local or parameter, which
        // would fail there as a duplicate. For an undeclared name resolveScope supplies a fallback
        // slot.
        std::unique_ptr<NameExpr> n = makeName(identifier());
        n->strict = false; // ReDim also declares
        v.target = std::move(n);
        expect(Tok::LParen, 1005);
        for (;;) {
            // At least one bound is required: with () parseExpr meets the closing bracket and
            // fails.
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
Block Parser::parseLineStatements()
{
    Block block;
    // Saved because one-line Ifs nest: in If a Then If b Then x Else y the inner If takes the
    // Else, and the outer one still needs the flag afterwards. While it is set, Else counts as a
    // statement end.
    const bool saved = m_singleLineIf;
    m_singleLineIf = true;
    for (;;) {
        while (cur().type == Tok::Colon)
            advance();
        // The line break or closing word stays current for the caller. Above, colons are skipped
        // but line breaks are not, since a line break ends this form of If.
        if (cur().type == Tok::Newline || cur().type == Tok::End || isKw(Kw::Else) || isKw(Kw::End))
            break;
        StmtPtr s = parseStatement(false);
        if (s)
            block.push_back(std::move(s));
        endOfStatement();
    }
    m_singleLineIf = saved;
    return block;
}

StmtPtr Parser::parseIf(const Token &at)
{
    advance();
    auto s = stmt<IfStmt>(at);
    ExprPtr cond = parseExpr(0);
    expectKw(Kw::Then, 1017);
    // What follows Then picks the form: a line break starts a block If, while other tokens, even a
    // colon, start a one-line If.
    if (cur().type != Tok::Newline && cur().type != Tok::End) {
        while (cur().type == Tok::Colon)
            advance();
        Block then = parseLineStatements();
        s->branches.emplace_back(std::move(cond), std::move(then));
        if (isKw(Kw::Else)) {
            advance();
            s->elseBlock = parseLineStatements();
        }
        // End If is optional here. The peek leaves an End Sub on the same line to the enclosing
        // procedure.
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
            // Statements on the ElseIf line come first and those on the following lines join the
            // same branch: ElseIf b Then x = 1 with y = 2 below it gives one branch of two
            // statements.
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
            // Else has to be the last branch, so another Else or ElseIf behind it is refused.
            if (isKw(Kw::Else) || isKw(Kw::ElseIf))
                fail(1014);
        }
        break;
    }
    expectEnd(Kw::If, 1012);
    return s;
}

StmtPtr Parser::parseFor(const Token &at)
{
    advance();
    if (isKw(Kw::Each)) {
        advance();
        auto s = stmt<ForEachStmt>(at);
        s->var = makeName(identifier());
        expectKw(Kw::In, 1046);
        s->group = parseExpr(0);
        s->body = parseForBody();
        return s;
    }
    auto s = stmt<ForStmt>(at);
    if (cur().type != Tok::Ident)
        fail(1010);
    s->var = makeName(identifier());
    expect(Tok::Eq, 1011);
    s->from = parseExpr(0);
    expectKw(Kw::To, 1013);
    s->to = parseExpr(0);
    // step is a plain word and no operator, so the expression after To stops in front of it.
    // Without it, s->step is left unset.
    if (isWord("step")) {
        advance();
        s->step = parseExpr(0);
    }
    s->body = parseForBody();
    return s;
}

// The statements of a For or For Each up to its Next, which may name the
// loop variable.
Block Parser::parseForBody()
{
    // Raised just around the body, which is what lets Exit For pass its check in parseStatement.
    ++m_forDepth;
    Block body = parseBlock();
    --m_forDepth;
    if (!isKw(Kw::Next))
        fail(1020);
    advance();
    if (cur().type == Tok::Ident)
        advance();
    return body;
}

StmtPtr Parser::parseDo(const Token &at)
{
    advance();
    auto s = stmt<DoStmt>(at);
    if (isKw(Kw::While) || isKw(Kw::Until)) {
        // 1 stands for While and 2 for Until; 0 means no condition at Do, which the check after
        // Loop relies on to refuse a second condition.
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

StmtPtr Parser::parseSelect(const Token &at)
{
    advance();
    expectKw(Kw::Case, 1021);
    auto s = stmt<SelectStmt>(at);
    s->test = parseExpr(0);
    skipSeparators();
    // A token other than Case ends this loop, and expectEnd then fails unless it begins End
    // Select.
    while (isKw(Kw::Case)) {
        advance();
        if (isKw(Kw::Else)) {
            advance();
            // Case Else has to come last: a further Case ends this block, leaves the loop and
            // fails in expectEnd.
            s->elseBlock = parseBlock();
            break;
        }
        // A list of values: no ranges ("1 To 10") and no "Is > 3".
        SelectStmt::Case c;
        for (;;) {
            c.values.push_back(parseExpr(0));
            if (cur().type != Tok::Comma)
                break;
            advance();
        }
        // "Case 1 y = 2": a statement may follow the values on the same line.
        if (!atStatementEnd() && !atStatementStart())
            fail(1025);
        // parseBlock needs no separator in front, so it reads a statement on the Case line and
        // those on the lines below into one body.
        c.body = parseBlock();
        s->cases.push_back(std::move(c));
    }
    expectEnd(Kw::Select, 1022);
    return s;
}

} // namespace pellor::platform::vbs::parsing
