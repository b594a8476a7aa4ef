#pragma once
// Encoding and decoding of any value by its kind, so that each record and enumeration crossing the boundary
// is described once (the kinds generated from core/library/interface.cmake) and both sides follow from that.
// A kind is one of the built-in ones below, or a struct naming its `shape` (a Record or an Enumeration of
// kinds) and its `name`.
//
// C++ values: a record is an aggregate with the record's fields in order; an enumeration is a std::variant of
// such aggregates, one per case in order, or a single aggregate for an enumeration of one case, or a class
// with `enum class Case` in case order and a static fromCase(Case, payload...).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/wire/wire.h"

namespace tavolin::wire {

struct U32 {
  using shape = U32;
};
struct U64 {
  using shape = U64;
};
struct Text {
  using shape = Text;
};
struct Bytes {
  using shape = Bytes;
};
template <class Element>
struct List {
  using shape = List;
};
template <class... Fields>
struct Record {};
template <class... Fields>
struct Case {};
template <class... Cases>
struct Enumeration {};

// The fields of an aggregate of N fields, handed to f as references in order.
template <std::size_t N, class T, class F>
decltype(auto) with_fields(T& value, F&& f) {
  if constexpr (N == 0) {
    return f();
  } else if constexpr (N == 1) {
    auto& [a] = value;
    return f(a);
  } else if constexpr (N == 2) {
    auto& [a, b] = value;
    return f(a, b);
  } else if constexpr (N == 3) {
    auto& [a, b, c] = value;
    return f(a, b, c);
  } else if constexpr (N == 4) {
    auto& [a, b, c, d] = value;
    return f(a, b, c, d);
  } else if constexpr (N == 5) {
    auto& [a, b, c, d, e] = value;
    return f(a, b, c, d, e);
  } else if constexpr (N == 6) {
    auto& [a, b, c, d, e, g] = value;
    return f(a, b, c, d, e, g);
  } else if constexpr (N == 7) {
    auto& [a, b, c, d, e, g, h] = value;
    return f(a, b, c, d, e, g, h);
  } else {
    static_assert(N <= 8, "records and cases of up to eight fields");
    auto& [a, b, c, d, e, g, h, i] = value;
    return f(a, b, c, d, e, g, h, i);
  }
}

template <class T>
inline constexpr bool is_variant = false;
template <class... T>
inline constexpr bool is_variant<std::variant<T...>> = true;

// The C++ type a payload field of this kind decodes to where the enumeration's type does not say.
template <class Kind, class Shape = typename Kind::shape>
struct Plain;
template <class Kind>
struct Plain<Kind, U32> {
  using type = std::uint32_t;
};
template <class Kind>
struct Plain<Kind, U64> {
  using type = std::uint64_t;
};
template <class Kind>
struct Plain<Kind, Text> {
  using type = std::string;
};
template <class Kind>
struct Plain<Kind, Bytes> {
  using type = std::string;
};

// Counts the bytes of an encoding, so that it can be written once into a buffer of the right size.
class Measure {
 public:
  Measure& u32(std::uint32_t) { return add(4); }
  Measure& u64(std::uint64_t) { return add(8); }
  Measure& text(std::string_view value) {
    if (value.size() > UINT32_MAX) throw std::length_error("value too long for the interface");
    return add(4 + value.size());
  }
  std::size_t size() const { return size_; }

 private:
  Measure& add(std::size_t n) {
    size_ += n;
    return *this;
  }
  std::size_t size_ = 0;
};

// Writes an encoding into room measured beforehand.
class Fill {
 public:
  explicit Fill(std::uint8_t* at) : at_(at) {}
  Fill& u32(std::uint32_t value) { return big_endian(value, 4); }
  Fill& u64(std::uint64_t value) { return big_endian(value, 8); }
  Fill& text(std::string_view value) {
    u32(static_cast<std::uint32_t>(value.size()));
    if (!value.empty()) std::memcpy(at_, value.data(), value.size());
    at_ += value.size();
    return *this;
  }

