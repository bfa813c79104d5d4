// Las secciones del tiempo exterior, de un vencimiento, de una conexión, de un autodiagnóstico y de unos
// ajustes en manos de una persona, desde la página del editor contra los servidores de pruebas (el backend,
// el simulador del cloud y el del servicio de previsiones, cada uno con su registro de peticiones): las tres
// con selector de aspecto abren con sus doce vistas previas pintadas y sin pedir nada a nadie; un clic en una
// tarjeta cambia el aspecto en un paso; "Usar la de la instalación" trae el lugar de la ficha; y en el alto
// del panel en que la rejilla de aspectos queda justo en el borde de su lista, la barra de desplazamiento
// se queda quieta. Con las animaciones puestas y la comprobación de que lo que enseña la ventana es lo que
// pinta de nuevo el mismo estado.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "MeteoPrueba.h"
#include "NubePrueba.h"
#include "RecorridoEditor.h"
#include "ServidorBackendPrueba.h"

#include "Diagrama/Documento/ElementoAjustes.h"
#include "Diagrama/Documento/ElementoConexion.h"
#include "Diagrama/Documento/ElementoDiagnostico.h"
#include "Diagrama/Documento/ElementoTiempo.h"
#include "Diagrama/Documento/ElementoVencimiento.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Dravium/DraviumCliente.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Pagina/CuerpoEditor.h"
#include "Editor/Pagina/DiagramaEditorScreen.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionAlarmas.h"
#include "Editor/Propiedades/SeccionDiagnostico.h"
#include "Editor/Propiedades/SeccionTiempo.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Editor/Propiedades/SelectorAspecto.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/GestorEnlacesRepositorio.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Vivo/Tiempo/ServicioTiempo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace ExteriorRecorridoTest {

// Un tiempo completo en Madrid, un vencimiento de los dos plazos, una conexión y un autodiagnóstico de la
// enfriadora y unos ajustes de dos equipos.
const char* const documento =
    R"({"version":1,"pantallaInicialId":"p1","pantallas":[)"
    R"({"id":"p1","nombre":"Cubierta","elementos":[)"
    R"({"id":"T","tipo":"tiempo","marco":{"x":60,"y":60,"ancho":360,"alto":560},)"
    R"("lat":40.4168,"lng":-3.7038,"lugar":"Madrid"},)"
    R"({"id":"V","tipo":"vencimiento","marco":{"x":480,"y":60,"ancho":340,"alto":220},"que":"ambos"},)"
    R"({"id":"K","tipo":"conexion","marco":{"x":480,"y":340,"ancho":340,"alto":240},"controlUuid":"c",)"
    R"("equipo":"Enfriadora"},)"
    R"({"id":"D","tipo":"diagnostico","marco":{"x":900,"y":60,"ancho":240,"alto":200},"controlUuid":"c",)"
    R"("equipo":"Enfriadora"},)"
    R"({"id":"S","tipo":"ajustes","marco":{"x":900,"y":320,"ancho":250,"alto":300},)"
    R"("equipos":[{"controlUuid":"c","equipo":"Enfriadora"},{"controlUuid":"a","equipo":"Caldera"}]}]}]})";

// Lo que hay en un registro, para el mensaje de un fallo.
std::string lista(const std::vector<std::pair<std::string, std::string>>& peticiones)
{
    std::string s;
    for (const auto& [metodo, ruta] : peticiones)
        s += metodo + " " + ruta + "\n";
    return s;
}

// La ficha de la instalación del enlace, leída como la lee el gestor de enlaces al abrir el editor.
QCoro::Task<ResultadoBackend<std::optional<Tarjeta>>> leerInstalacion(QPointer<GestorEnlacesRepositorio> repo,
                                                                      qint64 enlaceId)
{
    if (!repo)
        co_return ErrorBackend::deRed(u"sin repositorio"_s);
    co_return co_await repo->instalacionDeEnlace(enlaceId);
}

// Los interruptores que se ven en `panel` con la etiqueta cortada (más larga que su sitio o metida bajo el
// botón), dichos por su etiqueta; vacío si se leen todos enteros.
std::string interruptoresCortados(QWidget* panel)
{
    QStringList cortados;
    for (auto* i : panel->findChildren<Propiedades::Interruptor*>()) {
        if (!i->isVisibleTo(panel))
            continue;
        auto* etiqueta = i->findChild<QLabel*>();
        if (!etiqueta)
            continue;
        const QRect necesario = etiqueta->fontMetrics().boundingRect(
            QRect(0, 0, etiqueta->width(), 10000), etiqueta->wordWrap() ? int(Qt::TextWordWrap) : 0,
            etiqueta->text());
        if (necesario.width() > etiqueta->width() || necesario.height() > etiqueta->height() ||
            etiqueta->geometry().right() >= i->boton()->geometry().left())
            cortados << etiqueta->text();
    }
    return cortados.join(u" | "_s).toStdString();
}

