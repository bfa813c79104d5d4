/*
 * Keeps the state behind the tab and reports a change of it through one signal, cambiado. Three
 * coroutines ask the repository for the forms, the pending total and the administrator flag; the
 * public load methods start them and return at the first wait. A reply counts only if the
 * controller still exists and no newer request of the same kind has begun. The selection is an
 * index, so it is found again by form id when the list is replaced. The static helpers work only
 * on their arguments.
 */
#include "ServicioTecnicoController.h"

#include "BorradoresFormulario.h"

#include "FormulariosRepositorio.h"

#include <QDebug>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(registroServicioTecnico, "ServicioTecnicoScreen")

namespace ServicioTecnicoControllerInterno {

// Los iconos de los formularios por sus palabras; inventario, en su variante de contorno.
constexpr IconoMaterial garantia{0xe8e8};
constexpr IconoMaterial puesta{0xe038};
constexpr IconoMaterial repuesto{0xe1a1, IconoMaterial::Variante::contorno};
constexpr IconoMaterial asistencia{0xf0e2};
constexpr IconoMaterial formularioDinamico{0xf1bf};

} // namespace ServicioTecnicoControllerInterno

ServicioTecnicoController::ServicioTecnicoController(FormulariosRepositorio* repositorio, QObject* padre)
    : QObject(padre), _repositorio(repositorio)
{
    // El índice de los borradores locales sigue cada escritura y borrado del almacén.
    connect(&BorradoresFormulario::conBorrador(), &Notificador::cambiado, this,
            [this] { setConBorrador(BorradoresFormulario::conBorrador().valor()); });
}

// The pointer leads into _formularios and dies when that list is replaced or cleared, so it must
// not be kept across a co_await.
const FormularioPublicado* ServicioTecnicoController::formularioActual() const
{
    if (_formularios.isEmpty())
        return nullptr;
    if (_seleccionado < 0 || _seleccionado >= _formularios.size())
        return &_formularios.front();
    return &_formularios[_seleccionado];
}

void ServicioTecnicoController::setConBorrador(QSet<QString> ids)
{
    // iniciar() and the index notice can bring the same set twice; the second one stays silent.
    if (ids == _conBorrador)
        return;
    _conBorrador = std::move(ids);
    emit cambiado();
}

void ServicioTecnicoController::iniciar()
{
    if (_repositorio && !_repositorio->usuarioId().isEmpty()) {
        BorradoresFormulario::cargarIndice(_repositorio->usuarioId());
        setConBorrador(BorradoresFormulario::conBorrador().valor());
    }
    comprobarAdministrador();
    cargarFormularios();
    cargarTotalPendientes();
}

void ServicioTecnicoController::cargarFormularios()
{
    // _cargando starts as true, so the first load raises no signal here; a later one announces the
    // loading state before the request goes out.
    if (!_cargando) {
        _cargando = true;
        emit cambiado();
    }
    _cargarFormularios();
}

void ServicioTecnicoController::cargarTotalPendientes()
{
    _cargarTotalPendientes();
}

void ServicioTecnicoController::comprobarAdministrador()
{
    _comprobarAdministrador();
}

// Reanuda en el hilo de la interfaz; tras la espera comprueba que el controlador vive y que esta petición
// es la última.
QCoro::Task<> ServicioTecnicoController::_cargarFormularios()
{
    // With requests 1 and 2 under way the counter is 2, so reply 1 finds 1 != 2 and is dropped,
    // and _cargando stays true until reply 2.
    const quint64 peticion = ++_peticionFormularios;
    QPointer<ServicioTecnicoController> vivo(this);
    const QString usuario = _repositorio ? _repositorio->usuarioId() : QString();
    if (usuario.isEmpty()) {
        _cargando = false;
        emit cambiado();
        co_return;
    }
    const QString idActual = formularioActual() ? formularioActual()->id : QString();
    auto r = co_await _repositorio->formulariosVisibles(usuario);
    // vivo goes first: the counter is a member and cannot be read once the controller is gone.
    if (!vivo || peticion != _peticionFormularios)
        co_return;
    if (!r.ok()) {
        qCDebug(registroServicioTecnico).noquote()
            << u"ERROR CARGANDO FORMULARIOS DINAMICOS: "_s + r.error().texto();
        _formularios.clear();
        _seleccionado = 0;
        _cargando = false;
        // The empty state is announced before the error message, so a listener to cargaFallida
        // finds the list already cleared.
        emit cambiado();
        emit cargaFallida(u"No se pudieron cargar los formularios"_s);
        co_return;
    }
    // El actual se busca por id en la lista nueva, con el id de cuando se pidió.
    const QString idBuscado = formularioActual() ? formularioActual()->id : idActual;
    // idBuscado had to be taken before this move. It is the form selected now, which may have been
    // chosen during the wait; idActual serves only when the list is empty.
    _formularios = std::move(r).valor();
    // If B was selected and the new list is C, A, B, the index becomes 2; if B is missing, it
    // stays 0.
    _seleccionado = 0;
    for (int i = 0; i < _formularios.size(); ++i)
        if (_formularios[i].id == idBuscado) {
            _seleccionado = i;
            break;
        }
    _cargando = false;
    emit cambiado();
}

