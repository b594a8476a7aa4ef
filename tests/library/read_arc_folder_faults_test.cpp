// The file system's rarer answers, which no real folder gives on demand: an interrupted open, a size that
// cannot be read, a file that grows or shrinks between being measured and being read, interrupted, short and
// failing reads. This program defines open, fstat and read itself; the linker gives its definitions
// precedence over the C library's for every caller in the program, and they hand every call on unchanged
// except those about the one file a test has marked. It also defines the global allocation functions, which
// refuse the allocations of one size a test names, so that memory runs out exactly where that test wants.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/library/read_arc_folder.h"
#include "tests/library/child_process.h"
#include "tests/library/open_descriptors.h"
#include "tests/library/outcome_text.h"
#include "tests/library/temporary_folder.h"

namespace {

// How the marked file answers.
struct Script {
  std::string path;  // open() of this exact path
  dev_t device = 0;  // fstat() and read() on a descriptor of this file
  ino_t inode = 0;

  int open_interruptions = 0;          // EINTR answers before open goes through
  int fstat_error = 0;                 // fstat fails with this, when not 0
  std::optional<off_t> reported_size;  // fstat reports this size instead of the real one
  bool interrupt_every_other_read = false;
  std::size_t most_per_read = std::numeric_limits<std::size_t>::max();
  std::optional<std::size_t> fail_reads_after;  // bytes delivered before every further read fails
  int read_error = 0;

  int opens = 0;
  int reads = 0;
  std::size_t delivered = 0;
};

std::optional<Script> marked;

// Allocations of exactly this many bytes fail, when set.
std::optional<std::size_t> refused_allocation_size;

void* allocate(std::size_t size) {
  if (refused_allocation_size == size) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

template <class Function>
Function next_definition(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

int real_fstat(int descriptor, struct stat* status) {
  static const auto real = next_definition<int (*)(int, struct stat*)>("fstat");
  return real(descriptor, status);
}

bool is_marked(int descriptor) {
  if (!marked) return false;
  struct stat status {};
  return real_fstat(descriptor, &status) == 0 && status.st_dev == marked->device &&
         status.st_ino == marked->inode;
}

}  // namespace

// Every form that takes its memory from malloc, so that every form of delete may give it back with free (the
// aligned forms are left to the library, in pairs).
void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, nothrow);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}

extern "C" int open(const char* path, int flags, ...) {
  static const auto real = next_definition<int (*)(const char*, int, ...)>("open");
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list rest;
    va_start(rest, flags);
    mode = static_cast<mode_t>(va_arg(rest, unsigned int));
    va_end(rest);
  }
  if (marked && marked->path == path) {
    ++marked->opens;
    if (marked->open_interruptions > 0) {
      --marked->open_interruptions;
      errno = EINTR;
      return -1;
    }
  }
  return real(path, flags, mode);
}

extern "C" int fstat(int descriptor, struct stat* status) noexcept {
  const int result = real_fstat(descriptor, status);
  if (result != 0 || !is_marked(descriptor)) return result;
  if (marked->fstat_error != 0) {
    errno = marked->fstat_error;
    return -1;
  }
  if (marked->reported_size) status->st_size = *marked->reported_size;
  return 0;
}

extern "C" ssize_t read(int descriptor, void* into, std::size_t room) {
  static const auto real = next_definition<ssize_t (*)(int, void*, std::size_t)>("read");
  if (!is_marked(descriptor)) return real(descriptor, into, room);
  Script& script = *marked;
  ++script.reads;
  if (script.interrupt_every_other_read && script.reads % 2 == 1) {
    errno = EINTR;
    return -1;
  }
  if (script.fail_reads_after && script.delivered >= *script.fail_reads_after) {
    errno = script.read_error;
    return -1;
  }
  const ssize_t count = real(descriptor, into, std::min(room, script.most_per_read));
  if (count > 0) script.delivered += static_cast<std::size_t>(count);
  return count;
}

namespace {

using tavolin::library::read_arc_folder;
using tavolin_test::file_bytes;
using tavolin_test::open_descriptors;
using tavolin_test::outcome_text;
using tavolin_test::TemporaryFolder;

constexpr std::string_view fixtures = TAVOLIN_FIXTURES;
constexpr off_t size_limit = 67'108'864;

// Marks the sidebar file in `folder` for the life of this object.
class Marked {
 public:
  Marked(const std::string& folder, Script script) {
    script.path = folder + "/StorableSidebar.json";
    struct stat status {};
    if (::stat(script.path.c_str(), &status) != 0) {
      throw std::runtime_error("cannot mark " + script.path);
    }
    script.device = status.st_dev;
    script.inode = status.st_ino;
    marked = std::move(script);
  }
  Marked(const Marked&) = delete;
  Marked& operator=(const Marked&) = delete;
  ~Marked() { marked.reset(); }