// Cuenta las veces que la barra sale o se va.
class VigiaBarra : public QObject
{
public:
    int cambios = 0;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show || evento->type() == QEvent::Hide)
            ++cambios;
        return QObject::eventFilter(objeto, evento);
    }
};

class ExteriorRecorrido : public RecorridoPropiedades
{
protected:
    void SetUp() override
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        _nube = std::make_unique<NubePrueba>(QUrl(servidor.urlNube()));
        _urlCloud = DraviumCliente::urlBase();
        DraviumCliente::setUrlBase(_nube->url());
        ServicioTiempo::olvidarParaPruebas();
        ServicioTiempo::configurar({meteo.url(), u"https://velmora.test"_s});
        meteo.fijarReloj(QDateTime::currentDateTimeUtc());

        const std::string correo = correoDelProceso("recorrido-exterior");
        ASSERT_NO_FATAL_FAILURE(prepararEnlace(correo,
                                               "INSERT INTO public.instalaciones (nombre, latitud, longitud) "
                                               "VALUES ('Planta Norte', 43.46231, -8.41155) RETURNING id",
                                               "Cubierta", documento));
        _repositorio = std::make_unique<GestorEnlacesRepositorio>(_cliente.get());
        ASSERT_NO_FATAL_FAILURE(abrirEditor(
            [this] {
                QPointer<GestorEnlacesRepositorio> repo(_repositorio.get());
                return new DiagramaEditorScreen(dependenciasEditor(_cliente.get()), _enlace, u"Cubierta"_s,
                                                [repo](qint64 id) { return leerInstalacion(repo, id); });
            },
            QSize(1500, 960)));
    }
    // Los bloques plegados se vuelven a abrir con las cajas aún abiertas: el plegado se guarda en una.
    void antesDeCerrarLasCajas() override
    {
        for (const QString& titulo : _plegados)
            if (!Propiedades::EstadoSecciones::instancia().abierta(titulo))
                Propiedades::EstadoSecciones::instancia().alternar(titulo);
    }
    void TearDown() override
    {
        RecorridoPropiedades::TearDown();
        ServicioTiempo::olvidarParaPruebas();
        ServicioTiempo::configurar({});
        DraviumCliente::setUrlBase(_urlCloud);
        _nube.reset();
    }

    static QScrollArea* areaDe(QWidget* w)
    {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p);
                area && area->widget() && area->widget()->isAncestorOf(w))
                return area;
        return nullptr;
    }
    // El desplazamiento del panel llevado a una fila entera (o a su principio si no cabe), para la captura.
    void verEnPanel(QWidget* w)
    {
        if (QScrollArea* area = areaDe(w)) {
            const QPoint abajo = w->mapTo(area->widget(), QPoint(0, w->height()));
            area->ensureVisible(0, abajo.y(), 0, 24);
            area->ensureWidgetVisible(w, 0, 24);
        }
        avanzar(100ms);
    }
    // Selecciona el elemento en ese punto y espera a su selector de aspecto `clave` con sus cuatro tarjetas.
    Propiedades::SelectorAspecto* abrirConAspectos(QPointF punto, const QString& id, const QString& clave)
    {
        clicLienzo(punto);
        EXPECT_EQ(c()->idsSeleccionados(), QStringList{id});
        Propiedades::SelectorAspecto* sel = nullptr;
        EXPECT_TRUE(hasta([&] {
            return (sel = fila<Propiedades::SelectorAspecto>(clave)) != nullptr &&
                   sel->tarjetas().size() == 4;
        })) << "la sección de "
            << id.toStdString() << " no se ve";
        return sel;
    }
    // Lleva el selector a la vista y espera a que las cuatro vistas previas se hayan pintado. Bajo xcb el
    // desplazamiento se copia en el servidor X y la imagen local de la ventana, la que lee la comprobación
    // del fotograma, conserva lo de antes donde no se repinta: la comprobación va antes de esto.
    bool verTarjetas(Propiedades::SelectorAspecto* sel)
    {
        verEnPanel(sel);
        return hasta([&] {
            const auto t = sel->tarjetas();
            return std::all_of(t.begin(), t.end(),
                               [](Propiedades::TarjetaAspecto* a) { return a->previa()->pintadas() > 0; });
        });
    }
    // Elige el elemento en ese punto, con la primera de sus cuatro tarjetas de aspecto marcada: su fotograma,
    // las vistas previas pintadas, los interruptores enteros y la captura `nombre`. Úsese con
    // ASSERT_NO_FATAL_FAILURE.
    void verAspectos(QPointF punto, const QString& id, const QString& clave, const QString& nombre,
                     Propiedades::SelectorAspecto*& sel)
    {
        sel = abrirConAspectos(punto, id, clave);
        ASSERT_TRUE(sel);
        EXPECT_TRUE(sel->tarjetas()[0]->actual());
        avanzar(400ms);
        comprobarFotograma(nombre);
        ASSERT_TRUE(verTarjetas(sel));
        EXPECT_EQ(interruptoresCortados(panel()), "");
        captura(nombre);
    }
    // Pliega con un clic cada bloque del panel abierto salvo el de ese título.
    void plegarSalvo(const QString& titulo)
    {
        for (int vuelta = 0; vuelta < 12; ++vuelta) {
            Propiedades::TituloDesplegable* abierto = nullptr;
            for (auto* t : panel()->findChildren<Propiedades::TituloDesplegable*>())
                if (t->isVisible() && t->desplegado() && t->titulo() != titulo) {
                    abierto = t;
                    break;
                }
            if (!abierto)
                return;
            _plegados << abierto->titulo();
            clic(abierto);
            avanzar(400ms);
        }
    }
    // Los tres registros vacíos a partir de ahora, una vez acabado lo que pide la página al abrir (el
    // documento, la ficha de la instalación del vencimiento, las plantillas...).
    void olvidarPeticiones()
    {
        for (int i = 0; i < 20 && !ServidorBackendPrueba::instancia().peticiones(true).empty(); ++i)
            avanzar(300ms);
        meteo.olvidar();
        _nube->olvidarPeticiones();
    }

    MeteoPrueba meteo;
    std::unique_ptr<NubePrueba> _nube;
    QUrl _urlCloud;
    std::unique_ptr<GestorEnlacesRepositorio> _repositorio;
    QStringList _plegados;
};

