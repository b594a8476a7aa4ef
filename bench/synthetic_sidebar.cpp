/*
 * Builds a synthetic copy of Arc's sidebar JSON of roughly a requested size from a seed.
 * ModelBuilder first makes a Model, a flat list of nodes that refer to one another by index,
 * together with the spaces, profiles and devices they belong to. The write_ functions then turn
 * the model into text through ArcJsonWriter, drawing from a SeededRandom as they go, so the order
 * of the calls is part of the result. synthetic_sidebar renders the sidebar twice to find a
 * fitting item count, then fills the remaining bytes with a sync mirror that repeats the same
 * items.
 */
#include "bench/synthetic_sidebar.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/arc_json_writer.h"
#include "tests/support/seeded_random.h"

namespace tavolin_bench {

namespace {

using tavolin::SeededRandom;

// The 32 hex digits are grouped 8-4-4-4-12, which with four dashes makes 36 characters. The digits
// are purely random: no version or variant bits are set.
std::string uuid(SeededRandom& random) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string id;
  id.reserve(36);
  std::uint64_t bits = random.next();
  for (int i = 0; i < 32; ++i) {
    // One 64-bit draw yields 16 digits of four bits, so the second half needs a fresh draw;
    // without it the remaining digits would be zeros.
    if (i == 16) bits = random.next();
    if (i == 8 || i == 12 || i == 16 || i == 20) id.push_back('-');
    id.push_back(hex[bits & 0xF]);
    bits >>= 4;
  }
  return id;
}

// Seconds since 2001, as Arc stamps its records: a whole part and six decimals.
double timestamp(SeededRandom& random) {
  // The whole part starts at 730,000,000 and spans 17,000,000 seconds, a little over half a year.
  // The second draw counts millionths, so 250,000 adds 0.25.
  return 730'000'000.0 + static_cast<double>(random.below(17'000'000)) +
         static_cast<double>(random.below(1'000'000)) / 1'000'000.0;
}

// Plain ASCII letters, so a word can go into JSON text without escaping and, once lowered, into an
// address without percent-encoding.
constexpr std::array<std::string_view, 40> words = {
    "Project", "Docs",     "Dashboard", "Weekly",   "Review",   "Notes",   "Design",  "Roadmap",
    "Budget",  "Team",     "Sprint",    "Planning", "Research", "Reading", "Recipes", "Travel",
    "Ideas",   "Archive",  "Meeting",   "Inbox",    "Metrics",  "Launch",  "Hiring",  "Support",
    "Pricing", "Calendar", "Report",    "Draft",    "Onboard",  "Wiki",    "Music",   "Fitness",
    "Garden",  "Books",    "Shopping",  "Finance",  "Taxes",    "Photos",  "Kitchen", "Ops"};

// Already escaped as JSON text: Arc writes non-ASCII as it is, the escapes stand for what other writers and
// synced copies leave behind.
constexpr std::array<std::string_view, 12> special_fragments = {
    "Home \\u2022 Max",
    "Caf\\u00e9 menu",
    "\\\"Quoted\\\" notes",
    "R\xC3\xA9sum\xC3\xA9",
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x9A\xE3\x83\xBC\xE3\x82\xB8",
    "\xF0\x9F\x8E\x89 Party",
    "A\\/B testing",
    "C:\\\\Users\\\\me",
    "\\ud83d\\ude80 Rocket",
    "Tabs\\tand spaces",
    "Stra\xC3\x9F"
    "e",
    "Se\\u00f1or \xE2\x80\x94 Docs"};

// Lower-case host names without scheme or slash; web_address puts the scheme before them and the
// path after.
constexpr std::array<std::string_view, 14> hosts = {
    "github.com",           "docs.google.com",    "www.youtube.com",   "en.wikipedia.org",
    "news.ycombinator.com", "mail.google.com",    "app.slack.com",     "www.notion.so",
    "linear.app",           "www.figma.com",      "stackoverflow.com", "developer.apple.com",
    "www.nytimes.com",      "calendar.google.com"};

// Addresses that are not web pages, given to about 3 in 100 tabs so that a reader also meets other
// schemes and an address without "//".
constexpr std::array<std::string_view, 5> other_schemes = {
    "arc://extensions", "file:///Users/me/Documents/notes.txt", "chrome-extension://abcdef/options.html",
    "about:blank", "arc://settings/profiles"};

// A title as JSON text: a few words, now and then with one of the special fragments.
std::string title_text(SeededRandom& random) {
  // The result may hold escapes from special_fragments, so it must be written with escaped_string.
  // Passing it to string would escape the backslashes a second time.
  std::string title;
  const std::size_t count = random.between(1, 5);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) title.push_back(' ');
    title += random.pick(words);
  }
  // About one title in seven gets a fragment, joined by a dash or a plain space with equal odds.
  if (random.chance(0.15)) {
    title += random.chance(0.5) ? " - " : " ";
    title += random.pick(special_fragments);
  }
  return title;
}

