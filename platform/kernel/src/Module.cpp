// Module loading: symbol checks against the exported table, parameters,
// init/exit, and clean-up of what a module leaves behind.
#include "KernelState.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace simkernel {

namespace {

// Strong undefined symbols of a shared object, from its dynamic symbol table.
bool UndefinedSymbols(const std::string &path, std::vector<std::string> &out)
{
    // The file is mapped read-only and parsed in place, so no module code runs here and a bad
    // import is found before dlopen. False means the file can't be opened, is shorter than an ELF
    // header or fails the header check, and KernelLoadModule turns that into -ENOENT.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size < (off_t)sizeof(Elf64_Ehdr)) {
        close(fd);
        return false;
    }
    size_t size = (size_t)st.st_size;
    void *map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping stays valid after the descriptor is closed, so closing here covers both the mmap
    // failure and the normal path.
    close(fd);
    if (map == MAP_FAILED)
        return false;
    const auto *base = static_cast<const unsigned char *>(map);
    const auto *eh = reinterpret_cast<const Elf64_Ehdr *>(base);
    bool ok = memcmp(eh->e_ident, ELFMAG, SELFMAG) == 0 && eh->e_ident[EI_CLASS] == ELFCLASS64 &&
              eh->e_shoff + (uint64_t)eh->e_shnum * sizeof(Elf64_Shdr) <= size;
    if (ok) {
        const auto *sh = reinterpret_cast<const Elf64_Shdr *>(base + eh->e_shoff);
        for (unsigned i = 0; i < eh->e_shnum; i++) {
            // For a dynamic symbol section, sh_link is the index of the section that holds its
            // names.
            if (sh[i].sh_type != SHT_DYNSYM || sh[i].sh_link >= eh->e_shnum)
                continue;
            const Elf64_Shdr &strSh = sh[sh[i].sh_link];
            if (sh[i].sh_offset + sh[i].sh_size > size || strSh.sh_offset + strSh.sh_size > size)
                break;
            const auto *syms = reinterpret_cast<const Elf64_Sym *>(base + sh[i].sh_offset);
            const char *strs = reinterpret_cast<const char *>(base + strSh.sh_offset);
            size_t n = sh[i].sh_size / sizeof(Elf64_Sym);
            // Entry 0 of an ELF symbol table is a reserved null entry, so the scan starts at 1.
            for (size_t k = 1; k < n; k++) {
                // Weak imports are passed over because the dynamic linker may leave them null, so
                // a missing one must not stop the load.
                if (syms[k].st_shndx != SHN_UNDEF || ELF64_ST_BIND(syms[k].st_info) != STB_GLOBAL)
                    continue;
                if (syms[k].st_name >= strSh.sh_size)
                    continue;
                out.emplace_back(strs + syms[k].st_name);
            }
        }
    }
    munmap(map, size);
    return ok;
}

// KernelLoadModule refuses a name that is already taken, so at most one record matches.
Module *Find(const std::string &name)
{
    for (auto &m : K().modules)
        if (m->name == name)
            return m.get();
    return nullptr;
}

// Searches in load order. Pass a null addr when only the owner matters, as the import check does.
Module *Exporter(const std::string &sym, void **addr)
{
    for (auto &m : K().modules)
        for (auto &e : m->exports)
            if (e.first == sym) {
                if (addr)
                    *addr = e.second;
                return m.get();
            }
    return nullptr;
}

