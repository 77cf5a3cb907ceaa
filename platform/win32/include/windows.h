#ifndef HOVWIN32_WINDOWS_H
#define HOVWIN32_WINDOWS_H
// The subset of <windows.h> that the library uses, for Linux: windows are X11
// windows reached through xcb, modules are shared objects reached through
// dlopen. Types, constants and error codes keep their Windows values and
// meaning; text is wchar_t (UTF-32 here, UTF-16 on Windows).

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#include "hovwin32_export.h"

/* ---- Basic types (sizes as on 64-bit Windows) ---------------------------- */

typedef int BOOL;
typedef int INT;
typedef unsigned int UINT;
typedef int LONG;
typedef unsigned int ULONG;
typedef unsigned int DWORD;
typedef unsigned short WORD;
typedef unsigned char BYTE;
typedef char CHAR;
typedef wchar_t WCHAR;
typedef long long LONGLONG;
typedef unsigned long long ULONGLONG;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef size_t SIZE_T;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef DWORD* LPDWORD;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;

typedef void* HANDLE;
typedef HANDLE HLOCAL;

/* An HWND holds the X11 window id in its pointer value (see hovwin32_handles.h). */
typedef struct HWND__* HWND;
/* A module handle is the loader's (dlopen) handle; HMODULE and HINSTANCE are one type. */
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HMENU__* HMENU;
typedef struct HICON__* HICON;
typedef HICON HCURSOR;
typedef struct HBRUSH__* HBRUSH;
typedef struct HDC__* HDC;

/* Windows returns INT_PTR here; void(void) is the type GCC lets every function
   pointer be cast from and to without -Wcast-function-type, as callers of
   GetProcAddress always cast. */
typedef void (*FARPROC)(void);

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *PRECT, *LPRECT;

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *PMSG, *LPMSG;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

/* No calling conventions on x86-64 Linux. */
#define WINAPI
#define APIENTRY
#define CALLBACK

#define MAX_PATH 260

/* ---- Window styles -------------------------------------------------------- */