// Changes the ASCII letters A to Z and leaves other bytes as they are, so it depends on no locale.
std::string lower(std::string_view word) {
  std::string out(word);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Returns the address unescaped, unlike title_text; the writer escapes it when the tab is written.
// With no segments drawn it is just scheme and host, to which a query or fragment may still be
// added.
std::string web_address(SeededRandom& random) {
  std::string url = random.chance(0.95) ? "https://" : "http://";
  // Now and then the scheme is in capitals, which is still a valid URL, since schemes are
  // case-insensitive.
  if (random.chance(0.01)) url = "HTTPS://";
  url += random.pick(hosts);
  const std::size_t segments = random.between(0, 5);
  for (std::size_t i = 0; i < segments; ++i) {
    url.push_back('/');
    if (random.chance(0.3)) {
      static constexpr char hex[] = "0123456789abcdef";
      // The length is drawn once, as the loop's starting value; after that there is one draw per
      // digit.
      for (std::size_t k = random.between(6, 24); k > 0; --k) url.push_back(hex[random.below(16)]);
    } else {
      url += lower(random.pick(words));
    }
  }
  if (random.chance(0.3)) {
    url += "?q=" + lower(random.pick(words)) + "&lang=en&page=" + std::to_string(random.below(40));
  }
  if (random.chance(0.1)) url += "#section-" + std::to_string(random.below(9));
  return url;
}

// Base64 text like the archived CloudKit records Arc keeps beside each synced record, escaped as JSON text.
std::string record_fields(SeededRandom& random, std::size_t length) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text = "YnBsaXN0MDDU";
  // Rounds the length down to a multiple of four, the size of a Base64 group, with 16 as the floor
  // so that the 12-character opening and the two-character ending fit. A request of 2,524 stays as
  // it is; 257 becomes 256.
  length = std::max<std::size_t>(length / 4 * 4, 16);
  std::uint64_t bits = 0;
  int left = 0;  // six-bit draws left in `bits`
  // Counts characters before escaping and leaves two for the ending. For 376 it adds 362 to the
  // opening 12, and the ending completes 376. An escaped slash takes two bytes but counts once, so
  // the text can come out slightly longer than asked.
  for (std::size_t i = text.size(); i + 2 < length; ++i) {
    if (left == 0) {
      bits = random.next();
      // A 64-bit draw holds ten groups of six bits; the four bits left over are dropped.
      left = 10;
    }
    const char c = alphabet[bits & 63];
    bits >>= 6;
    --left;
    if (c == '/')
      text += "\\/";
    else
      text.push_back(c);
  }
  // Both endings are two characters long, so the choice does not change the length.
  text += random.chance(0.5) ? "==" : "AA";
  return text;
}

// The two containers are roots without a parent; the other kinds hang below one of them, directly
// or through folders and split views.
enum class Kind { space_container, favorites_container, tab, folder, split_view, easel };

// One entry of the sidebar's item list. Two forms of text live side by side here: those marked as
// JSON text go out through escaped_string, the others through string, which escapes them. Mixing
// them up gives broken or doubly escaped output.
struct Node {
  std::string id;
  Kind kind = Kind::tab;
  // Index into Model::nodes, empty for the containers. It must agree with the parent's children
  // list; add_node sets both.
  std::optional<std::size_t> parent;
  std::vector<std::size_t> children;
  std::optional<std::string> title;  // JSON text; none is written as null
  std::string url;                   // as typed, escaped when written
  std::string saved_title;           // JSON text
  std::string link_id;               // the tab active before this one was made, or the easel's id
  double created_at = 0;
  double last_active = 0;
  // Index into Model::devices.
  std::size_t device = 0;
  std::size_t owner = 0;  // the space of a space container, the profile of a favourites container
  std::size_t depth = 0;  // folders and split views between the section and this item
  bool unread = false;
};

// Profiles differ by the pair of machine and directory: two of those built here share the
// directory "Profile 1" on different machines.
struct Profile {
  std::string machine_id;  // empty for the default profile
  std::string directory;
};

// What a space record needs beyond its nodes. The two sections are ordinary container nodes,
// referred to by index.
struct SpaceSpec {
  std::string id;
  std::string title;  // JSON text
  std::size_t profile = 0;
  std::size_t pinned = 0;  // node of the pinned section's container
  std::size_t unpinned = 0;
  // Affects the order in "containerIDs"; "newContainerIDs" has pinned first in either case.
  bool unpinned_first = false;
  // Chooses between an emoji icon and a named one.
  bool emoji = false;
  // Base value for the theme's colours, kept in the model so that the sidebar's record and its
  // mirror copy share it.
  double hue = 0;
};

// Cross references are indices and not pointers, so they survive the growth of the vectors and the
// move out of the builder. Nodes may be appended but not removed or reordered; the shuffled
// sequence is kept apart in `order`.
struct Model {
  std::vector<std::string> devices;
  std::vector<Profile> profiles;
  std::vector<SpaceSpec> spaces;
  std::vector<Node> nodes;
  std::vector<std::size_t> favorite_roots;  // one container node per profile
  std::vector<std::size_t> order;           // the order of the sidebar's item list
};

constexpr std::size_t space_count = 8;
constexpr std::size_t max_folder_depth = 6;
// Written as JSON text, hence the doubled backslash in the fourth title.
constexpr std::array<std::string_view, space_count> space_titles = {
    "Work",         "Personal",
    "Research",     "Reading \\u2022 Later",
    "Caf\xC3\xA9",  "\xE6\x97\xA5\xE6\x9C\xAC",
    "Side project", "Family"};
