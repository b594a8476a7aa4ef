// A double-click's export: both files saved into Downloads byte for byte as the core makes them, numbered
// beside files already there (which stay untouched), the paths named and the export shown, every refusal said
// with what to do next and its exit status, and the window kept open until Enter whatever happened.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/double_click_export.h"
#include "core/library/bookmarks_from_export.h"
#include "core/library/read_arc_folder.h"
#include "tests/library/temporary_folder.h"

namespace {

using tavolin_test::file_bytes;
using tavolin_test::TemporaryFolder;
using tavolin_test::utf8_path;
using tavolin_test::utf8_text;

// Runs the double-click export against a fake desktop and a temporary folder, then compares what
// was said, what was saved and which file was shown. SetUp reads the small sidebar below through
// the core, so the expected bytes come from the core itself and not from literals. run() writes to
// out_, the fake desktop copies that text at each wait, and said() checks the two against each
// other, so run() has to come before said(). The failure table makes its own folder, stream and
// desktop for each row and borrows only the expected export bytes from the fixture.
constexpr std::string_view sidebar =
    R"({"version": 1, "sidebar": {"containers": [{"spaces": [{"title": "S", "containerIDs": ["pinned", "p"]}],
  "items": [{"id": "p", "childrenIds": ["t"]}, {"id": "t", "data": {"tab": {"savedURL": "https://a.example/"}}}]}]}})";

// Fixed, so that the file names can be written out: these three numbers give "Arc export
// 2026-12-14.json".
const tavolin::CalendarDate today{2026, 12, 14};
constexpr std::string_view press_enter = "\nPress Enter to close this window.\n";

// Answers the export from fields a test can change and records what it was asked to show. It keeps
// a reference to the stream, which must outlive it.
class FakeDesktop final : public tavolin::cli::DoubleClickDesktop {
 public:
  explicit FakeDesktop(const std::ostringstream& out) : out_(out) {}

  std::optional<std::string> arc_folder() override { return arc; }
  std::optional<std::string> downloads_folder() override { return downloads; }
  bool show_in_folder(const std::string& file) override {
    shown.push_back(file);
    return shows;
  }
  // Copies everything said so far: text written after the wait makes the copy differ from the
  // final text, and a second wait adds a second entry.
  void wait_for_enter() override { said_before_waiting.push_back(out_.str()); }

  // Left empty, these two mean that the desktop names no such folder, as two of the failure rows
  // arrange.
  std::optional<std::string> arc;
  std::optional<std::string> downloads;
  bool shows = true;
  std::vector<std::string> shown;
  std::vector<std::string> said_before_waiting;  // the whole text at each wait

 private:
  const std::ostringstream& out_;
};

// A file's path as the tool names it: the platform's own separators.
std::string native(const std::string& path) {
  // u8string() holds char8_t, which does not convert to std::string, so the bytes are copied over;
  // the text stays UTF-8.
  const std::u8string text = utf8_path(path).make_preferred().u8string();
  return std::string(text.begin(), text.end());
}

// Every file below `folder` with its bytes; folders as "<folder>".
std::map<std::string, std::string> contents(const std::string& folder) {
  std::map<std::string, std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(utf8_path(folder))) {
    // Relative and with forward slashes on every platform, so that the keys can be compared with
    // names written in the tests.
    const std::string name = utf8_text(entry.path().lexically_relative(utf8_path(folder)).generic_u8string());
    found[name] = entry.is_directory() ? "<folder>" : file_bytes(utf8_text(entry.path()));
  }
  return found;
}

class DoubleClick : public testing::Test {
 protected:
  void SetUp() override {
    temporary_.folder("arc");
    temporary_.write("arc/StorableSidebar.json", sidebar);
    auto read = tavolin::library::read_arc_folder(temporary_ / "arc");
    // A fatal failure in SetUp keeps the test body from running, so no test compares against empty
    // expected bytes.
    ASSERT_TRUE(read);
    export_ = std::move(read).value().file;
    auto bookmarks = tavolin::library::bookmarks_from_export(export_);
    ASSERT_TRUE(bookmarks);
    bookmarks_ = std::move(bookmarks).value();
    desktop_.arc = temporary_ / "arc";
    desktop_.downloads = temporary_.folder("Downloads");
  }

