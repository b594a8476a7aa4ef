// The two views of Arc's document: which shapes the records accept, where a misfit is reported, what a null
// or an unknown member means, and how the head read, the version gate and the root read rank their failures.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/import/arc_document.h"
#include "core/import/arc_error.h"
#include "core/import/parse.h"
#include "tests/import/refusal_rows.h"
#include "tests/support/arc_views_alone.h"

namespace tavolin::import::arc {
namespace {

using test_support::check_all;
using test_support::nested_arrays;
using test_support::outcome;
using test_support::read_head;
using test_support::read_root;

// Joins the imported outcome() for document texts as an overload for a view that was already read.
// Success becomes the word "accepted" and a failure becomes its message, so one string comparison
// in a table covers both cases.
template <class View>
std::string outcome(const tavolin::Result<View, json::Failure>& read) {
  return read ? "accepted" : shape_error(read.error()).text;
}

// A version-1 document with one container whose members are `body`, which starts on line 2.
std::string one_container(std::string_view body) {
  return "{\"version\": 1, \"sidebar\": {\"containers\": [{\n" + std::string(body) + "\n}]}}";
}

// The element written in `items`, which starts at column 11 of line 3.
std::string items_holding(std::string_view element) {
  // `"items": [` takes ten characters, which puts the element at column 11. The empty `spaces`
  // list is there so that the container has both lists and the element is the one thing under
  // test.
  return one_container("\"spaces\": [],\n\"items\": [" + std::string(element) + "]");
}

// The element written in `spaces`, which starts at column 12 of line 3.
std::string spaces_holding(std::string_view element) {
  // The mirror of items_holding: `"spaces": [` is one character longer, so the element starts at
  // column 12, and `items` is the list left empty.
  return one_container("\"items\": [],\n\"spaces\": [" + std::string(element) + "]");
}

TEST(ArcDocumentShape, ItemsThatAreNeitherIdNorItem) {
  // The columns show where a misfit is placed. A wrong type is reported at the start of its value:
  // the 5 in `{"id": 5}` is at column 18. A missing id is known only at the object's closing
  // brace, so `{"id": null}`, where null counts as absent, gives column 22. A repeated member is
  // reported at the closing quote of its second name, column 26 for the second `id`, even if the
  // first value was null. A syntax fault inside a misfit value wins over the misfit.
  check_all({
      {"a number", items_holding("5"), "unexpected shape (line 3, column 11)"},
      {"null", items_holding("null"), "unexpected shape (line 3, column 11)"},
      {"a boolean", items_holding("true"), "unexpected shape (line 3, column 11)"},
      {"an array of an id", items_holding(R"(["a"])"), "unexpected shape (line 3, column 11)"},
      {"an empty object", items_holding("{}"), "unexpected shape (line 3, column 12)"},
      {"no id, closing brace after nested ones", items_holding(R"({"title": "t", "data": {"list": {}}})"),
       "unexpected shape (line 3, column 46)"},
      {"id null", items_holding(R"({"id": null})"), "unexpected shape (line 3, column 22)"},
      {"id a number", items_holding(R"({"id": 5})"), "unexpected shape (line 3, column 18)"},
      {"title a number", items_holding(R"({"id": "a", "title": 5})"), "unexpected shape (line 3, column 32)"},
      {"title an object with bad UTF-8", items_holding("{\"id\": \"a\", \"title\": {\"k\": \"\xff\"}}"),
       "unexpected shape (line 3, column 32)"},
      {"title an array with a trailing comma", items_holding(R"({"id": "a", "title": [1,]})"),
       "not JSON (line 3, column 35)"},
      {"id twice", items_holding(R"({"id": "a", "id": "b"})"), "unexpected shape (line 3, column 26)"},
      {"title twice, first null", items_holding(R"({"id": "a", "title": null, "title": "t"})"),
       "unexpected shape (line 3, column 44)"},
      {"a child id a number", items_holding(R"({"id": "a", "childrenIds": ["b", 5]})"),
       "unexpected shape (line 3, column 44)"},
      {"children a string", items_holding(R"({"id": "a", "childrenIds": "b"})"),
       "unexpected shape (line 3, column 38)"},
      {"data an array", items_holding(R"({"id": "a", "data": []})"), "unexpected shape (line 3, column 31)"},
      {"tab a string", items_holding(R"({"id": "a", "data": {"tab": "x"}})"),
       "unexpected shape (line 3, column 39)"},
      {"address a number", items_holding(R"({"id": "a", "data": {"tab": {"savedURL": 1}}})"),
       "unexpected shape (line 3, column 52)"},
      {"list twice", items_holding(R"({"id": "a", "data": {"list": 1, "list": 2}})"),
       "unexpected shape (line 3, column 48)"},
      {"page title twice",
       items_holding(R"({"id": "a", "data": {"tab": {"savedTitle": "x", "savedTitle": "y"}}})"),
       "unexpected shape (line 3, column 70)"},
      {"an id that is not UTF-8", items_holding("\"\xff\""), "not JSON (line 3, column 12)"},
  });
}

// newContainerIDs was skipped before the import read it, so whatever it holds, the document is accepted or
// refused, at the same place, exactly as when it is a member the import skips (a name of the same length).
TEST(ArcDocumentShape, NewContainerIdsFailOnlyWhereSkippingThemFails) {
  struct ValueRow {
    const char* name;
    std::string value;  // of newContainerIDs, starting at column 32 of line 3
    const char* expected;
  };
  // The rows fall into two groups. Wrong types, bad UTF-8 and lone surrogate escapes are accepted,
  // because skipping a value doesn't look at them. Broken syntax is refused at its own position:
  // in `[{"pinned": {}}, "p",]` the list opens at column 32, so the bracket after the stray comma
  // is at column 53.
  const ValueRow rows[] = {
      {"a number", "5", "accepted"},
      {"a text", R"("pinned")", "accepted"},
      {"an object", R"({"pinned": "p"})", "accepted"},
      {"marker then a number", R"([{"pinned": {}}, 5])", "accepted"},
      {"marker then an id with a lone surrogate escape", R"([{"pinned": {}}, "\udc00"])", "accepted"},
      {"marker then an id not UTF-8", "[{\"pinned\": {}}, \"\xff\"]", "accepted"},
      {"a marker name not UTF-8", "[{\"\xff\": {}}, \"p\"]", "accepted"},
      {"a marker holding a lone surrogate escape", R"([{"pinned": "\ud800"}, "p"])", "accepted"},
      {"a trailing comma after the id", R"([{"pinned": {}}, "p",])", "not JSON (line 3, column 53)"},
      {"a trailing comma in the marker", R"([{"pinned": {},}, "p"])", "not JSON (line 3, column 47)"},
      {"a control byte in the id", "[{\"pinned\": {}}, \"p\x01\"]", "not JSON (line 3, column 51)"},
      {"a bad escape in the id", R"([{"pinned": {}}, "p\x"])", "not JSON (line 3, column 52)"},
      {"ids not separated", R"([{"pinned": {}} "p"])", "not JSON (line 3, column 48)"},
  };
  for (const ValueRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The same expectation is checked under both names. They have equal length, so the value
    // starts at the same column and the message, position included, must match exactly.
    EXPECT_EQ(outcome(spaces_holding(R"({"newContainerIDs": )" + row.value + "}")), row.expected);
    EXPECT_EQ(outcome(spaces_holding(R"({"newContainerIDz": )" + row.value + "}")), row.expected);
  }
}

TEST(ArcDocumentShape, SpacesThatDoNotFit) {
  // `containerIDs` is strict where `newContainerIDs` is lenient: a number among its ids is a
  // misfit at the number itself, column 40. `profile` takes a value of any type, but the value
  // must still be well formed, so a trailing comma or a lone surrogate inside it is refused as not
  // JSON.
  check_all({
      {"a number", spaces_holding("5"), "unexpected shape (line 3, column 12)"},
      {"title a number", spaces_holding(R"({"title": 5})"), "unexpected shape (line 3, column 22)"},
      {"a container id a number", spaces_holding(R"({"containerIDs": ["pinned", 5]})"),
       "unexpected shape (line 3, column 40)"},
      {"custom info an array", spaces_holding(R"({"customInfo": []})"),
       "unexpected shape (line 3, column 27)"},
      {"icon twice", spaces_holding(R"({"customInfo": {"iconType": 1, "iconType": 2}})"),
       "unexpected shape (line 3, column 52)"},
      {"profile twice", spaces_holding(R"({"profile": 1, "profile": 2})"),
       "unexpected shape (line 3, column 35)"},
      {"profile with a trailing comma", spaces_holding(R"({"profile": {"default": true,}})"),
       "not JSON (line 3, column 41)"},
      {"profile holding a lone surrogate", spaces_holding(R"({"profile": "\ud800"})"),
       "not JSON (line 3, column 31)"},
  });
}

TEST(ArcDocumentShape, ContainersAndSidebarThatDoNotFit) {
  // The first rows are written on one line because they test levels above the container, so their
  // positions count from the start of the document. The others go through one_container and count
  // from the start of their own line. The last row shows that a null second occurrence still
  // counts as a repeat: the name `topAppsContainerIDs` with its quotes takes 21 characters, hence
  // column 21.
  check_all({
      {"sidebar a string", R"({"version": 1, "sidebar": "x"})", "unexpected shape (line 1, column 27)"},
      {"containers an object", R"({"version": 1, "sidebar": {"containers": {}}})",
       "unexpected shape (line 1, column 42)"},
      {"a container a string", R"({"version": 1, "sidebar": {"containers": ["c"]}})",
       "unexpected shape (line 1, column 43)"},
      {"sidebar twice", R"({"version": 1, "sidebar": {}, "sidebar": {}})",
       "unexpected shape (line 1, column 39)"},
      {"containers twice", R"({"version": 1, "sidebar": {"containers": [], "containers": []}})",
       "unexpected shape (line 1, column 57)"},
      {"spaces an object", one_container("\"spaces\": {},\n\"items\": []"),
       "unexpected shape (line 2, column 11)"},
      {"items a string", one_container("\"spaces\": [],\n\"items\": \"a\""),
       "unexpected shape (line 3, column 10)"},
      {"spaces twice", one_container("\"spaces\": [],\n\"spaces\": []"),
       "unexpected shape (line 3, column 8)"},
      {"favourites twice, second null",
       one_container("\"topAppsContainerIDs\": [],\n\"topAppsContainerIDs\": null"),
       "unexpected shape (line 3, column 21)"},
  });
}

// One bad element among thousands is found, on its own line.
TEST(ArcDocumentShape, OneItemWithoutIdAmongThousands) {
  std::string document = "{\"version\": 1, \"sidebar\": {\"containers\": [{\n\"spaces\": [],\n\"items\": [\n";
  for (int i = 0; i < 5000; ++i) {
    if (i == 2500) {
      // An object without an id is reported at its closing brace, and `{"title": "t"}` is 14
      // characters long, hence column 14.
      document += "{\"title\": \"t\"},\n";
    } else {
      document += R"({"id": "i)" + std::to_string(i) +
                  R"(", "data": {"tab": {"savedURL": "https://example.com/"}}},)";
      // Odd indexes also get a bare id, on the same line as their record. Each pass must add
      // exactly one line break, otherwise the expected line number no longer follows from the
      // index.
      document += i % 2 == 0 ? "\n" : " \"plain id\",\n";
    }
  }
  // A last element without a comma closes the list; the elements above all end in one, and a
  // trailing comma would be a syntax fault reported in place of the missing id.
  document += "\"last\"]}]}}";
  EXPECT_EQ(outcome(document), "unexpected shape (line 2504, column 14)");
}

