// The command-line face of the two browser services, run as the built tavolin-core program: the exact lines
// on standard output, the exit code, and the refusal of malformed tab lines by their line number.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
  int exit_code = -1;  // -1: the program did not end normally
  std::string out;
  std::string err;
};

// Runs tavolin-core with `arguments`, feeding it `input` on standard input. Standard output and standard
// error are drained together so that neither can fill its pipe and stall the program.
Outcome run_core(const std::vector<std::string>& arguments, std::string_view input) {
  // A program that refuses its arguments ends without reading its input; writing to it must not end the test.
  ::signal(SIGPIPE, SIG_IGN);
  int to_child[2];
  int from_out[2];
  int from_err[2];
  if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_out, O_CLOEXEC) != 0 ||
      ::pipe2(from_err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return {};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, from_err[1], 2);

  std::string program = TAVOLIN_CORE_EXE;
  std::vector<std::string> owned = {program};
  owned.insert(owned.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : owned) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(to_child[0]);
  ::close(from_out[1]);
  ::close(from_err[1]);
  if (spawned != 0) {
    ::close(to_child[1]);
    ::close(from_out[0]);
    ::close(from_err[0]);
    ADD_FAILURE() << "could not start " << program;
    return {};
  }

  // The inputs here are far below a pipe's capacity, so writing all of it first cannot stall.
  std::size_t written = 0;
  while (written < input.size()) {
    const ssize_t count = ::write(to_child[1], input.data() + written, input.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;  // the program may end without reading its input
    written += static_cast<std::size_t>(count);
  }
  ::close(to_child[1]);

  Outcome outcome;
  pollfd watched[2] = {{from_out[0], POLLIN, 0}, {from_err[0], POLLIN, 0}};
  std::string* sinks[2] = {&outcome.out, &outcome.err};
  int open_streams = 2;
  char buffer[4096];
  while (open_streams > 0) {
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (watched[i].fd < 0 || watched[i].revents == 0) continue;
      const ssize_t count = ::read(watched[i].fd, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        ::close(watched[i].fd);
        watched[i].fd = -1;
        --open_streams;
        continue;
      }
      sinks[i]->append(buffer, static_cast<std::size_t>(count));
    }
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  return outcome;
}

struct Row {
  std::string name;  // letters, digits and "_" only: it names the test case
  std::vector<std::string> arguments;
  std::string input;
  int exit_code;
  std::string out;
  std::string err_start;  // what the one line on standard error starts with; empty: standard error is empty
};

void PrintTo(const Row& row, std::ostream* stream) {
  *stream << row.name;
}

void check(const Row& row) {
  const Outcome outcome = run_core(row.arguments, row.input);
  EXPECT_EQ(outcome.exit_code, row.exit_code);
  EXPECT_EQ(outcome.out, row.out);
  if (row.err_start.empty()) {
    EXPECT_EQ(outcome.err, "");
  } else {
    EXPECT_TRUE(outcome.err.starts_with(row.err_start)) << "standard error: " << outcome.err;
    // Whatever reason follows the line number, it is one line.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << "standard error: " << outcome.err;
  }
}

std::vector<Row> resolve_rows() {
  return {
      {"host_name", {"resolve-address", "example.com"}, "", 0, "load https://example.com\n", ""},
      {"trimmed_scheme_case_kept", {"resolve-address", "  HTTP://X  "}, "", 0, "load HTTP://X\n", ""},
      {"local_with_port", {"resolve-address", "LocalHost:3000"}, "", 0, "load http://LocalHost:3000\n", ""},
      {"non_ascii_host",
       {"resolve-address", "bücher.example/ä"},
       "",
       0,
       "load https://bücher.example/ä\n",
       ""},
      {"single_word", {"resolve-address", "intranet"}, "", 0, "notAnAddress\n", ""},
      {"empty_text", {"resolve-address", ""}, "", 0, "notAnAddress\n", ""},
      {"text_with_space", {"resolve-address", "example.com/a b"}, "", 0, "notAnAddress\n", ""},
      // The core takes UTF-8 texts; the program refuses to hand on anything else.
      {"text_with_a_byte_that_is_not_utf8",
       {"resolve-address", "http://\xff"},
       "",
       2,
       "",
       "tavolin-core: the text is not UTF-8\n"},
      {"text_with_a_truncated_sequence",
       {"resolve-address",
        "b\xC3\xBC"
        "cher.example/\xC3"},
       "",
       2,
       "",
       "tavolin-core: the text is not UTF-8\n"},
      {"text_with_an_encoded_surrogate",
       {"resolve-address", "a.example/\xED\xA0\x80"},
       "",
       2,
       "",
       "tavolin-core: the text is not UTF-8\n"},
  };
}

