#include "AvisoCaida.h"

#include <dlfcn.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#if !defined(__SANITIZE_ADDRESS__)
namespace {

constexpr int senales[] = {SIGSEGV, SIGBUS};
struct sigaction previas[std::size(senales)];

void alCaer(int senal, siginfo_t* info, void* contexto)
{
    const void* pc = nullptr;
#if defined(__x86_64__)
    pc = reinterpret_cast<const void*>(static_cast<ucontext_t*>(contexto)->uc_mcontext.gregs[REG_RIP]);
#else
    (void)contexto;
#endif
    // dladdr y snprintf no están en la lista de lo seguro en un manejador de señal, pero el proceso ya cae:
    // lo peor es que no se escriba la línea, y entonces el caso falla como sin ella.
    char linea[768];
    Dl_info donde{};
    int n;
    if (pc && dladdr(pc, &donde) && donde.dli_fname)
        n = std::snprintf(linea, sizeof linea, "\nvelmora-pruebas: señal %d en %s+0x%zx\n", senal,
                          donde.dli_fname,
                          static_cast<size_t>(reinterpret_cast<uintptr_t>(pc) -
                                              reinterpret_cast<uintptr_t>(donde.dli_fbase)));
    else
        n = std::snprintf(linea, sizeof linea, "\nvelmora-pruebas: señal %d en %p\n", senal, pc);
    if (n > 0) {
        const auto escrito = ::write(STDERR_FILENO, linea, std::min<size_t>(n, sizeof linea - 1));
        (void)escrito;
    }

    // Vuelve lo de antes (lo de Qt o Chromium si lo había, si no lo del sistema). Una falta de verdad se
    // repite al volver de aquí y la atiende; una señal mandada con kill se manda otra vez.
    for (size_t i = 0; i < std::size(senales); ++i)
        if (senales[i] == senal)
            sigaction(senal, &previas[i], nullptr);
    if (info->si_code <= 0)
        raise(senal);
}

} // namespace
#endif

void instalarAvisoCaida()
{
#if !defined(__SANITIZE_ADDRESS__)
    struct sigaction accion
    {
    };
    accion.sa_sigaction = alCaer;
    accion.sa_flags = SA_SIGINFO;
    sigemptyset(&accion.sa_mask);
    for (size_t i = 0; i < std::size(senales); ++i)
        sigaction(senales[i], &accion, &previas[i]);
#endif
}
