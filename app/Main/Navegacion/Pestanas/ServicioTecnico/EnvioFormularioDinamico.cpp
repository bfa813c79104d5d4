// El envío del formulario que se rellena: la fila de `formularios_respuestas` (nueva o la de un intento que
// no acabó), los adjuntos, las respuestas y el paso al procesado o al receptor.

#include "FormularioDinamico.h"

#include "TokensServicioTecnico.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

Q_DECLARE_LOGGING_CATEGORY(registroFormularioDinamico)

namespace EnvioFormularioDinamicoInterno {

namespace T = TokensServicioTecnico;

const QString iconoError = QString(QChar(0xe000));
const QString iconoHecho = QString(QChar(0xe86c));
const QString iconoPersonas = QString(QChar(0xe7fb));
const QString iconoSinRed = QString(QChar(0xe648));

// Estados en los que el backend ya tiene la fila: el intento anterior llegó.
bool yaEntregado(const QString& estado)
{
    return estado == u"enviado"_s || estado == u"enviado_emisor"_s || estado == u"procesando_emisor"_s ||
           estado == u"procesando_receptor"_s;
}

} // namespace EnvioFormularioDinamicoInterno

QCoro::Task<> FormularioDinamico::_enviarFormulario()
{
    using namespace EnvioFormularioDinamicoInterno;
    if (_enviando || !validar())
        co_return;
    emit enviar();
    if (dosPartes() && !_receptor) {
        SnackBarUtils::mostrar(this, u"Selecciona un receptor."_s, iconoError, QColor::fromRgba(T::fallo));
        co_return;
    }
    if (!_repositorio || !_repositorio->cliente())
        co_return;
    setEnviando(true);
    if (_temporizadorBorrador) {
        Reloj::actual().cancelar(_temporizadorBorrador);
        _temporizadorBorrador = 0;
    }
    QPointer<FormularioDinamico> vivo(this);
    QPointer<FormulariosRepositorio> repositorio = _repositorio;
    const QString usuario = usuarioId();
    const FormularioPublicado formulario = _formulario;
    const bool dos = dosPartes();
    const std::optional<UsuarioSelector> receptor = _receptor;
    // Lo que el envío toma al empezar y no vuelve a leer de la pantalla, que puede pasar a otro formulario
    // mientras espera: los valores (las entradas están bloqueadas mientras tanto), la fila recordada y el
    // borrador que se guarda bajo el id de este formulario.
    const EnvioFormulario::Valores valores = this->valores();
    const std::optional<QString> filaAnterior = _respuestaFallida;
    BorradorLocal borrador = _borradorActual();
    const quint64 vista = _vista;
    std::optional<QString> fila;
    std::optional<ErrorBackend> fallo;

    // Lo que sigue a un paso que espera: parar si la pantalla o el repositorio se fueron.
    const auto cerrado = [&] { return !vivo || !repositorio; };
    // La pantalla sigue con el formulario de este envío: solo entonces se le cambia algo.
    const auto mostrado = [&] { return vivo && vivo->_vista == vista; };
    // Un envío que acabó bien con la pantalla ya en otro formulario: el borrador que escribió con su fila se
    // quita, o al volver a él se ofrecería reintentar lo ya enviado (y un formulario de una parte se mandaría
    // otra vez). Solo si sigue siendo ese: lo que se haya escrito después en él se queda.
    const auto olvidarBorradorDelEnvio = [&] {
        if (usuario.isEmpty())
            return;
        const std::optional<BorradorLocal> guardado = BorradoresFormulario::leer(usuario, formulario.id);
        if (!guardado || guardado->respuestaIdFallida != fila)
            return;
        BorradorLocal sinHora = *guardado;
        sinHora.guardadoEn = borrador.guardadoEn;
        if (sinHora == borrador)
            BorradoresFormulario::borrar(usuario, formulario.id);
    };

    do {
        // El estado de la fila que quedó de un intento anterior.
        std::optional<QString> estado;
        if (filaAnterior) {
            auto r = co_await repositorio->estadoRespuesta(*filaAnterior);
            if (cerrado())
                co_return;
            if (!r.ok()) {
                fallo = r.error();
                break;
            }
            estado = *r;
        }
        if (estado && yaEntregado(*estado)) {
            if (!mostrado())
                break;
            _limpiarValores();
            _respuestaFallida.reset();
            _horaBorrador.reset();
            ++_contadorRestauracion;
            reconstruir();
            if (!usuario.isEmpty())
                BorradoresFormulario::borrar(usuario, formulario.id);
            SnackBarUtils::mostrar(this, u"Este formulario ya se había enviado correctamente."_s, iconoHecho,
                                   QColor::fromRgba(T::exito));
            break;
        }
        // ¿Se reutiliza la fila? Solo en los estados de un envío a medias.
        std::optional<QString> reutilizable;
        if (filaAnterior && estado &&
            (*estado == u"error"_s || *estado == u"subiendo_adjuntos"_s || *estado == u"pendiente"_s ||
             (dos && *estado == u"pendiente_receptor"_s)))
            reutilizable = filaAnterior;
        else if (mostrado())
            _respuestaFallida.reset();

        const QString estadoInicial = dos ? u"pendiente_receptor"_s : u"subiendo_adjuntos"_s;
        if (!reutilizable) {
            json nueva = {{"formulario_id", formulario.id.toStdString()},
                          {"formulario_nombre", formulario.nombre.toStdString()},
                          {"generar_pdf_al_enviar", formulario.generarPdfAlEnviar},
                          {"respuestas", json::object()},
                          {"adjuntos", json::array()},
                          {"created_by", usuario.isEmpty() ? json() : json(usuario.toStdString())},
                          {"estado_envio", estadoInicial.toStdString()}};
            if (dos)
                nueva["receptor_id"] = receptor->id.toStdString();
            auto r = co_await repositorio->insertarRespuesta(std::move(nueva));
            if (cerrado())
                co_return;
            if (!r.ok()) {
                fallo = r.error();
                break;
            }
            fila = *r;
        } else {
            json cambios = {{"estado_envio", estadoInicial.toStdString()}, {"error_envio", nullptr}};
            if (dos)
                cambios["receptor_id"] = receptor->id.toStdString();
            fila = *reutilizable;
            auto r = co_await repositorio->actualizarRespuesta(*fila, std::move(cambios));
            if (cerrado())
                co_return;
            if (!r.ok()) {
                fallo = r.error();
                break;
            }
        }
        // La fila queda en el borrador de este formulario, con lo que había al empezar: un intento que nunca
        // acaba se encuentra otra vez.
        borrador.respuestaIdFallida = fila;
        if (mostrado()) {
            _respuestaFallida = fila;
            if (_temporizadorBorrador) {
                Reloj::actual().cancelar(_temporizadorBorrador);
                _temporizadorBorrador = 0;
            }
        }
        if (!usuario.isEmpty())
            BorradoresFormulario::guardar(usuario, formulario.id, borrador);

        const int total = EnvioFormulario::contarAdjuntos(formulario, valores);
        std::function<void()> alSubir;
        if (total >= 2) {
            if (mostrado())
                setProgresoAdjuntos(0, total);
            alSubir = [vivo, vista] {
                if (vivo && vivo->_vista == vista)
                    vivo->setProgresoAdjuntos(vivo->_adjuntosSubidos.value_or(0) + 1, vivo->_adjuntosTotal);
            };
        }
        if (!_subidor)
            _subidor = std::make_shared<SubidorCubo>(repositorio->cliente());
        std::shared_ptr<SubidorAdjuntos> subidor = _subidor;
        QList<EnvioFormulario::Adjunto> porSubir = EnvioFormulario::adjuntos(formulario, valores, *fila);
        auto subidas =
            co_await EnvioFormulario::subirTodos(std::move(subidor), std::move(porSubir), std::move(alSubir));
        if (cerrado())
            co_return;
        if (!subidas.ok()) {
            fallo = subidas.error();
            break;
        }
        const json& entradas = *subidas;
        const json respuestas = EnvioFormulario::respuestas(formulario, valores, entradas);
        const json cuerpoFuncion = {{"respuesta_id", fila->toStdString()}};
        if (!dos) {
            json cambios = {{"respuestas", respuestas},
                            {"adjuntos", entradas},
                            {"estado_envio", "pendiente"},
                            {"error_envio", nullptr}};
            auto r = co_await repositorio->actualizarRespuesta(*fila, std::move(cambios));
            if (cerrado())
                co_return;
            if (!r.ok()) {
                fallo = r.error();
                break;
            }
            auto p = co_await repositorio->llamarFuncion(u"procesar-formulario"_s, cuerpoFuncion);
            if (cerrado())
                co_return;
            if (!p.ok()) {
                fallo = p.error();
                break;
            }
            if (!mostrado()) {
                olvidarBorradorDelEnvio();
                break;
            }
            SnackBarUtils::mostrar(this, u"Formulario enviado correctamente."_s, iconoHecho,
                                   QColor::fromRgba(T::exito));
        } else {
            json cambios = {{"respuestas", respuestas}, {"adjuntos", entradas}, {"error_envio", nullptr}};
            auto r = co_await repositorio->actualizarRespuesta(*fila, std::move(cambios));
            if (cerrado())
                co_return;
            if (!r.ok()) {
                fallo = r.error();
                break;
            }
            auto n = co_await repositorio->llamarFuncion(u"notificar-receptor"_s, cuerpoFuncion);
            if (cerrado())
                co_return;
            if (!n.ok())
                qCDebug(registroFormularioDinamico).noquote()
                    << u"Aviso: no se pudo notificar al receptor: "_s + n.error().texto();
            if (!mostrado()) {
                olvidarBorradorDelEnvio();
                break;
            }
            SnackBarUtils::mostrar(
                this, u"Formulario enviado a "_s + receptor->nombre + u". Esperando que complete su parte."_s,
                iconoPersonas, QColor::fromRgba(T::colaborativo));
        }
        // Hecho: todo vacío, sin fila pendiente ni borrador.
        _limpiarValores();
        _respuestaFallida.reset();
        _horaBorrador.reset();
        ++_contadorRestauracion;
        reconstruir();
        if (!usuario.isEmpty())
            BorradoresFormulario::borrar(usuario, formulario.id);
    } while (false);

    if (fallo) {
        qCDebug(registroFormularioDinamico).noquote() << u"ERROR ENVIANDO FORMULARIO: "_s + fallo->texto();
        if (fila) {
            // Nunca sobre una fila que el backend ya dio por enviada; si esto falla, se ignora.
            json marca = {{"estado_envio", "error"}, {"error_envio", fallo->texto().toStdString()}};
            const auto marcado = co_await repositorio->actualizarRespuesta(*fila, std::move(marca), true);
            (void)marcado;
            if (cerrado())
                co_return;
        }
        if (!mostrado())
            co_return;
        if (EnvioFormulario::esErrorDeRed(*fallo))
            SnackBarUtils::mostrar(
                this, u"Sin conexión. Tus datos siguen aquí: reintenta cuando vuelva la cobertura."_s,
                iconoSinRed, QColor::fromRgba(T::fallo));
        else
            SnackBarUtils::mostrar(
                this,
                u"No se pudo enviar el formulario. Tus datos siguen aquí: pulsa \"Reintentar envío\"."_s,
                iconoError, QColor::fromRgba(T::fallo));
    }
    if (mostrado())
        _terminarEnvio();
}

void FormularioDinamico::_terminarEnvio()
{
    _adjuntosSubidos.reset();
    _adjuntosTotal.reset();
    setEnviando(false);
    actualizarBoton();
    actualizarAviso();
}
