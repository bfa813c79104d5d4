// Las operaciones de insertar de la página del editor contra el servidor local y el simulador del cloud, con
// sus selectores de verdad: el elemento de cada una comparado campo a campo con su fila de la tabla de los
// tipos que se insertan; los parámetros de otra instalación apuntan su equipo; un selector cancelado y una
// elección múltiple vacía no insertan nada; la ubicación que falla; la novena
// tarjeta; varios parámetros en un solo paso; y el relleno de un hueco con sus opciones y sus elementos.

#include "ApoyoPagina.h"
#include "Diagrama/Edicion/ComandosContenedores.h"
#include "Esperar.h"
#include "NubePrueba.h"

#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoCarrusel.h"
#include "Diagrama/Documento/ElementoConexion.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/ElementoDiagnostico.h"
#include "Diagrama/Documento/ElementoGrafica.h"
#include "Diagrama/Documento/ElementoHtml.h"
#include "Diagrama/Documento/ElementoMapa.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/ElementoTarjeta.h"
#include "Diagrama/Documento/ElementoTiempo.h"
#include "Dravium/DraviumCliente.h"
#include "Editor/Fuentes/FuentesEditor.h"
#include "Editor/Galeria/DialogoGaleria.h"
#include "Editor/Insercion/ColocacionInsercion.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Selectores/SelectorParametro.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"

#include <QBuffer>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QThreadPool>

#include <nlohmann/json.hpp>

#include <set>

using namespace Qt::StringLiterals;
using namespace ApoyoPagina;
using SelectorParametros::EleccionParametro;
using SelectorParametros::VistaSelectorParametro;