// Index into the four profiles that build() sets up, one per space. Values must stay below four;
// each profile has at least one space.
constexpr std::array<std::size_t, space_count> space_profiles = {0, 0, 1, 0, 2, 3, 0, 1};

// Grows the model by appending nodes. An object serves for one build, since build() moves the
// model out at the end.
class ModelBuilder {
 public:
  ModelBuilder(std::uint64_t seed) : random_(seed) {}

  // `item_count` is a lower limit for the nodes, containers included. The 20 containers and the
  // favourites are made whatever it says, and a split view adds its tabs with it, so the result
  // can overshoot.
  Model build(std::size_t item_count) {
    // The devices come first because the custom profiles take their machine ids from them.
    for (int i = 0; i < 4; ++i) model_.devices.push_back(uuid(random_));
    model_.profiles = {Profile{"", ""}, Profile{model_.devices[0], "Profile 1"},
                       Profile{model_.devices[1], "Profile 1"}, Profile{model_.devices[0], "Profile 2"}};
    for (std::size_t s = 0; s < space_count; ++s) {
      SpaceSpec space;
      space.id = s == 0 ? "thebrowser.company.defaultPersonalSpaceID" : uuid(random_);
      space.title = space_titles[s];
      space.profile = space_profiles[s];
      space.pinned = add_container(Kind::space_container, s);
      space.unpinned = add_container(Kind::space_container, s);
      // True for spaces 1, 4 and 7, so both section orders occur.
      space.unpinned_first = s % 3 == 1;
      space.emoji = s % 2 == 0;
      space.hue = random_.unit();
      model_.spaces.push_back(std::move(space));
      // Keeps open_ in step with the spaces; pinned_parent indexes it by space, so the entry must
      // exist before add_entry runs.
      open_.emplace_back();
    }
    for (std::size_t p = 0; p < model_.profiles.size(); ++p) {
      const std::size_t root = add_container(Kind::favorites_container, p);
      model_.favorite_roots.push_back(root);
      // The last profile's favourites are empty, as they often are.
      const std::size_t count = p + 1 == model_.profiles.size() ? 0 : random_.between(6, 20);
      for (std::size_t k = 0; k < count; ++k) add_tab(root);
    }
    while (model_.nodes.size() < item_count) add_entry();

    // Starts as 0, 1, 2 and so on and is then shuffled, so the item list names each node exactly
    // once, and children may stand before their parents.
    model_.order.resize(model_.nodes.size());
    for (std::size_t i = 0; i < model_.order.size(); ++i) model_.order[i] = i;
    random_.shuffle(model_.order);
    return std::move(model_);
  }

 private:
  // Draws the values common to all kinds and links the node to its parent. Returns the index,
  // which stays valid as the list grows, while a reference into the vector may not.
  std::size_t add_node(Kind kind, std::optional<std::size_t> parent) {
    Node node;
    node.id = uuid(random_);
    node.kind = kind;
    node.parent = parent;
    node.created_at = timestamp(random_);
    // At most about 714,000 seconds, some eight days, after creation and never before it. Dividing
    // by 7 gives fractions with many digits, so the numbers are longer to read.
    node.last_active = node.created_at + static_cast<double>(random_.below(5'000'000)) / 7.0;
    node.device = random_.below(model_.devices.size());
    if (parent) {
      // An entry directly in a section has depth 0, a folder inside that folder 1, and so on.
      node.depth = model_.nodes[*parent].kind == Kind::space_container ||
                           model_.nodes[*parent].kind == Kind::favorites_container
                       ? 0
                       : model_.nodes[*parent].depth + 1;
      // The node is not in the list yet, so the current size is the index it is about to get.
      // Linking after the push would record one too many.
      model_.nodes[*parent].children.push_back(model_.nodes.size());
    }
    model_.nodes.push_back(std::move(node));
    return model_.nodes.size() - 1;
  }

  // The owner is a space or a profile index depending on the kind, and write_item_data picks the
  // list to look it up in by that same kind.
  std::size_t add_container(Kind kind, std::size_t owner) {
    const std::size_t at = add_node(kind, std::nullopt);
    model_.nodes[at].owner = owner;
    return at;
  }

  void add_tab(std::size_t parent) {
    const std::size_t at = add_node(Kind::tab, parent);
    // The reference holds because nothing below appends a node.
    Node& tab = model_.nodes[at];
    // About 30 in 100 tabs have no title, 10 an empty one and 60 a text. The first two are written
    // differently, as null and "", so a reader has to handle both.
    const double form = random_.unit();
    if (form < 0.3)
      tab.title = std::nullopt;
    else if (form < 0.4)
      tab.title = "";
    else
      tab.title = title_text(random_);
    tab.saved_title = title_text(random_);
    tab.url = random_.chance(0.03) ? std::string(random_.pick(other_schemes)) : web_address(random_);
    tab.unread = random_.chance(0.1);
    // Left empty for the other tabs, for which write_item_data then omits the member.
    if (random_.chance(0.4)) tab.link_id = uuid(random_);
  }

