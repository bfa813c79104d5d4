// La sección de un carrusel en el panel sobre un controlador de verdad: las reglas como tablas (la pausa en
// medios segundos y "A la vista" entero a cada lado de un paso, el nombre de un medio con un espacio
// codificado y con un escape mal hecho, mover una imagen), y la sección: subir tres imágenes a un carrusel de
// dos en su orden, "Antes" y "Después" en los extremos, quitar y numerar de nuevo, el eje vertical que cambia
// los nombres del sentido sin tocar lo guardado, y las filas de la cinta y del anillo.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"
#include "Esperar.h"
#include "UtilWidgets.h"

#include "Diagrama/Documento/ElementoCarrusel.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilaDesplegable.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionCarrusel.h"
#include "Kit/Dialogos/DesplegableEditor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

namespace SeccionCarruselTest {

// The list is taken by value because a coroutine copies its parameters into its own frame, so the
// images outlive the temporary list that the calling lambda builds. With a reference, a task read
// after that lambda returned could point at freed data. The optional is filled, which stands for
// an upload that gave a result.
QCoro::Task<std::optional<QList<ImagenSubida>>> subidasCarrusel(QList<ImagenSubida> subidas)
{
    co_return subidas;
}

// Keeps the order of the options, so a comparison with a literal list checks their texts, their
// number and their order at once.
QStringList etiquetasDe(const DesplegableEditor* d)
{
    QStringList r;
    for (const auto& o : d->opciones())
        r << o.etiqueta;
    return r;
}

} // namespace SeccionCarruselTest

using namespace SeccionCarruselTest;

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

TEST(CarruselReglas, LaPausaYALaVistaAUnLadoYOtroDeUnPaso)
{
    // Each row feeds one dragged value to both rules. The pause rounds to halves: 2.24 doubles to
    // 4.48 and falls to 2.0, while 2.25 doubles to 4.5 and rises to 2.5. The visible count rounds
    // to whole numbers, with the half going up: 3.4 gives 3 and 3.5 gives 4.
    const struct
    {
        double arrastrado;
        double pausa;
        int visibles;
    } casos[] = {
        {2.2, 2.0, 2},  {2.24, 2.0, 2}, {2.25, 2.5, 2}, {2.3, 2.5, 2}, {2.74, 2.5, 3},
        {2.75, 3.0, 3}, {3.4, 3.5, 3},  {3.5, 3.5, 4},  {3.6, 3.5, 4}, {1.0, 1.0, 1},
    };
    for (const auto& c : casos) {
        // The dragged value is streamed into both checks so that a failure tells which row of the
        // table broke.
        EXPECT_DOUBLE_EQ(Propiedades::pausaCarrusel(c.arrastrado), c.pausa) << c.arrastrado;
        EXPECT_EQ(Propiedades::visiblesCarrusel(c.arrastrado), c.visibles) << c.arrastrado;
    }
}

