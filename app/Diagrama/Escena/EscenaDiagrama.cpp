#include "EscenaDiagrama.h"

#include "ElementoDiagramaWidget.h"
#include "FondoPantallaWidget.h"
#include "PintoresTipos.h"

#include "Diagrama/Documento/ElementoContenedor.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPainter>
#include <QRegion>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace EscenaDiagramaInterno {

// Marca de la hoja mostrada en la tira de pestañas.
constexpr QRgb resalte = 0x14000000;

// Tira de pestañas de un contenedor con hojas, quieta hasta que llegue su vista: una caja por hoja
// visible con su nombre, la mostrada más marcada.
class TiraPestanasQuieta final : public NodoDiagrama
{
public:
    TiraPestanasQuieta(std::shared_ptr<const ElementoContenedor> contenedor, QList<int> visibles,
                       int mostrada, bool anotar)
        : NodoDiagrama(contenedor->tiraPestanas().rect()), _contenedor(std::move(contenedor)),
          _visibles(std::move(visibles)), _mostrada(mostrada), _anotar(anotar)
    {
        clave = QStringLiteral("pestanas_") + _contenedor->id();
    }

    void pintar(QPainter& p, const ContextoPintura& c) override
    {
        if (_anotar)
            anotarLimite(LimiteElemento::pestanas(_contenedor->id()), p, c);
        const QList<Rectangulo> rects = _contenedor->rectsPestanasPara(static_cast<int>(_visibles.size()));
        const QPointF origen = _rect.topLeft();
        for (qsizetype i = 0; i < rects.size() && i < _visibles.size(); ++i) {
            const int hoja = _visibles[i];
            const QRectF r = rects[i].rect().translated(-origen);
            p.save();
            p.translate(r.topLeft());
            pintarMarcador(p, r.size(), _contenedor->hojas()[hoja].nombre());
            if (hoja == _mostrada)
                p.fillRect(QRectF(QPointF(), r.size()), QColor::fromRgba(resalte));
            p.restore();
        }
    }
    QString claseVista() const override { return QStringLiteral("pestanas"); }
    bool acierta(QPointF) const override { return false; }
    // La de esta instantánea del contenedor con estas hojas: puede quedarse.
    bool esDe(const ElementoContenedor& contenedor, const QList<int>& visibles, int mostrada) const
    {
        return _contenedor.get() == &contenedor && _visibles == visibles && _mostrada == mostrada;
    }

private:
    std::shared_ptr<const ElementoContenedor> _contenedor;
    QList<int> _visibles;
    int _mostrada;
    bool _anotar;
};

double area(const QRect& r)
{
    return static_cast<double>(r.width()) * r.height();
}

// Une los rectángulos que se cortan o que, juntos, apenas cubren más que por separado (menos
// rectángulos, menos recortes: cada uno cuesta su paso por los nodos de encima).
QList<QRect> unir(QList<QRect> rects)
{
    bool cambio = true;
    while (cambio) {
        cambio = false;
        for (qsizetype i = 0; i < rects.size(); ++i) {
            for (qsizetype j = i + 1; j < rects.size(); ++j) {
                const QRect u = rects[i].united(rects[j]);
                if (rects[i].adjusted(-4, -4, 4, 4).intersects(rects[j]) ||
                    area(u) <= 1.3 * (area(rects[i]) + area(rects[j]))) {
                    rects[i] = u;
                    rects.removeAt(j);
                    cambio = true;
                    --j;
                }
            }
        }
    }
    return rects;
}

// Junta parches vecinos mientras la unión cubra como mucho `holgura` píxeles más que ellos: cada parche
// cuesta dos imágenes por fotograma, y unas decenas de píxeles de más cuestan menos que otra llamada. Lo
// que la unión toque entra en ella, así que siguen sin solaparse.
std::vector<QRect> juntarParches(std::vector<QRect> rects, double holgura)
{
    std::vector<double> cubierto(rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i)
        cubierto[i] = area(rects[i]);
    std::vector<std::size_t> dentro;
    for (bool cambio = true; cambio;) {
        cambio = false;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                QRect u = rects[i].united(rects[j]);
                double suma = cubierto[i] + cubierto[j];
                if (area(u) > suma + holgura)
                    continue;
                dentro.assign({i, j});
                for (bool crece = true; crece;) {
                    crece = false;
                    for (std::size_t k = 0; k < rects.size(); ++k)
                        if (std::find(dentro.begin(), dentro.end(), k) == dentro.end() &&
                            u.intersects(rects[k])) {
                            u = u.united(rects[k]);
                            suma += cubierto[k];
                            dentro.push_back(k);
                            crece = true;
                        }
                }
                if (area(u) > suma + holgura)
                    continue;
                rects[i] = u;
                cubierto[i] = suma;
                // Los absorbidos fuera, de atrás adelante para no mover los que quedan por quitar.
                std::sort(dentro.begin() + 1, dentro.end(), std::greater<>());
                for (auto it = dentro.begin() + 1; it != dentro.end(); ++it) {
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(*it));
                    cubierto.erase(cubierto.begin() + static_cast<std::ptrdiff_t>(*it));
                }
                cambio = true;
                j = i;
            }
    }
    return rects;
}

// Si dos rectángulos del dispositivo (normalizados) comparten algún píxel; en línea: se pregunta por cada
// nodo y cada zona en movimiento al clasificar.
inline bool cortan(const QRect& a, const QRect& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom() &&
           !a.isEmpty() && !b.isEmpty();
}

// La unión de los rectángulos por parejas, en árbol: añadirlos uno a uno a una región crece con el
// cuadrado de sus trozos.
QRegion unirTodos(const std::vector<QRect>& rects)
{
    std::vector<QRegion> regiones(rects.begin(), rects.end());
    while (regiones.size() > 1) {
        std::size_t k = 0;
        for (std::size_t j = 0; j + 1 < regiones.size(); j += 2)
            regiones[k++] = regiones[j].united(regiones[j + 1]);
        if (regiones.size() % 2)
            regiones[k++] = std::move(regiones.back());
        regiones.resize(k);
    }
    return regiones.empty() ? QRegion() : regiones.front();
}

double escalaDe(const QTransform& t)
{
    return std::sqrt(std::abs(t.determinant()));
}

} // namespace EscenaDiagramaInterno

EscenaDiagrama::EscenaDiagrama(PantallaDiagrama pantalla, ContextoDiagrama contexto, qint64 ahoraMs)
    : _pantalla(std::move(pantalla)), _contexto(std::move(contexto))
{
    _contexto.repintar = [this] {
        _reclasificar = true;
        if (_alRepintar)
            _alRepintar();
    };
    if (_contexto.ambitoContenedores) {
        _ambito = _contexto.ambitoContenedores(*this);
        if (_ambito)
            _ambito->pedirFotograma = [this] {
                if (_alRepintar)
                    _alRepintar();
            };
    }
    construir(ahoraMs);
    fijarVista(_pantalla.tamano().toSize(), QTransform());
}

EscenaDiagrama::~EscenaDiagrama() = default;