  // Where a new pinned entry of the space goes: the section itself or one of its folders.
  std::size_t pinned_parent(std::size_t space) {
    // With no open folder the test stops before the random draw. Otherwise about 3 in 10 entries
    // go to the section itself and the rest to a folder picked evenly at any depth.
    const auto& folders = open_[space];
    if (folders.empty() || random_.chance(0.3)) return model_.spaces[space].pinned;
    return folders[random_.below(folders.size())];
  }

  void add_entry() {
    const std::size_t space = random_.below(space_count);
    // The limits are cumulative: 12% unpinned tabs, 10% folders, 4% split views, 1% easels and 73%
    // pinned tabs. A draw of 0.24 passes 0.12 and 0.22 but is below 0.26, so it makes a split
    // view.
    const double kind = random_.unit();
    if (kind < 0.12) {
      add_tab(model_.spaces[space].unpinned);
    } else if (kind < 0.22) {
      const std::size_t at = add_node(Kind::folder, pinned_parent(space));
      Node& folder = model_.nodes[at];
      const double form = random_.unit();
      folder.title = form < 0.05  ? std::nullopt
                     : form < 0.1 ? std::optional<std::string>("")
                                  : title_text(random_);
      // Folders at depths 0 to 5 take entries. One at depth 6 is still created but stays empty,
      // which bounds the nesting.
      if (folder.depth < max_folder_depth) open_[space].push_back(at);
    } else if (kind < 0.26) {
      const std::size_t at = add_node(Kind::split_view, pinned_parent(space));
      model_.nodes[at].title = std::nullopt;
      // Passes the index on, as each added tab may move the node vector. A split view is not put
      // in open_, so these tabs remain its sole children.
      for (std::size_t k = random_.between(2, 3); k > 0; --k) add_tab(at);
    } else if (kind < 0.27) {
      const std::size_t at = add_node(Kind::easel, pinned_parent(space));
      model_.nodes[at].title = title_text(random_);
      model_.nodes[at].link_id = uuid(random_);
    } else {
      add_tab(pinned_parent(space));
    }
  }

  SeededRandom random_;
  Model model_;
  std::vector<std::vector<std::size_t>> open_;  // per space, the folders that may take more entries
};

// Writing. Arc's encoder puts an object's members in no fixed order, so every record is written with its
// members shuffled.
using Member = std::pair<std::string_view, std::function<void(ArcJsonWriter&)>>;

// Takes the members by value so that it can shuffle its own list. The callbacks run after the
// shuffle, in the shuffled order, so random values drawn inside them depend on it. They may
// capture the caller's locals by reference because they have all run before this returns.
void write_object(ArcJsonWriter& out, std::vector<Member> members, SeededRandom& random) {
  random.shuffle(members);
  out.begin_object();
  for (const auto& [name, write] : members) {
    out.key(name);
    write(out);
  }
  out.end_object();
}

void write_empty_object(ArcJsonWriter& out) {
  out.begin_object();
  out.end_object();
}

// An empty machine id selects {"default": {}}; otherwise the pair of machine and directory is
// nested under "custom" and "_0".
void write_profile(ArcJsonWriter& out, const Profile& profile, SeededRandom& random) {
  out.begin_object();
  if (profile.machine_id.empty()) {
    out.key("default");
    write_empty_object(out);
  } else {
    out.key("custom");
    out.begin_object();
    out.key("_0");
    write_object(out,
                 {{"machineID", [&](ArcJsonWriter& w) { w.string(profile.machine_id); }},
                  {"directoryBasename", [&](ArcJsonWriter& w) { w.string(profile.directory); }}},
                 random);
    out.end_object();
  }
  out.end_object();
}

void write_colour(ArcJsonWriter& out, double hue, double shade, SeededRandom& random) {
  // The components are drawn before write_object, so the shuffle of the members cannot change
  // which draw each one gets. For a hue of 0.25 and a shade of 0.8, red is 0.2, green 0.6 plus at
  // most 0.01, and blue anything up to 0.8.
  const double red = std::clamp(hue * shade, -0.05, 1.01);
  const double green = std::clamp((1 - hue) * shade + random.unit() * 0.01, -0.05, 1.01);
  const double blue = std::clamp(random.unit() * shade, -0.05, 1.01);
  const double alpha = random.chance(0.85) ? 1.0 : 0.48;
  write_object(out,
               {{"red", [&](ArcJsonWriter& w) { w.number(red); }},
                {"green", [&](ArcJsonWriter& w) { w.number(green); }},
                {"blue", [&](ArcJsonWriter& w) { w.number(blue); }},
                {"alpha", [&](ArcJsonWriter& w) { w.number(alpha); }},
                {"colorSpace", [](ArcJsonWriter& w) { w.string("extendedSRGB"); }}},
               random);
}

