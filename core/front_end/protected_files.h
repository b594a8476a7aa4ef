#pragma once
// What nothing we write may ever change: the files a command reads and Arc's own files. Users export once and
// then delete Arc, so its sidebar, the files beside it and its dated backups may be all they have left.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/front_end/file_identity.h"

namespace tavolin::front_end {

enum class ProtectedKind {
  arc_sidebar,  // an Arc folder's StorableSidebar.json
  arc_file,     // any other Storable*.json beside it: Arc's other files and its dated backups
  file_read,    // a file the command reads (the export file a bookmarks file is made from)
};

// Where a target to write stands, as the write gate resolved it.
struct TargetPlace {
  std::optional<FileIdentity> file;  // none when nothing has the name yet
  FileIdentity folder;
  std::string name;                       // UTF-8 on Windows, the file system's bytes elsewhere
  bool folder_holds_arc_sidebar = false;  // a StorableSidebar.json stands in the same folder
};

// "Storable*.json", letters in either case (as Windows and macOS compare names).
bool is_arc_file_name(std::string_view name);

class ProtectedFiles {
 public:
  // The Arc folder's StorableSidebar.json and every Storable*.json in it, those there now by identity and
  // those to come by name. A folder that cannot be opened adds nothing (it has nothing to lose).
  void add_arc_folder(const std::string& folder);
  // Every Arc folder of this user: "~/Library/Application Support/Arc" and, on Windows, the Arc folder of
  // every TheBrowserCompany.Arc* package.
  void add_arc_folders_of_this_user();
  // A file the command reads, under any spelling.
  void add_file_read(const std::string& path);

  // What the target is, if it is protected: its identity first (a link or another spelling of a protected
  // file), then its name in its folder (a name Arc uses, beside an Arc sidebar or in an Arc folder).
  std::optional<ProtectedKind> kind_of(const TargetPlace& target) const;
  // The same for an open file known by identity alone (standard output), with its name where it is known.
  std::optional<ProtectedKind> kind_of(const FileIdentity& file,
                                       const std::optional<TargetPlace>& place) const;

 private:
  std::optional<ProtectedKind> kind_by_identity(const FileIdentity& file) const;
  std::optional<ProtectedKind> kind_by_name(const TargetPlace& place) const;

  struct File {
    FileIdentity identity;
    ProtectedKind kind;
  };
  std::vector<File> files_;
  std::vector<FileIdentity> arc_folders_;
};

}  // namespace tavolin::front_end