namespace InsercionPaginaTest {

// Un modelo 3D insertado pone su visor web en el lienzo: Chromium sin su caja de arena, como en las otras
// pruebas con vistas web (corren como root en los contenedores).
const bool sinCajaDeArena = [] {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

QString datosNube()
{
    return QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/nube/selector.json"_s;
}

// Tres pantallas (en la primera un texto y una forma) y un valor calculado.
std::string documentoConCalculado()
{
    using namespace ApoyoEdicion;
    const std::string forma = R"({"id":"f1","tipo":"forma",)" + marco(300, 200, 100, 80) + "}";
    return documento(pantalla("p1", "Entrada", texto("t1", 40, 40, 200, 60) + "," + forma) + "," +
                         pantalla("p2", "Sala") + "," + pantalla("p3", "Cámara"),
                     R"(,"calculados":[{"id":"calc1","nombre":"Salto","expresion":"1 + 1"}])");
}

} // namespace InsercionPaginaTest

using namespace InsercionPaginaTest;

class InsercionPagina : public PaginaEditorPrueba
{
protected:
    void SetUp() override
    {
        PaginaEditorPrueba::SetUp();
        DraviumCliente::setUrlBase(nube.url());
        SelectorParametros::MemoriaSelector::instancia().vaciar();
        auto& bd = BaseDatosPrueba::instancia();
        _instalacion = RepositorioPrueba::sql(
            "SELECT instalacion_id FROM public.instalaciones_enlaces WHERE id = " + e());
        bd.ejecutar("UPDATE public.instalaciones SET cloud_dravium_uuid = 'inst-sel', nombre = 'Nave Norte', "
                    "latitud = 41.65, longitud = -0.88 WHERE id = " +
                    _instalacion);
        bd.ejecutar("UPDATE public.usuarios SET cloud_dravium_token = 'tk-sel' WHERE id = '" + _usuario +
                    "'");
        publicar(documentoConCalculado());
        _p = abrirEditor();
        ASSERT_TRUE(_p);
    }
    void TearDown() override
    {
        fijarElectorArchivosMedios({});
        SelectorParametros::MemoriaSelector::instancia().vaciar();
        PaginaEditorPrueba::TearDown();
        // Las miniaturas de las páginas se escriben en segundo plano en la carpeta de la prueba.
        QThreadPool::globalInstance()->waitForDone();
        BibliotecaHtmlRepositorio::fijarCarpetaMiniaturas({});
        BibliotecaHtmlRepositorio::olvidarCaches();
    }

public:
    // Lo que usan los casos de la tabla (fuera de la clase).
    EditorDiagramaController* ctl() const { return _p->controlador(); }
    QSizeF tamano() const { return ctl()->pantalla().tamano(); }
    QStringList ids() const
    {
        QStringList r;
        for (const PunteroElemento& x : ctl()->pantalla().elementos())
            r << x->id();
        return r;
    }
    // Los elementos que no estaban en `antes`, en su orden.
    QList<PunteroElemento> nuevos(const QStringList& antes) const
    {
        QList<PunteroElemento> r;
        for (const PunteroElemento& x : ctl()->pantalla().elementos())
            if (!antes.contains(x->id()))
                r << x;
        return r;
    }
    VistaSelectorParametro* vista() const
    {
        return dialogo() ? dialogo()->findChild<VistaSelectorParametro*>() : nullptr;
    }
    // Con el selector de parámetros abierto y su catálogo leído, responde esos parámetros de "ctrl-a".
    void responderParametros(const QList<qint64>& parametros)
    {
        ASSERT_TRUE(esperarA([this] {
            auto* v = vista();
            return v && v->estado()->catalogo() && !v->estado()->_filas().isEmpty();
        })) << "el selector de parámetros no carga";
        vista()->estado()->_verEquipo(u"ctrl-a"_s);
        QList<EleccionParametro> elegidos;
        for (qint64 id : parametros)
            for (const auto& f : vista()->estado()->_filas())
                if (f.control.uuid == u"ctrl-a"_s && f.parametro.id == id)
                    elegidos.append(EleccionParametro{f.control, std::nullopt, f.parametro});
        ASSERT_EQ(elegidos.size(), parametros.size());
        emit vista()->estado()->elegido(elegidos);
        avanzar(300ms);
    }
    // Con el selector de equipos abierto, pulsa la fila de ese equipo (o "Todos los equipos").
    void responderEquipo(const QString& nombre)
    {
        ASSERT_TRUE(esperarA([this, nombre] { return enDialogo<QAbstractButton>(nombre); }))
            << nombre.toStdString();
        pulsar(nombre);
    }
    bool acabada(const std::shared_ptr<bool>& hecha)
    {
        return esperarA([&] { return *hecha && !dialogo(); });
    }
    // Con la galería que abrió `hecha` a la vista con sus `tarjetas`, un clic fuera la cierra sin elegir.
    void cerrarGaleriaSinElegir(const std::shared_ptr<bool>& hecha, qsizetype tarjetas)
    {
        ASSERT_TRUE(esperarA([&] { return galeria() && galeria()->tarjetas().size() == tarjetas; }));
        avanzar(300ms);
        clicFuera();
        ASSERT_TRUE(acabada(hecha));
    }
    // Campo a campo: el marco, la caja, lo común y los datos del tipo, menos los que vienen del selector.
    void compararConTabla(const PunteroElemento& e, const TipoInsercion& fila, const Marco& marco,
                          const std::set<std::string>& delSelector)
    {
        ASSERT_TRUE(e);
        EXPECT_EQ(e->clase(), fila.tipo);
        EXPECT_EQ(e->marco(), marco);
        EXPECT_EQ(e->caja(), fila.caja);
        EXPECT_FALSE(e->bloqueado());
        EXPECT_TRUE(e->estados().isEmpty());
        EXPECT_TRUE(e->nombreCapa().isEmpty());
        EXPECT_FALSE(e->grupo() || e->contenedor() || e->hueco() || e->animEntrada() || e->animSalida() ||
                     e->animContinua());
        const auto real = e->datosToJson();
        const auto tabla = Insercion::nuevoElemento(fila, marco)->datosToJson();
        std::set<std::string> claves;
        for (const auto& [k, v] : real.items())
            claves.insert(k);
        for (const auto& [k, v] : tabla.items())
            claves.insert(k);
        for (const std::string& k : claves) {
            if (delSelector.contains(k))
                continue;
            EXPECT_EQ(real.value(k, nlohmann::ordered_json()), tabla.value(k, nlohmann::ordered_json()))
                << "clave " << k;
        }
    }
    // Modelos de la galería 3D con esos nombres, el primero el más nuevo; da sus direcciones (a un puerto
    // cerrado de esta máquina: el visor del lienzo falla en seguida).
    QStringList sembrarModelos(const QStringList& nombres)
    {
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar("DELETE FROM public.diagrama_modelos3d");
        QStringList urls;
        for (qsizetype i = 0; i < nombres.size(); ++i) {
            const std::string n = std::to_string(i);
            const std::string url = "http://127.0.0.1:9/biblioteca3d/ins-" + n + ".glb";
            // Con el nombre de miniatura de ahora: la galería no se pone a rehacerla.
            bd.ejecutar("INSERT INTO public.diagrama_modelos3d (id, nombre, url, ruta, miniatura, tamano, "
                        "creado_en) VALUES ('ins-" +
                        n + "', '" + nombres[i].toStdString() + "', '" + url + "', 'biblioteca3d/ins-" + n +
                        ".glb', 'biblioteca3d/ins-" + n + ".v2.jpg', 1234, now() - interval '" + n +
                        " minutes')");
            urls << QString::fromStdString(url);
        }
        return urls;
    }
    BibliotecaGaleria* galeria() const
    {
        return dialogo() ? dialogo()->findChild<BibliotecaGaleria*>() : nullptr;
    }
    // Con la galería abierta y sus `total` tarjetas a la vista, elige las de esas posiciones (con Ctrl si
    // son varias, como la tarjeta al pulsarla; sin pasar el puntero por encima, que pondría su visor web) y
    // pulsa el botón de usarlas.
    void responderModelos(const QList<int>& posiciones, int total)
    {
        ASSERT_TRUE(esperarA([this, total] {
            auto* g = galeria();
            return g && g->tarjetas().size() == total;
        })) << "la galería no carga";
        avanzar(600ms);
        const Qt::KeyboardModifiers teclas = posiciones.size() > 1 ? Qt::ControlModifier : Qt::NoModifier;
        for (int i : posiciones)
            galeria()->elegir(galeria()->tarjetas().at(i)->elemento()->id(), teclas);
        UtilWidgets::clic(galeria()->botonUsar());
        avanzar(300ms);
    }
    // Páginas de la biblioteca de páginas HTML con esos nombres, subidas (con su miniatura) por el
    // administrador de la prueba al almacenamiento del servidor local; en el orden de subida.
    QList<HtmlBiblioteca> subirPaginas(const QStringList& nombres)
    {
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.diagrama_htmls");
        BibliotecaHtmlRepositorio::fijarCarpetaMiniaturas(_carpeta.filePath(u"miniaturas"_s));
        BibliotecaHtmlRepositorio biblioteca(_cliente.get());
        QList<HtmlBiblioteca> r;
        for (const QString& nombre : nombres) {
            QImage miniatura(48, 30, QImage::Format_RGB32);
            miniatura.fill(Qt::darkBlue);
            QByteArray jpeg;
            QBuffer b(&jpeg);
            b.open(QIODevice::WriteOnly);
            miniatura.save(&b, "JPEG", 90);
            const QByteArray html =
                "<!doctype html><html><body style=\"background:#1f3b57;color:#fff\"><h1>" + nombre.toUtf8() +
                "</h1></body></html>";
            const auto subida = esperar(biblioteca.subir(html, jpeg, nombre));
            if (!subida.ok()) {
                ADD_FAILURE() << "no se sube la página " << nombre.toStdString() << ": "
                              << subida.error().texto().toStdString();
                continue;
            }
            r << subida.valor();
        }
        return r;
    }
    // Con la galería de páginas abierta y sus `total` tarjetas a la vista, pulsa la de ese nombre y el botón
    // de usarla.
    void responderPagina(const QString& nombre, int total)
    {
        ASSERT_TRUE(esperarA([this, total] {
            auto* g = galeria();
            return g && g->tarjetas().size() == total;
        })) << "la galería de páginas no carga";
        avanzar(600ms);
        QWidget* tarjeta = nullptr;
        for (auto* t : galeria()->tarjetas())
            if (t->elemento()->nombre() == nombre)
                tarjeta = t;
        ASSERT_TRUE(tarjeta) << nombre.toStdString();
        UtilWidgets::clic(tarjeta);
        avanzar(200ms);
        ASSERT_EQ(galeria()->elegidos().size(), 1);
        UtilWidgets::clic(galeria()->botonUsar());
        avanzar(300ms);
    }
    QString foto(int ancho, int alto)
    {
        const QString ruta = _carpeta.filePath(u"f"_s + QString::number(ancho) + u".png"_s);
        QImage imagen(ancho, alto, QImage::Format_RGB32);
        imagen.fill(Qt::darkCyan);
        imagen.save(ruta);
        return ruta;
    }

