#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "settings/renderer_settings.h"

namespace dialog {

// These tables say which control stands for which stored value. The form's
// layout holds the captions; each row's comment names its control's caption.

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
    std::int32_t settings::RendererSettings::*field;
};

// Each table lists its rows in the order the mapping walks them.

inline constexpr std::array<DisplayModeRow, 5> DisplayModeTable = {{
    {"Option1", 320, 200},   // "320 X 200"
    {"Option2", 320, 240},   // "320 X 240"
    {"Option3", 640, 480},   // "640 X 480"
    {"Option4", 800, 600},   // "800 X 600"
    {"Option5", 1024, 768},  // "1024 X 768"
}};

inline constexpr std::array<PaletteModeRow, 4> PaletteModeTable = {{
    {"Option10", 0},  // "None"
    {"Option9", 1},   // "Single Palette"
    {"Option8", 2},   // "Multi palette"
    {"Option7", 3},   // "Complete palette"
}};

inline constexpr std::array<FlagRow, 4> FlagTable = {{
    {"Check1", &settings::RendererSettings::animatedTextures},  // "Animated Textures"
    {"Check2", &settings::RendererSettings::filtering},         // "Filtering"
    {"Check3", &settings::RendererSettings::clearOnSwap},       // "Clear on swap"
    {"Check4", &settings::RendererSettings::blockFills},        // "Block fills"
}};

}  // namespace dialog
