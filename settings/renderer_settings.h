#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace settings {

// The renderer reads these 28 bytes as they stand: seven little-endian
// two's-complement 32-bit fields, no header, no padding.
struct RendererSettings {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t paletteMode = 0;
    std::int32_t animatedTextures = 0;
    std::int32_t filtering = 0;
    std::int32_t clearOnSwap = 0;
    std::int32_t blockFills = 0;

    friend bool operator==(const RendererSettings&, const RendererSettings&) = default;
};

// The fields in file order.
inline constexpr std::array kRecordFields = {
    &RendererSettings::width,       &RendererSettings::height,
    &RendererSettings::paletteMode, &RendererSettings::animatedTextures,
    &RendererSettings::filtering,   &RendererSettings::clearOnSwap,
    &RendererSettings::blockFills,
};

inline constexpr std::size_t kFieldSize = 4;
inline constexpr std::size_t kRecordSize = kRecordFields.size() * kFieldSize;

using RecordBytes = std::array<std::byte, kRecordSize>;

RecordBytes encodeRecord(const RendererSettings& settings);

// Fields the bytes do not wholly cover stay 0.
RendererSettings decodeRecord(std::span<const std::byte> bytes);

}  // namespace settings
