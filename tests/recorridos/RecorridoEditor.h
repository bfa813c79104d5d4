#pragma once

// Lo común de los recorridos de la página del editor de diagramas en una ventana propia: un administrador con
// su sesión contra el servidor de pruebas, un enlace nuevo con su diagrama, la página del editor abierta en
// él (con las cajas en una carpeta propia) y lo que se hace en ella: el clic en el lienzo, lo de dentro de
// una columna con desplazamiento llevado antes a la vista, el panel de propiedades y sus filas, los
// desplegables.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"
#include "VentanaRecorrido.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Pagina/CuerpoEditor.h"
#include "Editor/Pagina/DiagramaEditorScreen.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Cajas/AlmacenCajas.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

class RecorridoEditor : public VentanaRecorrido
{
protected:
    // La contraseña de las cuentas de los recorridos.
    static inline const std::string claveRecorrido = "Secreto-1";

    // Un correo propio de este proceso: `<prefijo>-<pid>@velmora.test`.
    static std::string correoDelProceso(const std::string& prefijo)
    {
        return prefijo + "-" + std::to_string(QCoreApplication::applicationPid()) + "@velmora.test";
    }
    // Un administrador «Recorrido» con ese correo.
    static void crearAdministrador(const std::string& correo)
    {
        ServidorBackendPrueba::instancia().crearUsuario(correo, claveRecorrido, "admin", "Recorrido");
    }
    // El cliente del servidor de pruebas con la sesión de `correo` iniciada. Úsese con
    // ASSERT_NO_FATAL_FAILURE.
    void entrarComo(const std::string& correo)
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        _cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(),
                                                    ClienteBackend::Opciones{});
        ASSERT_TRUE(esperar(_cliente->auth()->iniciarSesionConContrasena(
                                QString::fromStdString(correo), QString::fromStdString(claveRecorrido)))
                        .ok());
    }
    // La instalación que inserta `instalacion` (un INSERT ... RETURNING id), un enlace suyo de ese título y
    // el diagrama del enlace con `documento`: el id del enlace.
    static qint64 crearEnlace(const std::string& instalacion, const std::string& titulo,
                              const std::string& documento)
    {
        auto& bd = BaseDatosPrueba::instancia();
        const qint64 enlace =
            std::stoll(bd.consultar("WITH i AS (" + instalacion +
                                        ") INSERT INTO public.instalaciones_enlaces "
                                        "(instalacion_id, titulo) SELECT id, $1::text FROM i RETURNING id",
                                    {titulo})[0][0]);
        bd.consultar(
            "INSERT INTO public.diagramas (enlace_id, contenido) VALUES ($1, $2::jsonb) RETURNING enlace_id",
            {std::to_string(enlace), documento});
        return enlace;
    }

    // El administrador `correo` con su sesión, y un enlace nuevo con su diagrama (ver `crearEnlace`), en
    // `_enlace`. Úsese con ASSERT_NO_FATAL_FAILURE.
    void prepararEnlace(const std::string& correo, const std::string& instalacion, const std::string& titulo,
                        const std::string& documento)
    {
        crearAdministrador(correo);
        _enlace = crearEnlace(instalacion, titulo, documento);
        ASSERT_NO_FATAL_FAILURE(entrarComo(correo));
    }

    // Abre en la ventana la página del editor que hace `crear` y espera a que enseñe el documento y, si se
    // da, a que se cumpla `ademas` (si no, falla con `sinEllo`). Úsese con ASSERT_NO_FATAL_FAILURE.
    void abrirEditor(const std::function<DiagramaEditorScreen*()>& crear, QSize tamano,
                     const std::function<bool()>& ademas = {}, const char* sinEllo = "")
    {
        AlmacenCajas::instancia().cerrarTodas();
        AlmacenCajas::instancia().setCarpeta(_cajas.path());
        ASSERT_NO_FATAL_FAILURE(abrirVentana([&] { return _pagina = crear(); },
                                             QStringLiteral("Editor de diagrama"), tamano,
                                             std::chrono::milliseconds(300)));
        ASSERT_TRUE(hasta([this] { return _pagina->cuerpo() && _pagina->cuerpo()->isVisible(); }))
            << "el documento no carga";
        if (ademas) {
            ASSERT_TRUE(hasta(ademas)) << sinEllo;
        }
        avanzar(std::chrono::milliseconds(600));
    }
    // La del enlace `_enlace`, con ese título, para el cliente `_cliente`.
    void abrirEditor(const QString& titulo, QSize tamano, const std::function<bool()>& ademas = {},
                     const char* sinEllo = "")
    {
        abrirEditor(
            [this, titulo] {
                return new DiagramaEditorScreen(dependenciasEditor(_cliente.get()), _enlace, titulo);
            },
            tamano, ademas, sinEllo);
    }
    void TearDown() override
    {
        VentanaRecorrido::TearDown();
        antesDeCerrarLasCajas();
        AlmacenCajas::instancia().cerrarTodas();
    }
    // Lo que se deshace con la ventana ya cerrada y las cajas aún abiertas.
    virtual void antesDeCerrarLasCajas() {}

    // Un clic en ese punto del lienzo (coordenadas de la pantalla del diagrama).
    void clicLienzo(QPointF punto)
    {
        LienzoEditor* lienzo = _pagina->lienzo();
        QWidget* contenido = lienzo->contenido();
        VentanaRecorrido::clic(contenido, contenido->mapFromGlobal(lienzo->aGlobal(punto).toPoint()));
        avanzar(std::chrono::milliseconds(300));
    }
    // La tecla con esos modificadores, a la ventana.
    void teclaCon(Qt::Key k, Qt::KeyboardModifiers m)
    {
        QTest::keyClick(ventana()->windowHandle(), k, m);
        avanzar(std::chrono::milliseconds(48));
    }
    EditorDiagramaController* c() const { return _pagina->controlador(); }
    // El elemento `id` de la pantalla que se edita, si es de ese tipo.
    template <class E> std::shared_ptr<const E> elemento(const QString& id) const
    {
        for (const PunteroElemento& e : c()->pantalla().elementos())
            if (e->id() == id)
                return std::dynamic_pointer_cast<const E>(e);
        return nullptr;
    }

    QTemporaryDir _cajas;
    qint64 _enlace = 0;
    std::unique_ptr<ClienteBackend> _cliente;
    QPointer<DiagramaEditorScreen> _pagina;
};

