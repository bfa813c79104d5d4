#pragma once

// Lectura tolerante de todos los registros del documento. Se escribe una vez sobre una vista
// genérica (VistaJson) y sirve tanto para nlohmann::ordered_json como para el texto leído con
// RapidJSON directamente a los registros.
// Solo lo incluyen LectorDiagrama.cpp y el catálogo de tipos.

#include "AjusteTuberias.h"
#include "AnclajeTuberia.h"
#include "CatalogoTipos.h"
#include "ColocarEnContenedores.h"
#include "ColorDocumentoPorDefecto.h"
#include "Diagrama.h"
#include "Elemento3D.h"
#include "ElementoAjustes.h"
#include "ElementoAlarmas.h"
#include "ElementoBoton.h"
#include "ElementoCarrusel.h"
#include "ElementoConexion.h"
#include "ElementoContenedor.h"
#include "ElementoDesconocido.h"
#include "ElementoDiagnostico.h"
#include "ElementoForma.h"
#include "ElementoGrafica.h"
#include "ElementoHtml.h"
#include "ElementoIcono.h"
#include "ElementoImagen.h"
#include "ElementoLeyenda.h"
#include "ElementoMapa.h"
#include "ElementoParametro.h"
#include "ElementoTarjeta.h"
#include "ElementoTexto.h"
#include "ElementoTiempo.h"
#include "ElementoTuberia.h"
#include "ElementoVencimiento.h"
#include "IdDiagrama.h"
#include "NombresEnumeraciones.h"
#include "VistaJson.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace LectorDiagramaInterno {

namespace N = NombresEnumeraciones;
using namespace Qt::StringLiterals;

// Colores: cualquier número, truncado, con sus 32 bits bajos como ARGB.
template <typename V> std::optional<QRgb> color(const V& v)
{
    if (!v.esNumero())
        return std::nullopt;
    if (v.esEntero())
        return static_cast<QRgb>(v.bitsBajos());
    const double d = std::trunc(v.real());
    const double limite = 9.2233720368547748e18;
    const qint64 e = d >= limite    ? std::numeric_limits<qint64>::max()
                     : d <= -limite ? std::numeric_limits<qint64>::min()
                                    : static_cast<qint64>(d);
    return static_cast<QRgb>(static_cast<quint32>(e));
}

