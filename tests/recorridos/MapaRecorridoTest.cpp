// "Mapa y pines" en manos de una persona, desde la página del editor contra el servidor de pruebas y el de
// teselas del devstack: un clic en el mapa del lienzo lo elige, su sección abre el diálogo, un clic en el
// mapa pone un pin, se arrastra con el ratón, se añade una instalación con ubicación buscándola y "Aplicar"
// lo escribe todo como un solo paso que se deshace y rehace entero. Con las animaciones puestas y la
// comprobación de que lo que enseña la ventana es lo que pinta de nuevo el mismo estado.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "Recorrido.h"
#include "RecorridoEditor.h"
#include "ServidorBackendPrueba.h"
#include "TeselasPrueba.h"

#include "Diagrama/Documento/ElementoMapa.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Mapa/CapaTeselasMapa.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Mapa/EditarMapa.h"
#include "Editor/Pagina/CuerpoEditor.h"
#include "Editor/Pagina/DiagramaEditorScreen.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Mapa/VistaMapa.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace MapaRecorridoTest {

// Un mapa de 600 × 300 con dos pines, sobre Barcelona.
const char* const documento =
    R"({"version":1,"pantallaInicialId":"p1","pantallas":[)"
    R"({"id":"p1","nombre":"Delegaciones","elementos":[)"
    R"({"id":"t1","tipo":"texto","marco":{"x":60,"y":30,"ancho":420,"alto":60},"texto":"Delegaciones"},)"
    R"({"id":"m1","tipo":"mapa","marco":{"x":80,"y":120,"ancho":600,"alto":300},)"
    R"("lat":41.39,"lng":2.17,"zoom":12,"pines":[)"
    R"({"id":"a","lat":41.39,"lng":2.17,"etiqueta":"Centro"},)"
    R"({"id":"b","lat":41.41,"lng":2.19,"etiqueta":"Norte"}]}]}]})";

class MapaRecorrido : public RecorridoPropiedades
{
protected:
    MapaRecorrido() { margenColumna = 40; }

    void SetUp() override
    {
        fijarPlantillaTeselasMapa(_teselas.plantilla());
        const std::string pid = std::to_string(QCoreApplication::applicationPid());
        _instalacion = u"Obrador Sants "_s + QString::fromStdString(pid);
        BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.instalaciones (nombre, latitud, longitud) VALUES ($1, 41.379, 2.14) "
            "RETURNING id",
            {_instalacion.toStdString()});
        ASSERT_NO_FATAL_FAILURE(prepararEnlace(
            correoDelProceso("recorrido-mapa"),
            "INSERT INTO public.instalaciones (nombre) VALUES ('Delegaciones del recorrido') RETURNING id",
            "Mapa", documento));
        ASSERT_NO_FATAL_FAILURE(abrirEditor(u"Delegaciones"_s, QSize(1400, 900)));
    }
    void TearDown() override
    {
        RecorridoPropiedades::TearDown();
        fijarPlantillaTeselasMapa({});
    }

    QAbstractButton* botonVisible(const QString& nombre) const
    {
        for (auto* b : ventana()->findChildren<QAbstractButton*>(nombre))
            if (b->isVisible())
                return b;
        return nullptr;
    }
    std::shared_ptr<const ElementoMapa> mapa() const { return elemento<ElementoMapa>(u"m1"_s); }
    static QStringList etiquetas(const QList<PinMapa>& pines)
    {
        QStringList r;
        for (const PinMapa& p : pines)
            r << p.etiqueta();
        return r;
    }

    TeselasPrueba _teselas;
    QString _instalacion;
};

