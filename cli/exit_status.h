#pragma once
// The exit statuses of tavolin-core, one meaning each, shared by every command and by the double-click.

namespace tavolin::cli::exit_status {

inline constexpr int success = 0;
inline constexpr int not_written = 1;  // the output could not be written, or is the command's own input
inline constexpr int usage = 2;
inline constexpr int no_arc_data = 3;
inline constexpr int not_readable = 4;
inline constexpr int unknown_form = 5;
inline constexpr int core_failed = 6;

}  // namespace tavolin::cli::exit_status
