/* Makes sgp4ecef.exe callable when another program loads it as a library.
 *
 * Windows (and Wine) map an executable that LoadLibrary is asked for, but do
 * not prepare it the way they prepare a DLL: its imports are not resolved,
 * its base relocations are not necessarily applied when it lands away from
 * its preferred base (it always does when the host is itself a 64-bit
 * executable at the default base), its CRT start-up never runs and it is
 * unmapped on FreeLibrary. An exported function that reaches the C runtime
 * would jump through an empty import slot.
 *
 * sgp4ecef_self_start() is called at the top of each export of the
 * executable. When the executable is the process's own program it does
 * nothing. Otherwise, once per process, it
 *   1. finds kernel32.dll in the loader's module list (the PEB), and its
 *      GetProcAddress and LoadLibraryA in kernel32's export table;
 *   2. applies the image's base relocations if the loader left them
 *      undone (told by a pointer that holds its own address);
 *   3. fills the import address table;
 *   4. pins the module, so that FreeLibrary does not unmap code that the C
 *      runtime may still call at the host's exit (atexit handlers);
 *   5. runs mingw's pseudo-relocations and the static constructors.
 *
 * Until step 3 is complete this file must use no import and no absolute
 * address: it is compiled freestanding, without builtins turned into
 * library calls, and reaches everything RIP-relative or through the
 * functions it looked up.
 */

#include <windows.h>

/* The loader-structure offsets below (PEB at gs:0x60, its fields, the module
 * list entries) are those of 64-bit Windows; a 32-bit build would read the
 * wrong memory. */
#if !defined(_WIN64)
#error "self_start.c supports 64-bit Windows only: its loader offsets are those of x86-64"
#endif

#include "windows/self_start.h"

/* First byte of this image (its DOS header); the linker defines it. */
extern unsigned char __ImageBase[];

/* mingw runtime: auto-import fix-ups and the static-constructor runner
 * (libmingw32). Both guard themselves against running twice. */
void _pei386_runtime_relocator(void);
void __main(void);

/* Holds its own address. The linker writes the address for the preferred
 * base and records a base relocation for it; where the two differ after
 * loading, the relocations have not been applied. */
static void *volatile own_address = (void *)&own_address;

/* 0 not started, 1 in progress, 2 done, 3 failed. */
static volatile LONG start_state;

typedef FARPROC(WINAPI *GetProcAddressFn)(HMODULE, LPCSTR);
typedef HMODULE(WINAPI *LoadLibraryAFn)(LPCSTR);
typedef BOOL(WINAPI *VirtualProtectFn)(LPVOID, SIZE_T, DWORD, PDWORD);
typedef BOOL(WINAPI *GetModuleHandleExWFn)(DWORD, LPCWSTR, HMODULE *);
typedef BOOL(WINAPI *FlushInstructionCacheFn)(HANDLE, LPCVOID, SIZE_T);

struct Kernel32 {
    GetProcAddressFn get_proc_address;
    LoadLibraryAFn load_library;
    VirtualProtectFn virtual_protect;
    GetModuleHandleExWFn get_module_handle_ex;
    FlushInstructionCacheFn flush_instruction_cache;
};

/* Layout of the loader structures that are read here (64-bit Windows; the
 * public headers hide these fields). */
enum {
    PEB_IMAGE_BASE = 0x10,       /* PEB.ImageBaseAddress */
    PEB_LDR = 0x18,              /* PEB.Ldr */
    LDR_LOAD_ORDER_LIST = 0x10,  /* PEB_LDR_DATA.InLoadOrderModuleList */
    ENTRY_DLL_BASE = 0x30,       /* LDR_DATA_TABLE_ENTRY.DllBase */
    ENTRY_BASE_DLL_NAME = 0x58   /* LDR_DATA_TABLE_ENTRY.BaseDllName */
};

/* A counted UTF-16 string of the loader (UNICODE_STRING). */
struct CountedName {
    USHORT length;  /* bytes */
    USHORT capacity;
    WCHAR *text;
};

/* Function pointers come back as untyped addresses; GCC accepts the casts
 * through an integer or through the generic function type. */
typedef void (*AnyFunction)(void);
#define AS_FUNCTION(type, address) ((type)(ULONG_PTR)(address))
#define CAST_FUNCTION(type, function) ((type)(AnyFunction)(function))

/* Where this image lies now. Computed RIP-relative: GCC would otherwise read
 * the address of an external variable from a pointer in the data (.refptr),
 * which holds the preferred base until the relocations are applied. */