  int run() { return tavolin::cli::export_on_double_click(desktop_, out_, today); }

  std::string downloaded(std::string_view name) const {
    return native(temporary_ / ("Downloads/" + std::string(name)));
  }

  // The whole text said, which must end in the request to press Enter, said once before the only wait.
  std::string said() const {
    const std::string text = out_.str();
    EXPECT_EQ(desktop_.said_before_waiting, std::vector<std::string>{text})
        << "not one wait, after all was said";
    EXPECT_TRUE(text.ends_with(press_enter)) << text;
    // The checks above do not end the function, so the text may be shorter than the request; min
    // then leaves a length of 0 where the unsigned subtraction would wrap.
    return text.substr(0, text.size() - std::min(text.size(), press_enter.size()));
  }

  TemporaryFolder temporary_;
  std::string export_;
  std::string bookmarks_;
  std::ostringstream out_;
  // Declared after out_, to which it refers, so it is destroyed first.
  FakeDesktop desktop_{out_};
};

TEST_F(DoubleClick, SavesBothFilesIntoDownloadsAndShowsTheExport) {
  EXPECT_EQ(run(), 0);
  const std::string export_file = downloaded("Arc export 2026-12-14.json");
  const std::string bookmarks_file = downloaded("Arc bookmarks 2026-12-14.html");
  // The sidebar's one Space has "p" as its pinned container. The tab "t" inside it is the one
  // pinned tab, and "p" itself is not counted as a folder.
  EXPECT_EQ(said(),
            "Found 1 Arc Space, 1 pinned tab and 0 folders.\n"
            "Saved the export for Tavolin:\n    " +
                export_file +
                "\n"
                "Saved a bookmarks file for other browsers:\n    " +
                bookmarks_file + "\n");
  EXPECT_EQ(contents(temporary_ / "Downloads"),
            (std::map<std::string, std::string>{{"Arc bookmarks 2026-12-14.html", bookmarks_},
                                                {"Arc export 2026-12-14.json", export_}}));
  EXPECT_EQ(desktop_.shown, std::vector<std::string>{export_file});
}

TEST_F(DoubleClick, ATakenNameIsNumberedAndTheFileThereKept) {
  // Numbers start at 2, and each kind of file counts on its own: the export finds the plain name,
  // (2) and (3) taken and gets (4), while the bookmarks get (2). A folder takes up a name just as
  // a file does.
  const std::map<std::string, std::string> taken = {
      {"Arc export 2026-12-14.json", "mine"},
      {"Arc export 2026-12-14 (2).json", "mine too"},
      {"Arc export 2026-12-14 (3).json", "<folder>"},
      {"Arc bookmarks 2026-12-14.html", "my bookmarks"},
  };
  for (const auto& [name, bytes] : taken) {
    if (bytes == "<folder>") {
      temporary_.folder("Downloads/" + name);
    } else {
      temporary_.write("Downloads/" + name, bytes);
    }
  }
  EXPECT_EQ(run(), 0);
  // Starting from what was there makes the comparison fail also when an existing file was altered
  // or an unexpected one added.
  auto expected = taken;
  expected["Arc export 2026-12-14 (4).json"] = export_;
  expected["Arc bookmarks 2026-12-14 (2).html"] = bookmarks_;
  EXPECT_EQ(contents(temporary_ / "Downloads"), expected);
  const std::string export_file = downloaded("Arc export 2026-12-14 (4).json");
  EXPECT_EQ(said(),
            "Found 1 Arc Space, 1 pinned tab and 0 folders.\n"
            "Saved the export for Tavolin:\n    " +
                export_file +
                "\n"
                "Saved a bookmarks file for other browsers:\n    " +
                downloaded("Arc bookmarks 2026-12-14 (2).html") + "\n");
  EXPECT_EQ(desktop_.shown, std::vector<std::string>{export_file});
}

