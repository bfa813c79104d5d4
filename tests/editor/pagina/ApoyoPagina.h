#pragma once

// Lo común de las pruebas de la página del editor contra el servidor local: un administrador con sesión, un
// enlace nuevo por prueba con su documento publicado, la página abierta en un navegador con el reloj falso
// y los mensajes cortos que enseña.

#include "ApoyoEdicion.h"
#include "ApoyoPantallas.h"
#include "RepositorioPrueba.h"

#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Pagina/ColumnaIzquierda.h"
#include "Editor/Pagina/CuerpoEditor.h"
#include "Editor/Pagina/DiagramaEditorScreen.h"
#include "Editor/Sesion/SesionEdicionDiagrama.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>

namespace ApoyoPagina {

using namespace std::chrono_literals;

// Tres pantallas: en la primera un texto "t1" y una forma "f1"; las otras, vacías.
inline std::string documentoTres()
{
    using namespace ApoyoEdicion;
    const std::string forma = R"({"id":"f1","tipo":"forma",)" + marco(300, 200, 100, 80) + "}";
    return documento(pantalla("p1", "Entrada", texto("t1", 40, 40, 200, 60) + "," + forma) + "," +
                     pantalla("p2", "Sala") + "," + pantalla("p3", "Cámara"));
}

// Un texto con un estado sobre un equipo de otra instalación.
inline std::string ajeno(const std::string& id, double x)
{
    return ApoyoEdicion::texto(id, x, 20, 100, 40,
                               R"(,"estados":[{"fuente":{"controlUuid":"ajeno","parametroId":1},)"
                               R"("operador":"mayor","valor":1}])");
}

// Lanza una tarea sin valor; el indicador pasa a verdadero cuando acaba.
inline QCoro::Task<> marcarAlAcabar(QCoro::Task<> tarea, std::shared_ptr<bool> hecha)
{
    co_await std::move(tarea);
    *hecha = true;
}

inline std::shared_ptr<bool> lanzarTarea(QCoro::Task<> tarea)
{
    auto hecha = std::make_shared<bool>(false);
    marcarAlAcabar(std::move(tarea), hecha);
    return hecha;
}

} // namespace ApoyoPagina

using namespace std::chrono_literals;

class PaginaEditorPrueba : public ApoyoPantallas::ConNavegador, public RepositorioDiagramas
{
protected:
    void SetUp() override
    {
        RepositorioDiagramas::SetUp();
        // Las cajas de la prueba, en su carpeta: cada prueba empieza sin preferencias guardadas.
        AlmacenCajas::instancia().cerrarTodas();
        AlmacenCajas::instancia().setCarpeta(_cajas.path());
        montar(QSize(1280, 800));
    }

    // El documento publicado del enlace.
    void publicar(const std::string& json)
    {
        BaseDatosPrueba::instancia().ejecutar("INSERT INTO public.diagramas (enlace_id, contenido) VALUES (" +
                                              e() + ", '" + json + "')");
    }

    bool esperarA(const std::function<bool()>& cumple) { return reloj.esperarAcompasado(cumple); }

    DiagramaEditorScreen* pantalla() const
    {
        for (Ruta* r : navegador.rutas())
            if (auto* p = qobject_cast<DiagramaEditorScreen*>(r->pagina()))
                return p;
        return nullptr;
    }

    // Abre la página y espera a ver el cuerpo con el documento.
    DiagramaEditorScreen* abrirEditor()
    {
        _resultado = ApoyoPantallas::lanzar(DiagramaEditorScreen::abrir(
            pagina, dependenciasEditor(_cliente.get()), _enlace, QStringLiteral("Sala de máquinas")));
        const bool listo = esperarA(
            [this] { return pantalla() && pantalla()->cuerpo() && pantalla()->cuerpo()->isVisible(); });
        EXPECT_TRUE(listo) << "el editor no carga";
        avanzar(400ms);
        return listo ? pantalla() : nullptr;
    }

    void anchoVentana(int ancho)
    {
        navegador.resize(ancho, 800);
        avanzar(50ms);
    }

    // Los textos de los mensajes cortos a la vista.
    QStringList mensajes() const
    {
        QStringList r;
        for (QWidget* w : navegador.findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 2)
                    r << l->text();
        return r;
    }

    // Lo que quedó por borrar (listas del panel cambiadas por otras) se borra mientras vive el reloj falso
    // de sus animaciones.
    void TearDown() override
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
        AlmacenCajas::instancia().cerrarTodas();
    }

    QTemporaryDir _cajas;
    std::shared_ptr<ApoyoPantallas::Respuesta<bool>> _resultado;
};