// Writes straight into the module's own variable at the registered address. An unknown name and a
// malformed value both return false, so the caller logs both as an unknown parameter and fails the
// load with -EINVAL.
bool SetParam(Module *m, const std::string &name, const std::string &value)
{
    for (auto &p : m->params) {
        if (p.name != name)
            continue;
        const std::string &t = p.type;
        char *end = nullptr;
        if (t == "charp") {
            // Kept for the module's lifetime, as the kernel keeps the argument page.
            char *copy = strdup(value.c_str());
            // The variable at addr is itself a char pointer, so the pointer is stored there, not
            // the text.
            memcpy(p.addr, &copy, sizeof(copy));
            return true;
        }
        if (t == "bool" || t == "invbool") {
            // A bare "leaky" without '=' arrives with an empty value and switches the flag on.
            int v = value.empty() || value == "1" || value == "y" || value == "Y";
            if (!(v || value == "0" || value == "n" || value == "N"))
                return false;
            if (t == "invbool")
                v = !v;
            if (p.size == 1)
                *static_cast<unsigned char *>(p.addr) = (unsigned char)v;
            else
                *static_cast<int *>(p.addr) = v;
            return true;
        }
        // Base 0 takes the base from the prefix: "0x10" gives 16, "010" gives 8.
        long long v = strtoll(value.c_str(), &end, 0);
        // An empty value needs its own test, since end would also point at a terminator there.
        // "3x" fails because end stops at the x.
        if (value.empty() || *end)
            return false;
        // Only the low p.size bytes are stored: -1 in a two-byte parameter becomes 0xFFFF, which a
        // signed variable reads back as -1.
        switch (p.size) {
        case 1: *static_cast<uint8_t *>(p.addr) = (uint8_t)v; break;
        case 2: *static_cast<uint16_t *>(p.addr) = (uint16_t)v; break;
        case 4: *static_cast<uint32_t *>(p.addr) = (uint32_t)v; break;
        case 8: *static_cast<uint64_t *>(p.addr) = (uint64_t)v; break;
        default: return false;
        }
        return true;
    }
    return false;
}

void Drop(Module *m)
{
    for (const auto &u : m->uses)
        if (Module *d = Find(u))
            d->users--;
    if (m->handle)
        dlclose(m->handle);
    auto &v = K().modules;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == m) {
            // The list owns the Module, so erasing the entry frees it and m must not be used
            // afterwards. The break is needed because the iterator is no longer valid.
            v.erase(it);
            break;
        }
}

}  // namespace

// dladdr names the shared object that holds addr. The match is a plain text comparison, so
// Module::path must stay the exact string given to dlopen.
Module *ModuleAt(const void *addr)
{
    if (!addr)
        return nullptr;
    Dl_info info;
    if (!dladdr(addr, &info) || !info.dli_fname)
        return nullptr;
    for (auto &m : K().modules)
        if (m->path == info.dli_fname)
            return m.get();
    if (K().loading && K().loading->path == info.dli_fname)
        return K().loading;
    return nullptr;
}

}  // namespace simkernel

using namespace simkernel;

