// Va en cada banco: compilado sin optimizar, o sobre una app sin optimizar (la orden de CI los construye
// a -O0 solo para ver que compilan), sus cifras no valen nada, y sale con un aviso antes de medir.
#include <cstdio>
#include <cstdlib>

#if !defined(__OPTIMIZE__) || defined(VELMORA_APP_SIN_OPTIMIZAR)
namespace SinOptimizarInterno {

[[maybe_unused]] const bool negado = [] {
    std::fputs(
        "Este banco está compilado sin optimizar, o la app que mide también (un build Debug, o "
        "VELMORA_OPTIMIZACION_BANCOS=-O0 y VELMORA_OPTIMIZACION_APP como los construye la orden de CI): sus "
        "cifras no valen. Reconstrúyelo en Release o RelWithDebInfo, con -DVELMORA_OPTIMIZACION_BANCOS= "
        "-DVELMORA_OPTIMIZACION_APP= al configurar.\n",
        stderr);
    std::exit(2);
    return true;
}();

} // namespace SinOptimizarInterno
#endif
