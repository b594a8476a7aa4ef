#include "core/import/export_reader.h"

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <set>
#include <utility>

#include "core/json/failure.h"
#include "core/json/reader.h"

namespace tavolin_import::file {

namespace {

using json::Reader;

// One strict read of an export file. Every reading function returns false on a refusal; the innermost one
// names what was wrong (`what_`), so the outer ones only pass the refusal on.
class ExportReading {
 public:
  explicit ExportReading(std::string_view bytes) : bytes_(bytes), reader_(bytes, arena_) {}

  tavolin::Result<SidebarFile, ExportRefusal> read() {
    SidebarFile file("", {}, {});
    if (top(file) && reader_.end()) return file;
    return refusal();
  }

 private:
  // Marks a member as read; a second one of the same name in the same object is refused.
  class Members {
   public:
    bool first(ExportReading& r, std::string_view name, unsigned bit) {
      if ((seen_ & bit) != 0)
        return r.because(std::string(name) + " is repeated", r.reader_.repeated_member());
      seen_ |= bit;
      return true;
    }
    bool has(unsigned bit) const { return (seen_ & bit) != 0; }

   private:
    unsigned seen_ = 0;
  };

  bool top(SidebarFile& out) {
    Members members;
    const bool ok = reader_.object([&](std::string_view name) {
      if (name == "format") return members.first(*this, name, 1) && format();
      if (name == "version") return members.first(*this, name, 2) && version();
      if (name == "source") return members.first(*this, name, 4) && text(name, out.source);
      if (name == "spaces")
        return members.first(*this, name, 8) && list(name, out.spaces, &ExportReading::space);
      if (name == "favorites") {
        return members.first(*this, name, 16) && list(name, out.favorites, &ExportReading::favorite_group);
      }
      return reader_.skip();
    });
    if (!ok) return because("not a tavolin-sidebar file: it isn't an object", false);
    if (!members.has(1)) return missing("not a tavolin-sidebar file: it has no format");
    if (!members.has(2)) return missing("the file has no version");
    if (!members.has(4)) return missing("the file has no source");
    if (!members.has(8)) return missing("the file has no spaces");
    if (!members.has(16)) return missing("the file has no favorites");
    return true;
  }

  bool format() {
    const std::size_t at = value_start();
    std::string_view tag;
    if (!reader_.string(tag)) return because("not a tavolin-sidebar file: format isn't a text", false);
    if (tag != SidebarFile::format_tag)
      return refuse("not a tavolin-sidebar file: its format isn't \"tavolin-sidebar\"", at);
    return true;
  }

  bool version() {
    const std::size_t at = value_start();
    json::Value value;
    if (!reader_.value(value)) return because("version isn't a whole number", false);
    const auto* number = value.get_if<json::Number>();
    const auto* whole = number != nullptr ? std::get_if<std::uint64_t>(number) : nullptr;
    if (whole == nullptr) return refuse("version isn't a whole number", at);
    if (*whole != SidebarFile::format_version) {
      return refuse("version " + std::to_string(*whole) + " isn't supported", at);
    }
    return true;
  }

  bool space(Space& out) {
    Members members;
    const bool ok = reader_.object([&](std::string_view name) {
      if (name == "name") return members.first(*this, name, 1) && text(name, out.name.emplace());
      if (name == "emoji") return members.first(*this, name, 2) && text(name, out.emoji.emplace());
      if (name == "profile") return members.first(*this, name, 4) && profile(out.profile);
      if (name == "pinned")
        return members.first(*this, name, 8) && list(name, out.pinned, &ExportReading::item);
      return reader_.skip();
    });
    if (!ok) return because("a space isn't an object", false);
    if (!members.has(4)) return missing("a space has no profile");
    if (!members.has(8)) return missing("a space has no pinned");
    return true;
  }

  bool favorite_group(FavoriteGroup& out) {
    Members members;
    std::size_t profile_at = 0;
    const bool ok = reader_.object([&](std::string_view name) {
      if (name == "profile") {
        if (!members.first(*this, name, 1)) return false;
        profile_at = value_start();
        return profile(out.profile);
      }
      if (name == "items")
        return members.first(*this, name, 2) && list(name, out.items, &ExportReading::item);
      return reader_.skip();
    });
    if (!ok) return because("a favourites group isn't an object", false);
    if (!members.has(1)) return missing("a favourites group has no profile");
    if (!members.has(2)) return missing("a favourites group has no items");
    if (!group_profiles_.insert(out.profile).second) {
      return refuse("profile " + std::to_string(out.profile) + " has a second favourites group", profile_at);
    }
    return true;
  }