// Las tres secciones con selector de aspecto, abiertas una tras otra con sus doce vistas previas pintadas (y
// el tiempo de un tick de la cuenta atrás y del pulso de la conexión): ni el servicio de previsiones, ni el
// cloud, ni el backend reciben nada por ellas. El botón de la ubicación, en cambio, sí llega al backend: el
// registro oye.
TEST_F(ExteriorRecorrido, LasSeccionesConAspectosAbrenSinPedirNadaALosServidores)
{
    olvidarPeticiones();
    struct Seccion
    {
        QPointF punto;
        QString id, clave;
    };
    const Seccion secciones[] = {
        {{240, 340}, u"T"_s, u"tiempo_aspecto"_s},
        {{650, 170}, u"V"_s, u"venc_aspecto"_s},
        {{650, 460}, u"K"_s, u"conexion_aspecto"_s},
    };
    int pintadas = 0;
    for (const Seccion& s : secciones) {
        Propiedades::SelectorAspecto* sel = abrirConAspectos(s.punto, s.id, s.clave);
        ASSERT_TRUE(sel) << s.id.toStdString();
        EXPECT_TRUE(verTarjetas(sel)) << "las vistas previas de " << s.id.toStdString() << " no se pintan";
        for (Propiedades::TarjetaAspecto* t : sel->tarjetas()) {
            EXPECT_TRUE(t->previa()->vista()) << s.id.toStdString() << " " << t->etiqueta().toStdString();
            pintadas += t->previa()->pintadas() > 0;
        }
        avanzar(1500ms);
    }
    EXPECT_EQ(pintadas, 12);

    const auto backend = ServidorBackendPrueba::instancia().peticiones(true);
    EXPECT_TRUE(backend.empty()) << "el backend recibió:\n" << lista(backend);
    EXPECT_EQ(meteo.peticiones().size(), 0) << "el servicio de previsiones recibió una petición";
    EXPECT_EQ(_nube->peticiones().size(), 0u) << "el cloud recibió: " << _nube->peticiones().dump();

    // El registro del backend oye lo que sí se le pide.
    clicLienzo(QPointF(240, 340));
    ASSERT_TRUE(hasta([&] { return fila(u"tiempo_instalacion"_s) != nullptr; }));
    clic(fila(u"tiempo_instalacion"_s));
    ASSERT_TRUE(hasta([&] { return elemento<ElementoTiempo>(u"T"_s)->lugar() == u"Planta Norte"_s; }));
    const auto tras = ServidorBackendPrueba::instancia().peticiones(true);
    EXPECT_TRUE(std::any_of(tras.begin(), tras.end(), [](const auto& p) {
        return p.second.rfind("/rest/v1/", 0) == 0;
    })) << lista(tras);
}