void EscenaDiagrama::construir(qint64 ahoraMs, const Reutilizar& reutilizar,
                               const ReutilizarTira& reutilizarTira)
{
    using namespace EscenaDiagramaInterno;
    _nodos.clear();
    _nodos.push_back(
        std::make_unique<FondoPantallaWidget>(_pantalla.fondo(), _pantalla.rect(), _contexto, ahoraMs));

    // Contenedores con hojas y la hoja que se muestra (la primera visible sin controlador de hojas).
    QHash<QString, std::pair<std::shared_ptr<const ElementoContenedor>, int>> conHojas;
    QHash<QString, QList<int>> visiblesDe;
    QHash<QString, std::shared_ptr<const ElementoContenedor>> contenedores;
    for (const auto& e : _pantalla.elementos()) {
        if (e->clase() != TipoElemento::contenedor)
            continue;
        auto c = std::static_pointer_cast<const ElementoContenedor>(e);
        if (!contenedores.contains(c->id()))
            contenedores.insert(c->id(), c);
        if (!c->conHojas())
            continue;
        const QList<int> visibles = c->hojasVisibles(_contexto.valor);
        visiblesDe.insert(c->id(), visibles);
        const int primera = visibles.isEmpty() ? 0 : visibles.front();
        conHojas.insert(c->id(), {c, _ambito                  ? _ambito->hojaMostrada(c, visibles)
                                     : _contexto.hojaMostrada ? _contexto.hojaMostrada(*c, visibles)
                                                              : primera});
    }

    for (const auto& e : _pantalla.elementos()) {
        if (e->clase() == TipoElemento::desconocido)
            continue;
        // Un elemento en un hueco de otra hoja no se ve hasta que su hoja se muestre (con contenedores
        // vivos o con la envoltura de hueco del contexto, los de todas las hojas están y su animación de
        // hoja los saca de escena).
        std::shared_ptr<EnvolturaElemento> envoltura;
        if (!_ambito && e->contenedor() && e->hueco()) {
            const auto it = conHojas.constFind(*e->contenedor());
            if (it != conHojas.constEnd() && _contexto.envolturaHueco)
                envoltura = _contexto.envolturaHueco(*e, *it->first);
            if (!envoltura && it != conHojas.constEnd() && it->first->hojaDeHueco(*e->hueco()) != it->second)
                continue;
        }
        if (reutilizar) {
            if (std::unique_ptr<NodoDiagrama> viejo = reutilizar(e)) {
                _nodos.push_back(std::move(viejo));
                const auto it = conHojas.constFind(e->id());
                if (it == conHojas.constEnd() || _contexto.tirasAparte)
                    continue;
                std::unique_ptr<NodoDiagrama> tira = reutilizarTira ? reutilizarTira(*it->first) : nullptr;
                if (!tira)
                    tira = std::make_unique<TiraPestanasQuieta>(it->first, visiblesDe.value(e->id()),
                                                                it->second, !_contexto.edicion);
                _nodos.push_back(std::move(tira));
                continue;
            }
        }
        auto nodo = std::make_unique<ElementoDiagramaWidget>(e, _contexto, ahoraMs);
        // Un elemento en un hueco entra y sale con su contenedor, como un bloque con su marco.
        const ElementoDiagrama* contenedor = deSuContenedor(*e, _pantalla);
        const ElementoDiagrama& propio = contenedor ? *contenedor : *e;
        std::optional<QRectF> bloque;
        if (contenedor)
            bloque = contenedor->marco().rect().translated(-e->marco().rect().topLeft());
        nodo->fijarAnimador(
            AnimadorElemento(propio.animEntrada(), propio.animSalida(), e->marco().rect().size(), bloque));
        if (envoltura)
            nodo->fijarEnvoltura(std::move(envoltura));
        if (_ambito) {
            if (e->clase() == TipoElemento::contenedor)
                nodo->ponerVista(
                    _ambito->vistaContenedor(std::static_pointer_cast<const ElementoContenedor>(e), ahoraMs));
            else if (contenedor && contenedores.contains(contenedor->id()))
                _ambito->enHueco(*nodo, contenedores.value(contenedor->id()), ahoraMs);
        }
        _nodos.push_back(std::move(nodo));
        const auto it = conHojas.constFind(e->id());
        if (it != conHojas.constEnd() && !_contexto.tirasAparte) {
            std::unique_ptr<NodoDiagrama> tira =
                _ambito ? _ambito->tira(it->first, visiblesDe.value(e->id()), it->second) : nullptr;
            if (!tira && reutilizarTira)
                tira = reutilizarTira(*it->first);
            if (!tira)
                tira = std::make_unique<TiraPestanasQuieta>(it->first, visiblesDe.value(e->id()), it->second,
                                                            !_contexto.edicion);
            _nodos.push_back(std::move(tira));
        }
    }
    rehacerRejilla();
}

void EscenaDiagrama::rehacerRejilla()
{
    _rejilla = RejillaAciertos(_pantalla.rect());
    for (std::size_t i = 1; i < _nodos.size(); ++i) {
        const NodoDiagrama& n = *_nodos[i];
        _rejilla.anadir(static_cast<int>(i), n.alcance());
    }
}

