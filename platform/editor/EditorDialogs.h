#pragma once
// The editor's own dialogs: find/replace (modeless, one per editor), go to
// line and the options dialog (both modal). Widgets carry object names so that
// tests drive them: "findText", "replaceText", "matchCase", "wholeWord",
// "directionUp", "findNext", "replaceOne", "replaceAll", "lineNumber",
// "colorElement", "foreground", "background", "fontStyle", "fontSize", and the
// option boxes "leftmargin", "selbounds", "lttips", "numbering", "syntax",
// "whites", "crlf", "tabs", "case", "indent", "numberingstart", "numberingstyle".

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace pellor::platform {

class CodeEditor;

class FindReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FindReplaceDialog(CodeEditor *editor);
    void setReplaceMode(bool replace);
    void setFindText(const QString &text);
    bool matchCase() const;
    bool wholeWord() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void findNext();
    void replaceOne();
    void replaceAll();

    CodeEditor *m_editor;
    QLineEdit *m_find;
    QLineEdit *m_replace;
    QLabel *m_replaceLabel;
    QCheckBox *m_case;
    QCheckBox *m_word;
    QRadioButton *m_up;
    QPushButton *m_replaceOne;
    QPushButton *m_replaceAll;
};

class GoToLineDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GoToLineDialog(CodeEditor *editor);
    int line() const; // from 1

protected:
    void showEvent(QShowEvent *event) override;

private:
    QSpinBox *m_line;
};

// Shows the editor's colours, font styles and options; OK applies them.
class EditorOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EditorOptionsDialog(CodeEditor *editor);
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showElement(int row);
    void pickColor(bool background);
    // The chosen element's colours, as swatches on their two buttons.
    void showColors();

    CodeEditor *m_editor;
    QList<int> m_colors;
    QList<int> m_fontStyles;
    QComboBox *m_element;
    QComboBox *m_fontStyle;
    QPushButton *m_fore;
    QPushButton *m_back;
    QDoubleSpinBox *m_fontSize;
    QComboBox *m_indent;
    QSpinBox *m_numberStart;
    QSpinBox *m_numberStyle;
    QList<QCheckBox *> m_boxes;
};

} // namespace pellor::platform