    NubePrueba nube{datosNube()};
    std::string _instalacion;
    QTemporaryDir _carpeta;
    DiagramaEditorScreen* _p = nullptr;
};

struct CasoInsercion
{
    const char* nombre;
    std::function<QCoro::Task<>(DiagramaEditorScreen*)> operacion;
    std::function<void(InsercionPagina&)> responder;
    TipoElemento tipo;
    VarianteInsercion variante;
    // Las claves propias que pone el selector (o el documento) y no la tabla.
    std::set<std::string> delSelector;
    // El marco esperado; sin él, centrado con las mitades exactas (`redondear`: formas e imágenes).
    std::function<Marco(QSizeF)> marco;
    bool redondear = false;
};

TEST_F(InsercionPagina, CadaOperacionDaElElementoDeSuFilaDeLaTabla)
{
    using P = DiagramaEditorScreen;
    using T = TipoElemento;
    using V = VarianteInsercion;
    const auto nada = [](InsercionPagina&) {};
    const auto op = [](QCoro::Task<> (P::*f)()) { return [f](P* p) { return (p->*f)(); }; };
    fijarElectorArchivosMedios([this](QWidget*, bool varios) {
        return varios ? QStringList{foto(300, 200), foto(200, 300)} : QStringList{foto(1280, 720)};
    });
    const QList<HtmlBiblioteca> paginas = subirPaginas({u"Sala"_s, u"Cámara"_s});
    ASSERT_EQ(paginas.size(), 2);
    const CasoInsercion casos[] = {
        {"texto", op(&P::_anadirTexto), nada, T::texto, V::normal, {}},
        {"botón", op(&P::_anadirBoton), nada, T::boton, V::normal, {"texto", "accion"}},
        {"tarjeta", op(&P::_anadirTarjeta), nada, T::tarjeta, V::normal, {"titulo", "accion", "color"}},
        {"vencimiento", op(&P::_anadirVencimiento), nada, T::vencimiento, V::normal, {}},
        {"línea",
         [](P* p) { return p->_anadirForma(FiguraForma::linea); },
         nada,
         T::forma,
         V::linea,
         {},
         {},
         true},
        {"estrella",
         [](P* p) { return p->_anadirForma(FiguraForma::estrella); },
         nada,
         T::forma,
         V::normal,
         {"figura"},
         {},
         true},
        {"leyenda",
         op(&P::_anadirLeyenda),
         nada,
         T::leyenda,
         V::normal,
         {"entradas"},
         [](QSizeF s) { return Insercion::marcoLeyenda(3, s); }},
        {"parámetro",
         op(&P::_anadirParametro),
         [](InsercionPagina& t) { t.responderParametros({2}); },
         T::parametro,
         V::normal,
         {"controlUuid", "parametroId", "nombre", "equipo", "categoria", "unidad"},
         [](QSizeF s) { return Insercion::marcoCentrado(560, 110, s, true); }},
        {"comando",
         op(&P::_anadirParametro),
         [](InsercionPagina& t) { t.responderParametros({3}); },
         T::parametro,
         V::comando,
         {"controlUuid", "parametroId", "nombre", "equipo", "categoria", "unidad"},
         [](QSizeF s) { return Insercion::marcoCentrado(380, 110, s, true); }},
        {"gráfica",
         [](P* p) { return p->_anadirGrafica(); },
         [](InsercionPagina& t) {
             t.responderParametros({1, 2});
         },
         T::grafica,
         V::normal,
         {"series"}},
        {"gráfica circular",
         op(&P::_anadirGraficaCircular),
         [](InsercionPagina& t) { t.responderParametros({6}); },
         T::grafica,
         V::circular,
         {"series"}},
        {"alarmas",
         op(&P::_anadirAlarmas),
         [](InsercionPagina& t) { t.responderEquipo(u"filaEquipo_ctrl-a"_s); },
         T::alarmas,
         V::normal,
         {"controlUuid", "equipo"}},
        {"diagnóstico de todos",
         op(&P::_anadirDiagnostico),
         [](InsercionPagina& t) { t.responderEquipo(u"todosLosEquipos"_s); },
         T::diagnostico,
         V::normal,
         {}},
        {"conexión",
         op(&P::_anadirConexion),
         [](InsercionPagina& t) { t.responderEquipo(u"filaEquipo_ctrl-b"_s); },
         T::conexion,
         V::normal,
         {"controlUuid", "equipo"}},
        {"ajustes",
         op(&P::_anadirAjustes),
         [](InsercionPagina& t) { t.responderEquipo(u"filaEquipo_ctrl-a"_s); },
         T::ajustes,
         V::normal,
         {"equipos"}},
        {"mapa", op(&P::_anadirMapa), nada, T::mapa, V::normal, {"pines", "lat", "lng", "zoom"}},
        {"tiempo", op(&P::_anadirTiempo), nada, T::tiempo, V::normal, {"lat", "lng", "lugar"}},
        {"calculado",
         op(&P::_anadirCalculado),
         [](InsercionPagina& t) { t.pulsar(u"calculado_calc1"_s); },
         T::parametro,
         V::calculado,
         {"nombre", "calculadoId"}},
        {"contenedor",
         op(&P::_anadirContenedor),
         [](InsercionPagina& t) { t.pulsar(u"crearHuecos"_s); },
         T::contenedor,
         V::normal,
         {}},
        {"imagen",
         op(&P::_anadirImagen),
         nada,
         T::imagen,
         V::normal,
         {"url"},
         [](QSizeF s) { return Insercion::marcoCentrado(640, 360, s, true); }},
        {"carrusel", op(&P::_anadirCarrusel), nada, T::carrusel, V::normal, {"imagenes"}},
        {"página html",
         op(&P::_anadirHtml),
         [](InsercionPagina& t) { t.responderPagina(u"Sala"_s, 2); },
         T::html,
         V::normal,
         {"htmlId", "ruta", "nombre"}},
    };
    for (const CasoInsercion& c : casos) {
        SCOPED_TRACE(c.nombre);
        ctl()->seleccionar(std::nullopt);
        const QStringList antes = ids();
        const auto pasos = ctl()->pasosDeshacer();
        auto hecha = lanzarTarea(c.operacion(_p));
        c.responder(*this);
        ASSERT_TRUE(acabada(hecha));
        const QList<PunteroElemento> n = nuevos(antes);
        ASSERT_EQ(n.size(), 1);
        const TipoInsercion& fila = *Insercion::tipoInsercion(c.tipo, c.variante);
        EXPECT_EQ(fila.variante, c.variante);
        const Marco marco = c.marco ? c.marco(tamano())
                                    : Insercion::marcoCentrado(fila.ancho, fila.alto, tamano(), c.redondear);
        compararConTabla(n.first(), fila, marco, c.delSelector);
        // Un paso de deshacer y el nuevo, elegido.
        EXPECT_EQ(ctl()->pasosDeshacer(), pasos + 1);
        EXPECT_EQ(ctl()->idsSeleccionados(), QStringList{n.first()->id()});
    }
    // Lo que puso cada selector.
    const auto& todos = ctl()->pantalla().elementos();
    const auto buscar = [&](TipoElemento t, int cual = 0) {
        for (const PunteroElemento& x : todos)
            if (x->clase() == t && cual-- == 0)
                return x;
        return PunteroElemento();
    };
    const auto boton = std::static_pointer_cast<const ElementoBoton>(buscar(T::boton));
    EXPECT_EQ(boton->texto(), u"Sala"_s);
    EXPECT_EQ(boton->accion(), AccionBoton(TipoAccionBoton::irAPantalla, u"p2"_s));
    const auto mapa = std::static_pointer_cast<const ElementoMapa>(buscar(T::mapa));
    ASSERT_EQ(mapa->pines().size(), 1);
    EXPECT_EQ(mapa->pines()[0].etiqueta(), u"Nave Norte"_s);
    EXPECT_EQ(mapa->pines()[0].instalacionId(), std::optional<qint64>(std::stoll(_instalacion)));
    EXPECT_EQ(mapa->lat(), 41.65);
    EXPECT_EQ(mapa->zoom(), 13);
    EXPECT_EQ(std::static_pointer_cast<const ElementoTiempo>(buscar(T::tiempo))->lugar(), u"Nave Norte"_s);
    const auto diagnostico = std::static_pointer_cast<const ElementoDiagnostico>(buscar(T::diagnostico));
    EXPECT_FALSE(diagnostico->controlUuid());
    EXPECT_TRUE(diagnostico->equipo().isEmpty());
    const auto conexion = std::static_pointer_cast<const ElementoConexion>(buscar(T::conexion));
    EXPECT_EQ(conexion->controlUuid(), std::optional<QString>(u"ctrl-b"_s));
    const auto parametro = std::static_pointer_cast<const ElementoParametro>(buscar(T::parametro));
    EXPECT_EQ(parametro->controlUuid(), u"ctrl-a"_s);
    EXPECT_EQ(parametro->parametroId(), 2);
    EXPECT_EQ(parametro->categoria(), u"SET_POINT"_s);
    EXPECT_EQ(parametro->unidad(), u"°C"_s);
    const auto comando = std::static_pointer_cast<const ElementoParametro>(buscar(T::parametro, 1));
    EXPECT_EQ(comando->categoria(), u"COMMAND"_s);
    EXPECT_TRUE(comando->permitirEscritura());
    const auto calculado = std::static_pointer_cast<const ElementoParametro>(buscar(T::parametro, 2));
    EXPECT_EQ(calculado->calculadoId(), std::optional<QString>(u"calc1"_s));
    EXPECT_EQ(calculado->nombre(), u"Salto"_s);
    const auto grafica = std::static_pointer_cast<const ElementoGrafica>(buscar(T::grafica));
    ASSERT_EQ(grafica->series().size(), 2);
    EXPECT_EQ(grafica->series()[1].color(), 0xFF37474F);
    const auto carrusel = std::static_pointer_cast<const ElementoCarrusel>(buscar(T::carrusel));
    EXPECT_EQ(carrusel->imagenes().size(), 2);
    // Sin selección, el contenedor propone 6.
    EXPECT_EQ(std::static_pointer_cast<const ElementoContenedor>(buscar(T::contenedor))->huecos(), 6);
    const auto html = std::static_pointer_cast<const ElementoHtml>(buscar(T::html));
    EXPECT_EQ(html->htmlId(), std::optional<QString>(paginas[0].id()));
    EXPECT_EQ(html->ruta(), paginas[0].ruta());
    EXPECT_EQ(html->nombre(), u"Sala"_s);
}

TEST_F(InsercionPagina, CanceladoOVacioNoInsertanNada)
{
    const QStringList antes = ids();
    const auto pasos = ctl()->pasosDeshacer();
    // La elección múltiple vacía.
    auto vacia = lanzarTarea(_p->_anadirParametro());
    ASSERT_TRUE(esperarA([this] { return vista() && vista()->estado()->catalogo(); }));
    emit vista()->estado()->elegido({});
    ASSERT_TRUE(acabada(vacia));
    // El selector de equipos cancelado.
    auto cancelado = lanzarTarea(_p->_anadirConexion());
    responderEquipo(u"cancelarEquipo"_s);
    ASSERT_TRUE(acabada(cancelado));
    // "Todos los equipos" en los ajustes.
    auto todos = lanzarTarea(_p->_anadirAjustes());
    ASSERT_TRUE(esperarA([this] { return marco(); }));
    EXPECT_EQ(marco()->opciones().titulo, u"¿Los ajustes de qué equipo?"_s);
    responderEquipo(u"todosLosEquipos"_s);
    ASSERT_TRUE(acabada(todos));
    // El calculado y el contenedor cerrados sin elegir, y la imagen con el selector de archivos cancelado.
    auto calculado = lanzarTarea(_p->_anadirCalculado());
    ASSERT_TRUE(esperarA([this] { return marco(); }));
    clicFuera();
    ASSERT_TRUE(acabada(calculado));
    auto contenedor = lanzarTarea(_p->_anadirContenedor());
    ASSERT_TRUE(esperarA([this] { return marco(); }));
    pulsar(u"cancelarHuecos"_s);
    ASSERT_TRUE(acabada(contenedor));
    fijarElectorArchivosMedios([](QWidget*, bool) { return QStringList{}; });
    auto imagen = lanzarTarea(_p->_anadirImagen());
    ASSERT_TRUE(acabada(imagen));
    EXPECT_EQ(ids(), antes);
    EXPECT_EQ(ctl()->pasosDeshacer(), pasos);
}

TEST_F(InsercionPagina, ElModelo3DSaleDeLaGaleriaYLosElegidosVanEnFilaEnSuOrdenEnUnPaso)
{
    const QStringList urls = sembrarModelos({u"Enfriadora"_s, u"Bomba de calor"_s, u"Evaporador"_s});
    const QStringList antes = ids();
    const auto pasos = ctl()->pasosDeshacer();
    // El puntero, en la esquina: una tarjeta que aparece debajo de él pondría su vista viva.
    QCursor::setPos(navegador.mapToGlobal(QPoint(1, 1)));
    avanzar(50ms);
    // La letra "m" abre la galería; la tercera y después la primera, con Ctrl: "Usar los 2".
    _p->cuerpo()->setFocus();
    avanzar(50ms);
    QTest::keyClick(QApplication::focusWidget(), 'm');
    ASSERT_TRUE(esperarA([this] { return galeria() && galeria()->tarjetas().size() == 3; }));
    EXPECT_EQ(galeria()->tarjetas().first()->elemento()->nombre(), u"Enfriadora"_s);
    responderModelos({2, 0}, 3);
    EXPECT_TRUE(esperarA([this] { return !dialogo(); }));
    ASSERT_TRUE(esperarA([&] { return nuevos(antes).size() == 2; }));
    const QList<PunteroElemento> n = nuevos(antes);
    ASSERT_EQ(n.size(), 2);
    const TipoInsercion* fila = Insercion::tipoInsercion(TipoElemento::modelo3d);
    ASSERT_TRUE(fila);
    const auto esperados = Insercion::colocarModelos3D({urls[2], urls[0]}, tamano());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        compararConTabla(n[i], *fila, esperados[i]->marco(), {"url"});
        EXPECT_EQ(std::static_pointer_cast<const Elemento3D>(n[i])->url(), esperados[i]->url());
    }
    EXPECT_EQ(ctl()->pasosDeshacer(), pasos + 1);
    EXPECT_EQ(ctl()->idsSeleccionados().size(), 2);
    ctl()->deshacer();
    EXPECT_EQ(ids(), antes);