// A small outline of the converted sidebar: spaces with what they pin, then how many entries were skipped.
std::string outline(const std::vector<file::Item>& items) {
  std::string out = "[";
  for (const file::Item& item : items) {
    // The opening bracket is already in the text, so a length above 1 means an entry came before
    // and a separator is due.
    if (out.size() > 1) out += ", ";
    if (const auto* tab = std::get_if<file::Tab>(&item.kind)) {
      out += "tab " + tab->title + " " + tab->url;
    } else {
      // An item that is not a tab must be a folder: std::get throws if the variant holds anything
      // else, which would fail the test instead of printing a wrong outline.
      const auto& folder = std::get<file::Folder>(item.kind);
      out += "folder " + folder.title.value_or("-") + " " + outline(folder.items);
    }
  }
  return out + "]";
}

std::string outline(std::string_view bytes) {
  const auto parsed = parse(bytes);
  // A refused document yields its error text in place of an outline, so a row can expect "no
  // sidebar container" in the same column as a converted sidebar.
  if (!parsed) return parsed.error().text;
  std::string out;
  for (const file::Space& space : parsed.value().file.spaces) {
    // The fields are name, emoji, then the pinned list, with "-" for an absent name or emoji. A
    // space with neither that pins nothing is `space - - []; `.
    out += "space " + space.name.value_or("-") + " " + space.emoji.value_or("-") + " " +
           outline(space.pinned) + "; ";
  }
  return out + "skipped " + std::to_string(parsed.value().skipped);
}

