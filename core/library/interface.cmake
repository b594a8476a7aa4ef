# The library's C interface, each operation and each value crossing it defined once. Everything else about the
# boundary follows from these definitions when CMake configures (see boundary_generator.cmake): the C header's
# declarations and value table, the exported functions, the decoding of arguments and encoding of outcomes in
# the library, the client's calls, the checksums and the list the compatibility check walks.
#
# Kinds: u32, u64, text (UTF-8), bytes, [kind] (a list), or a record or enumeration defined here. Arguments of
# kind u32 or u64 pass as C integers, all others as encoded values. An operation's BODY is the library function
# it runs (declared in the header named by IN); it takes the arguments in order and returns the result, or a
# tavolin::Result of the result and the declared error when it has one (ERROR).

include(${CMAKE_CURRENT_LIST_DIR}/boundary_generator.cmake)

# The conventions of the boundary itself (encoding, status, buffers); operations change checksums, not this.
set(TAVOLIN_CONTRACT_VERSION 2)  # 2: bookmarks_from_export joined the operations

tavolin_record(ArcSidebarExport spaces:u32 pinnedTabs:u32 folders:u32 favorites:u32 skipped:u32 file:bytes)
tavolin_record(TabMemory id:u64 memoryBytes:u64 lastUsed:u64)
tavolin_enumeration(ArcSidebarError NoArcData "NotReadable(reason: text)" "UnknownForm(detail: text)")
tavolin_enumeration(ResolvedAddress "load(url: text)" notAnAddress)
tavolin_enumeration(ExportFileError "UnknownForm(detail: text)")

# In operation order: the order of the header and of the compatibility check. Append only.
tavolin_operation(core_version RESULT text
  BODY tavolin::library::core_version IN core/library/constants.h)
tavolin_operation(resolve_address ARGUMENTS input:text RESULT ResolvedAddress
  BODY tavolin::address::resolve_address IN core/address/resolve_address.h
  DOC "`input` must hold one encoded text: what the user typed. A text that is not UTF-8 is not refused: it is
judged byte by byte, so an ill-formed sequence where the host would be gives notAnAddress, and one after the
host is kept unchanged in the URL.")
tavolin_operation(arc_folder_in_home RESULT text
  BODY tavolin::library::arc_folder_in_home IN core/library/constants.h)
tavolin_operation(read_arc_folder ARGUMENTS folder:text RESULT ArcSidebarExport ERROR ArcSidebarError
  BODY tavolin::library::read_arc_folder IN core/library/read_arc_folder.h
  DOC "`folder` must hold one encoded text: the folder's path used exactly as given (it may be empty text).
A path holding a NUL byte is NotReadable(\"invalid input parameter\"). On POSIX systems the path's bytes go to
the file system unchanged, so a path that is not UTF-8 names whatever file those bytes name; on Windows a path
that is not UTF-8 cannot be turned into a wide path and is NotReadable(\"invalid input parameter\").")
tavolin_operation(sidebar_file_extension RESULT text
  BODY tavolin::library::sidebar_file_extension IN core/library/constants.h)
tavolin_operation(select_tabs_to_rest ARGUMENTS tabs:[TabMemory] budgetBytes:u64 RESULT [u64]
  BODY tavolin::memory::select_tabs_to_rest IN core/memory/select_tabs_to_rest.h
  DOC "`tabs` must hold one encoded list (an empty list is the four bytes of a zero count).")
tavolin_operation(bookmarks_from_export ARGUMENTS exportFile:bytes RESULT bytes ERROR ExportFileError
  BODY tavolin::library::bookmarks_from_export IN core/library/bookmarks_from_export.h
  DOC "`export_file` must hold one encoded bytes value: a saved export file (\"tavolin-sidebar\", version 1).
The result is that export as a bookmarks file for any browser; UnknownForm's detail says what is wrong and
where when the bytes are not such a file.")