static unsigned char *image_base(void) {
    unsigned char *base;
    __asm__("leaq __ImageBase(%%rip), %0" : "=r"(base));
    return base;
}

/* The process environment block: at gs:0x60 on 64-bit Windows. */
static unsigned char *process_environment_block(void) {
    unsigned char *peb;
    __asm__("movq %%gs:0x60, %0" : "=r"(peb));
    return peb;
}

static IMAGE_NT_HEADERS64 *nt_headers(unsigned char *base) {
    return (IMAGE_NT_HEADERS64 *)(base + ((IMAGE_DOS_HEADER *)base)->e_lfanew);
}

static int lower_ascii(int c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

static int names_equal(const char *a, const char *b) {
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

/* Base of kernel32.dll from the loader's list of loaded modules. */
static unsigned char *find_kernel32(void) {
    static const char wanted[] = "kernel32.dll";
    unsigned char *peb = process_environment_block();
    unsigned char *ldr = *(unsigned char **)(peb + PEB_LDR);
    LIST_ENTRY *head = (LIST_ENTRY *)(ldr + LDR_LOAD_ORDER_LIST);
    for (LIST_ENTRY *link = head->Flink; link != head; link = link->Flink) {
        unsigned char *entry = (unsigned char *)link;
        struct CountedName *name = (struct CountedName *)(entry + ENTRY_BASE_DLL_NAME);
        unsigned length = name->length / sizeof(WCHAR);
        if (length != sizeof wanted - 1) continue;
        unsigned i = 0;
        while (i < length && lower_ascii(name->text[i]) == wanted[i]) ++i;
        if (i == length) return *(unsigned char **)(entry + ENTRY_DLL_BASE);
    }
    return 0;
}

/* Address of a named export of a loaded module, or null when it is absent
 * or forwarded to another module. */
static void *find_export(unsigned char *module, const char *wanted) {
    IMAGE_DATA_DIRECTORY dir =
        nt_headers(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (dir.VirtualAddress == 0) return 0;
    IMAGE_EXPORT_DIRECTORY *exports = (IMAGE_EXPORT_DIRECTORY *)(module + dir.VirtualAddress);
    DWORD *names = (DWORD *)(module + exports->AddressOfNames);
    WORD *ordinals = (WORD *)(module + exports->AddressOfNameOrdinals);
    DWORD *functions = (DWORD *)(module + exports->AddressOfFunctions);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        if (!names_equal((const char *)(module + names[i]), wanted)) continue;
        DWORD rva = functions[ordinals[i]];
        if (rva >= dir.VirtualAddress && rva < dir.VirtualAddress + dir.Size) return 0;
        return module + rva;
    }
    return 0;
}

static int find_kernel32_functions(struct Kernel32 *k) {
    unsigned char *kernel32 = find_kernel32();
    if (kernel32 == 0) return 0;
    k->get_proc_address = AS_FUNCTION(GetProcAddressFn, find_export(kernel32, "GetProcAddress"));
    k->load_library = AS_FUNCTION(LoadLibraryAFn, find_export(kernel32, "LoadLibraryA"));
    if (k->get_proc_address == 0 || k->load_library == 0) return 0;
    HMODULE h = (HMODULE)kernel32;
    k->virtual_protect =
        CAST_FUNCTION(VirtualProtectFn, k->get_proc_address(h, "VirtualProtect"));
    k->get_module_handle_ex =
        CAST_FUNCTION(GetModuleHandleExWFn, k->get_proc_address(h, "GetModuleHandleExW"));
    k->flush_instruction_cache =
        CAST_FUNCTION(FlushInstructionCacheFn, k->get_proc_address(h, "FlushInstructionCache"));
    return k->virtual_protect != 0 && k->get_module_handle_ex != 0 &&
           k->flush_instruction_cache != 0;
}

/* Applies the base relocations for a load `delta` bytes away from the
 * preferred base. Pages are made writable one block (one 4 KiB page) at a
 * time and given their protection back afterwards. A DIR64 field is 8 bytes
 * and may be followed by the image's end, so the span is measured exactly. */
static int apply_relocations(const struct Kernel32 *k, unsigned char *base, LONGLONG delta) {
    IMAGE_DATA_DIRECTORY dir =
        nt_headers(base)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC];
    if (dir.VirtualAddress == 0) return 0; /* relocations stripped: cannot move */
    unsigned char *block = base + dir.VirtualAddress;
    unsigned char *end = block + dir.Size;
    while (block < end) {
        IMAGE_BASE_RELOCATION *header = (IMAGE_BASE_RELOCATION *)block;
        if (header->SizeOfBlock < sizeof *header) return 0;
        unsigned char *page = base + header->VirtualAddress;
        WORD *entries = (WORD *)(header + 1);
        DWORD count = (header->SizeOfBlock - sizeof *header) / sizeof(WORD);
        /* The span to unprotect ends after the last field of the block, which
         * may straddle into the next page. */
        SIZE_T span = 0;
        for (DWORD i = 0; i < count; ++i) {
            SIZE_T field_end = (entries[i] & 0xfff) + sizeof(ULONGLONG);
            if (field_end > span) span = field_end;
        }
        DWORD old_protection;
        if (!k->virtual_protect(page, span, PAGE_EXECUTE_READWRITE, &old_protection))
            return 0;
        for (DWORD i = 0; i < count; ++i) {
            unsigned type = entries[i] >> 12;
            unsigned char *at = page + (entries[i] & 0xfff);
            if (type == IMAGE_REL_BASED_DIR64)
                *(ULONGLONG *)at += (ULONGLONG)delta;
            else if (type == IMAGE_REL_BASED_HIGHLOW)
                *(DWORD *)at += (DWORD)delta;
            else if (type != IMAGE_REL_BASED_ABSOLUTE)
                return 0;
        }
        DWORD ignored;
        k->virtual_protect(page, span, old_protection, &ignored);
        block += header->SizeOfBlock;
    }
    k->flush_instruction_cache((HANDLE)-1, 0, 0);
    return 1;
}

/* Fills the import address table: each imported module is loaded (which
 * also keeps it loaded for as long as this image is) and each slot gets the
 * address that GetProcAddress gives for its name or ordinal. */
static int resolve_imports(const struct Kernel32 *k, unsigned char *base) {
    IMAGE_DATA_DIRECTORY dir =
        nt_headers(base)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0) return 1;
    for (IMAGE_IMPORT_DESCRIPTOR *d = (IMAGE_IMPORT_DESCRIPTOR *)(base + dir.VirtualAddress);
         d->Name != 0; ++d) {
        HMODULE module = k->load_library((const char *)(base + d->Name));
        if (module == 0) return 0;
        IMAGE_THUNK_DATA64 *names = (IMAGE_THUNK_DATA64 *)(
            base + (d->OriginalFirstThunk != 0 ? d->OriginalFirstThunk : d->FirstThunk));
        IMAGE_THUNK_DATA64 *slots = (IMAGE_THUNK_DATA64 *)(base + d->FirstThunk);
        SIZE_T count = 0;
        while (names[count].u1.AddressOfData != 0) ++count;
        DWORD old_protection;
        if (!k->virtual_protect(slots, count * sizeof *slots, PAGE_READWRITE, &old_protection))
            return 0;
        for (SIZE_T i = 0; i < count; ++i) {
            ULONGLONG name = names[i].u1.AddressOfData;
            LPCSTR what = IMAGE_SNAP_BY_ORDINAL64(name)
                              ? (LPCSTR)(ULONG_PTR)IMAGE_ORDINAL64(name)
                              : (LPCSTR)((IMAGE_IMPORT_BY_NAME *)(base + name))->Name;
            FARPROC address = k->get_proc_address(module, what);
            if (address == 0) return 0;
            slots[i].u1.Function = (ULONGLONG)address;
        }
        DWORD ignored;
        k->virtual_protect(slots, count * sizeof *slots, old_protection, &ignored);
    }
    return 1;
}

static int start_as_library(void) {
    unsigned char *base = image_base();
    struct Kernel32 k;
    if (!find_kernel32_functions(&k)) return 0;
    LONGLONG delta = (LONGLONG)((ULONG_PTR)&own_address - (ULONG_PTR)own_address);
    if (delta != 0 && !apply_relocations(&k, base, delta)) return 0;
    if (!resolve_imports(&k, base)) return 0;
    HMODULE self;
    if (!k.get_module_handle_ex(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
            (LPCWSTR)base, &self))
        return 0;
    _pei386_runtime_relocator();
    __main();
    return 1;
}

int sgp4ecef_self_start(void) {
    for (;;) {
        LONG state = _InterlockedCompareExchange(&start_state, 1, 0);
        if (state == 2) return 1;
        if (state == 3) return 0;
        if (state == 0) break;
        __asm__ volatile("pause"); /* another thread is starting the image */
    }
    unsigned char *peb = process_environment_block();
    int ok = *(unsigned char **)(peb + PEB_IMAGE_BASE) == image_base() || start_as_library();
    _InterlockedExchange(&start_state, ok ? 2 : 3);
    return ok;
}