#define WS_OVERLAPPED       0x00000000L
#define WS_POPUP            0x80000000L
#define WS_CHILD            0x40000000L
#define WS_MINIMIZE         0x20000000L
#define WS_VISIBLE          0x10000000L
#define WS_DISABLED         0x08000000L
#define WS_CLIPSIBLINGS     0x04000000L
#define WS_CLIPCHILDREN     0x02000000L
#define WS_MAXIMIZE         0x01000000L
#define WS_CAPTION          0x00C00000L
#define WS_BORDER           0x00800000L
#define WS_DLGFRAME         0x00400000L
#define WS_VSCROLL          0x00200000L
#define WS_HSCROLL          0x00100000L
#define WS_SYSMENU          0x00080000L
#define WS_THICKFRAME       0x00040000L
#define WS_GROUP            0x00020000L
#define WS_TABSTOP          0x00010000L
#define WS_MINIMIZEBOX      0x00020000L
#define WS_MAXIMIZEBOX      0x00010000L
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW      (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW      WS_CHILD

#define WS_EX_TOPMOST       0x00000008L
#define WS_EX_TOOLWINDOW    0x00000080L
#define WS_EX_APPWINDOW     0x00040000L
#define WS_EX_NOACTIVATE    0x08000000L

/* ---- Message boxes -------------------------------------------------------- */

#define MB_OK                0x00000000L
#define MB_OKCANCEL          0x00000001L
#define MB_ABORTRETRYIGNORE  0x00000002L
#define MB_YESNOCANCEL       0x00000003L
#define MB_YESNO             0x00000004L
#define MB_RETRYCANCEL       0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
#define MB_ICONHAND          0x00000010L
#define MB_ICONQUESTION      0x00000020L
#define MB_ICONEXCLAMATION   0x00000030L
#define MB_ICONASTERISK      0x00000040L
#define MB_ICONERROR         MB_ICONHAND
#define MB_ICONSTOP          MB_ICONHAND
#define MB_ICONWARNING       MB_ICONEXCLAMATION
#define MB_ICONINFORMATION   MB_ICONASTERISK
#define MB_DEFBUTTON1        0x00000000L
#define MB_DEFBUTTON2        0x00000100L
#define MB_DEFBUTTON3        0x00000200L
#define MB_DEFBUTTON4        0x00000300L
#define MB_APPLMODAL         0x00000000L
#define MB_SYSTEMMODAL       0x00001000L
#define MB_TASKMODAL         0x00002000L
#define MB_SETFOREGROUND     0x00010000L
#define MB_TOPMOST           0x00040000L
#define MB_TYPEMASK          0x0000000FL
#define MB_ICONMASK          0x000000F0L
#define MB_DEFMASK           0x00000F00L

#define IDOK       1
#define IDCANCEL   2
#define IDABORT    3
#define IDRETRY    4
#define IDIGNORE   5
#define IDYES      6
#define IDNO       7
#define IDTRYAGAIN 10
#define IDCONTINUE 11

/* ---- FormatMessage and local memory --------------------------------------- */

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS  0x00000200
#define FORMAT_MESSAGE_FROM_STRING     0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE    0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM     0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY  0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK  0x000000FF

#define LMEM_FIXED    0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR          (LMEM_FIXED | LMEM_ZEROINIT)

/* ---- Error codes ---------------------------------------------------------- */

#define ERROR_SUCCESS               0L
#define NO_ERROR                    0L
#define ERROR_INVALID_FUNCTION      1L
#define ERROR_FILE_NOT_FOUND        2L
#define ERROR_PATH_NOT_FOUND        3L
#define ERROR_ACCESS_DENIED         5L
#define ERROR_INVALID_HANDLE        6L
#define ERROR_NOT_ENOUGH_MEMORY     8L
#define ERROR_OUTOFMEMORY           14L
#define ERROR_NOT_SUPPORTED         50L
#define ERROR_INVALID_PARAMETER     87L
#define ERROR_INSUFFICIENT_BUFFER   122L
#define ERROR_MOD_NOT_FOUND         126L
#define ERROR_PROC_NOT_FOUND        127L
#define ERROR_BAD_EXE_FORMAT        193L
#define ERROR_MR_MID_NOT_FOUND      317L
#define ERROR_DLL_INIT_FAILED       1114L
#define ERROR_TIMEOUT               1460L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_CLASS_DOES_NOT_EXIST  1411L

/* ---- Window messages (what the sending calls send; see hovwin32_threads.h) - */

#define WM_DESTROY          0x0002
#define WM_WINDOWPOSCHANGED 0x0047

#ifdef __cplusplus
extern "C" {
#endif

/* ---- kernel32 ------------------------------------------------------------- */

/* The calling thread's last error. */
HOVWIN32_EXPORT DWORD WINAPI GetLastError(void);
HOVWIN32_EXPORT void WINAPI SetLastError(DWORD code);

/* A bare name (no '/') is looked up in the executable's folder, then in the
   current folder, then by the loader's own search (LD_LIBRARY_PATH, RUNPATH,
   system folders); a name with a '/' is loaded as is. On failure: null, and the
   thread's last error is ERROR_MOD_NOT_FOUND (no such file, or a dependency
   missing), ERROR_PROC_NOT_FOUND (an unresolved symbol) or ERROR_BAD_EXE_FORMAT
   (a file that is not a loadable module); FormatMessageW then gives the
   loader's text. */
HOVWIN32_EXPORT HMODULE WINAPI LoadLibraryW(LPCWSTR fileName);
/* Drops one reference that LoadLibraryW took. */
HOVWIN32_EXPORT BOOL WINAPI FreeLibrary(HMODULE module);
/* Null name: the executable's handle. Otherwise the handle of a loaded module
   whose file name (or, for a name with a '/', path) matches; null if none.
   Takes no reference. */
HOVWIN32_EXPORT HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName);
HOVWIN32_EXPORT FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName);

