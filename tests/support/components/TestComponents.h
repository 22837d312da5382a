#pragma once
// Small component libraries built by the test suite: plug-ins that behave in
// the ways the host must cope with, and a control. Built from the public
// contract header and Qt only, as outside plug-ins are.

#include "PellorComponent.h"

#include <QLabel>
#include <stdexcept>

// A plug-in class whose answers are fixed when it is made.
class TestPlugIn : public QObject
{
    Q_OBJECT
public:
    TestPlugIn(QString name, bool withBreak, bool fails)
        : m_name(std::move(name)), m_break(withBreak), m_fails(fails)
    {
        setObjectName(QStringLiteral("IConnect"));
    }
    Q_INVOKABLE QString PlugName() const { return m_name; }
    // Writes to the output box through the host, then fails when told to.
    Q_INVOKABLE QVariant PlugMain(QObject *Connector, QObject *ThisInstance)
    {
        pellorCall(Connector, QStringLiteral("execdebugprint"),
                   {QStringLiteral("%1 ran; instance %2").arg(m_name, ThisInstance == this ? "self" : "other")});
        if (m_fails)
            throw std::runtime_error("The plug-in failed on purpose");
        return 0;
    }

protected:
    QString m_name;
    bool m_break, m_fails;
};

// A plug-in class with a PlugBreak member.
class TestPlugInWithBreak : public TestPlugIn
{
    Q_OBJECT
public:
    using TestPlugIn::TestPlugIn;
    Q_INVOKABLE bool PlugBreak() const { return m_break; }
};

// A control that takes the host object offered to it, and says so.
class TestHostedLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    Q_INVOKABLE void PlugMain(QObject *host)
    {
        setText(qobject_cast<PellorHost *>(host) ? QStringLiteral("has a host") : QStringLiteral("no host"));
    }
};

// Makes one plug-in class, "IConnect", and two controls, "Label" and "HostedLabel".
template <typename Plug>
QObject *createTestComponent(const QString &className, QWidget *parent, const QString &name, bool withBreak, bool fails)
{
    if (className.compare(QLatin1String("IConnect"), Qt::CaseInsensitive) == 0)
        return new Plug(name, withBreak, fails);
    if (className.compare(QLatin1String("Label"), Qt::CaseInsensitive) == 0)
        return new QLabel(QStringLiteral("test control"), parent);
    if (className.compare(QLatin1String("HostedLabel"), Qt::CaseInsensitive) == 0)
        return new TestHostedLabel(QStringLiteral("no PlugMain call"), parent);
    return nullptr;
}
