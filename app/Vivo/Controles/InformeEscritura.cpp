/*
 * Reports the outcome of one write in snack bars, from the first answer of the cloud to the final
 * word of the equipment. informarEscrituraConfirmada shows an error and ends, or shows the pending
 * message and then sleeps until the controller signals a change, reading the confirmation record
 * again each time. textoConfirmacion words every phase for it. The record belongs to the
 * controller, and this code only reads it.
 */
#include "InformeEscritura.h"

#include "ControlesController.h"
#include "DialogosEscritura.h"
#include "TokensEscritura.h"
#include "ValidacionControl.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/EsperaSenal.h"

#include <QPointer>
#include <QWidget>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace InformeEscrituraInterno {

constexpr auto duracionError = 5000ms;
// El final se lee con calma: el verde unos segundos, lo que no se aplicó más.
constexpr auto duracionConfirmada = 5000ms;
// Also used when the equipment never confirmed: whatever is not confirmada stays 10 s on screen.
constexpr auto duracionNoAplicada = 10000ms;

QString glifo(IconoMaterial icono)
{
    return QString(QChar(icono.codigo()));
}

} // namespace InformeEscrituraInterno

// With the prefix "Bomba" and a confirmed record the result is "Bomba · Confirmado por el equipo";
// an empty prefix adds no separator.
QString textoConfirmacion(const ConfirmacionEscritura& registro, const ParametroControl& parametro,
                          const QString& prefijo)
{
    QString t;
    switch (registro.fase) {
    case FaseConfirmacion::pendiente:
        t = u"Enviado · esperando a que el equipo lo confirme"_s;
        break;
    case FaseConfirmacion::confirmada:
        t = u"Confirmado por el equipo"_s;
        break;
    case FaseConfirmacion::noAplicada:
        t = registro.valorEquipo
                ? u"No se aplicó "_s + ValidacionControl::textoDe(parametro, registro.valorAplicado) +
                      u": el equipo sigue en "_s + ValidacionControl::textoDe(parametro, registro.valorEquipo)
                : u"El equipo no ha confirmado el cambio"_s;
        break;
    case FaseConfirmacion::sinConfirmar:
        t = u"El equipo no ha confirmado la orden"_s;
        break;
    }
    return prefijo.isEmpty() ? t : prefijo + u" · "_s + t;
}

// Reanuda con cada aviso del controlador; tras cada espera comprueba que la vista, el controlador y la
// confirmación de esta orden siguen.
QCoro::Task<> informarEscrituraConfirmada(QWidget* contexto, ControlesController* controles,
                                          QString controlUuid, ParametroControl parametro,
                                          ResultadoDravium<bool> resultado)
{
    using namespace InformeEscrituraInterno;
    // Either object can be destroyed while the coroutine is suspended, and these pointers then
    // turn null. The other arguments arrive by value for the same reason: a reference could
    // outlive what it refers to.
    QPointer<QWidget> vista(contexto);
    QPointer<ControlesController> vivo(controles);
    if (!vista)
        co_return;
    if (!resultado.ok()) {
        const MotivoErrorDravium motivo = resultado.error().motivo;
        SnackBarUtils::mostrar(vista, motivo.titulo() + u". "_s + motivo.explicacion(),
                               glifo(Iconos::errorContorno), QColor::fromRgba(Tokens::rojoMarca),
                               duracionError);
        co_return;
    }
    // A controller that is already gone counts as having no record, so the user still learns that
    // the order was sent.
    auto registro = vivo ? vivo->confirmacionDe(controlUuid, parametro.id) : nullptr;
    if (!registro || registro->fase != FaseConfirmacion::pendiente) {
        // Sin seguimiento (la vista se cerró y se abrió otra), solo lo que se sabe: que se envió.
        SnackBarUtils::mostrar(vista, textoConfirmacion(ConfirmacionEscritura{}, parametro),
                               glifo(DialogosEscritura::iconoEnviar),
                               QColor::fromRgba(TokensEscritura::pendiente));
        co_return;
    }
    SnackBarUtils::mostrar(vista, textoConfirmacion(*registro, parametro),
                           glifo(DialogosEscritura::iconoEnviar),
                           QColor::fromRgba(TokensEscritura::pendiente));
    // Kept as the mark of this order, because the record may belong to another one after a wait.
    // If 5 was requested and the record now says 7, a later order has taken its place and this
    // report ends quietly.
    const auto valorPedido = registro->valorAplicado;
    while (true) {
        // The signal is not tied to one parameter, so waking up proves nothing about this order:
        // the record is fetched again, and a phase still pending goes back to waiting.
        if (!co_await esperarSenal(vivo.data(), &ControladorCloud::cambiado))
            co_return;
        if (!vista || !vivo)
            co_return;
        registro = vivo->confirmacionDe(controlUuid, parametro.id);
        // Descartada, o sustituida por otra orden del mismo parámetro: su propio informe la sigue.
        if (!registro || registro->valorAplicado != valorPedido)
            co_return;
        if (registro->fase == FaseConfirmacion::pendiente)
            continue;
        break;
    }
    // Only finished phases get here. noAplicada and sinConfirmar share icon, colour and duration,
    // and differ just in their text.
    const bool confirmada = registro->fase == FaseConfirmacion::confirmada;
    SnackBarUtils::mostrar(
        vista, textoConfirmacion(*registro, parametro),
        glifo(confirmada ? Iconos::checkCirculo : DialogosEscritura::iconoAviso),
        QColor::fromRgba(confirmada ? TokensEscritura::exito : TokensEscritura::noAplicada),
        confirmada ? duracionConfirmada : duracionNoAplicada);
}