void EscenaDiagrama::actualizarPantalla(PantallaDiagrama pantalla, qint64 ahoraMs)
{
    using namespace EscenaDiagramaInterno;
    if (_ambito || _fase || !(pantalla.fondo() == _pantalla.fondo()) ||
        pantalla.tamano() != _pantalla.tamano()) {
        // Lo que leen todos los nodos o el fondo: de nuevo.
        _pantalla = std::move(pantalla);
        _encima = _pulsado = nullptr;
        construir(ahoraMs);
        _levantado.assign(_nodos.size(), false);
        _baseValida = false;
        _baseNueva = QImage();
        _siguienteBase = 0;
        clasificar();
        _todoSucio = true;
        return;
    }
    // Lo de antes por objeto de elemento (y por id lo levantado, que puede trasladarse) y por contenedor.
    const std::size_t antes = _nodos.size();
    std::vector<std::unique_ptr<NodoDiagrama>> viejos = std::move(_nodos);
    QHash<const ElementoDiagrama*, std::size_t> porObjeto;
    QHash<QString, std::size_t> porId;
    QHash<const ElementoContenedor*, std::size_t> tiras;
    porObjeto.reserve(static_cast<qsizetype>(antes));
    for (std::size_t i = 1; i < antes; ++i) {
        if (auto* e = dynamic_cast<ElementoDiagramaWidget*>(viejos[i].get())) {
            porObjeto.insert(e->elemento().get(), i);
            if (_levantados.contains(e->clave))
                porId.insert(e->clave, i);
        } else if (i > 1 && dynamic_cast<TiraPestanasQuieta*>(viejos[i].get())) {
            if (auto* c = dynamic_cast<ElementoDiagramaWidget*>(viejos[i - 1].get());
                c && c->elemento()->clase() == TipoElemento::contenedor)
                tiras.insert(static_cast<const ElementoContenedor*>(c->elemento().get()), i);
        }
    }
    // De dónde viene cada nodo (por su puntero) y cuáles siguen sin cambios.
    QHash<const NodoDiagrama*, std::size_t> indiceViejo;
    indiceViejo.reserve(static_cast<qsizetype>(antes));
    for (std::size_t i = 0; i < antes; ++i)
        indiceViejo.insert(viejos[i].get(), i);
    QSet<const NodoDiagrama*> sinCambios;
    std::vector<bool> usado(antes, false);
    const auto tomar = [&](std::size_t i, bool igual) {
        usado[i] = true;
        if (igual)
            sinCambios.insert(viejos[i].get());
        return std::move(viejos[i]);
    };
    _pantalla = std::move(pantalla);
    // Los contenedores con hojas de la pantalla nueva, para la envoltura que toca a cada elemento.
    QHash<QString, const ElementoContenedor*> conHojas;
    if (_contexto.envolturaHueco)
        for (const auto& e : _pantalla.elementos())
            if (e->clase() == TipoElemento::contenedor &&
                static_cast<const ElementoContenedor&>(*e).conHojas())
                conHojas.insert(e->id(), static_cast<const ElementoContenedor*>(e.get()));
    const auto envolturaDe = [&](const ElementoDiagrama& e) -> std::shared_ptr<EnvolturaElemento> {
        if (!e.contenedor() || !e.hueco())
            return nullptr;
        const ElementoContenedor* c = conHojas.value(*e.contenedor());
        return c ? _contexto.envolturaHueco(e, *c) : nullptr;
    };
    // El fondo es el mismo (se comprobó arriba): se queda.
    std::unique_ptr<NodoDiagrama> fondo = tomar(0, true);
    construir(
        ahoraMs,
        [&](const PunteroElemento& e) -> std::unique_ptr<NodoDiagrama> {
            // Con envolturas de hueco, un nodo solo sirve con la envoltura que le toca ahora (su elemento
            // pudo entrar en un hueco, salir de él o su contenedor ganar hojas).
            const auto conSuEnvoltura = [&](std::size_t i) {
                if (!_contexto.envolturaHueco)
                    return true;
                const auto* nodo = static_cast<const ElementoDiagramaWidget*>(viejos[i].get());
                return nodo->envoltura() == envolturaDe(*e).get();
            };
            if (const auto it = porObjeto.constFind(e.get());
                it != porObjeto.constEnd() && !usado[*it] && conSuEnvoltura(*it))
                return tomar(*it, true);
            if (const auto it = porId.constFind(e->id());
                it != porId.constEnd() && !usado[*it] && conSuEnvoltura(*it)) {
                auto* nodo = static_cast<ElementoDiagramaWidget*>(viejos[*it].get());
                if (nodo->trasladar(e, ahoraMs))
                    return tomar(*it, false);
            }
            return nullptr;
        },
        [&](const ElementoContenedor& c) -> std::unique_ptr<NodoDiagrama> {
            const auto it = tiras.constFind(&c);
            if (it == tiras.constEnd() || usado[*it])
                return nullptr;
            // La tira de antes solo si muestra lo mismo.
            const QList<int> visibles = c.hojasVisibles(_contexto.valor);
            const int mostrada = _contexto.hojaMostrada ? _contexto.hojaMostrada(c, visibles)
                                 : visibles.isEmpty()   ? 0
                                                        : visibles.front();
            if (!static_cast<TiraPestanasQuieta*>(viejos[*it].get())->esDe(c, visibles, mostrada))
                return nullptr;
            return tomar(*it, true);
        });
    // `construir` puso un fondo nuevo delante: vuelve el de antes.
    _nodos.front() = std::move(fondo);
    std::vector<std::size_t> origen(_nodos.size(), antes);
    std::vector<bool> igual(_nodos.size(), false);
    for (std::size_t j = 0; j < _nodos.size(); ++j) {
        const auto it = indiceViejo.constFind(_nodos[j].get());
        if (it == indiceViejo.constEnd())
            continue;
        origen[j] = *it;
        igual[j] = sinCambios.contains(_nodos[j].get());
    }
    // Lo que tenía cada índice en la clasificación de antes, llevado a los índices nuevos.
    const std::size_t n = _nodos.size();
    std::vector<QRect> rectsAntes = std::move(_rectsDispositivo);
    std::vector<bool> arribaAntes = std::move(_arriba);
    std::vector<std::vector<Parche>> parchesAntes = std::move(_parches);
    std::vector<std::vector<QRect>> libresAntes = std::move(_libres);
    std::vector<bool> despiertoAntes = std::move(_despierto);
    std::vector<bool> animadoAntes = std::move(_animadoAntes);
    std::vector<bool> levantadoAntes = std::move(_levantado);
    _arriba.assign(n, false);
    _parches.assign(n, {});
    _libres.assign(n, {});
    _despierto.assign(n, false);
    _animadoAntes.assign(n, false);
    _levantado.assign(n, false);
    QList<QRect> sucios;
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t i = origen[j];
        if (i < antes) {
            if (i < arribaAntes.size())
                _arriba[j] = arribaAntes[i];
            if (i < parchesAntes.size())
                _parches[j] = std::move(parchesAntes[i]);
            if (i < libresAntes.size())
                _libres[j] = std::move(libresAntes[i]);
            if (i < despiertoAntes.size())
                _despierto[j] = despiertoAntes[i];
            if (i < animadoAntes.size())
                _animadoAntes[j] = animadoAntes[i];
            if (i < levantadoAntes.size())
                _levantado[j] = levantadoAntes[i];
        } else {
            // Lo hecho mientras dura un gesto va levantado con lo que se arrastra.
            _levantado[j] = !_levantados.isEmpty();
        }
        if (_levantados.contains(_nodos[j]->clave))
            _levantado[j] = true;
        if (!igual[j] && i < antes && i < rectsAntes.size())
            sucios.append(rectsAntes[i]);
    }
    for (std::size_t i = 1; i < antes; ++i)
        if (!usado[i] && i < rectsAntes.size())
            sucios.append(rectsAntes[i]);
    if (_encima &&
        std::none_of(_nodos.begin(), _nodos.end(), [this](const auto& x) { return x.get() == _encima; }))
        _encima = nullptr;
    if (_pulsado &&
        std::none_of(_nodos.begin(), _nodos.end(), [this](const auto& x) { return x.get() == _pulsado; }))
        _pulsado = nullptr;
    viejos.clear();
    rehacerRejilla();
    // Lo que tapa un flujo es de la capa de fondo: de lo que cambió o se fue cuenta lo que estaba en ella.
    QList<QRect> dejanBase;
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t i = origen[j];
        if (!igual[j] && i < antes && i < rectsAntes.size() && !(i < arribaAntes.size() && arribaAntes[i]))
            dejanBase.append(rectsAntes[i]);
    }
    for (std::size_t i = 1; i < antes; ++i)
        if (!usado[i] && i < rectsAntes.size() && !(i < arribaAntes.size() && arribaAntes[i]))
            dejanBase.append(rectsAntes[i]);
    clasificar(true, &igual, &dejanBase);
    for (std::size_t j = 0; j < n; ++j)
        if (!igual[j])
            sucios.append(_rectsDispositivo[j]);
    // En la capa de fondo, lo que cambió de lo que está (o estaba) en ella y lo que cambió de capa.
    QList<QRect> enBase = _cambiados;
    for (std::size_t j = 0; j < n; ++j) {
        if (igual[j])
            continue;
        const std::size_t i = origen[j];
        const bool estabaArriba = i < antes && i < arribaAntes.size() && arribaAntes[i];
        if (!estabaArriba && i < antes && i < rectsAntes.size())
            enBase.append(rectsAntes[i]);
        if (!_arriba[j])
            enBase.append(_rectsDispositivo[j]);
    }
    for (std::size_t i = 1; i < antes; ++i)
        if (!usado[i] && i < rectsAntes.size() && i < arribaAntes.size() && !arribaAntes[i])
            enBase.append(rectsAntes[i]);
    enBase = unir(enBase);
    if (_baseValida) {
        rehacerBaseEn(enBase, ahoraMs);
    } else {
        _baseNueva = QImage();
        _siguienteBase = 0;
    }
    for (const QRect& r : std::as_const(sucios))
        ensuciar(r);
    for (const QRect& r : std::as_const(_cambiados))
        ensuciar(r);
}

void EscenaDiagrama::fijarLevantados(QSet<QString> ids, qint64 ahoraMs)
{
    if (ids == _levantados)
        return;
    _levantados = std::move(ids);
    _levantado.assign(_nodos.size(), false);
    for (std::size_t i = 1; i < _nodos.size(); ++i)
        _levantado[i] = _levantados.contains(_nodos[i]->clave);
    recolocar(ahoraMs);
    if (_levantados.isEmpty() && !_baseDesdeCaches.isEmpty()) {
        const QList<QRect> rects = EscenaDiagramaInterno::unir(std::exchange(_baseDesdeCaches, {}));
        rehacerBaseEn(rects, ahoraMs);
        for (const QRect& r : rects)
            ensuciar(r);
    }
}

