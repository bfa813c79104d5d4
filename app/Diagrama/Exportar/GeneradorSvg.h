#pragma once

#include "Diagrama/Documento/DegradadoRelleno.h"
#include "Diagrama/Documento/ElementoForma.h"
#include "Diagrama/Documento/EstiloCaja.h"
#include "Diagrama/Documento/EstiloTexto.h"
#include "Diagrama/Documento/FondoPantalla.h"
#include "Diagrama/Documento/PantallaDiagrama.h"
#include "Diagrama/Documento/RecorteImagen.h"
#include "Diagrama/Escena/ContextoDiagrama.h"
#include "Diagrama/Escena/LimiteElemento.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

class EscenaDiagrama;
class ElementoContenedor;
class QPainter;

// Testigo de una descarga en curso: quien pide la misma URL espera a `acabada`.
class DescargaEnCurso : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void acabada();
};

// Las descargas de los medios que lleva dentro un SVG, compartidas por todos los generadores: cada URL
// http o https se pide una vez; lo que llegó bien se guarda para toda la sesión, lo que falló solo hasta
// que empieza otra exportación (que lo vuelve a intentar). Cada descarga tiene plazo y tope de tamaño.
// Solo en el hilo de la interfaz.
class DescargasSvg
{
public:
    static constexpr std::chrono::milliseconds plazoPorDefecto{20000};
    static constexpr qint64 topePorDefecto = 50LL * 1024 * 1024;

    static DescargasSvg& instancia();

    // Una exportación nueva: lo que falló antes se puede volver a pedir.
    void empezarExportacion() { _fallidas.clear(); }
    // Los bytes del cuerpo de un 200 de la URL; nada si falló (o falló ya en esta exportación).
    QCoro::Task<std::optional<QByteArray>> bytes(QString url);
    // Plazo y tope de cada descarga (las pruebas los acortan).
    void fijarLimites(std::chrono::milliseconds plazo, qint64 tope)
    {
        _plazo = plazo;
        _tope = tope;
    }
    // Olvida todo (las pruebas, entre casos).
    void olvidar()
    {
        _bien.clear();
        _fallidas.clear();
    }

private:
    QHash<QString, QByteArray> _bien;
    QSet<QString> _fallidas;
    // Las que están en curso, cada una con un testigo que se borra al acabar: quien pide la misma espera
    // a ese borrado y lee lo que dejó.
    QHash<QString, QPointer<DescargaEnCurso>> _enCurso;
    std::chrono::milliseconds _plazo = plazoPorDefecto;
    qint64 _tope = topePorDefecto;
};

// Error que corta la escritura de un elemento (o del fondo, que corta el documento).
struct ErrorSvg : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Escribe una pantalla del diagrama como documento SVG: el fondo, cada elemento en su grupo con un id
// sacado de su nombre (una capa con nombre en los programas de dibujo), en vectorial lo que lo tiene
// (cajas, textos como texto, formas, iconos vivos, imágenes) y como PNG, de lo que el visor acaba de
// pintar, lo demás (gráficas, parámetros, 3D, mapas, contenedores, imágenes con efectos). Las fuentes que
// usan los textos van dentro desde la carpeta de datos de la aplicación. Se usa una vez.
class GeneradorSvg
{
public:
    // Lo que el visor pintó (la escena de su lienzo) y la hora de su último fotograma; nula sin lienzo (o
    // cuando el lienzo se fue durante una descarga).
    using FuenteEscena = std::function<EscenaDiagrama*()>;

    GeneradorSvg(ContextoDiagrama contexto, PantallaDiagrama pantalla, FuenteEscena escena, double escala,
                 qint64 ahoraMs = 0);

    // El documento entero. Un elemento que falla se queda fuera; solo lanza si no se puede escribir el
    // fondo.
    QCoro::Task<QString> generar();
    // Tras `generar`: las familias de los textos que el documento no lleva dentro.
    const QStringList& sinIncrustar() const { return _sinIncrustar; }
    // Quien da el contexto (el visor): si se va durante una descarga, los elementos que faltan no se
    // escriben (sus consultas ya no tendrían a quién preguntar).
    void fijarDueno(QObject* dueno)
    {
        _dueno = dueno;
        _conDueno = dueno != nullptr;
    }
    // Nivel y estrategia de zlib de los PNG de las capturas y las sombras, elegidos midiendo con la
    // pantalla de muestra (docs/MEDICIONES.md): solo repeticiones (Z_RLE, 3), la mitad del tiempo que el
    // nivel 6 de siempre con un 2 % más de bytes; con ella el nivel no cambia nada.
    static constexpr int nivelPngPorDefecto = 6;
    static constexpr int estrategiaPngPorDefecto = 3;
    void fijarNivelPng(int nivel, int estrategia = estrategiaPngPorDefecto)
    {
        _nivelPng = nivel;
        _estrategiaPng = estrategia;
    }
    // Carpeta de las fuentes que se incrustan (por omisión, la de datos de la aplicación).
    void fijarCarpetaFuentes(QString carpeta) { _carpetaFuentes = std::move(carpeta); }

    // Las familias de letra que usan unas pantallas (ver `fuentesDe` de FuentesExportar).
    static QStringList fuentesDe(const QList<PantallaDiagrama>& pantallas);

