// Form1 in a real Qt window on the offscreen platform, driven with QTest
// clicks and keys as a user would.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QCheckBox>
#include <QFontInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include "support/qt_dialog.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Bytes;
using testing_support::fieldBytes;
using testing_support::QtDialog;
using testing_support::readBytes;
using testing_support::writeBytes;

const fs::path kFile = "VrdelD3D.vdl";

// What a user does in the window, one step at a time.
struct Step {
    enum Kind { Click, Key } kind;
    std::string_view control;  // clicked, or holding the focus for a key
    Qt::Key key = Qt::Key_unknown;
};

Step click(std::string_view control) { return {Step::Click, control}; }
Step key(std::string_view focus, Qt::Key pressed) { return {Step::Key, focus, pressed}; }

void perform(QtDialog& dialog, const Step& step) {
    QWidget* target = dialog.window().widget(step.control);
    if (step.kind == Step::Click) {
        testing_support::clickOn(target);
        return;
    }
    target->setFocus();
    QTest::keyClick(target, step.key);
}

struct Run {
    const char* name;
    std::optional<Bytes> file;  // none: no file at start
    std::vector<Step> steps;
    Bytes expected;
};

class QtDialogRun : public testing_support::ScratchDirectoryTest,
                    public ::testing::WithParamInterface<Run> {};

TEST_P(QtDialogRun, LeavesTheFileAsTheUserChose) {
    if (GetParam().file) {
        writeBytes(kFile, *GetParam().file);
    }
    QtDialog dialog;
    dialog.start();
    ASSERT_TRUE(dialog.window().isVisible());
    for (const Step& step : GetParam().steps) {
        perform(dialog, step);
    }
    EXPECT_TRUE(dialog.endedByTheWindow());
    EXPECT_FALSE(dialog.window().isVisible());
    EXPECT_EQ(dialog.session().exitStatus(), 0);
    EXPECT_EQ(readBytes(kFile), GetParam().expected);
}

const Bytes kTypical = fieldBytes({640, 480, 2, 1, 0, 0, 1});

INSTANTIATE_TEST_SUITE_P(
    Runs, QtDialogRun,
    ::testing::Values(
        Run{"TypicalRun", kTypical, {click("Option4"), click("Check2"), click("Command1")},
            fieldBytes({800, 600, 2, 1, 1, 0, 1})},
        Run{"NoFileThenCancel", std::nullopt, {click("Option2"), click("Command2")}, {}},
        Run{"NoFileThenChoicesAndSave", std::nullopt, {click("Option4"), click("Check2"), click("Command1")},
            fieldBytes({800, 600, 0, 0, 1, 0, 0})},
        Run{"SaveAsLoadedKeepsTheBytes", fieldBytes({640, 480, 2, 1, 0, 2, 1, 77}), {click("Command1")},
            fieldBytes({640, 480, 2, 1, 0, 2, 1, 77})},
        Run{"SaveWithNoDisplayMode", fieldBytes({1920, 1080, 1, 0, 0, 0, 0}), {click("Command1")},
            fieldBytes({0, 0, 1, 0, 0, 0, 0})},
        Run{"FocusAloneSelectsNothing", std::nullopt,
            {key("Option1", Qt::Key_Tab), key("Option1", Qt::Key_Backtab), click("Command1")},
            fieldBytes({0, 0, 0, 0, 0, 0, 0})},
        Run{"ClickingAGrayedBoxChecksIt", fieldBytes({320, 240, 0, 2, 2, 0, 0}), {click("Check1"), click("Command1")},
            fieldBytes({320, 240, 0, 1, 2, 0, 0})},
        Run{"EnterSavesWhereverTheFocusIs", kTypical,
            {click("Option5"), key("Check3", Qt::Key_Space), key("Command2", Qt::Key_Return)},
            fieldBytes({1024, 768, 2, 1, 0, 1, 1})},
        Run{"EscapeCancels", kTypical, {click("Option5"), key("Check2", Qt::Key_Escape)}, kTypical},
        Run{"SpaceTogglesTheFocusedControl", kTypical,
            {key("Check1", Qt::Key_Space), key("Option9", Qt::Key_Space), click("Command1")},
            fieldBytes({640, 480, 1, 0, 0, 0, 1})},
        Run{"ArrowsMoveTheSelectionWithinAGroup", kTypical,
            {key("Option3", Qt::Key_Down), key("Option8", Qt::Key_Up), click("Command1")},
            fieldBytes({800, 600, 1, 1, 0, 0, 1})}),
    [](const auto& info) { return std::string(info.param.name); });