// One space pinning the container "p", which lists "a"; the members of the space and the items (which must
// include "a") are added as given.
std::string pinning_a(std::string_view space_members, std::string_view items) {
  // Both arguments are pasted in as raw JSON. `space_members` follows `containerIDs`, so it must
  // be empty or start with a comma; `items` ends the list, so it must not end with one.
  return R"({"version": 1, "sidebar": {"containers": [{"spaces": [{"containerIDs": ["pinned", "p"])" +
         std::string(space_members) + R"(}], "items": [{"id": "p", "childrenIds": ["a"]}, )" +
         std::string(items) + "]}]}}";
}

std::string item_a(std::string_view data) {
  // `data` is inserted unquoted, so passing "null" makes the member a JSON null and not a text.
  return R"({"id": "a", "title": "A", "data": )" + std::string(data) + "}";
}

TEST(ArcDocumentShape, NullMeansAbsent) {
  const std::string tab = R"({"tab": {"savedURL": "https://a.example/"}})";
  // The result when the null member makes no difference. Rows that expect it set one optional
  // member to null and must convert as if that member had not been written.
  const std::string one_tab = "space - - [tab A https://a.example/]; skipped 0";
  struct OutlineRow {
    const char* name;
    std::string document;
    std::string expected;
  };
  // Null is the one value that means absent. A null `list` leaves the item without a kind, so it
  // is skipped and counted, while `false`, `0` and `{}` all make a folder. Titles show the
  // fallback: with a null item title the tab takes its saved page title, and with a null page
  // title it keeps the item's "A". A container whose `spaces` is null is passed over in favour of
  // the next one.
  const OutlineRow rows[] = {
      {"sidebar null", R"({"version": 1, "sidebar": null})", "no sidebar container"},
      {"containers null", R"({"version": 1, "sidebar": {"containers": null}})", "no sidebar container"},
      {"spaces null passes the container over",
       R"({"version": 1, "sidebar": {"containers": [{"spaces": null, "items": []}, )"
       R"({"spaces": [{"title": "S"}], "items": []}]}})",
       "space S - []; skipped 0"},
      {"space title null", pinning_a(R"(, "title": null)", item_a(tab)), one_tab},
      {"space custom info null", pinning_a(R"(, "customInfo": null)", item_a(tab)), one_tab},
      {"icon null", pinning_a(R"(, "customInfo": {"iconType": null})", item_a(tab)), one_tab},
      {"space container ids null",
       R"({"version": 1, "sidebar": {"containers": [{"spaces": [{"containerIDs": null}], )"
       R"("items": []}]}})",
       "space - - []; skipped 0"},
      {"item title null",
       pinning_a("", R"({"id": "a", "title": null, "data": {"tab": )"
                     R"({"savedURL": "https://a.example/", "savedTitle": "Page"}}})"),
       "space - - [tab Page https://a.example/]; skipped 0"},
      {"page title null",
       pinning_a("", item_a(R"({"tab": {"savedURL": "https://a.example/", "savedTitle": null}})")), one_tab},
      {"children null", pinning_a("", R"({"id": "a", "childrenIds": null, "data": {"list": {}}})"),
       "space - - [folder - []]; skipped 0"},
      {"data null", pinning_a("", item_a("null")), "space - - []; skipped 1"},
      {"tab null beside a list", pinning_a("", item_a(R"({"tab": null, "list": {}})")),
       "space - - [folder A []]; skipped 0"},
      {"address null", pinning_a("", item_a(R"({"tab": {"savedURL": null}})")), "space - - []; skipped 1"},
      {"list null", pinning_a("", item_a(R"({"list": null})")), "space - - []; skipped 1"},
      {"list an empty object", pinning_a("", item_a(R"({"list": {}})")),
       "space - - [folder A []]; skipped 0"},
      {"list false", pinning_a("", item_a(R"({"list": false})")), "space - - [folder A []]; skipped 0"},
      {"list zero", pinning_a("", item_a(R"({"list": 0})")), "space - - [folder A []]; skipped 0"},
      {"split view null", pinning_a("", item_a(R"({"splitView": null})")), "space - - []; skipped 1"},
  };
  for (const OutlineRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(outline(row.document), row.expected);
  }
}

// Bare ids among the items are accepted and play no part.
TEST(ArcDocumentShape, PlainStringsAmongItemsAreIgnored) {
  const std::string document =
      R"({"version": 1, "sidebar": {"containers": [{"spaces": ["p", {"containerIDs": ["pinned", "p"]}, "t"], )"
      R"("items": ["p", {"id": "p", "childrenIds": ["t"]}, "t", )"
      R"({"id": "t", "title": "T", "data": {"tab": {"savedURL": "https://t.example/"}}}, "x"]}]}})";
  // The ids "p" and "t" each appear as a bare string before their record, so a bare id must not
  // take the record's place. "skipped 0" shows that the bare ids, "x" with no record included, are
  // not counted as skipped entries.
  EXPECT_EQ(outline(document), "space - - [tab T https://t.example/]; skipped 0");
}

// Unknown members, whatever they hold, change nothing: the same sidebar with and without them converts alike.
TEST(ArcDocumentShape, UnknownMembersChangeNothing) {
  struct Noise {
    // Each field is text put at the start of one object, ahead of the members the import knows. A
    // field that isn't empty must therefore end with a comma, since a real member always follows
    // it.
    std::string top, sidebar, container, space, custom_info, item, data, tab;
  };
  // Builds the same sidebar around whatever noise it is given: "p" pins folder "f", which holds
  // "b", and then tab "a", while "fav" holds the favourite "c". The noise comes first in each
  // object, so it is read before the members that matter.
  const auto document = [](const Noise& n) {
    return "{" + n.top + R"("version": 1, "sidebar": {)" + n.sidebar + R"("containers": [{)" + n.container +
           R"("spaces": [{)" + n.space + R"("title": "W", "containerIDs": ["pinned", "p"], "customInfo": {)" +
           n.custom_info + R"("iconType": {"emoji_v2": "🌲"}}, "profile": {"default": true}}], )" +
           R"("items": [{"id": "p", "childrenIds": ["f", "a"]}, )" + R"({)" + n.item +
           R"("id": "f", "title": "F", "childrenIds": ["b"], "data": {)" + n.data + R"("list": {}}}, )" +
           R"({"id": "a", "title": "A", "data": {"tab": {)" + n.tab +
           R"("savedURL": "https://a.example/"}}}, )" +
           R"({"id": "b", "data": {"tab": {"savedURL": "http://b.example/", "savedTitle": "B"}}}, )" +
           R"({"id": "fav", "childrenIds": ["c"]}, {"id": "c", "data": {"tab": {"savedURL": "https://c.example/"}}}], )" +
           R"("topAppsContainerIDs": [{"default": true}, "fav"]}]}})";
  };
  const Noise quiet;
  // The noise is chosen to be mistaken for real members: known names in another case or with an
  // extra character, and known names inside skipped objects, such as a second `version` and
  // `sidebar`. Other values would be refused if they were read, such as 1e400, bad UTF-8, a lone
  // surrogate and repeated names. `newContainerIDs` is a name the import does read, given here
  // with a value it can't use. The 125 nested arrays sit inside two objects, close to the depth at
  // which reading fails.
  const Noise loud{
      "\"sidebarSyncState\": {\"version\": 99, \"sidebar\": 5, \"deep\": " + nested_arrays(125) + "}, " +
          "\"firebaseSyncState\": [1e400, \"\xff\", \"\\ud800\", {\"a\": 1, \"a\": 2}], ",
      R"("syncState": {"containers": "elsewhere"}, "Containers": 7, )",
      R"("global": {}, "Items": 5, "spaces_": null, "items ": [5], )",
      R"("id": 5, "Title": 7, "newContainerIDs": [1, 2], "containerids": {}, )",
      R"("iconColor": {"a": 1, "a": 2}, "IconType": "x", )",
      R"("createdAt": 6.5e8, "parentID": null, "isUnread": false, "ID": 3, )",
      R"("arcDocument": {"x": []}, "List": null, "Tab": 1, "split_view": true, )",
      R"("savedMuteStatus": "allowAudio", "timeLastActiveAt": 1.7e9, "referrerID": [[[["x"]]]], "savedurl": 1, )",
  };
  const auto plain = parse(document(quiet));
  const auto noisy = parse(document(loud));
  ASSERT_TRUE(plain) << plain.error().text;
  ASSERT_TRUE(noisy) << noisy.error().text;
  // Pins the quiet document to a written-out result, so the comparisons below can't pass merely
  // because both documents were converted wrongly in the same way.
  EXPECT_EQ(outline(document(quiet)),
            "space W 🌲 [folder F [tab B http://b.example/], tab A https://a.example/]; skipped 0");
  EXPECT_EQ(plain.value().favorites, 1U);
  EXPECT_EQ(noisy.value().file, plain.value().file);
  EXPECT_EQ(noisy.value().spaces, plain.value().spaces);
  EXPECT_EQ(noisy.value().pinned_tabs, plain.value().pinned_tabs);
  EXPECT_EQ(noisy.value().folders, plain.value().folders);
  EXPECT_EQ(noisy.value().favorites, plain.value().favorites);
  EXPECT_EQ(noisy.value().skipped, plain.value().skipped);
}

// The root view's records as read: records in place kept in order with the bare ids beside them checked and
// dropped, flags for `list` and `splitView` set by presence, and strings left in the document unless they had
// to be unescaped.
TEST(ArcDocumentRoot, RecordsInPlaceKeepTheirOrderAndBareIdsAreDropped) {
  const std::string bytes =
      R"({"version": 9, "sidebar": {"containers": [{"spaces": ["s1", {"title": "A"}, "s2", {}], "items": []}]}})";
  // The records may point into both the document text and this arena, so both are declared before
  // the result and outlive it.
  std::pmr::monotonic_buffer_resource arena;
  const auto root = read_root(bytes, arena);
  ASSERT_TRUE(root) << outcome(root);
  // value() throws when a level is absent, so a missing sidebar, container or list fails the test
  // instead of being read as empty. The document says version 9 and is still accepted here,
  // because the root read alone doesn't apply the version gate.
  const auto& spaces = root.value().sidebar.value().container.value().spaces.value();
  // Four elements were written and two are records; "s1" and "s2" are dropped without leaving
  // gaps, so the index of a space counts records alone.
  ASSERT_EQ(spaces.size(), 2U);
  EXPECT_EQ(spaces[0].title, "A");
  EXPECT_TRUE(spaces[1].title.empty());
}

// A space keeps only what the conversion uses, worked out while it is read.
TEST(ArcDocumentRoot, SpacesKeepThePinnedIdTheEmojiAndTheProfileNumber) {
  struct SpaceRow {
    const char* name;
    const char* space;
    // No pinned container and a pinned container with an empty id are different results, hence the
    // optional: `["pinned", ""]` must give an empty text and not nullopt.
    std::optional<std::string_view> pinned;
    std::string_view emoji;
  };
  // `containerIDs` is read as pairs of label and id. In `["x", "pinned", "y", "z"]` the word
  // "pinned" sits in an id position and selects nothing, and with two pinned labels the first one,
  // "p1", wins. In `newContainerIDs` the label is an object with a `pinned` member, and an id that
  // can't be decoded counts as none. When both lists are present `containerIDs` wins, even if it
  // is written second. For the emoji, `emoji_v2` comes before `emoji` unless it is empty or not a
  // text.
  const SpaceRow rows[] = {
      {"no members", R"({})", std::nullopt, ""},
      {"first pinned label", R"({"containerIDs": ["unpinned", "u", "pinned", "p1", "pinned", "p2"]})", "p1",
       ""},
      {"a pinned id is not a label", R"({"containerIDs": ["x", "pinned", "y", "z"]})", std::nullopt, ""},
      {"a last label without its id", R"({"containerIDs": ["a", "b", "pinned"]})", std::nullopt, ""},
      {"an empty pinned id", R"({"containerIDs": ["pinned", ""]})", "", ""},
      {"containerIDs null", R"({"containerIDs": null})", std::nullopt, ""},
      {"marked pinned", R"({"newContainerIDs": [{"unpinned": {}}, "u", {"pinned": {}}, "p"]})", "p", ""},
      {"marked pinned id escaped", R"({"newContainerIDs": [{"pinned": {}}, "p\u0031\/"]})", "p1/", ""},
      {"marker name escaped", R"({"newContainerIDs": [{"pin\u006eed": {}}, "p"]})", "p", ""},
      {"marked pinned id empty", R"({"newContainerIDs": [{"pinned": {}}, ""]})", "", ""},
      {"marked pinned id with a lone surrogate escape", R"({"newContainerIDs": [{"pinned": {}}, "\ud800"]})",
       std::nullopt, ""},
      {"marked pinned id not UTF-8", "{\"newContainerIDs\": [{\"pinned\": {}}, \"p\xff\"]}", std::nullopt,
       ""},
      {"containerIDs first", R"({"newContainerIDs": [{"pinned": {}}, "n"], "containerIDs": ["pinned", "c"]})",
       "c", ""},
      {"emoji_v2 first", R"({"customInfo": {"iconType": {"emoji": "a", "emoji_v2": "b"}}})", std::nullopt,
       "b"},
      {"empty emoji_v2 falls back", R"({"customInfo": {"iconType": {"emoji_v2": "", "emoji": "a"}}})",
       std::nullopt, "a"},
      {"emoji not a text", R"({"customInfo": {"iconType": {"emoji_v2": 1, "emoji": ["a"]}}})", std::nullopt,
       ""},
      {"iconType not an object", R"({"customInfo": {"iconType": "a"}})", std::nullopt, ""},
      {"customInfo null", R"({"customInfo": null})", std::nullopt, ""},
  };
  for (const SpaceRow& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string bytes =
        std::string(R"({"sidebar": {"containers": [{"spaces": [)") + row.space + R"(], "items": []}]}})";
    std::pmr::monotonic_buffer_resource arena;
    const auto root = read_root(bytes, arena);
    ASSERT_TRUE(root) << outcome(root);
    // The reference points into `root`, which lives until the end of this pass of the loop; at()
    // throws if the space was dropped.
    const ArcSpace& space = root.value().sidebar.value().container.value().spaces.value().at(0);
    EXPECT_EQ(space.pinned_container, row.pinned);
    EXPECT_EQ(space.emoji, row.emoji);
  }

  // Profiles are numbered in the order of the kept container's spaces; a container read before it and not
  // kept numbers none of them.
  const std::string bytes = R"({"sidebar": {"containers": [{"spaces": [{"profile": "x"}]},
      {"spaces": [{"profile": "b"}, {}, {"profile": {"default": {}}}, {"profile": "a"}, {"profile": "b"}],
       "items": []}]}})";
  std::pmr::monotonic_buffer_resource arena;
  const auto root = read_root(bytes, arena);
  ASSERT_TRUE(root) << outcome(root);
  std::vector<std::uint32_t> numbers;
  for (const ArcSpace& space : root.value().sidebar.value().container.value().spaces.value()) {
    numbers.push_back(space.profile);
  }
  // The value "b" comes first and gets 1, "a" gets 2, and the second "b" reuses 1. A space without
  // a profile and one with the default profile both get 0. If the "x" of the container without
  // `items` had taken a number, "b" would start at 2.
  EXPECT_EQ(numbers, (std::vector<std::uint32_t>{1, 0, 0, 2, 1}));
}

