// The resources Windows reads from tavolin-core.exe and the core DLL, read back the way Windows reads them:
// the version information Explorer shows, the manifest the loader applies, the icon.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "core/client/core_client.h"
#include "core/support/wide_text.h"

namespace {

// The resource types, in the wide form the W functions take.
const wchar_t* const icon_type = MAKEINTRESOURCEW(3);
// MAKEINTRESOURCEW stores the number in the pointer itself, so these values are only for handing
// to resource functions and must never be dereferenced or printed as text.
const wchar_t* const icon_group_type = MAKEINTRESOURCEW(14);
const wchar_t* const manifest_type = MAKEINTRESOURCEW(24);

std::wstring wide(const std::string& text) {
  return tavolin::wide_from_utf8(text).value();
}

// A module's resources without running any of its code.
class ResourceFile {
 public:
  // A failed load leaves the handle null. Tests assert loaded() before calling bytes() or ids(),
  // because the resource functions take a null module to mean the running program, and this test
  // program carries a manifest of its own that could be read instead.
  explicit ResourceFile(const std::string& path)
      : module_(::LoadLibraryExW(wide(path).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~ResourceFile() {
    if (module_ != nullptr) ::FreeLibrary(module_);
  }
  // The handle has one owner; a copy would make the destructor release the same load twice.
  ResourceFile(const ResourceFile&) = delete;
  ResourceFile& operator=(const ResourceFile&) = delete;

  bool loaded() const { return module_ != nullptr; }

  // The bytes of one resource; none when it is missing.
  std::optional<std::string> bytes(const wchar_t* type, WORD id) const {
    const HRSRC found = ::FindResourceW(module_, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) return std::nullopt;
    const HGLOBAL loaded = ::LoadResource(module_, found);
    const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (data == nullptr) return std::nullopt;
    // The locked pointer reaches into the mapped module, so the bytes are copied out and the
    // string stays valid after the module is freed. The length is given explicitly because icon
    // data may contain zero bytes.
    return std::string(static_cast<const char*>(data), ::SizeofResource(module_, found));
  }

  // The names (numbers) of every resource of a type.
  std::vector<WORD> ids(const wchar_t* type) const {
    std::vector<WORD> found;
    ::EnumResourceNamesW(
        module_, type,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR list) -> BOOL {
          // A resource name is either a number packed into the pointer or a real string. Only
          // numbers can be narrowed to a WORD, so resources named by a string are left out of the
          // list.
          if (IS_INTRESOURCE(name)) {
            reinterpret_cast<std::vector<WORD>*>(list)->push_back(
                static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)));
          }
          // TRUE asks for the next resource; FALSE would end the list early.
          return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&found));
    return found;
  }

 private:
  HMODULE module_;
};

// What differs between the program and the library; the values they share are checked directly in
// the loop.
struct VersionRow {
  const char* path;
  const wchar_t* description;
  const wchar_t* original_name;
  DWORD file_type;
};

// The text of a StringFileInfo value in U.S. English, UTF-16 ("040904B0").
std::wstring version_text(const std::vector<char>& info, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  // The check for zero also protects the subtraction below, since an unsigned length of 0 minus 1
  // would wrap to a huge count. The placeholder makes a missing value fail its comparison with
  // readable text.
  if (::VerQueryValueW(info.data(), key.c_str(), &value, &length) == 0 || length == 0) return L"(missing)";
  return std::wstring(static_cast<const wchar_t*>(value), length - 1);  // the length counts the final NUL
}

TEST(WindowsResources, VersionInformationCarriesTheCoresVersion) {
  const std::wstring version = wide(tavolin::client::coreVersion());
  unsigned major = 0, minor = 0, patch = 0;
  ASSERT_EQ(std::swscanf(version.c_str(), L"%u.%u.%u", &major, &minor, &patch), 3);

  const VersionRow rows[] = {
      {TAVOLIN_CORE_EXE, L"Tavolin Exporter command-line tool", L"tavolin-core.exe", VFT_APP},
      {TAVOLIN_CORE_DLL, L"Tavolin core library", L"libtavolin_core.dll", VFT_DLL},
  };
  for (const VersionRow& row : rows) {
    SCOPED_TRACE(row.path);
    const std::wstring path = wide(row.path);
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version information";
    std::vector<char> info(size);
    ASSERT_NE(::GetFileVersionInfoW(path.c_str(), 0, size, info.data()), 0);

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root block comes back as a pointer into info, not a copy, so info has to outlive every
    // use of fixed.
    ASSERT_NE(::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length), 0);
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each DWORD packs two 16-bit parts, high part first: version 1.2.3 gives 0x00010002 here and
    // 0x00030000 in the low half, whose last part is expected to be zero.
    EXPECT_EQ(fixed->dwFileVersionMS, major << 16 | minor);
    EXPECT_EQ(fixed->dwFileVersionLS, patch << 16);
    EXPECT_EQ(fixed->dwProductVersionMS, major << 16 | minor);
    EXPECT_EQ(fixed->dwProductVersionLS, patch << 16);
    EXPECT_EQ(fixed->dwFileType, row.file_type);

    EXPECT_EQ(version_text(info, L"CompanyName"), L"Tavolin");
    EXPECT_EQ(version_text(info, L"ProductName"), L"Tavolin");
    EXPECT_EQ(version_text(info, L"FileDescription"), row.description);
    EXPECT_EQ(version_text(info, L"OriginalFilename"), row.original_name);
    EXPECT_EQ(version_text(info, L"FileVersion"), version);
    EXPECT_EQ(version_text(info, L"ProductVersion"), version);
  }
}