 private:
  Fill& big_endian(std::uint64_t value, int width) {
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
      *at_++ = static_cast<std::uint8_t>(value >> shift);
    return *this;
  }
  std::uint8_t* at_;
};

template <class Kind, class Shape = typename Kind::shape>
struct Codec;

// Encodes a value of the kind into a sink: Encoder, Measure or Fill.
template <class Kind, class Sink, class T>
void encode(Sink& sink, const T& value) {
  Codec<Kind>::encode(sink, value);
}

// Decodes a value of the kind as T. Side says what a text and a bytes value become: Side::text(view) and
// Side::bytes(view).
template <class Kind, class Side, class T>
T decode(Decoder& decoder) {
  return Codec<Kind>::template decode<Side, T>(decoder);
}

// The fewest bytes a value of the kind takes, for checking list counts against what is left.
template <class Kind>
inline constexpr std::size_t least_size = Codec<Kind>::least_size;

template <class Kind>
struct Codec<Kind, U32> {
  static constexpr std::size_t least_size = 4;
  template <class Sink>
  static void encode(Sink& sink, std::uint32_t value) {
    sink.u32(value);
  }
  template <class Side, class T>
  static T decode(Decoder& d) {
    return d.u32();
  }
};

template <class Kind>
struct Codec<Kind, U64> {
  static constexpr std::size_t least_size = 8;
  template <class Sink>
  static void encode(Sink& sink, std::uint64_t value) {
    sink.u64(value);
  }
  template <class Side, class T>
  static T decode(Decoder& d) {
    return d.u64();
  }
};

template <class Kind>
struct Codec<Kind, Text> {
  static constexpr std::size_t least_size = 4;
  template <class Sink>
  static void encode(Sink& sink, std::string_view value) {
    sink.text(value);
  }
  template <class Side, class T>
  static T decode(Decoder& d) {
    return T(Side::text(d.text()));
  }
};

template <class Kind>
struct Codec<Kind, Bytes> {
  static constexpr std::size_t least_size = 4;
  template <class Sink>
  static void encode(Sink& sink, std::string_view value) {
    sink.text(value);
  }
  template <class Side, class T>
  static T decode(Decoder& d) {
    return T(Side::bytes(d.bytes()));
  }
};

template <class Kind, class Element>
struct Codec<Kind, List<Element>> {
  static constexpr std::size_t least_size = 4;
  template <class Sink, class T>
  static void encode(Sink& sink, const T& list) {
    if (list.size() > UINT32_MAX) throw std::length_error("value too long for the interface");
    sink.u32(static_cast<std::uint32_t>(list.size()));
    for (const auto& element : list) wire::encode<Element>(sink, element);
  }
  template <class Side, class T>
  static T decode(Decoder& d) {
    T list;
    const std::uint32_t count = d.count(wire::least_size<Element>);
    list.reserve(count);
    for (std::uint32_t k = 0; k < count; ++k) {
      list.push_back(wire::decode<Element, Side, typename T::value_type>(d));
    }
    return list;
  }
};

// The fields of an aggregate, each by its kind; also the payload of an enumeration's case.
template <class... Fields>
struct FieldsCodec {
  template <class Sink, class T>
  static void encode(Sink& sink, const T& value) {
    with_fields<sizeof...(Fields)>(value,
                                   [&](const auto&... fields) { (wire::encode<Fields>(sink, fields), ...); });
  }
  // Filled in order: the fold over the comma operator runs left to right.
  template <class Side, class T>
  static void decode_into(Decoder& d, T& value) {
    with_fields<sizeof...(Fields)>(value, [&](auto&... fields) {
      ((fields = wire::decode<Fields, Side, std::remove_cvref_t<decltype(fields)>>(d)), ...);
    });
  }
};

template <class Kind, class... Fields>
struct Codec<Kind, Record<Fields...>> {
  static constexpr std::size_t least_size = (std::size_t{0} + ... + wire::least_size<Fields>);
  template <class Sink, class T>
  static void encode(Sink& sink, const T& value) {
    FieldsCodec<Fields...>::encode(sink, value);
  }
  template <class Side, class T>
  static T decode(Decoder& d) {
    T value{};
    FieldsCodec<Fields...>::template decode_into<Side>(d, value);
    return value;
  }
};

template <class C>
struct CaseCodec;
template <class... Fields>
struct CaseCodec<Case<Fields...>> : FieldsCodec<Fields...> {
  // The payload as plain values, for a type built by fromCase.
  template <class Side>
  static auto decode_plain(Decoder& d) {
    return std::tuple<typename Plain<Fields>::type...>{
        wire::decode<Fields, Side, typename Plain<Fields>::type>(d)...};
  }
};

template <class Kind, class... Cases>
struct Codec<Kind, Enumeration<Cases...>> {
  static constexpr std::size_t least_size = 4;
  using CaseList = std::tuple<Cases...>;

  template <class Sink, class T>
  static void encode(Sink& sink, const T& value) {
    if constexpr (is_variant<T>) {
      static_assert(std::variant_size_v<T> == sizeof...(Cases), "one alternative per case");
      sink.u32(static_cast<std::uint32_t>(value.index() + 1));
      encode_case(sink, value, std::make_index_sequence<sizeof...(Cases)>());
    } else {
      static_assert(sizeof...(Cases) == 1, "a single aggregate stands for an enumeration of one case");
      sink.u32(1);
      CaseCodec<Cases...>::encode(sink, value);
    }
  }

  template <class Side, class T>
  static T decode(Decoder& d) {
    const std::uint32_t number = d.u32();
    if (number == 0 || number > sizeof...(Cases)) {
      throw DecodeError("unknown " + std::string(Kind::name) + " case");
    }
    return decode_case<Side, T>(d, number - 1, std::make_index_sequence<sizeof...(Cases)>());
  }

 private:
  template <class Sink, class T, std::size_t... I>
  static void encode_case(Sink& sink, const T& value, std::index_sequence<I...>) {
    ((value.index() == I ? CaseCodec<std::tuple_element_t<I, CaseList>>::encode(sink, std::get<I>(value))
                         : void()),
     ...);
  }

  template <class Side, class T, std::size_t... I>
  static T decode_case(Decoder& d, std::size_t index, std::index_sequence<I...>) {
    std::optional<T> value;
    ((index == I ? static_cast<void>(value.emplace(decode_one<Side, T, I>(d))) : void()), ...);
    return std::move(*value);
  }

  template <class Side, class T, std::size_t I>
  static T decode_one(Decoder& d) {
    using C = CaseCodec<std::tuple_element_t<I, CaseList>>;
    if constexpr (is_variant<T>) {
      std::variant_alternative_t<I, T> alternative{};
      C::template decode_into<Side>(d, alternative);
      return T(std::in_place_index<I>, std::move(alternative));
    } else if constexpr (requires { typename T::Case; }) {
      return std::apply(
          [](auto&&... payload) {
            return T::fromCase(static_cast<typename T::Case>(I), std::move(payload)...);
          },
          C::template decode_plain<Side>(d));
    } else {
      T value{};
      C::template decode_into<Side>(d, value);
      return value;
    }
  }
};

}  // namespace tavolin::wire