void EscenaDiagrama::clasificar(bool conservar, const std::vector<bool>* iguales, const QList<QRect>* tocados)
{
    const std::size_t n = _nodos.size();
    std::vector<std::vector<Parche>> viejos;
    std::vector<std::vector<QRect>> libresViejos;
    const std::vector<bool> antes = _arriba;
    if (conservar) {
        viejos = std::move(_parches);
        libresViejos = std::move(_libres);
    }
    _parches.assign(n, {});
    _libres.assign(n, {});
    _despierto.resize(n, false);
    _despertables.clear();
    _cambiados.clear();
    _vivo.assign(n, false);
    _arriba.assign(n, false);
    _encimaDeBase.clear();
    _capasEncima.clear();
    _animadoAntes.resize(n, false);
    _rectsDispositivo.assign(n, QRect());
    _rectsExactos.assign(n, QRect());
    _zonasMovimiento.assign(n, {});
    _zonasPintadas.assign(n, {});
    _conMovimiento.clear();
    _suciosMovimiento.clear();
    std::vector<QRect> vivos;
    for (std::size_t i = 0; i < n; ++i) {
        NodoDiagrama& nodo = *_nodos[i];
        _rectsDispositivo[i] = rectDispositivo(nodo);
        // Lo que pinta de verdad, sin el píxel de margen del rectángulo sucio.
        _rectsExactos[i] = _base.mapRect(alcanceDe(nodo)).toAlignedRect();
        const QTransform t = nodo.transformacion() * _base;
        for (const QRectF& z : nodo.zonasMovimiento())
            _zonasMovimiento[i].append(t.mapRect(z).toAlignedRect());
        for (const QRectF& z : nodo.zonasPintadas())
            _zonasPintadas[i].append(t.mapRect(z).toAlignedRect().adjusted(-1, -1, 1, 1));
        if (!_zonasMovimiento[i].isEmpty())
            _conMovimiento.push_back(static_cast<int>(i));
        // El fondo va en la capa de fondo salvo cuando se mueve (un relleno animado, un medio que llega).
        // Lo que solo vive con el puntero sube mientras está despierto.
        const bool vivo = nodo.vivo();
        const bool siempre = nodo.vivoEnReposo();
        if (vivo && !siempre)
            _despertables.push_back(static_cast<int>(i));
        bool arriba = siempre || (vivo && _despierto[i]) || (i < _levantado.size() && _levantado[i]) ||
                      (!_aspectos.isEmpty() && i > 0 && _aspectos.contains(nodo.clave));
        _vivo[i] = vivo;
        // Lo quieto sube si lo de debajo que ya está encima pinta donde él; en reposo solo pinta en su
        // área de reposo (una tarjeta sin el puntero, sin lo que ocuparía levantada).
        const bool porDebajo = !arriba;
        const QRect enReposo =
            porDebajo ? _base.mapRect(nodo.alcanceEnReposo()).toAlignedRect().adjusted(-1, -1, 1, 1)
                      : QRect();
        if (!arriba)
            for (const QRect& r : vivos)
                if (r.intersects(enReposo)) {
                    arriba = true;
                    break;
                }
        if (arriba) {
            _arriba[i] = true;
            _encimaDeBase.push_back(static_cast<int>(i));
            _capasEncima.push_back({static_cast<int>(i), false});
            if (_zonasPintadas[i].isEmpty())
                vivos.push_back(porDebajo ? enReposo : _rectsDispositivo[i]);
            else
                vivos.insert(vivos.end(), _zonasPintadas[i].begin(), _zonasPintadas[i].end());
        } else if (!_zonasMovimiento[i].isEmpty()) {
            _capasEncima.push_back({static_cast<int>(i), true});
        }
    }
    if (conservar)
        for (std::size_t i = 0; i < n && i < antes.size(); ++i)
            if (antes[i] != _arriba[i])
                _cambiados.append(_rectsDispositivo[i]);
    const auto tocaCambiados = [this](const QRect& r) {
        return std::any_of(_cambiados.begin(), _cambiados.end(),
                           [&r](const QRect& x) { return x.intersects(r); });
    };
    // Lo que puede cambiar lo que tapa las zonas de un flujo: lo que cambió de capa, lo que ya no está o
    // cambió (sus rectángulos de antes, `tocados`) y lo nuevo o cambiado (los de ahora).
    QList<QRect> cambios;
    if (conservar) {
        cambios = _cambiados;
        if (tocados)
            cambios.append(*tocados);
        if (iguales)
            for (std::size_t j = 0; j < n && j < iguales->size(); ++j)
                if (!(*iguales)[j] && !_arriba[j])
                    cambios.append(_rectsDispositivo[j]);
    }
    for (const CapaEncima& capa : _capasEncima) {
        if (!capa.soloMovimiento)
            continue;
        const auto i = static_cast<std::size_t>(capa.indice);
        if (conservar && i < viejos.size() && i < libresViejos.size() &&
            (!iguales || (i < iguales->size() && (*iguales)[i])) &&
            (!viejos[i].empty() || !libresViejos[i].empty())) {
            // El mismo nodo con sus zonas y nada cambiado encima de ellas: lo tapado es lo de antes, con
            // sus imágenes (lo de debajo lo pone al día `rehacerBaseEn` si la capa cambia ahí).
            QRect todas;
            for (const QRect& zona : _zonasMovimiento[i])
                todas |= zona;
            if (std::none_of(cambios.begin(), cambios.end(),
                             [&todas](const QRect& x) { return x.intersects(todas); })) {
                _parches[i] = std::move(viejos[i]);
                _libres[i] = std::move(libresViejos[i]);
                continue;
            }
        }
        Tapado tapado = tapadoDe(i);
        _libres[i] = std::move(tapado.libres);
        std::vector<Parche>& nuevos = _parches[i];
        nuevos = std::move(tapado.parches);
        if (!conservar || i >= viejos.size())
            continue;
        // Lo de debajo fuera de lo que cambió sigue valiendo: el de un parche igual o, si no, la capa de
        // fondo (aún la de antes) con los parches viejos encima.
        const std::vector<Parche>& antiguos = viejos[i];
        for (Parche& p : nuevos) {
            const auto igual = std::find_if(antiguos.begin(), antiguos.end(),
                                            [&p](const Parche& o) { return o.rect == p.rect; });
            if (igual != antiguos.end()) {
                p.debajo = igual->debajo;
                if (!tocaCambiados(p.rect))
                    p.encima = igual->encima;
                continue;
            }
            if (!_baseValida)
                continue;
            p.debajo = _capaBase.copy(p.rect);
            QPainter q(&p.debajo);
            q.setCompositionMode(QPainter::CompositionMode_Source);
            for (const Parche& o : antiguos) {
                const QRect x = o.rect.intersected(p.rect);
                if (!x.isEmpty() && !o.debajo.isNull())
                    q.drawImage(x.topLeft() - p.rect.topLeft(), o.debajo, x.translated(-o.rect.topLeft()));
            }
        }
    }
}