/* FORMAT_MESSAGE_FROM_SYSTEM only; inserts are never expanded. Gives the
   loader's text for a code LoadLibraryW set on this thread, else Windows' text
   for the codes above, else 0 with ERROR_MR_MID_NOT_FOUND. With
   FORMAT_MESSAGE_ALLOCATE_BUFFER, `buffer` is really an LPWSTR* that receives a
   buffer for LocalFree; otherwise the text goes into `buffer` of `size`
   characters (0 and ERROR_INSUFFICIENT_BUFFER when it does not fit). Returns
   the number of characters, without the terminating null. */
HOVWIN32_EXPORT DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId,
                                            LPWSTR buffer, DWORD size, va_list* arguments);
HOVWIN32_EXPORT HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes);
/* Null on success; a pointer that LocalAlloc/FormatMessageW did not give out is
   returned unchanged with ERROR_INVALID_HANDLE, and is not freed. */
HOVWIN32_EXPORT HLOCAL WINAPI LocalFree(HLOCAL memory);

/* ---- user32 (X11) ---------------------------------------------------------- */

/* The X11 parent; null for a top-level window (parent is the root, or the
   window is managed by the window manager) and for an unknown window. */
HOVWIN32_EXPORT HWND WINAPI GetParent(HWND window);
/* Position (relative to the parent) and size; sizes below 1 become 1, as X11
   has no empty windows. With repaint, the window's area is cleared with
   exposures so that its owner repaints it. Sends WM_WINDOWPOSCHANGED: called
   on a thread that does not own the window, it returns only once the owner
   has handled it (hovwin32_threads.h). */
HOVWIN32_EXPORT BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
/* The parent's children (null parent: the root's), topmost first, after
   `childAfter` (null: from the top), whose WM_CLASS class matches `className`
   and whose title (_NET_WM_NAME, else WM_NAME) matches `windowName`; a null
   className or windowName matches any. Compared without regard to case, as on
   Windows. */
HOVWIN32_EXPORT HWND WINAPI FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName);
HOVWIN32_EXPORT BOOL WINAPI IsWindow(HWND window);
/* left = top = 0, right = width, bottom = height. */
HOVWIN32_EXPORT BOOL WINAPI GetClientRect(HWND window, LPRECT rect);

/* Blocks until answered (see hovwin32_testing.h); prints the box to stderr. */
HOVWIN32_EXPORT int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

/* ---- C runtime ------------------------------------------------------------- */

/* As on Windows: %s/%c in the format take wide arguments, %S/%C narrow ones.
   Returns the characters written, or -1 with an empty string in `buffer`
   when the output does not fit `size` characters (Windows would call its
   invalid-parameter handler and end the process; this does not) or the
   arguments are invalid. */
HOVWIN32_EXPORT int swprintf_s(wchar_t* buffer, size_t size, const wchar_t* format, ...);

#ifdef __cplusplus
} /* extern "C" */

template <size_t N, typename... Args>
inline int swprintf_s(wchar_t (&buffer)[N], const wchar_t* format, Args... args)
{
    return swprintf_s(buffer, N, format, args...);
}
#endif

/* ---- Generic names of the A/W calls ---------------------------------------- */

/* As in the real header, each call that exists in an ANSI and a wide form has
   a generic name that is a macro: the W form under UNICODE (as this code base
   is built), else the A form. The macros rename every use of the name after
   this header, also member functions of other classes: `Nuvola::GetObject`
   becomes `GetObjectW`, `CefFrame::LoadString` `LoadStringW`. A header that
   declares such a name must therefore include <windows.h> itself, so that its
   declaration and every use are spelt alike whatever a translation unit
   includes first. This stand-in declares only the W forms it implements. */

#ifdef UNICODE
#define HOVWIN32_AW_(name) name##W
#else
#define HOVWIN32_AW_(name) name##A
#endif

