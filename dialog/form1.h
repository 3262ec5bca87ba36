#pragma once

#include <string_view>

#include "settings/file_access.h"
#include "toolkit/form_session.h"

namespace dialog {

// The configuration dialog: loads the settings file into its controls, saves
// them back on Save, and ends without writing on Cancel.
class Form1 final : private toolkit::FormEvents {
public:
    explicit Form1(settings::FileAccess& files = settings::systemFileAccess());

    toolkit::FormSession& session() { return session_; }

    void Form_Load();
    void Command1_Click();  // Save
    void Command2_Click();  // Cancel

private:
    void load() override;
    void buttonClicked(std::string_view name) override;

    settings::FileAccess& files_;
    toolkit::FormSession session_;
};

}  // namespace dialog
