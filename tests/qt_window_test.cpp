// What only the Qt window shows: its geometry, fonts and drawing.
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "dialog/form1_layout.h"
#include "support/control_driver.h"
#include "support/qt_dialog.h"
#include "support/scratch_directory.h"
#include "toolkit/placement.h"
#include "toolkit/qt/platform.h"

namespace {

namespace fs = std::filesystem;
using testing_support::fieldBytes;
using testing_support::QtDialog;
using testing_support::writeBytes;

const fs::path kFile = "VrdelD3D.vdl";

class QtDialogTest : public testing_support::ScratchDirectoryTest {};

TEST_F(QtDialogTest, AGrayedFlagShowsAsAnIndeterminateBox) {
    writeBytes(kFile, fieldBytes({640, 480, 2, 2, 0, 0, 0}));
    QtDialog dialog;
    dialog.start();
    EXPECT_EQ(static_cast<QCheckBox*>(dialog.window().button("Check1"))->checkState(),
              Qt::PartiallyChecked);
    EXPECT_EQ(static_cast<QCheckBox*>(dialog.window().button("Check2"))->checkState(),
              Qt::Unchecked);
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
        QWidget* container = placement.container.empty()
                                 ? &dialog.window()
                                 : dialog.window().widget(placement.container);
        EXPECT_EQ(control->parentWidget(), container);
        const auto* button = qobject_cast<QAbstractButton*>(control);
        const QString caption = button ? button->text() : control->accessibleName();
        EXPECT_EQ(caption.toStdString(), placement.caption);
    }
}

// The window's corner is where the core places a window of its size in
// its screen's work area: Qt's frame is unknown before the window is mapped
// (offscreen, it is 2 pixels wide and comes on top of that size), and Qt
// alone would have put it 10 and 40 pixels up and left of that, guessing a
// frame.
TEST_F(QtDialogTest, TheWindowOpensWhereTheCorePlacesItInItsScreensWorkArea) {
    QtDialog dialog;
    dialog.start();
    const QRect area = dialog.window().screen()->availableGeometry();
    const toolkit::PixelPoint corner =
        toolkit::firstWindowCorner({area.x(), area.y(), area.width(), area.height()},
                                   {dialog.window().width(), dialog.window().height()});
    const QPoint opened = dialog.window().frameGeometry().topLeft();
    EXPECT_EQ(opened, QPoint(corner.x, corner.y))
        << "opened at " << opened.x() << "," << opened.y() << ", not " << corner.x << ","
        << corner.y << ", in an area of " << area.width() << "x" << area.height();
}

TEST_F(QtDialogTest, TexturesIsDrawnInFrontOfSetup) {
    QtDialog dialog;
    dialog.start();
    QWidget* textures = dialog.window().widget("Frame3");
    // This point lies inside "Textures" and "Setup" alike, with no control on
    // it.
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
        EXPECT_LE(metrics.horizontalAdvance(QString::fromUtf8(
                      placement.caption.data(), static_cast<qsizetype>(placement.caption.size()))),
                  room.width());
        EXPECT_LE(metrics.height(), room.height());
    }
}

// The application's font changes as a platform theme changes it shortly after
// start-up.
TEST_F(QtDialogTest, EveryControlKeepsTheDesignedFontWhenTheApplicationFontChanges) {
    QtDialog dialog;
    dialog.start();
    const QFont before = QApplication::font();
    QFont themed("Liberation Serif");
    themed.setPointSize(14);
    QApplication::setFont(themed);
    QCoreApplication::processEvents();  // the change reaches the widgets as events
    for (const Placement& placement : kPlacements) {
        SCOPED_TRACE(std::string(placement.control));
        const QFontInfo shown(dialog.window().widget(placement.control)->font());
        EXPECT_EQ(shown.family().toStdString(), "Liberation Sans");
        EXPECT_EQ(shown.pixelSize(), 11);
    }
    QApplication::setFont(before);
}

TEST_F(QtDialogTest, AWindowStopsFollowingTheStatesWhenItGoes) {
    testing_support::NoHandlers handlers;
    toolkit::FormSession session(dialog::form1Layout(), handlers);
    {
        toolkit::qt::FormWindow first(session, [] {});
        EXPECT_THROW(toolkit::qt::FormWindow(session, [] {}), std::logic_error);
        session.controls().selectOption("Option2");
        EXPECT_TRUE(first.button("Option2")->isChecked());
    }
    // The first window is gone: a change must not reach it, and a new
    // window may show the states.
    session.controls().selectOption("Option4");
    toolkit::qt::FormWindow second(session, [] {});
    EXPECT_TRUE(second.button("Option4")->isChecked());
    session.controls().setCheckValue("Check1", toolkit::kChecked);
    EXPECT_EQ(static_cast<QCheckBox*>(second.button("Check1"))->checkState(), Qt::Checked);
}

}  // namespace