/* kernel32: modules, processes, environment */
#define LoadLibrary HOVWIN32_AW_(LoadLibrary)
#define LoadLibraryEx HOVWIN32_AW_(LoadLibraryEx)
#define GetModuleHandle HOVWIN32_AW_(GetModuleHandle)
#define GetModuleHandleEx HOVWIN32_AW_(GetModuleHandleEx)
#define GetModuleFileName HOVWIN32_AW_(GetModuleFileName)
#define FormatMessage HOVWIN32_AW_(FormatMessage)
#define OutputDebugString HOVWIN32_AW_(OutputDebugString)
#define FatalAppExit HOVWIN32_AW_(FatalAppExit)
#define GetCommandLine HOVWIN32_AW_(GetCommandLine)
#define GetStartupInfo HOVWIN32_AW_(GetStartupInfo)
#define CreateProcess HOVWIN32_AW_(CreateProcess)
#define GetEnvironmentVariable HOVWIN32_AW_(GetEnvironmentVariable)
#define SetEnvironmentVariable HOVWIN32_AW_(SetEnvironmentVariable)
#define ExpandEnvironmentStrings HOVWIN32_AW_(ExpandEnvironmentStrings)
#define GetComputerName HOVWIN32_AW_(GetComputerName)
#define GetUserName HOVWIN32_AW_(GetUserName)
#define GetVersionEx HOVWIN32_AW_(GetVersionEx)
#define GetSystemDirectory HOVWIN32_AW_(GetSystemDirectory)
#define GetWindowsDirectory HOVWIN32_AW_(GetWindowsDirectory)
#define SetDllDirectory HOVWIN32_AW_(SetDllDirectory)
#define GetPrivateProfileString HOVWIN32_AW_(GetPrivateProfileString)
#define GetPrivateProfileInt HOVWIN32_AW_(GetPrivateProfileInt)
#define WritePrivateProfileString HOVWIN32_AW_(WritePrivateProfileString)
#define FindResource HOVWIN32_AW_(FindResource)
#define FindResourceEx HOVWIN32_AW_(FindResourceEx)

/* kernel32: files and folders */
#define CreateFile HOVWIN32_AW_(CreateFile)
#define DeleteFile HOVWIN32_AW_(DeleteFile)
#define CopyFile HOVWIN32_AW_(CopyFile)
#define CopyFileEx HOVWIN32_AW_(CopyFileEx)
#define MoveFile HOVWIN32_AW_(MoveFile)
#define MoveFileEx HOVWIN32_AW_(MoveFileEx)
#define ReplaceFile HOVWIN32_AW_(ReplaceFile)
#define CreateDirectory HOVWIN32_AW_(CreateDirectory)
#define RemoveDirectory HOVWIN32_AW_(RemoveDirectory)
#define GetCurrentDirectory HOVWIN32_AW_(GetCurrentDirectory)
#define SetCurrentDirectory HOVWIN32_AW_(SetCurrentDirectory)
#define GetFileAttributes HOVWIN32_AW_(GetFileAttributes)
#define GetFileAttributesEx HOVWIN32_AW_(GetFileAttributesEx)
#define SetFileAttributes HOVWIN32_AW_(SetFileAttributes)
#define FindFirstFile HOVWIN32_AW_(FindFirstFile)
#define FindFirstFileEx HOVWIN32_AW_(FindFirstFileEx)
#define FindNextFile HOVWIN32_AW_(FindNextFile)
#define GetFullPathName HOVWIN32_AW_(GetFullPathName)
#define GetLongPathName HOVWIN32_AW_(GetLongPathName)
#define GetShortPathName HOVWIN32_AW_(GetShortPathName)
#define GetTempPath HOVWIN32_AW_(GetTempPath)
#define GetTempFileName HOVWIN32_AW_(GetTempFileName)
#define SearchPath HOVWIN32_AW_(SearchPath)
#define GetDriveType HOVWIN32_AW_(GetDriveType)
#define GetDiskFreeSpaceEx HOVWIN32_AW_(GetDiskFreeSpaceEx)
#define GetVolumeInformation HOVWIN32_AW_(GetVolumeInformation)

