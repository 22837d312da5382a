// Every label of the program's dialogs shows its whole text at the default
// font: a label that does not wrap is as large as its text needs, a wrapping
// one is as tall as its text needs at its width.

#include "core/frmAbout.h"
#include "core/frmCred.h"
#include "core/frmQuickHelp.h"
#include "documents/frmProperties.h"
#include "platform/editor/EditorDialogs.h"
#include "platform/prompt/frmInput.h"
#include "tests/documents/DocumentFixture.h"

#include <QLabel>

using pellor::test::DocumentTest;

namespace {

// The labels of a shown dialog whose text is cut, each as "text: shown < needed".
QStringList cutLabels(QDialog &dialog)
{
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QStringList cut;
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const QSize needed = label->wordWrap()
                                 ? QSize(0, label->heightForWidth(label->width()))
                                 : label->sizeHint();
        if (label->width() < needed.width() || label->height() < needed.height())
            cut << QStringLiteral("%1: %2x%3 < %4x%5")
                       .arg(label->text())
                       .arg(label->width())
                       .arg(label->height())
                       .arg(needed.width())
                       .arg(needed.height());
    }
    dialog.close();
    return cut;
}

} // namespace

TEST_F(DocumentTest, DialogLabelsShowTheirWholeText)
{
    frmDoc *doc = openDoc("labels.txt", "one\ntwo\n");
    ASSERT_NE(doc, nullptr);
    auto *editor = doc->rt;

    const struct
    {
        const char *name;
        std::function<std::unique_ptr<QDialog>()> make;
    } dialogs[] = {
        {"properties", [&] { return std::make_unique<frmProperties>(frame.get()); }},
        {"find", [&] { return std::make_unique<pellor::platform::FindReplaceDialog>(editor); }},
        {"replace",
         [&] {
             auto box = std::make_unique<pellor::platform::FindReplaceDialog>(editor);
             box->setReplaceMode(true);
             return box;
         }},
        {"go to line", [&] { return std::make_unique<pellor::platform::GoToLineDialog>(editor); }},
        {"input prompt",
         [&] {
             auto box = std::make_unique<frmInput>(frame.get());
             box->Prepare(QStringLiteral("Enter the name of the new folder to create here:"),
                          QStringLiteral("New Folder"), QStringLiteral("x"), QStringLiteral("Status line"));
             return box;
         }},
        {"about", [&] { return std::make_unique<frmAbout>(frame.get()); }},
        {"credits", [&] { return std::make_unique<frmCred>(frame.get()); }},
        {"quick help", [&] { return std::make_unique<frmQuickHelp>(frame.get()); }},
        {"editor options", [&] { return std::make_unique<pellor::platform::EditorOptionsDialog>(editor); }},
    };
    for (const auto &d : dialogs) {
        auto dialog = d.make();
        const QStringList cut = cutLabels(*dialog);
        EXPECT_TRUE(cut.isEmpty()) << d.name << ": " << cut.join(QStringLiteral("; ")).toStdString();
    }
}