extern "C" {

// The __kmod_ calls take effect only while K().loading is set, which is just around dlopen, and
// are ignored at other times. The function is only stored here; KernelLoadModule runs it after the
// parameters are set.
void __kmod_register_init(struct module *mod, int (*fn)(void))
{
    if (Module *m = K().loading) {
        m->self = mod;
        m->init = fn;
    }
}

void __kmod_register_exit(struct module *mod, void (*fn)(void))
{
    if (Module *m = K().loading) {
        m->self = mod;
        m->exit = fn;
    }
}

void __kmod_register_param(const char *name, const char *type, void *addr, unsigned int size)
{
    if (Module *m = K().loading)
        m->params.push_back({ name, type, addr, size });
}

void __kmod_export(const char *name, void *addr)
{
    if (Module *m = K().loading)
        m->exports.emplace_back(name, addr);
}

// A repeated tag replaces the earlier value.
void __kmod_info(const char *tag, const char *value)
{
    if (Module *m = K().loading)
        m->info[tag] = value;
}

// A null or empty directory makes the next KernelModuleDir call choose the default again.
void KernelSetModuleDir(const char *dir)
{
    K().moduleDir = dir ? dir : "";
}

const char *KernelModuleDir(void)
{
    Kernel &k = K();
    if (k.moduleDir.empty()) {
        const char *env = getenv("PHONE_KMODULE_DIR");
        // The choice is kept in moduleDir, so a later change of the environment variable has no
        // effect until the directory is cleared.
        k.moduleDir = env && *env ? env : PHONE_KMODULE_DIR_DEFAULT;
    }
    return k.moduleDir.c_str();
}

// The order matters: imports are checked on the file, dlopen fills the record, then come duplicate
// exports, parameters and finally init. Failures before the record joins the list need no
// clean-up; later ones go through Drop.
int KernelLoadModule(const char *name, const char *params)
{
    Kernel &k = K();
    if (!name || !*name || strchr(name, '/'))
        return -EINVAL;
    if (Find(name))
        return -EEXIST;
    auto m = std::make_unique<Module>();
    m->name = name;
    m->path = std::string(KernelModuleDir()) + "/" + name + ".ko";
    std::vector<std::string> undef;
    if (access(m->path.c_str(), R_OK) != 0 || !UndefinedSymbols(m->path, undef)) {
        Logf("<3>%s: no module file %s\n", name, m->path.c_str());
        return -ENOENT;
    }
    for (const auto &sym : undef) {
        if (Module *e = Exporter(sym, nullptr)) {
            m->uses.insert(e->name);
            continue;
        }
        // Kernel services and the C library resolve from the kernel itself;
        // another module's symbol is reachable only when exported.
        void *addr = dlsym(RTLD_DEFAULT, sym.c_str());
        // RTLD_DEFAULT also finds symbols of modules opened with RTLD_GLOBAL, so an address inside
        // a module counts as unknown here.
        if (addr && !ModuleAt(addr))
            continue;
        Logf("<4>%s: Unknown symbol %s\n", name, sym.c_str());
        return -ENOENT;
    }
    // The Module itself does not move when the list grows, so this raw pointer stays good after
    // the unique_ptr is handed over.
    Module *mp = m.get();
    k.modules.push_back(std::move(m));
    k.loading = mp;
    // RTLD_GLOBAL lets modules loaded later bind to this one's symbols; RTLD_NOW makes an
    // unresolved function fail here and not at its first call.
    mp->handle = dlopen(mp->path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    k.loading = nullptr;
    if (!mp->handle) {
        Logf("<3>%s: %s\n", name, dlerror());
        Drop(mp);
        return -ENOEXEC;
    }
    // The exports are known only once dlopen has run the registrations. A second owner of a name
    // would make Exporter's answer depend on load order.
    for (const auto &e : mp->exports) {
        for (auto &other : k.modules)
            if (other.get() != mp)
                for (auto &oe : other->exports)
                    if (oe.first == e.first) {
                        Logf("<4>%s: exports duplicate symbol %s (owned by %s)\n", name, e.first.c_str(),
                             other->name.c_str());
                        Drop(mp);
                        return -ENOEXEC;
                    }
    }
    std::string rest = params ? params : "";
    size_t pos = 0;
    while (pos < rest.size()) {
        // Arguments are split at each space or tab with no quoting, so a value can't contain
        // blanks. Two blanks in a row give an empty argument, which is skipped.
        size_t sp = rest.find_first_of(" \t", pos);
        std::string arg = rest.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
        pos = sp == std::string::npos ? rest.size() : sp + 1;
        if (arg.empty())
            continue;
        size_t eq = arg.find('=');
        std::string pn = arg.substr(0, eq), pv = eq == std::string::npos ? "" : arg.substr(eq + 1);
        if (!SetParam(mp, pn, pv)) {
            Logf("<4>%s: Unknown parameter `%s'\n", name, pn.c_str());
            Drop(mp);
            return -EINVAL;
        }
    }
    // These counts make KernelUnloadModule answer -EBUSY for an exporter in use. As uses is a set,
    // an importer counts once however many symbols it takes.
    for (const auto &u : mp->uses)
        if (Module *d = Find(u))
            d->users++;
    int rc = 0;
    if (mp->init) {
        pid_t saved = k.curPid;
        // Init runs with process id 0, not as the process that asked for the load, whose id is put
        // back afterwards.
        k.curPid = 0;
        rc = mp->init();
        k.curPid = saved;
        RunTasklets();
    }
    if (rc != 0) {
        // ReapModule must come before Drop: timers and entries left registered point into code
        // that dlclose may unmap.
        ReapModule(mp);
        Drop(mp);
        // A positive result from init also fails the load and is reported as -EINVAL.
        return rc < 0 ? rc : -EINVAL;
    }
    return 0;
}

int KernelUnloadModule(const char *name)
{
    Kernel &k = K();
    Module *m = name ? Find(name) : nullptr;
    if (!m)
        return -ENOENT;
    // A module with an init but no exit can't be unloaded.
    if (m->users > 0 || (m->init && !m->exit))
        return -EBUSY;
    if (m->exit) {
        pid_t saved = k.curPid;
        k.curPid = 0;
        m->exit();
        k.curPid = saved;
        RunTasklets();
    }
    ReapModule(m);
    Drop(m);
    return 0;
}

int KernelModuleLoaded(const char *name)
{
    return name && Find(name) ? 1 : 0;
}

void *KernelFindSymbol(const char *name)
{
    void *addr = nullptr;
    return name && Exporter(name, &addr) ? addr : nullptr;
}

}  // extern "C"