  const Script& script() const { return *marked; }
};

enum class Content { real_sidebar, sparse_at_limit, sparse_over_limit };

struct Fault {
  const char* name;
  Content content;
  std::function<void(Script&, std::size_t real_size)> script;
  // "same export": the outcome and the bytes of reading the file without any fault.
  std::string expected;
};

void PrintTo(const Fault& row, std::ostream* out) {
  *out << row.name;
}

class FaultTest : public testing::TestWithParam<Fault> {};

TEST_P(FaultTest, GivesItsOutcome) {
  const Fault& row = GetParam();
  const TemporaryFolder temporary;
  switch (row.content) {
    case Content::real_sidebar:
      temporary.write("StorableSidebar.json",
                      file_bytes(std::string(fixtures) + "/arc-home-profiles/StorableSidebar.json"));
      break;
    case Content::sparse_at_limit:
      temporary.sparse("StorableSidebar.json", size_limit);
      break;
    case Content::sparse_over_limit:
      temporary.sparse("StorableSidebar.json", size_limit + 1);
      break;
  }
  const auto unfaulted = read_arc_folder(temporary.path());
  const auto real_size =
      static_cast<std::size_t>(std::filesystem::file_size(temporary / "StorableSidebar.json"));

  Script script;
  row.script(script, real_size);
  // In a child, so that a read that corrupts memory fails this test alone and the folder is still removed.
  const auto outcome = tavolin_test::run_in_child([&] {
    const std::size_t descriptors_before = open_descriptors();
    const Marked mark(temporary.path(), script);
    const auto result = read_arc_folder(temporary.path());
    std::string report = outcome_text(result);
    if (result && unfaulted && !(result.value().file == unfaulted.value().file)) {
      report += " [the export differs from an undisturbed read]";
    }
    if (open_descriptors() != descriptors_before) report += " [the sidebar file was left open]";
    if (mark.script().opens == 0) report += " [the marked file was never opened]";
    return report;
  });
  ASSERT_TRUE(outcome.finished) << "the read did not finish";
  if (row.expected == "same export") {
    ASSERT_TRUE(unfaulted) << outcome_text(unfaulted);
    EXPECT_EQ(outcome.report, outcome_text(unfaulted));
  } else {
    EXPECT_EQ(outcome.report, row.expected);
  }
}

const std::vector<Fault> faults = {
    {"open_interrupted", Content::real_sidebar, [](Script& s, std::size_t) { s.open_interruptions = 3; },
     "same export"},
    {"size_unreadable", Content::real_sidebar, [](Script& s, std::size_t) { s.fstat_error = EIO; },
     "NotReadable: input/output error"},
    {"size_unreadable_for_an_unlisted_reason", Content::real_sidebar,
     [](Script& s, std::size_t) { s.fstat_error = EOVERFLOW; }, "NotReadable: uncategorized error"},
    // The file grew after it was measured: everything up to its end is still read.
    {"reported_size_zero", Content::real_sidebar, [](Script& s, std::size_t) { s.reported_size = 0; },
     "same export"},
    {"reported_size_100", Content::real_sidebar, [](Script& s, std::size_t) { s.reported_size = 100; },
     "same export"},
    {"reported_size_4000", Content::real_sidebar, [](Script& s, std::size_t) { s.reported_size = 4000; },
     "same export"},
    {"reported_size_one_short", Content::real_sidebar,
     [](Script& s, std::size_t size) { s.reported_size = static_cast<off_t>(size) - 1; }, "same export"},
    // The file shrank after it was measured.
    {"reported_size_larger", Content::real_sidebar,
     [](Script& s, std::size_t size) { s.reported_size = static_cast<off_t>(size) + 5000; }, "same export"},
    {"grew_to_exactly_the_limit", Content::sparse_at_limit,
     [](Script& s, std::size_t) { s.reported_size = 10; }, "UnknownForm: not JSON (line 1, column 1)"},
    {"grew_past_the_limit", Content::sparse_over_limit, [](Script& s, std::size_t) { s.reported_size = 10; },
     "UnknownForm: over 64 MB"},
    {"reads_interrupted", Content::real_sidebar,
     [](Script& s, std::size_t) { s.interrupt_every_other_read = true; }, "same export"},
    {"short_reads", Content::real_sidebar, [](Script& s, std::size_t) { s.most_per_read = 1000; },
     "same export"},
    {"short_reads_of_a_grown_file", Content::real_sidebar,
     [](Script& s, std::size_t) {
       s.reported_size = 0;
       s.most_per_read = 700;
     },
     "same export"},
    {"first_read_fails", Content::real_sidebar,
     [](Script& s, std::size_t) {
       s.fail_reads_after = 0;
       s.read_error = EIO;
     },
     "NotReadable: input/output error"},
    {"read_fails_midway", Content::real_sidebar,
     [](Script& s, std::size_t) {
       s.most_per_read = 4096;
       s.fail_reads_after = 8192;
       s.read_error = ETIMEDOUT;
     },
     "NotReadable: timed out"},
    {"read_fails_after_growth", Content::real_sidebar,
     [](Script& s, std::size_t) {
       s.reported_size = 0;
       s.fail_reads_after = 8192;
       s.read_error = ENOMEM;
     },
     "NotReadable: out of memory"},
};

template <class Row>
std::string row_name(const testing::TestParamInfo<Row>& row) {
  return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(FileSystem, FaultTest, testing::ValuesIn(faults), row_name<Fault>);

// The export's writer lets a failed allocation through like every writer of the core; the read names that
// outcome itself. The writer asks for the export's whole size (and its terminating zero) at once.
TEST(RenderFault, ExportThatCannotBeAllocatedIsTheRenderFailure) {
  const TemporaryFolder temporary;
  temporary.write("StorableSidebar.json",
                  file_bytes(std::string(fixtures) + "/arc-home-profiles/StorableSidebar.json"));
  const auto unfaulted = read_arc_folder(temporary.path());
  ASSERT_TRUE(unfaulted) << outcome_text(unfaulted);
  const std::size_t export_allocation = unfaulted.value().file.size() + 1;

  const auto outcome = tavolin_test::run_in_child([&] {
    refused_allocation_size = export_allocation;
    const auto result = read_arc_folder(temporary.path());
    refused_allocation_size.reset();
    return outcome_text(result);
  });
  ASSERT_TRUE(outcome.finished) << "the read did not finish";
  EXPECT_EQ(outcome.report, "UnknownForm: the sidebar file couldn't be written");
}

}  // namespace
