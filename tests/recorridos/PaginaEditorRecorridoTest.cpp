// La página del editor en manos de una persona. En la aplicación: un administrador abre el editor desde el
// diagrama de una tarjeta, mueve todo con el teclado, vuelve atrás, publica al salir y la tarjeta enseña lo
// publicado; un técnico no tiene botón de editar. En una ventana de prueba contra el servidor de pruebas:
// las pestañas de la columna izquierda, su tirador arrastrado y con doble clic, las teclas sobre el lienzo y
// la ventana estrecha y ancha. Con las animaciones puestas y la comprobación de que lo que enseña la
// ventana es lo que pinta de nuevo el mismo estado.

#include "ApoyoGestor.h"
#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "RecorridoEditor.h"
#include "ServidorBackendPrueba.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Pagina/ColumnaIzquierda.h"
#include "Editor/Pagina/CuerpoEditor.h"
#include "Editor/Pagina/DiagramaEditorScreen.h"
#include "Editor/Sesion/SesionEdicionDiagrama.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace PaginaEditorRecorridoTest {

// ─── Desde la aplicación ───────────────────────────────────────────────────────────────────────

class EditorDesdeLaTarjeta : public RecorridoGestor
{
protected:
    DiagramaEditorScreen* editor() const
    {
        return qobject_cast<DiagramaEditorScreen*>(deClase("DiagramaEditorScreen"));
    }
    QAbstractButton* botonVisible(const QString& nombre) const
    {
        for (auto* b : ventana()->findChildren<QAbstractButton*>(nombre))
            if (Recorrido::seVe(b))
                return b;
        return nullptr;
    }
    // Las x de los elementos sin bloquear de la pantalla mostrada del visor, por id.
    static QHash<QString, double> posiciones(DiagramaVisor* visor)
    {
        QHash<QString, double> r;
        if (const PantallaDiagrama* p = visor ? visor->pantallaActual() : nullptr)
            for (const PunteroElemento& e : p->elementos())
                if (!e->bloqueado())
                    r.insert(e->id(), e->marco().x());
        return r;
    }
};

TEST_F(EditorDesdeLaTarjeta, ElAdministradorEditaPublicaYLaTarjetaLoEnsena)
{
    ASSERT_NO_FATAL_FAILURE(entrarEnGestor());
    ASSERT_NO_FATAL_FAILURE(abrirEnlace(u"Cámaras de congelación"_s));
    DiagramaVisor* visor = esperarDiagrama();
    ASSERT_TRUE(visor);
    const QHash<QString, double> antes = posiciones(visor);
    ASSERT_FALSE(antes.isEmpty());
    ASSERT_TRUE(esperarQue([&] { return botonVisible(u"editarDiagrama"_s) != nullptr; }));
    clic(botonVisible(u"editarDiagrama"_s));
    ASSERT_TRUE(esperarQue([&] {
        return editor() && editor()->cuerpo() && Recorrido::seVe(editor()->cuerpo());
    })) << "no se abre el editor";
    asentar();
    comprobarFotograma(u"editor"_s);
    // Ctrl+A y Mayúsculas+flecha: todo lo que no está bloqueado, 10 a la derecha.
    ASSERT_TRUE(esperarQue([&] { return QApplication::focusWidget() == editor()->cuerpo(); }))
        << "el cuerpo no tiene el foco al abrirse";
    tecla(Qt::Key_A, Qt::ControlModifier);
    tecla(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(editor()->sesion()->hayCambiosSinPublicar());
    comprobarFotograma(u"movido"_s);
    // Atrás con cambios: pregunta; se publica al salir, con su nota.
    tecla(Qt::Key_Back);
    ASSERT_TRUE(esperarQue([&] { return botonVisible(u"publicarAlSalir"_s) != nullptr; }))
        << "volver con cambios no pregunta";
    asentar();
    clic(botonVisible(u"publicarAlSalir"_s));
    ASSERT_TRUE(esperarQue([&] { return botonVisible(u"publicarNotaPublicacion"_s) != nullptr; }));
    asentar();
    clic(botonVisible(u"publicarNotaPublicacion"_s));
    ASSERT_TRUE(esperarQue([&] { return editor() == nullptr; })) << "el editor no se cierra al publicar";
    visor = esperarDiagrama();
    ASSERT_TRUE(visor);
    ASSERT_TRUE(esperarQue([&] {
        const QHash<QString, double> ahora = posiciones(esperarDiagrama());
        for (auto it = antes.begin(); it != antes.end(); ++it)
            if (ahora.value(it.key(), -1e9) != it.value() + 10)
                return false;
        return true;
    })) << "la tarjeta no enseña lo publicado";
    comprobarFotograma(u"publicado"_s);
}

TEST_F(EditorDesdeLaTarjeta, UnTecnicoNoTieneBotonDeEditar)
{
    ASSERT_NO_FATAL_FAILURE(iniciarSesion(Recorrido::tecnico()));
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Mis Instalaciones"_s));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Cámaras de congelación"_s) != nullptr; }));
    asentar();
    ASSERT_NO_FATAL_FAILURE(abrirEnlace(u"Cámaras de congelación"_s));
    ASSERT_TRUE(esperarDiagrama());
    quieto(500ms);
    EXPECT_EQ(botonVisible(u"editarDiagrama"_s), nullptr);
    EXPECT_EQ(editor(), nullptr);
    comprobarFotograma(u"sin_editar"_s);
}