// Only the first container with both lists is kept; the ones before and after it are still read and checked.
TEST(ArcDocumentRoot, OnlyTheContainerTheImportReadsIsKept) {
  struct KeptRow {
    const char* name;
    std::string containers;
    std::string outcome;  // the kept container's first space title, "none", or the failure
  };
  // The last two rows put a fault in a container that is not kept. It still refuses the whole
  // document, at its own place: the number used as a title is at column 107. Reading therefore
  // can't stop once a container with both lists has been found.
  const KeptRow rows[] = {
      {"first of two",
       R"([{"spaces": [{"title": "A"}], "items": []}, {"spaces": [{"title": "B"}], "items": []}])", "A"},
      {"after one without items",
       R"([{"spaces": [{"title": "A"}]}, {"spaces": [{"title": "B"}], "items": []}])", "B"},
      {"none with both", R"([{"spaces": []}, {"items": []}, {}])", "none"},
      {"a fault after the kept one",
       R"([{"spaces": [{"title": "A"}], "items": []}, {"items": [{"title": 1}]}])",
       "unexpected shape (line 1, column 107)"},
      {"a bare id after the kept one that is not UTF-8",
       "[{\"spaces\": [{\"title\": \"A\"}], \"items\": []}, {\"items\": [\"\xff\"]}]",
       "not JSON (line 1, column 98)"},
  };
  for (const KeptRow& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string bytes = R"({"version": 1, "sidebar": {"containers": )" + row.containers + "}}";
    std::pmr::monotonic_buffer_resource arena;
    const auto root = read_root(bytes, arena);
    // Three outcomes share one expected text, told apart by how far the read gets: a failure gives
    // its message, a sound document without a usable container gives "none", and otherwise the
    // title of the first space is compared below.
    if (!root) {
      EXPECT_EQ(shape_error(root.error()).text, row.outcome);
      continue;
    }
    const auto& container = root.value().sidebar.value().container;
    if (!container) {
      EXPECT_EQ("none", row.outcome);
      continue;
    }
    // Guards the index on the next line; with an empty list, reading element 0 would be undefined
    // behaviour.
    ASSERT_FALSE(container->spaces.value().empty());
    EXPECT_EQ(container->spaces.value()[0].title, row.outcome);
  }
}

