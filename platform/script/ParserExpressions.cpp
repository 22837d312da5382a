// Parsing of expressions: precedence, operands, argument lists, members.

#include "platform/script/ParserImpl.h"

namespace pellor::platform::vbs::parsing {

ExprPtr Parser::parseSingleExpression()
{
    // Line breaks and colons around the expression are accepted; a token left over, as in "1 2",
    // fails below.
    skipSeparators();
    ExprPtr e = parseExpr(0);
    skipSeparators();
    if (cur().type != Tok::End)
        fail(1025);
    return e;
}

// Best called while the name is still the current token, since the node takes its line from there;
// parseDim, which has moved on, sets the line itself. strict copies the Option Explicit state of
// this moment. Within a procedure a raw pointer goes into m_scopeNames, so the node must stay
// alive until resolveScope has run.
std::unique_ptr<NameExpr> Parser::makeName(const QString &display)
{
    auto n = std::make_unique<NameExpr>();
    n->line = cur().line;
    n->display = display;
    n->name = display.toLower();
    n->strict = m_chunk->optionExplicit;
    n->dynamic = m_dynamic;
    n->inProcedure = m_proc != nullptr;
    if (m_proc)
        m_scopeNames.push_back(n.get());
    return n;
}

// Returns -1 and leaves op unset for a token that is no binary operator. A higher number binds
// tighter; 6 is not used here because Not, which binds between comparisons (7) and And (5), is
// handled in parseUnary.
int Parser::binaryPrecedence(const Token &t, BinOp &op)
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
void Parser::grow(Expr *e, std::initializer_list<const Expr *> kids)
{
    // The height can only rise, so this may be called again for further children; a null child,
    // such as the absent object of a With member, is skipped. kMaxNesting does not catch a long 1
    // + 1 + 1 ..., which parseBinaryRest reads in a loop, yet each term makes the tree one higher.
    for (const Expr *k : kids)
        if (k)
            e->depth = std::max(e->depth, k->depth + 1);
    if (e->depth > kMaxTreeDepth)
        fail(err::OutOfStack);
}

void Parser::grow(Expr *e, const ExprList &args, const Expr *extra)
{
    for (const ExprPtr &a : args)
        grow(e, {a.get()});
    grow(e, {extra});
}

ExprPtr Parser::parseExpr(int minPrec)
{
    DepthGuard guard(*this);
    ExprPtr lhs = parseUnary();
    return parseBinaryRest(std::move(lhs), minPrec);
}

// An operand that is an operation in brackets: the tree already holds the
// grouping, and an operand is read by value, so the brackets go.
static ExprPtr withoutGrouping(ExprPtr e)
{
    // Just a binary operation is unwrapped: (a + b) * c loses its brackets, while (a) + b keeps
    // the ParenExpr around a.
    auto *p = dynamic_cast<ParenExpr *>(e.get());
    if (p && dynamic_cast<BinaryExpr *>(p->inner.get()))
        return std::move(p->inner);
    return e;
}

ExprPtr Parser::parseBinaryRest(ExprPtr lhs, int minPrec)
{
    for (;;) {
        BinOp op;
        const int prec = binaryPrecedence(cur(), op);
        if (prec < 0 || prec < minPrec)
            return lhs;
        const int line = cur().line;
        advance();
        // prec + 1 stops the right side before an operator of equal rank, so these group to the
        // left: in 10 - 4 - 3 the right side is read with a minimum of 10, returns 4, and the
        // result is (10 - 4) - 3. In 1 + 2 * 3 the star's 12 passes that minimum, so 2 * 3 becomes
        // the right side.
        ExprPtr rhs = parseExpr(prec + 1);
        std::unique_ptr<BinaryExpr> b = makeBinary(op);
        b->line = line;
        // Read before the moves below, which empty lhs and rhs.
        b->leftLiteral = lhs->isLiteral();
        b->rightLiteral = rhs->isLiteral();
        b->left = withoutGrouping(std::move(lhs));
        b->right = withoutGrouping(std::move(rhs));
        grow(b.get(), {b->left.get(), b->right.get()});
        lhs = std::move(b);
    }
}

ExprPtr Parser::parseUnary()
{
    const int line = cur().line;
    if (isKw(Kw::Not)) {
        advance();
        auto u = std::make_unique<UnaryExpr>();
        u->line = line;
        u->isNot = true;
        // A minimum of 7 takes in comparisons but not And: Not a = b And c is (Not (a = b)) And c.
        u->operand = parseExpr(7);
        grow(u.get(), {u->operand.get()});
        return u;
    }
    // Unary minus binds tighter than "^": -3^2 is 9.
    if (cur().type == Tok::Minus) {
        advance();
        ExprPtr operand = parseUnary();
        // Folds the minus into a number, so -3 is a single Literal. When negate throws, the error
        // is dropped and an ordinary unary node is built instead.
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
        return parseUnary();
    }
    return parsePrimary();
}

ExprPtr Parser::literal(Value v)
{
    auto l = std::make_unique<Literal>(std::move(v));
    l->line = cur().line;
    advance();
    return l;
}

ExprPtr Parser::parsePrimary()
{
    // t refers to the token, not to the cursor, so t.line is still that of the opening token after
    // advance().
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
        // "(New C).Name", "(f)(1)": members and indices of the bracketed value.
        return parsePostfix(std::move(p));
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
            // No parsePostfix follows, so members of a new object need brackets around the New.
            n->className = identifier().toLower();
            return n;
        }
        case Kw::Me: {
            auto m = std::make_unique<MeExpr>();
            m->line = t.line;
            advance();
            return parsePostfix(std::move(m));
        }
        default: fail(1023);
        }
    case Tok::Ident: {
        ExprPtr n = makeName(t.text);
        advance();
        return parsePostfix(std::move(n));
    }
    case Tok::Dot: return parsePostfix(nullptr);
    default: fail(1023);
    }
}

void Parser::parseArgs(ExprList &args)
{
    expect(Tok::LParen, 1005);
    // f() gives an empty list, but f(,) gives two Empty arguments, one for each side of the comma.
    // Callers record hasParens themselves, since an empty list alone does not tell f() from f.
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
ExprPtr Parser::parseArgument()
{
    // Consumes nothing: the comma or bracket is left for the caller's loop.
    if (cur().type == Tok::Comma || cur().type == Tok::RParen || atStatementEnd()) {
        auto l = std::make_unique<Literal>(Value());
        l->line = cur().line;
        return l;
    }
    return parseExpr(0);
}

// Name or Me followed by (args), .member, .member(args) ...; base nullptr
// starts with the With object's member.
ExprPtr Parser::parsePostfix(ExprPtr base, bool statementHead)
{
    if (base) {
        if (auto *n = dynamic_cast<NameExpr *>(base.get()); n && cur().type == Tok::LParen) {
            // Has to be read before parseArgs moves past the bracket. The first list after a name
            // is stored in the NameExpr itself; a further one becomes an IndexExpr, so a(1)(2) is
            // an IndexExpr over a(1).
            const bool spaced = cur().spaceBefore;
            n->hasParens = true;
            parseArgs(n->args);
            grow(n, n->args);
            // For "Foo (x).y" or "Foo (x)(1)" the cursor stays right behind the first list, and
            // parseCallOrAssign continues from there with x as the start of the argument.
            if (statementHead && spaced && n->args.size() == 1
                && ((cur().type == Tok::Dot && !cur().spaceBefore) || cur().type == Tok::LParen))
                return base;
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
            // Keywords are allowed after a dot, so .Next or .End can name a member.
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

} // namespace pellor::platform::vbs::parsing