EscenaDiagrama::Tapado EscenaDiagrama::tapadoDe(std::size_t i) const
{
    using namespace EscenaDiagramaInterno;
    const QList<QRect>& zonas = _zonasMovimiento[i];
    QRect todas;
    for (const QRect& zona : zonas)
        todas |= zona;
    // Solo los nodos posteriores de la capa de fondo que tocan alguna zona.
    std::vector<std::size_t> candidatos;
    for (std::size_t j = i + 1; j < _nodos.size(); ++j)
        if (!_arriba[j] && cortan(_rectsExactos[j], todas))
            candidatos.push_back(j);
    Tapado tapado;
    std::vector<QRect> encima;
    std::vector<QRect> enTodas;
    for (const QRect& zona : zonas) {
        encima.clear();
        for (std::size_t j : candidatos) {
            if (!cortan(_rectsExactos[j], zona))
                continue;
            if (_zonasPintadas[j].isEmpty())
                encima.push_back(_rectsExactos[j].intersected(zona));
            else
                for (const QRect& p : _zonasPintadas[j])
                    if (cortan(p, zona))
                        encima.push_back(p.intersected(zona));
        }
        for (const QRect& r : QRegion(zona).subtracted(unirTodos(encima)))
            tapado.libres.push_back(r);
        enTodas.insert(enTodas.end(), encima.begin(), encima.end());
    }
    // Sin solaparse: lo de encima se pinta una sola vez en cada píxel.
    const QRegion region = unirTodos(enTodas);
    for (const QRect& r : juntarParches({region.begin(), region.end()}, holguraParches))
        tapado.parches.push_back({r, {}, {}});
    return tapado;
}

void EscenaDiagrama::hacerEncima(std::size_t i, Parche& parche, const ContextoPintura& contexto)
{
    ContextoPintura c = contexto;
    c.limites = nullptr;
    c.presupuesto = nullptr;
    c.anfitrion = nullptr;
    c.capaFondo = nullptr;
    c.sinMovimiento = true;
    parche.encima = QImage(parche.rect.size(), QImage::Format_ARGB32_Premultiplied);
    parche.encima.fill(Qt::transparent);
    QPainter q(&parche.encima);
    const QTransform desplazar = QTransform::fromTranslate(-parche.rect.x(), -parche.rect.y());
    for (std::size_t j = i + 1; j < _nodos.size(); ++j) {
        if (_arriba[j] || !_rectsExactos[j].intersects(parche.rect))
            continue;
        q.save();
        q.setTransform(_nodos[j]->transformacion() * _base * desplazar);
        _nodos[j]->pintar(q, c);
        q.restore();
    }
}

void EscenaDiagrama::pintarZonasMovimiento(QPainter& p, std::size_t i, const QRect& rect,
                                           const ContextoPintura& c)
{
    if (!_baseValida) {
        // Sin capa de fondo al día no hay parches: solo los trozos que nada tapa.
        for (const QRect& libre : _libres[i]) {
            const QRect dentro = libre.intersected(rect);
            if (dentro.isEmpty())
                continue;
            p.save();
            p.setClipRect(dentro);
            pintarMovimientoNodo(p, *_nodos[i], c);
            p.restore();
        }
        return;
    }
    const QList<QRect>& zonas = _zonasMovimiento[i];
    if (std::none_of(zonas.begin(), zonas.end(), [&rect](const QRect& z) { return z.intersects(rect); }))
        return;
    // El flujo una vez en todo el rectángulo (solo pinta sobre la ruta, dentro de sus zonas): debajo lo
    // de debajo de los parches, encima lo que los tapa.
    std::vector<Parche>& parches = _parches[i];
    for (const Parche& parche : parches) {
        const QRect x = parche.rect.intersected(rect);
        if (!x.isEmpty() && !parche.debajo.isNull())
            p.drawImage(x.topLeft(), parche.debajo, x.translated(-parche.rect.topLeft()));
    }
    pintarMovimientoNodo(p, *_nodos[i], c);
    for (Parche& parche : parches) {
        const QRect x = parche.rect.intersected(rect);
        if (x.isEmpty())
            continue;
        if (parche.encima.isNull())
            hacerEncima(i, parche, c);
        p.drawImage(x.topLeft(), parche.encima, x.translated(-parche.rect.topLeft()));
    }
}

void EscenaDiagrama::recolocar(qint64 ahoraMs)
{
    clasificar(true);
    if (!_baseValida) {
        // A medio hacer con la clasificación de antes: se vuelve a empezar.
        _baseNueva = QImage();
        _siguienteBase = 0;
        _todoSucio = true;
        return;
    }
    rehacerBaseEn(_cambiados, ahoraMs);
    for (const QRect& r : std::as_const(_cambiados))
        ensuciar(r);
}

void EscenaDiagrama::rehacerBaseEn(const QList<QRect>& rects, qint64 ahoraMs)
{
    if (!_baseValida || _capaBase.isNull())
        return;
    ContextoPintura c = contextoPintura(ahoraMs);
    // Mientras dura un gesto, lo que cambia de capa bajo lo arrastrado vuelve a pintar la capa de fondo en
    // sus rectángulos en cada paso: desde las cachés de los nodos (una tubería larga pintada directa cuesta
    // su trazo entero por cada rectángulo que toca). Al acabar el gesto, lo que vuelve a la capa se pinta
    // directo.
    c.sinCaches = _levantados.isEmpty();
    c.sinMovimiento = true;
    c.presupuesto = nullptr;
    const QRect vista(QPoint(), _dispositivo);
    if (!c.sinCaches) {
        _baseDesdeCaches.append(rects);
        if (_baseDesdeCaches.size() > 64)
            _baseDesdeCaches = EscenaDiagramaInterno::unir(_baseDesdeCaches);
    }
    QPainter p(&_capaBase);
    for (const QRect& todo : rects) {
        const QRect r = todo.intersected(vista);
        if (r.isEmpty())
            continue;
        p.save();
        p.setClipRect(r);
        p.fillRect(r, colorMargen());
        for (std::size_t i = 0; i < _nodos.size(); ++i) {
            if (!_arriba[i] && _rectsDispositivo[i].intersects(r))
                pintarNodo(p, *_nodos[i], c);
            // Lo de debajo de sus parches es la capa tal como queda tras este nodo.
            for (Parche& parche : _parches[i]) {
                const QRect x = parche.rect.intersected(r);
                if (x.isEmpty())
                    continue;
                parche.encima = QImage();
                if (parche.debajo.isNull()) {
                    parche.debajo = QImage(parche.rect.size(), QImage::Format_RGB32);
                    parche.debajo.fill(colorMargen());
                }
                QPainter q(&parche.debajo);
                q.setCompositionMode(QPainter::CompositionMode_Source);
                q.drawImage(x.topLeft() - parche.rect.topLeft(), _capaBase, x);
            }
        }
        p.restore();
    }
}

bool EscenaDiagrama::encimaDeBase(const NodoDiagrama& nodo) const
{
    for (std::size_t i = 0; i < _nodos.size() && i < _arriba.size(); ++i)
        if (_nodos[i].get() == &nodo)
            return _arriba[i];
    return false;
}

