// Va en cada banco: compilado sin optimizar (la orden de CI los construye a -O0 solo para ver que compilan)
// sus cifras no valen nada, y sale con un aviso antes de medir.
#include <cstdio>
#include <cstdlib>

#ifndef __OPTIMIZE__
namespace SinOptimizarInterno {

[[maybe_unused]] const bool negado = [] {
    std::fputs(
        "Este banco está compilado sin optimizar (VELMORA_OPTIMIZACION_BANCOS=-O0, como lo construye "
        "la orden de CI): sus cifras no valen. Reconfigura el build con -DVELMORA_OPTIMIZACION_BANCOS= y "
        "vuelve a construirlo.\n",
        stderr);
    std::exit(2);
    return true;
}();

} // namespace SinOptimizarInterno
#endif