    // Cerrada sin elegir (un clic fuera): nada.
    auto cerrada = lanzarTarea(_p->_anadirModelo3D());
    ASSERT_NO_FATAL_FAILURE(cerrarGaleriaSinElegir(cerrada, 3));
    EXPECT_EQ(ids(), antes);

    // El selector de un modelo de las secciones: uno solo, su dirección.
    auto elegido = ApoyoPantallas::lanzar(_p->fuentes()->_elegirModelo3D());
    responderModelos({1}, 3);
    ASSERT_TRUE(esperarA([&] { return elegido->terminada && !dialogo(); }));
    EXPECT_EQ(elegido->valor, std::optional<QString>(urls[1]));
}

// Tras elegir en un selector (aquí la galería de modelos), lo que se teclea vuelve a ser de la página: la
// letra siguiente inserta su elemento, no va al primer campo del panel del elemento nuevo ni a la vista web
// del modelo que acaba de entrar en la hoja.
TEST_F(InsercionPagina, TrasElegirEnUnSelectorLasLetrasSiguenInsertando)
{
    sembrarModelos({u"Enfriadora"_s});
    QCursor::setPos(navegador.mapToGlobal(QPoint(1, 1)));
    _p->cuerpo()->setFocus();
    avanzar(50ms);
    const QStringList antes = ids();
    QTest::keyClick(QApplication::focusWidget(), 'm');
    responderModelos({0}, 1);
    ASSERT_TRUE(esperarA([&] { return !dialogo() && nuevos(antes).size() == 1; }));
    avanzar(100ms);
    QWidget* foco = QApplication::focusWidget();
    ASSERT_TRUE(foco);
    EXPECT_TRUE(foco == _p->cuerpo() || _p->cuerpo()->isAncestorOf(foco)) << foco->metaObject()->className();
    // Tampoco en la vista web del modelo puesto en la hoja: la tecla iría antes a Chromium.
    for (QWidget* w = foco; w; w = w->parentWidget())
        EXPECT_FALSE(w->inherits("QWebEngineView")) << foco->metaObject()->className();
    const QStringList conModelo = ids();
    QTest::keyClick(foco, 'r');
    avanzar(50ms);
    const auto n = nuevos(conModelo);
    ASSERT_EQ(n.size(), 1);
    EXPECT_EQ(n.first()->clase(), TipoElemento::forma);
}