QRect EscenaDiagrama::rectDispositivo(const NodoDiagrama& nodo) const
{
    const QRectF r = _base.mapRect(alcanceDe(nodo));
    return r.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void EscenaDiagrama::vidaCambiada(qint64 ahoraMs, const QSet<QString>& repintar)
{
    // Lo que cubría cada nodo: una envoltura que deja de moverse puede cubrir menos, y lo que pintó fuera de
    // lo de ahora se vuelve a pintar.
    const std::vector<QRect> antes = _rectsDispositivo;
    recolocar(ahoraMs);
    QList<QRect> enBase;
    for (std::size_t i = 1; i < _nodos.size(); ++i) {
        const bool otro = i < antes.size() && antes[i] != _rectsDispositivo[i];
        if (otro)
            ensuciar(antes[i]);
        if (!repintar.contains(_nodos[i]->clave))
            continue;
        ensuciar(_rectsDispositivo[i]);
        if (!_arriba[i])
            enBase.append(_rectsDispositivo[i]);
    }
    if (enBase.isEmpty())
        return;
    if (_baseValida) {
        rehacerBaseEn(EscenaDiagramaInterno::unir(enBase), ahoraMs);
    } else {
        _baseNueva = QImage();
        _siguienteBase = 0;
    }
}

QRectF EscenaDiagrama::alcanceDe(const NodoDiagrama& nodo) const
{
    const QRectF propio = nodo.alcance();
    if (_aspectos.isEmpty() || nodo.clave.isEmpty() || !_aspectos.contains(nodo.clave))
        return propio;
    // Crece alrededor del centro de su caja hasta la escala máxima.
    const QPointF c = nodo.rect().center();
    const double k = escalaMaximaAspecto;
    return QRectF(c + (propio.topLeft() - c) * k, c + (propio.bottomRight() - c) * k).normalized();
}

void EscenaDiagrama::fijarAspectos(QHash<QString, AspectoNodo> aspectos, qint64 ahoraMs)
{
    for (auto it = aspectos.begin(); it != aspectos.end();) {
        it->opacidad = std::clamp(it->opacidad, 0.0, 1.0);
        it->escala = std::clamp(it->escala, 0.0, escalaMaximaAspecto);
        if (it.key().isEmpty() || (it->opacidad >= 1 && it->escala == 1))
            it = aspectos.erase(it);
        else
            ++it;
    }
    // Las claves que cambian de aspecto y si alguna entra o sale (cambia su rectángulo reservado).
    QSet<QString> cambian;
    bool entranOSalen = false;
    for (auto it = aspectos.constBegin(); it != aspectos.constEnd(); ++it) {
        const auto antes = _aspectos.constFind(it.key());
        if (antes == _aspectos.constEnd())
            entranOSalen = true;
        else if (antes->opacidad == it->opacidad && antes->escala == it->escala)
            continue;
        cambian.insert(it.key());
    }
    for (auto it = _aspectos.constBegin(); it != _aspectos.constEnd(); ++it)
        if (!aspectos.contains(it.key())) {
            entranOSalen = true;
            cambian.insert(it.key());
        }
    if (cambian.isEmpty())
        return;
    QList<QRect> antes;
    for (std::size_t i = 1; i < _nodos.size() && i < _rectsDispositivo.size(); ++i)
        if (cambian.contains(_nodos[i]->clave))
            antes.append(_rectsDispositivo[i]);
    _aspectos = std::move(aspectos);
    if (entranOSalen) {
        // Suben encima de la capa de fondo o vuelven a ella, con otro rectángulo.
        recolocar(ahoraMs);
        for (std::size_t i = 1; i < _nodos.size(); ++i)
            if (cambian.contains(_nodos[i]->clave))
                ensuciar(_rectsDispositivo[i]);
    }
    for (const QRect& r : std::as_const(antes))
        ensuciar(r);
}

std::optional<EscenaDiagrama::AspectoNodo> EscenaDiagrama::aspecto(const QString& clave) const
{
    const auto it = _aspectos.constFind(clave);
    if (it == _aspectos.constEnd())
        return std::nullopt;
    return *it;
}

void EscenaDiagrama::fijarVista(QSize dispositivo, const QTransform& base)
{
    const bool otraEscala =
        std::abs(EscenaDiagramaInterno::escalaDe(base) - EscenaDiagramaInterno::escalaDe(_base)) > 1e-9;
    if (dispositivo == _dispositivo && base == _base && !_capaBase.isNull())
        return;
    if (_baseValida && !_capaBase.isNull()) {
        _baseVieja = _capaBase;
        _transformacionVieja = _base;
    }
    _dispositivo = dispositivo;
    _base = base;
    _baseValida = false;
    _baseNueva = QImage();
    _siguienteBase = 0;
    // Las cachés de los nodos se quedan: con otra escala cada una se rehace cuando el presupuesto lo
    // deja y, mientras, se pinta la vieja escalada.
    (void)otraEscala;
    clasificar();
    _todoSucio = true;
}

void EscenaDiagrama::ensuciar(const QRect& rect)
{
    if (!_todoSucio && !rect.isEmpty())
        _sucios.append(rect);
}

void EscenaDiagrama::valoresCambiados(qint64 ahoraMs)
{
    if (_ambito)
        _ambito->valoresCambiados(ahoraMs);
    // Lo que cambia en la capa de fondo (una tarjeta en reposo) se vuelve a pintar en ella.
    QList<QRect> enBase;
    for (std::size_t i = 1; i < _nodos.size(); ++i) {
        if (!_vivo[i] || !_nodos[i]->actualizar(_contexto, ahoraMs))
            continue;
        ensuciar(_rectsDispositivo[i]);
        if (!_arriba[i])
            enBase.append(_rectsDispositivo[i]);
    }
    if (enBase.isEmpty())
        return;
    if (_baseValida) {
        rehacerBaseEn(enBase, ahoraMs);
    } else {
        _baseNueva = QImage();
        _siguienteBase = 0;
    }
}

void EscenaDiagrama::ambienteCambiado(qint64 ahoraMs)
{
    for (std::size_t i = 1; i < _nodos.size(); ++i)
        _nodos[i]->actualizar(_contexto, ahoraMs);
    _baseValida = false;
    _baseNueva = QImage();
    _siguienteBase = 0;
    clasificar();
    _todoSucio = true;
}

void EscenaDiagrama::fijarFase(const FaseAnimaciones& fase, qint64 ahoraMs)
{
    const bool primera = !_fase;
    _fase = fase;
    for (const auto& n : _nodos)
        if (auto* e = dynamic_cast<ElementoDiagramaWidget*>(n.get()))
            e->fijarFase(fase, ahoraMs);
    if (primera) {
        // Los que entran o salen animados pasan encima de la capa de fondo.
        _baseValida = false;
        _baseNueva = QImage();
        _siguienteBase = 0;
        _rejilla = RejillaAciertos(_pantalla.rect());
        for (std::size_t i = 1; i < _nodos.size(); ++i) {
            const NodoDiagrama& n = *_nodos[i];
            _rejilla.anadir(static_cast<int>(i), n.alcance());
        }
        clasificar();
    }
    _todoSucio = true;
}

void EscenaDiagrama::avanzar(qint64 ahoraMs)
{
    if (_ambito)
        _ambito->avanzar(ahoraMs);
    if (_reclasificar) {
        _reclasificar = false;
        clasificar();
        _baseValida = false;
        _todoSucio = true;
    }
    bool despertar = false;
    for (int i : _despertables) {
        const auto n = static_cast<std::size_t>(i);
        const bool d = _nodos[n]->despierto(ahoraMs);
        if (d != _despierto[n]) {
            _despierto[n] = d;
            despertar = true;
        }
    }
    if (despertar)
        recolocar(ahoraMs);
    // Lo que se pintó a media animación se pinta una vez más cuando ya no se mueve: el último fotograma
    // de una animación (un fundido de texto al 95 %) no se queda en lo que no vuelva a ensuciarse.
    // En la misma hora que el fotograma de antes lo animado se pinta igual: nada que repintar (el lienzo
    // del editor pide fotogramas por el puntero, no por el reloj).
    const bool otraHora = ahoraMs != _ultimoAvanceMs;
    _ultimoAvanceMs = ahoraMs;
    for (int i : _encimaDeBase) {
        const auto n = static_cast<std::size_t>(i);
        if (otraHora && (_animadoAntes[n] || _nodos[n]->animado(ahoraMs)))
            ensuciar(_rectsDispositivo[n]);
    }
    for (int i : _conMovimiento) {
        const auto n = static_cast<std::size_t>(i);
        if (_nodos[n]->avanzarMovimiento(ahoraMs) && !_todoSucio)
            _suciosMovimiento.append(_zonasMovimiento[n]);
    }
}

bool EscenaDiagrama::enMovimiento(qint64 ahoraMs) const
{
    if (_reclasificar || (_ambito && _ambito->enMovimiento(ahoraMs)) || !_conMovimiento.empty())
        return true;
    for (int i : _despertables) {
        const auto n = static_cast<std::size_t>(i);
        if (_nodos[n]->despierto(ahoraMs) != _despierto[n])
            return true;
    }
    for (int i : _encimaDeBase)
        if (_animadoAntes[static_cast<std::size_t>(i)] ||
            _nodos[static_cast<std::size_t>(i)]->animado(ahoraMs))
            return true;
    return !_baseValida && !_baseVieja.isNull();
}

EscenaDiagrama::Plan EscenaDiagrama::plan() const
{
    if (_todoSucio || !_baseValida)
        return {Plan::Tipo::completo, {}};
    if (_sucios.isEmpty() && _suciosMovimiento.isEmpty())
        return {};
    QList<QRect> unidos = EscenaDiagramaInterno::unir(_sucios);
    // Las zonas en movimiento van aparte, sin unir.
    unidos.append(_suciosMovimiento);
    const QRect vista(QPoint(), _dispositivo);
    double area = 0;
    for (QRect& r : unidos) {
        r = r.intersected(vista);
        area += static_cast<double>(r.width()) * r.height();
    }
    unidos.removeIf([](const QRect& r) { return r.isEmpty(); });
    if (unidos.isEmpty())
        return {};
    if (area > limiteCobertura * vista.width() * vista.height() || unidos.size() > limiteRectangulos)
        return {Plan::Tipo::completo, {}};
    return {Plan::Tipo::rectangulos, unidos};
}

ContextoPintura EscenaDiagrama::contextoPintura(qint64 ahoraMs)
{
    ContextoPintura c;
    c.diagrama = &_contexto;
    c.tiempoMs = ahoraMs;
    c.base = _base;
    c.baseInversa = _base.inverted();
    c.limites = _contexto.edicion ? nullptr : &_limites;
    c.presupuesto = _presupuesto.limiteNs > 0 ? &_presupuesto : nullptr;
    c.anfitrion = _anfitrion;
    c.haciaLienzo = _haciaAnfitrion;
    c.pantalla = &_pantalla;
    return c;
}

void EscenaDiagrama::pintarNodo(QPainter& p, NodoDiagrama& nodo, const ContextoPintura& c) const
{
    p.save();
    p.setTransform(nodo.transformacion() * _base);
    nodo.pintar(p, c);
    p.restore();
}

void EscenaDiagrama::pintarNodoConAspecto(QPainter& p, NodoDiagrama& nodo, const QTransform& base,
                                          const ContextoPintura& c) const
{
    const auto it = nodo.clave.isEmpty() ? _aspectos.constEnd() : _aspectos.constFind(nodo.clave);
    p.save();
    if (it == _aspectos.constEnd()) {
        p.setTransform(nodo.transformacion() * base);
    } else {
        const QPointF centro = nodo.rect().center();
        QTransform escala;
        escala.translate(centro.x(), centro.y());
        escala.scale(it->escala, it->escala);
        escala.translate(-centro.x(), -centro.y());
        p.setTransform(nodo.transformacion() * escala * base);
        p.setOpacity(p.opacity() * it->opacidad);
    }
    nodo.pintar(p, c);
    p.restore();
}

void EscenaDiagrama::pintarMovimientoNodo(QPainter& p, NodoDiagrama& nodo, const ContextoPintura& c) const
{
    p.save();
    p.setTransform(nodo.transformacion() * _base);
    nodo.pintarMovimiento(p, c);
    p.restore();
}

bool EscenaDiagrama::avanzarBase(qint64 ahoraMs)
{
    if (_baseNueva.isNull() || _baseNueva.size() != _dispositivo) {
        // Opaca: ponerla (entera o por parches) es copiar memoria, sin mezclar por alfa.
        _baseNueva = QImage(_dispositivo, QImage::Format_RGB32);
        _baseNueva.fill(colorMargen());
        _siguienteBase = 0;
    }
    ContextoPintura c = contextoPintura(ahoraMs);
    c.sinCaches = true;
    c.sinMovimiento = true;
    c.presupuesto = nullptr;
    // Tras un cambio de escala con presupuesto, la capa se hace por partes en varios fotogramas.
    const bool porPartes = _presupuesto.limiteNs > 0 && !_baseVieja.isNull();
    QElapsedTimer reloj;
    reloj.start();
    QPainter p(&_baseNueva);
    while (_siguienteBase < _nodos.size()) {
        const std::size_t i = _siguienteBase++;
        if (!_arriba[i])
            pintarNodo(p, *_nodos[i], c);
        // Lo de debajo de los parches de su flujo: la capa tal como queda tras este nodo.
        for (Parche& parche : _parches[i])
            parche.debajo = _baseNueva.copy(parche.rect);
        if (porPartes && _presupuesto.gastadoNs + reloj.nsecsElapsed() >= _presupuesto.limiteNs)
            break;
    }
    _presupuesto.gastadoNs += reloj.nsecsElapsed();
    if (_siguienteBase < _nodos.size())
        return false;
    p.end();
    _capaBase = std::move(_baseNueva);
    _baseNueva = QImage();
    _baseValida = true;
    _baseDesdeCaches.clear();
    _baseVieja = QImage();
    return true;
}

void EscenaDiagrama::pintar(QPainter& p, const Plan& plan, qint64 ahoraMs)
{
    if (plan.tipo == Plan::Tipo::nada)
        return;
    _presupuesto.gastadoNs = 0;
    bool completo = plan.tipo == Plan::Tipo::completo;
    if (!_baseValida) {
        const bool acabada = avanzarBase(ahoraMs);
        completo = true;
        if (!acabada) {
            // Mientras tanto, la capa vieja escalada a la vista nueva.
            p.fillRect(QRect(QPoint(), _dispositivo), colorMargen());
            p.save();
            p.setRenderHint(QPainter::SmoothPixmapTransform, false);
            p.setTransform(_transformacionVieja.inverted() * _base);
            p.drawImage(QPointF(), _baseVieja);
            p.restore();
        }
    }
    ContextoPintura c = contextoPintura(ahoraMs);
    c.capaFondo = _baseValida ? &_capaBase : nullptr;
    const QList<QRect> rects = completo ? QList<QRect>{QRect(QPoint(), _dispositivo)} : plan.rectangulos;
    for (const QRect& r : rects) {
        p.save();
        // Un recorte rectangular simple por parte; la vista entera no lo necesita.
        if (!completo)
            p.setClipRect(r);
        if (_baseValida)
            p.drawImage(r.topLeft(), _capaBase, r);
        for (const CapaEncima& capa : _capasEncima) {
            const auto n = static_cast<std::size_t>(capa.indice);
            // Lo que de verdad puede pintar, sin el píxel de margen de su rectángulo sucio.
            if (!_rectsExactos[n].intersects(r))
                continue;
            if (capa.soloMovimiento) {
                pintarZonasMovimiento(p, n, r, c);
                continue;
            }
            const QList<QRect>& zonas = _zonasPintadas[n];
            if (!zonas.isEmpty() &&
                std::none_of(zonas.begin(), zonas.end(), [&r](const QRect& z) { return z.intersects(r); }))
                continue;
            if (_aspectos.isEmpty())
                pintarNodo(p, *_nodos[n], c);
            else
                pintarNodoConAspecto(p, *_nodos[n], _base, c);
        }
        p.restore();
    }
    _sucios.clear();
    _suciosMovimiento.clear();
    _todoSucio = !_baseValida;
    for (int i : _encimaDeBase) {
        const auto n = static_cast<std::size_t>(i);
        if (_nodos[n]->pendiente())
            ensuciar(_rectsDispositivo[n]);
        _animadoAntes[n] = _nodos[n]->animado(ahoraMs);
    }
}

void EscenaDiagrama::pintarVectorial(QPainter& p, qint64 ahoraMs)
{
    ContextoPintura c = contextoPintura(ahoraMs);
    c.destino = DestinoPintura::vectorial;
    c.base = p.transform();
    c.baseInversa = c.base.inverted();
    c.presupuesto = nullptr;
    c.anfitrion = nullptr;
    for (const auto& nodo : _nodos) {
        p.save();
        p.setTransform(nodo->transformacion(), true);
        nodo->pintar(p, c);
        p.restore();
    }
}

NodoDiagrama* EscenaDiagrama::nodoEn(QPointF punto) const
{
    for (int i : _rejilla.en(punto)) {
        NodoDiagrama* n = _nodos[static_cast<std::size_t>(i)].get();
        bool invertible = false;
        const QTransform inversa = n->transformacion().inverted(&invertible);
        if (invertible && n->tomaPuntero && n->acierta(inversa.map(punto)))
            return n;
    }
    return nullptr;
}

NodoDiagrama* EscenaDiagrama::nodo(const QString& clave) const
{
    for (const auto& n : _nodos)
        if (n->clave == clave)
            return n.get();
    return nullptr;
}

void EscenaDiagrama::fijarEncima(NodoDiagrama* nodo, qint64 ahoraMs)
{
    if (nodo == _encima)
        return;
    if (_encima) {
        _encima->fijarPunteroEncima(false, ahoraMs);
        ensuciar(rectDispositivo(*_encima));
    }
    _encima = nodo;
    if (_encima) {
        _encima->fijarPunteroEncima(true, ahoraMs);
        ensuciar(rectDispositivo(*_encima));
    }
}

void EscenaDiagrama::fijarPulsado(NodoDiagrama* nodo, qint64 ahoraMs)
{
    if (nodo == _pulsado)
        return;
    if (_pulsado) {
        _pulsado->fijarPulsado(false, ahoraMs);
        ensuciar(rectDispositivo(*_pulsado));
    }
    _pulsado = nodo;
    if (_pulsado) {
        _pulsado->fijarPulsado(true, ahoraMs);
        ensuciar(rectDispositivo(*_pulsado));
    }
}

bool EscenaDiagrama::capturaRuedaEn(QPointF punto) const
{
    const NodoDiagrama* n = nodoEn(punto);
    bool invertible = false;
    QPointF local = n ? n->transformacion().inverted(&invertible).map(punto) : QPointF();
    while (n && invertible) {
        if (n->capturaRueda)
            return true;
        const NodoDiagrama* siguiente = nullptr;
        for (auto it = n->hijos().rbegin(); it != n->hijos().rend(); ++it) {
            const QPointF l = (*it)->transformacion().inverted(&invertible).map(local);
            if (invertible && (*it)->acierta(l)) {
                siguiente = it->get();
                local = l;
                break;
            }
        }
        n = siguiente;
    }
    return false;
}

QImage EscenaDiagrama::capturar(const QString& nombre, double escala, qint64 ahoraMs)
{
    QString clave = nombre;
    if (nombre.startsWith(QStringLiteral("__pestanas_")))
        clave = QStringLiteral("pestanas_") + nombre.mid(11);
    NodoDiagrama* n = nodo(clave);
    if (!n || escala <= 0)
        return {};
    const QRectF r = n->transformacion().mapRect(QRectF(QPointF(), n->tamano()));
    QImage imagen(QSizeF(r.size() * escala).toSize().expandedTo(QSize(1, 1)),
                  QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    ContextoPintura c = contextoPintura(ahoraMs);
    c.limites = nullptr;
    c.presupuesto = nullptr;
    c.sinCaches = true;
    c.anfitrion = nullptr;
    QPainter p(&imagen);
    p.scale(escala, escala);
    p.translate(-r.topLeft());
    p.setTransform(n->transformacion(), true);
    n->pintar(p, c);
    return imagen;
}

namespace EscenaDiagramaInterno {

// El nodo de esa clave y los que lo contienen (el de fuera primero), o vacío.
bool rutaA(const std::vector<std::unique_ptr<NodoDiagrama>>& nodos, const QString& clave,
           std::vector<NodoDiagrama*>& ruta)
{
    for (const auto& n : nodos) {
        ruta.push_back(n.get());
        if (n->clave == clave || rutaA(n->hijos(), clave, ruta))
            return true;
        ruta.pop_back();
    }
    return false;
}

QString claveDe(const QString& nombre)
{
    if (nombre.startsWith(QStringLiteral("__pestanas_")))
        return QStringLiteral("pestanas_") + nombre.mid(11);
    return nombre;
}

// El área, a esa escala, en una imagen transparente que `pintar` llena con el contexto `c` sin cachés,
// límites ni anfitrión: lo que se exporta es lo de ese instante, no lo que guardó la vista.
template <typename Pintar>
QImage capturaSinCaches(const QRectF& area, double escala, ContextoPintura c, Pintar&& pintar)
{
    const QSize tam(qMax(1, qCeil(area.width() * escala)), qMax(1, qCeil(area.height() * escala)));
    QImage imagen(tam, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    c.limites = nullptr;
    c.presupuesto = nullptr;
    c.sinCaches = true;
    c.anfitrion = nullptr;
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(escala, escala);
    p.translate(-area.topLeft());
    pintar(p, c);
    return imagen;
}

} // namespace EscenaDiagramaInterno

QImage EscenaDiagrama::capturarPropio(const QString& nombre, const QRectF& area, double escala,
                                      qint64 ahoraMs)
{
    using namespace EscenaDiagramaInterno;
    std::vector<NodoDiagrama*> ruta;
    if (escala <= 0 || area.isEmpty() || !rutaA(_nodos, claveDe(nombre), ruta))
        return {};
    NodoDiagrama* n = ruta.back();
    return capturaSinCaches(area, escala, contextoPintura(ahoraMs),
                            [n](QPainter& p, const ContextoPintura& c) { n->pintar(p, c); });
}

QImage EscenaDiagrama::capturarRegion(const QRectF& region, double escala, qint64 ahoraMs)
{
    using namespace EscenaDiagramaInterno;
    if (escala <= 0 || region.isEmpty())
        return {};
    return capturaSinCaches(region, escala, contextoPintura(ahoraMs),
                            [this](QPainter& p, const ContextoPintura& c) {
                                const QTransform base = p.transform();
                                for (const auto& nodo : _nodos)
                                    pintarNodoConAspecto(p, *nodo, base, c);
                            });
}

bool EscenaDiagrama::seVe(const QString& nombre, qint64 ahoraMs) const
{
    using namespace EscenaDiagramaInterno;
    std::vector<NodoDiagrama*> ruta;
    if (!rutaA(_nodos, claveDe(nombre), ruta))
        return false;
    for (NodoDiagrama* n : ruta)
        if (const auto* e = dynamic_cast<const ElementoDiagramaWidget*>(n);
            e && (e->oculto() || e->opacidadEn(ahoraMs) == 0.0))
            return false;
    return true;
}
