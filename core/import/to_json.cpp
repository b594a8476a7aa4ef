/*
 * Renders the sidebar file as JSON text by running one writer twice: first into a counter, which
 * yields the byte count, then into a string reserved to that count. Both passes take the same
 * branches, so the sizes agree as long as the counter gives each append form the string's meaning.
 * The nesting level travels as an argument down the recursion through folders, so the methods
 * share no state but the output.
 */
#include "core/import/to_json.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "core/support/huge_pages.h"

namespace tavolin::import::file {

namespace {

// Takes the place of the buffer in a first pass that only counts, so that the buffer is allocated once at its
// final size: an export can be many times its document's size (deep indentation), and a buffer grown by
// doubling would need up to three times that while it is copied.
struct Counter {
  std::size_t size = 0;

  Counter& operator+=(char) {
    ++size;
    return *this;
  }
  Counter& operator+=(std::string_view text) {
    size += text.size();
    return *this;
  }
  void append(std::size_t count, char) { size += count; }
  void append(const char* begin, const char* end) { size += static_cast<std::size_t>(end - begin); }
  // Takes the count as given, where std::string would cut it at the text's end; the two agree
  // because text() passes only runs inside the value.
  void append(std::string_view, std::size_t, std::size_t count) { size += count; }
};

// Writes into one buffer (or counter) in a single pass; each function leaves it just after what it wrote.
template <class Out>
class Writer {
 public:
  explicit Writer(Out& out) : out_(out) {}

  void sidebar_file(const SidebarFile& file) {
    out_ += '{';
    key(1, "format", true);
    text(file.format);
    key(1, "version", false);
    number(file.version);
    key(1, "source", false);
    text(file.source);
    key(1, "spaces", false);
    list(1, file.spaces, [&](const Space& s) { space(2, s); });
    key(1, "favorites", false);
    list(1, file.favorites, [&](const FavoriteGroup& g) { favorite_group(2, g); });
    close(0, '}');
  }

 private:
  void space(int level, const Space& space) {
    out_ += '{';
    // The first key present takes a bare line feed and later ones a comma; with name and emoji
    // both absent, "profile" is first.
    bool first = true;
    if (space.name) {
      key(level + 1, "name", std::exchange(first, false));
      text(*space.name);
    }
    if (space.emoji) {
      key(level + 1, "emoji", std::exchange(first, false));
      text(*space.emoji);
    }
    key(level + 1, "profile", first);
    number(space.profile);
    key(level + 1, "pinned", false);
    items(level + 1, space.pinned);
    close(level, '}');
  }

  void favorite_group(int level, const FavoriteGroup& group) {
    out_ += '{';
    key(level + 1, "profile", true);
    number(group.profile);
    key(level + 1, "items", false);
    items(level + 1, group.items);
    close(level, '}');
  }

  // A space at level 2 has its "pinned" key at level 3 and its items at level 4, eight spaces in.
  void items(int level, const std::vector<Item>& list_of_items) {
    list(level, list_of_items, [&](const Item& i) { item(level + 1, i); });
  }

  void item(int level, const Item& item) {
    out_ += '{';
    if (const auto* tab = std::get_if<Tab>(&item.kind)) {
      key(level + 1, "type", true);
      text("tab");
      key(level + 1, "title", false);
      text(tab->title);
      key(level + 1, "url", false);
      text(tab->url);
    } else {
      const auto& folder = std::get<Folder>(item.kind);
      key(level + 1, "type", true);
      text("folder");
      if (folder.title) {
        key(level + 1, "title", false);
        text(*folder.title);
      }
      key(level + 1, "items", false);
      items(level + 1, folder.items);
    }
    close(level, '}');
  }

  // `level` is the list's own level; its elements stand one deeper.
  template <class T, class WriteElement>
  void list(int level, const std::vector<T>& elements, WriteElement&& write) {
    out_ += '[';
    // Returns before close(), which would put the bracket on a line of its own.
    if (elements.empty()) {
      out_ += ']';
      return;
    }
    bool first = true;
    for (const auto& element : elements) {
      out_ += std::exchange(first, false) ? "\n" : ",\n";
      indent(level + 1);
      write(element);
    }
    close(level, ']');
  }

  void key(int level, std::string_view name, bool first) {
    out_ += first ? "\n" : ",\n";
    indent(level);
    text(name);
    out_ += ": ";
  }

  void close(int level, char bracket) {
    out_ += '\n';
    indent(level);
    out_ += bracket;
  }

  void indent(int level) { out_.append(static_cast<std::size_t>(level) * 2, ' '); }

  void number(std::uint32_t value) {
    // The largest value, 4294967295, has ten digits, so the conversion always fits and its error
    // code needs no check.
    char digits[10];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    out_.append(digits, end);
  }

  // Copies runs whole and breaks them only at a quote, a backslash or a byte below 0x20. For a"b,
  // the quote at 1 flushes a, `plain` moves to 2, and the final append writes b. Bytes from 0x80
  // up pass unchanged, so UTF-8 is neither escaped nor checked.
  void text(std::string_view value) {
    static constexpr char hex[] = "0123456789abcdef";
    out_ += '"';
    std::size_t plain = 0;  // start of the run not yet copied
    for (std::size_t i = 0; i < value.size(); ++i) {
      const auto byte = static_cast<unsigned char>(value[i]);
      if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
      out_.append(value, plain, i - plain);
      plain = i + 1;
      switch (byte) {
        case '"':
          out_ += "\\\"";
          break;
        case '\\':
          out_ += "\\\\";
          break;
        case '\b':
          out_ += "\\b";
          break;
        case '\t':
          out_ += "\\t";
          break;
        case '\n':
          out_ += "\\n";
          break;
        case '\f':
          out_ += "\\f";
          break;
        case '\r':
          out_ += "\\r";
          break;
        default:
          out_ += "\\u00";
          out_ += hex[byte >> 4];
          out_ += hex[byte & 0xF];
      }
    }
    out_.append(value, plain, value.size() - plain);
    out_ += '"';
  }

  Out& out_;
};

}  // namespace

std::string to_json(const SidebarFile& file) {
  Counter counter;
  Writer<Counter>(counter).sidebar_file(file);
  std::string out;
  out.reserve(counter.size);
  // Comes after reserve, once the buffer has its final size, and before the second pass fills it
  // without reallocating.
  tavolin::prefer_huge_pages(out.data(), out.capacity());
  Writer<std::string>(out).sidebar_file(file);
  return out;
}

}  // namespace tavolin::import::file
