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

#endif /* HOVWIN32_WINDOWS_H */
