// The button Enter presses, drawn as the default one in whatever style Qt
// runs (-style, QT_STYLE_OVERRIDE, the platform theme's): as a stock dialog
// draws its default button, while every other push button looks as a lone
// one does, at the start and as the focus moves between the buttons.
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QImage>
#include <QProxyStyle>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "support/qt_dialog.h"
#include "support/scratch_directory.h"
#include "toolkit/qt/dialog_style.h"

namespace {

using testing_support::QtDialog;

// The pixels of a widget as its window shows them.
QImage shown(QWidget& widget) {
    QWidget& window = *widget.window();
    window.repaint();
    return window.grab(QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

enum class Look { Lone, DialogDefault };

struct ButtonLook {
    Look look;
    bool focused;
};

// A push button with our button's caption, font and size, in a window of its
// own, drawn by the same style: a stock dialog's default button, or a lone
// button in a plain window, with a check box before it that has the focus
// unless the button has it after a Tab.
QImage referenceLook(const QPushButton& ours, ButtonLook wanted) {
    std::unique_ptr<QWidget> window = wanted.look == Look::DialogDefault
                                          ? std::make_unique<QDialog>()
                                          : std::make_unique<QWidget>();
    window->setFont(ours.font());
    window->setFixedSize(ours.width(), 2 * ours.height());
    auto* before = new QCheckBox(window.get());
    before->setGeometry(0, ours.height(), ours.width(), ours.height());
    auto* button = new QPushButton(ours.text(), window.get());
    button->setGeometry(QRect(QPoint(0, 0), ours.size()));
    button->setDefault(wanted.look == Look::DialogDefault);
    // The pointer stays off it, as off our window: some styles light a
    // button under it.
    window->move(QCursor::pos() + QPoint(1, 1));
    window->show();
    window->activateWindow();
    if (!QTest::qWaitFor([&] { return window->isActiveWindow(); }, 20000)) {
        ADD_FAILURE() << "the reference window did not become active";
    }
    if (wanted.focused) {
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        button->setFocus(Qt::TabFocusReason);
    } else {
        before->setFocus(Qt::OtherFocusReason);
    }
    return shown(*button);
}

// Keys typed from the first focus, and how each push button should look
// then.
struct DefaultCase {
    const char* name;
    std::vector<Qt::Key> keys;
    ButtonLook save;
    ButtonLook cancel;
};

void PrintTo(const DefaultCase& row, std::ostream* out) { *out << row.name; }

class QtDefaultButton : public testing_support::ScratchDirectoryTest,
                        public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(QtDefaultButton, LooksAsAStockDialogsAndTheOthersAsLoneButtons) {
    // What a platform theme queued as the application started lands first.
    QCoreApplication::processEvents();
    QtDialog dialog;
    dialog.start();
    for (const Qt::Key key : GetParam().keys) {
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    auto& save = static_cast<QPushButton&>(*dialog.window().widget("Command1"));
    auto& cancel = static_cast<QPushButton&>(*dialog.window().widget("Command2"));
    const QImage savePicture = shown(save);
    const QImage cancelPicture = shown(cancel);
    EXPECT_TRUE(savePicture == referenceLook(save, GetParam().save)) << "Save";
    EXPECT_TRUE(cancelPicture == referenceLook(cancel, GetParam().cancel)) << "Cancel";
}

constexpr ButtonLook kDefault{Look::DialogDefault, false};
constexpr ButtonLook kFocusedDefault{Look::DialogDefault, true};
constexpr ButtonLook kLone{Look::Lone, false};

INSTANTIATE_TEST_SUITE_P(
    Moves, QtDefaultButton,
    ::testing::Values(
        DefaultCase{"AtTheStart", {}, kDefault, kLone},
        DefaultCase{"CancelFocused", {Qt::Key_Backtab}, kLone, kFocusedDefault},
        DefaultCase{"SaveFocused", {Qt::Key_Backtab, Qt::Key_Backtab}, kFocusedDefault, kLone},
        DefaultCase{"BackFromTheButtons",
                    {Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Tab, Qt::Key_Tab},
                    kDefault,
                    kLone}),
    [](const auto& info) { return std::string(info.param.name); });

// A run that asks for a style or a palette through the platform theme
// checks that the theme's is the one drawn, or it would prove nothing.
TEST(QtStyle, IsTheOneTheRunAskedFor) {
    const char* wanted = std::getenv("VARDEL_TEST_STYLE");
    if (!wanted) {
        GTEST_SKIP() << "this run asks for no style";
    }
    const auto* proxy = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->baseStyle()->name().toStdString(), wanted);
}

}  // namespace

namespace {

TEST(QtFormDpi, IsTheOneTheRunAskedFor) {
    const char* wanted = std::getenv("VARDEL_TEST_FORM_DPI");
    if (!wanted) {
        GTEST_SKIP() << "this run asks for no desktop text size";
    }
    EXPECT_EQ(toolkit::qt::formDpi(), std::atoi(wanted));
}

TEST(QtPalette, IsTheOneTheRunAskedFor) {
    const char* wanted = std::getenv("VARDEL_TEST_WINDOW_COLOUR");
    if (!wanted) {
        GTEST_SKIP() << "this run asks for no palette";
    }
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).name().toStdString(), wanted);
}

}  // namespace
