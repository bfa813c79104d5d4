// Lector y escritor del documento del diagrama: ningún texto los rompe, las dos lecturas (RapidJSON
// directa y el árbol de nlohmann) dan el mismo documento y lo escrito se vuelve a leer igual.
#include "ApoyoFuzz.h"

#include "Diagrama/Documento/AjusteTuberias.h"
#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Tuberias/AjustarTuberias.h"
#include "Plataforma/Backend/LecturaJson.h"

void reiniciarIdsDiagrama();

// Como en la aplicación, el lector ajusta las tuberías de cada pantalla.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fijarAjusteTuberias(&ajustarTuberias);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    const char* texto = reinterpret_cast<const char*>(datos);
    reiniciarIdsDiagrama();
    const auto directo = Diagrama::desdeTexto(QByteArrayView(texto, static_cast<qsizetype>(n)));
    const auto arbol = LecturaJson::leer(texto, n);
    if (!arbol.is_discarded()) {
        reiniciarIdsDiagrama();
        const Diagrama desdeArbol = Diagrama::desdeJson(arbol);
        const QByteArray escritoArbol = desdeArbol.aTexto();
        if (directo.ok())
            FUZZ_COMPROBAR(directo.valor().aTexto() == escritoArbol);
    }
    if (!directo.ok())
        return 0;
    const QByteArray escrito = directo.valor().aTexto();
    // Lo escrito es JSON válido para los dos lectores y se lee igual por los dos caminos.
    const auto releidoArbol =
        LecturaJson::leer(escrito.constData(), static_cast<std::size_t>(escrito.size()));
    FUZZ_COMPROBAR(!releidoArbol.is_discarded());
    FUZZ_COMPROBAR(releidoArbol == directo.valor().aJson());
    const auto releido = Diagrama::desdeTexto(escrito);
    FUZZ_COMPROBAR(releido.ok());
    FUZZ_COMPROBAR(releido.valor().aTexto() == escrito);
    FUZZ_COMPROBAR(Diagrama::desdeJson(releidoArbol).aTexto() == escrito);
    return 0;
}