class CoreCliResolveAddress : public testing::TestWithParam<Row> {};
TEST_P(CoreCliResolveAddress, PrintsOneLine) {
  check(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Rows, CoreCliResolveAddress, testing::ValuesIn(resolve_rows()),
                         [](const testing::TestParamInfo<Row>& row) { return row.param.name; });

const std::string abc = "10 100 5\n20 100 1\n30 100 5\n";

std::vector<Row> select_rows() {
  const std::vector<std::string> budget_0 = {"select-tabs-to-rest", "--budget", "0"};
  const std::vector<std::string> budget_150 = {"select-tabs-to-rest", "--budget", "150"};
  return {
      {"chosen_ids_in_order", budget_150, abc, 0, "20\n10\n", ""},
      {"tabs_already_fit", {"select-tabs-to-rest", "--budget", "300"}, abc, 0, "", ""},
      {"no_tabs", budget_0, "", 0, "", ""},
      {"blank_lines_ignored", budget_150, "\n10 100 5\n\n\n20 100 1\n30 100 5\n\n", 0, "20\n10\n", ""},
      {"last_line_without_line_feed", budget_150, "10 100 5\n20 100 1\n30 100 5", 0, "20\n10\n", ""},
      // The largest values are read whole, and the total of both tabs saturates to one above the budget.
      {"largest_values",
       {"select-tabs-to-rest", "--budget", "18446744073709551614"},
       "18446744073709551615 18446744073709551615 18446744073709551615\n7 1 0\n",
       0,
       "7\n",
       ""},
      {"zero_memory_tab_left_out", budget_0, "1 0 0\n2 5 1\n", 0, "2\n", ""},

      {"line_with_two_fields", budget_150, "10 100 5\n20 100 1\n30 100\n", 2, "", "tavolin-core: line 3: "},
      {"line_not_utf8", budget_150,
       "10 100 5\n20 1\xff"
       "0 1\n30 100 5\n",
       2, "", "tavolin-core: line 2: not UTF-8\n"},
      {"line_with_an_overlong_space", budget_150, "10 100 5\xC0\xA0\n", 2, "",
       "tavolin-core: line 1: not UTF-8\n"},
      {"line_with_four_fields", budget_150, "10 100 5\n20 100 1\n30 100 5 1\n", 2, "",
       "tavolin-core: line 3: "},
      {"line_with_letter", budget_150, "10 100 5\n20 100 1\n30 1x0 5\n", 2, "", "tavolin-core: line 3: "},
      {"line_with_negative_number", budget_150, "10 100 5\n20 100 1\n30 100 -5\n", 2, "",
       "tavolin-core: line 3: "},
      {"line_with_number_of_2_to_the_64", budget_150, "10 100 5\n20 100 1\n18446744073709551616 100 5\n", 2,
       "", "tavolin-core: line 3: "},
      {"blank_lines_count_in_line_number", budget_150, "\n10 100 5\n\nx 100 5\n", 2, "",
       "tavolin-core: line 4: "},
      {"first_of_two_malformed_lines", budget_150, "10 100 5\n20 100\nx\n", 2, "", "tavolin-core: line 2: "},
  };
}

class CoreCliSelectTabsToRest : public testing::TestWithParam<Row> {};
TEST_P(CoreCliSelectTabsToRest, IdsOrRefusal) {
  check(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Rows, CoreCliSelectTabsToRest, testing::ValuesIn(select_rows()),
                         [](const testing::TestParamInfo<Row>& row) { return row.param.name; });

struct UsageRow {
  std::string name;  // letters, digits and "_" only: it names the test case
  std::vector<std::string> arguments;
};

void PrintTo(const UsageRow& row, std::ostream* stream) {
  *stream << row.name;
}

std::vector<UsageRow> usage_rows() {
  return {
      {"resolve_address_without_text", {"resolve-address"}},
      {"resolve_address_with_two_texts", {"resolve-address", "a.example", "b.example"}},
      {"budget_missing", {"select-tabs-to-rest"}},
      {"budget_value_missing", {"select-tabs-to-rest", "--budget"}},
      {"budget_not_a_number", {"select-tabs-to-rest", "--budget", "abc"}},
      {"budget_with_trailing_letter", {"select-tabs-to-rest", "--budget", "150x"}},
      {"budget_negative", {"select-tabs-to-rest", "--budget", "-1"}},
      {"budget_empty", {"select-tabs-to-rest", "--budget", ""}},
      {"budget_of_2_to_the_64", {"select-tabs-to-rest", "--budget", "18446744073709551616"}},
      {"budget_option_misspelt", {"select-tabs-to-rest", "--budgets", "150"}},
  };
}

// Bad usage ends with exit code 2 and the usage text, before any tab is read.
class CoreCliUsage : public testing::TestWithParam<UsageRow> {};
TEST_P(CoreCliUsage, RefusedWithExitCode2) {
  const Outcome outcome = run_core(GetParam().arguments, abc);
  EXPECT_EQ(outcome.exit_code, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(outcome.err.starts_with("usage: ")) << "standard error: " << outcome.err;
}
INSTANTIATE_TEST_SUITE_P(Rows, CoreCliUsage, testing::ValuesIn(usage_rows()),
                         [](const testing::TestParamInfo<UsageRow>& row) { return row.param.name; });

}  // namespace