TEST_F(InsercionPagina, LaPaginaHtmlSaleDeSuGaleriaEnUnPasoYCerrarlaNoInsertaNada)
{
    const QList<HtmlBiblioteca> paginas = subirPaginas({u"Sala"_s, u"Cámara de frío"_s});
    ASSERT_EQ(paginas.size(), 2);
    ASSERT_FALSE(paginas[1].ruta().isEmpty());
    const QStringList antes = ids();
    const auto pasos = ctl()->pasosDeshacer();
    // La herramienta de la barra tiene su operación: abre la galería de páginas.
    const OperacionesInsertar operaciones = _p->_operacionesInsertar();
    ASSERT_TRUE(operaciones.anadirHtml);
    operaciones.anadirHtml();
    responderPagina(u"Cámara de frío"_s, 2);
    ASSERT_TRUE(esperarA([&] { return !dialogo() && nuevos(antes).size() == 1; }));
    const auto h = std::dynamic_pointer_cast<const ElementoHtml>(nuevos(antes).first());
    ASSERT_TRUE(h);
    EXPECT_EQ(h->htmlId(), std::optional<QString>(paginas[1].id()));
    EXPECT_EQ(h->ruta(), paginas[1].ruta());
    EXPECT_EQ(h->nombre(), u"Cámara de frío"_s);
    // 960 × 600 en el centro de la pantalla, con las mitades exactas.
    const QSizeF s = tamano();
    EXPECT_EQ(h->marco(), Marco((s.width() - 960) / 2, (s.height() - 600) / 2, 960, 600));
    EXPECT_TRUE(h->interactivo());
    EXPECT_FALSE(h->permitirEscritura());
    EXPECT_EQ(ctl()->pasosDeshacer(), pasos + 1);
    EXPECT_EQ(ctl()->idsSeleccionados(), QStringList{h->id()});
    ctl()->deshacer();
    EXPECT_EQ(ids(), antes);

    // Cerrada sin elegir (un clic fuera): nada, y ningún paso.
    const auto pasosAntes = ctl()->pasosDeshacer();
    auto cerrada = lanzarTarea(_p->_anadirHtml());
    ASSERT_NO_FATAL_FAILURE(cerrarGaleriaSinElegir(cerrada, 2));
    EXPECT_EQ(ids(), antes);
    EXPECT_EQ(ctl()->pasosDeshacer(), pasosAntes);
}

