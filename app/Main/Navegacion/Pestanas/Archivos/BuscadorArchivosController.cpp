#include "BuscadorArchivosController.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
namespace RAdm = ReglasAdminArchivos;

BuscadorArchivosController::BuscadorArchivosController(AdminArchivosRepositorio* repositorio, QObject* padre)
    : QObject(padre), _repo(repositorio)
{}

QString BuscadorArchivosController::rutaDe(const QString& carpetaId) const
{
    return RAdm::rutaDe(carpetaId, _mapa);
}

QString BuscadorArchivosController::nombreCarpeta(const QString& carpetaId) const
{
    const auto it = _mapa.constFind(carpetaId);
    return it == _mapa.constEnd() ? u"Carpeta"_s : it->nombre;
}

QStringList BuscadorArchivosController::idsCarpetas() const
{
    QStringList r;
    for (const auto& c : _carpetas)
        r.append(c.id);
    return r;
}

std::optional<RAdm::EstadoArchivo> BuscadorArchivosController::estadoDe(const QString& id) const
{
    const auto it = _estados.constFind(id);
    if (it == _estados.constEnd())
        return std::nullopt;
    return *it;
}

QString BuscadorArchivosController::tambienEn(const QString& id) const
{
    const auto it = _duplicados.constFind(id);
    if (it == _duplicados.constEnd())
        return {};
    QStringList rutas;
    for (const QString& otro : *it)
        if (otro != id)
            rutas << rutaDe(_carpetaDeDuplicado.value(otro));
    return RAdm::textoTambienEn(rutas);
}

int BuscadorArchivosController::problemas() const
{
    int p = 0;
    for (const auto& e : _estados)
        p += !e.correcto;
    return p;
}

bool BuscadorArchivosController::ofreceReemplazar(const RAdm::FilaBuscador& f) const
{
    const auto e = estadoDe(f.id);
    return !f.carpetaId.isEmpty() && carpetaCargada(f.carpetaId) && e && !e->correcto;
}

bool BuscadorArchivosController::ofreceRestaurar(const RAdm::FilaBuscador& f) const
{
    const auto e = estadoDe(f.id);
    return e && e->restaurable;
}

const RAdm::FilaBuscador* BuscadorArchivosController::fila(const QString& id) const
{
    for (const auto& f : _filas)
        if (f.id == id)
            return &f;
    return nullptr;
}

void BuscadorArchivosController::fijarTexto(const QString& texto)
{
    if (texto == _texto)
        return;
    _texto = texto;
    recalcular();
}

void BuscadorArchivosController::fijarTipo(RAdm::Categoria tipo)
{
    if (tipo == _tipo)
        return;
    _tipo = tipo;
    recalcular();
}

void BuscadorArchivosController::fijarCarpeta(std::optional<QString> carpetaId)
{
    if (carpetaId == _carpetaFiltro)
        return;
    _carpetaFiltro = std::move(carpetaId);
    recalcular();
}

void BuscadorArchivosController::fijarSoloProblemas(bool si)
{
    _soloProblemas = si;
    recalcular();
}

void BuscadorArchivosController::fijarSoloDuplicados(bool si)
{
    _soloDuplicados = si;
    recalcular();
}

void BuscadorArchivosController::fijarOcupado(bool si)
{
    _ocupado = si;
    emit cambiado();
}

void BuscadorArchivosController::recalcular()
{
    RAdm::FiltroBuscador filtro;
    filtro.texto = _texto;
    filtro.tipo = _tipo;
    // Una carpeta elegida que una recarga ya no trae no filtra nada (y el desplegable vuelve a "Todas").
    if (_carpetaFiltro && !_mapa.contains(*_carpetaFiltro))
        _carpetaFiltro.reset();
    if (_carpetaFiltro)
        filtro.carpetas = RAdm::descendientes(*_carpetaFiltro, _carpetas);
    ++_versionResultados;
    if (!_indiceVigente) {
        _indice = RAdm::indiceBuscador(_filas);
        _indiceVigente = true;
    }
    _resultados = RAdm::resultados(_filas, _indice, filtro);
    if (_soloProblemas || _soloDuplicados) {
        QVector<int> quedan;
        for (int i : std::as_const(_resultados)) {
            const auto& f = _filas[i];
            const auto e = estadoDe(f.id);
            if ((_soloProblemas && e && !e->correcto) || (_soloDuplicados && _duplicados.contains(f.id)))
                quedan.append(i);
        }
        _resultados = std::move(quedan);
    }
    emit cambiado();
}

void BuscadorArchivosController::reconstruirFila(RAdm::FilaBuscador& f)
{
    f = RAdm::filaBuscador(std::move(f.fila));
    _indiceVigente = false;
}

