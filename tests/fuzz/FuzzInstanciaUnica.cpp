// Mensajes del socket de instancia única: la entrada son los bytes que un cliente manda. Nada rompe su
// lectura; un enlace leído empieza por "velmora://", cabe en el máximo y no lleva salto de línea; lo que
// se lee de un mensaje es lo que el remitente mandó (un enlace que `mensaje` acepta se lee igual, y lo
// leído, vuelto a mandar, se lee igual); y leer lo recibido a trozos nunca da otro enlace que leerlo
// entero.
#include "ApoyoFuzz.h"

#include "Plataforma/Enlaces/InstanciaUnica.h"

#include <QStringDecoder>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    using Estado = InstanciaUnica::Mensaje::Estado;
    const QByteArray recibido(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(n));
    const auto m = InstanciaUnica::leerMensaje(recibido);
    if (m.estado == Estado::enlace) {
        FUZZ_COMPROBAR(m.enlace.startsWith(QString::fromUtf16(InstanciaUnica::marcaEnlace)));
        FUZZ_COMPROBAR(!m.enlace.contains(u'\n'));
        FUZZ_COMPROBAR(m.enlace.toUtf8().size() <= InstanciaUnica::maximoEnlace);
        const auto otraVez = InstanciaUnica::mensaje(m.enlace);
        FUZZ_COMPROBAR(otraVez.has_value());
        const auto releido = InstanciaUnica::leerMensaje(*otraVez);
        FUZZ_COMPROBAR(releido.estado == Estado::enlace && releido.enlace == m.enlace);
        // Lo mandado es la línea recibida, tal cual.
        FUZZ_COMPROBAR(recibido.startsWith(*otraVez));
    }
    // Los mismos bytes llegados a trozos: un prefijo nunca da un enlace distinto del que da el total.
    const auto total = static_cast<qsizetype>(n);
    for (const qsizetype corte : {total / 3, total / 2, total - 1}) {
        if (corte <= 0 || corte >= total)
            continue;
        const auto parcial = InstanciaUnica::leerMensaje(recibido.left(corte));
        if (parcial.estado == Estado::enlace)
            FUZZ_COMPROBAR(m.estado == Estado::enlace && parcial.enlace == m.enlace);
        if (parcial.estado == Estado::rechazado)
            FUZZ_COMPROBAR(m.estado == Estado::rechazado);
    }
    // La entrada como enlace a mandar (si es UTF-8): si se manda, se lee igual.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString enlace = utf8(recibido);
    if (utf8.hasError() || !enlace.startsWith(QString::fromUtf16(InstanciaUnica::marcaEnlace)))
        return 0;
    if (const auto linea = InstanciaUnica::mensaje(enlace)) {
        const auto leido = InstanciaUnica::leerMensaje(*linea);
        FUZZ_COMPROBAR(leido.estado == Estado::enlace && leido.enlace == enlace);
    }
    return 0;
}