void write_palette(ArcJsonWriter& out, double hue, SeededRandom& random) {
  static constexpr std::array<std::string_view, 12> names = {"backgroundExtra",
                                                             "foregroundPrimary",
                                                             "foregroundSecondary",
                                                             "background",
                                                             "focus",
                                                             "hover",
                                                             "cutoutColor",
                                                             "minContrastColor",
                                                             "subtitle",
                                                             "title",
                                                             "maxContrastColor",
                                                             "foregroundTertiary"};
  std::vector<Member> members;
  for (const std::string_view name : names) {
    // The callback outlives this pass of the loop, so it must not use `name`; it refers to hue and
    // random, which last until the object is written. The shade is drawn when the colour is
    // written, not here.
    members.emplace_back(name, [&](ArcJsonWriter& w) { write_colour(w, hue, random.unit(), random); });
  }
  write_object(out, std::move(members), random);
}

// Writes 29 colours: a palette of twelve each for light and dark, four primary tones and one
// background. This makes a space record far larger than an item's.
void write_window_theme(ArcJsonWriter& out, double hue, SeededRandom& random) {
  const auto semantic = [&](ArcJsonWriter& w) {
    w.begin_object();
    w.key("appearanceBased");
    write_object(w,
                 {{"light", [&](ArcJsonWriter& v) { write_palette(v, hue, random); }},
                  {"dark", [&](ArcJsonWriter& v) { write_palette(v, hue * 0.5, random); }}},
                 random);
    w.end_object();
  };
  const auto background = [&](ArcJsonWriter& w) {
    w.begin_object();
    w.key("single");
    w.begin_object();
    w.key("_0");
    // Nested wrappers with one key each. The shuffled object sits inside four of them, closed by
    // the four end_object calls below; begins and ends must stay paired when a level is added.
    const auto style = [&](ArcJsonWriter& v) {
      v.begin_object();
      v.key("color");
      v.begin_object();
      v.key("_0");
      v.begin_object();
      v.key("blendedSingleColor");
      v.begin_object();
      v.key("_0");
      write_object(v,
                   {{"translucencyStyle", [](ArcJsonWriter& x) { x.string("light"); }},
                    {"modifiers",
                     [&](ArcJsonWriter& x) {
                       write_object(x,
                                    {{"overlay", [](ArcJsonWriter& y) { y.string("grain"); }},
                                     {"noiseFactor", [](ArcJsonWriter& y) { y.number(0.35); }},
                                     {"intensityFactor", [&](ArcJsonWriter& y) { y.number(random.unit()); }}},
                                    random);
                     }},
                    {"color", [&](ArcJsonWriter& x) { write_colour(x, hue, 1.0, random); }}},
                   random);
      v.end_object();
      v.end_object();
      v.end_object();
      v.end_object();
    };
    write_object(w,
                 {{"contentOverBackgroundAppearance", [](ArcJsonWriter& v) { v.string("light"); }},
                  {"style", style},
                  {"isVibrant", [](ArcJsonWriter& v) { v.boolean(true); }}},
                 random);
    w.end_object();
    w.end_object();
  };
  const auto primary = [&](ArcJsonWriter& w) {
    write_object(w,
                 {{"midTone", [&](ArcJsonWriter& v) { write_colour(v, hue, 0.8, random); }},
                  {"tintedLight", [&](ArcJsonWriter& v) { write_colour(v, hue, 1.0, random); }},
                  {"shaded", [&](ArcJsonWriter& v) { write_colour(v, hue, 0.6, random); }},
                  {"shadedDark", [&](ArcJsonWriter& v) { write_colour(v, hue, 0.3, random); }}},
                 random);
  };
  write_object(
      out, {{"semanticColorPalette", semantic}, {"background", background}, {"primaryColorPalette", primary}},
      random);
}

// Used for the sidebar and again for its mirror copy. Ids, title, profile and hue come from the
// model and agree in both; member order and most colour values are drawn anew.
void write_space(ArcJsonWriter& out, const Model& model, const SpaceSpec& space, SeededRandom& random) {
  const std::string& pinned = model.nodes[space.pinned].id;
  const std::string& unpinned = model.nodes[space.unpinned].id;
  // A flat list in which each section's name is followed by its container's id, so the pairs must
  // stay together when the order changes.
  const auto container_ids = [&](ArcJsonWriter& w) {
    w.begin_array();
    if (space.unpinned_first) {
      w.string("unpinned");
      w.string(unpinned);
    }
    w.string("pinned");
    w.string(pinned);
    if (!space.unpinned_first) {
      w.string("unpinned");
      w.string(unpinned);
    }
    w.end_array();
  };
  // The same pairs with objects in place of the names: "pinned" holds an empty object, "unpinned"
  // a "shared" one nested under "_0".
  const auto new_container_ids = [&](ArcJsonWriter& w) {
    w.begin_array();
    w.begin_object();
    w.key("pinned");
    write_empty_object(w);
    w.end_object();
    w.string(pinned);
    w.begin_object();
    w.key("unpinned");
    w.begin_object();
    w.key("_0");
    w.begin_object();
    w.key("shared");
    write_empty_object(w);
    w.end_object();
    w.end_object();
    w.end_object();
    w.string(unpinned);
    w.end_array();
  };
  const auto custom_info = [&](ArcJsonWriter& w) {
    const auto icon = [&](ArcJsonWriter& v) {
      if (space.emoji) {
        write_object(v,
                     {{"emoji_v2", [](ArcJsonWriter& x) { x.escaped_string("\xF0\x9F\x8F\xA1"); }},
                      {"emoji", [](ArcJsonWriter& x) { x.integer(127969); }}},
                     random);
      } else {
        v.begin_object();
        v.key("icon");
        v.string("planet");
        v.end_object();
      }
    };
    write_object(w,
                 {{"iconType", icon},
                  {"windowTheme", [&](ArcJsonWriter& v) { write_window_theme(v, space.hue, random); }}},
                 random);
  };
  write_object(
      out,
      {{"id", [&](ArcJsonWriter& w) { w.string(space.id); }},
       {"title", [&](ArcJsonWriter& w) { w.escaped_string(space.title); }},
       {"customInfo", custom_info},
       {"profile", [&](ArcJsonWriter& w) { write_profile(w, model.profiles[space.profile], random); }},
       {"containerIDs", container_ids},
       {"newContainerIDs", new_container_ids}},
      random);
}

