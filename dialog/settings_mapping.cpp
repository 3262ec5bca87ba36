#include "dialog/settings_mapping.h"

#include "dialog/choice_tables.h"

namespace dialog {

using settings::RendererSettings;

void applySettings(toolkit::ControlStates& controls, const RendererSettings& record) {
    // Each row is tested on its own; the width is never consulted.
    for (const DisplayModeRow& row : DisplayModeTable) {
        if (record.height == row.height) {
            controls.selectOption(row.option);
        }
    }
    for (const PaletteModeRow& row : PaletteModeTable) {
        if (record.paletteMode == row.paletteMode) {
            controls.selectOption(row.option);
        }
    }
    for (const FlagRow& row : FlagTable) {
        const std::string_view caption = controls.control(row.checkBox).caption;
        controls.setCheckValue(row.checkBox,
                               toolkit::narrowToCheckValue(record.*row.field, caption));
    }
}

RendererSettings collectSettings(const toolkit::ControlStates& controls) {
    RendererSettings record;
    for (const DisplayModeRow& row : DisplayModeTable) {
        if (controls.optionValue(row.option)) {
            record.width = row.width;
            record.height = row.height;
        }
    }
    for (const PaletteModeRow& row : PaletteModeTable) {
        if (controls.optionValue(row.option)) {
            record.paletteMode = row.paletteMode;
        }
    }
    for (const FlagRow& row : FlagTable) {
        record.*row.field = controls.checkValue(row.checkBox);
    }
    return record;
}

}  // namespace dialog