// The name is the last piece of the path, decoded and without its query: in "caf%C3%A9.jpg?v=2"
// the two escapes form the single letter "é" and "?v=2" is dropped. An address with no path is
// shown whole, a relative name works too, and an empty address gives an empty name.
TEST(CarruselReglas, ElNombreDeUnMedioPorSuDireccion)
{
    const struct
    {
        const char16_t* direccion;
        const char16_t* nombre;
    } casos[] = {
        {u"https://medios.ejemplo/enlace/9/foto%20azul.png", u"foto azul.png"},
        {u"https://medios.ejemplo/enlace/9/caf%C3%A9.jpg?v=2", u"café.jpg"},
        // Un escape mal hecho se queda tal como está escrito, sin romper la fila.
        {u"https://medios.ejemplo/enlace/9/al%zzfa%2.png", u"al%zzfa%2.png"},
        {u"https://medios.ejemplo", u"https://medios.ejemplo"},
        {u"planta%20baja.webp", u"planta baja.webp"},
        {u"", u""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Propiedades::nombreDeDireccion(QString::fromUtf16(c.direccion)),
                  QString::fromUtf16(c.nombre))
            << QString::fromUtf16(c.direccion).toStdString();
}

// The second argument is the index the image leaves and the third the index it goes to, not a
// direction: (2, 1) takes "c" to the middle.
TEST(CarruselReglas, MoverUnaImagen)
{
    const QStringList tres{u"a"_s, u"b"_s, u"c"_s};
    EXPECT_EQ(Propiedades::moverImagen(tres, 0, 1), (QStringList{u"b"_s, u"a"_s, u"c"_s}));
    EXPECT_EQ(Propiedades::moverImagen(tres, 2, 1), (QStringList{u"a"_s, u"c"_s, u"b"_s}));
    // A destination before the first image or past the last one leaves the list as it was, so the
    // caller gets back an equal list instead of an error.
    EXPECT_EQ(Propiedades::moverImagen(tres, 0, -1), tres);
    EXPECT_EQ(Propiedades::moverImagen(tres, 2, 3), tres);
}

// ─── La sección en el panel ────────────────────────────────────────────────────────────────────

class SeccionCarruselPanel : public ApoyoPanel::ConCajaTemporal
{
protected:
    // May be called several times in one test. The extra text goes straight after the frame inside
    // the JSON object, so it must be empty or begin with a comma, as in ',"sentido":"atras"'.
    void montar(const std::string& extra, AccionesPanelPropiedades acciones = {})
    {
        // The old panel goes first because it was given a plain pointer to the controller that is
        // about to be replaced two lines below.
        panel.reset();
        const std::string carrusel = R"({"id":"k","tipo":"carrusel",)" + marco(0, 0, 600, 300) + extra + "}";
        c = std::make_unique<EditorDiagramaController>(leer(documento(pantalla("p1", "Sala", carrusel))));
        // Selected before the panel exists, so the panel is built with the carousel already as its
        // subject.
        c->seleccionar(u"k"_s);
        panel = std::make_unique<PanelPropiedades>(c.get(), std::move(acciones));
        UtilWidgets::mostrar(panel.get(), QSize(380, 3000));
    }
    // The panel is destroyed while its controller is still alive, and the events still queued are
    // then processed before the fixture itself goes away.
    void TearDown() override
    {
        panel.reset();
        UtilWidgets::procesar();
    }
    // Rows that left the list may still be waiting for their deferred delete, and a search by key
    // could find one of them. Sending those deletes first avoids that, but it also means that a
    // row pointer kept from before a change may be dangling after this call.
    template <class W = QWidget> W* fila(const QString& clave)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ApoyoPanel::fila<W>(panel->lista(), clave);
    }
    bool se(const QString& clave) { return fila(clave) != nullptr; }
    // Looked up again on each call, so it gives the element as it is in the current screen and not
    // the one from before an edit. It is null if "k" is not there or is not a carousel.
    std::shared_ptr<const ElementoCarrusel> k()
    {
        return std::dynamic_pointer_cast<const ElementoCarrusel>(buscar(c->pantalla(), u"k"_s));
    }
    // Las filas de imagen que se ven, en su orden.
    QList<Propiedades::FilaImagenCarrusel*> filas()
    {
        QList<Propiedades::FilaImagenCarrusel*> r;
        for (int i = 0; i < k()->imagenes().size(); ++i)
            r.append(fila<Propiedades::FilaImagenCarrusel>(u"img_k_"_s + QString::number(i) + u"_"_s +
                                                           k()->imagenes()[i]));
        return r;
    }
    QStringList textos()
    {
        QStringList r;
        // A missing row becomes a visible text, so the comparison fails with a readable list
        // instead of a crash on null.
        for (auto* f : filas())
            r << (f ? f->texto() : u"(sin fila)"_s);
        return r;
    }

    // Declared before the panel because members are destroyed in reverse order: the panel, which
    // points to the controller, has to go first.
    std::unique_ptr<EditorDiagramaController> c;
    std::unique_ptr<PanelPropiedades> panel;
};