// The object has a single key, which tells the kind of the item; its value holds what belongs to
// that kind.
void write_item_data(ArcJsonWriter& out, const Model& model, const Node& node, SeededRandom& random) {
  out.begin_object();
  switch (node.kind) {
    case Kind::space_container:
    case Kind::favorites_container: {
      out.key("itemContainer");
      out.begin_object();
      out.key("containerType");
      out.begin_object();
      if (node.kind == Kind::space_container) {
        out.key("spaceItems");
        out.begin_object();
        out.key("_0");
        // Here `owner` is a space index; in the other branch it is a profile index.
        out.string(model.spaces[node.owner].id);
      } else {
        out.key("topApps");
        out.begin_object();
        out.key("_0");
        write_profile(out, model.profiles[node.owner], random);
      }
      out.end_object();
      out.end_object();
      out.end_object();
      break;
    }
    case Kind::tab: {
      out.key("tab");
      // Built as a list first because the link member is added just for tabs that have one.
      std::vector<Member> members = {
          {"savedURL", [&](ArcJsonWriter& w) { w.string(node.url); }},
          {"savedTitle", [&](ArcJsonWriter& w) { w.escaped_string(node.saved_title); }},
          {"savedMuteStatus", [](ArcJsonWriter& w) { w.string("allowAudio"); }},
          {"timeLastActiveAt", [&](ArcJsonWriter& w) { w.number(node.last_active); }}};
      if (!node.link_id.empty()) {
        members.emplace_back("activeTabBeforeCreationID", [&](ArcJsonWriter& w) { w.string(node.link_id); });
      }
      write_object(out, std::move(members), random);
      break;
    }
    case Kind::folder:
      out.key("list");
      write_empty_object(out);
      break;
    case Kind::split_view:
      out.key("splitView");
      write_object(out,
                   {{"layoutOrientation", [](ArcJsonWriter& w) { w.string("horizontal"); }},
                    {"timeLastActiveAt", [&](ArcJsonWriter& w) { w.number(node.last_active); }},
                    {"itemWidthFactors",
                     [&](ArcJsonWriter& w) {
                       w.begin_array();
                       // Equal shares that add up to about 1: 0.5 each for two tabs, a third each
                       // for three. Without children the loop does not run, so there is no
                       // division by zero.
                       for (std::size_t i = 0; i < node.children.size(); ++i) {
                         w.number(1.0 / static_cast<double>(node.children.size()));
                       }
                       w.end_array();
                     }}},
                   random);
      break;
    case Kind::easel:
      out.key("easel");
      write_object(out,
                   {{"easelID", [&](ArcJsonWriter& w) { w.string(node.link_id); }},
                    {"timeLastActiveAt", [&](ArcJsonWriter& w) { w.number(node.last_active); }}},
                   random);
      break;
  }
  out.end_object();
}

// The ids of parent and children are looked up through the model's indices, so the links in the
// text agree in both directions.
void write_item(ArcJsonWriter& out, const Model& model, const Node& node, SeededRandom& random) {
  const bool container = node.kind == Kind::space_container || node.kind == Kind::favorites_container;
  std::vector<Member> members = {
      {"id", [&](ArcJsonWriter& w) { w.string(node.id); }},
      {"title",
       [&](ArcJsonWriter& w) {
         if (node.title)
           w.escaped_string(*node.title);
         else
           w.null();
       }},
      {"parentID",
       [&](ArcJsonWriter& w) {
         if (node.parent)
           w.string(model.nodes[*node.parent].id);
         else
           w.null();
       }},
      {"childrenIds",
       [&](ArcJsonWriter& w) {
         w.begin_array();
         // Keeps the order in which the children were added. This is the real order of a folder's
         // entries; the item list around it is shuffled.
         for (const std::size_t child : node.children) w.string(model.nodes[child].id);
         w.end_array();
       }},
      {"createdAt", [&](ArcJsonWriter& w) { w.number(node.created_at); }},
      {"originatingDevice", [&](ArcJsonWriter& w) { w.string(model.devices[node.device]); }},
      {"data", [&](ArcJsonWriter& w) { write_item_data(w, model, node, random); }}};
  // Containers carry no read state, so the member is left out for them and not written as false.
  if (!container) members.emplace_back("isUnread", [&](ArcJsonWriter& w) { w.boolean(node.unread); });
  write_object(out, std::move(members), random);
}

