# The oldest Windows the programs run on: Windows 7 with Service Pack 1, version 6.1.
#
# Their imports need Windows Vista (GetLocaleInfoEx, GetTickCount64; every import and the version
# that brought it: tests/app/win32/windows_imports.txt). Their SHA-256 Authenticode signature needs
# Windows 7 SP1 with its update for SHA-2 code signing: an older Windows shows a signed program as
# from an unknown publisher.
#
# The Windows headers declare nothing newer, so a newer function does not compile; the PE header
# names this version as the programs' operating system and subsystem, so an older Windows refuses
# them at once instead of failing on a missing function; the manifest's supportedOS entries begin
# with it (app/win32/Quarvel.exe.manifest).
set(QUARVEL_WINDOWS_FLOOR 6.1)
add_compile_definitions(WINVER=0x0601 _WIN32_WINNT=0x0601 NTDDI_VERSION=0x06010000)
add_link_options(LINKER:--major-os-version,6,--minor-os-version,1
                 LINKER:--major-subsystem-version,6,--minor-subsystem-version,1)