QCoro::Task<> ServicioTecnicoController::_cargarTotalPendientes()
{
    const quint64 peticion = ++_peticionPendientes;
    QPointer<ServicioTecnicoController> vivo(this);
    const QString usuario = _repositorio ? _repositorio->usuarioId() : QString();
    if (usuario.isEmpty())
        co_return;
    const auto r = co_await _repositorio->totalPendientes(usuario);
    // A failed count leaves the last known total in place.
    if (!vivo || peticion != _peticionPendientes || !r.ok())
        co_return;
    if (*r != _totalPendientes) {
        _totalPendientes = *r;
        emit cambiado();
    }
}

QCoro::Task<> ServicioTecnicoController::_comprobarAdministrador()
{
    const quint64 peticion = ++_peticionAdmin;
    QPointer<ServicioTecnicoController> vivo(this);
    const QString usuario = _repositorio ? _repositorio->usuarioId() : QString();
    if (usuario.isEmpty()) {
        _esAdmin = false;
        _comprobandoAdmin = false;
        emit cambiado();
        co_return;
    }
    const auto r = co_await _repositorio->esAdministrador(usuario);
    if (!vivo || peticion != _peticionAdmin)
        co_return;
    // A failed check counts as not administrator; r.ok() is tested first so an error is not
    // dereferenced.
    _esAdmin = r.ok() && *r;
    _comprobandoAdmin = false;
    emit cambiado();
}

bool ServicioTecnicoController::seleccionar(int posicion)
{
    if (posicion == _seleccionado || posicion < 0 || posicion >= _formularios.size())
        return false;
    _seleccionado = posicion;
    emit cambiado();
    return true;
}

void ServicioTecnicoController::setOverlay(OverlayPantalla overlay)
{
    if (overlay == _overlay)
        return;
    _overlay = overlay;
    emit cambiado();
}

IconoMaterial ServicioTecnicoController::iconoFormulario(const FormularioPublicado& formulario)
{
    using namespace ServicioTecnicoControllerInterno;
    // The first match below wins: a name with both garantía and repuesto gets the garantia icon.
    const QString texto = (formulario.id + u' ' + formulario.nombre).toLower();
    if (texto.contains(u"garantia"_s) || texto.contains(u"garantía"_s))
        return garantia;
    if (texto.contains(u"puesta"_s))
        return puesta;
    if (texto.contains(u"repuesto"_s))
        return repuesto;
    if (texto.contains(u"asistencia"_s) || texto.contains(u"tecnica"_s))
        return asistencia;
    return formularioDinamico;
}

int ServicioTecnicoController::camposRellenables(const FormularioPublicado& formulario)
{
    // The comparison adds 1 or 0: five elements, two of them bloqueInformativo, give 3.
    int n = 0;
    for (const auto& s : formulario.secciones)
        for (const auto& e : s.elementos)
            n += e.tipo != u"bloqueInformativo"_s;
    return n;
}

int ServicioTecnicoController::camposObligatorios(const FormularioPublicado& formulario)
{
    int n = 0;
    for (const auto& s : formulario.secciones)
        for (const auto& e : s.elementos)
            n += e.obligatorio;
    return n;
}

QString ServicioTecnicoController::normalizarBusqueda(const QString& texto)
{
    // Lowercase comes first, so Á is already á in the switch: "  GARANTÍA " becomes "garantia".
    QString s = texto.trimmed().toLower();
    for (QChar& c : s) {
        switch (c.unicode()) {
        case u'á':
            c = u'a';
            break;
        case u'é':
            c = u'e';
            break;
        case u'í':
            c = u'i';
            break;
        case u'ó':
            c = u'o';
            break;
        case u'ú':
            c = u'u';
            break;
        default:
            break;
        }
    }
    return s;
}

QList<int> ServicioTecnicoController::coincidencias(const QList<FormularioPublicado>& formularios,
                                                    const QString& busqueda)
{
    const QString consulta = normalizarBusqueda(busqueda);
    QList<int> posiciones;
    // The results are indexes of the full list, as seleccionar() expects, not of the filtered one;
    // an empty search returns them all.
    for (int i = 0; i < formularios.size(); ++i)
        if (consulta.isEmpty() || normalizarBusqueda(formularios[i].nombre).contains(consulta))
            posiciones << i;
    return posiciones;
}
