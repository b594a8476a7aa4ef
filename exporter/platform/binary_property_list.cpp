// The binary property list ("bplist00"): a header, the objects, a table of their offsets and a 32-byte
// trailer that says where the table lies, how wide its entries and the objects' references are, how many
// objects there are and which one is the top. Nothing in it is trusted: every offset, count and reference is
// checked against the bytes before it is used, and only the top dictionary and the strings it refers to are
// read, so a damaged or looping file costs no more than one pass over the top dictionary.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "exporter/platform/property_list.h"

namespace tavolin::exporter {
namespace {

constexpr std::size_t headerSize = 8;
constexpr std::size_t trailerSize = 32;

class BinaryPropertyList {
 public:
  explicit BinaryPropertyList(const QByteArray& bytes)
      : bytes_(reinterpret_cast<const std::uint8_t*>(bytes.constData())),
        size_(static_cast<std::size_t>(bytes.size())) {}

  // Reads the trailer; false when the list cannot be read.
  bool open() {
    if (size_ < headerSize + trailerSize) return false;
    if (std::string_view(reinterpret_cast<const char*>(bytes_), headerSize) != "bplist00") return false;
    const std::size_t trailer = size_ - trailerSize;
    offsetWidth_ = bytes_[trailer + 6];
    referenceWidth_ = bytes_[trailer + 7];
    const auto count = number(trailer + 8, 8);
    const auto top = number(trailer + 16, 8);
    const auto table = number(trailer + 24, 8);
    if (offsetWidth_ < 1 || offsetWidth_ > 8 || referenceWidth_ < 1 || referenceWidth_ > 8 || !count ||
        !top || !table)
      return false;
    // The objects lie between the header and the offset table, which ends where the trailer begins.
    if (*table < headerSize || *table > trailer || *count > (trailer - *table) / offsetWidth_ ||
        *top >= *count)
      return false;
    count_ = *count;
    top_ = *top;
    table_ = static_cast<std::size_t>(*table);
    return true;
  }

  std::optional<QString> topLevelString(QStringView key) const {
    const auto top = objectAt(top_);
    if (!top || (bytes_[*top] >> 4) != 0xD) return std::nullopt;  // not a dictionary
    const auto entries = lengthAt(*top);
    if (!entries) return std::nullopt;
    const auto& [count, keys] = *entries;
    // The keys' references, then the values' references, count of each.
    if (count > (table_ - keys) / (2 * referenceWidth_)) return std::nullopt;
    const std::size_t values = keys + static_cast<std::size_t>(count) * referenceWidth_;
    for (std::size_t i = 0; i < count; ++i) {
      const auto keyReference = number(keys + i * referenceWidth_, referenceWidth_);
      const auto name = keyReference ? stringAt(*keyReference) : std::nullopt;
      if (!name || *name != key) continue;
      const auto valueReference = number(values + i * referenceWidth_, referenceWidth_);
      return valueReference ? stringAt(*valueReference) : std::nullopt;
    }
    return std::nullopt;
  }

 private:
  // A big-endian unsigned number of `width` bytes (1 to 8) at `at`, when it lies within the bytes.
  std::optional<std::uint64_t> number(std::size_t at, std::size_t width) const {
    if (at > size_ || width > size_ - at) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | bytes_[at + i];
    return value;
  }

  // Where the object with this reference starts: after the header and before the offset table.
  std::optional<std::size_t> objectAt(std::uint64_t reference) const {
    if (reference >= count_) return std::nullopt;
    const auto offset = number(table_ + static_cast<std::size_t>(reference) * offsetWidth_, offsetWidth_);
    if (!offset || *offset < headerSize || *offset >= table_) return std::nullopt;
    return static_cast<std::size_t>(*offset);
  }

  // A string's or a dictionary's length and where its content starts: the marker's low four bits, or, when
  // they are all set, the integer object that follows the marker (1, 2, 4 or 8 bytes).
  std::optional<std::pair<std::uint64_t, std::size_t>> lengthAt(std::size_t object) const {
    const unsigned inline_length = bytes_[object] & 0x0Fu;
    if (inline_length != 0x0F) return std::pair<std::uint64_t, std::size_t>{inline_length, object + 1};
    if (object + 1 >= table_) return std::nullopt;
    const std::uint8_t integer = bytes_[object + 1];
    if ((integer >> 4) != 0x1 || (integer & 0x0Fu) > 3) return std::nullopt;
    const std::size_t width = std::size_t{1} << (integer & 0x0Fu);
    if (object + 2 + width > table_) return std::nullopt;
    const auto length = number(object + 2, width);
    if (!length) return std::nullopt;
    return std::pair<std::uint64_t, std::size_t>{*length, object + 2 + width};
  }

  // An ASCII string (marker 0x5) or a UTF-16 one, big-endian (marker 0x6); nothing for any other object.
  std::optional<QString> stringAt(std::uint64_t reference) const {
    const auto object = objectAt(reference);
    if (!object) return std::nullopt;
    const unsigned kind = bytes_[*object] >> 4;
    if (kind != 0x5 && kind != 0x6) return std::nullopt;
    const auto content = lengthAt(*object);
    if (!content) return std::nullopt;
    const auto& [length, start] = *content;
    const std::size_t unit = kind == 0x5 ? 1 : 2;
    if (length > (table_ - start) / unit) return std::nullopt;
    const auto characters = static_cast<qsizetype>(length);
    QString text(characters, Qt::Uninitialized);
    for (qsizetype i = 0; i < characters; ++i) {
      const std::size_t at = start + static_cast<std::size_t>(i) * unit;
      if (kind == 0x5) {
        if (bytes_[at] >= 0x80) return std::nullopt;  // not ASCII
        text[i] = QChar(static_cast<char16_t>(bytes_[at]));
      } else {
        text[i] = QChar(static_cast<char16_t>((bytes_[at] << 8) | bytes_[at + 1]));
      }
    }
    return text;
  }

  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t offsetWidth_ = 0;
  std::size_t referenceWidth_ = 0;
  std::uint64_t count_ = 0;
  std::uint64_t top_ = 0;
  std::size_t table_ = 0;
};

}  // namespace

std::optional<QString> binaryTopLevelString(const QByteArray& propertyList, QStringView key) {
  BinaryPropertyList list(propertyList);
  if (!list.open()) return std::nullopt;
  return list.topLevelString(key);
}

}  // namespace tavolin::exporter