TEST_F(DoubleClick, AFolderThatCannotBeShownIsNoFailure) {
  // Both files are already saved when showing them fails, so the status stays 0 and the text tells
  // where to look.
  desktop_.shows = false;
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(said().ends_with(
      "\nThe folder could not be opened to show them; open your Downloads folder to find them.\n"));
  EXPECT_EQ(contents(temporary_ / "Downloads").size(), 2u);
}

constexpr std::string_view name_the_arc_folder =
    "If Arc is installed, open it once, quit it, then double-click tavolin-core.exe again.\n"
    "If your Arc folder is somewhere else (a copy or a backup), open a Command Prompt in the folder that\n"
    "holds tavolin-core.exe and run\n"
    "    tavolin-core export \"FOLDER\"\n"
    "naming that folder.\n";
constexpr std::string_view name_the_file =
    "To save the export somewhere else, open a Command Prompt in the folder that holds tavolin-core.exe and\n"
    "run\n"
    "    tavolin-core export -o \"FILE\"\n"
    "naming the file to write.\n";
// Expected both when no Arc folder is named and when the named one holds no sidebar; the path is
// fixed text, not the folder that was searched.
const std::string no_arc_data =
    "Arc's sidebar was not found in %LOCALAPPDATA%\\Packages\\TheBrowserCompany.Arc_…\n" +
    std::string(name_the_arc_folder);
const std::string found = "Found 1 Arc Space, 1 pinned tab and 0 folders.\n";

// The core's own words for why it refused the Arc folder.
std::string refusal(const std::string& folder) {
  // Reads the folder again to get the reason, so the rows do not repeat the core's wording.
  auto read = tavolin::library::read_arc_folder(folder);
  // If a folder meant to be refused reads after all, these words appear in the row's expected
  // text.
  if (read) return "it read";
  if (const auto* unreadable = std::get_if<tavolin::boundary::arc_sidebar_error::NotReadable>(&read.error()))
    return unreadable->reason;
  if (const auto* unknown = std::get_if<tavolin::boundary::arc_sidebar_error::UnknownForm>(&read.error()))
    return unknown->detail;
  return "no Arc data";
}

// What goes wrong, how the folders are arranged for it, the exit status and everything said before "Press
// Enter"; `files` are what Downloads holds afterwards.
struct Failure {
  const char* name;
  // Called once a working arrangement is in place, so a row changes only what is to go wrong.
  std::function<void(const TemporaryFolder&, FakeDesktop&)> arrange;
  int status;
  // A function, because the paths in the text are known only once the row's temporary folder
  // exists.
  std::function<std::string(const TemporaryFolder&)> text;
  std::vector<std::string> files;
};