TEST_F(SeccionCarruselPanel, SinImagenesLaPistaDelBucleYTresSubidasVanDetrasEnSuOrden)
{
    // No images and no actions: the hint row appears, and the add button is there but cannot be
    // pressed.
    montar({});
    EXPECT_TRUE(se(u"car_bucle"_s));
    EXPECT_FALSE(fila<Propiedades::BotonContorno>(u"car_anadir"_s)->isEnabled()) << "sin subida, desactivado";

    AccionesPanelPropiedades acciones;
    acciones.subirImagenes = [] {
        return subidasCarrusel(
            {{u"https://m/c.png"_s, {}}, {u"https://m/d.png"_s, {}}, {u"https://m/e.png"_s, {}}});
    };
    montar(R"(,"imagenes":["https://m/a.png","https://m/b.png"])", std::move(acciones));
    EXPECT_FALSE(se(u"car_bucle"_s));
    // Read before the click, so that the difference of one below proves that three images enter as
    // a single undo step.
    const qsizetype pasos = c->pasosDeshacer();
    auto* anadir = fila<Propiedades::BotonContorno>(u"car_anadir"_s);
    ASSERT_TRUE(anadir && anadir->isEnabled());
    UtilWidgets::clic(anadir);
    // The upload runs as a task, so the test waits for the result itself and not for a fixed time.
    // The assertion stops here if the five images never arrive.
    ASSERT_TRUE(esperarQue([&] { return k()->imagenes().size() == 5; }));
    EXPECT_EQ(k()->imagenes(), (QStringList{u"https://m/a.png"_s, u"https://m/b.png"_s, u"https://m/c.png"_s,
                                            u"https://m/d.png"_s, u"https://m/e.png"_s}));
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_EQ(textos(),
              (QStringList{u"1 · a.png"_s, u"2 · b.png"_s, u"3 · c.png"_s, u"4 · d.png"_s, u"5 · e.png"_s}));
}

TEST_F(SeccionCarruselPanel, AntesYDespuesEnLosExtremosYQuitarNumeraDeNuevo)
{
    // A single image is the first and the last at once, so both of its buttons are disabled.
    montar(R"(,"imagenes":["https://m/solo.png"])");
    ASSERT_EQ(filas().size(), 1);
    EXPECT_FALSE(filas()[0]->antes()->isEnabled());
    EXPECT_FALSE(filas()[0]->despues()->isEnabled());

    montar(R"(,"imagenes":["https://m/a.png","https://m/b.png","https://m/c.png"])");
    ASSERT_EQ(filas().size(), 3);
    EXPECT_FALSE(filas()[0]->antes()->isEnabled());
    EXPECT_TRUE(filas()[0]->despues()->isEnabled());
    EXPECT_TRUE(filas()[1]->antes()->isEnabled());
    EXPECT_TRUE(filas()[2]->antes()->isEnabled());
    EXPECT_FALSE(filas()[2]->despues()->isEnabled());
    EXPECT_EQ(filas()[1]->quitar()->toolTip(), u"Quitar"_s);

    // "a" goes from index 0 to 1, giving b, a, c. The rows are asked for again before each click
    // because their keys contain the index, which has just changed.
    UtilWidgets::clic(filas()[0]->despues());
    UtilWidgets::procesar();
    EXPECT_EQ(k()->imagenes(),
              (QStringList{u"https://m/b.png"_s, u"https://m/a.png"_s, u"https://m/c.png"_s}));
    // The last row is now "c", and moving it earlier gives b, c, a.
    UtilWidgets::clic(filas()[2]->antes());
    UtilWidgets::procesar();
    EXPECT_EQ(k()->imagenes(),
              (QStringList{u"https://m/b.png"_s, u"https://m/c.png"_s, u"https://m/a.png"_s}));
    // One undo for each of the two moves brings back a, b, c.
    c->deshacer();
    c->deshacer();
    UtilWidgets::procesar();
    EXPECT_EQ(k()->imagenes(),
              (QStringList{u"https://m/a.png"_s, u"https://m/b.png"_s, u"https://m/c.png"_s}));

    // With "b" gone, "c" drops from third to second: its number changes to 2 and, being the last
    // now, it loses its "Después".
    UtilWidgets::clic(filas()[1]->quitar());
    UtilWidgets::procesar();
    EXPECT_EQ(k()->imagenes(), (QStringList{u"https://m/a.png"_s, u"https://m/c.png"_s}));
    EXPECT_EQ(textos(), (QStringList{u"1 · a.png"_s, u"2 · c.png"_s}));
    EXPECT_FALSE(filas()[1]->despues()->isEnabled());
}

TEST_F(SeccionCarruselPanel, ElEjeVerticalCambiaLosNombresDelSentidoSinTocarLoGuardado)
{
    // "atras" is the second option in both lists, so only its label should change with the axis:
    // "Hacia la derecha" becomes "Hacia abajo".
    montar(R"(,"sentido":"atras")");
    auto* sentido = fila<Propiedades::FilaDesplegable>(u"car_sentido"_s);
    ASSERT_TRUE(sentido);
    EXPECT_EQ(etiquetasDe(sentido->desplegable()),
              (QStringList{u"Hacia la izquierda"_s, u"Hacia la derecha"_s}));
    EXPECT_EQ(sentido->desplegable()->textoMostrado(), u"Hacia la derecha"_s);
    auto* eje = fila<Propiedades::FilaDesplegable>(u"car_eje"_s)->desplegable();
    eje->abrir();
    eje->elegir(1);
    UtilWidgets::procesar(200);
    EXPECT_EQ(k()->eje(), EjeCarrusel::vertical);
    EXPECT_EQ(k()->sentido(), SentidoCarrusel::atras);
    // Asked for again because changing the axis may have replaced the row, and the earlier pointer
    // would then be dangling.
    sentido = fila<Propiedades::FilaDesplegable>(u"car_sentido"_s);
    EXPECT_EQ(etiquetasDe(sentido->desplegable()), (QStringList{u"Hacia arriba"_s, u"Hacia abajo"_s}));
    EXPECT_EQ(sentido->desplegable()->textoMostrado(), u"Hacia abajo"_s);
}

TEST_F(SeccionCarruselPanel, LasFilasDeLaCintaYDelAnilloYElTamanoCompartido)
{
    // The two lists share no key, so changing the shape has to swap one whole group for the other.
    const QStringList cinta{u"car_visibles"_s, u"car_separacion"_s, u"car_alto"_s, u"car_difuminar"_s};
    const QStringList anillo{u"car_tamano"_s,      u"car_apertura"_s,     u"car_fondo"_s,
                             u"car_inclinacion"_s, u"car_ayuda_anillo"_s, u"car_ayuda_aspecto"_s};
    // Neither a shape nor a mode is given, so this also fixes the defaults: the strip, with a
    // speed row and no pause row.
    montar(R"(,"tamanoImagenes":0.8)");
    for (const QString& clave : cinta)
        EXPECT_TRUE(se(clave)) << clave.toStdString();
    for (const QString& clave : anillo)
        EXPECT_FALSE(se(clave)) << clave.toStdString();
    EXPECT_EQ(fila<Propiedades::Deslizador>(u"car_alto"_s)->valor()->textoVisto(), u"80%"_s);
    EXPECT_TRUE(se(u"car_velocidad"_s));
    EXPECT_FALSE(se(u"car_pausa"_s));

    // The cast is not checked at run time: it holds only while the control of this row is a
    // Segmentado. The click goes to the centre of option 1, the ring.
    auto* forma = static_cast<Propiedades::Segmentado*>(fila<Propiedades::Fila>(u"car_forma"_s)->control());
    UtilWidgets::clic(forma, forma->rectOpcion(1).center().toPoint());
    UtilWidgets::procesar();
    EXPECT_EQ(k()->forma(), FormaCarrusel::circular);
    for (const QString& clave : cinta)
        EXPECT_FALSE(se(clave)) << clave.toStdString();
    for (const QString& clave : anillo)
        EXPECT_TRUE(se(clave)) << clave.toStdString();
    // The same stored 0.8 that the strip showed under "car_alto" is now read by the ring's own
    // slider.
    EXPECT_EQ(fila<Propiedades::Deslizador>(u"car_tamano"_s)->valor()->textoVisto(), u"80%"_s);

    // Un anillo al 150 %: la cinta lo enseña al 100 % y lo guardado sigue hasta mover el deslizador.
    montar(R"(,"forma":"circular","tamanoImagenes":1.5,"modo":"pasos","pausa":2.5)");
    EXPECT_EQ(fila<Propiedades::Deslizador>(u"car_tamano"_s)->valor()->textoVisto(), u"150%"_s);
    EXPECT_DOUBLE_EQ(fila<Propiedades::Deslizador>(u"car_pausa"_s)->numero(), 2.5);
    // The second mounting destroyed the first panel, so the earlier pointer cannot be used again.
    forma = static_cast<Propiedades::Segmentado*>(fila<Propiedades::Fila>(u"car_forma"_s)->control());
    UtilWidgets::clic(forma, forma->rectOpcion(0).center().toPoint());
    UtilWidgets::procesar();
    EXPECT_EQ(fila<Propiedades::Deslizador>(u"car_alto"_s)->valor()->textoVisto(), u"100%"_s);
    EXPECT_DOUBLE_EQ(k()->tamanoImagenes(), 1.5);
}
