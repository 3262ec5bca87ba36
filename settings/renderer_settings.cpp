#include "settings/renderer_settings.h"

namespace settings {
namespace {

void putInt32(std::int32_t value, std::span<std::byte, kFieldSize> out) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < kFieldSize; ++i) {
        out[i] = static_cast<std::byte>((bits >> (8 * i)) & 0xFFu);
    }
}

std::int32_t getInt32(std::span<const std::byte, kFieldSize> in) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kFieldSize; ++i) {
        bits |= std::to_integer<std::uint32_t>(in[i]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

}  // namespace

RecordBytes encodeRecord(const RendererSettings& settings) {
    RecordBytes bytes{};
    std::span<std::byte> out(bytes);
    for (std::size_t i = 0; i < kRecordFields.size(); ++i) {
        putInt32(settings.*kRecordFields[i], out.subspan(i * kFieldSize).first<kFieldSize>());
    }
    return bytes;
}

RendererSettings decodeRecord(std::span<const std::byte> bytes) {
    RendererSettings settings;
    for (std::size_t i = 0; i < kRecordFields.size(); ++i) {
        const std::size_t offset = i * kFieldSize;
        // A partial trailing field counts as 0, like a field past the end.
        if (offset + kFieldSize > bytes.size()) {
            break;
        }
        settings.*kRecordFields[i] = getInt32(bytes.subspan(offset).first<kFieldSize>());
    }
    return settings;
}

}  // namespace settings