// ─── En una ventana de prueba ──────────────────────────────────────────────────────────────────

const char* const documento =
    R"({"version":1,"pantallaInicialId":"p1","pantallas":[)"
    R"({"id":"p1","nombre":"Sala de máquinas","elementos":[)"
    R"({"id":"t1","tipo":"texto","marco":{"x":60,"y":40,"ancho":420,"alto":70},"texto":"Sala de máquinas"},)"
    R"({"id":"f1","tipo":"forma","marco":{"x":200,"y":220,"ancho":260,"alto":160},"caja":{"relleno":4282219120}},)"
    R"({"id":"f2","tipo":"forma","marco":{"x":620,"y":240,"ancho":180,"alto":180},"caja":{"relleno":4292909851}}]},)"
    R"({"id":"p2","nombre":"Cámara 1","elementos":[]},{"id":"p3","nombre":"Cámara 2","elementos":[]}]})";

class PaginaEditorRecorrido : public RecorridoEditor
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepararEnlace(
            "recorrido-pagina@velmora.test",
            "INSERT INTO public.instalaciones (nombre) VALUES ('Planta del recorrido') RETURNING id", "Sala",
            documento));
        ASSERT_NO_FATAL_FAILURE(abrirEditor(u"Sala de máquinas"_s, QSize(1280, 720)));
    }
    void tamano(QSize s)
    {
        ventana()->resize(s);
        avanzar(400ms);
    }
    double xDe(const QString& id) const
    {
        const auto e = elemento<ElementoDiagrama>(id);
        return e ? e->marco().x() : -1;
    }
};

TEST_F(PaginaEditorRecorrido, ColumnaPestanasTiradorYTeclas)
{
    auto* cuerpo = _pagina->cuerpo();
    auto* columna = cuerpo->columnaIzquierda();
    comprobarFotograma(u"1280"_s);
    captura(u"1280x720"_s);

    // A "Plantillas" y de vuelta, pulsando cada mitad.
    auto* pestanas = columna->pestanas();
    clic(pestanas, pestanas->mitad(EditorPagina::Pestana::plantillas).center());
    avanzar(300ms);
    EXPECT_EQ(_pagina->pestana(), EditorPagina::Pestana::plantillas);
    EXPECT_TRUE(columna->panelPlantillas()->isVisible());
    comprobarFotograma(u"plantillas"_s);
    clic(pestanas, pestanas->mitad(EditorPagina::Pestana::pantallas).center());
    avanzar(300ms);
    EXPECT_TRUE(columna->panelPantallas()->isVisible());

    // El tirador: con el puntero encima aparece su barra; arrastrado, la columna le sigue.
    auto* tirador = cuerpo->tirador();
    mover(tirador);
    avanzar(200ms);
    EXPECT_TRUE(tirador->encima());
    EXPECT_DOUBLE_EQ(tirador->anchoBarra(), 3.0);
    QWindow* w = ventana()->windowHandle();
    QPoint p = enVentana(tirador);
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    for (int i = 0; i < 8; ++i) {
        p.rx() += 10;
        QTest::mouseMove(w, p);
        avanzar(16ms);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    avanzar(200ms);
    EXPECT_EQ(_pagina->anchoIzquierda(), 300);
    EXPECT_EQ(columna->width(), 300);
    EXPECT_EQ(EditorPagina::preferencias()->obtener(EditorPagina::claveAnchoIzquierda), Caja::Json(300.0));
    comprobarFotograma(u"ancho_300"_s);
    QTest::mouseDClick(w, Qt::LeftButton, {}, enVentana(tirador));
    avanzar(200ms);
    EXPECT_EQ(columna->width(), 220);

    // Las teclas sobre el lienzo: un clic en él le da el foco; todo a la derecha, deshacer y Escape.
    clic(_pagina->lienzo(), QPoint(8, 8));
    EXPECT_TRUE(QApplication::focusWidget() && cuerpo->isAncestorOf(QApplication::focusWidget()));
    teclaCon(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(_pagina->controlador()->idsSeleccionados().size(), 3);
    teclaCon(Qt::Key_Right, Qt::ShiftModifier);
    teclaCon(Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(xDe(u"f1"_s), 210);
    comprobarFotograma(u"movido"_s);
    teclaCon(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(xDe(u"f1"_s), 200);
    teclaCon(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(_pagina->controlador()->idsSeleccionados().isEmpty());
    // La tubería a clics: "u", dos puntos, Intro.
    tecla(Qt::Key_U);
    EXPECT_TRUE(_pagina->controlador()->tuberias().dibujo());
    teclaCon(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(_pagina->controlador()->tuberias().dibujo());

    // Estrecha: sin columna ni tirador; ancha: de vuelta en su pestaña, con las propiedades a 310.
    tamano(QSize(900, 700));
    EXPECT_FALSE(columna->isVisible());
    EXPECT_FALSE(tirador->isVisible());
    EXPECT_EQ(cuerpo->columnaDerecha()->width(), 270);
    comprobarFotograma(u"900"_s);
    captura(u"900x700"_s);
    tamano(QSize(1500, 940));
    EXPECT_TRUE(columna->isVisible());
    EXPECT_EQ(cuerpo->columnaDerecha()->width(), 310);
    comprobarFotograma(u"1500"_s);
    captura(u"1500x940"_s);
}

} // namespace PaginaEditorRecorridoTest
