// The import against the plain second import over simdjson's tree (fuzz/reference_import.h), repeatably: on
// every seed of the import fuzzer, the saved regressions and the real Arc files, and on a few thousand seeded
// mutations that mostly keep the documents JSON while changing what refers to what.

#include "fuzz/reference_import.h"

#include "core/import/parse.h"
#include "tests/differential/mutator.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tavolin_fuzz {
namespace {

std::string contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(ReferenceImport, AgreesOnEverySeedAndRegression) {
  const std::filesystem::path source(TAVOLIN_SOURCE_DIR);
  std::vector<std::filesystem::path> paths;
  for (const char* folder : {"fuzz/corpus/parse", "fuzz/regressions"}) {
    for (const auto& entry : std::filesystem::directory_iterator(source / folder))
      paths.push_back(entry.path());
  }
  ASSERT_GE(paths.size(), 20u) << "the import's seed corpus is missing";
  simdjson::dom::parser parser;
  std::size_t converted = 0;
  for (const auto& path : paths) {
    SCOPED_TRACE(path.filename().string());
    const std::string bytes = contents(path);
    const ReferenceVerdict expected = reference_import(bytes, parser);
    converted += expected.kind == ReferenceVerdict::Kind::converted ? 1 : 0;
    EXPECT_EQ(import_disagreement(tavolin::import::arc::parse(bytes), expected), std::nullopt);
  }
  EXPECT_GE(converted, 8u);
}

TEST(ReferenceImport, ConvertsTheRealArcFiles) {
  simdjson::dom::parser parser;
  for (const char* name : {"arc-home-profiles", "arc-multi-profile"}) {
    SCOPED_TRACE(name);
    const std::string bytes = contents(std::filesystem::path(TAVOLIN_SOURCE_DIR) / "tests/fixtures/real" /
                                       name / "StorableSidebar.json");
    const ReferenceVerdict expected = reference_import(bytes, parser);
    ASSERT_EQ(expected.kind, ReferenceVerdict::Kind::converted);
    EXPECT_GT(expected.pinned_tabs + expected.favorites, 0u);
    EXPECT_EQ(import_disagreement(tavolin::import::arc::parse(bytes), expected), std::nullopt);
  }
}

TEST(ReferenceImport, AgreesOnMutatedSeeds) {
  // The real Arc files are left out of the mutation: at 160 KB each they would make the test slow.
  Mutator mutator(fuzz_seeds("parse", 16 * 1024));
  simdjson::dom::parser parser;
  std::size_t converted = 0;
  std::size_t refused = 0;
  constexpr std::size_t documents = 4000;
  for (std::size_t i = 0; i < documents; ++i) {
    const std::string text = mutator.next_structured();
    const ReferenceVerdict expected = reference_import(text, parser);
    const auto disagreement = import_disagreement(tavolin::import::arc::parse(text), expected);
    ASSERT_EQ(disagreement, std::nullopt) << "mutant " << i << ":\n" << text;
    if (expected.kind == ReferenceVerdict::Kind::converted) ++converted;
    if (expected.kind == ReferenceVerdict::Kind::refused || expected.kind == ReferenceVerdict::Kind::shape) {
      ++refused;
    }
  }
  // Mutants the reference cannot judge would compare nothing: each verdict must be well represented.
  EXPECT_GE(converted, documents / 10);
  EXPECT_GE(refused, documents / 10);
}

}  // namespace
}  // namespace tavolin_fuzz
