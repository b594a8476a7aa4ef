#pragma once
// A fresh folder under /tmp for one test, removed with everything in it when the test ends, so each test
// meets the file system in a state it made itself.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace tavolin_test {

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = "/tmp/tavolin-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    path_ = pattern;
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    // Tests take permissions away; give them back so that nothing stays behind.
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (!it->is_symlink(ignored)) ::chmod(it->path().c_str(), 0700);
    }
    std::filesystem::remove_all(path_, ignored);
  }

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Writes the bytes to a new file of that name and gives its path.
  std::string write(std::string_view name, std::string_view bytes) const {
    const std::string file = *this / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + file);
    return file;
  }

  // Makes a file of exactly `size` bytes that holds no data (all NUL bytes) and gives its path.
  std::string sparse(std::string_view name, off_t size) const {
    const std::string file = *this / name;
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) throw std::system_error(errno, std::generic_category(), "open " + file);
    const int failed = ::ftruncate(descriptor, size);
    ::close(descriptor);
    if (failed != 0) throw std::system_error(errno, std::generic_category(), "ftruncate " + file);
    return file;
  }

  std::string folder(std::string_view name) const {
    const std::string made = *this / name;
    std::filesystem::create_directories(made);
    return made;
  }

 private:
  std::string path_;
};

// The whole content of a file.
inline std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tavolin_test