TEST_F(InsercionPagina, LaUbicacionQueFallaDejaLosValoresPorDefecto)
{
    // Sin fila de la instalación del enlace que se pueda leer: el mapa y el tiempo, con sus valores por
    // defecto.
    BaseDatosPrueba::instancia().ejecutar("UPDATE public.instalaciones SET baja = true WHERE id = " +
                                          _instalacion);
    const QStringList antes = ids();
    auto mapa = lanzarTarea(_p->_anadirMapa());
    ASSERT_TRUE(acabada(mapa));
    auto tiempo = lanzarTarea(_p->_anadirTiempo());
    ASSERT_TRUE(acabada(tiempo));
    const QList<PunteroElemento> n = nuevos(antes);
    ASSERT_EQ(n.size(), 2);
    const auto m = std::static_pointer_cast<const ElementoMapa>(n[0]);
    EXPECT_TRUE(m->pines().isEmpty());
    EXPECT_EQ(m->lat(), 40.2);
    EXPECT_EQ(m->zoom(), 5.6);
    const auto t = std::static_pointer_cast<const ElementoTiempo>(n[1]);
    EXPECT_TRUE(t->lugar().isEmpty());
    EXPECT_EQ(t->lng(), -3.7);
}

TEST_F(InsercionPagina, LaNovenaTarjetaVuelveAlAzulYLasDeOtrasPantallasNoCuentan)
{
    // Una tarjeta en otra pantalla no cuenta.
    ctl()->irAPantalla(u"p2"_s);
    lanzarTarea(_p->_anadirTarjeta());
    ctl()->irAPantalla(u"p1"_s);
    QList<QRgb> colores;
    for (int i = 0; i < 9; ++i) {
        const QStringList antes = ids();
        lanzarTarea(_p->_anadirTarjeta());
        const auto n = nuevos(antes);
        ASSERT_EQ(n.size(), 1);
        colores << std::static_pointer_cast<const ElementoTarjeta>(n.first())->color();
    }
    EXPECT_EQ(colores.first(), 0xFF1E6FD9);
    EXPECT_EQ(colores[1], 0xFF1A9E8F);
    EXPECT_EQ(colores[8], 0xFF1E6FD9);
}

TEST_F(InsercionPagina, VariosParametrosDeOtraInstalacionEnUnPasoApuntanSuEquipo)
{
    const QStringList antes = ids();
    const auto pasos = ctl()->pasosDeshacer();
    auto hecha = lanzarTarea(_p->_anadirParametro());
    ASSERT_TRUE(esperarA([this] {
        return vista() && vista()->estado()->catalogo() && !vista()->estado()->_filas().isEmpty();
    }));
    // Uno propio y uno de otra instalación (la elección trae su origen).
    vista()->estado()->_verEquipo(u"ctrl-a"_s);
    QList<EleccionParametro> elegidos;
    for (const auto& f : vista()->estado()->_filas())
        if (f.control.uuid == u"ctrl-a"_s && (f.parametro.id == 1 || f.parametro.id == 2))
            elegidos.append(EleccionParametro{f.control, std::nullopt, f.parametro});
    ASSERT_EQ(elegidos.size(), 2);
    ControlDravium remoto;
    remoto.uuid = u"ctrl-o"_s;
    remoto.nombre = u"Equipo remoto"_s;
    ParametroControl p;
    p.id = 1;
    p.nombre = u"Temperatura remota"_s;
    elegidos.append(EleccionParametro{remoto, InstalacionConCloud{u"inst-otra"_s, 77, u"Otra"_s}, p});
    emit vista()->estado()->elegido(elegidos);
    ASSERT_TRUE(acabada(hecha));
    const auto n = nuevos(antes);
    ASSERT_EQ(n.size(), 3);
    EXPECT_EQ(ctl()->pasosDeshacer(), pasos + 1);
    EXPECT_EQ(ctl()->idsSeleccionados().size(), 3);
    EXPECT_EQ(ctl()->pruebas().controlAjeno(u"ctrl-o"_s),
              std::optional(ControlAjeno(u"inst-otra"_s, 77, u"Otra"_s)));
    // Deshacer quita los tres a la vez.
    ctl()->deshacer();
    EXPECT_EQ(ids(), antes);
}

