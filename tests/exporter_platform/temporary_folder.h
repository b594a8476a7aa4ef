#pragma once
// A fresh folder under /tmp for one test, removed with everything in it when the test ends.

#include <stdlib.h>

#include <QString>
#include <filesystem>
#include <fstream>
#include <string>

namespace tavolin::exporter::test_support {

class TemporaryFolder {
 public:
  TemporaryFolder() {
    char pattern[] = "/tmp/tavolin-platform-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  bool exists() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

 private:
  std::filesystem::path path_;
};

inline QString qPath(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

// Writes `bytes` to a new file, creating the folders above it.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace tavolin::exporter::test_support
