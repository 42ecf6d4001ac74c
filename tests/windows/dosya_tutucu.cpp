// A helper of the Windows smoke test: holds a file open for a while, without
// delete sharing, as a virus scanner, a sync client or an editor does, so
// that every rename over the file fails meanwhile. It makes FILE.tutuluyor
// once it holds the file and removes it when it lets go.
//   dosya_tutucu FILE MILLISECONDS
#include <windows.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const HANDLE dosya = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (dosya == INVALID_HANDLE_VALUE) return 1;
    const std::string isaret = std::string(argv[1]) + ".tutuluyor";
    const HANDLE isaret_dosyasi = CreateFileA(isaret.c_str(), GENERIC_WRITE, 0, nullptr,
                                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (isaret_dosyasi != INVALID_HANDLE_VALUE) CloseHandle(isaret_dosyasi);
    Sleep(static_cast<DWORD>(std::atoi(argv[2])));
    CloseHandle(dosya);
    DeleteFileA(isaret.c_str());
    return 0;
}
