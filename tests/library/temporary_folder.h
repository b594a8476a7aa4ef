#pragma once
// A fresh folder in the system's temporary folder for one test, removed with everything in it when the test
// ends, so each test meets the file system in a state it made itself.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace tavolin_test {

// Paths in tests are UTF-8 text on every platform, as the core takes them; Windows would read a plain string
// as its ANSI code page.
inline std::filesystem::path utf8_path(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
inline std::string utf8_text(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const auto candidate = base / ("tavolin-test-" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate)) path_ = utf8_text(candidate);
    }
    if (path_.empty()) throw std::runtime_error("no fresh temporary folder");
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    // Tests take permissions away; give them back so that nothing stays behind.
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(
             utf8_path(path_), std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (!it->is_symlink(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, ignored);
      }
    }
    std::filesystem::remove_all(utf8_path(path_), ignored);
  }

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Writes the bytes to a new file of that name and gives its path.
  std::string write(std::string_view name, std::string_view bytes) const {
    const std::string file = *this / name;
    std::ofstream out(utf8_path(file), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + file);
    return file;
  }

  // Makes a file of exactly `size` bytes that holds no data (all NUL bytes) and gives its path.
  std::string sparse(std::string_view name, std::uintmax_t size) const {
    const std::string file = write(name, "");
    std::filesystem::resize_file(utf8_path(file), size);
    return file;
  }

  std::string folder(std::string_view name) const {
    const std::string made = *this / name;
    std::filesystem::create_directories(utf8_path(made));
    return made;
  }

 private:
  std::string path_;
};

// The whole content of a file.
inline std::string file_bytes(const std::string& path) {
  std::ifstream in(utf8_path(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tavolin_test