  bool item(Item& out) {
    enum class Kind { tab, folder };
    Members members;
    std::optional<Kind> kind;
    std::optional<std::string> title;
    std::optional<std::string> url;
    std::optional<std::vector<Item>> items;
    const bool ok = reader_.object([&](std::string_view name) {
      if (name == "type") {
        if (!members.first(*this, name, 1)) return false;
        const std::size_t at = value_start();
        std::string_view type;
        if (!reader_.string(type)) return because("type isn't a text", false);
        if (type == "tab") {
          kind = Kind::tab;
        } else if (type == "folder") {
          kind = Kind::folder;
        } else {
          return refuse("type isn't \"tab\" or \"folder\"", at);
        }
        return true;
      }
      if (name == "title") return members.first(*this, name, 2) && text(name, title.emplace());
      if (name == "url") return members.first(*this, name, 4) && text(name, url.emplace());
      if (name == "items")
        return members.first(*this, name, 8) && list(name, items.emplace(), &ExportReading::item);
      return reader_.skip();
    });
    if (!ok) return because("an item isn't an object", false);
    if (!kind) return missing("an item has no type");
    if (*kind == Kind::tab) {
      if (!title) return missing("a tab has no title");
      if (!url) return missing("a tab has no url");
      if (items) return missing("a tab has items");
      out.kind = Tab{std::move(*title), std::move(*url)};
      return true;
    }
    if (!items) return missing("a folder has no items");
    if (url) return missing("a folder has a url");
    out.kind = Folder{std::move(title), std::move(*items)};
    return true;
  }

  template <class T>
  bool list(std::string_view name, std::vector<T>& out, bool (ExportReading::*element)(T&)) {
    const bool ok = reader_.array([&] { return (this->*element)(out.emplace_back()); });
    return because(std::string(name) + " isn't a list", ok);
  }

  bool text(std::string_view name, std::string& out) {
    std::string_view value;
    if (!reader_.string(value)) return because(std::string(name) + " isn't a text", false);
    out.assign(value);
    return true;
  }

  bool profile(std::uint32_t& out) {
    const std::size_t at = value_start();
    json::Value value;
    const char* const what = "profile isn't a whole number from 0 to 4294967295";
    if (!reader_.value(value)) return because(what, false);
    const auto* number = value.get_if<json::Number>();
    const auto* whole = number != nullptr ? std::get_if<std::uint64_t>(number) : nullptr;
    if (whole == nullptr || *whole > UINT32_MAX) return refuse(what, at);
    out = static_cast<std::uint32_t>(*whole);
    return true;
  }

  // The offset of the next value's first byte.
  std::size_t value_start() {
    reader_.peek();
    return reader_.position();
  }

  // Names the refusal when `ok` is false and nothing deeper named it already.
  bool because(std::string what, bool ok) {
    if (!ok && what_.empty()) what_ = std::move(what);
    return ok;
  }
  bool missing(std::string what) { return because(std::move(what), reader_.missing_member()); }
  bool refuse(std::string what, std::size_t at) {
    what_ = std::move(what);
    at_ = at;
    return false;
  }

  ExportRefusal refusal() {
    json::Failure failure =
        at_ ? json::failure_at(json::FailureKind::shape, bytes_, *at_) : reader_.failure();
    if (failure.kind == json::FailureKind::shape) {
      // A document that is not JSON is called that, even where a fault of shape comes before its syntax
      // fault.
      Reader syntax(bytes_, arena_);
      if (!syntax.skip() || !syntax.end()) failure = syntax.failure();
    }
    const std::string where =
        " (line " + std::to_string(failure.line) + ", column " + std::to_string(failure.column) + ")";
    if (failure.kind == json::FailureKind::syntax) return ExportRefusal{"not JSON" + where};
    return ExportRefusal{what_ + where};
  }

  std::string_view bytes_;
  std::pmr::monotonic_buffer_resource arena_;
  Reader reader_;
  std::string what_;
  std::optional<std::size_t> at_;
  std::set<std::uint32_t> group_profiles_;
};

}  // namespace

tavolin::Result<SidebarFile, ExportRefusal> read_export(std::string_view bytes) {
  return ExportReading(bytes).read();
}

}  // namespace tavolin_import::file