TEST_F(MapaRecorrido, PinesPuestosArrastradosYUnaInstalacionEnUnSoloPaso)
{
    // Un clic en el mapa del lienzo lo elige y el panel enseña su sección.
    LienzoEditor* lienzo = _pagina->lienzo();
    ASSERT_TRUE(lienzo);
    QWidget* contenido = lienzo->contenido();
    const QPoint enMapa = contenido->mapFromGlobal(lienzo->aGlobal(QPointF(380, 270)).toPoint());
    clic(contenido, enMapa);
    avanzar(300ms);
    ASSERT_EQ(_pagina->controlador()->idsSeleccionados(), QStringList{u"m1"_s});
    QAbstractButton* editar = nullptr;
    ASSERT_TRUE(hasta([&] { return (editar = botonVisible(u"editarMapa"_s)) != nullptr; }))
        << "la sección del mapa no se ve";
    EXPECT_EQ(Recorrido::textoDe(editar), u"Editar pines y encuadre"_s);
    avanzar(400ms);
    comprobarFotograma(u"seccion"_s);

    // "Editar pines y encuadre": el diálogo con el mapa servido y las dos tarjetas.
    clic(editar);
    DialogoMapa* d = nullptr;
    ASSERT_TRUE(hasta([&] {
        d = ventana()->findChild<DialogoMapa*>();
        return d && d->mapaListo() && d->mapa()->teselasCargadas() > 0;
    })) << "el diálogo no abre o no carga teselas";
    avanzar(600ms);
    ASSERT_EQ(d->tarjetas().size(), 2);
    EXPECT_FALSE(_teselas.peticiones().isEmpty());
    comprobarFotograma(u"dialogo"_s);

    // Un clic en un sitio libre del mapa pone "Punto 3" ahí.
    const QPoint libre(int(d->mapa()->width() * 0.2), int(d->mapa()->height() * 0.75));
    const PosicionGeo dondeClic = d->mapa()->aPosicion(libre);
    clic(d->mapa(), libre);
    avanzar(300ms);
    ASSERT_EQ(d->pines().size(), 3);
    EXPECT_EQ(d->pines().last().etiqueta(), u"Punto 3"_s);
    EXPECT_NEAR(d->pines().last().lat(), dondeClic.latitud, 1e-6);
    EXPECT_NEAR(d->pines().last().lng(), dondeClic.longitud, 1e-6);
    const QString nuevo = d->pines().last().id();

    // Arrastrado por su cabeza con el ratón: la punta acaba donde se soltó, a la misma distancia del
    // puntero que al agarrarlo, y el mapa no se mueve.
    QWidget* marcador = d->marcador(nuevo);
    ASSERT_TRUE(marcador);
    const PosicionGeo centro = d->mapa()->centro();
    const QPointF punta = d->mapa()->aPantalla(dondeClic);
    const QPoint cabeza(marcador->width() / 2 - 3, marcador->height() / 2 - int(marcador->height() * 0.3));
    QWindow* w = ventana()->windowHandle();
    QPoint p = enVentana(marcador, cabeza);
    QTest::mouseMove(w, p);
    avanzar(48ms);
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    avanzar(16ms);
    const QPoint paso(12, -6);
    for (int i = 0; i < 8; ++i) {
        p += paso;
        QTest::mouseMove(w, p);
        avanzar(16ms);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    avanzar(300ms);
    ASSERT_EQ(d->pines().size(), 3);
    const PinMapa& movido = d->pines().last();
    EXPECT_EQ(movido.id(), nuevo);
    const QPointF ahora = d->mapa()->aPantalla({movido.lat(), movido.lng()});
    EXPECT_NEAR(ahora.x(), punta.x() + 8 * paso.x(), 1.5);
    EXPECT_NEAR(ahora.y(), punta.y() + 8 * paso.y(), 1.5);
    EXPECT_EQ(d->mapa()->centro(), centro);
    EXPECT_EQ(d->seleccionado(), std::optional<QString>(nuevo));
    comprobarFotograma(u"arrastrado"_s);

    // "Añadir instalación": la búsqueda la encuentra y su fila la pone como pin con su nombre.
    clic(d->botonInstalacion());
    ListaInstalaciones* lista = nullptr;
    ASSERT_TRUE(hasta([&] {
        lista = ventana()->findChild<ListaInstalaciones*>();
        return lista && !lista->cargando() && lista->campo();
    })) << "el selector de instalaciones no lee";
    avanzar(400ms);
    clic(lista->campo());
    teclear(u"obrador sants "_s);
    avanzar(300ms);
    QWidget* fila = nullptr;
    for (QWidget* f : lista->filas())
        if (static_cast<QAbstractButton*>(f)->text() == _instalacion)
            fila = f;
    ASSERT_TRUE(fila) << "la búsqueda no da la instalación";
    comprobarFotograma(u"instalaciones"_s);
    clic(fila);
    ASSERT_TRUE(hasta([&] { return d->pines().size() == 4; }));
    avanzar(600ms);
    EXPECT_TRUE(d->pines().last().instalacionId().has_value());
    EXPECT_EQ(d->pines().last().etiqueta(), _instalacion);
    EXPECT_GE(d->mapa()->zoom(), EditarMapa::zoomInstalacion);
    comprobarFotograma(u"con_instalacion"_s);
    captura(u"con_instalacion"_s);

    // Hasta "Aplicar" el documento no cambia; después, todo en un solo paso.
    EXPECT_EQ(etiquetas(mapa()->pines()), (QStringList{u"Centro"_s, u"Norte"_s}));
    const ResultadoMapa esperado = d->_aplicar();
    clic(botonVisible(u"aplicarMapa"_s));
    ASSERT_TRUE(hasta([&] { return mapa()->pines().size() == 4 && !dialogo(); }))
        << "el diálogo no se cierra";
    avanzar(400ms);
    const QStringList despues{u"Centro"_s, u"Norte"_s, u"Punto 3"_s, _instalacion};
    ASSERT_EQ(etiquetas(mapa()->pines()), despues);
    EXPECT_NEAR(mapa()->zoom(), esperado.zoom, 1e-9);
    EXPECT_NEAR(mapa()->lat(), esperado.lat, 1e-9);
    EXPECT_NEAR(mapa()->lng(), esperado.lng, 1e-9);
    EXPECT_NEAR(mapa()->pines()[2].lat(), movido.lat(), 1e-12);
    ASSERT_TRUE(hasta([&] {
        QAbstractButton* b = botonVisible(u"editarMapa"_s);
        return b && ventana()->findChild<QWidget*>(u"resumenMapa"_s) &&
               Recorrido::textoDe(ventana()->findChild<QWidget*>(u"resumenMapa"_s))
                   .startsWith(u"4 pines · 1 de instalaciones"_s);
    })) << "el resumen no enseña lo aplicado";
    avanzar(400ms);
    comprobarFotograma(u"aplicado"_s);

    // Deshacer una vez lo devuelve todo a como estaba; rehacer lo trae entero.
    clic(contenido, contenido->mapFromGlobal(lienzo->aGlobal(QPointF(380, 270)).toPoint()));
    teclaCon(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(etiquetas(mapa()->pines()), (QStringList{u"Centro"_s, u"Norte"_s}));
    EXPECT_DOUBLE_EQ(mapa()->zoom(), 12);
    teclaCon(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(etiquetas(mapa()->pines()), despues);
    avanzar(400ms);
    comprobarFotograma(u"rehecho"_s);
}

} // namespace MapaRecorridoTest
