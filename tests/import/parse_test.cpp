// The conversion from Arc's sidebar to the export model: which container and section are read, how references
// are followed, what becomes a tab or a folder, how favourites are grouped and profiles numbered, and what
// every count says. Each row is a small Arc document and the whole result it must convert to.

#include "core/import/parse.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/import/to_json.h"
#include "tests/import/outline.h"
#include "tests/import/sidebar_document.h"

namespace tavolin::import::test_support {
namespace {

// Runs small Arc documents through arc::parse and compares the whole result. Each table function
// returns rows, and INSTANTIATE_TEST_SUITE_P feeds them to one of two fixtures: Converts compares
// the outline text and the counts, Refuses compares the error text. The documents are put together
// by the helpers of sidebar_document.h, and the four addresses here tell the tabs apart in the
// outlines. The last two tests carry on through to_json and compare the written bytes.
constexpr std::string_view a_url = "https://a.example/";
constexpr std::string_view b_url = "https://b.example/";
constexpr std::string_view c_url = "https://c.example/";
constexpr std::string_view d_url = "https://d.example/";

struct Conversion {
  const char* name;
  std::string document;
  std::string outline;
  // A count that a row doesn't name is zero and is compared all the same, so a row without
  // .skipped also states that nothing was skipped.
  Counts counts;

