// The picture viewer, reached the way a user reaches it: opening a file,
// its buttons, and the frame's zoom menu.

#include "documents/frmPic.h"
#include "tests/documents/DocumentFixture.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QToolButton>

using pellor::documents::frmPic;
using pellor::test::DocumentTest;

namespace {

class PictureViewerTest : public DocumentTest
{
protected:
    QString picture(const QString &name, int w, int h, const char *format = "PNG")
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        const QString path = dir + u'/' + name;
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    frmPic *viewer() const { return frame->findChild<frmPic *>(QStringLiteral("frmPic")); }
    // Opens a picture in a viewer whose view is 1000 by 1000.
    frmPic *openPicture(const QString &path)
    {
        if (!OpenDocumentFile(path))
            return nullptr;
        frmPic *pic = viewer();
        if (!pic || !pic->isVisible())
            return nullptr;
        pic->resize(1000, 1000);
        pic->findChild<QToolButton *>(QStringLiteral("cmdFit"))->click();
        return pic;
    }
    void click(frmPic *pic, const char *button) { pic->findChild<QToolButton *>(QString::fromLatin1(button))->click(); }
    QPoint centreOffset(frmPic *pic) const
    {
        const QWidget *img = pic->imageWidget();
        return img->geometry().center() - pic->viewArea()->rect().center();
    }
};

TEST_F(PictureViewerTest, FitSqueezesEachAxisOnItsOwnAndCentres)
{
    const struct { int w, h; QSize shown; } cases[] = {
        {2000, 300, {1000, 300}},   // too wide only: squeezed in width only
        {300, 2000, {300, 1000}},
        {400, 200, {400, 200}},     // small: natural size
        {3000, 3000, {1000, 1000}},
    };
    for (const auto &c : cases) {
        frmPic *pic = openPicture(picture(QStringLiteral("fit%1x%2.png").arg(c.w).arg(c.h), c.w, c.h));
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(pic->shownSize(), c.shown) << c.w << "x" << c.h;
        EXPECT_LE(centreOffset(pic).manhattanLength(), 2);
        EXPECT_TRUE(pic->windowTitle().startsWith("Velto Picture Viewer - "));
        EXPECT_EQ(tabCount(), 0) << "a picture opens no document";
    }
}

TEST_F(PictureViewerTest, ZoomMenuShowsTheChosenSizeOfTheNaturalPicture)
{
    frmPic *pic = openPicture(picture("zoom.png", 2000, 300));
    ASSERT_NE(pic, nullptr);
    // "Custom Zoom" pops up the frame's zoom menu; the user picks "&200%".
    click(pic, "cmdActual");
    QMenu *zoom = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (zoom = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; }, 5000));
    QAction *twice = nullptr;
    for (QAction *a : zoom->actions())
        if (a->text() == "&200%")
            twice = a;
    ASSERT_NE(twice, nullptr);
    twice->trigger();
    zoom->close();
    EXPECT_EQ(pic->shownSize(), QSize(4000, 600));
    EXPECT_LE(centreOffset(pic).manhattanLength(), 2);
}

TEST_F(PictureViewerTest, ShrinkAndEnlargeStepByTenPercentOfTheShownSize)
{
    frmPic *pic = openPicture(picture("steps.png", 1000, 500));
    ASSERT_NE(pic, nullptr);
    for (int i = 0; i < 3; ++i)
        click(pic, "cmdSizeDown");
    // 0.9 three times, each step of the size then shown (whole pixels).
    EXPECT_EQ(pic->shownSize(), QSize(729, 365));
    click(pic, "cmdSizeUp");
    EXPECT_EQ(pic->shownSize(), QSize(801, 401));
    // The tips stand as users know them: the shrinking button says "Zoom In".
    EXPECT_EQ(pic->findChild<QToolButton *>("cmdSizeDown")->toolTip(), "Zoom In");
    EXPECT_EQ(pic->findChild<QToolButton *>("cmdSizeUp")->toolTip(), "Zoom Out");
}

TEST_F(PictureViewerTest, DraggingAWidePictureMovesItSidewaysAndSnapsToTheEdge)
{
    frmPic *pic = openPicture(picture("pan.png", 400, 300));
    ASSERT_NE(pic, nullptr);
    pic->ZoomCustom(500); // 2000 by 1500: larger than the view both ways
    QWidget *img = pic->imageWidget();
    const QPoint before = img->pos();
    QTest::mousePress(img, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(img, QPoint(3000, 10));
    QTest::mouseRelease(img, Qt::LeftButton, {}, QPoint(3000, 10));
    // Dragged right past the left edge: snapped so no gap shows at the left.
    EXPECT_EQ(img->x(), 0);
    EXPECT_EQ(img->y(), before.y());
}

TEST_F(PictureViewerTest, FilesThatAreNoPicturesOpenAsTextAndCloseTheViewer)
{
    frmPic *pic = openPicture(picture("first.png", 100, 100));
    ASSERT_NE(pic, nullptr);

    // A complete picture cut short, a text under a picture's name, text-based
    // picture formats (source files) and an empty file.
    QFile whole(picture("whole.png", 300, 300));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray png = whole.readAll();
    const struct { const char *name; QByteArray bytes; } cases[] = {
        {"cut.png", png.left(png.size() / 2)},
        {"text.png", "this is not a picture\n"},
        {"notes.txt", "hello\n"},
        {"icon.xpm", "/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #000000\", \"a\"};\n"},
        {"empty.gif", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmDoc *doc = openDoc(QString::fromLatin1(c.name), c.bytes);
        ASSERT_NE(doc, nullptr) << "not opened as text";
        EXPECT_FALSE(viewer()->isVisible());
        EXPECT_TRUE(viewer()->shownSize().isEmpty() || viewer()->naturalSize().isEmpty());
    }
}

TEST_F(PictureViewerTest, HugePictureIsDecodedScaledDown)
{
    // A JPEG 20000 by 500: decoded at most MaxDecodedSide wide, shown by its
    // natural size.
    frmPic *pic = openPicture(picture("huge.jpg", 20000, 500, "JPEG"));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->naturalSize(), QSize(20000, 500));
    EXPECT_EQ(pic->shownSize(), QSize(1000, 500));
    const auto *view = qobject_cast<pellor::documents::PictureView *>(pic->imageWidget());
    ASSERT_NE(view, nullptr);
    EXPECT_LE(view->image().width(), frmPic::MaxDecodedSide);
    pic->ZoomCustom(100);
    EXPECT_EQ(pic->shownSize(), QSize(20000, 500));
}

} // namespace
