#pragma once
// The contract between Pellor and the component libraries it loads: plug-ins
// in the program's plugins/ folder and controls in its components/ folder.
// A component library is built from this header and Qt alone.
//
// A library is a Qt plug-in (loaded with QPluginLoader) named after itself:
// the file Sample.so is the library "Sample", and its class "IConnect" is
// created by the identifier "Sample.IConnect". Its root object implements
// PellorComponentLibrary, and its metadata lists the classes it offers, so
// that a wrong identifier is refused without running the library's code:
//
//     // Sample.json: { "Classes": [ "IConnect" ] }
//     class SampleLibrary : public QObject, public PellorComponentLibrary
//     {
//         Q_OBJECT
//         Q_PLUGIN_METADATA(IID PellorComponentLibrary_iid FILE "Sample.json")
//         Q_INTERFACES(PellorComponentLibrary)
//     public:
//         QObject *createComponent(const QString &className, QWidget *parent) override;
//     };
//
// Members are called by name without regard to letter case: give the class
// Q_INVOKABLE methods (or Q_PROPERTYs) taking and returning QVariant, QString,
// int, bool or QObject*. Nothing may be thrown across the boundary, except a
// plug-in's PlugMain, below.
//
// A plug-in is a library in plugins/ whose class "IConnect" offers:
//   PlugName()  -> QString   the caption of its Plug-ins menu entry ("&" marks
//                            the access key); required, a blank name adds no entry
//   PlugBreak() -> bool      optional: true puts a separator after the entry
//   PlugMain(QObject *Connector, QObject *ThisInstance) -> any
//                            runs the plug-in: Connector is a new host object
//                            (PellorHost), ThisInstance the plug-in object
//                            itself. A failure is reported by throwing a
//                            std::exception whose what() describes it.
//   PlugVersion(QVariant &Min, QVariant &Max), PlugAbout(): never called by the host.
// The host reads PlugName and PlugBreak from a fresh object at start, and
// creates a fresh object and host object for every run. When PlugMain returns,
// the host deletes both unless the plug-in gave them a parent: a plug-in that
// keeps a window open parents them to it (or to an object of its own) and
// thereby owns them.
//
// A file "Sample.spl" in plugins/ stands for the plug-in "Sample.IConnect" of
// the library Sample.so in components/.

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QWidget;

class PellorComponentLibrary
{
public:
    virtual ~PellorComponentLibrary() = default;
    // A new object of the named class (matched without regard to case), or
    // nullptr when the library has none. With a parent the parent owns it;
    // without one the caller does. Controls are widgets and take the parent
    // they will live in.
    virtual QObject *createComponent(const QString &className, QWidget *parent) = 0;
};

#define PellorComponentLibrary_iid "org.pellor.ComponentLibrary/1.0"
Q_DECLARE_INTERFACE(PellorComponentLibrary, PellorComponentLibrary_iid)

// The host object handed to plug-ins, scripts and assistant controls.
class PellorHost
{
public:
    // Calls the host method of that name (any letter case) with the
    // arguments; arguments a method takes by reference come back changed in
    // args. An invalid QVariant when no method has that name or the
    // arguments do not fit it; nothing is thrown.
    virtual QVariant callMember(const QString &name, QVariantList &args) = 0;

protected:
    ~PellorHost() = default;
};

#define PellorHost_iid "org.pellor.Host/1.0"
Q_DECLARE_INTERFACE(PellorHost, PellorHost_iid)

// Calls a host method by name: pellorCall(Connector, "execfileopen", {path}).
// Invalid when host is no host object.
inline QVariant pellorCall(QObject *host, const QString &name, QVariantList args = {})
{
    PellorHost *h = qobject_cast<PellorHost *>(host);
    return h ? h->callMember(name, args) : QVariant();
}