// Real: cualquier número finito.
template <typename V> std::optional<double> num(const V& v)
{
    if (!v.esNumero())
        return std::nullopt;
    const double d = v.real();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// Entero: cualquier número truncado hacia cero.
template <typename V> std::optional<qint64> entero(const V& v)
{
    if (!v.esNumero())
        return std::nullopt;
    const Numero n = v.numero();
    if (n.esEntero())
        return n.comoEntero();
    const double d = std::trunc(n.valor());
    if (!std::isfinite(d))
        return std::nullopt;
    return static_cast<qint64>(std::clamp(d, -9.2233720368547748e18, 9.2233720368547748e18));
}

template <typename V> std::optional<int> enteroInt(const V& v)
{
    const auto e = entero(v);
    if (!e)
        return std::nullopt;
    return static_cast<int>(
        std::clamp<qint64>(*e, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Tamaño positivo: un número mayor que 0.
template <typename V> std::optional<double> tamano(const V& v)
{
    const auto d = num(v);
    return d && *d > 0 ? d : std::nullopt;
}

template <typename V> std::optional<QString> cadena(const V& v)
{
    return v.esCadena() ? std::optional<QString>(v.cadena()) : std::nullopt;
}

template <typename V> std::optional<QString> cadenaNoVacia(const V& v)
{
    if (!v.esCadena() || v.cadenaUtf8().empty())
        return std::nullopt;
    return v.cadena();
}

template <typename V> std::optional<bool> booleano(const V& v)
{
    return v.esBooleano() ? std::optional<bool>(v.booleano()) : std::nullopt;
}

template <typename V, typename T> auto enumPorNombre(const V& v, const T& tabla) -> decltype(tabla.valor({}))
{
    if (!v.esCadena())
        return std::nullopt;
    return tabla.valor(v.cadenaUtf8());
}

// Número tal como viene (entero o real).
template <typename V> std::optional<Numero> numero(const V& v)
{
    return v.esNumero() ? std::optional<Numero>(v.numero()) : std::nullopt;
}

// Recorre los objetos de una lista, saltando lo demás.
template <typename V, typename F> void paraCadaMapa(const V& v, F&& f)
{
    v.paraCadaItem([&](const V& item) {
        if (item.esObjeto())
            f(item);
    });
}

template <typename V> QString idONuevo(const V& v)
{
    return v.esCadena() ? v.cadena() : nuevoIdDiagrama();
}

} // namespace LectorDiagramaInterno

struct LectorDiagrama
{
    template <typename V> static std::optional<ReferenciaParametro> referencia(const V& o)
    {
        using namespace LectorDiagramaInterno;
        ReferenciaParametro r;
        const V alarmas = o["alarmas"];
        if (alarmas.esBooleano() && alarmas.booleano()) {
            r._alarmas = true;
            r._instalacionId = entero(o["instalacionId"]);
            r._nombre = cadena(o["nombre"]).value_or(QString());
            return r;
        }
        if (auto calculado = cadenaNoVacia(o["calculadoId"])) {
            r._calculadoId = std::move(calculado);
            r._nombre = cadena(o["nombre"]).value_or(QString());
            return r;
        }
        r._controlUuid = cadena(o["controlUuid"]).value_or(QString());
        const auto parametro = entero(o["parametroId"]);
        if (r._controlUuid.isEmpty() || !parametro)
            return std::nullopt;
        r._parametroId = *parametro;
        r._nombre = cadena(o["nombre"]).value_or(QString());
        r._equipo = cadena(o["equipo"]).value_or(QString());
        return r;
    }

    template <typename V> static Marco marco(const V& o)
    {
        using namespace LectorDiagramaInterno;
        Marco m;
        m._x = num(o["x"]).value_or(0.0);
        m._y = num(o["y"]).value_or(0.0);
        m._ancho = std::max(1.0, num(o["ancho"]).value_or(200.0));
        m._alto = std::max(1.0, num(o["alto"]).value_or(100.0));
        m._rotacion = num(o["rotacion"]).value_or(0.0);
        return m;
    }

    template <typename V> static EstiloCaja caja(const V& o)
    {
        using namespace LectorDiagramaInterno;
        EstiloCaja c;
        c._relleno = color(o["relleno"]);
        c._bordeColor = color(o["bordeColor"]).value_or(0xFF9E9E9E);
        c._bordeAncho = num(o["bordeAncho"]).value_or(0.0);
        c._radio = num(o["radio"]).value_or(0.0);
        c._sombra = num(o["sombra"]).value_or(0.0);
        c._opacidad = std::clamp(num(o["opacidad"]).value_or(1.0), 0.0, 1.0);
        c._padding = num(o["padding"]).value_or(0.0);
        return c;
    }

    template <typename V> static AnimacionElemento animacion(const V& o)
    {
        using namespace LectorDiagramaInterno;
        AnimacionElemento a;
        a._tipo = enumPorNombre(o["tipo"], N::tipoAnimacion).value_or(TipoAnimacion::fundido);
        a._velocidad =
            enumPorNombre(o["velocidad"], N::velocidadAnimacion).value_or(VelocidadAnimacion::normal);
        a._rebote = std::clamp(num(o["rebote"]).value_or(0.0), 0.0, 1.0);
        a._retrasoMs = std::clamp(enteroInt(o["retrasoMs"]).value_or(0), 0, 10000);
        return a;
    }

    template <typename V> static std::optional<AnimacionContinua> animContinua(const V& o)
    {
        using namespace LectorDiagramaInterno;
        const auto tipo = enumPorNombre(o["tipo"], N::tipoAnimContinua);
        if (!o.esObjeto() || !tipo)
            return std::nullopt;
        return AnimacionContinua(
            *tipo, enumPorNombre(o["velocidad"], N::velocidadAnimacion).value_or(VelocidadAnimacion::normal),
            std::clamp(num(o["intensidad"]).value_or(0.5), 0.0, 1.0),
            std::clamp(num(o["desfase"]).value_or(0.0), 0.0, 1.0), color(o["color"]));
    }

    template <typename V> static EstadoElemento estado(const V& o)
    {
        using namespace LectorDiagramaInterno;
        EstadoElemento e;
        e._fuente = referencia(o["fuente"]);
        e._operador = enumPorNombre(o["operador"], N::operadorRegla).value_or(OperadorRegla::igual);
        e._valor = numero(o["valor"]).value_or(Numero::entero(0));
        e._valor2 = numero(o["valor2"]);
        e._ocultar = booleano(o["ocultar"]).value_or(false);
        e._parpadear = booleano(o["parpadear"]).value_or(false);
        e._colorTexto = color(o["colorTexto"]);
        e._relleno = color(o["relleno"]);
        e._bordeColor = color(o["bordeColor"]);
        if (const auto opacidad = num(o["opacidad"]))
            e._opacidad = std::clamp(*opacidad, 0.0, 1.0);
        e._texto = cadena(o["texto"]);
        e._animacion = animContinua(o["animacion"]);
        return e;
    }

    template <typename V> static ElementoDiagrama::Comun comun(const V& o)
    {
        using namespace LectorDiagramaInterno;
        ElementoDiagrama::Comun c;
        c.id = idONuevo(o["id"]);
        c.marco = marco(o["marco"]);
        c.caja = caja(o["caja"]);
        c.bloqueado = booleano(o["bloqueado"]).value_or(false);
        paraCadaMapa(o["estados"], [&](const V& item) { c.estados.append(estado(item)); });
        c.nombreCapa = cadena(o["nombreCapa"]).value_or(QString());
        c.grupo = cadenaNoVacia(o["grupo"]);
        c.contenedor = cadenaNoVacia(o["contenedor"]);
        if (c.contenedor)
            c.hueco = enteroInt(o["hueco"]);
        if (const V entrada = o["animEntrada"]; entrada.esObjeto())
            c.animEntrada = animacion(entrada);
        if (const V salida = o["animSalida"]; salida.esObjeto())
            c.animSalida = animacion(salida);
        c.animContinua = animContinua(o["animContinua"]);
        return c;
    }

    template <typename V> static EstiloTexto estiloTexto(const V& o, const EstiloTexto& base)
    {
        using namespace LectorDiagramaInterno;
        EstiloTexto e = base;
        e._fuente = cadena(o["fuente"]);
        e._tamano = num(o["tamano"]).value_or(base._tamano);
        e._color = color(o["color"]).value_or(base._color);
        e._negrita = booleano(o["negrita"]).value_or(base._negrita);
        e._cursiva = booleano(o["cursiva"]).value_or(base._cursiva);
        e._alineacion = enumPorNombre(o["alineacion"], N::alineacionHorizontal).value_or(base._alineacion);
        e._alineacionVertical =
            enumPorNombre(o["alineacionVertical"], N::alineacionVertical).value_or(base._alineacionVertical);
        return e;
    }

    template <typename V> static std::optional<ValorEnTexto> valorEnTexto(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto clave = cadenaNoVacia(o["clave"]);
        auto fuente = referencia(o["fuente"]);
        if (!clave || !fuente)
            return std::nullopt;
        return ValorEnTexto(std::move(*clave), std::move(*fuente), enteroInt(o["decimales"]));
    }

    // `valorPorDefecto` cuando "valor" no es un número.
    template <typename V> static CondicionValor condicionValor(const V& o, Numero valorPorDefecto)
    {
        using namespace LectorDiagramaInterno;
        return {enumPorNombre(o["operador"], N::operadorRegla).value_or(OperadorRegla::igual),
                numero(o["valor"]).value_or(valorPorDefecto), numero(o["valor2"])};
    }

    template <typename V> static ReglaIcono reglaIcono(const V& o)
    {
        using namespace LectorDiagramaInterno;
        return ReglaIcono(condicionValor(o, Numero::entero(0)), cadena(o["variante"]).value_or(QString()));
    }

    template <typename V> static std::optional<IconoAsignado> iconoAsignado(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto id = cadenaNoVacia(o["icono"]);
        if (!id)
            return std::nullopt;
        IconoAsignado i(std::move(*id));
        i._variante = cadenaNoVacia(o["variante"]);
        i._fijo = booleano(o["fijo"]).value_or(false);
        i._color = color(o["color"]);
        i._fuente = referencia(o["fuente"]);
        paraCadaMapa(o["reglas"], [&](const V& item) {
            if (cadenaNoVacia(item["variante"]))
                i._reglas.append(reglaIcono(item));
        });
        return i;
    }

    template <typename V> static std::optional<ArchivoBoton> archivo(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto ruta = cadenaNoVacia(o["ruta"]);
        if (!ruta)
            return std::nullopt;
        QString nombre = cadena(o["nombre"]).value_or(ruta->mid(ruta->lastIndexOf(u'/') + 1));
        // NOTA: un "tamano" que no es número (ni nulo) se lee como sin tamaño.
        return ArchivoBoton(std::move(*ruta), std::move(nombre), entero(o["tamano"]));
    }

    template <typename V> static AccionBoton accion(const V& o)
    {
        using namespace LectorDiagramaInterno;
        AccionBoton a;
        a._tipo = enumPorNombre(o["tipo"], N::tipoAccionBoton).value_or(TipoAccionBoton::irAPantalla);
        a._pantallaId = cadena(o["pantallaId"]);
        if (!a._pantallaId)
            a._pantallaId = cadena(o["destinoProtegido"]);
        a._archivo = archivo(o["archivo"]);
        a._modoVisor =
            enumPorNombre(o["modoVisor"], N::modoVisorArchivo).value_or(ModoVisorArchivo::diagrama);
        return a;
    }

    template <typename V> static std::optional<ContrasenaBoton> contrasena(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto huella = cadenaNoVacia(o["huella"]);
        if (!huella)
            return std::nullopt;
        return ContrasenaBoton(std::move(*huella), cadena(o["sal"]).value_or(QString()),
                               booleano(o["recordar"]).value_or(true));
    }

    // Acción y contraseña de los tipos en que son opcionales: solo con "accion" como objeto.
    template <typename V, typename E> static void accionOpcional(const V& o, E& e)
    {
        const V a = o["accion"];
        if (!a.esObjeto())
            return;
        e._accion = accion(a);
        e._contrasena = contrasena(o["contrasena"]);
    }

    template <typename V> static ReglaImagen reglaImagen(const V& o)
    {
        using namespace LectorDiagramaInterno;
        return ReglaImagen(condicionValor(o, Numero::entero(0)), cadena(o["url"]).value_or(QString()));
    }

    template <typename V> static ReglaVinculoSvg reglaVinculo(const V& o)
    {
        using namespace LectorDiagramaInterno;
        return ReglaVinculoSvg(condicionValor(o, Numero::entero(0)),
                               color(o["color"]).value_or(colorDocumentoPorDefecto));
    }

    template <typename V> static std::optional<EscalaColor> escala(const V& o)
    {
        using namespace LectorDiagramaInterno;
        QList<QRgb> colores;
        o["colores"].paraCadaItem([&](const V& item) {
            if (const auto c = color(item); c && colores.size() < 4)
                colores.append(*c);
        });
        if (colores.size() < 2)
            return std::nullopt;
        return EscalaColor(num(o["minimo"]).value_or(0.0), num(o["maximo"]).value_or(100.0),
                           std::move(colores));
    }

    template <typename V> static VinculoSvg vinculo(const V& o)
    {
        using namespace LectorDiagramaInterno;
        VinculoSvg v(cadena(o["idSvg"]).value_or(QString()));
        v._fuente = referencia(o["fuente"]);
        v._modo = enumPorNombre(o["modo"], N::modoVinculoSvg).value_or(ModoVinculoSvg::color);
        paraCadaMapa(o["reglas"], [&](const V& item) { v._reglas.append(reglaVinculo(item)); });
        v._decimales = enteroInt(o["decimales"]);
        v._conUnidad = booleano(o["conUnidad"]).value_or(true);
        if (auto e = escala(o["escala"]))
            v._escala = std::move(*e);
        return v;
    }

    template <typename V> static QList<VinculoSvg> vinculos(const V& lista)
    {
        using namespace LectorDiagramaInterno;
        QList<VinculoSvg> r;
        paraCadaMapa(lista, [&](const V& item) {
            if (cadenaNoVacia(item["idSvg"]))
                r.append(vinculo(item));
        });
        return r;
    }

    template <typename V> static RecorteImagen recorte(const V& o)
    {
        using namespace LectorDiagramaInterno;
        const double izquierda = std::clamp(num(o["izquierda"]).value_or(0.0), 0.0, 1.0);
        const double arriba = std::clamp(num(o["arriba"]).value_or(0.0), 0.0, 1.0);
        const double derecha = std::clamp(
            std::max(std::clamp(num(o["derecha"]).value_or(1.0), 0.0, 1.0), izquierda + 0.01), 0.0, 1.0);
        const double abajo = std::clamp(
            std::max(std::clamp(num(o["abajo"]).value_or(1.0), 0.0, 1.0), arriba + 0.01), 0.0, 1.0);
        return RecorteImagen(izquierda, arriba, derecha, abajo,
                             std::max(num(o["proporcion"]).value_or(1.0), 0.01));
    }

    template <typename V> static EfectosImagen efectos(const V& o)
    {
        using namespace LectorDiagramaInterno;
        EfectosImagen e;
        if (!o.esObjeto())
            return e;
        if (const V r = o["recorte"]; r.esObjeto())
            e._recorte = recorte(r);
        e._voltearHorizontal = booleano(o["voltearHorizontal"]).value_or(false);
        e._voltearVertical = booleano(o["voltearVertical"]).value_or(false);
        e._invertirColores = booleano(o["invertirColores"]).value_or(false);
        e._brillo = std::clamp(num(o["brillo"]).value_or(0.0), -1.0, 1.0);
        e._contraste = std::clamp(num(o["contraste"]).value_or(1.0), 0.0, 2.0);
        e._saturacion = std::clamp(num(o["saturacion"]).value_or(1.0), 0.0, 2.0);
        e._alPasar = enumPorNombre(o["alPasar"], N::efectoAlPasar).value_or(EfectoAlPasar::ninguno);
        e._aumento = std::clamp(num(o["aumento"]).value_or(1.15), 1.0, 4.0);
        e._ampliarAlPulsar = booleano(o["ampliarAlPulsar"]).value_or(false);
        e._velocidadVideo = std::clamp(num(o["velocidadVideo"]).value_or(1.0), 0.25, 4.0);
        return e;
    }

    // Lista de exactamente tres números finitos.
    template <typename V> static std::optional<Vector3> vector3(const V& v)
    {
        using namespace LectorDiagramaInterno;
        if (!v.esLista() || v.tamano() != 3)
            return std::nullopt;
        Vector3 r{};
        std::size_t i = 0;
        bool valido = true;
        v.paraCadaItem([&](const V& item) {
            const auto d = num(item);
            if (!d)
                valido = false;
            else
                r[i] = *d;
            ++i;
        });
        return valido ? std::optional<Vector3>(r) : std::nullopt;
    }

    template <typename V> static std::optional<EntradaRecorrido> pose(const V& o)
    {
        using namespace LectorDiagramaInterno;
        const auto posicion = vector3(o["posicion"]);
        if (!o.esObjeto() || !posicion)
            return std::nullopt;
        return EntradaRecorrido(*posicion, num(o["rumbo"]).value_or(0.0), num(o["cabeceo"]).value_or(0.0));
    }

    template <typename V> static std::optional<VistaCamara> vista(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto orbita = cadenaNoVacia(o["orbita"]);
        if (!orbita)
            return std::nullopt;
        return VistaCamara(idONuevo(o["id"]), cadena(o["nombre"]).value_or(u"Vista"_s), std::move(*orbita),
                           cadena(o["objetivo"]).value_or(u"auto auto auto"_s),
                           cadena(o["campo"]).value_or(u"auto"_s));
    }

    template <typename V> static std::optional<PuntoModelo3D> punto(const V& o)
    {
        using namespace LectorDiagramaInterno;
        const auto posicion = vector3(o["posicion"]);
        if (!posicion)
            return std::nullopt;
        PuntoModelo3D p(idONuevo(o["id"]), *posicion, vector3(o["normal"]).value_or(Vector3{0.0, 1.0, 0.0}),
                        cadena(o["etiqueta"]).value_or(QString()));
        p._fuente = referencia(o["fuente"]);
        p._decimales = enteroInt(o["decimales"]);
        p._icono = iconoAsignado(o["icono"]);
        return p;
    }

    template <typename V> static std::shared_ptr<ElementoTexto> texto(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoTexto>();
        e->_texto = cadena(o["texto"]).value_or(QString());
        e->_estiloTexto = estiloTexto(o["estiloTexto"], EstiloTexto::baseDe(TipoElemento::texto));
        paraCadaMapa(o["valores"], [&](const V& item) {
            if (auto v = valorEnTexto(item))
                e->_valores.append(std::move(*v));
        });
        return e;
    }

    // Nada sin un "icono" que se pueda leer.
    template <typename V> static std::shared_ptr<ElementoIcono> icono(const V& o)
    {
        auto icono = iconoAsignado(o["icono"]);
        return icono ? std::make_shared<ElementoIcono>(std::move(*icono)) : nullptr;
    }

    template <typename V> static std::shared_ptr<ElementoImagen> imagen(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoImagen>();
        e->_url = cadena(o["url"]).value_or(QString());
        e->_ajuste = enumPorNombre(o["ajuste"], N::ajusteImagen).value_or(AjusteImagen::contener);
        e->_reglaParametro = referencia(o["reglaParametro"]);
        paraCadaMapa(o["reglas"], [&](const V& item) { e->_reglas.append(reglaImagen(item)); });
        e->_vinculos = vinculos(o["vinculos"]);
        e->_efectos = efectos(o["efectos"]);
        accionOpcional(o, *e);
        return e;
    }

    template <typename V> static std::shared_ptr<ElementoParametro> parametro(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoParametro>();
        e->_calculadoId = cadenaNoVacia(o["calculadoId"]);
        e->_controlUuid = cadena(o["controlUuid"]).value_or(QString());
        e->_parametroId = entero(o["parametroId"]).value_or(0);
        e->_nombre = cadena(o["nombre"]).value_or(QString());
        e->_equipo = cadena(o["equipo"]).value_or(QString());
        e->_categoria = cadena(o["categoria"]).value_or(QString());
        e->_etiqueta = cadena(o["etiqueta"]);
        e->_mostrarEtiqueta = booleano(o["mostrarEtiqueta"]).value_or(true);
        e->_mostrarUnidad = booleano(o["mostrarUnidad"]).value_or(true);
        e->_decimales = enteroInt(o["decimales"]);
        e->_permitirEscritura = booleano(o["permitirEscritura"]).value_or(false);
        e->_estiloTexto = estiloTexto(o["estiloTexto"], EstiloTexto::baseDe(TipoElemento::parametro));
        e->_vista = enumPorNombre(o["vista"], N::vistaParametro).value_or(VistaParametro::enLinea);
        e->_icono = iconoAsignado(o["icono"]);
        e->_unidad = cadena(o["unidad"]).value_or(QString());
        e->_tamanoEtiqueta = tamano(o["tamanoEtiqueta"]);
        e->_tamanoUnidad = tamano(o["tamanoUnidad"]);
        e->_tamanoIcono = tamano(o["tamanoIcono"]);
        accionOpcional(o, *e);
        return e;
    }

    template <typename V> static std::shared_ptr<Elemento3D> modelo3d(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<Elemento3D>();
        e->_url = cadena(o["url"]).value_or(QString());
        e->_autoRotar = booleano(o["autoRotar"]).value_or(true);
        e->_interactivo = booleano(o["interactivo"]).value_or(true);
        paraCadaMapa(o["puntos"], [&](const V& item) {
            if (auto p = punto(item))
                e->_puntos.append(std::move(*p));
        });
        e->_colorPuntos = color(o["colorPuntos"]).value_or(colorDocumentoPorDefecto);
        e->_tamanoPuntos = std::clamp(num(o["tamanoPuntos"]).value_or(15.0), 8.0, 40.0);
        e->_tamanoIconos = tamano(o["tamanoIconos"]);
        e->_piezas = vinculos(o["piezas"]);
        paraCadaMapa(o["vistas"], [&](const V& item) {
            if (auto v = vista(item))
                e->_vistas.append(std::move(*v));
        });
        e->_vistaInicial = cadenaNoVacia(o["vistaInicial"]);
        e->_mostrarVistas = booleano(o["mostrarVistas"]).value_or(true);
        if (const V encuadre = o["encuadre"]; encuadre.esObjeto())
            e->_encuadre = vista(encuadre);
        e->_recorrible = booleano(o["recorrible"]).value_or(false);
        e->_entrada = pose(o["entradaRecorrido"]);
        e->_recorridoCompleto = booleano(o["recorridoCompleto"]).value_or(false);
        paraCadaMapa(o["paradasRecorrido"], [&](const V& item) {
            if (const auto p = pose(item))
                e->_paradas.append(
                    ParadaRecorrido(idONuevo(item["id"]), cadena(item["nombre"]).value_or(u"Parada"_s), *p));
        });
        e->_segundosParada = std::clamp(num(o["segundosParada"]).value_or(6.0), 2.0, 60.0);
        e->_minimapa = booleano(o["minimapa"]).value_or(true);
        e->_sombreado = booleano(o["sombreado"]).value_or(true);
        accionOpcional(o, *e);
        return e;
    }

    template <typename V> static std::shared_ptr<ElementoBoton> boton(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoBoton>();
        e->_texto = cadena(o["texto"]).value_or(QString());
        e->_accion = accion(o["accion"]);
        e->_estiloTexto = estiloTexto(o["estiloTexto"], EstiloTexto::baseDe(TipoElemento::boton));
        e->_contrasena = contrasena(o["contrasena"]);
        e->_icono = iconoAsignado(o["icono"]);
        e->_mostrarTexto = booleano(o["mostrarTexto"]).value_or(true);
        e->_tamanoIcono = tamano(o["tamanoIcono"]);
        return e;
    }

    // Elementos de la segunda tanda de tipos.

    template <typename V> static std::optional<UnionHuecos> unionHuecos(const V& v)
    {
        using namespace LectorDiagramaInterno;
        if (!v.esLista() || v.tamano() != 2)
            return std::nullopt;
        std::optional<int> partes[2];
        int i = 0;
        v.paraCadaItem([&](const V& item) { partes[i++] = enteroInt(item); });
        if (!partes[0] || !partes[1])
            return std::nullopt;
        return UnionHuecos{*partes[0], *partes[1]};
    }

    template <typename V> static QList<UnionHuecos> uniones(const V& v)
    {
        QList<UnionHuecos> r;
        v.paraCadaItem([&](const V& item) {
            if (auto u = unionHuecos(item))
                r.append(*u);
        });
        return r;
    }

    template <typename V> static std::optional<CondicionHoja> condicionHoja(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto fuente = referencia(o["fuente"]);
        if (!fuente)
            return std::nullopt;
        return CondicionHoja(std::move(*fuente), condicionValor(o, Numero::entero(1)),
                             booleano(o["irAElla"]).value_or(false));
    }

    template <typename V> static HojaContenedor hoja(const V& o, const QString& nombrePorDefecto)
    {
        using namespace LectorDiagramaInterno;
        HojaContenedor h;
        h._nombre = cadena(o["nombre"]).value_or(nombrePorDefecto);
        h._huecos = static_cast<int>(std::clamp<qint64>(entero(o["huecos"]).value_or(4), 1, 48));
        h._columnas = enteroInt(o["columnas"]);
        h._visibleSi = condicionHoja(o["visibleSi"]);
        h._uniones = uniones(o["uniones"]);
        return h;
    }

    template <typename V> static std::shared_ptr<ElementoContenedor> contenedor(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoContenedor>();
        HojaContenedor& primera = e->_hojas.first();
        primera._huecos = static_cast<int>(std::clamp<qint64>(entero(o["huecos"]).value_or(4), 1, 48));
        primera._columnas = enteroInt(o["columnas"]);
        primera._uniones = uniones(o["uniones"]);
        e->_separacion = std::clamp(num(o["separacion"]).value_or(20.0), 0.0, 400.0);
        e->_margen = std::clamp(num(o["margen"]).value_or(24.0), 0.0, 400.0);
        primera._nombre = cadena(o["nombreHoja"]).value_or(u"Hoja 1"_s);
        primera._visibleSi = condicionHoja(o["visibleSiHoja"]);
        paraCadaMapa(o["hojas"], [&](const V& item) { e->_hojas.append(hoja(item, u"Hoja"_s)); });
        e->_posicionPestanas =
            enumPorNombre(o["posicionPestanas"], N::posicionPestanas).value_or(PosicionPestanas::abajo);
        e->_tamanoPestanas = std::clamp(num(o["tamanoPestanas"]).value_or(22.0), 10.0, 80.0);
        e->_colorPestanas = color(o["colorPestanas"]);
        e->_transicionHojas =
            enumPorNombre(o["transicionHojas"], N::transicionHojas).value_or(TransicionHojas::deslizar);
        e->_velocidadHojas =
            enumPorNombre(o["velocidadHojas"], N::velocidadAnimacion).value_or(VelocidadAnimacion::normal);
        e->_forma = enumPorNombre(o["forma"], N::formaContenedor).value_or(FormaContenedor::rejilla);
        e->_huecoCentral = booleano(o["huecoCentral"]).value_or(false);
        e->_grosorDonut = std::clamp(num(o["grosorDonut"]).value_or(0.45), 0.15, 0.85);
        e->_movimiento =
            enumPorNombre(o["movimiento"], N::movimientoContenedor).value_or(MovimientoContenedor::fijo);
        e->_velocidadGiro = std::clamp(num(o["velocidadGiro"]).value_or(12.0), 1.0, 360.0);
        e->_giroHorario = booleano(o["giroHorario"]).value_or(true);
        e->_encajar = booleano(o["encajar"]).value_or(true);
        e->_pausarAlPasar = booleano(o["pausarAlPasar"]).value_or(true);
        e->_destacarArriba = booleano(o["destacarArriba"]).value_or(false);
        e->_textoCentro = cadena(o["textoCentro"]).value_or(QString());
        e->_efectoHover =
            enumPorNombre(o["efectoHover"], N::efectoHover).value_or(EfectoHoverContenedor::ninguno);
        e->_intensidadHover = std::clamp(num(o["intensidadHover"]).value_or(0.5), 0.0, 1.0);
        e->_colorHover = color(o["colorHover"]);
        e->_tamanoHuecos = std::clamp(num(o["tamanoHuecos"]).value_or(1.0), 0.3, 4.0);
        e->_degradado = degradado(o["degradado"]);
        e->_patron = patron(o["patron"]);
        return e;
    }

    template <typename V> static std::optional<QPointF> puntoTuberia(const V& v)
    {
        using namespace LectorDiagramaInterno;
        if (!v.esLista() || v.tamano() != 2)
            return std::nullopt;
        std::optional<double> c[2];
        int i = 0;
        v.paraCadaItem([&](const V& item) { c[i++] = num(item); });
        if (!c[0] || !c[1])
            return std::nullopt;
        return QPointF(*c[0], *c[1]);
    }

    template <typename V> static std::shared_ptr<ElementoTuberia> tuberia(const V& o, const Marco& marco)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoTuberia>();
        e->_puntos.clear();
        o["puntos"].paraCadaItem([&](const V& item) {
            if (const auto p = puntoTuberia(item))
                e->_puntos.append(*p);
        });
        if (e->_puntos.size() < 2)
            e->_puntos = {QPointF(marco.x(), marco.y() + marco.alto() / 2.0),
                          QPointF(marco.x() + marco.ancho(), marco.y() + marco.alto() / 2.0)};
        for (QPointF& p : e->_puntos)
            p = ElementoTuberia::puntoGuardado(p);
        e->_inicio = anclaje(o["inicio"]);
        e->_fin = anclaje(o["fin"]);
        e->_ortogonal = booleano(o["ortogonal"]).value_or(true);
        e->_esquivar = booleano(o["esquivar"]).value_or(false);
        e->_grosor = std::clamp(num(o["grosor"]).value_or(14.0), 2.0, 80.0);
        e->_radio = std::clamp(num(o["radio"]).value_or(18.0), 0.0, 200.0);
        e->_color = color(o["color"]).value_or(0xFF8A94A3);
        e->_colorFluido = color(o["colorFluido"]).value_or(0xFF4FA9DE);
        e->_flujo = enumPorNombre(o["flujo"], N::flujoTuberia).value_or(FlujoTuberia::siempre);
        e->_fuenteFlujo = referencia(o["fuenteFlujo"]);
        e->_invertir = booleano(o["invertir"]).value_or(false);
        e->_alRevesSi = condicionHoja(o["alRevesSi"]);
        e->_velocidad = std::clamp(num(o["velocidad"]).value_or(70.0), 0.0, 1000.0);
        e->_fuenteVelocidad = referencia(o["fuenteVelocidad"]);
        e->_valorVelocidadMax = num(o["valorVelocidadMax"]).value_or(100.0);
        if (e->_valorVelocidadMax == 0.0)
            e->_valorVelocidadMax = 100.0;
        e->_fuenteColor = referencia(o["fuenteColor"]);
        if (auto escalaLeida = escala(o["escalaColor"]))
            e->_escalaColor = std::move(*escalaLeida);
        e->_saltos = booleano(o["saltos"]).value_or(true);
        e->_flechas = booleano(o["flechas"]).value_or(false);
        e->_etiqueta = cadena(o["etiqueta"]).value_or(QString());
        paraCadaMapa(o["valoresEtiqueta"], [&](const V& item) {
            if (auto v = valorEnTexto(item))
                e->_valoresEtiqueta.append(std::move(*v));
        });
        e->_posEtiqueta = std::clamp(num(o["posEtiqueta"]).value_or(0.5), 0.0, 1.0);
        e->_tamanoEtiqueta = std::clamp(num(o["tamanoEtiqueta"]).value_or(16.0), 8.0, 60.0);
        e->_estilo = enumPorNombre(o["estilo"], N::estiloConexion).value_or(EstiloConexion::tuberia);
        e->_puntas = enumPorNombre(o["puntas"], N::puntasFlecha).value_or(PuntasFlecha::fin);
        e->_discontinua = booleano(o["discontinua"]).value_or(false);
        return e;
    }

    template <typename V> static std::shared_ptr<ElementoHtml> html(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoHtml>();
        e->_htmlId = cadenaNoVacia(o["htmlId"]);
        e->_ruta = cadena(o["ruta"]).value_or(QString());
        e->_nombre = cadena(o["nombre"]).value_or(QString());
        e->_interactivo = booleano(o["interactivo"]).value_or(true);
        e->_zoom = std::clamp(num(o["zoom"]).value_or(1.0), 0.25, 4.0);
        e->_transparente = booleano(o["transparente"]).value_or(false);
        paraCadaMapa(o["datos"], [&](const V& item) {
            if (auto v = valorEnTexto(item))
                e->_datos.append(std::move(*v));
        });
        e->_permitirEscritura = booleano(o["permitirEscritura"]).value_or(false);
        return e;
    }

    template <typename V> static std::optional<SerieGrafica> serie(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto fuente = referencia(o["fuente"]);
        if (!fuente)
            return std::nullopt;
        return SerieGrafica(std::move(*fuente), color(o["color"]).value_or(colorDocumentoPorDefecto),
                            cadena(o["nombre"]).value_or(QString()));
    }

    template <typename V> static std::optional<EstadoCircular> estadoCircular(const V& o)
    {
        using namespace LectorDiagramaInterno;
        const auto valor = numero(o["valor"]);
        if (!valor)
            return std::nullopt;
        return EstadoCircular(*valor, cadena(o["nombre"]).value_or(QString()),
                              color(o["color"]).value_or(colorDocumentoPorDefecto));
    }

    template <typename V> static std::shared_ptr<ElementoGrafica> grafica(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoGrafica>();
        paraCadaMapa(o["series"], [&](const V& item) {
            if (auto s = serie(item))
                e->_series.append(std::move(*s));
        });
        e->_rango = enumPorNombre(o["rango"], N::rangoGrafica).value_or(RangoGraficaDiagrama::unDia);
        e->_area = booleano(o["area"]).value_or(true);
        e->_curva = booleano(o["curva"]).value_or(true);
        e->_mostrarLeyenda = booleano(o["mostrarLeyenda"]).value_or(true);
        e->_mostrarCuadricula = booleano(o["mostrarCuadricula"]).value_or(true);
        e->_mostrarEjes = booleano(o["mostrarEjes"]).value_or(true);
        e->_grosorLinea = std::clamp(num(o["grosorLinea"]).value_or(4.0), 1.0, 20.0);
        e->_forma = enumPorNombre(o["forma"], N::formaGrafica).value_or(FormaGrafica::lineas);
        e->_medida = enumPorNombre(o["medida"], N::medidaCircular).value_or(MedidaCircular::arranques);
        e->_reparto = enumPorNombre(o["reparto"], N::repartoCircular).value_or(RepartoCircular::parametros);
        paraCadaMapa(o["estadosCircular"], [&](const V& item) {
            if (auto s = estadoCircular(item))
                e->_estadosCircular.append(std::move(*s));
        });
        e->_compararAnterior = booleano(o["compararAnterior"]).value_or(false);
        e->_semicirculo = booleano(o["semicirculo"]).value_or(false);
        e->_filtrosTiempo = booleano(o["filtrosTiempo"]).value_or(false);
        e->_barraTiempo = booleano(o["barraTiempo"]).value_or(false);
        e->_notas = booleano(o["notas"]).value_or(false);
        e->_iconoCentro = cadenaNoVacia(o["iconoCentro"]);
        e->_estiloTexto = estiloTexto(o["estiloTexto"], EstiloTexto::baseDe(TipoElemento::grafica));
        return e;
    }

    // Equipos {"controlUuid", "equipo"}: solo los que tienen un "controlUuid" no vacío.
    template <typename V> static QList<EquipoAlarmas> equipos(const V& v)
    {
        using namespace LectorDiagramaInterno;
        QList<EquipoAlarmas> r;
        paraCadaMapa(v, [&](const V& item) {
            if (auto id = cadenaNoVacia(item["controlUuid"]))
                r.append({std::move(*id), cadena(item["equipo"]).value_or(QString())});
        });
        return r;
    }

    template <typename V> static AmbitoEquipo ambitoEquipo(const V& o)
    {
        using namespace LectorDiagramaInterno;
        return {cadenaNoVacia(o["controlUuid"]), cadena(o["equipo"]).value_or(QString())};
    }

    template <typename V> static std::shared_ptr<ElementoAlarmas> alarmas(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoAlarmas>();
        e->_ambito = ambitoEquipo(o);
        if (e->_ambito.controlUuid)
            e->_otrosEquipos = equipos(o["otrosEquipos"]);
        o["severidades"].paraCadaItem([&](const V& item) {
            if (item.esCadena())
                e->_severidades.append(item.cadena());
        });
        e->_rango = enumPorNombre(o["rango"], N::rangoAlarmas).value_or(RangoAlarmasDiagrama::sieteDias);
        e->_soloEnCurso = booleano(o["soloEnCurso"]).value_or(false);
        e->_filtrosVisibles = booleano(o["filtrosVisibles"]).value_or(true);
        e->_titulo = cadena(o["titulo"]).value_or(u"Historial de alarmas"_s);
        e->_estiloTexto = estiloTexto(o["estiloTexto"], EstiloTexto::baseDe(TipoElemento::alarmas));
        return e;
    }

    template <typename V> static std::optional<PinMapa> pin(const V& o)
    {
        using namespace LectorDiagramaInterno;
        const auto lat = num(o["lat"]);
        const auto lng = num(o["lng"]);
        if (!lat || !lng)
            return std::nullopt;
        return PinMapa(idONuevo(o["id"]), std::clamp(*lat, -85.0, 85.0), std::clamp(*lng, -180.0, 180.0),
                       cadena(o["etiqueta"]).value_or(QString()), iconoAsignado(o["icono"]),
                       color(o["color"]).value_or(colorDocumentoPorDefecto), entero(o["instalacionId"]));
    }

    template <typename V> static std::shared_ptr<ElementoMapa> mapa(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoMapa>();
        paraCadaMapa(o["pines"], [&](const V& item) {
            if (auto p = pin(item))
                e->_pines.append(std::move(*p));
        });
        e->_lat = std::clamp(num(o["lat"]).value_or(40.2), -85.0, 85.0);
        e->_lng = std::clamp(num(o["lng"]).value_or(-3.7), -180.0, 180.0);
        e->_zoom = std::clamp(num(o["zoom"]).value_or(5.6), 0.0, 20.0);
        e->_interactivo = booleano(o["interactivo"]).value_or(true);
        e->_mostrarEtiquetas = booleano(o["mostrarEtiquetas"]).value_or(true);
        e->_tamanoPines = std::clamp(num(o["tamanoPines"]).value_or(56.0), 20.0, 200.0);
        return e;
    }

    template <typename V> static std::shared_ptr<ElementoDiagnostico> diagnostico(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoDiagnostico>();
        e->_ambito = ambitoEquipo(o);
        e->_titulo = cadena(o["titulo"]).value_or(u"Autodiagnóstico"_s);
        e->_mostrarCorrecto = booleano(o["mostrarCorrecto"]).value_or(true);
        e->_estiloTexto = estiloTexto(o["estiloTexto"], EstiloTexto::baseDe(TipoElemento::diagnostico));
        return e;
    }

    template <typename V> static std::shared_ptr<ElementoAjustes> ajustes(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoAjustes>();
        e->_equipos = equipos(o["equipos"]);
        e->_titulo = cadena(o["titulo"]).value_or(u"Ajustes"_s);
        e->_configuracion = booleano(o["configuracion"]).value_or(true);
        e->_consignas = booleano(o["consignas"]).value_or(false);
        e->_comandos = booleano(o["comandos"]).value_or(false);
        e->_buscador = booleano(o["buscador"]).value_or(true);
        e->_estiloTexto = estiloTexto(o["estiloTexto"], EstiloTexto::baseDe(TipoElemento::ajustes));
        return e;
    }

    template <typename V> static std::shared_ptr<ElementoConexion> conexion(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoConexion>();
        e->_ambito = ambitoEquipo(o);
        e->_titulo = cadena(o["titulo"]).value_or(u"Conexión"_s);
        e->_aspecto = enumPorNombre(o["aspecto"], N::aspectoConexion).value_or(AspectoConexion::cadena);
        e->_botonComprobar = booleano(o["botonComprobar"]).value_or(true);
        e->_diasHistorial =
            static_cast<int>(std::clamp(std::round(num(o["diasHistorial"]).value_or(7.0)), 1.0, 30.0));
        e->_estiloTexto = estiloTexto(o["estiloTexto"], EstiloTexto::baseDe(TipoElemento::conexion));
        return e;
    }

    template <typename V> static std::shared_ptr<ElementoTiempo> tiempo(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoTiempo>();
        e->_lat = std::clamp(num(o["lat"]).value_or(40.2), -90.0, 90.0);
        e->_lng = std::clamp(num(o["lng"]).value_or(-3.7), -180.0, 180.0);
        e->_lugar = cadena(o["lugar"]).value_or(QString());
        e->_titulo = cadena(o["titulo"]).value_or(u"Exterior"_s);
        e->_aspecto = enumPorNombre(o["aspecto"], N::aspectoTiempo).value_or(AspectoTiempo::completo);
        e->_mostrarHoras = booleano(o["mostrarHoras"]).value_or(true);
        e->_mostrarDias = booleano(o["mostrarDias"]).value_or(true);
        e->_mostrarAvisos = booleano(o["mostrarAvisos"]).value_or(true);
        e->_detalleAlPulsar = booleano(o["detalleAlPulsar"]).value_or(true);
        e->_interior = referencia(o["interior"]);
        e->_estiloTexto = estiloTexto(o["estiloTexto"], EstiloTexto::baseDe(TipoElemento::tiempo));
        return e;
    }

    template <typename V> static std::shared_ptr<ElementoVencimiento> vencimiento(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoVencimiento>();
        e->_que = enumPorNombre(o["que"], N::queVence).value_or(QueVence::ambos);
        e->_aspecto =
            enumPorNombre(o["aspecto"], N::aspectoVencimiento).value_or(AspectoVencimiento::tarjeta);
        e->_titulo = cadena(o["titulo"]).value_or(QString());
        e->_diasAviso =
            static_cast<int>(std::clamp(std::round(num(o["diasAviso"]).value_or(30.0)), 0.0, 365.0));
        e->_mostrarFecha = booleano(o["mostrarFecha"]).value_or(true);
        e->_estiloTexto = estiloTexto(o["estiloTexto"], EstiloTexto::baseDe(TipoElemento::vencimiento));
        return e;
    }

    template <typename V> static std::shared_ptr<ElementoForma> forma(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoForma>();
        e->_figura = enumPorNombre(o["figura"], N::figuraForma).value_or(FiguraForma::rectangulo);
        e->_degradado = degradado(o["degradado"]);
        e->_patron = patron(o["patron"]);
        return e;
    }

    template <typename V> static std::shared_ptr<ElementoTarjeta> tarjeta(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoTarjeta>();
        e->_titulo = cadena(o["titulo"]).value_or(QString());
        e->_descripcion = cadena(o["descripcion"]).value_or(QString());
        e->_estilo = enumPorNombre(o["estilo"], N::estiloTarjeta).value_or(EstiloTarjeta::ola);
        e->_efecto = enumPorNombre(o["efecto"], N::efectoTarjeta).value_or(EfectoTarjeta::inclinar);
        e->_centro = enumPorNombre(o["centro"], N::centroTarjeta).value_or(CentroTarjeta::imagen);
        e->_imagen = cadena(o["imagen"]).value_or(QString());
        e->_ajuste = enumPorNombre(o["ajuste"], N::ajusteImagen).value_or(AjusteImagen::contener);
        e->_modelo3D = cadena(o["modelo3D"]).value_or(QString());
        e->_autoRotar = booleano(o["autoRotar"]).value_or(true);
        if (const V v = o["vista3D"]; v.esObjeto())
            e->_vista3D = vista(v);
        e->_icono = iconoAsignado(o["icono"]);
        e->_iconoPlano = booleano(o["iconoPlano"]).value_or(false);
        e->_colorIcono = color(o["colorIcono"]);
        e->_color = color(o["color"]).value_or(0xFF1E6FD9);
        e->_estiloTexto = estiloTexto(o["estiloTexto"], EstiloTexto::baseDe(TipoElemento::tarjeta));
        e->_mostrarFlecha = booleano(o["mostrarFlecha"]).value_or(true);
        e->_animarAlPasar = booleano(o["animarAlPasar"]).value_or(true);
        accionOpcional(o, *e);
        return e;
    }

    template <typename V> static std::shared_ptr<ElementoCarrusel> carrusel(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoCarrusel>();
        o["imagenes"].paraCadaItem([&](const V& item) {
            if (auto t = cadenaNoVacia(item))
                e->_imagenes.append(std::move(*t));
        });
        e->_eje = enumPorNombre(o["eje"], N::ejeCarrusel).value_or(EjeCarrusel::horizontal);
        e->_sentido = enumPorNombre(o["sentido"], N::sentidoCarrusel).value_or(SentidoCarrusel::adelante);
        e->_modo = enumPorNombre(o["modo"], N::modoCarrusel).value_or(ModoCarrusel::continuo);
        e->_velocidad = std::clamp(num(o["velocidad"]).value_or(80.0), 5.0, 1000.0);
        e->_pausa = std::clamp(num(o["pausa"]).value_or(3.0), 0.5, 60.0);
        e->_visibles = static_cast<int>(std::clamp<qint64>(entero(o["visibles"]).value_or(3), 1, 12));
        e->_separacion = std::clamp(num(o["separacion"]).value_or(24.0), 0.0, 600.0);
        e->_ajuste = enumPorNombre(o["ajuste"], N::ajusteImagen).value_or(AjusteImagen::contener);
        e->_difuminar = booleano(o["difuminar"]).value_or(true);
        e->_pausaAlPasar = booleano(o["pausaAlPasar"]).value_or(true);
        e->_arrastrable = booleano(o["arrastrable"]).value_or(true);
        e->_forma = enumPorNombre(o["forma"], N::formaCarrusel).value_or(FormaCarrusel::cinta);
        e->_tamanoImagenes = std::clamp(num(o["tamanoImagenes"]).value_or(1.0), 0.3, 2.0);
        e->_aperturaAnillo = std::clamp(num(o["aperturaAnillo"]).value_or(1.0), 0.3, 1.6);
        e->_fondoAnillo = std::clamp(num(o["fondoAnillo"]).value_or(0.32), 0.1, 1.0);
        e->_inclinacionAnillo = std::clamp(num(o["inclinacionAnillo"]).value_or(1.0), 0.0, 1.6);
        return e;
    }

    template <typename V> static EntradaLeyenda entradaLeyenda(const V& o)
    {
        using namespace LectorDiagramaInterno;
        EntradaLeyenda e;
        QList<QRgb> colores;
        o["colores"].paraCadaItem([&](const V& item) {
            if (const auto c = color(item))
                colores.append(*c);
        });
        if (colores.size() >= 2)
            e._colores = std::move(colores);
        e._tipo = enumPorNombre(o["tipo"], N::tipoMuestra).value_or(TipoMuestra::color);
        e._texto = cadena(o["texto"]).value_or(QString());
        e._desde = cadena(o["desde"]).value_or(QString());
        e._hasta = cadena(o["hasta"]).value_or(QString());
        e._color = color(o["color"]).value_or(0xFF4FA9DE);
        e._discontinua = booleano(o["discontinua"]).value_or(false);
        e._tuberia = cadena(o["tuberia"]);
        e._icono = cadena(o["icono"]);
        e._variante = cadena(o["variante"]);
        return e;
    }

    template <typename V> static std::shared_ptr<ElementoLeyenda> leyenda(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto e = std::make_shared<ElementoLeyenda>();
        e->_titulo = cadena(o["titulo"]).value_or(QString());
        paraCadaMapa(o["entradas"], [&](const V& item) { e->_entradas.append(entradaLeyenda(item)); });
        e->_columnas = static_cast<int>(std::clamp<qint64>(entero(o["columnas"]).value_or(1), 1, 4));
        e->_tamanoTexto = std::clamp(num(o["tamanoTexto"]).value_or(18.0), 8.0, 80.0);
        e->_colorTexto = color(o["colorTexto"]).value_or(0xFF303030);
        return e;
    }

    template <typename E> static PunteroElemento conComun(std::shared_ptr<E> e, ElementoDiagrama::Comun&& c)
    {
        e->_comun = std::move(c);
        return e;
    }

    // Elige la fila del catálogo por "tipo"; lo que no se conoce se guarda entero.
    template <typename V> static PunteroElemento elemento(const V& o)
    {
        ElementoDiagrama::Comun c = comun(o);
        const V tipo = o["tipo"];
        if (const FilaTipo* fila = tipo.esCadena() ? filaTipo(tipo.cadenaUtf8()) : nullptr) {
            if (!fila->cabeEnHueco) {
                c.contenedor.reset();
                c.hueco.reset();
            }
            if (auto e = fila->leer(o, c))
                return e;
        }
        return std::make_shared<ElementoDesconocido>(
            std::move(c), std::make_shared<const nlohmann::ordered_json>(o.json()));
    }

    template <typename V> static std::optional<DegradadoRelleno> degradado(const V& o)
    {
        using namespace LectorDiagramaInterno;
        if (!o.esObjeto())
            return std::nullopt;
        DegradadoRelleno d;
        o["colores"].paraCadaItem([&](const V& item) {
            if (const auto c = color(item); c && d._colores.size() < 4)
                d._colores.append(*c);
        });
        if (d._colores.size() < 2)
            return std::nullopt;
        d._tipo = enumPorNombre(o["tipo"], N::tipoDegradado).value_or(TipoDegradado::lineal);
        d._angulo = num(o["angulo"]).value_or(90.0);
        d._animado = booleano(o["animado"]).value_or(false);
        return d;
    }

    template <typename V> static std::optional<PatronRelleno> patron(const V& o)
    {
        using namespace LectorDiagramaInterno;
        const auto tipo = enumPorNombre(o["tipo"], N::tipoPatron);
        if (!o.esObjeto() || !tipo)
            return std::nullopt;
        PatronRelleno p;
        p._tipo = *tipo;
        p._color = color(o["color"]).value_or(0xFFFFFFFF);
        p._opacidad = std::clamp(num(o["opacidad"]).value_or(0.25), 0.0, 1.0);
        p._tamano = std::clamp(num(o["tamano"]).value_or(40.0), 4.0, 400.0);
        p._velocidad = std::clamp(num(o["velocidad"]).value_or(30.0), 0.0, 1000.0);
        p._direccion = num(o["direccion"]).value_or(0.0);
        return p;
    }

    template <typename V> static FondoPantalla fondo(const V& o)
    {
        using namespace LectorDiagramaInterno;
        FondoPantalla f;
        f._color = color(o["color"]).value_or(0xFFFFFFFF);
        f._imagenUrl = cadenaNoVacia(o["imagenUrl"]);
        f._ajuste = enumPorNombre(o["ajuste"], N::ajusteImagen).value_or(AjusteImagen::cubrir);
        f._degradado = degradado(o["degradado"]);
        f._patron = patron(o["patron"]);
        return f;
    }

    template <typename V> static ParametroCalculado calculado(const V& o)
    {
        using namespace LectorDiagramaInterno;
        ParametroCalculado p;
        p._id = idONuevo(o["id"]);
        p._nombre = cadena(o["nombre"]).value_or(u"Calculado"_s);
        p._expresion = cadena(o["expresion"]).value_or(QString());
        paraCadaMapa(o["entradas"], [&](const V& item) {
            QString nombre = cadena(item["nombre"]).value_or(QString());
            auto fuente = referencia(item["fuente"]);
            if (fuente && !nombre.isEmpty())
                p._entradas.append(EntradaCalculo(std::move(nombre), std::move(*fuente)));
        });
        p._unidad = cadena(o["unidad"]).value_or(QString());
        p._decimales = enteroInt(o["decimales"]);
        return p;
    }

    template <typename V> static std::optional<ControlAjeno> controlAjeno(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto cloud = cadenaNoVacia(o["cloud"]);
        if (!cloud)
            return std::nullopt;
        ControlAjeno c;
        c._cloud = std::move(*cloud);
        c._instalacionId = entero(o["instalacionId"]);
        c._instalacion = cadena(o["instalacion"]).value_or(QString());
        return c;
    }

    template <typename V> static std::optional<AnclajeTuberia> anclaje(const V& o)
    {
        using namespace LectorDiagramaInterno;
        auto elemento = cadenaNoVacia(o["elemento"]);
        if (!elemento)
            return std::nullopt;
        std::optional<double> aLo;
        if (const auto d = num(o["aLo"]))
            aLo = std::clamp(*d, 0.0, 1.0);
        return AnclajeTuberia(std::move(*elemento), std::clamp(num(o["fx"]).value_or(0.5), 0.0, 1.0),
                              std::clamp(num(o["fy"]).value_or(0.5), 0.0, 1.0), aLo, enteroInt(o["puerto"]));
    }

    template <typename V> static PantallaDiagrama pantalla(const V& o)
    {
        using namespace LectorDiagramaInterno;
        PantallaDiagrama p;
        p._id = idONuevo(o["id"]);
        p._nombre = cadena(o["nombre"]).value_or(u"Pantalla"_s);
        p._fondo = fondo(o["fondo"]);
        const V elementos = o["elementos"];
        p._elementos.reserve(static_cast<qsizetype>(elementos.tamano()));
        paraCadaMapa(elementos, [&](const V& item) { p._elementos.append(elemento(item)); });
        paraCadaMapa(o["grupos"], [&](const V& item) {
            p._grupos.append(
                GrupoElementos(idONuevo(item["id"]), cadena(item["nombre"]).value_or(u"Grupo"_s)));
        });
        const V tamano = o["tamano"];
        p._ancho = std::clamp(num(tamano["ancho"]).value_or(1920.0), 320.0, 20000.0);
        p._alto = std::clamp(num(tamano["alto"]).value_or(1080.0), 320.0, 20000.0);
        return ajustarTuberiasAlLeer(colocarEnContenedores(p));
    }

    template <typename V> static Diagrama diagrama(const V& o)
    {
        using namespace LectorDiagramaInterno;
        Diagrama d;
        const V pantallas = o["pantallas"];
        d._pantallas.reserve(static_cast<qsizetype>(pantallas.tamano()));
        paraCadaMapa(pantallas, [&](const V& item) { d._pantallas.append(pantalla(item)); });
        d._version = enteroInt(o["version"]).value_or(1);
        d._pantallaInicialId = cadena(o["pantallaInicialId"])
                                   .value_or(d._pantallas.isEmpty() ? QString() : d._pantallas.first().id());
        d._transicion =
            enumPorNombre(o["transicion"], N::transicionPantallas).value_or(TransicionPantallas::suave);
        d._velocidad =
            enumPorNombre(o["velocidad"], N::velocidadTransicion).value_or(VelocidadTransicion::normal);
        paraCadaMapa(o["calculados"], [&](const V& item) { d._calculados.append(calculado(item)); });
        // Una clave repetida conserva el sitio de la primera y el valor de la última.
        QHash<QString, qsizetype> posiciones;
        o["controlesAjenos"].paraCadaMiembro([&](std::string_view clave, const V& valor) {
            auto control = controlAjeno(valor);
            if (!control)
                return;
            QString id = QString::fromUtf8(clave.data(), static_cast<qsizetype>(clave.size()));
            const auto it = posiciones.constFind(id);
            if (it != posiciones.constEnd()) {
                d._controlesAjenos[*it].second = std::move(*control);
                return;
            }
            posiciones.insert(id, d._controlesAjenos.size());
            d._controlesAjenos.append({std::move(id), std::move(*control)});
        });
        return d;
    }
};
