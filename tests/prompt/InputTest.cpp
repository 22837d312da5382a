#include "platform/prompt/frmInput.h"
#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using namespace pellor::platform;

namespace {

// Runs `act` on the input prompt once it is shown modally.
void whenShown(std::function<void(frmInput *)> act)
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *form = qobject_cast<frmInput *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(form);
        }
    });
    timer->start(10);
}

// A key as the user presses it: to the focused widget of the window.
void key(QWidget *window, int code, const QString &text = QString())
{
    QApplication::processEvents(); // let the deferred select-all of the focus run
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

} // namespace

TEST(InputPrompt, GetInputAsksThroughThePromptService)
{
    auto &prompts = ScriptedPrompts::installNew();
    prompts.answerText(QStringLiteral("new folder"));
    prompts.answerText(std::nullopt);
    EXPECT_EQ(frmInput::GetInput("Please enter the new Directory's title.", "New Directory", "",
                                 "Press OK to accept changes"),
              "new folder");
    const QString cancelled = frmInput::GetInput("Please enter the new filename.", "Rename File", "old.txt");
    EXPECT_EQ(cancelled, "");
    EXPECT_FALSE(cancelled.isNull()); // "" when cancelled, as callers compare it
    ASSERT_EQ(prompts.asked.size(), 2);
    EXPECT_EQ(prompts.asked[0].kind, "inputText");
    EXPECT_EQ(prompts.asked[0].title, "New Directory");
    EXPECT_EQ(prompts.asked[0].status, "Press OK to accept changes");
    EXPECT_EQ(prompts.asked[1].initial, "old.txt");
}

TEST(InputPrompt, DesignCaptionsAndLayout)
{
    frmInput form;
    EXPECT_EQ(form.windowTitle(), "Dialog Caption");
    EXPECT_EQ(form.lblPrompt->text(), "Prompt");
    EXPECT_EQ(form.OKButton->text(), "OK");
    EXPECT_EQ(form.CancelButton->text(), "Cancel");
    EXPECT_TRUE(form.OKButton->isDefault());
    EXPECT_TRUE(form.isModal());
    EXPECT_GE(form.width(), 5685 / 15);
    EXPECT_GE(form.height(), 1200 / 15);
    EXPECT_EQ(form.minimumSize(), form.maximumSize()); // fixed border
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(InputPrompt, RealWindowAnswersOkCancelAndClose)
{
    PromptService::install(nullptr); // the real service shows frmInput

    // Typing replaces the preset text (all of it is selected); Enter presses OK.
    QString caption, prompt, tip;
    whenShown([&](frmInput *form) {
        caption = form->windowTitle();
        prompt = form->lblPrompt->text();
        tip = form->txtMain->toolTip();
        form->txtMain->setFocus();
        key(form, Qt::Key_Z, "Z");
        key(form, Qt::Key_Return);
    });
    EXPECT_EQ(frmInput::GetInput("Please enter the new filename.", "Rename File", "old.txt",
                                 "Press OK to accept changes"),
              "Z");
    EXPECT_EQ(caption, "Rename File");
    EXPECT_EQ(prompt, "Please enter the new filename.");
    EXPECT_EQ(tip, "Press OK to accept changes");

    // A second prompt starts afresh with its own preset; OK unchanged returns it, untrimmed.
    whenShown([](frmInput *form) { form->OKButton->click(); });
    EXPECT_EQ(frmInput::GetInput("p", "t", " preset "), " preset ");

    // Esc returns "" even though the box holds text.
    whenShown([](frmInput *form) { key(form, Qt::Key_Escape); });
    EXPECT_EQ(frmInput::GetInput("p", "t", "kept?"), "");

    // OK after clearing the box returns "".
    whenShown([](frmInput *form) {
        form->txtMain->clear();
        form->OKButton->click();
    });
    EXPECT_EQ(frmInput::GetInput("p", "t", "x"), "");

    // The close box leaves the empty result.
    whenShown([](frmInput *form) { form->windowHandle()->close(); });
    EXPECT_EQ(frmInput::GetInput("p", "t", "x"), "");

    // Cancel with text typed.
    whenShown([](frmInput *form) {
        form->txtMain->setText("typed");
        form->CancelButton->click();
    });
    EXPECT_EQ(frmInput::GetInput("p", "t", "x"), "");
}
