#pragma once
// The byte encoding of values crossing the library's C interface (described in tavolin_core.h), shared by the
// library and its client so that both sides agree by construction. The values themselves are encoded field by
// field by the generated core/boundary/codec.h, over the sinks and the source here.

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavolin::wire {

// A buffer that does not hold exactly one value of the expected type.
class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Encoder {
 public:
  Encoder& u32(std::uint32_t value) { return big_endian(value, 4); }
  Encoder& u64(std::uint64_t value) { return big_endian(value, 8); }
  Encoder& text(std::string_view value) {
    if (value.size() > UINT32_MAX) throw std::length_error("value too long for the interface");
    u32(static_cast<std::uint32_t>(value.size()));
    out_.append(value);
    return *this;
  }
  Encoder& bytes(std::string_view value) { return text(value); }

  std::string take() { return std::move(out_); }

 private:
  Encoder& big_endian(std::uint64_t value, int width) {
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
      out_.push_back(static_cast<char>(value >> shift));
    return *this;
  }

  std::string out_;
};

class Decoder {
 public:
  explicit Decoder(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint32_t u32() { return static_cast<std::uint32_t>(big_endian(4)); }
  std::uint64_t u64() { return big_endian(8); }
  std::string_view text() {
    const std::uint32_t length = u32();
    const auto view = take(length);
    return {reinterpret_cast<const char*>(view.data()), view.size()};
  }
  std::string_view bytes() { return text(); }
  // The number of elements a list announces, checked against the bytes left for elements of this size.
  std::uint32_t count(std::size_t element_size) {
    const std::uint32_t n = u32();
    if (element_size != 0 && n > remaining() / element_size)
      throw DecodeError("value is shorter than announced");
    return n;
  }
  // Nothing may follow the value.
  void finish() const {
    if (remaining() != 0) throw DecodeError("bytes left over after the value");
  }
  std::size_t remaining() const { return bytes_.size() - at_; }

 private:
  std::span<const std::uint8_t> take(std::size_t n) {
    if (n > remaining()) throw DecodeError("value is shorter than announced");
    const auto piece = bytes_.subspan(at_, n);
    at_ += n;
    return piece;
  }
  std::uint64_t big_endian(std::size_t width) {
    std::uint64_t value = 0;
    for (const std::uint8_t byte : take(width)) value = (value << 8) | byte;
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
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
  Measure& bytes(std::string_view value) { return text(value); }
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
  Fill& bytes(std::string_view value) { return text(value); }

 private:
  Fill& big_endian(std::uint64_t value, int width) {
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
      *at_++ = static_cast<std::uint8_t>(value >> shift);
    return *this;
  }
  std::uint8_t* at_;
};

// A list: its count, then each element as encode_element(element) writes it into the same sink.
template <class Sink, class List, class EncodeElement>
void encode_list(Sink& sink, const List& list, EncodeElement&& encode_element) {
  if (list.size() > UINT32_MAX) throw std::length_error("value too long for the interface");
  sink.u32(static_cast<std::uint32_t>(list.size()));
  for (const auto& element : list) encode_element(element);
}

// A list whose elements take at least `least_element_size` bytes each, so that a count beyond what is left
// fails before anything is allocated for it.
template <class Element, class Source, class DecodeElement>
std::vector<Element> decode_list(Source& source, std::size_t least_element_size,
                                 DecodeElement&& decode_element) {
  const std::uint32_t count = source.count(least_element_size);
  std::vector<Element> list;
  list.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) list.push_back(Element(decode_element()));
  return list;
}

}  // namespace tavolin::wire
