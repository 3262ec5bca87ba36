#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "settings/renderer_settings.h"

namespace dialog {

// Which control stands for which stored value. The captions live with the
// controls in the form's layout.

struct DisplayModeRow {
    std::string_view option;
    std::int32_t width;
    std::int32_t height;
};

struct PaletteModeRow {
    std::string_view option;
    std::int32_t paletteMode;
};

struct FlagRow {
    std::string_view checkBox;
    std::int32_t settings::RendererSettings::* field;
};

// Each table is in the order the mapping walks it.

inline constexpr std::array<DisplayModeRow, 5> DisplayModeTable = {{
    {"Option1", 320, 200},
    {"Option2", 320, 240},
    {"Option3", 640, 480},
    {"Option4", 800, 600},
    {"Option5", 1024, 768},
}};

inline constexpr std::array<PaletteModeRow, 4> PaletteModeTable = {{
    {"Option10", 0},
    {"Option9", 1},
    {"Option8", 2},
    {"Option7", 3},
}};

inline constexpr std::array<FlagRow, 4> FlagTable = {{
    {"Check1", &settings::RendererSettings::animatedTextures},
    {"Check2", &settings::RendererSettings::filtering},
    {"Check3", &settings::RendererSettings::clearOnSwap},
    {"Check4", &settings::RendererSettings::blockFills},
}};

}  // namespace dialog
