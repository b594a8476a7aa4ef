#pragma once
// A temporary folder holding a small Arc folder ("arc", one space with one pinned tab) and an empty "out"
// folder to save into, with the export the library makes of it: what the save tests run export -o against.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/library/read_arc_folder.h"
#include "tests/library/temporary_folder.h"

namespace tavolin_test {

inline constexpr std::string_view one_tab_arc_sidebar =
    R"({"version": 1, "sidebar": {"containers": [{"spaces": [{"title": "S", "containerIDs": ["pinned", "p"]}],
  "items": [{"id": "p", "childrenIds": ["t"]}, {"id": "t", "data": {"tab": {"savedURL": "https://a.example/"}}}]}]}})";

class OneTabArcFolder : public testing::Test {
 public:
  std::string out(std::string_view name) const { return temporary_ / ("out/" + std::string(name)); }

 protected:
  void SetUp() override {
    temporary_.folder("arc");
    temporary_.write("arc/StorableSidebar.json", one_tab_arc_sidebar);
    temporary_.folder("out");
    auto result = tavolin::library::read_arc_folder(temporary_ / "arc");
    ASSERT_TRUE(result);
    export_ = std::move(result).value().file;
  }

  TemporaryFolder temporary_;
  std::string export_;
};

}  // namespace tavolin_test
