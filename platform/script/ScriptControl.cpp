#include "platform/script/ScriptControl.h"
#include "platform/prompt/Prompt.h"
#include "platform/script/QtBridge.h"
#include "platform/script/Runtime.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>

namespace pellor::platform {

namespace {

struct Globals
{
    QMutex mutex;
    QHash<QString, ScriptControl::Factory> classes;
    std::function<QObject *(const QString &)> resolver;
    ScriptControl::UiHandler ui;
};

Globals &globals()
{
    static Globals g;
    return g;
}

} // namespace

ScriptControl::ScriptControl(QObject *parent) : QObject(parent) {}

ScriptControl::~ScriptControl()
{
    // The interpreter may still run Class_Terminate code, which may show a
    // box through the handlers: end it while they exist.
    m_rt.reset();
}

vbs::Runtime &ScriptControl::runtime()
{
    if (!m_rt) {
        m_rt = std::make_unique<vbs::Runtime>();
        m_rt->messageBox = [this](const QString &text, int style, const QString &title) -> int {
            if (m_ui.messageBox)
                return m_ui.messageBox(text, style, title);
            Globals &g = globals();
            if (g.ui.messageBox)
                return g.ui.messageBox(text, style, title);
            return MsgBox(text, style, title);
        };
        m_rt->inputBox = [this](const QString &prompt, const QString &title, const QString &initial) -> std::optional<QString> {
            if (m_ui.inputBox)
                return m_ui.inputBox(prompt, title, initial);
            Globals &g = globals();
            if (g.ui.inputBox)
                return g.ui.inputBox(prompt, title, initial);
            return PromptService::instance().inputText(
                prompt, title.isEmpty() ? QCoreApplication::applicationName() : title, initial);
        };
        m_rt->createObject = [this](const QString &progId) -> vbs::ObjectPtr {
            const QString key = progId.toLower();
            Factory f = m_classes.value(key);
            std::function<QObject *(const QString &)> resolver;
            if (!f) {
                Globals &g = globals();
                QMutexLocker lock(&g.mutex);
                f = g.classes.value(key);
                resolver = g.resolver;
            }
            QObject *o = f ? f() : resolver ? resolver(progId) : nullptr;
            if (!o)
                return nullptr;
            return vbs::wrapQObject(o, o->parent() == nullptr);
        };
    }
    m_rt->allowUI = AllowUI;
    m_rt->timeoutMs = Timeout;
    m_rt->limits.maxStringLength = qsizetype(std::max<qint64>(MaxStringLength, 0));
    m_rt->limits.maxArrayElements = std::size_t(std::max<qint64>(MaxArrayElements, 0));
    m_rt->limits.memoryBudget = std::size_t(std::max<qint64>(MemoryBudget, 0));
    return *m_rt;
}

template <typename F>
bool ScriptControl::guarded(F &&f)
{
    m_timedOut = false;
    try {
        f();
        return true;
    } catch (const vbs::ScriptError &e) {
        Error.number = e.number;
        Error.description = e.description;
        Error.source = !e.source.isEmpty() ? e.source
                       : (e.number > 1000 && e.number < 1100) ? QStringLiteral("VBScript compilation error")
                                                              : QStringLiteral("VBScript runtime error");
        Error.text = e.text;
        Error.line = e.line;
        Error.column = e.column;
        emit errorRaised();
    } catch (const vbs::TimeoutSignal &) {
        m_timedOut = true;
        emit timedOut();
    } catch (const std::bad_alloc &) {
        Error = {};
        Error.number = vbs::err::OutOfMemory;
        Error.description = vbs::errorDescription(vbs::err::OutOfMemory);
        emit errorRaised();
    }
    return false;
}

void ScriptControl::AddObject(const QString &name, QObject *object, bool addMembers)
{
    runtime().addNamedObject(name, vbs::wrapQObject(object), addMembers);
}

bool ScriptControl::AddCode(const QString &code)
{
    vbs::Runtime &rt = runtime();
    return guarded([&] { rt.addCode(code); });
}

QVariant ScriptControl::Run(const QString &procedure, const QVariantList &args)
{
    vbs::Runtime &rt = runtime();
    QVariant result;
    guarded([&] {
        std::vector<vbs::Value> values;
        for (const QVariant &a : args)
            values.push_back(vbs::Value::fromQVariant(a));
        result = rt.run(procedure, std::move(values)).toQVariant();
    });
    return result;
}

QVariant ScriptControl::Eval(const QString &expression)
{
    vbs::Runtime &rt = runtime();
    QVariant result;
    guarded([&] { result = rt.evalText(expression).toQVariant(); });
    return result;
}

bool ScriptControl::ExecuteStatement(const QString &statement)
{
    vbs::Runtime &rt = runtime();
    return guarded([&] { rt.executeText(statement, true); });
}

void ScriptControl::Reset()
{
    m_rt.reset();
    Error = {};
}

bool ScriptControl::hasProcedure(const QString &name) const
{
    return m_rt && m_rt->hasProcedure(name);
}

void ScriptControl::setUiHandler(UiHandler handler)
{
    m_ui = std::move(handler);
}

void ScriptControl::setDefaultUiHandler(UiHandler handler)
{
    Globals &g = globals();
    QMutexLocker lock(&g.mutex);
    g.ui = std::move(handler);
}

void ScriptControl::registerClass(const QString &progId, Factory factory)
{
    m_classes.insert(progId.toLower(), std::move(factory));
}

void ScriptControl::registerGlobalClass(const QString &progId, Factory factory)
{
    Globals &g = globals();
    QMutexLocker lock(&g.mutex);
    g.classes.insert(progId.toLower(), std::move(factory));
}

void ScriptControl::setClassResolver(std::function<QObject *(const QString &)> resolver)
{
    Globals &g = globals();
    QMutexLocker lock(&g.mutex);
    g.resolver = std::move(resolver);
}

} // namespace pellor::platform