TEST(ArcDocumentRoot, PresenceFlags) {
  struct FlagRow {
    const char* name;
    const char* data;
    bool list;
    bool split_view;
  };
  // The flags record presence, not truth: `false`, `0`, an empty text and an empty object all set
  // them, and null leaves them unset. A null deeper inside the value, as in `{"x": null}`, doesn't
  // matter. The last row checks that the two flags are independent of each other.
  const FlagRow rows[] = {
      {"neither", R"({})", false, false},
      {"list null", R"({"list": null})", false, false},
      {"list false", R"({"list": false})", true, false},
      {"list empty object", R"({"list": {}})", true, false},
      {"list empty string", R"({"list": ""})", true, false},
      {"list an array", R"({"list": [1, 2]})", true, false},
      {"split view null", R"({"splitView": null})", false, false},
      {"split view false", R"({"splitView": false})", false, true},
      {"both", R"({"list": 0, "splitView": {"x": null}})", true, true},
  };
  for (const FlagRow& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string bytes = R"({"sidebar": {"containers": [{"spaces": [], "items": [{"id": "a", "data": )" +
                              std::string(row.data) + "}]}]}}";
    std::pmr::monotonic_buffer_resource arena;
    const auto root = read_root(bytes, arena);
    ASSERT_TRUE(root) << outcome(root);
    const auto& item = root.value().sidebar->container->items->at(0);
    // `data` is a pointer, so the test must stop here if it is null; the two checks below
    // dereference it.
    ASSERT_NE(item.data, nullptr);
    EXPECT_EQ(item.data->list, row.list);
    EXPECT_EQ(item.data->split_view, row.split_view);
  }
}

