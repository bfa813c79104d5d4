// Va en cada banco: compilado sin optimizar (la orden de CI los construye a -O0 solo para ver que compilan)
// sus cifras no valen nada, y sale con un aviso antes de medir.
#include <cstdio>
#include <cstdlib>

#ifndef __OPTIMIZE__
namespace SinOptimizarInterno {

[[maybe_unused]] const bool negado = [] {
    std::fputs(
        "Este banco está compilado sin optimizar (un build Debug, o VELMORA_OPTIMIZACION_BANCOS=-O0 como lo "
        "construye la orden de CI): sus cifras no valen. Reconstrúyelo en Release o RelWithDebInfo, con "
        "-DVELMORA_OPTIMIZACION_BANCOS= al configurar.\n",
        stderr);
    std::exit(2);
    return true;
}();

} // namespace SinOptimizarInterno
#endif
