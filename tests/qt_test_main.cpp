#include <cstdlib>
#include <filesystem>

#include <QApplication>

#include <gtest/gtest.h>

#include "dialog/form1_layout.h"
#include "toolkit/qt/dialog_style.h"

// The window tests run on Qt's offscreen platform: real widgets, no display.
// VARDEL_TEST_QT_PLATFORM names another (xcb, wayland) for a run on a real
// display, which brings its own runtime directory.
int main(int argc, char** argv) {
    if (const char* platform = std::getenv("VARDEL_TEST_QT_PLATFORM")) {
        ::setenv("QT_QPA_PLATFORM", platform, 1);
    } else {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const auto runtime = std::filesystem::temp_directory_path() / "vardel-qt-tests-runtime";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }

    QApplication application(argc, argv);
    toolkit::qt::prepareApplication(dialog::form1Layout());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
