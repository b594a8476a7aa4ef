#include "core/import/to_json.h"

#include <charconv>
#include <new>
#include <string_view>
#include <utility>

namespace tavolin_import::file {

namespace {

// Writes into one growing buffer in a single pass; each function leaves the buffer just after what it wrote.
class Writer {
 public:
  Writer() { out_.reserve(128); }

  std::string take() && { return std::move(out_); }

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
    char digits[10];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    out_.append(digits, end);
  }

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

  std::string out_;
};

}  // namespace

std::optional<std::string> to_json(const SidebarFile& file) {
  try {
    Writer writer;
    writer.sidebar_file(file);
    return std::move(writer).take();
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace tavolin_import::file