    // Piezas con reglas propias, a la vista para las pruebas.
    // Un número con dos decimales como mucho, entero sin punto; "0" si no es finito.
    static QString n(double v);
    // Con tres decimales justos (opacidades, posiciones de paradas).
    static QString n3(double v);
    static QString x(const QString& texto);
    // Id de una capa a partir de un nombre visible, antes de hacerlo único.
    static QString idDeNombre(const QString& nombre);
    // El nombre visible de un elemento: su nombre de capa o, sin él, lo que es.
    static QString nombreElemento(const ElementoDiagrama& elemento);
    // Un SVG de fuera, limpio (sin scripts, sin objetos ajenos, sin atributos de evento, sin enlaces que
    // no sean fragmentos locales o imágenes en línea) y anidado en `destino` con `ajuste`; nada si no se
    // puede leer como XML o no tiene raíz con tamaño.
    static std::optional<QString> svgAnidado(const QString& svg, const QRectF& destino,
                                             const QString& ajuste);
    // Tipo de imagen por sus primeros bytes; vacío si no se reconoce.
    static QString mime(const QByteArray& bytes);

private:
    // Un SVG de fuera leído y limpio: los atributos que quedan de su raíz, su caja de vista y lo de dentro.
    struct PartesSvg
    {
        QString raiz;
        QString caja;
        QString dentro;
    };
    static std::optional<PartesSvg> _partesSvg(const QString& svg);
    // La raíz de un SVG anidado en `destino` con `ajuste`, sin cerrar.
    static QString _raizAnidada(const PartesSvg& partes, const QRectF& destino, const QString& ajuste);

    struct Fuente
    {
        QString familia;
        bool negrita = false;
        bool cursiva = false;
        bool operator==(const Fuente&) const = default;
    };

    QCoro::Task<> _fondo();
    QCoro::Task<> _elemento(PunteroElemento elemento);
    // La columna SVG de cada tipo, en el orden de TipoElemento: su nombre visible sin nombre de capa, si
    // se escribe en vectorial y su contenido vectorial (nada: va como captura).
    struct FilaSvg;
    static const FilaSvg& _filaSvg(TipoElemento tipo);
    QCoro::Task<std::optional<QString>> _contenidoVectorial(const ElementoDiagrama& original,
                                                            const ElementoDiagrama& s);
    QCoro::Task<std::optional<QString>> _vectorialForma(const ElementoDiagrama& original,
                                                        const ElementoDiagrama& s);
    QCoro::Task<std::optional<QString>> _vectorialIcono(const ElementoDiagrama& original,
                                                        const ElementoDiagrama& s);
    QCoro::Task<std::optional<QString>> _vectorialBoton(const ElementoDiagrama& original,
                                                        const ElementoDiagrama& s);
    QCoro::Task<std::optional<QString>> _vectorialTexto(const ElementoDiagrama& original,
                                                        const ElementoDiagrama& s);
    QCoro::Task<std::optional<QString>> _vectorialImagen(const ElementoDiagrama& original,
                                                         const ElementoDiagrama& s);
    QCoro::Task<std::optional<QString>> _imagen(const ElementoDiagrama& s);
    bool _esVectorial(const ElementoDiagrama& s) const;
    std::optional<QString> _captura(const QString& clave, const QRectF& r, double margen);
    bool _seVe(const QString& clave);
    double _margen(const ElementoDiagrama& s) const;
    void _pestanas(const ElementoContenedor& c, const QString& idGrupo);
    void _contenedorEnMovimiento(const ElementoContenedor& c);
    QCoro::Task<std::optional<QString>> _medio(QString url, QRectF destino, AjusteImagen ajuste,
                                               std::optional<RecorteImagen> recorte);
    QString _idElemento(const ElementoDiagrama& e, bool anotar = true);
    QString _id(const QString& prefijo);
    QString _cssFuentes();
    const LimitesPintados& _limites();
    const QHash<QString, std::shared_ptr<const ElementoContenedor>>& _enMovimiento();

    // Piezas vectoriales.
    static QRectF _interior(const EstiloCaja& caja, double W, double H);
    static QString _pintura(const QString& atributo, QRgb color);
    QString _caja(const EstiloCaja& caja, double W, double H);
    QString _sombra(const QRectF& area, const std::function<void(QPainter&)>& pintar);
    // El PNG de una imagen se codifica en otro hilo mientras sigue el recorrido: queda una marca en su
    // lugar que `generar` cambia por el Base64 al final. Si no sale, se quita la línea entera (una captura,
    // su grupo) o solo su `image` (una sombra).
    QString _png(QImage imagen, bool quitarLinea);
    QCoro::Task<> _resolverPngs();
    std::optional<QString> _forma(FiguraForma figura, const EstiloCaja& caja,
                                  const std::optional<DegradadoRelleno>& degradado, double W, double H);
    std::optional<QString> _degradado(const DegradadoRelleno& degradado, const QRectF& r);
    QString _texto(const QString& texto, const EstiloTexto& estilo, const QRectF& r);

    ContextoDiagrama _contexto;
    PantallaDiagrama _pantalla;
    FuenteEscena _escena;
    double _escala;
    qint64 _ahoraMs;
    int _nivelPng = nivelPngPorDefecto;
    int _estrategiaPng = estrategiaPngPorDefecto;
    QString _defs;
    QString _cuerpo;
    int _contador = 0;
    QSet<QString> _idsUsados;
    QList<Fuente> _fuentes;
    QStringList _sinIncrustar;
    QString _carpetaFuentes;
    QPointer<QObject> _dueno;
    bool _conDueno = false;
    struct PngPendiente
    {
        QString marca;
        QFuture<QByteArray> png;
        bool quitarLinea = false;
    };
    std::vector<PngPendiente> _pendientes;
    // Por dibujo de un icono (con la marca en lugar del prefijo): el id de su dibujo compartido en las
    // definiciones y su caja de vista.
    struct IconoCompartido
    {
        QString id;
        QRectF caja;
    };
    QHash<QString, IconoCompartido> _iconosCompartidos;
    std::optional<LimitesPintados> _limitesCopia;
    std::optional<QHash<QString, std::shared_ptr<const ElementoContenedor>>> _movimiento;
};
