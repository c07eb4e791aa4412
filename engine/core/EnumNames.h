#pragma once
// Names of enumeration members, for scene files, saved settings and messages.
// An enumeration E takes part by declaring, in its own namespace:
//     const engine::EnumDesc& DescribeEnum(E);
// so that argument-dependent lookup finds it.

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {

struct EnumEntry {
    int value;
    std::string_view name;
};

struct EnumDesc {
    std::string_view typeName;
    std::span<const EnumEntry> entries;  // ascending value order

    // Exact, case-sensitive match; the first member in ascending order wins.
    std::optional<int> Parse(std::string_view name) const {
        for (const EnumEntry& e : entries)
            if (e.name == name) return e.value;
        return std::nullopt;
    }
    // Empty when the value names no member.
    std::string_view Name(int value) const {
        for (const EnumEntry& e : entries)
            if (e.value == value) return e.name;
        return {};
    }
};

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E e) {
    { DescribeEnum(e) } -> std::same_as<const EnumDesc&>;
};

template <DescribedEnum E>
std::string_view EnumName(E value) {
    return DescribeEnum(E{}).Name(static_cast<int>(value));
}

template <DescribedEnum E>
std::optional<E> ParseEnum(std::string_view name) {
    if (auto v = DescribeEnum(E{}).Parse(name)) return static_cast<E>(*v);
    return std::nullopt;
}

}  // namespace engine