// El camino de una persona por las cinco secciones: en la del tiempo, otro aspecto con un clic en su tarjeta
// (un paso) y la ubicación de la instalación (otro); en la del vencimiento, otro aspecto; y las de la
// conexión, el autodiagnóstico y los ajustes a la vista. Ningún interruptor con la etiqueta cortada.
TEST_F(ExteriorRecorrido, LasCincoSeccionesConSusTarjetasYLaUbicacion)
{
    // El tiempo: sus cuatro tarjetas, la completa marcada; un clic en la compacta.
    Propiedades::SelectorAspecto* sel = nullptr;
    ASSERT_NO_FATAL_FAILURE(verAspectos(QPointF(240, 340), u"T"_s, u"tiempo_aspecto"_s, u"tiempo"_s, sel));
    EXPECT_EQ(sel->tarjetas()[2]->etiqueta(), etiquetaAspectoTiempo(AspectoTiempo::compacto));
    qsizetype pasos = c()->pasosDeshacer();
    clic(sel->tarjetas()[2]);
    avanzar(400ms);
    EXPECT_EQ(elemento<ElementoTiempo>(u"T"_s)->aspecto(), AspectoTiempo::compacto);
    EXPECT_EQ(c()->pasosDeshacer(), pasos + 1);
    ASSERT_TRUE(hasta([&] {
        sel = fila<Propiedades::SelectorAspecto>(u"tiempo_aspecto"_s);
        return sel && sel->tarjetas().size() == 4 && sel->tarjetas()[2]->actual() &&
               !sel->tarjetas()[0]->actual();
    })) << "la tarjeta elegida no queda marcada";
    // En la compacta no hay horas ni días, y sí la ficha al pulsarlo.
    EXPECT_TRUE(hasta([&] { return !fila(u"tiempo_horas"_s) && !fila(u"tiempo_dias"_s); }));
    EXPECT_TRUE(fila(u"tiempo_detalle"_s));

    // "Usar la de la instalación": el lugar y las coordenadas de la ficha en un paso.
    pasos = c()->pasosDeshacer();
    clic(fila(u"tiempo_instalacion"_s));
    ASSERT_TRUE(hasta([&] { return elemento<ElementoTiempo>(u"T"_s)->lugar() == u"Planta Norte"_s; }));
    EXPECT_EQ(elemento<ElementoTiempo>(u"T"_s)->lat(), 43.46231);
    EXPECT_EQ(elemento<ElementoTiempo>(u"T"_s)->lng(), -8.41155);
    EXPECT_EQ(c()->pasosDeshacer(), pasos + 1);
    Propiedades::CajaResumen* lugar = nullptr;
    ASSERT_TRUE(hasta([&] {
        lugar = fila<Propiedades::CajaResumen>(u"tiempo_lugar"_s);
        return lugar && lugar->detalle() == u"43,4623, -8,4116"_s;
    }));
    EXPECT_EQ(lugar->texto(), u"Planta Norte"_s);
    avanzar(400ms);
    comprobarFotograma(u"tiempo_instalacion"_s);
    verEnPanel(lugar);
    captura(u"tiempo_instalacion"_s);
    // Lo de abajo: los interruptores del aspecto compacto, el valor de dentro y los datos.
    QWidget* datos = fila(u"tiempo_ayuda_datos"_s);
    ASSERT_TRUE(datos);
    verEnPanel(datos);
    EXPECT_EQ(interruptoresCortados(panel()), "");
    captura(u"tiempo_abajo"_s);

    // El vencimiento de los dos plazos: previas del mantenimiento; un clic en el anillo.
    ASSERT_NO_FATAL_FAILURE(verAspectos(QPointF(650, 170), u"V"_s, u"venc_aspecto"_s, u"vencimiento"_s, sel));
    pasos = c()->pasosDeshacer();
    clic(sel->tarjetas()[1]);
    avanzar(400ms);
    EXPECT_EQ(elemento<ElementoVencimiento>(u"V"_s)->aspecto(), AspectoVencimiento::anillo);
    EXPECT_EQ(elemento<ElementoVencimiento>(u"V"_s)->que(), QueVence::ambos);
    EXPECT_EQ(c()->pasosDeshacer(), pasos + 1);
    ASSERT_TRUE(hasta([&] {
        sel = fila<Propiedades::SelectorAspecto>(u"venc_aspecto"_s);
        return sel && sel->tarjetas().size() == 4 && sel->tarjetas()[1]->actual();
    }));

    // La conexión de la enfriadora, con la cadena (la de omisión) marcada.
    ASSERT_NO_FATAL_FAILURE(
        verAspectos(QPointF(650, 460), u"K"_s, u"conexion_aspecto"_s, u"conexion"_s, sel));

    // El autodiagnóstico y los ajustes.
    struct Otra
    {
        QPointF punto;
        QString id;
        QString fila;
        QString nombre;
        const char* sinElla;
    };
    const Otra otras[] = {
        {QPointF(1020, 160), u"D"_s, u"diag_biblioteca"_s, u"diagnostico"_s,
         "la sección del autodiagnóstico no se ve"},
        {QPointF(1025, 470), u"S"_s, u"equipo_ajustes_a"_s, u"ajustes"_s,
         "la sección de los ajustes no se ve"},
    };
    for (const Otra& o : otras) {
        ASSERT_NO_FATAL_FAILURE(elegirEnLienzo(o.punto, o.id, o.fila, o.sinElla));
        avanzar(400ms);
        comprobarFotograma(o.nombre);
        EXPECT_EQ(interruptoresCortados(panel()), "");
        captura(o.nombre);
    }
}