  // GoogleTest prints a failing parameter with this operator, so a failure shows the row's name.
  friend std::ostream& operator<<(std::ostream& os, const Conversion& row) { return os << row.name; }
};

std::string row_name(const ::testing::TestParamInfo<Conversion>& info) {
  return info.param.name;
}

// One fixture serves all the conversion tables. The prefix given at each instantiation keeps equal
// row names apart: both the marker table and the favourites table have a row called "null".
class Converts : public ::testing::TestWithParam<Conversion> {};

TEST_P(Converts, ToThisOutlineWithTheseCounts) {
  const Conversion& row = GetParam();
  const auto parsed = arc::parse(row.document);
  ASSERT_TRUE(parsed.ok()) << parsed.error().text;
  // The outline shows what was kept and where, but not what was dropped; the counts below cover
  // that. Both are EXPECT, so a failing row reports the two together.
  EXPECT_EQ(outline(parsed.value().file), row.outline);
  EXPECT_EQ(counts_of(parsed.value()), row.counts);
}

// The container taken is the first that has both spaces and items, even when both are empty. Those
// before it are passed over without being judged: in the second row a container without items has
// an object as its topAppsContainerIDs, which would be refused in the chosen one, and the document
// still converts.
std::vector<Conversion> container_choice() {
  // Texts among the spaces are ignored and not counted as skipped. A text among the items is no
  // item either, so in the last row the reference to "t" finds nothing and counts as one skip.
  return {
      {"third_of_three_containers",
       document_with_containers(R"([{}, {"spaces": []}, {"spaces": [], "items": []}])"),
       "",
       {}},
      {"first_with_spaces_and_items",
       document_with_containers(
           R"([{"items": []}, {"spaces": [{"title": "Second"}], "topAppsContainerIDs": {}},)"
           R"( {"spaces": [{"title": "Third"}], "items": []}, {"spaces": [{"title": "Fourth"}], "items": []}])"),
       R"(space 0 name "Third" [])",
       {.spaces = 1}},
      {"spaces_mixing_ids_and_records",
       sidebar(R"("s1", {"title": "A"}, "s2", {"title": "B"})", ""),
       R"(space 0 name "A" []; space 0 name "B" [])",
       {.spaces = 2}},
      {"bare_id_in_items_is_no_item",
       sidebar(pinning("p"), join({container("p", {"t"}), quoted("t")})),
       "space 0 []",
       {.spaces = 1, .skipped = 1}},
  };
}
INSTANTIATE_TEST_SUITE_P(ContainerChoice, Converts, ::testing::ValuesIn(container_choice()), row_name);

// An empty or null title gives no name at all: an empty name would show in the outline as name "".
// The emoji is emoji_v2 if that is a non-empty text, otherwise emoji under the same condition,
// otherwise absent. Values that can't be used here add nothing to the skipped count.
std::vector<Conversion> space_fields() {
  // Takes the icon type as raw JSON, so that a row can also put a plain text where an object is
  // expected.
  const auto with_icon = [](std::string_view icon_type) {
    return sidebar(R"({"customInfo": {"iconType": )" + std::string(icon_type) + "}}", "");
  };
  return {
      {"name", sidebar(R"({"title": "Work"})", ""), R"(space 0 name "Work" [])", {.spaces = 1}},
      {"empty_name", sidebar(R"({"title": ""})", ""), "space 0 []", {.spaces = 1}},
      {"null_name", sidebar(R"({"title": null})", ""), "space 0 []", {.spaces = 1}},
      {"emoji_v2_before_emoji",
       with_icon(R"({"emoji": "🙂", "emoji_v2": "🏡"})"),
       R"(space 0 emoji "🏡" [])",
       {.spaces = 1}},
      {"emoji_when_emoji_v2_empty",
       with_icon(R"({"emoji_v2": "", "emoji": "🙂"})"),
       R"(space 0 emoji "🙂" [])",
       {.spaces = 1}},
      {"emoji_when_emoji_v2_not_text",
       with_icon(R"({"emoji_v2": 127969, "emoji": "🙂"})"),
       R"(space 0 emoji "🙂" [])",
       {.spaces = 1}},
      {"numeric_emoji_only", with_icon(R"({"emoji": 127969})"), "space 0 []", {.spaces = 1}},
      {"empty_emoji_only", with_icon(R"({"emoji": ""})"), "space 0 []", {.spaces = 1}},
      {"named_icon", with_icon(R"({"icon": "planet"})"), "space 0 []", {.spaces = 1}},
      {"icon_type_a_text", with_icon(R"("🙂")"), "space 0 []", {.spaces = 1}},
      {"custom_info_without_icon", sidebar(R"({"customInfo": {}})", ""), "space 0 []", {.spaces = 1}},
      {"name_and_emoji",
       sidebar(R"({"title": "Home", "customInfo": {"iconType": {"emoji_v2": "🏡"}}})", ""),
       R"(space 0 name "Home" emoji "🏡" [])",
       {.spaces = 1}},
  };
}
INSTANTIATE_TEST_SUITE_P(SpaceFields, Converts, ::testing::ValuesIn(space_fields()), row_name);

// Every candidate container is present and holds one tab, so the outline shows which one was taken.
std::vector<Conversion> pinned_section() {
  // A wrong choice shows by its address: p leads to a, u to b, q to c. The container whose id is
  // "pinned" leads to d, which would appear if the label itself were taken for an id.
  const std::string items =
      join({container("p", {"t"}), container("u", {"w"}), container("q", {"y"}), container("pinned", {"z"}),
            tab("t", a_url), tab("w", b_url), tab("y", c_url), tab("z", d_url)});
  const auto space_with = [&](std::string_view container_ids) {
    return sidebar(R"({"containerIDs": )" + std::string(container_ids) + "}", items);
  };
  const std::string a_only = R"(space 0 [tab "" https://a.example/])";
  // The list is read in steps of two, label then id. ["x", "pinned", "pinned", "p"] gives the
  // pairs x/pinned and pinned/p, hence container p; a search for the first "pinned" and its
  // neighbour would land on the container called "pinned". A label left over at the end names no
  // section, and that isn't counted as skipped.
  return {
      {"no_container_ids", sidebar("{}", items), "space 0 []", {.spaces = 1}},
      {"only_another_label", space_with(R"(["unpinned", "u"])"), "space 0 []", {.spaces = 1}},
      {"pinned_label_alone", space_with(R"(["pinned"])"), "space 0 []", {.spaces = 1}},
      {"pinned_label_without_partner",
       space_with(R"(["unpinned", "u", "pinned"])"),
       "space 0 []",
       {.spaces = 1}},
      {"pairs_do_not_overlap",
       space_with(R"(["x", "pinned", "pinned", "p"])"),
       a_only,
       {.spaces = 1, .pinned_tabs = 1}},
      {"unpinned_before_pinned",
       space_with(R"(["unpinned", "u", "pinned", "p"])"),
       a_only,
       {.spaces = 1, .pinned_tabs = 1}},
      {"first_pinned_pair_wins",
       space_with(R"(["pinned", "p", "pinned", "q"])"),
       a_only,
       {.spaces = 1, .pinned_tabs = 1}},
      {"label_is_case_sensitive", space_with(R"(["Pinned", "p"])"), "space 0 []", {.spaces = 1}},
  };
}
INSTANTIATE_TEST_SUITE_P(PinnedSection, Converts, ::testing::ValuesIn(pinned_section()), row_name);

// Arc on Windows names a space's sections only in newContainerIDs: a marker object, then the section's
// container id. It is read only when containerIDs names no pinned section; shapes it does not expect name
// nothing. The candidate containers are those of the table above.
std::vector<Conversion> pinned_section_from_markers() {
  // The same four containers as above, again with one called "pinned", so that a marker's label
  // taken for an id would show up as address d.
  const std::string items =
      join({container("p", {"t"}), container("u", {"w"}), container("q", {"y"}), container("pinned", {"z"}),
            tab("t", a_url), tab("w", b_url), tab("y", c_url), tab("z", d_url)});
  // Takes whole members rather than one value, so that a row can give both lists, in either order,
  // or the same one twice.
  const auto space_with = [&](std::string_view members) {
    return sidebar("{" + std::string(members) + "}", items);
  };
  const auto marked = [&](std::string_view new_container_ids) {
    return space_with(R"("newContainerIDs": )" + std::string(new_container_ids));
  };
  const std::string a_only = R"(space 0 [tab "" https://a.example/])";
  const std::string c_only = R"(space 0 [tab "" https://c.example/])";
  // A marker is an object with a member called exactly "pinned", whatever its value and whatever
  // stands beside it. The first such marker decides: in [{"pinned": {}}, 5, {"pinned": {}}, "q"]
  // it is followed by a number, so no section is named and q isn't tried. Naming nothing counts no
  // skip, while naming a container that doesn't exist counts one. That difference also settles
  // which list wins: containerIDs with ["pinned", "nowhere"] does name a section, so
  // newContainerIDs isn't consulted, though the space ends up empty.
  return {
      {"as_arc_on_windows_writes_it",
       marked(R"([{"pinned": {}}, "p", {"unpinned": {"_0": {"shared": {}}}}, "u"])"),
       a_only,
       {.spaces = 1, .pinned_tabs = 1}},
      {"unpinned_marker_first",
       marked(R"([{"unpinned": {}}, "u", {"pinned": {}}, "p"])"),
       a_only,
       {.spaces = 1, .pinned_tabs = 1}},
      {"markers_of_other_kinds_only",
       marked(R"([{"unpinned": {}}, "u", {"topApps": {}}, "q"])"),
       "space 0 []",
       {.spaces = 1}},
      {"marker_label_is_case_sensitive", marked(R"([{"Pinned": {}}, "p"])"), "space 0 []", {.spaces = 1}},
      {"marker_without_a_following_id",
       marked(R"([{"unpinned": {}}, "u", {"pinned": {}}])"),
       "space 0 []",
       {.spaces = 1}},
      {"marker_followed_by_a_marker",
       marked(R"([{"pinned": {}}, {"unpinned": {}}, "u"])"),
       "space 0 []",
       {.spaces = 1}},
      {"first_marker_without_id_decides",
       marked(R"([{"pinned": {}}, 5, {"pinned": {}}, "q"])"),
       "space 0 []",
       {.spaces = 1}},
      {"first_pinned_marker_wins",
       marked(R"([{"pinned": {}}, "p", {"pinned": {}}, "q"])"),
       a_only,
       {.spaces = 1, .pinned_tabs = 1}},
      {"non_object_markers",
       marked(R"(["pinned", "p", ["pinned"], "q", null, "u", "pinned"])"),
       "space 0 []",
       {.spaces = 1}},
      {"marker_with_more_members_and_any_value",
       marked(R"([{"_0": 1, "pinned": null}, "q"])"),
       c_only,
       {.spaces = 1, .pinned_tabs = 1}},
      {"marked_container_unknown",
       marked(R"([{"pinned": {}}, "nowhere"])"),
       "space 0 []",
       {.spaces = 1, .skipped = 1}},
      {"not_an_array", marked(R"({"pinned": "p"})"), "space 0 []", {.spaces = 1}},
      {"null", marked("null"), "space 0 []", {.spaces = 1}},
      {"written_twice_the_later_counts",
       space_with(R"("newContainerIDs": [{"pinned": {}}, "p"], "newContainerIDs": [{"pinned": {}}, "q"])"),
       c_only,
       {.spaces = 1, .pinned_tabs = 1}},
      {"both_name_one_container_ids_wins",
       space_with(R"("containerIDs": ["pinned", "p"], "newContainerIDs": [{"pinned": {}}, "q"])"),
       a_only,
       {.spaces = 1, .pinned_tabs = 1}},
      {"both_name_one_container_ids_wins_written_second",
       space_with(
           R"("newContainerIDs": [{"pinned": {}}, "q"], "containerIDs": ["unpinned", "u", "pinned", "p"])"),
       a_only,
       {.spaces = 1, .pinned_tabs = 1}},
      {"container_ids_naming_an_unknown_container_still_wins",
       space_with(R"("containerIDs": ["pinned", "nowhere"], "newContainerIDs": [{"pinned": {}}, "p"])"),
       "space 0 []",
       {.spaces = 1, .skipped = 1}},
      {"container_ids_without_pinned_pair_gives_way",
       space_with(R"("containerIDs": ["unpinned", "u", "pinned"], "newContainerIDs": [{"pinned": {}}, "q"])"),
       c_only,
       {.spaces = 1, .pinned_tabs = 1}},
      {"container_ids_null_gives_way",
       space_with(R"("containerIDs": null, "newContainerIDs": [{"pinned": {}}, "q"])"),
       c_only,
       {.spaces = 1, .pinned_tabs = 1}},
      {"neither_names_one",
       space_with(R"("containerIDs": ["unpinned", "u"], "newContainerIDs": [{"unpinned": {}}, "u"])"),
       "space 0 []",
       {.spaces = 1}},
      {"two_spaces_marking_one_container",
       sidebar(R"({"newContainerIDs": [{"pinned": {}}, "p"]}, {"newContainerIDs": [{"pinned": {}}, "p"]})",
               items),
       R"(space 0 [tab "" https://a.example/]; space 0 [])",
       {.spaces = 2, .pinned_tabs = 1, .skipped = 1}},
  };
}
INSTANTIATE_TEST_SUITE_P(PinnedSectionFromMarkers, Converts,
                         ::testing::ValuesIn(pinned_section_from_markers()), row_name);

// A container can be claimed once, like any other item. When a second space names p again, that is
// one skip for the reference to p, not one for each of its two tabs. When the second space has a
// container of its own that lists a tab already taken, the container opens and the tab is the
// skip.
std::vector<Conversion> section_references() {
  // Only the children of the named section item are read, so a section that points at a tab is
  // empty and counts no skip. An id resolves to the first item that has it, even if that one has
  // no data and a later one would have made a tab.
  return {
      {"two_spaces_share_a_pinned_container",
       sidebar(join({pinning("p"), pinning("p")}),
               join({container("p", {"t", "u"}), tab("t", a_url), tab("u", b_url)})),
       R"(space 0 [tab "" https://a.example/, tab "" https://b.example/]; space 0 [])",
       {.spaces = 2, .pinned_tabs = 2, .skipped = 1}},
      {"unknown_pinned_container",
       sidebar(pinning("nowhere"), ""),
       "space 0 []",
       {.spaces = 1, .skipped = 1}},
      {"no_items_at_all",
       sidebar(join({pinning("p"), pinning("q")}), ""),
       "space 0 []; space 0 []",
       {.spaces = 2, .skipped = 2}},
      {"item_in_two_spaces_belongs_to_the_first",
       sidebar(join({pinning("p"), pinning("q")}),
               join({container("p", {"t"}), container("q", {"t"}), tab("t", a_url)})),
       R"(space 0 [tab "" https://a.example/]; space 0 [])",
       {.spaces = 2, .pinned_tabs = 1, .skipped = 1}},
      {"container_lists_itself",
       one_space({"p", "t"}, tab("t", a_url)),
       R"(space 0 [tab "" https://a.example/])",
       {.spaces = 1, .pinned_tabs = 1, .skipped = 1}},
      {"container_item_is_a_tab", sidebar(pinning("t"), tab("t", a_url)), "space 0 []", {.spaces = 1}},
      {"first_of_two_items_with_one_id",
       one_space({"t"}, join({tab("t", a_url), tab("t", b_url)})),
       R"(space 0 [tab "" https://a.example/])",
       {.spaces = 1, .pinned_tabs = 1}},
      {"first_of_two_items_with_one_id_even_unusable",
       one_space({"t"}, join({R"({"id": "t"})", tab("t", b_url)})),
       "space 0 []",
       {.spaces = 1, .skipped = 1}},
  };
}
INSTANTIATE_TEST_SUITE_P(SectionReferences, Converts, ::testing::ValuesIn(section_references()), row_name);

// The kind is looked for in the order tab, list, splitView, and the first found decides. A list
// that is null doesn't count as present, but false does. A split view makes no entry of its own:
// its children take its place in the parent's list, so t, s, v with s holding u and w comes out as
// t, u, w, v.
std::vector<Conversion> item_kinds() {
  // Skips count references, not items. A skipped item is still walked, and each listing below it
  // adds one, but an item's children are expanded only the first time. With n listing a and b,
  // both listing c, and c listing d, the skips are n, a, b, c, c and d, which makes 6. The walk
  // claims ids as it goes: if n is skipped first and lists t, a later t in the same section is a
  // repeat, giving 3 skips and no tab. A tab's own children are skipped in the same way, and the
  // tab is kept.
  return {
      {"id_listed_twice",
       one_space({"t", "t"}, tab("t", a_url)),
       R"(space 0 [tab "" https://a.example/])",
       {.spaces = 1, .pinned_tabs = 1, .skipped = 1}},
      {"id_listed_twice_in_a_folder",
       one_space({"f"}, join({folder("f", {"t", "t"}), tab("t", a_url)})),
       R"(space 0 [folder [tab "" https://a.example/]])",
       {.spaces = 1, .pinned_tabs = 1, .folders = 1, .skipped = 1}},
      {"folders_listing_each_other",
       one_space({"a"}, join({R"({"id": "a", "title": "A", "childrenIds": ["b"], "data": {"list": {}}})",
                              R"({"id": "b", "title": "B", "childrenIds": ["a"], "data": {"list": {}}})"})),
       R"(space 0 [folder "A" [folder "B" []]])",
       {.spaces = 1, .folders = 2, .skipped = 1}},
      {"unknown_child", one_space({"ghost"}, ""), "space 0 []", {.spaces = 1, .skipped = 1}},
      {"item_without_data",
       one_space({"n"}, join({R"({"id": "n", "childrenIds": ["t"]})", tab("t", a_url)})),
       "space 0 []",
       {.spaces = 1, .skipped = 2}},
      {"unsupported_kind",
       one_space({"k"}, join({R"({"id": "k", "childrenIds": ["t"], "data": {"itemContainer": {}}})",
                              tab("t", a_url)})),
       "space 0 []",
       {.spaces = 1, .skipped = 2}},
      {"null_list_is_no_folder",
       one_space({"f"},
                 join({R"({"id": "f", "childrenIds": ["t"], "data": {"list": null}})", tab("t", a_url)})),
       "space 0 []",
       {.spaces = 1, .skipped = 2}},
      {"false_list_is_a_folder",
       one_space({"f"},
                 join({R"({"id": "f", "childrenIds": ["t"], "data": {"list": false}})", tab("t", a_url)})),
       R"(space 0 [folder [tab "" https://a.example/]])",
       {.spaces = 1, .pinned_tabs = 1, .folders = 1}},
      {"folder_without_children",
       one_space({"f"}, R"({"id": "f", "data": {"list": {}}})"),
       "space 0 [folder []]",
       {.spaces = 1, .folders = 1}},
      {"split_view_in_a_folder",
       one_space({"f"},
                 join({folder("f", {"s"}), split_view("s", {"t", "u"}), tab("t", a_url), tab("u", b_url)})),
       R"(space 0 [folder [tab "" https://a.example/, tab "" https://b.example/]])",
       {.spaces = 1, .pinned_tabs = 2, .folders = 1}},
      {"split_view_keeps_its_place",
       one_space({"t", "s", "v"}, join({split_view("s", {"u", "w"}), tab("t", a_url), tab("u", b_url),
                                        tab("w", c_url), tab("v", d_url)})),
       R"(space 0 [tab "" https://a.example/, tab "" https://b.example/, tab "" https://c.example/,)"
       R"( tab "" https://d.example/])",
       {.spaces = 1, .pinned_tabs = 4}},
      {"tab_and_list_is_a_tab",
       one_space({"t"}, join({R"({"id": "t", "childrenIds": ["u"],)"
                              R"( "data": {"tab": {"savedURL": "https://a.example/"}, "list": {}}})",
                              tab("u", b_url)})),
       R"(space 0 [tab "" https://a.example/])",
       {.spaces = 1, .pinned_tabs = 1, .skipped = 1}},
      {"list_and_split_view_is_a_folder",
       one_space({"f"}, join({R"({"id": "f", "childrenIds": ["t"], "data": {"list": {}, "splitView": {}}})",
                              tab("t", a_url)})),
       R"(space 0 [folder [tab "" https://a.example/]])",
       {.spaces = 1, .pinned_tabs = 1, .folders = 1}},
      {"tab_with_two_children",
       one_space({"t"}, join({R"({"id": "t", "childrenIds": ["u", "w"],)"
                              R"( "data": {"tab": {"savedURL": "https://a.example/"}}})",
                              tab("u", b_url), tab("w", c_url)})),
       R"(space 0 [tab "" https://a.example/])",
       {.spaces = 1, .pinned_tabs = 1, .skipped = 2}},
      {"tab_with_grandchildren",
       one_space({"t"}, join({R"({"id": "t", "childrenIds": ["f"],)"
                              R"( "data": {"tab": {"savedURL": "https://a.example/"}}})",
                              folder("f", {"u", "w"}), tab("u", b_url), tab("w", c_url)})),
       R"(space 0 [tab "" https://a.example/])",
       {.spaces = 1, .pinned_tabs = 1, .skipped = 3}},
      {"tab_without_address",
       one_space({"t"}, R"({"id": "t", "data": {"tab": {}}})"),
       "space 0 []",
       {.spaces = 1, .skipped = 1}},
      {"tab_without_web_address_with_a_child",
       one_space({"t"},
                 join({R"({"id": "t", "childrenIds": ["u"], "data": {"tab": {"savedURL": "arc://x"}}})",
                       tab("u", b_url)})),
       "space 0 []",
       {.spaces = 1, .skipped = 2}},
      {"skipped_subtree_meets_a_converted_id",
       one_space({"t", "n"}, join({tab("t", a_url), R"({"id": "n", "childrenIds": ["t"]})"})),
       R"(space 0 [tab "" https://a.example/])",
       {.spaces = 1, .pinned_tabs = 1, .skipped = 2}},
      {"skipped_subtree_claims_a_later_id",
       one_space({"n", "t"}, join({tab("t", a_url), R"({"id": "n", "childrenIds": ["t"]})"})),
       "space 0 []",
       {.spaces = 1, .skipped = 3}},
      {"skipped_subtree_with_unknown_and_repeated_ids",
       one_space({"n"}, join({R"({"id": "n", "childrenIds": ["ghost", "u", "u"]})", tab("u", b_url)})),
       "space 0 []",
       {.spaces = 1, .skipped = 4}},
      {"skipped_subtree_expands_a_shared_id_once",
       one_space({"n"}, join({R"({"id": "n", "childrenIds": ["a", "b"]})",
                              R"({"id": "a", "childrenIds": ["c"]})", R"({"id": "b", "childrenIds": ["c"]})",
                              R"({"id": "c", "childrenIds": ["d"]})", tab("d", a_url)})),
       "space 0 []",
       {.spaces = 1, .skipped = 6}},
  };
}
INSTANTIATE_TEST_SUITE_P(ItemKinds, Converts, ::testing::ValuesIn(item_kinds()), row_name);

// A tab takes its own title if that is a non-empty text, then savedTitle, then an empty text, so
// its outline has a pair of quotes in every case. A folder has no second source, and an empty or
// null title leaves it without one.
std::vector<Conversion> titles() {
  const auto tab_row = [](const char* name, std::string_view item, std::string_view title) {
    return Conversion{name,
                      one_space({"t"}, item),
                      "space 0 [tab \"" + std::string(title) + "\" https://a.example/]",
                      {.spaces = 1, .pinned_tabs = 1}};
  };
  // Takes the whole outline, since a folder without a title has no quotes to fill in. The
  // parameter hides the outline() function inside this lambda.
  const auto folder_row = [](const char* name, std::string_view item, const char* outline) {
    return Conversion{name, one_space({"f"}, item), outline, {.spaces = 1, .folders = 1}};
  };
  return {
      tab_row(
          "tab_title_over_saved_title",
          R"({"id": "t", "title": "Mine", "data": {"tab": {"savedURL": "https://a.example/", "savedTitle": "Page"}}})",
          "Mine"),
      tab_row(
          "empty_tab_title_gives_saved_title",
          R"({"id": "t", "title": "", "data": {"tab": {"savedURL": "https://a.example/", "savedTitle": "Page"}}})",
          "Page"),
      tab_row(
          "null_tab_title_gives_saved_title",
          R"({"id": "t", "title": null, "data": {"tab": {"savedURL": "https://a.example/", "savedTitle": "Page"}}})",
          "Page"),
      tab_row("absent_tab_title_gives_saved_title",
              R"({"id": "t", "data": {"tab": {"savedURL": "https://a.example/", "savedTitle": "Page"}}})",
              "Page"),
      tab_row("empty_saved_title",
              R"({"id": "t", "data": {"tab": {"savedURL": "https://a.example/", "savedTitle": ""}}})", ""),
      tab_row(
          "null_saved_title",
          R"({"id": "t", "title": "", "data": {"tab": {"savedURL": "https://a.example/", "savedTitle": null}}})",
          ""),
      tab_row("no_titles_at_all",
              R"({"id": "t", "title": null, "data": {"tab": {"savedURL": "https://a.example/"}}})", ""),
      folder_row("folder_title", R"({"id": "f", "title": "Work", "data": {"list": {}}})",
                 R"(space 0 [folder "Work" []])"),
      folder_row("empty_folder_title", R"({"id": "f", "title": "", "data": {"list": {}}})",
                 "space 0 [folder []]"),
      folder_row("null_folder_title", R"({"id": "f", "title": null, "data": {"list": {}}})",
                 "space 0 [folder []]"),
      folder_row("absent_folder_title", R"({"id": "f", "data": {"list": {}}})", "space 0 [folder []]"),
  };
}
INSTANTIATE_TEST_SUITE_P(Titles, Converts, ::testing::ValuesIn(titles()), row_name);

std::vector<Conversion> web_addresses() {
  const auto row = [](const char* name, std::string_view url, bool kept) {
    // One flag sets both the outline and the counts, because a tab whose address is dropped
    // disappears from the section and counts as one skip.
    return Conversion{name, one_space({"t"}, tab("t", url)),
                      kept ? "space 0 [tab \"\" " + std::string(url) + "]" : "space 0 []",
                      kept ? Counts{.spaces = 1, .pinned_tabs = 1} : Counts{.spaces = 1, .skipped = 1}};
  };
  return {
      row("http_alone", "http://", false),
      row("https_alone", "https://", false),
      row("http_and_one_byte", "http://a", true),
      row("https_and_one_byte", "https://a", true),
      row("https_in_capitals_kept_as_written", "HTTPS://EXAMPLE.COM/Path", true),
      row("mixed_case_http", "hTtP://example.com/", true),
      row("arc_scheme", "arc://extensions/", false),
      row("ftp_scheme", "ftp://example.com/", false),
      row("file_scheme", "file:///Users/a/page.html", false),
      row("one_slash", "https:/example.com/", false),
      row("scheme_only", "https:", false),
      row("longer_scheme", "httpsx://example.com/", false),
      row("space_before_scheme", " https://example.com/", false),
      row("empty_address", "", false),
  };
}
INSTANTIATE_TEST_SUITE_P(WebAddresses, Converts, ::testing::ValuesIn(web_addresses()), row_name);

// Folders f0 … f<count−1>, each listing the next; the innermost lists `innermost`.
std::string nested_folders(int count, std::initializer_list<std::string_view> innermost) {
  std::string items;
  for (int i = 0; i + 1 < count; ++i) {
    // The text for the child's id is a temporary that lives to the end of this statement, which is
    // long enough because the folder's JSON is appended within it. Don't move the braced list into
    // a variable of views. The comma can follow each folder here, since one more comes after the
    // loop.
    items += folder("f" + std::to_string(i), {"f" + std::to_string(i + 1)}) + ",";
  }
  return items + folder("f" + std::to_string(count - 1), innermost);
}

// The outline that goes with nested_folders. For 2 and "x" it gives space 0 [folder [folder [x]]]:
// one bracket for the section's list and one for each folder's items. With an empty innermost text
// the last folder shows as [].
std::string nested_outline(int count, std::string_view innermost) {
  std::string out = "space 0 ";
  for (int i = 0; i < count; ++i) out += "[folder ";
  out += "[" + std::string(innermost) + "]";
  for (int i = 0; i < count; ++i) out += "]";
  return out;
}

// Depth counts from 0 at the section's own list, and an item that holds others is opened at depths
// 0 to 31. Folders f0 to f31 therefore open, and f32 is skipped together with what it lists: with
// t and u inside, that is 3 skips. A tab has nothing to open, so one inside f31, at depth 32, is
// kept.
std::vector<Conversion> depth() {
  const std::string a_tab = R"(tab "" https://a.example/)";
  // A split view leaves no trace in the outline but uses up a level. Below 31 folders, s is at
  // depth 31 and opens, which puts its folder g at depth 32, where g and its tab are both skipped.
  return {
      {"thirty_two_folders_all_kept",
       one_space({"f0"}, join({nested_folders(32, {"t"}), tab("t", a_url)})),
       nested_outline(32, a_tab),
       {.spaces = 1, .pinned_tabs = 1, .folders = 32}},
      {"thirty_third_folder_skipped_with_its_content",
       one_space({"f0"}, join({nested_folders(33, {"t", "u"}), tab("t", a_url), tab("u", b_url)})),
       nested_outline(32, ""),
       {.spaces = 1, .folders = 32, .skipped = 3}},
      {"split_view_at_depth_31_opened",
       one_space({"f0"}, join({nested_folders(31, {"s"}), split_view("s", {"t"}), tab("t", a_url)})),
       nested_outline(31, a_tab),
       {.spaces = 1, .pinned_tabs = 1, .folders = 31}},
      {"split_view_at_depth_32_skipped",
       one_space({"f0"}, join({nested_folders(32, {"s"}), split_view("s", {"t"}), tab("t", a_url)})),
       nested_outline(32, ""),
       {.spaces = 1, .folders = 32, .skipped = 2}},
      {"split_view_counts_as_a_level",
       one_space({"f0"}, join({nested_folders(31, {"s"}), split_view("s", {"g"}), folder("g", {"t"}),
                               tab("t", a_url)})),
       nested_outline(31, ""),
       {.spaces = 1, .folders = 31, .skipped = 2}},
  };
}
INSTANTIATE_TEST_SUITE_P(Depth, Converts, ::testing::ValuesIn(depth()), row_name);

// The list alternates between a profile and the id of a root container. Any JSON value can stand
// for a profile: null and a default of true or {} give number 0, and others are numbered from 1 as
// they are first met. Roots of one profile join one group, and the groups come out sorted by
// number, so Q met before the default profile is still written after it.
std::vector<Conversion> favorites() {
  const std::string items =
      join({container("a", {"ta"}), container("b", {"tb"}), container("c", {"tc"}), container("empty", {}),
            tab("ta", a_url), tab("tb", b_url), tab("tc", c_url)});
  // No spaces, so nothing is claimed or numbered before the favourites are read.
  const auto roots = [&](std::string_view value) { return sidebar("", items, value); };
  const std::string a_tab = R"(tab "" https://a.example/)";
  const std::string b_tab = R"(tab "" https://b.example/)";
  const std::string c_tab = R"(tab "" https://c.example/)";
  // A group that ends up empty is left out, but its profile keeps its number: P holds only the
  // empty container, yet Q is still 2. Tabs here count as favorites, also inside a folder, while
  // the folder goes into the same count as pinned ones. Ids taken by the spaces stay taken. If the
  // root container itself was pinned, the root is the skip; if only its tab was, the root opens
  // and the tab is the skip.
  return {
      {"absent", sidebar("", items), "", {}},
      {"null", roots("null"), "", {}},
      {"empty_list", roots("[]"), "", {}},
      {"grouped_by_profile",
       roots(R"([{"name": "P"}, "a", {"name": "Q"}, "b", {"name": "P"}, "c"])"),
       "favourites 1 [" + a_tab + ", " + c_tab + "]; favourites 2 [" + b_tab + "]",
       {.favorites = 3}},
      {"sorted_by_profile",
       roots(R"([{"name": "Q"}, "b", {"default": true}, "a"])"),
       "favourites 0 [" + a_tab + "]; favourites 1 [" + b_tab + "]",
       {.favorites = 2}},
      {"default_profile_as_object",
       roots(R"([{"default": {}}, "a"])"),
       "favourites 0 [" + a_tab + "]",
       {.favorites = 1}},
      {"null_profile_is_the_default",
       roots(R"([null, "a"])"),
       "favourites 0 [" + a_tab + "]",
       {.favorites = 1}},
      {"any_value_names_a_profile",
       roots(R"([5, "a", "x", "b", 5, "c"])"),
       "favourites 1 [" + a_tab + ", " + c_tab + "]; favourites 2 [" + b_tab + "]",
       {.favorites = 3}},
      {"empty_group_left_out_numbers_kept",
       roots(R"([{"name": "P"}, "empty", {"name": "Q"}, "b"])"),
       "favourites 2 [" + b_tab + "]",
       {.favorites = 1}},
      {"empty_root_then_items_for_the_same_profile",
       roots(R"([{"name": "P"}, "empty", {"name": "Q"}, "b", {"name": "P"}, "c"])"),
       "favourites 1 [" + c_tab + "]; favourites 2 [" + b_tab + "]",
       {.favorites = 2}},
      {"unknown_and_repeated_roots",
       roots(R"([{"name": "P"}, "empty", {"name": "Q"}, "ghost", {"name": "P"}, "empty"])"),
       "",
       {.skipped = 2}},
      {"folders_counted_with_the_pinned_ones",
       sidebar("", join({container("g", {"f"}), folder("f", {"t"}), tab("t", a_url)}),
               R"([{"name": "P"}, "g"])"),
       "favourites 1 [folder [" + a_tab + "]]",
       {.folders = 1, .favorites = 1}},
      {"walked_after_the_spaces",
       sidebar(pinning("a"), items, R"([{"default": true}, "a"])"),
       "space 0 [" + a_tab + "]",
       {.spaces = 1, .pinned_tabs = 1, .skipped = 1}},
      {"tab_already_pinned",
       sidebar(pinning("p"), join({items, container("p", {"ta"})}), R"([{"name": "P"}, "a"])"),
       "space 0 [" + a_tab + "]",
       {.spaces = 1, .pinned_tabs = 1, .skipped = 1}},
  };
}
INSTANTIATE_TEST_SUITE_P(Favorites, Converts, ::testing::ValuesIn(favorites()), row_name);

std::vector<Conversion> profile_numbering() {
  const std::string items =
      join({container("b", {"tb"}), container("c", {"tc"}), tab("tb", b_url), tab("tc", c_url)});
  // Builds the list of spaces from raw JSON profiles. An empty text stands for a space with no
  // profile member, which belongs to the default profile.
  const auto spaces = [](std::initializer_list<std::string_view> profiles) {
    std::string list;
    for (const std::string_view profile : profiles) {
      // Even a space without a profile adds "{}", so the list is non-empty after the first round
      // and the comma test holds.
      if (!list.empty()) list += ',';
      list += profile.empty() ? "{}" : R"({"profile": )" + std::string(profile) + "}";
    }
    return list;
  };
  // Spaces and favourites share one numbering, and the spaces come first. With X in a space and
  // then Y and X as favourites, X is 1 and Y is 2, although Y is the first root. Two values are
  // the same profile when their content is equal, whatever the order of their members; 1 and 1.0
  // are different, and so are a default of false, which gets a number of its own, and a default of
  // true.
  return {
      {"spaces_then_roots",
       sidebar(spaces({R"({"default": true})", R"({"name": "A"})", R"({"name": "B"})", ""}), items,
               R"([{"name": "B"}, "b", {"name": "C"}, "c"])"),
       R"(space 0 []; space 1 []; space 2 []; space 0 []; favourites 2 [tab "" https://b.example/];)"
       R"( favourites 3 [tab "" https://c.example/])",
       {.spaces = 4, .favorites = 2}},
      {"a_root_met_first_numbered_after_the_spaces",
       sidebar(spaces({R"({"name": "X"})"}), items, R"([{"name": "Y"}, "b", {"name": "X"}, "c"])"),
       R"(space 1 []; favourites 1 [tab "" https://c.example/]; favourites 2 [tab "" https://b.example/])",
       {.spaces = 1, .favorites = 2}},
      {"both_forms_of_the_default",
       sidebar(spaces({R"({"default": {}})", R"({"default": false})", R"({"default": true})"}), ""),
       "space 0 []; space 1 []; space 0 []",
       {.spaces = 3}},
      {"member_order_does_not_matter",
       sidebar(spaces({R"({"custom": {"a": 1, "b": "x"}})", R"({"custom": {"b": "x", "a": 1}})"}), ""),
       "space 1 []; space 1 []",
       {.spaces = 2}},
      {"one_and_one_point_zero_differ",
       sidebar(spaces({"1", "1.0", "1"}), ""),
       "space 1 []; space 2 []; space 1 []",
       {.spaces = 3}},
  };
}
INSTANTIATE_TEST_SUITE_P(ProfileNumbering, Converts, ::testing::ValuesIn(profile_numbering()), row_name);

// The text is the complete message and is compared for equality, so a change of wording in the
// parser has to be made here too.
struct Refusal {
  const char* name;
  std::string document;
  const char* text;

  friend std::ostream& operator<<(std::ostream& os, const Refusal& row) { return os << row.name; }
};

class Refuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refuses, WithThisText) {
  const Refusal& row = GetParam();
  const auto parsed = arc::parse(row.document);
  // Stops the row if the document was accepted, because there would be no error for the next line
  // to read.
  ASSERT_FALSE(parsed.ok());
  EXPECT_EQ(parsed.error().text, row.text);
}

// The same as row_name, but for the other parameter type, which GoogleTest passes in its own
// TestParamInfo.
std::string refusal_name(const ::testing::TestParamInfo<Refusal>& row) {
  return row.param.name;
}

// The container is chosen before the favourites are looked at: a lone container with only a
// malformed topAppsContainerIDs is refused for having no sidebar container. Null spaces don't make
// a container eligible.
std::vector<Refusal> refusals() {
  // Favourites of the wrong shape refuse the whole document, unlike an unknown root id, which only
  // counts as a skip. A good pair earlier in the list doesn't help. Null isn't among these rows,
  // since it reads as no favourites.
  return {
      {"no_sidebar", R"({"version": 1})", "no sidebar container"},
      {"null_sidebar", R"({"version": 1, "sidebar": null})", "no sidebar container"},
      {"no_containers", R"({"version": 1, "sidebar": {}})", "no sidebar container"},
      {"empty_containers", document_with_containers("[]"), "no sidebar container"},
      {"no_container_with_both", document_with_containers(R"([{"spaces": []}, {"items": []}])"),
       "no sidebar container"},
      {"null_spaces_count_as_absent", document_with_containers(R"([{"spaces": null, "items": []}])"),
       "no sidebar container"},
      {"no_container_before_favorites", document_with_containers(R"([{"topAppsContainerIDs": {}}])"),
       "no sidebar container"},
      {"favorites_an_object", sidebar("", "", "{}"), "favourites aren't a list"},
      {"favorites_a_text", sidebar("", "", R"("a")"), "favourites aren't a list"},
      {"favorites_a_number", sidebar("", "", "5"), "favourites aren't a list"},
      {"favorites_one_element", sidebar("", "", R"([{"default": true}])"),
       "favourites list has an odd count"},
      {"favorites_three_elements", sidebar("", "", R"([{"default": true}, "a", 1])"),
       "favourites list has an odd count"},
      {"favorites_root_a_number", sidebar("", "", R"([{"default": true}, 5])"),
       "a favourites root isn't an ID"},
      {"favorites_root_null_after_a_good_pair",
       sidebar("", "", R"([{"default": true}, "a", {"name": "P"}, null])"), "a favourites root isn't an ID"},
  };
}
INSTANTIATE_TEST_SUITE_P(Refusals, Refuses, ::testing::ValuesIn(refusals()), refusal_name);

// From Arc's document to the file's bytes in one go, for the two smallest files.
TEST(ParseThenExport, EmptyContainerGivesTheSevenLineFile) {
  const auto parsed = arc::parse(document_with_containers(R"([{"spaces": [], "items": []}])"));
  ASSERT_TRUE(parsed.ok()) << parsed.error().text;
  // Compared byte for byte: indentation is two spaces, an empty list stays on one line, and no
  // newline follows the last brace.
  EXPECT_EQ(file::to_json(parsed.value().file), R"({
  "format": "tavolin-sidebar",
  "version": 1,
  "source": "arc",
  "spaces": [],
  "favorites": []
})");
}

TEST(ParseThenExport, OneSpaceWithOneEmptyFolder) {
  // The space has no name or emoji and the folder no title, so this also checks that absent texts
  // leave their members out instead of writing null.
  const auto parsed = arc::parse(one_space({"f"}, R"({"id": "f", "data": {"list": {}}})"));
  ASSERT_TRUE(parsed.ok()) << parsed.error().text;
  // Pins the order of the members too, profile before pinned and type before items, and shows that
  // a folder's empty items are still written.
  EXPECT_EQ(file::to_json(parsed.value().file), R"({
  "format": "tavolin-sidebar",
  "version": 1,
  "source": "arc",
  "spaces": [
    {
      "profile": 0,
      "pinned": [
        {
          "type": "folder",
          "items": []
        }
      ]
    }
  ],
  "favorites": []
})");
}

}  // namespace
}  // namespace tavolin::import::test_support
