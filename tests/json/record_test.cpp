// Records read from their table of members: what the table implies (repeated, missing and null members,
// members it does not name) and which rule a failed read broke, reported where the reader met it.

#include "core/json/record.h"

#include <gtest/gtest.h>

#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/reader.h"

namespace tavolin::json {
namespace {

// The table's read functions receive only this and the record, so it is how they reach the reader.
// It must refer to the same reader that read_record() is given.
struct Context {
  Reader& reader;
};

// The views depend on the input and the arena, so a Thing must not be used after either is gone.
// The optional name keeps an absent member apart from an empty string.
struct Thing {
  std::string_view id;
  std::string_view kind;
  std::optional<std::string_view> name;
  int tags = 0;
};

// The order of entries matters: the first missing member is reported in this order, and a fault
// names its member by index here. An entry that sets nothing more is optional, takes null as
// absent and may not repeat. With Null::read the null reaches the read function, so string()
// refuses it for kind.
constexpr Field<Context, Thing> thing_fields[] = {
    {.name = "id",
     .read = [](Context& c, Thing& out) { return c.reader.string(out.id); },
     .presence = Presence::required},
    {.name = "name", .read = [](Context& c, Thing& out) { return c.reader.string(out.name.emplace()); }},
    {.name = "kind",
     .read = [](Context& c, Thing& out) { return c.reader.string(out.kind); },
     .presence = Presence::required,
     .null = Null::read},
    {.name = "tag",
     .read =
         [](Context& c, Thing& out) {
           // Counts each tag member, null ones included; with the default null handling, the
           // values 1, null and {} would give 2 instead of 3.
           ++out.tags;
           return c.reader.skip();
         },
     .null = Null::read,
     .repeats = Repeats::later_counts},
};

std::string rule_name(RecordFault::Rule rule) {
  switch (rule) {
    case RecordFault::Rule::none:
      return "none";
    case RecordFault::Rule::repeated:
      return "repeated";
    case RecordFault::Rule::missing:
      return "missing";
    case RecordFault::Rule::value:
      return "value";
  }
  return "?";
}

std::string read_thing(std::string_view input) {
  std::pmr::monotonic_buffer_resource arena;
  Reader reader(input, arena);
  Context context{reader};
  Thing thing;
  RecordFault fault;
  if (read_record(reader, context, thing_fields, thing, &fault) && reader.end()) {
    // The text is copied into a std::string here, before the arena behind the views is destroyed
    // on return.
    return "id " + std::string(thing.id) + ", kind " + std::string(thing.kind) + ", name " +
           std::string(thing.name.value_or("-")) + ", tags " + std::to_string(thing.tags);
  }
  const Failure& failure = reader.failure();
  std::string text = std::string(failure.kind == FailureKind::syntax ? "syntax" : "shape") + " at column " +
                     std::to_string(failure.column) + ", " + rule_name(fault.rule);
  // The index means something only when a rule was broken; a failure outside any member, such as a
  // missing comma, leaves the rule at none.
  if (fault.rule != RecordFault::Rule::none) text += " " + std::string(thing_fields[fault.field].name);
  return text;
}

TEST(Record, WhatTheTableImplies) {
  struct Row {
    const char* name;
    std::string_view input;
    std::string outcome;
  };
  // Columns count from 1. A missing member is known only at the closing brace, so {"kind": "k"}
  // fails at column 13, its last byte. A null that counts as absent still uses up the name, so a
  // later name is a repeat. Names match by exact case and only at the record's own level: Id and
  // the id nested inside x are both skipped.
  const Row rows[] = {
      {"the members it must have", R"({"id": "a", "kind": "k"})", "id a, kind k, name -, tags 0"},
      {"in any order, others skipped whatever they hold",
       R"({"x": [1, {"id": 5}], "kind": "k", "name": "n", "id": "a", "Id": 7})",
       "id a, kind k, name n, tags 0"},
      {"null counts as absent", R"({"id": "a", "kind": "k", "name": null})", "id a, kind k, name -, tags 0"},
      {"a member it must have missing", R"({"kind": "k"})", "shape at column 13, missing id"},
      {"the first missing in the table's order", R"({})", "shape at column 2, missing id"},
      {"a required member null where null counts as absent", R"({"id": null, "kind": "k"})",
       "shape at column 25, missing id"},
      {"a required member null where null is read", R"({"id": "a", "kind": null})",
       "shape at column 21, value kind"},
      {"repeated, at the second name's closing quote", R"({"id": "a", "kind": "k", "id": "b"})",
       "shape at column 29, repeated id"},
      {"repeated after a null", R"({"name": null, "id": "a", "kind": "k", "name": "n"})",
       "shape at column 45, repeated name"},
      {"a member whose later ones count", R"({"tag": 1, "id": "a", "tag": null, "kind": "k", "tag": {}})",
       "id a, kind k, name -, tags 3"},
      {"the wrong kind, at the value's first byte", R"({"id": ["a"], "kind": "k"})",
       "shape at column 8, value id"},
      {"no object", R"(["id", "a"])", "shape at column 1, none"},
      {"no JSON between members", R"({"id": "a" "kind": "k"})", "syntax at column 12, none"},
      {"no JSON in a member's value", R"({"id": "a\x", "kind": "k"})", "syntax at column 11, value id"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(read_thing(row.input), row.outcome);
  }
}

}  // namespace
}  // namespace tavolin::json