// Con los demás bloques del panel plegados, la ventana a cada alto alrededor del que deja la sección del
// vencimiento justo entera en su lista: la barra de desplazamiento, una vez puesta o quitada, no vuelve a
// cambiar y la rejilla cabe con sus cuatro tarjetas.
TEST_F(ExteriorRecorrido, EnElBordeDeLaListaLaBarraSeQuedaQuieta)
{
    Propiedades::SelectorAspecto* sel = abrirConAspectos(QPointF(650, 170), u"V"_s, u"venc_aspecto"_s);
    ASSERT_TRUE(sel);
    plegarSalvo(u"ASPECTO"_s);
    sel = fila<Propiedades::SelectorAspecto>(u"venc_aspecto"_s);
    ASSERT_TRUE(sel && sel->isVisible()) << "el bloque del aspecto se plegó";
    QScrollArea* area = areaDe(sel);
    ASSERT_TRUE(area);
    QScrollBar* barra = area->verticalScrollBar();
    const auto conBarra = [&](int alto) {
        ventana()->resize(ventana()->width(), alto);
        avanzar(200ms);
        return barra->isVisible();
    };
    // El alto más bajo sin barra, entre uno con ella y otro sin ella.
    int bajo = 300;
    int alto = 980;
    ASSERT_TRUE(conBarra(bajo));
    ASSERT_FALSE(conBarra(alto)) << "la sección no cabe entera en la pantalla";
    while (alto - bajo > 1) {
        const int medio = (bajo + alto) / 2;
        (conBarra(medio) ? bajo : alto) = medio;
    }
    VigiaBarra vigia;
    barra->installEventFilter(&vigia);
    bool vistaConBarra = false;
    bool vistaSinBarra = false;
    for (int h = alto - 24; h <= alto + 4; ++h) {
        ventana()->resize(ventana()->width(), h);
        avanzar(160ms);
        vigia.cambios = 0;
        const bool antes = barra->isVisible();
        avanzar(320ms);
        EXPECT_EQ(vigia.cambios, 0) << "la barra sale o se va sola con el alto " << h;
        EXPECT_EQ(barra->isVisible(), antes) << h;
        (antes ? vistaConBarra : vistaSinBarra) = true;
        // Lo de la lista llega al borde de su vista, sin una franja vacía donde iría la barra.
        EXPECT_EQ(area->widget()->width(), area->viewport()->width()) << "con el alto " << h;
        sel = fila<Propiedades::SelectorAspecto>(u"venc_aspecto"_s);
        ASSERT_TRUE(sel);
        EXPECT_GE(sel->height(), sel->tarjetas()[3]->geometry().bottom() + 1)
            << "con el alto " << h << " la rejilla no cabe";
    }
    barra->removeEventFilter(&vigia);
    EXPECT_TRUE(vistaConBarra && vistaSinBarra) << "no se pasó por el borde";
    ventana()->resize(ventana()->width(), alto - 4);
    avanzar(400ms);
    comprobarFotograma(u"borde"_s);
    captura(u"borde"_s);
}

} // namespace ExteriorRecorridoTest