/* kernel32: synchronisation objects and file mappings */
#define CreateEvent HOVWIN32_AW_(CreateEvent)
#define OpenEvent HOVWIN32_AW_(OpenEvent)
#define CreateMutex HOVWIN32_AW_(CreateMutex)
#define OpenMutex HOVWIN32_AW_(OpenMutex)
#define CreateSemaphore HOVWIN32_AW_(CreateSemaphore)
#define OpenSemaphore HOVWIN32_AW_(OpenSemaphore)
#define CreateWaitableTimer HOVWIN32_AW_(CreateWaitableTimer)
#define CreateFileMapping HOVWIN32_AW_(CreateFileMapping)
#define OpenFileMapping HOVWIN32_AW_(OpenFileMapping)
#define CreateNamedPipe HOVWIN32_AW_(CreateNamedPipe)
#define WaitNamedPipe HOVWIN32_AW_(WaitNamedPipe)

/* kernel32: strings, locales, console */
#define lstrlen HOVWIN32_AW_(lstrlen)
#define lstrcmp HOVWIN32_AW_(lstrcmp)
#define lstrcmpi HOVWIN32_AW_(lstrcmpi)
#define lstrcpy HOVWIN32_AW_(lstrcpy)
#define lstrcpyn HOVWIN32_AW_(lstrcpyn)
#define lstrcat HOVWIN32_AW_(lstrcat)
#define CompareString HOVWIN32_AW_(CompareString)
#define LCMapString HOVWIN32_AW_(LCMapString)
#define GetLocaleInfo HOVWIN32_AW_(GetLocaleInfo)
#define GetDateFormat HOVWIN32_AW_(GetDateFormat)
#define GetTimeFormat HOVWIN32_AW_(GetTimeFormat)
#define GetNumberFormat HOVWIN32_AW_(GetNumberFormat)
#define WriteConsole HOVWIN32_AW_(WriteConsole)
#define ReadConsole HOVWIN32_AW_(ReadConsole)
#define SetConsoleTitle HOVWIN32_AW_(SetConsoleTitle)

/* user32: windows, classes and messages */
#define RegisterClass HOVWIN32_AW_(RegisterClass)
#define RegisterClassEx HOVWIN32_AW_(RegisterClassEx)
#define UnregisterClass HOVWIN32_AW_(UnregisterClass)
#define GetClassInfo HOVWIN32_AW_(GetClassInfo)
#define GetClassInfoEx HOVWIN32_AW_(GetClassInfoEx)
#define GetClassName HOVWIN32_AW_(GetClassName)
#define RealGetWindowClass HOVWIN32_AW_(RealGetWindowClass)
#define CreateWindow HOVWIN32_AW_(CreateWindow)
#define CreateWindowEx HOVWIN32_AW_(CreateWindowEx)
#define CreateMDIWindow HOVWIN32_AW_(CreateMDIWindow)
#define FindWindow HOVWIN32_AW_(FindWindow)
#define FindWindowEx HOVWIN32_AW_(FindWindowEx)
#define GetWindowText HOVWIN32_AW_(GetWindowText)
#define GetWindowTextLength HOVWIN32_AW_(GetWindowTextLength)
#define SetWindowText HOVWIN32_AW_(SetWindowText)
#define GetWindowLong HOVWIN32_AW_(GetWindowLong)
#define SetWindowLong HOVWIN32_AW_(SetWindowLong)
#define GetWindowLongPtr HOVWIN32_AW_(GetWindowLongPtr)
#define SetWindowLongPtr HOVWIN32_AW_(SetWindowLongPtr)
#define GetClassLong HOVWIN32_AW_(GetClassLong)
#define SetClassLong HOVWIN32_AW_(SetClassLong)
#define GetClassLongPtr HOVWIN32_AW_(GetClassLongPtr)
#define SetClassLongPtr HOVWIN32_AW_(SetClassLongPtr)
#define GetProp HOVWIN32_AW_(GetProp)
#define SetProp HOVWIN32_AW_(SetProp)
#define RemoveProp HOVWIN32_AW_(RemoveProp)
#define EnumProps HOVWIN32_AW_(EnumProps)
#define EnumPropsEx HOVWIN32_AW_(EnumPropsEx)
#define DefWindowProc HOVWIN32_AW_(DefWindowProc)
#define CallWindowProc HOVWIN32_AW_(CallWindowProc)
#define DefDlgProc HOVWIN32_AW_(DefDlgProc)
#define DefFrameProc HOVWIN32_AW_(DefFrameProc)
#define DefMDIChildProc HOVWIN32_AW_(DefMDIChildProc)
#define GetMessage HOVWIN32_AW_(GetMessage)
#define PeekMessage HOVWIN32_AW_(PeekMessage)
#define DispatchMessage HOVWIN32_AW_(DispatchMessage)
#define PostMessage HOVWIN32_AW_(PostMessage)
#define PostThreadMessage HOVWIN32_AW_(PostThreadMessage)
#define SendMessage HOVWIN32_AW_(SendMessage)
#define SendMessageTimeout HOVWIN32_AW_(SendMessageTimeout)
#define SendMessageCallback HOVWIN32_AW_(SendMessageCallback)
#define SendNotifyMessage HOVWIN32_AW_(SendNotifyMessage)
#define BroadcastSystemMessage HOVWIN32_AW_(BroadcastSystemMessage)
#define RegisterWindowMessage HOVWIN32_AW_(RegisterWindowMessage)
#define IsDialogMessage HOVWIN32_AW_(IsDialogMessage)
#define TranslateAccelerator HOVWIN32_AW_(TranslateAccelerator)
#define SetWindowsHookEx HOVWIN32_AW_(SetWindowsHookEx)
#define CallMsgFilter HOVWIN32_AW_(CallMsgFilter)