TEST_F(DoubleClick, AFailureIsSaidWithWhatToDoAndWaitsForEnter) {
  const auto downloads = [](const TemporaryFolder& t, std::string_view name) {
    return native(t / ("Downloads/" + std::string(name)));
  };
  // The statuses tell the cases apart: 3 when there is no Arc data, 4 when the sidebar cannot be
  // read, 5 when its form is unknown, and 1 when Arc was read but not everything could be saved.
  const Failure rows[] = {
      {"no Arc folder named",
       [](const TemporaryFolder&, FakeDesktop& d) { d.arc.reset(); },
       3,
       [](const TemporaryFolder&) { return no_arc_data; },
       {}},
      {"no sidebar in the Arc folder",
       [](const TemporaryFolder& t, FakeDesktop& d) { d.arc = t.folder("empty"); },
       3,
       [](const TemporaryFolder&) { return no_arc_data; },
       {}},
      {"a folder in the sidebar's place",
       [](const TemporaryFolder& t, FakeDesktop& d) {
         d.arc = t.folder("odd");
         t.folder("odd/StorableSidebar.json");
       },
       4,
       [](const TemporaryFolder& t) {
         return "Arc's sidebar could not be read (" + refusal(t / "odd") +
                "). Nothing was saved.\nIf Arc is open, quit it, then double-click tavolin-core.exe again.\n";
       },
       {}},
      {"a sidebar that is not JSON",
       [](const TemporaryFolder& t, FakeDesktop& d) {
         d.arc = t.folder("broken");
         // The text stops inside the array: the file can be read but does not parse, hence 5 and
         // not 4.
         t.write("broken/StorableSidebar.json", R"({"version": 1, "sidebar": [)");
       },
       5,
       [](const TemporaryFolder& t) {
         return "Arc's sidebar is in a form this tavolin-core does not know (" + refusal(t / "broken") +
                "). Nothing was saved.\nArc may have changed how it keeps the sidebar: look for a newer "
                "tavolin-core, and if there is none,\nplease report this, with the text above.\n";
       },
       {}},
      {"no Downloads folder named",
       [](const TemporaryFolder&, FakeDesktop& d) { d.downloads.reset(); },
       1,
       [](const TemporaryFolder&) {
         return found + "Windows names no Downloads folder for you, so nothing was saved.\n" +
                std::string(name_the_file);
       },
       {}},
      {"the Downloads folder missing",
       [](const TemporaryFolder& t, FakeDesktop& d) { d.downloads = t / "Downloads/missing"; },
       1,
       [](const TemporaryFolder& t) {
         // The / binds tighter than +, so the path is built before the texts are joined. It is
         // expected as it comes, without native().
         return found + "Your Downloads folder " + t / "Downloads/missing" +
                " does not exist, so nothing was saved.\n" + std::string(name_the_file);
       },
       {}},
      {"every bookmarks name taken",
       [](const TemporaryFolder& t, FakeDesktop&) {
         // The plain name and the numbers 2 to 100 make a hundred taken names. The export's own
         // names are free, so it is saved and stays although the bookmarks fail and the status is
         // 1.
         t.write("Downloads/Arc bookmarks 2026-12-14.html", "");
         for (int n = 2; n <= 100; ++n)
           t.write("Downloads/Arc bookmarks 2026-12-14 (" + std::to_string(n) + ").html", "");
       },
       1,
       [downloads](const TemporaryFolder& t) {
         return found + "Saved the export for Tavolin:\n    " + downloads(t, "Arc export 2026-12-14.json") +
                "\nCould not save " + t / "Downloads" +
                " (every name from \"Arc bookmarks 2026-12-14.html\" to \"Arc bookmarks 2026-12-14 "
                "(100).html\" "
                "is taken).\n" +
                std::string(name_the_file);
       },
       {"Arc export 2026-12-14.json"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TemporaryFolder temporary;
    temporary.folder("arc");
    temporary.write("arc/StorableSidebar.json", sidebar);
    std::ostringstream out;
    FakeDesktop desktop(out);
    desktop.arc = temporary / "arc";
    desktop.downloads = temporary.folder("Downloads");
    row.arrange(temporary, desktop);
    // Taken after arrange, so that the files a row puts into Downloads count as already there.
    const auto before = contents(temporary / "Downloads");

    EXPECT_EQ(tavolin::cli::export_on_double_click(desktop, out, today), row.status);
    const std::string text = out.str();
    EXPECT_EQ(desktop.said_before_waiting, std::vector<std::string>{text});
    EXPECT_EQ(text, row.text(temporary) + std::string(press_enter));
    // Holds for the last row too: the export was saved there, yet the folder is not shown.
    EXPECT_TRUE(desktop.shown.empty());
    auto after = contents(temporary / "Downloads");
    for (const auto& file : row.files) {
      // For a missing file, [] adds an empty entry, so this check fails without throwing; the
      // erase then leaves only what should have been there before.
      EXPECT_EQ(after[file], export_) << file;
      after.erase(file);
    }
    EXPECT_EQ(after, before) << "Downloads changed beyond the files named";
  }
}

}  // namespace