class QtDialogTest : public testing_support::ScratchDirectoryTest {};

TEST_F(QtDialogTest, ClosingTheWindowWritesNothing) {
    writeBytes(kFile, kTypical);
    QtDialog dialog;
    dialog.start();
    dialog.click("Option5");
    dialog.click("Check3");
    dialog.window().close();
    EXPECT_TRUE(dialog.endedByTheWindow());
    EXPECT_EQ(dialog.session().exitStatus(), 0);
    EXPECT_EQ(readBytes(kFile), kTypical);
}

TEST_F(QtDialogTest, ABadFlagEndsBeforeTheWindowIsShown) {
    const Bytes bytes = fieldBytes({640, 480, 2, 1, 1, 3, 1});
    writeBytes(kFile, bytes);
    QtDialog dialog;
    dialog.start();
    EXPECT_FALSE(dialog.window().isVisible());
    EXPECT_EQ(dialog.session().exitStatus(), 1);
    EXPECT_NE(dialog.session().failure().find("\"Clear on swap\""), std::string::npos);
    EXPECT_EQ(readBytes(kFile), bytes);
}

TEST_F(QtDialogTest, AGrayedFlagShowsAsAnIndeterminateBox) {
    writeBytes(kFile, fieldBytes({640, 480, 2, 2, 0, 0, 0}));
    QtDialog dialog;
    dialog.start();
    EXPECT_EQ(static_cast<QCheckBox*>(dialog.window().button("Check1"))->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(static_cast<QCheckBox*>(dialog.window().button("Check2"))->checkState(), Qt::Unchecked);
}

TEST_F(QtDialogTest, TabVisitsTheControlsInTheDesignedOrder) {
    QtDialog dialog;
    dialog.start();
    const std::vector<std::string> expected = {"Option1", "Option2", "Option3",  "Option4", "Option5",
                                               "Option7", "Option8", "Option9",  "Option10", "Check1",
                                               "Check2",  "Check3",  "Check4",   "Command1", "Command2"};
    std::vector<std::string> chain;
    QWidget* first = dialog.window().widget("Option1");
    QWidget* next = first;
    do {
        if (next->focusPolicy() != Qt::NoFocus) {
            chain.push_back(next->objectName().toStdString());
        }
        next = next->nextInFocusChain();
    } while (next != first);
    EXPECT_EQ(chain, expected);
}

TEST_F(QtDialogTest, AnOptionGroupIsOneTabStop) {
    writeBytes(kFile, kTypical);
    QtDialog dialog;
    dialog.start();
    QWidget* option = dialog.window().widget("Option3");
    option->setFocus();
    QTest::keyClick(option, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "Option8");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.window().widget("Check1"));
}

// Geometry in pixels, worked out by hand from the designed twips at 15 per
// pixel, rounded to nearest.
struct Placement {
    std::string_view control;
    std::string_view container;
    std::string_view caption;
    QRect pixels;
};