// ─── Huecos ────────────────────────────────────────────────────────────────────────────────────────

class HuecosPagina : public InsercionPagina
{
protected:
    void SetUp() override
    {
        InsercionPagina::SetUp();
        // Un contenedor de dos hojas: cuatro huecos en la primera y seis en la segunda.
        auto c = Insercion::nuevoContenedor(Marco(600, 100, 1000, 800), 4);
        c = std::static_pointer_cast<const ElementoContenedor>(
            c->copyWith({.comunes = {.id = u"caja"_s},
                         .hojas = QList<HojaContenedor>{HojaContenedor(u"Hoja 1"_s, 4),
                                                        HojaContenedor(u"Hoja 2"_s, 6)}}));
        ctl()->anadirElemento(c);
        ctl()->seleccionar(std::nullopt);
    }
    DialogosHuecos::DialogoHueco* hueco() const
    {
        return dialogo() ? dialogo()->findChild<DialogosHuecos::DialogoHueco*>() : nullptr;
    }
    std::shared_ptr<bool> abrirHueco(int indice)
    {
        auto r = lanzarTarea(_p->_rellenarHueco(u"caja"_s, indice));
        EXPECT_TRUE(esperarA([this] { return hueco(); }));
        avanzar(300ms);
        return r;
    }
    // La opción de ese título en el diálogo abierto.
    DialogosHuecos::Opcion* opcion(const QString& titulo) const
    {
        for (auto* o : hueco()->filas())
            if (o->titulo() == titulo)
                return o;
        return nullptr;
    }
};

TEST_F(HuecosPagina, DiecisieteOpcionesEnOrdenYElNumeroDeUnaHojaPosterior)
{
    const QList<OpcionHueco> opciones = _p->_opcionesHueco();
    QStringList titulos;
    for (const OpcionHueco& o : opciones)
        titulos << o.titulo;
    EXPECT_EQ(titulos,
              (QStringList{u"Parámetro"_s, u"Valor calculado"_s, u"Texto"_s, u"Botón"_s, u"Tarjeta"_s,
                           u"Imagen"_s, u"Carrusel"_s, u"Icono"_s, u"Historial de alarmas"_s, u"Mapa"_s,
                           u"Autodiagnóstico"_s, u"Conexión"_s, u"Condiciones exteriores"_s, u"Gráfica"_s,
                           u"Gráfica circular"_s, u"Modelo 3D"_s, u"Página HTML"_s}));
    EXPECT_EQ(opciones[5].subtitulo, u"Imagen, GIF, SVG o vídeo"_s);
    // El tercer hueco de la segunda hoja: el 7.
    auto r = abrirHueco(6);
    EXPECT_EQ(marco()->opciones().titulo, u"Hueco 7"_s);
    // Los que se pueden mover: el de arriba primero; ni el contenedor.
    ASSERT_TRUE(hueco()->segmentos());
    UtilWidgets::clic(hueco()->segmentos(), hueco()->segmentos()->segmento(1).center());
    avanzar(400ms);
    QStringList movibles;
    for (auto* o : hueco()->filas())
        movibles << o->objectName();
    EXPECT_EQ(movibles, (QStringList{u"elementoHueco_f1"_s, u"elementoHueco_t1"_s}));
    pulsar(u"cancelarHueco"_s);
    ASSERT_TRUE(acabada(r));
    EXPECT_FALSE(ctl()->huecoParaInsertar());
}

TEST_F(HuecosPagina, ImagenCanceladaDejaElHuecoVacioYElTextoDeLaBarraVaSuelto)
{
    fijarElectorArchivosMedios([](QWidget*, bool) { return QStringList{}; });
    auto r = abrirHueco(1);
    UtilWidgets::clic(opcion(u"Imagen"_s));
    ASSERT_TRUE(acabada(r));
    EXPECT_FALSE(Edicion::enElHueco(ctl()->estado(), u"caja"_s, 1));
    EXPECT_FALSE(ctl()->huecoParaInsertar());
    const QStringList antes = ids();
    lanzarTarea(_p->_anadirTexto());
    const auto n = nuevos(antes);
    ASSERT_EQ(n.size(), 1);
    EXPECT_FALSE(n.first()->contenedor());
    EXPECT_EQ(n.first()->marco(), Insercion::marcoCentrado(600, 120, tamano()));
}

TEST_F(HuecosPagina, TresParametrosLlenanElHuecoElegidoYLosSiguientesLibres)
{
    // El hueco 3 de la primera hoja ya tiene algo: el primero va al 2, luego el 0 y el 1 (vuelta al
    // principio).
    ctl()->aplicar(Edicion::ponerEnHueco(ctl()->estado(), u"t1"_s, u"caja"_s, 3));
    auto r = abrirHueco(2);
    UtilWidgets::clic(opcion(u"Parámetro"_s));
    responderParametros({1, 2, 6});
    ASSERT_TRUE(acabada(r));
    EXPECT_FALSE(ctl()->huecoParaInsertar());
    QList<int> huecos;
    QList<qint64> parametros;
    for (const PunteroElemento& x : ctl()->pantalla().elementos())
        if (x->clase() == TipoElemento::parametro) {
            ASSERT_EQ(x->contenedor(), std::optional<QString>(u"caja"_s));
            huecos << *x->hueco();
            parametros << std::static_pointer_cast<const ElementoParametro>(x)->parametroId();
        }
    EXPECT_EQ(parametros, (QList<qint64>{1, 2, 6}));
    EXPECT_EQ(huecos, (QList<int>{2, 0, 1}));
}

TEST_F(HuecosPagina, LaPaginaHtmlDelMenuDelHuecoVaAlHueco)
{
    const QList<HtmlBiblioteca> paginas = subirPaginas({u"Sala"_s});
    ASSERT_EQ(paginas.size(), 1);
    auto r = abrirHueco(1);
    UtilWidgets::clic(opcion(u"Página HTML"_s));
    responderPagina(u"Sala"_s, 1);
    ASSERT_TRUE(acabada(r));
    EXPECT_FALSE(ctl()->huecoParaInsertar());
    const auto h =
        std::dynamic_pointer_cast<const ElementoHtml>(Edicion::enElHueco(ctl()->estado(), u"caja"_s, 1));
    ASSERT_TRUE(h) << "la página no llega al hueco";
    EXPECT_EQ(h->ruta(), paginas[0].ruta());
}

