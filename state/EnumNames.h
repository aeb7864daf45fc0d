#pragma once
// Names of enumerators, for diagnostic lines and the scenario runner. Each game enumeration has a
// specialisation of EnumNames<E> listing every member once, in value order, with the member's own
// identifier as its name (RX_ENUM_ENTRY spells the identifier, so the two cannot drift apart).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace rx {

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

// Specialised next to each enumeration: `static constexpr std::array<EnumEntry<E>, N> entries`.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::entries; };

// The member's identifier, or an empty view for a value that is no member (a cast from a bad number).
template <NamedEnum E>
constexpr std::string_view NameOf(E value) {
  for (const auto& entry : EnumNames<E>::entries) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

// The member's identifier, or the number itself for a value that is no member, so a log line never
// loses what was there.
template <NamedEnum E>
std::string ToString(E value) {
  std::string_view name = NameOf(value);
  if (!name.empty()) return std::string(name);
  return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

// The member named exactly `name` (case-sensitive), or nothing.
template <NamedEnum E>
constexpr std::optional<E> FromName(std::string_view name) {
  for (const auto& entry : EnumNames<E>::entries) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

// Every member in value order.
template <NamedEnum E>
constexpr const auto& AllMembers() {
  return EnumNames<E>::entries;
}

}  // namespace rx

#define RX_ENUM_ENTRY(E, member) ::rx::EnumEntry<E> { E::member, #member }