// Profiles and container ids alternate in one array. Entry p of favorite_roots belongs to profile
// p, as build() fills it in that order.
void write_favorite_roots(ArcJsonWriter& out, const Model& model, SeededRandom& random) {
  out.begin_array();
  for (std::size_t p = 0; p < model.profiles.size(); ++p) {
    write_profile(out, model.profiles[p], random);
    out.string(model.nodes[model.favorite_roots[p]].id);
  }
  out.end_array();
}

// The value of the document's "sidebar" member, which stands at level 1.
std::string sidebar_text(const Model& model, SeededRandom& random) {
  std::string text;
  ArcJsonWriter out(text, 1);
  out.begin_object();
  out.key("containers");
  // The first entry, "global", has neither spaces nor items; a reader must go past it to find the
  // container that does.
  out.begin_array();
  out.begin_object();
  out.key("global");
  write_empty_object(out);
  out.end_object();
  out.begin_object();
  out.key("spaces");
  out.begin_array();
  for (const SpaceSpec& space : model.spaces) {
    out.string(space.id);
    write_space(out, model, space, random);
  }
  out.end_array();
  out.key("topAppsContainerIDs");
  write_favorite_roots(out, model, random);
  out.key("items");
  out.begin_array();
  // Follows the shuffled order, each id standing as a string before its record, as in the list of
  // spaces above.
  for (const std::size_t at : model.order) {
    out.string(model.nodes[at].id);
    write_item(out, model, model.nodes[at], random);
  }
  out.end_array();
  out.end_object();
  out.end_array();
  out.end_object();
  return text;
}

// The value of "firebaseSyncState", as an idle Arc leaves it.
std::string firebase_text() {
  // Takes neither model nor seed, so its length is the same in every document and can be counted
  // before the rest is sized.
  std::string text;
  ArcJsonWriter out(text, 1);
  out.begin_object();
  out.key("publishInProgress");
  out.boolean(false);
  out.key("syncData");
  out.begin_object();
  out.key("orderedSpaceIDs");
  out.begin_object();
  out.key("value");
  out.begin_array();
  out.end_array();
  out.key("lastChangedDevice");
  out.string("unknown");
  out.key("lastChangeDate");
  out.integer(-63114076800);
  out.end_object();
  out.key("items");
  out.begin_array();
  out.end_array();
  out.key("spaceModels");
  out.begin_array();
  out.end_array();
  out.end_object();
  out.key("currentPublishTransactionRetryCount");
  out.integer(0);
  out.key("syncHealthStatus");
  out.begin_object();
  out.key("off");
  write_empty_object(out);
  out.end_object();
  out.key("unacknowledgedItemDeletions");
  out.begin_array();
  out.end_array();
  out.end_object();
  return text;
}

// Joins the three rendered values as they are, so each must already be valid JSON indented for
// level 1. The mirror comes before the sidebar, so a reader going from the front passes the item
// copies first.
std::string document(std::string_view mirror, std::string_view sidebar, std::string_view firebase) {
  std::string text;
  text.reserve(mirror.size() + sidebar.size() + firebase.size() + 128);
  ArcJsonWriter out(text);
  out.begin_object();
  out.key("sidebarSyncState");
  out.raw(mirror);
  out.key("version");
  out.integer(1);
  out.key("sidebar");
  out.raw(sidebar);
  out.key("firebaseSyncState");
  out.raw(firebase);
  out.end_object();
  return text;
}

// A synced record as the mirror keeps it: the record under "value" beside its archived record fields. It
// stands at level 3, inside the mirror's item or space list; the record was rendered at level 4.
std::string mirror_record(std::string_view record, std::string_view fields) {
  std::string text;
  ArcJsonWriter out(text, 3);
  out.begin_object();
  out.key("value");
  out.raw(record);
  out.key("encodedCKRecordFields");
  // The fields already have their slashes escaped by record_fields, so they are written without
  // further escaping.
  out.escaped_string(fields);
  out.end_object();
  return text;
}

// Renders into a string of its own so that the caller can measure a record before deciding to add
// it. The level must be the one at which the text will later stand.
std::string rendered(const std::function<void(ArcJsonWriter&)>& write, std::size_t level) {
  std::string text;
  ArcJsonWriter out(text, level);
  write(out);
  return text;
}