/* user32: dialogs, boxes, menus, resources, input, text */
#define MessageBox HOVWIN32_AW_(MessageBox)
#define MessageBoxEx HOVWIN32_AW_(MessageBoxEx)
#define MessageBoxIndirect HOVWIN32_AW_(MessageBoxIndirect)
#define CreateDialog HOVWIN32_AW_(CreateDialog)
#define CreateDialogParam HOVWIN32_AW_(CreateDialogParam)
#define CreateDialogIndirect HOVWIN32_AW_(CreateDialogIndirect)
#define CreateDialogIndirectParam HOVWIN32_AW_(CreateDialogIndirectParam)
#define DialogBox HOVWIN32_AW_(DialogBox)
#define DialogBoxParam HOVWIN32_AW_(DialogBoxParam)
#define DialogBoxIndirect HOVWIN32_AW_(DialogBoxIndirect)
#define DialogBoxIndirectParam HOVWIN32_AW_(DialogBoxIndirectParam)
#define GetDlgItemText HOVWIN32_AW_(GetDlgItemText)
#define SetDlgItemText HOVWIN32_AW_(SetDlgItemText)
#define SendDlgItemMessage HOVWIN32_AW_(SendDlgItemMessage)
#define AppendMenu HOVWIN32_AW_(AppendMenu)
#define InsertMenu HOVWIN32_AW_(InsertMenu)
#define ModifyMenu HOVWIN32_AW_(ModifyMenu)
#define GetMenuString HOVWIN32_AW_(GetMenuString)
#define InsertMenuItem HOVWIN32_AW_(InsertMenuItem)
#define GetMenuItemInfo HOVWIN32_AW_(GetMenuItemInfo)
#define SetMenuItemInfo HOVWIN32_AW_(SetMenuItemInfo)
#define LoadMenu HOVWIN32_AW_(LoadMenu)
#define LoadMenuIndirect HOVWIN32_AW_(LoadMenuIndirect)
#define LoadAccelerators HOVWIN32_AW_(LoadAccelerators)
#define CreateAcceleratorTable HOVWIN32_AW_(CreateAcceleratorTable)
#define LoadString HOVWIN32_AW_(LoadString)
#define LoadIcon HOVWIN32_AW_(LoadIcon)
#define LoadCursor HOVWIN32_AW_(LoadCursor)
#define LoadCursorFromFile HOVWIN32_AW_(LoadCursorFromFile)
#define LoadBitmap HOVWIN32_AW_(LoadBitmap)
#define LoadImage HOVWIN32_AW_(LoadImage)
#define RegisterClipboardFormat HOVWIN32_AW_(RegisterClipboardFormat)
#define GetClipboardFormatName HOVWIN32_AW_(GetClipboardFormatName)
#define GetKeyNameText HOVWIN32_AW_(GetKeyNameText)
#define MapVirtualKey HOVWIN32_AW_(MapVirtualKey)
#define MapVirtualKeyEx HOVWIN32_AW_(MapVirtualKeyEx)
#define VkKeyScan HOVWIN32_AW_(VkKeyScan)
#define VkKeyScanEx HOVWIN32_AW_(VkKeyScanEx)
#define LoadKeyboardLayout HOVWIN32_AW_(LoadKeyboardLayout)
#define GetKeyboardLayoutName HOVWIN32_AW_(GetKeyboardLayoutName)
#define CharUpper HOVWIN32_AW_(CharUpper)
#define CharUpperBuff HOVWIN32_AW_(CharUpperBuff)
#define CharLower HOVWIN32_AW_(CharLower)
#define CharLowerBuff HOVWIN32_AW_(CharLowerBuff)
#define CharNext HOVWIN32_AW_(CharNext)
#define CharPrev HOVWIN32_AW_(CharPrev)
#define IsCharAlpha HOVWIN32_AW_(IsCharAlpha)
#define IsCharAlphaNumeric HOVWIN32_AW_(IsCharAlphaNumeric)
#define IsCharUpper HOVWIN32_AW_(IsCharUpper)
#define IsCharLower HOVWIN32_AW_(IsCharLower)
#define wsprintf HOVWIN32_AW_(wsprintf)
#define wvsprintf HOVWIN32_AW_(wvsprintf)
#define DrawText HOVWIN32_AW_(DrawText)
#define DrawTextEx HOVWIN32_AW_(DrawTextEx)
#define DrawState HOVWIN32_AW_(DrawState)
#define GrayString HOVWIN32_AW_(GrayString)
#define TabbedTextOut HOVWIN32_AW_(TabbedTextOut)
#define GetTabbedTextExtent HOVWIN32_AW_(GetTabbedTextExtent)
#define SystemParametersInfo HOVWIN32_AW_(SystemParametersInfo)
#define GetMonitorInfo HOVWIN32_AW_(GetMonitorInfo)
#define EnumDisplaySettings HOVWIN32_AW_(EnumDisplaySettings)
#define EnumDisplayDevices HOVWIN32_AW_(EnumDisplayDevices)
#define ChangeDisplaySettings HOVWIN32_AW_(ChangeDisplaySettings)
#define CreateDesktop HOVWIN32_AW_(CreateDesktop)
#define OpenDesktop HOVWIN32_AW_(OpenDesktop)
#define CreateWindowStation HOVWIN32_AW_(CreateWindowStation)
#define OpenWindowStation HOVWIN32_AW_(OpenWindowStation)
#define GetUserObjectInformation HOVWIN32_AW_(GetUserObjectInformation)
#define WinHelp HOVWIN32_AW_(WinHelp)