TEST_F(HuecosPagina, UnElementoDeOtroContenedorSeMueveAlHueco)
{
    auto otro = Insercion::nuevoContenedor(Marco(40, 400, 400, 400), 2);
    otro = std::static_pointer_cast<const ElementoContenedor>(otro->copyWith({.comunes = {.id = u"otro"_s}}));
    ctl()->anadirElemento(otro);
    ctl()->aplicar(Edicion::ponerEnHueco(ctl()->estado(), u"f1"_s, u"otro"_s, 0));
    ctl()->aplicar(Edicion::ponerEnHueco(ctl()->estado(), u"t1"_s, u"caja"_s, 0));
    auto r = abrirHueco(1);
    UtilWidgets::clic(hueco()->segmentos(), hueco()->segmentos()->segmento(1).center());
    avanzar(400ms);
    QStringList movibles;
    for (auto* o : hueco()->filas())
        movibles << o->objectName();
    // El de este contenedor no se ofrece; el del otro, sí.
    EXPECT_EQ(movibles, QStringList{u"elementoHueco_f1"_s});
    UtilWidgets::clic(hueco()->filas().first());
    ASSERT_TRUE(acabada(r));
    const PunteroElemento f1 = Edicion::enElHueco(ctl()->estado(), u"caja"_s, 1);
    ASSERT_TRUE(f1);
    EXPECT_EQ(f1->id(), u"f1"_s);
}

TEST_F(InsercionPagina, LasLetrasInsertanSuElementoYTrasElTextoElFocoVaASuCampo)
{
    _p->cuerpo()->setFocus();
    avanzar(50ms);
    struct Caso
    {
        char letra;
        TipoElemento tipo;
        std::optional<FiguraForma> figura;
    };
    const Caso casos[] = {{'r', TipoElemento::forma, FiguraForma::rectangulo},
                          {'e', TipoElemento::forma, FiguraForma::elipse},
                          {'l', TipoElemento::forma, FiguraForma::linea},
                          {'b', TipoElemento::boton, std::nullopt}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.letra);
        const QStringList antes = ids();
        QTest::keyClick(QApplication::focusWidget(), c.letra);
        avanzar(50ms);
        const auto n = nuevos(antes);
        ASSERT_EQ(n.size(), 1);
        EXPECT_EQ(n.first()->clase(), c.tipo);
        if (c.figura)
            EXPECT_EQ(std::static_pointer_cast<const ElementoForma>(n.first())->figura(), *c.figura);
    }
    // Con Mayúsculas, "T" no es "t": nada.
    const QStringList antes = ids();
    QKeyEvent mayuscula(QEvent::KeyPress, Qt::Key_T, Qt::ShiftModifier, u"T"_s);
    QApplication::sendEvent(QApplication::focusWidget(), &mayuscula);
    avanzar(50ms);
    EXPECT_EQ(ids(), antes);
    // "t": un texto, y el campo de su texto toma el foco (lo que se teclea después va al campo).
    QTest::keyClick(QApplication::focusWidget(), 't');
    avanzar(100ms);
    ASSERT_EQ(nuevos(antes).size(), 1);
    ASSERT_TRUE(_p->focoTexto()->campo());
    EXPECT_TRUE(esperarA([this] { return QApplication::focusWidget() == _p->focoTexto()->campo(); }));
    const QStringList conTexto = ids();
    QTest::keyClick(QApplication::focusWidget(), 't');
    avanzar(50ms);
    EXPECT_EQ(ids(), conTexto);
}

// El foco que se pide tras insertar un texto es para el campo de ese texto y en el fotograma siguiente, una
// sola vez: si entre tanto se elige otro elemento, o el campo no se ve entonces, la petición no queda viva
// para saltar después al campo de texto de otro elemento (y seleccionar lo que tiene escrito).
TEST_F(InsercionPagina, ElFocoTrasInsertarEsDeEseElementoYNoQuedaPendiente)
{
    PanelPropiedades* panel = _p->cuerpo()->panel();
    Propiedades::FocoTextoEditor* foco = _p->focoTexto();
    // Otro elemento elegido antes del fotograma siguiente.
    _p->cuerpo()->setFocus();
    avanzar(50ms);
    QStringList antes = ids();
    lanzarTarea(_p->_anadirTexto());
    ASSERT_EQ(nuevos(antes).size(), 1);
    ctl()->seleccionar(u"t1"_s);
    avanzar(100ms);
    ASSERT_TRUE(foco->campo()) << "el panel enseña el campo de t1";
    EXPECT_NE(QApplication::focusWidget(), foco->campo());
    EXPECT_FALSE(foco->pendiente());

    // El campo del texto nuevo no se ve en el fotograma siguiente (el panel, oculto): la petición se pierde,
    // y el campo de t1 no la toma al volver el panel.
    _p->cuerpo()->setFocus();
    panel->hide();
    antes = ids();
    lanzarTarea(_p->_anadirTexto());
    ASSERT_EQ(nuevos(antes).size(), 1);
    avanzar(100ms);
    EXPECT_FALSE(foco->pendiente());
    ctl()->seleccionar(u"t1"_s);
    avanzar(50ms);
    panel->show();
    avanzar(300ms);
    ASSERT_TRUE(foco->campo());
    EXPECT_TRUE(foco->campo()->isVisible());
    EXPECT_NE(QApplication::focusWidget(), foco->campo());

    // Y lo normal: el texto nuevo, con el panel a la vista, lleva el foco a su campo.
    _p->cuerpo()->setFocus();
    antes = ids();
    lanzarTarea(_p->_anadirTexto());
    ASSERT_EQ(nuevos(antes).size(), 1);
    ASSERT_TRUE(esperarA([&] { return foco->campo() && QApplication::focusWidget() == foco->campo(); }));
    EXPECT_EQ(ctl()->idsSeleccionados(), QStringList{nuevos(antes).first()->id()});
}