// Los recorridos del panel de propiedades de la página del editor: el clic lleva antes a la vista lo que está
// dentro de una columna con desplazamiento, como la rueda de quien busca dónde pulsar.
class RecorridoPropiedades : public RecorridoEditor
{
protected:
    // La columna con desplazamiento de fuera del lienzo que tiene dentro a `w` (la más cercana), o nula.
    static QScrollArea* columnaDe(QWidget* w)
    {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() &&
                                                            area->widget()->isAncestorOf(w) &&
                                                            !qobject_cast<LienzoEditor*>(area))
                return area;
        return nullptr;
    }
    // Lo de dentro de una columna con desplazamiento, llevado antes a la vista (con `margenColumna`).
    void clic(QWidget* w, QPoint punto = QPoint(-1, -1))
    {
        ASSERT_TRUE(w && w->isVisible()) << "no se ve";
        if (QScrollArea* area = columnaDe(w)) {
            area->ensureWidgetVisible(w, 0, margenColumna);
            avanzar(std::chrono::milliseconds(48));
        }
        VentanaRecorrido::clic(w, punto);
    }
    // Lleva el widget arriba de su columna (con 40 de margen) para la captura, en un solo desplazamiento,
    // como una rueda que se para ahí. Bajo xcb el desplazamiento se copia en el servidor X y la imagen local
    // de la ventana, la que lee la comprobación del fotograma, conserva lo de antes donde no se repinta: la
    // comprobación va antes de desplazar así.
    void aLaVista(QWidget* w)
    {
        ASSERT_TRUE(w);
        if (QScrollArea* area = columnaDe(w)) {
            const QPoint arriba = w->mapTo(area->widget(), QPoint(0, 0));
            area->verticalScrollBar()->setValue(arriba.y() - 40);
            avanzar(std::chrono::milliseconds(48));
        }
    }
    // Un clic en ese punto del lienzo elige `id`, y su sección enseña la fila `clave` (de tipo W, que queda
    // en `vista` si se da); si no llega, falla con `sinElla`. Úsese con ASSERT_NO_FATAL_FAILURE.
    template <class W = QWidget>
    void elegirEnLienzo(QPointF punto, const QString& id, const QString& clave, const char* sinElla,
                        W** vista = nullptr)
    {
        clicLienzo(punto);
        ASSERT_EQ(c()->idsSeleccionados(), QStringList{id});
        W* w = nullptr;
        ASSERT_TRUE(hasta([&] { return (w = fila<W>(clave)) != nullptr; })) << sinElla;
        if (vista)
            *vista = w;
    }
    // Abre el desplegable con un clic y elige la opción `indice` con otro, en su lista.
    void elegirEn(DesplegableEditor* d, int indice)
    {
        ASSERT_TRUE(d);
        clic(d);
        avanzar(std::chrono::milliseconds(250));
        ASSERT_TRUE(d->lista()) << "la lista no abre";
        const QRect r = d->rectFila(indice);
        VentanaRecorrido::clic(d->lista(), r.center());
        avanzar(std::chrono::milliseconds(250));
    }

    PanelPropiedades* panel() const { return ventana()->findChild<PanelPropiedades*>(); }
    // La fila `clave` del panel (en su lista o en cualquiera de sus bloques), o nula.
    template <class W = QWidget> W* fila(const QString& clave) const
    {
        PanelPropiedades* p = panel();
        if (!p || !p->lista())
            return nullptr;
        if (QWidget* w = p->lista()->widget(clave))
            return qobject_cast<W*>(w);
        for (auto* l : p->lista()->findChildren<Propiedades::ListaFilas*>())
            if (QWidget* w = l->widget(clave))
                return qobject_cast<W*>(w);
        return nullptr;
    }

    // El margen con que `clic` lleva a la vista lo de dentro de una columna.
    int margenColumna = 60;
};