// Reanuda en el hilo de la interfaz; tras la espera comprueba que sigue vivo y que ninguna carga posterior
// ha empezado.
QCoro::Task<std::optional<QString>> BuscadorArchivosController::cargar()
{
    QPointer<BuscadorArchivosController> vivo(this);
    const int generacion = ++_generacion;
    if (!_repo)
        co_return u"el almacén de archivos se cerró"_s;
    auto carga = co_await _repo->cargarTodo();
    if (!vivo || generacion != _generacion)
        co_return std::nullopt;
    _cargando = false;
    if (!carga.ok()) {
        emit cambiado();
        co_return AlmacenArchivos::descripcion(carga.error());
    }
    aplicarCarga(std::move(carga.valor()));
    co_return std::nullopt;
}

void BuscadorArchivosController::aplicarCarga(CargaAdminArchivos carga)
{
    _cargando = false;
    _filas.clear();
    _indiceVigente = false;
    _filas.reserve(carga.archivos.size());
    for (auto& f : carga.archivos)
        _filas.append(RAdm::filaBuscador(std::move(f)));
    _carpetas.clear();
    _mapa.clear();
    for (const auto& c : carga.carpetas) {
        const auto carpeta = RAdm::carpetaDeFila(c);
        _carpetas.append(carpeta);
        _mapa.insert(carpeta.id, carpeta);
    }
    _opciones = RAdm::opcionesCarpeta(_carpetas);
    _enPapelera = carga.enPapelera;
    recalcular();
}

// Los duplicados y el total al empezar; los estados de cada carpeta en cuanto se saben. Tras cada entrega
// comprueba que sigue vivo (el repositorio acaba si se va).
QCoro::Task<> BuscadorArchivosController::escanear()
{
    if (!puedeEscanear() || !_repo)
        co_return;
    QPointer<BuscadorArchivosController> vivo(this);
    QVector<RAdm::FilaBuscador> revisar;
    revisar.reserve(_resultados.size());
    for (int i : std::as_const(_resultados))
        revisar.append(_filas[i]);
    _duplicados = RAdm::duplicados(revisar);
    _carpetaDeDuplicado.clear();
    for (const auto& f : revisar)
        if (_duplicados.contains(f.id))
            _carpetaDeDuplicado.insert(f.id, f.carpetaId);
    _escaneando = true;
    _revisados = 0;
    _total = static_cast<int>(revisar.size());
    emit cambiado();
    QSet<QString> cargadas;
    for (const auto& c : std::as_const(_carpetas))
        cargadas.insert(c.id);
    QPointer<BuscadorArchivosController> destino(this);
    const AdminArchivosRepositorio::AlGrupo alGrupo =
        [destino](const QHash<QString, RAdm::EstadoArchivo>& grupo) {
            if (!destino)
                return;
            destino->_estados.insert(grupo);
            destino->_revisados += static_cast<int>(grupo.size());
            emit destino->filasCambiadas();
            emit destino->cambiado();
        };
    co_await _repo->escanear(std::move(revisar), std::move(cargadas), alGrupo);
    if (!vivo)
        co_return;
    _escaneando = false;
    recalcular();
}

void BuscadorArchivosController::renombrada(const QString& id, const QString& nombre, const QString& safeName)
{
    for (auto& f : _filas)
        if (f.id == id) {
            f.fila["nombre"] = nombre.toStdString();
            f.fila["safe_name"] = safeName.toStdString();
            reconstruirFila(f);
        }
    _estados.remove(id);
    recalcular();
}

void BuscadorArchivosController::enviadaAPapelera(const QString& id)
{
    _indiceVigente = false;
    _filas.erase(std::remove_if(_filas.begin(), _filas.end(),
                                [&id](const RAdm::FilaBuscador& f) { return f.id == id; }),
                 _filas.end());
    _estados.remove(id);
    ++_enPapelera;
    recalcular();
}

void BuscadorArchivosController::reparada(const QString& id, const QString& safeName,
                                          std::optional<QString> carpetaId)
{
    for (auto& f : _filas)
        if (f.id == id) {
            f.fila["safe_name"] = safeName.toStdString();
            if (carpetaId)
                f.fila["carpeta_id"] = carpetaId->toStdString();
            reconstruirFila(f);
        }
    _estados.insert(id, RAdm::EstadoArchivo{});
    recalcular();
}

void BuscadorArchivosController::marcarRestaurando(const QString& id, bool si)
{
    if (si)
        _restaurando.insert(id);
    else
        _restaurando.remove(id);
    emit filasCambiadas();
}

void BuscadorArchivosController::marcarReemplazando(const QString& id, bool si)
{
    if (si)
        _reemplazando.insert(id);
    else
        _reemplazando.remove(id);
    emit filasCambiadas();
}
