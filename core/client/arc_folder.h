#pragma once
// Where Arc keeps this user's data folder: the folder both front ends read when the user names none.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavolin::client {

// macOS (and the Linux build, which reads the same place): "Library/Application Support/Arc" in the real home
// folder. Windows: Arc's folder among its packages in the user's local application data (below). As text for
// the core: UTF-8 on Windows, the file system's own bytes elsewhere. Nothing when the system names no such
// place for the user, which is as good as no Arc data.
std::optional<std::string> usualArcFolder();

// The sidebar file in an Arc folder, the file a read of that folder reads; in the folder's own encoding.
std::string sidebarFileIn(const std::string& folder);

// Arc on Windows is a packaged app whose data lives at
// "<local app data>\Packages\TheBrowserCompany.Arc_<suffix>\LocalCache\Local\Arc". The suffix changed during
// Arc's beta, so every package folder whose name starts "TheBrowserCompany.Arc" counts, and of several the
// one whose sidebar file was written last wins. Without one, the usual package's folder, which then does not
// exist: reading it gives NoArcData like any folder without Arc's data.
std::filesystem::path arcFolderInLocalAppData(const std::filesystem::path& localAppData);

// Every package's Arc folder there, whether or not it holds a sidebar, in a fixed order.
std::vector<std::filesystem::path> arcFoldersInLocalAppData(const std::filesystem::path& localAppData);

// Every place this user's Arc may keep its data, as text like usualArcFolder's: the folder in the real home
// folder and, on Windows, every package's.
std::vector<std::string> arcFoldersOfThisUser();

}  // namespace tavolin::client
