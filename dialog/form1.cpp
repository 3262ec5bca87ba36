#include "dialog/form1.h"

#include <array>
#include <string>

#include "dialog/form1_layout.h"
#include "dialog/settings_mapping.h"
#include "settings/settings_file.h"
#include "toolkit/report.h"

namespace dialog {
namespace {

struct ButtonHandler {
    std::string_view button;
    void (Form1::*handler)();
};

constexpr std::array<ButtonHandler, 2> kButtonHandlers = {{
    {"Command1", &Form1::Command1_Click},
    {"Command2", &Form1::Command2_Click},
}};

// The settings file's failures reach the session in clauses, so that the
// error box can tell them in sentences.
template <typename Handler>
void inClauses(Handler&& handler) {
    try {
        handler();
    } catch (const settings::SettingsFileError& error) {
        throw toolkit::Report(error.clauses());
    }
}

}  // namespace

Form1::Form1(settings::FileAccess& files) : files_(files), session_(form1Layout(), *this) {}

void Form1::Form_Load() {
    settings::SettingsFile file(files_);
    file.open();
    const settings::RendererSettings record = file.readRecord();
    try {
        applySettings(session_.controls(), record);
    } catch (const toolkit::RunTimeError& error) {
        // The controls' report cannot know where the bad value came from.
        throw toolkit::Report({"could not load \"" + file.path() + "\": " + error.what(),
                               "the file was left as it was",
                               "correct that value, or delete the file to start from empty "
                               "settings"});
    }
    file.close();
}

void Form1::Command1_Click() {
    settings::SettingsFile file(files_);
    file.open();
    const settings::RendererSettings record = collectSettings(session_.controls());
    file.writeRecord(record);
    file.close();
    session_.end();
}

void Form1::Command2_Click() { session_.end(); }

void Form1::load() {
    inClauses([this] { Form_Load(); });
}

void Form1::buttonClicked(std::string_view name) {
    for (const ButtonHandler& entry : kButtonHandlers) {
        if (entry.button == name) {
            inClauses([this, &entry] { (this->*entry.handler)(); });
        }
    }
}

}  // namespace dialog
