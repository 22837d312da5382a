#pragma once
// The helper objects a script window hands to its script besides the editor
// and the host: "QV_APP" (the application), "QV_CLIPBOARD" (the clipboard),
// "QV_DIALOG" (the common dialogs) and "QV_FORMS" (the loaded windows).
// Members are reached by name without regard to case; none raises an error.

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>

namespace pellor::automation {

// The application: its folder, file name, title and version.
class ScriptApp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Path READ Path)
    Q_PROPERTY(QString EXEName READ EXEName)
    Q_PROPERTY(QString Title READ Title)
    Q_PROPERTY(int Major READ Major)
    Q_PROPERTY(int Minor READ Minor)
    Q_PROPERTY(int Revision READ Revision)
public:
    explicit ScriptApp(QObject *parent = nullptr);
    QString Path() const;    // the program folder, no trailing separator
    QString EXEName() const; // the executable's name without folder or extension
    QString Title() const;
    int Major() const;
    int Minor() const;
    int Revision() const;
};

// Clipboard formats as scripts name them.
enum ClipboardFormat { vbCFText = 1, vbCFBitmap = 2, vbCFDIB = 8, vbCFRTF = 0xBF01 };

// The system clipboard: text (plain and RTF) and the presence of a picture.
// Pictures themselves are not handed to scripts.
class ScriptClipboard : public QObject
{
    Q_OBJECT
public:
    explicit ScriptClipboard(QObject *parent = nullptr);
    Q_INVOKABLE void Clear();
    // The text of the format (plain text or RTF); "" when there is none.
    Q_INVOKABLE QString GetText(int Format = vbCFText) const;
    Q_INVOKABLE void SetText(const QString &Text, int Format = vbCFText);
    // Whether the clipboard holds data of the format.
    Q_INVOKABLE bool GetFormat(int Format) const;
};

// Flags of the file dialogs that change what they do.
enum DialogFlag { cdlOFNOverwritePrompt = 0x2, cdlOFNAllowMultiselect = 0x200 };

// The common dialogs (open, save, colour, font), shown through the prompt
// service. A cancelled dialog leaves the properties as they were.
class ScriptDialog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString DialogTitle MEMBER DialogTitle)
    Q_PROPERTY(QString FileName MEMBER FileName)
    Q_PROPERTY(QString FileTitle MEMBER FileTitle)
    Q_PROPERTY(QString Filter MEMBER Filter)
    Q_PROPERTY(int FilterIndex MEMBER FilterIndex)
    Q_PROPERTY(QString InitDir MEMBER InitDir)
    Q_PROPERTY(int Flags MEMBER Flags)
    Q_PROPERTY(int Color MEMBER Color)
    Q_PROPERTY(QString FontName MEMBER FontName)
    Q_PROPERTY(double FontSize MEMBER FontSize)
    Q_PROPERTY(bool FontBold MEMBER FontBold)
    Q_PROPERTY(bool FontItalic MEMBER FontItalic)
    Q_PROPERTY(bool FontUnderline MEMBER FontUnderline)
    Q_PROPERTY(bool FontStrikethru MEMBER FontStrikethru)
public:
    explicit ScriptDialog(QObject *parent = nullptr);

    QString DialogTitle;
    QString FileName;  // several chosen files: the folder and each name, NUL-separated
    QString FileTitle; // the chosen file's name without its folder
    QString Filter;    // "Desc|*.a;*.b|Desc2|*.c"
    int FilterIndex = 1;
    QString InitDir;
    int Flags = 0;
    int Color = 0;     // a Windows colour value, 0x00BBGGRR
    QString FontName;
    double FontSize = 8;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;

    Q_INVOKABLE void ShowOpen();
    Q_INVOKABLE void ShowSave();
    Q_INVOKABLE void ShowColor();
    Q_INVOKABLE void ShowFont();
};

// The program's loaded windows: every widget whose name begins with "frm",
// the frame and what it holds first. Item takes an index from 0 or a
// window's name; For Each walks them.
class ScriptForms : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Item")
    Q_PROPERTY(int Count READ Count)
public:
    explicit ScriptForms(QObject *parent = nullptr);
    int Count() const;
    // Nothing for an index or name that names no window.
    Q_INVOKABLE QObject *Item(const QVariant &Index) const;
    Q_INVOKABLE QVariantList Items() const;

    // The windows as the collection lists them at this moment.
    static QList<QObject *> loadedWindows();
};

} // namespace pellor::automation
