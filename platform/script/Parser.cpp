/*
 * Turns a script's tokens into a Chunk: top-level statements, procedures and classes. parseProgram
 * tokenizes the text and runs parseTop, which keeps the nodes parseStatement returns; procedures
 * and classes store themselves in the chunk or the open class and yield no node. While m_proc is
 * set, makeName collects the procedure's name nodes in m_scopeNames, and resolveScope gives them
 * slots once the body has been read. m_class likewise decides whether a procedure becomes a class
 * member. An error throws out of the parse, so this shared state is put back only on success.
 */
#include "platform/script/Parser.h"
#include "platform/script/ParserImpl.h"

// Declarations (procedures, classes), the top level, and the entry points.

namespace pellor::platform::vbs::parsing {

void Parser::parseTop()
{
    for (;;) {
        skipSeparators();
        if (cur().type == Tok::End)
            return;
        StmtPtr s = parseStatement(true);
        // Null stands for a statement that leaves nothing to run here, such as Option Explicit or
        // a Sub that has already stored itself.
        if (s)
            m_chunk->top.push_back(std::move(s));
        endOfStatement();
    }
}

void Parser::parseProcedureDecl(bool isPublic, bool isDefault)
{
    // Procedures do not nest, so m_proc and m_scopeNames serve one procedure at a time.
    if (m_proc)
        fail(1024);
    const Token at = cur();
    auto proc = std::make_unique<Procedure>();
    proc->isPublic = isPublic;
    proc->isDefault = isDefault;
    const bool isProperty = at.type == Tok::Ident;
    const int missing = at.kw == Kw::Sub ? 1016 : at.kw == Kw::Function ? 1015 : 1050;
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
    // A script may define a procedure twice: the last definition wins.
    m_proc = proc.get();
    m_scopeNames.clear();
    // A procedure may stand inside a block of the top level: the loops around it are not its own.
    const int outerFor = m_forDepth, outerDo = m_doDepth;
    m_forDepth = m_doDepth = 0;
    // Slot 0 is reserved for the result, in a Sub too, so parameters start at 1 in the order
    // declareLocal sees them. Function F(a, b) with Dim c in its body gives a=1, b=2, c=3 and a
    // slotCount of 4 before implicit locals are added.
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
    // End Sub counts as a statement end, so an empty procedure fits on one line: Sub F() End Sub.
    if (!atStatementEnd())
        fail(1025);
    proc->body = parseBlock();
    if (!isKw(Kw::End))
        fail(1014);
    advance();
    if (isProperty ? !isWord("property") : !isKw(at.kw))
        fail(missing);
    advance();
    // Has to wait for the complete body: a Dim may stand below the first use of its name, and
    // hasParens of a call is final only when its statement has been parsed.
    resolveScope(*proc);
    m_proc = nullptr;
    m_forDepth = outerFor;
    m_doDepth = outerDo;
    if (m_class)
        addClassProcedure(std::move(proc));
    else
        m_chunk->procs.push_back(std::move(proc));
}

// Names in a procedure: its declared locals get their slots; the rest are
// found at run time (members, globals, built-ins) or become implicit locals.
void Parser::resolveScope(Procedure &proc)
{
    const bool hasResult = proc.kind == ProcKind::Function || proc.kind == ProcKind::PropertyGet;
    for (NameExpr *n : m_scopeNames) {
        // A function's own name without parentheses is its result, so F = 1 sets slot 0, while
        // F(2) goes on to be looked up as a call. Tested before the locals, so the result wins
        // over them.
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
        // Uses of one undeclared name share a slot: in a Sub without parameters, x = 1: y = x
        // gives x slot 1, y slot 2 and the second x slot 1 again. res is left as it was, because
        // this slot is just the fallback for the run-time lookup.
        auto imp = proc.implicits.constFind(n->name);
        if (imp == proc.implicits.constEnd())
            imp = proc.implicits.insert(n->name, proc.slotCount++);
        n->fallbackSlot = *imp;
    }
    m_scopeNames.clear();
}

void Parser::addClassProcedure(std::unique_ptr<Procedure> proc)
{
    ClassDef &c = *m_class;
    // The class owns the procedure through procs; init, term, methods and the property slots
    // borrow this pointer.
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
    // Relies on ProcKind listing the property kinds after Sub and Function. Get, Let and Set of
    // one name share a Prop: the first creates it, the others find its index, and a second
    // accessor of the same kind fails.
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
    // A method name must be new among the fields, properties and methods of the class.
    if (it != c.members.end())
        fail(1041);
    c.members.insert(p->lower, {ClassDef::Member::Method, int(c.methods.size()), p->isPublic});
    c.methods.push_back(p);
}

void Parser::parseClassFields(bool isPublic)
{
    for (;;) {
        ClassDef::Field f;
        f.isPublic = isPublic;
        f.name = identifier();
        f.isArray = parseArrayBounds(f.bounds);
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

void Parser::parseClass()
{
    advance();
    auto cls = std::make_unique<ClassDef>();
    cls->name = identifier();
    cls->lower = cls->name.toLower();
    // Set before the members are read, since parseProcedureDecl and parseClassFields write into
    // m_class. The chunk receives the class once End Class has been seen.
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
            if (isKw(Kw::Sub) || isKw(Kw::Function) || atPropertyDecl())
                parseProcedureDecl(isPublic, isDefault);
            else if (isDefault)
                fail(1058);
            else
                parseClassFields(isPublic);
        } else if (isKw(Kw::Sub) || isKw(Kw::Function) || atPropertyDecl()) {
            parseProcedureDecl(true, false);
        } else {
            fail(1024);
        }
        endOfStatement();
    }
    m_class = nullptr;
    m_chunk->classes.push_back(std::move(cls));
}

} // namespace pellor::platform::vbs::parsing

namespace pellor::platform::vbs {

using parsing::Parser;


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
    // A scratch chunk, needed because makeName reads optionExplicit from it. It dies on return,
    // while the tree belongs to the returned pointer. Errors leave here without the source line
    // that parseProgram adds.
    Chunk chunk;
    Parser p(tokenize(text), &chunk, dynamic);
    return p.parseSingleExpression();
}

} // namespace pellor::platform::vbs
