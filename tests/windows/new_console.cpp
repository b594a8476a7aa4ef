// new_console PROGRAM [ARGUMENT...]: starts PROGRAM the way Explorer starts a console program, in a console
// of its own, but with this process's standard handles, so a test can give it input and read what it says,
// which a console Wine opens without a display keeps to itself. Exits with PROGRAM's status, or 125 when it
// could not be started. Arguments are quoted whole; none of the tests' holds a quote.

#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 125;
  std::wstring command;
  for (int i = 1; i < argc; ++i) command += (i > 1 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(argv[1], command.data(), nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                        &startup, &started)) {
    return 125;
  }
  ::CloseHandle(started.hThread);
  DWORD status = 125;
  if (::WaitForSingleObject(started.hProcess, INFINITE) != WAIT_OBJECT_0 ||
      !::GetExitCodeProcess(started.hProcess, &status)) {
    status = 125;
  }
  ::CloseHandle(started.hProcess);
  return static_cast<int>(status);
}