// Ids and id lists are views into the document unless they had to be unescaped; an item's texts stay as
// written (checked) until the walk uses them.
TEST(ArcDocumentRoot, PlainStringsAreViewsIntoTheDocument) {
  // The raw string keeps the backslashes, so the reader sees real JSON escapes in the title and in
  // the second child id. The other texts have none, which lets the test compare the two treatments
  // in one item.
  const std::string bytes =
      R"({"sidebar": {"containers": [{"spaces": [], "items": [{"id": "plain", "title": "T\u00e9", "childrenIds": ["c1", "c\/2"], )"
      R"("data": {"tab": {"savedURL": "https://a.example/", "savedTitle": "Page"}}}]}]}})";
  std::pmr::monotonic_buffer_resource arena;
  const auto root = read_root(bytes, arena);
  ASSERT_TRUE(root) << outcome(root);
  const auto& item = root.value().sidebar->container->items->at(0);
  const auto inside = [&](std::string_view part) {
    // std::less_equal gives pointers a consistent order even when they belong to different
    // buffers, where the built-in <= gives no dependable answer. That matters because a text that
    // was copied out would point outside `bytes`.
    const std::less_equal<const char*> not_after;
    return not_after(bytes.data(), part.data()) &&
           not_after(part.data() + part.size(), bytes.data() + bytes.size());
  };
  EXPECT_EQ(item.id, "plain");
  EXPECT_TRUE(inside(item.id));
  ASSERT_TRUE(item.title.has_value());
  // The title is kept as written, seven characters with the escape intact, and a flag says that it
  // needs decoding. Decoding on demand turns the escape into the two UTF-8 bytes C3 A9.
  EXPECT_EQ(item.title->written, R"(T\u00e9)");
  EXPECT_TRUE(item.title->escaped);
  EXPECT_EQ(json::unescaped(*item.title), "T\xC3\xA9");
  ASSERT_TRUE(item.children_ids.has_value());
  ASSERT_EQ(item.children_ids->size(), 2U);
  EXPECT_EQ((*item.children_ids)[0], "c1");
  EXPECT_TRUE(inside((*item.children_ids)[0]));
  // An id is decoded while it is read, so `c\/2` is already "c/2" here. The decoded text doesn't
  // occur in the document, so there is no inside() check for it.
  EXPECT_EQ((*item.children_ids)[1], "c/2");
  ASSERT_NE(item.data, nullptr);
  const ArcTab& tab = item.data->tab.value();
  // The second member is the escaped flag: false means that the written text is already the final
  // text.
  EXPECT_EQ(tab.saved_url, (json::CheckedString{"https://a.example/", false}));
  EXPECT_TRUE(inside(tab.saved_url->written));
  EXPECT_EQ(tab.saved_title, (json::CheckedString{"Page", false}));
  EXPECT_TRUE(inside(tab.saved_title->written));
}

