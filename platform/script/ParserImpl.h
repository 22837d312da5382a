#pragma once
// The parser's class, shared by the files that define its parts: expressions,
// statements, and declarations with the entry points (Parser.cpp).

#include "platform/script/Ast.h"
#include "platform/script/Lexer.h"

#include <initializer_list>

namespace pellor::platform::vbs::parsing {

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

    void parseTop();
    ExprPtr parseSingleExpression();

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
               || (m_singleLineIf && isKw(Kw::Else)) || atClosingEnd();
    }
    // "End Sub", "End Function", "End Property" or "End If": these may follow
    // the last statement on its line without a colon.
    bool atClosingEnd() const
    {
        if (!isKw(Kw::End))
            return false;
        const Token &n = peek();
        return (n.type == Tok::Keyword && (n.kw == Kw::Sub || n.kw == Kw::Function || n.kw == Kw::If))
               || (n.type == Tok::Ident && n.lower == QLatin1String("property"));
    }
    // "Property Get", "Property Let" or "Property Set": elsewhere Property is a name.
    bool atPropertyDecl() const
    {
        if (!isWord("property"))
            return false;
        const Token &n = peek();
        return (n.type == Tok::Ident && (n.lower == QLatin1String("get") || n.lower == QLatin1String("let")))
               || (n.type == Tok::Keyword && n.kw == Kw::Set);
    }
    // Whether the current token can start a statement (after "Case 1").
    bool atStatementStart() const;

    [[noreturn]] void fail(int number) const
    {
        throw ScriptError{number, errorDescription(number), {}, cur().line, cur().column, {}, {}, 0};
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

    std::unique_ptr<NameExpr> makeName(const QString &display);

    // ---- expressions -------------------------------------------------------------

    static int binaryPrecedence(const Token &t, BinOp &op);

    // Sets the height of a node over its children; refuses a tree too high.
    void grow(Expr *e, std::initializer_list<const Expr *> kids);
    void grow(Expr *e, const ExprList &args, const Expr *extra = nullptr);
    ExprPtr parseExpr(int minPrec);
    ExprPtr parseBinaryRest(ExprPtr lhs, int minPrec);
    ExprPtr parseUnary();
    ExprPtr literal(Value v);
    ExprPtr parsePrimary();
    void parseArgs(ExprList &args);

    // An argument, or an omitted one ("f(1, , 3)"), which is passed as Empty.
    ExprPtr parseArgument();

    // Name or Me followed by (args), .member, .member(args) ...; base nullptr
    // starts with the With object's member.
    // At the head of a call statement, "Foo (x).y" passes "(x).y": the
    // parenthesised list after a blank then stops before the dot.
    ExprPtr parsePostfix(ExprPtr base, bool statementHead = false);

    // ---- statements ----------------------------------------------------------------

    template <typename T>
    std::unique_ptr<T> stmt(const Token &at)
    {
        auto s = std::make_unique<T>();
        s->line = at.line;
        return s;
    }

    bool atBlockEnd() const;

    Block parseBlock();
    Block parseForBody();
    bool parseArrayBounds(ExprList &bounds);
    void expectEnd(Kw what, int missingWhat);
    StmtPtr parseStatement(bool topLevel);
    ExprPtr parseTarget(bool statementHead = false);
    StmtPtr parseCallOrAssign(const Token &at, bool viaCall);
    void declareLocal(const QString &name);
    StmtPtr parseDim(const Token &at);
    StmtPtr parseConst(const Token &at);
    StmtPtr parseReDim(const Token &at);

    // Statements of a one-line If, up to Else or the end of the line.
    Block parseLineStatements();
    StmtPtr parseIf(const Token &at);
    StmtPtr parseFor(const Token &at);
    StmtPtr parseDo(const Token &at);
    StmtPtr parseSelect(const Token &at);

    // ---- declarations -------------------------------------------------------------

    void parseProcedureDecl(bool isPublic, bool isDefault);

    // Names in a procedure: its declared locals get their slots; the rest are
    // found at run time (members, globals, built-ins) or become implicit locals.
    void resolveScope(Procedure &proc);
    void addClassProcedure(std::unique_ptr<Procedure> proc);
    void parseClassFields(bool isPublic);
    void parseClass();
};

} // namespace pellor::platform::vbs::parsing