TEST(WindowsResources, ProgramManifestAsksForWhatTheToolNeeds) {
  const ResourceFile program(TAVOLIN_CORE_EXE);
  ASSERT_TRUE(program.loaded());
  // One manifest, the one the loader reads for a program (1): none of the compiler's own beside it.
  ASSERT_EQ(program.ids(manifest_type), std::vector<WORD>{1});
  const std::string manifest = program.bytes(manifest_type, 1).value();
  // These are matched as exact text, so different spacing or attribute order in the manifest fails
  // the test even where the XML means the same.
  for (
      const char* setting : {
          R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)",
          R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)",
          R"(<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>)",
          R"(<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>)",
      }) {
    EXPECT_NE(manifest.find(setting), std::string::npos) << setting << "\nnot in\n" << manifest;
  }
}

// This test program carries the same manifest, made the same way: the loader applies it.
TEST(WindowsResources, LoaderAppliesTheManifest) {
  EXPECT_EQ(::GetACP(), static_cast<UINT>(CP_UTF8));
}

#pragma pack(push, 2)
// Packing to two bytes keeps this at 14 bytes, as the resource stores it; default alignment for
// the DWORD would pad it to 16 and misplace every entry after the first.
struct IconDirectoryEntry {
  BYTE width;  // 0 for 256
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bits_per_pixel;
  DWORD bytes;
  WORD id;  // of the RT_ICON resource
};
struct IconDirectory {
  WORD reserved;
  WORD type;  // 1: icons
  WORD count;
};
#pragma pack(pop)

TEST(WindowsResources, ProgramIconHasEverySize) {
  const ResourceFile program(TAVOLIN_CORE_EXE);
  ASSERT_TRUE(program.loaded());
  const std::string group = program.bytes(icon_group_type, 1).value();
  IconDirectory directory;
  ASSERT_GE(group.size(), sizeof directory);
  std::memcpy(&directory, group.data(), sizeof directory);
  EXPECT_EQ(directory.type, 1);
  // Four entries make 6 + 4 * 14 = 62 bytes. The exact match also keeps the copies in the loop
  // below inside the group.
  ASSERT_EQ(group.size(), sizeof directory + directory.count * sizeof(IconDirectoryEntry));

  std::vector<int> sizes;
  for (WORD i = 0; i < directory.count; ++i) {
    IconDirectoryEntry entry;
    // Entry 0 starts at byte 6 and entry 1 at byte 20. Copying avoids reading a struct through a
    // char pointer that may not be aligned for it.
    std::memcpy(&entry, group.data() + sizeof directory + i * sizeof entry, sizeof entry);
    const int size = entry.width == 0 ? 256 : entry.width;
    SCOPED_TRACE(size);
    sizes.push_back(size);
    EXPECT_EQ(entry.height, entry.width);
    EXPECT_EQ(entry.bits_per_pixel, 32);
    // Each picture is one Windows makes an icon of, at its size.
    std::string picture = program.bytes(icon_type, entry.id).value();
    EXPECT_EQ(picture.size(), entry.bytes);
    const HICON icon = ::CreateIconFromResourceEx(reinterpret_cast<BYTE*>(picture.data()),
                                                  static_cast<DWORD>(picture.size()), TRUE, 0x00030000, size,
                                                  size, LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    // GetIconInfo creates two bitmaps that belong to the caller, so both are deleted below along
    // with the icon.
    ASSERT_NE(::GetIconInfo(icon, &info), 0);
    BITMAP colour{};
    ASSERT_NE(::GetObjectW(info.hbmColor, sizeof colour, &colour), 0);
    EXPECT_EQ(colour.bmWidth, size);
    EXPECT_EQ(colour.bmHeight, size);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(icon);
  }
  // Comparing whole vectors fixes the order of the directory too, and fails on an extra or
  // repeated size.
  EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 256}));
}

}  // namespace