/* gdi32 */
#define GetObject HOVWIN32_AW_(GetObject)
#define CreateFont HOVWIN32_AW_(CreateFont)
#define CreateFontIndirect HOVWIN32_AW_(CreateFontIndirect)
#define CreateDC HOVWIN32_AW_(CreateDC)
#define CreateIC HOVWIN32_AW_(CreateIC)
#define ResetDC HOVWIN32_AW_(ResetDC)
#define TextOut HOVWIN32_AW_(TextOut)
#define ExtTextOut HOVWIN32_AW_(ExtTextOut)
#define PolyTextOut HOVWIN32_AW_(PolyTextOut)
#define GetTextFace HOVWIN32_AW_(GetTextFace)
#define GetTextMetrics HOVWIN32_AW_(GetTextMetrics)
#define GetTextExtentPoint HOVWIN32_AW_(GetTextExtentPoint)
#define GetTextExtentPoint32 HOVWIN32_AW_(GetTextExtentPoint32)
#define GetTextExtentExPoint HOVWIN32_AW_(GetTextExtentExPoint)
#define GetCharWidth HOVWIN32_AW_(GetCharWidth)
#define GetCharWidth32 HOVWIN32_AW_(GetCharWidth32)
#define GetCharABCWidths HOVWIN32_AW_(GetCharABCWidths)
#define GetGlyphOutline HOVWIN32_AW_(GetGlyphOutline)
#define GetOutlineTextMetrics HOVWIN32_AW_(GetOutlineTextMetrics)
#define GetKerningPairs HOVWIN32_AW_(GetKerningPairs)
#define EnumFonts HOVWIN32_AW_(EnumFonts)
#define EnumFontFamilies HOVWIN32_AW_(EnumFontFamilies)
#define EnumFontFamiliesEx HOVWIN32_AW_(EnumFontFamiliesEx)
#define AddFontResource HOVWIN32_AW_(AddFontResource)
#define RemoveFontResource HOVWIN32_AW_(RemoveFontResource)
#define CreateMetaFile HOVWIN32_AW_(CreateMetaFile)
#define CopyMetaFile HOVWIN32_AW_(CopyMetaFile)
#define CreateEnhMetaFile HOVWIN32_AW_(CreateEnhMetaFile)
#define CopyEnhMetaFile HOVWIN32_AW_(CopyEnhMetaFile)
#define GetEnhMetaFile HOVWIN32_AW_(GetEnhMetaFile)
#define StartDoc HOVWIN32_AW_(StartDoc)