const Placement kPlacements[] = {
    {"Frame1", "", "Setup", {7, 0, 257, 193}},
    {"Frame2", "Frame1", "Display mode", {8, 16, 105, 129}},
    {"Option1", "Frame2", "320 X 200", {8, 16, 89, 13}},
    {"Option2", "Frame2", "320 X 240", {8, 32, 81, 13}},
    {"Option3", "Frame2", "640 X 480", {8, 48, 81, 13}},
    {"Option4", "Frame2", "800 X 600", {8, 64, 73, 13}},
    {"Option5", "Frame2", "1024 X 768", {8, 80, 89, 13}},
    {"Frame3", "", "Textures", {128, 24, 129, 129}},
    {"Option7", "Frame3", "Complete palette", {8, 64, 105, 13}},
    {"Option8", "Frame3", "Multi palette", {8, 48, 81, 13}},
    {"Option9", "Frame3", "Single Palette", {8, 32, 89, 13}},
    {"Option10", "Frame3", "None", {8, 16, 89, 13}},
    {"Check1", "Frame3", "Animated Textures", {8, 88, 113, 13}},
    {"Check2", "Frame3", "Filtering", {8, 104, 65, 13}},
    {"Check3", "Frame1", "Clear on swap", {8, 152, 97, 13}},
    {"Check4", "Frame1", "Block fills", {8, 168, 81, 13}},
    {"Command1", "Frame1", "Save", {128, 160, 57, 25}},
    {"Command2", "Frame1", "Cancel", {192, 160, 57, 25}},
};

TEST_F(QtDialogTest, TheWindowIsLaidOutAsDesigned) {
    QtDialog dialog;
    dialog.start();
    EXPECT_EQ(dialog.window().windowTitle(), "Vardel D3D PSEmu Pro renderer");
    EXPECT_EQ(dialog.window().size(), QSize(271, 200));
    EXPECT_EQ(dialog.window().minimumSize(), dialog.window().maximumSize());
    for (const Placement& placement : kPlacements) {
        SCOPED_TRACE(std::string(placement.control));
        QWidget* control = dialog.window().widget(placement.control);
        EXPECT_EQ(control->geometry(), placement.pixels);
        QWidget* container = placement.container.empty() ? &dialog.window()
                                                         : dialog.window().widget(placement.container);
        EXPECT_EQ(control->parentWidget(), container);
        const auto* button = qobject_cast<QAbstractButton*>(control);
        const QString caption = button ? button->text() : control->accessibleName();
        EXPECT_EQ(caption.toStdString(), placement.caption);
    }
}

TEST_F(QtDialogTest, TexturesIsDrawnInFrontOfSetup) {
    QtDialog dialog;
    dialog.start();
    QWidget* textures = dialog.window().widget("Frame3");
    // A point inside "Textures" and "Setup" alike, with no control on it.
    const QPoint overlap = textures->geometry().topLeft() + QPoint(100, 8);
    EXPECT_EQ(dialog.window().childAt(overlap), textures);
}

// How much room a control's caption has beside its indicator or inside its
// border, by the style and font the window really uses.
QRect captionRoom(QWidget* control) {
    if (auto* check = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(check);
        return check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
    }
    if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        return radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    }
    if (qobject_cast<QPushButton*>(control)) {
        const int margin = control->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, control);
        return control->rect().adjusted(margin, 2, -margin, -2);
    }
    return control->rect().adjusted(8, 0, -8, 0);  // a frame's caption, past its indent and padding
}

TEST_F(QtDialogTest, EveryCaptionFitsItsControl) {
    QtDialog dialog;
    dialog.start();
    for (const Placement& placement : kPlacements) {
        SCOPED_TRACE(std::string(placement.control));
        QWidget* control = dialog.window().widget(placement.control);
        EXPECT_EQ(QFontInfo(control->font()).family(), "Liberation Sans");
        const QFontMetrics metrics(control->font());
        const QRect room = captionRoom(control);
        EXPECT_LE(metrics.horizontalAdvance(QString::fromUtf8(placement.caption.data(),
                                                              static_cast<qsizetype>(placement.caption.size()))),
                  room.width());
        EXPECT_LE(metrics.height(), room.height());
    }
}

}  // namespace