// The value of "sidebarSyncState": the sync mirror, filled with copies of the items until the document
// reaches `room` bytes beyond what the rest of it takes.
std::string mirror_text(const Model& model, std::size_t room, SeededRandom& random) {
  std::string text;
  ArcJsonWriter out(text, 1);
  out.begin_object();
  out.key("container");
  out.begin_object();
  out.key("encodedCKRecordFields");
  out.escaped_string(record_fields(random, 2580));
  out.key("value");
  out.begin_object();
  out.key("orderedSpaceIDs");
  out.begin_array();
  for (const SpaceSpec& space : model.spaces) out.string(space.id);
  out.end_array();
  out.key("topAppsContainerIDs");
  write_favorite_roots(out, model, random);
  out.key("version");
  out.integer(6);
  out.key("topAppsContainerID");
  out.string(model.nodes[model.favorite_roots.front()].id);
  out.end_object();
  out.end_object();
  out.key("lastSuccessfulSyncDate");
  out.number(timestamp(random));
  out.key("syncMetadata");
  write_object(
      out,
      {{"hasCreatedPrivateSubscription", [](ArcJsonWriter& w) { w.boolean(true); }},
       {"serverChangeToken", [&](ArcJsonWriter& w) { w.escaped_string(record_fields(random, 376)); }},
       {"hasCreatedCustomZone", [](ArcJsonWriter& w) { w.boolean(true); }}},
      random);
  out.key("spaceModels");
  out.begin_array();
  for (const SpaceSpec& space : model.spaces) {
    out.string(space.id);
    const std::string record = rendered([&](ArcJsonWriter& w) { write_space(w, model, space, random); }, 4);
    out.raw(mirror_record(record, record_fields(random, 2524)));
  }
  out.end_array();
  out.key("items");
  out.begin_array();

  // Each entry costs its id line, its record and two separators; the list and the mirror then close.
  constexpr std::size_t closing = 16;
  // What the container, the metadata and the space copies took; the items get what is left of the
  // room.
  const std::size_t prefix = text.size();
  // Average bytes per entry if one pass over the nodes is to fill the room. With a room of
  // 1,000,016, a prefix of 200,000 and 400 nodes it is 2,000. It is 0 when the prefix has used up
  // the room, which also keeps the unsigned subtraction from wrapping. The node list is never
  // empty, as the builder starts with its containers.
  const std::size_t per_item = room > prefix + closing ? (room - prefix - closing) / model.nodes.size() : 0;
  std::vector<std::size_t> order = model.order;
  // The mirror gets a sequence of its own, different from the sidebar's.
  random.shuffle(order);
  bool full = false;
  // One pass may not fill the room, since the shares vary; the same order is then gone through
  // again, and ids recur in the list. Each entry adds bytes, so the loop ends.
  while (!full) {
    for (const std::size_t at : order) {
      const Node& node = model.nodes[at];
      const std::string item = rendered([&](ArcJsonWriter& w) { write_item(w, model, node, random); }, 4);
      // The record fields make up what the record itself leaves of this entry's share, give or take.
      const std::size_t share = per_item * random.between(60, 140) / 100;
      // The 64 stands for the wrapper around record and fields. A share of 1,400 and an item of
      // 900 bytes leave 436. If the item takes the share or more, 256 is used, as the subtraction
      // would wrap.
      const std::size_t fields = share > item.size() + 64 ? share - item.size() - 64 : 256;
      const std::string record = mirror_record(item, record_fields(random, fields));
      const std::size_t entry = 2 + 6 + node.id.size() + 2 + 2 + 6 + record.size();
      // Stops at the first entry that does not fit and tries no smaller one, so the text ends less
      // than about one entry short of the room. With no room the list stays empty.
      if (text.size() + entry + closing > room) {
        full = true;
        break;
      }
      out.string(node.id);
      out.raw(record);
    }
  }
  out.end_array();
  out.end_object();
  return text;
}

}  // namespace

std::string synthetic_sidebar(std::size_t target_bytes, std::uint64_t seed) {
  const std::string firebase = firebase_text();
  // Counts the bytes around the three values and the fixed sync state, which no item count
  // changes.
  const std::size_t skeleton = document("", "", "").size() + firebase.size();
  // Half of the target goes to the sidebar itself; the mirror makes up the rest.
  const std::size_t sidebar_share = target_bytes / 2;

  // One trial run tells how many bytes an item takes with everything around it; the second run is sized by
  // it.
  std::size_t item_count = std::max<std::size_t>(sidebar_share / 700, 64);
  std::string sidebar;
  Model model;
  for (int run = 0; run < 2; ++run) {
    // Both runs use the same seed, so they start from the same devices, spaces and favourites, and
    // the larger model mainly adds entries.
    model = ModelBuilder(seed).build(item_count);
    // The layout has a random stream of its own, restarted for each run, so the length of the
    // model's stream does not shift the member order or colours.
    SeededRandom layout(seed ^ 0x5EED);
    sidebar = sidebar_text(model, layout);
    // Scales by the measured size. For a target of 1,400,000 the share is 700,000 and the first
    // guess 1,000 items; if these rendered to 875,000 bytes, the second run asks for 800. It uses
    // the actual node count, because build() may exceed the request. The value computed after the
    // second run is not used.
    item_count = std::max<std::size_t>(
        static_cast<std::size_t>(static_cast<double>(model.nodes.size()) *
                                 static_cast<double>(sidebar_share) / static_cast<double>(sidebar.size())),
        64);
  }

  const std::size_t used = skeleton + sidebar.size();
  SeededRandom mirror_random(seed ^ 0x1111);
  // The room is 0, not a wrapped-around huge number, when the rest already exceeds the target. A
  // very small target therefore gives a larger document, since the fixed parts of the mirror are
  // still written.
  const std::string mirror = mirror_text(model, target_bytes > used ? target_bytes - used : 0, mirror_random);
  return document(mirror, sidebar, firebase);
}

}  // namespace tavolin_bench