/* advapi32: registry, event log, accounts, services */
#define RegCreateKey HOVWIN32_AW_(RegCreateKey)
#define RegCreateKeyEx HOVWIN32_AW_(RegCreateKeyEx)
#define RegOpenKey HOVWIN32_AW_(RegOpenKey)
#define RegOpenKeyEx HOVWIN32_AW_(RegOpenKeyEx)
#define RegDeleteKey HOVWIN32_AW_(RegDeleteKey)
#define RegDeleteValue HOVWIN32_AW_(RegDeleteValue)
#define RegEnumKey HOVWIN32_AW_(RegEnumKey)
#define RegEnumKeyEx HOVWIN32_AW_(RegEnumKeyEx)
#define RegEnumValue HOVWIN32_AW_(RegEnumValue)
#define RegQueryInfoKey HOVWIN32_AW_(RegQueryInfoKey)
#define RegQueryValue HOVWIN32_AW_(RegQueryValue)
#define RegQueryValueEx HOVWIN32_AW_(RegQueryValueEx)
#define RegSetValue HOVWIN32_AW_(RegSetValue)
#define RegSetValueEx HOVWIN32_AW_(RegSetValueEx)
#define RegConnectRegistry HOVWIN32_AW_(RegConnectRegistry)
#define RegisterEventSource HOVWIN32_AW_(RegisterEventSource)
#define ReportEvent HOVWIN32_AW_(ReportEvent)
#define OpenEventLog HOVWIN32_AW_(OpenEventLog)
#define LookupAccountName HOVWIN32_AW_(LookupAccountName)
#define LookupAccountSid HOVWIN32_AW_(LookupAccountSid)
#define LookupPrivilegeValue HOVWIN32_AW_(LookupPrivilegeValue)
#define LogonUser HOVWIN32_AW_(LogonUser)
#define CreateProcessAsUser HOVWIN32_AW_(CreateProcessAsUser)
#define OpenSCManager HOVWIN32_AW_(OpenSCManager)
#define OpenService HOVWIN32_AW_(OpenService)
#define CreateService HOVWIN32_AW_(CreateService)
#define StartService HOVWIN32_AW_(StartService)
#define ChangeServiceConfig HOVWIN32_AW_(ChangeServiceConfig)
#define QueryServiceConfig HOVWIN32_AW_(QueryServiceConfig)
#define RegisterServiceCtrlHandler HOVWIN32_AW_(RegisterServiceCtrlHandler)
#define StartServiceCtrlDispatcher HOVWIN32_AW_(StartServiceCtrlDispatcher)

#endif /* HOVWIN32_WINDOWS_H */