// The failure reported is the head read's, then the version gate's, then the root read's (each view's
// ranking: Outcome in arc_document.cpp); the one-pass read of both views gives each view the outcome it has
// read alone.
TEST(ArcDocumentViews, FailuresRankHeadThenGateThenRoot) {
  struct ViewRow {
    const char* name;
    std::string document;
    // Three expectations per document: what the head view reports, what the root view reports, and
    // what the whole import reports after ranking them.
    std::string head;
    std::string root;
    std::string parsed;
  };
  // In the first row the root view stops at the misfit sidebar, column 13, while the head view
  // finds the stray comma at column 38, and the import reports the head's. With version 2 and a
  // misfit sidebar the head is sound, so the gate's "version 2" hides the root's column 42. Within
  // one view the earlier fault in the text wins, whichever kind it is: the two rows that swap bad
  // UTF-8 and a shape fault show both orders.
  const ViewRow rows[] = {
      {"shape fault in the sidebar, syntax fault later in a skipped member",
       R"({"sidebar": 5, "version": 1, "x": [1,]})", "not JSON (line 1, column 38)",
       "unexpected shape (line 1, column 13)", "not JSON (line 1, column 38)"},
      {"version 2 with a misfit sidebar", R"({"version": 2, "sidebar": {"containers": 5}})", "accepted",
       "unexpected shape (line 1, column 42)", "version 2"},
      {"version 2 with bad UTF-8 kept only by the root",
       "{\"version\": 2, \"sidebar\": {\"containers\": [{\"spaces\": [\"\xff\"]}]}}", "accepted",
       "not JSON (line 1, column 56)", "version 2"},
      {"no version and a misfit sidebar", R"({"sidebar": {"containers": 5}})", "accepted",
       "unexpected shape (line 1, column 28)", "no version"},
      {"string version and a broken sidebar", R"({"sidebar": [], "version": "1"})", "accepted",
       "unexpected shape (line 1, column 13)", "version isn't a number"},
      {"root: shape first, bad UTF-8 after",
       "{\"version\": 1, \"sidebar\": {\"containers\": [{\"spaces\": 5, \"items\": [\"\xff\"]}]}}",
       "accepted", "unexpected shape (line 1, column 54)", "unexpected shape (line 1, column 54)"},
      {"root: bad UTF-8 first, shape after",
       "{\"version\": 1, \"sidebar\": {\"containers\": [{\"items\": [\"\xff\"], \"spaces\": 5}]}}",
       "accepted", "not JSON (line 1, column 55)", "not JSON (line 1, column 55)"},
      {"version twice, sound sidebar", R"({"version": 1, "version": 1, "sidebar": {}})",
       "unexpected shape (line 1, column 24)", "accepted", "unexpected shape (line 1, column 24)"},
      {"sidebar twice under version 1", R"({"version": 1, "sidebar": {}, "sidebar": {}})", "accepted",
       "unexpected shape (line 1, column 39)", "unexpected shape (line 1, column 39)"},
      {"version kept only by the head", "{\"sidebar\": {}, \"version\": \"\xff\"}",
       "not JSON (line 1, column 29)", "accepted", "not JSON (line 1, column 29)"},
      {"version too large, kept only by the head", R"({"version": 1e400, "sidebar": {"containers": []}})",
       "not JSON (line 1, column 17)", "accepted", "not JSON (line 1, column 17)"},
      {"too deep where both skip", R"({"x": )" + nested_arrays(127) + R"(, "version": 1})",
       "not JSON (line 1, column 133)", "not JSON (line 1, column 133)", "not JSON (line 1, column 133)"},
      {"text after the document", R"({"version": 1, "sidebar": {"containers": []}} [])",
       "not JSON (line 1, column 47)", "not JSON (line 1, column 47)", "not JSON (line 1, column 47)"},
      {"both sound", R"({"version": 1, "sidebar": {"containers": []}})", "accepted", "accepted",
       "no sidebar container"},
      // One pass: past a fault of one view the reading goes on, for the other view and for the syntax.
      {"root: bad UTF-8, then version repeated after the sidebar",
       "{\"version\": 1, \"sidebar\": {\"containers\": [{\"items\": [\"\xff\"]}]}, \"version\": 1}",
       "unexpected shape (line 1, column 71)", "not JSON (line 1, column 55)",
       "unexpected shape (line 1, column 71)"},
      {"root: a lone surrogate escape before an escaped quote, a syntax fault later",
       R"({"version": 1, "sidebar": {"containers": [{"items": ["\ud800\"]"], "spaces": 5}]}, "x": [1,]})",
       "not JSON (line 1, column 92)", "not JSON (line 1, column 62)", "not JSON (line 1, column 92)"},
      {"root: a number too large, a shape fault after",
       R"({"version": 1, "sidebar": {"containers": [{"topAppsContainerIDs": [1e400], "spaces": 5}]}})",
       "accepted", "not JSON (line 1, column 72)", "not JSON (line 1, column 72)"},
      {"version: bad UTF-8 after a root fault", "{\"sidebar\": 5, \"version\": \"\xff\"}",
       "not JSON (line 1, column 28)", "unexpected shape (line 1, column 13)",
       "not JSON (line 1, column 28)"},
      {"version repeated, the second one bad UTF-8",
       "{\"version\": 1, \"version\": \"\xff\", \"sidebar\": {}}", "unexpected shape (line 1, column 24)",
       "accepted", "unexpected shape (line 1, column 24)"},
  };
  for (const ViewRow& row : rows) {
    SCOPED_TRACE(row.name);
    // All three reads share one arena. It releases nothing until it is destroyed, so a later read
    // can't invalidate the records of an earlier one.
    std::pmr::monotonic_buffer_resource arena;
    const auto head = read_head(row.document, arena);
    const auto root = read_root(row.document, arena);
    const auto both = read_document(row.document, arena);
    EXPECT_EQ(outcome(head), row.head);
    EXPECT_EQ(outcome(root), row.root);
    // The combined read is held to the same expectations as the separate ones. A fault seen by one
    // view must neither hide a later fault from the other nor leak into its result.
    EXPECT_EQ(outcome(both.head), row.head);
    EXPECT_EQ(outcome(both.root), row.root);
    // Given the text itself, outcome() covers the whole import, so this is where the version gate
    // and the ranking of the two views are checked.
    EXPECT_EQ(outcome(row.document), row.parsed);
  }
}

}  // namespace
}  // namespace tavolin::import::arc
