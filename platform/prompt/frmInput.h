#pragma once
// The one-line input prompt: a small modal dialog with a caption, a prompt,
// a preset text and a tool tip on its text box. Callers use
// frmInput::GetInput, which asks through the prompt service, so that tests
// can answer it; the real service shows this window.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmInput : public QDialog
{
    Q_OBJECT
public:
    explicit frmInput(QWidget *parent = nullptr);

    QLabel *lblPrompt = nullptr;
    QLineEdit *txtMain = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QLabel *Image1 = nullptr;

    // Starts a prompt: sets the tool tip, prompt, caption and preset text.
    // OK accepts the dialog and Cancel rejects it; the answer is the text
    // box's text (untrimmed) when accepted.
    void Prepare(const QString &Prompt, const QString &Title, const QString &DefaultVal, const QString &Status);

    // Asks for one line of text; returns it, or "" when cancelled or closed.
    static QString GetInput(const QString &Prompt = QString(), const QString &Title = QString(),
                            const QString &DefaultVal = QString(), const QString &Status = QString());

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
