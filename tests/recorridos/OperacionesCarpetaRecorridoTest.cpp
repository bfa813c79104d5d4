// Las operaciones del navegador en manos de una persona, en una carpeta del árbol de demostración: renombra
// un archivo cambiando su extensión (y contesta la pregunta), lleva un archivo de una subcarpeta a la ficha
// de la ruta de su raíz, guarda una copia offline y la encuentra en la pantalla sin conexión, envía un
// archivo a la papelera desde el menú de una pulsación larga y, en la barra de la ruta, escribe una ruta con
// propuestas, Tab, flechas e Intro hasta abrir un archivo. Bajo el Xvfb de las pruebas, con las animaciones
// puestas, el ratón y el teclado de verdad y la comprobación de que lo que enseña la ventana es lo que pinta
// de nuevo el mismo estado.

#include "Fotogramas.h"
#include "Recorrido.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"

#include "../plataforma/visores/DocumentosPrueba.h"
#include "Main/Arranque/OfflineScreen.h"
#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/ArchivosScreen.h"
#include "Main/Navegacion/Pestanas/Archivos/BarraRuta.h"
#include "Main/Navegacion/Pestanas/Archivos/PiezasArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/CarpetaScreen.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Sistema/Carpetas.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using json = nlohmann::ordered_json;
using PiezasArchivos::TarjetaCarpetaRaiz;

namespace OperacionesCarpetaRecorridoTest {

class OperacionesRecorrido : public Recorrido::Prueba
{
protected:
    void SetUp() override
    {
        Recorrido::Prueba::SetUp();
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar(
            "DELETE FROM public.archivos WHERE carpeta_id IN ('demo-contratos', 'rc-ops');"
            "DELETE FROM public.carpetas WHERE parent_id = 'demo-contratos';"
            "DELETE FROM storage.objects WHERE bucket_id = 'archivos' AND "
            "(name LIKE 'demo-contratos/%' OR name LIKE 'rc-ops/%');"
            "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('rc-ops', 'demo-contratos', "
            "'Obras');"
            "INSERT INTO public.permisos_grupos (grupo_id, carpeta_id, puede_ver, puede_editar) VALUES "
            "(1, 'rc-ops', true, true)");
        auto& servidor = ServidorBackendPrueba::instancia();
        ClienteBackend cliente(servidor.url(), servidor.claveAnon(), ClienteBackend::Opciones{});
        const auto admin = Recorrido::administrador();
        ASSERT_TRUE(esperar(cliente.auth()->iniciarSesionConContrasena(admin.correo, admin.clave)).ok());
        const std::vector<std::tuple<QString, QString, QByteArray>> archivos = {
            {u"demo-contratos"_s, u"Plano planta.pdf"_s, DocumentosPrueba::pdf(2, {u"Planta"_s})},
            {u"demo-contratos"_s, u"notas.txt"_s, QByteArray("notas de obra")},
            {u"demo-contratos"_s, u"borrador.txt"_s, QByteArray("borrador")},
            {u"rc-ops"_s, u"detalle.pdf"_s, DocumentosPrueba::pdf(1, {u"Detalle"_s})}};
        for (const auto& [carpeta, nombre, bytes] : archivos) {
            const QString objeto = AlmacenArchivos::nombreSeguro(nombre);
            bd.consultar("INSERT INTO public.archivos (carpeta_id, nombre, safe_name) VALUES ($1, $2, $3) "
                         "RETURNING id",
                         {carpeta.toStdString(), nombre.toStdString(), objeto.toStdString()});
            CuboAlmacenamiento::OpcionesSubida o;
            o.sobrescribir = true;
            ASSERT_TRUE(esperar(cliente.cubo(u"archivos"_s).subir(carpeta + u'/' + objeto, bytes, o)).ok());
        }
    }

    CarpetaScreen* carpeta()
    {
        CarpetaScreen* c = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            c = llamado<CarpetaScreen>(u"carpetaScreen"_s);
            return c && !c->cargando() && !c->ruta().isEmpty() && !c->filasArchivo().isEmpty();
        })) << "no se abre la carpeta";
        asentar();
        return c;
    }

    QWidget* fila(CarpetaScreen* c, const QString& nombre)
    {
        for (const auto& f : c->archivos())
            if (AlmacenArchivos::texto(f, "nombre") == nombre)
                for (QWidget* w : c->filasArchivo())
                    if (w->objectName() == u"archivo_"_s + AlmacenArchivos::texto(f, "id"))
                        return w;
        ADD_FAILURE() << "no hay fila " << nombre.toStdString();
        return nullptr;
    }
    json filaDe(CarpetaScreen* c, const QString& nombre)
    {
        for (const auto& f : c->archivos())
            if (AlmacenArchivos::texto(f, "nombre") == nombre)
                return f;
        return json();
    }

    // Clic derecho de verdad: la ventana convierte la pulsación en la petición del menú.
    void clicDerecho(QWidget* w, QPoint punto)
    {
        ASSERT_TRUE(w);
        QWindow* ventanaW = w->window()->windowHandle();
        const QPoint enVentana = w->mapTo(w->window(), punto);
        QTest::mouseMove(ventanaW, enVentana);
        avanzar(48ms);
        QTest::mouseClick(ventanaW, Qt::RightButton, Qt::NoModifier, enVentana);
        avanzar(48ms);
    }

    // Pulsación larga de verdad: el botón baja, el ratón se queda quieto lo que abre el menú y el botón sube.
    void mantenerPulsado(QWidget* w, QPoint punto)
    {
        ASSERT_TRUE(w);
        QWindow* ventanaW = w->window()->windowHandle();
        const QPoint enVentana = w->mapTo(w->window(), punto);
        QTest::mouseMove(ventanaW, enVentana);
        avanzar(48ms);
        QTest::mousePress(ventanaW, Qt::LeftButton, Qt::NoModifier, enVentana);
        avanzar(std::chrono::milliseconds(CarpetaScreen::pulsacionLargaMs + 100));
        QTest::mouseRelease(ventanaW, Qt::LeftButton, Qt::NoModifier, enVentana);
        avanzar(48ms);
    }

    // La entrada del menú abierto con ese texto.
    void elegirEnMenu(const QString& texto)
    {
        PiezasArchivos::MenuCarpeta* menu = nullptr;
        ASSERT_TRUE(esperarQue([&] {
            for (auto* m : ventana()->findChildren<PiezasArchivos::MenuCarpeta*>())
                if (m->isVisible())
                    menu = m;
            return menu != nullptr;
        }));
        asentar();
        for (int i = 0; i < static_cast<int>(menu->entradas().size()); ++i)
            if (menu->entradas()[static_cast<std::size_t>(i)].texto == texto) {
                clic(menu, menu->rectEntrada(i).center());
                return;
            }
        ADD_FAILURE() << "el menú no tiene " << texto.toStdString();
    }

    static std::string columna(const std::string& sql)
    {
        const auto f = BaseDatosPrueba::instancia().consultar(sql);
        return f.empty() ? std::string() : f[0][0];
    }
};

TEST_F(OperacionesRecorrido, RenombraMueveGuardaOfflineEnviaALaPapeleraYEscribeUnaRuta)
{
    cambiarTamano(QSize(1280, 800));
    iniciarSesion(Recorrido::administrador());
    irAPestana(u"Archivos"_s);
    ArchivosScreen* pestana = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        for (auto* a : ventana()->findChildren<ArchivosScreen*>())
            if (Recorrido::seVe(a))
                pestana = a;
        return pestana && pestana->carpetas() && !pestana->tarjetas().isEmpty() && pestana->esAdmin();
    }));
    asentar();
    TarjetaCarpetaRaiz* contratos = nullptr;
    for (auto* t : pestana->tarjetas())
        if (t->nombre() == u"Contratos 2025"_s)
            contratos = t;
    ASSERT_TRUE(contratos);
    clic(contratos, QPoint(200, contratos->height() / 2));
    CarpetaScreen* c = carpeta();
    ASSERT_TRUE(c);
    ASSERT_EQ(c->filasArchivo().size(), 3);

    // Renombrar cambiando la extensión: la pregunta, en el diálogo de confirmar, y "Eliminar" sigue.
    clicDerecho(fila(c, u"notas.txt"_s), QPoint(120, 20));
    elegirEnMenu(u"Renombrar"_s);
    QLineEdit* campo = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        campo = nullptr;
        for (auto* l : ventana()->findChildren<QLineEdit*>(u"campoRenombrar"_s))
            if (Recorrido::seVe(l))
                campo = l;
        return campo && campo->hasFocus();
    }));
    asentar();
    // El puntero en el campo, como quien va a corregir el nombre.
    clic(campo);
    ASSERT_TRUE(esperarQue([&] { return QApplication::focusWidget() == campo; }));
    tecla(Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        tecla(Qt::Key_Backspace);
    teclear(u"md"_s);
    asentar();
    ASSERT_EQ(campo->text(), u"notas.md"_s);
    comprobarFotograma(u"renombrar"_s);
    captura(u"renombrar"_s);
    clic(llamado<QWidget>(u"guardarRenombrar"_s));
    ASSERT_TRUE(esperarQue([&] {
        return conTexto(u"La extensión del archivo ha sido modificada. ¿Deseas continuar?"_s) != nullptr;
    }));
    EXPECT_TRUE(conTexto(u"Confirmar eliminación"_s));
    asentar();
    clic(llamado<QWidget>(u"confirmarEliminar"_s));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Archivo renombrado"_s) != nullptr; }));
    ASSERT_TRUE(esperarQue([&] { return !filaDe(c, u"notas.md"_s).is_null(); }));
    EXPECT_EQ(columna("SELECT count(*) FROM storage.objects WHERE name = 'demo-contratos/notas.md'"), "1");
    EXPECT_EQ(columna("SELECT count(*) FROM storage.objects WHERE name = 'demo-contratos/notas.txt'"), "0");
    asentar();
    quieto(4s);

    // Un archivo de la subcarpeta, arrastrado a la ficha de la raíz en la ruta. Bajo el Xvfb el arrastre
    // llega como lo entrega Qt, con lo mismo que lleva el de la fila.
    clic(c->tarjetasSubcarpeta().first());
    ASSERT_TRUE(esperarQue([&] {
        return c->carpetaIdActual() == u"rc-ops"_s && !c->cargando() && c->filasArchivo().size() == 1;
    }));
    asentar();
    ASSERT_EQ(c->fichas().size(), 2);
    QAbstractButton* raiz = c->fichas().first();
    QMimeData datos;
    datos.setData(CarpetaScreen::tipoArrastre, QByteArray::fromStdString(filaDe(c, u"detalle.pdf"_s).dump()));
    QDragEnterEvent entra(raiz->rect().center(), Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(raiz, &entra);
    ASSERT_TRUE(entra.isAccepted());
    QDragMoveEvent mueve(raiz->rect().center(), Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(raiz, &mueve);
    avanzar(200ms);
    captura(u"arrastre_ficha"_s);
    // Sobre la ficha de su propia carpeta no se suelta.
    QDragEnterEvent propia(c->fichas().last()->rect().center(), Qt::MoveAction, &datos, Qt::LeftButton,
                           Qt::NoModifier);
    QCoreApplication::sendEvent(c->fichas().last(), &propia);
    EXPECT_FALSE(propia.isAccepted());
    QDropEvent suelta(QPointF(raiz->rect().center()), Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(raiz, &suelta);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Archivo movido a \"Contratos 2025\""_s) != nullptr; }));
    ASSERT_TRUE(esperarQue([&] { return Recorrido::seVe(c->vistaVacia()); }));
    EXPECT_EQ(columna("SELECT carpeta_id FROM public.archivos WHERE nombre = 'detalle.pdf' AND activo"),
              "demo-contratos");
    asentar();
    quieto(4s);
    clic(c->fichas().first());
    ASSERT_TRUE(esperarQue(
        [&] { return c->carpetaIdActual() == u"demo-contratos"_s && c->filasArchivo().size() == 4; }));
    asentar();

    // La copia offline del plano, en los documentos y en la pantalla sin conexión.
    QWidget* plano = fila(c, u"Plano planta.pdf"_s);
    clic(plano->findChild<QAbstractButton*>(u"guardarOffline"_s));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Descargado en almacenamiento interno"_s) != nullptr; }));
    const QString copia = QDir(Carpetas::documentos()).filePath(u"Plano planta.pdf"_s);
    EXPECT_TRUE(QFileInfo(copia).isFile());
    asentar();
    quieto(4s);
    clic(plano->findChild<QAbstractButton*>(u"guardarOffline"_s));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Ya está descargado"_s) != nullptr; }));
    asentar();
    quieto(4s);

    // A la papelera desde el menú de la pulsación larga, con su confirmación; soltar no abre el archivo.
    mantenerPulsado(fila(c, u"borrador.txt"_s), QPoint(120, 20));
    EXPECT_TRUE(c->tipoVisor().isEmpty()) << "soltar tras la pulsación larga abrió el archivo";
    asentar();
    captura(u"menu_pulsacion_larga"_s);
    elegirEnMenu(u"Eliminar"_s);
    ASSERT_TRUE(esperarQue(
        [&] { return conTexto(u"¿Mover el archivo \"borrador.txt\" a la papelera?"_s) != nullptr; }));
    asentar();
    clic(llamado<QWidget>(u"confirmarEliminar"_s));
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Archivo movido a la papelera"_s) != nullptr; }));
    ASSERT_TRUE(esperarQue([&] { return c->filasArchivo().size() == 3; }));
    EXPECT_EQ(
        columna("SELECT ruta_eliminada FROM public.archivos WHERE nombre = 'borrador.txt' AND NOT activo"),
        "Contratos 2025");
    asentar();
    quieto(4s);

    // La ruta escrita: propuestas, Tab, flechas e Intro abren el archivo.
    BarraRuta* barra = c->barra();
    ASSERT_TRUE(barra);
    clic(barra->reposo(), QPoint(barra->reposo()->width() - 20, barra->reposo()->height() / 2));
    ASSERT_TRUE(esperarQue([&] { return barra->editando() && barra->campo()->hasFocus(); }));
    EXPECT_EQ(barra->campo()->text(), u"Contratos 2025"_s);
    tecla(Qt::Key_Backspace);
    teclear(u"contratos 2"_s);
    ASSERT_TRUE(esperarQue([&] { return !barra->sugerencias().isEmpty(); }));
    tecla(Qt::Key_Tab);
    ASSERT_TRUE(esperarQue(
        [&] { return barra->campo()->text() == u"Contratos 2025\\"_s && barra->sugerencias().size() >= 3; }));
    teclear(u"p"_s);
    ASSERT_TRUE(esperarQue(
        [&] { return barra->sugerencias().size() >= 1 && !barra->sugerencias().first().esCarpeta; }));
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Up);
    tecla(Qt::Key_Down);
    ASSERT_TRUE(esperarQue([&] { return barra->seleccionada() == 0; }));
    avanzar(300ms);
    asentar();
    comprobarFotograma(u"barra_propuestas"_s);
    captura(u"barra_propuestas"_s);
    EXPECT_EQ(barra->sugerencias().first().ruta, u"Contratos 2025\\Plano planta.pdf"_s);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(esperarQue([&] { return c->tipoVisor() == u"pdf"_s; }));
    EXPECT_FALSE(barra->editando());
    asentar();
    captura(u"ruta_abierta"_s);

    // La pantalla sin conexión enseña la copia guardada.
    Navegador* navegador = Navegador::raizDe(c);
    ASSERT_TRUE(navegador);
    OfflineScreen::Opciones opciones;
    opciones.comprobarConexion = []() -> QCoro::Task<bool> { co_return false; };
    auto* offline = new OfflineScreen(std::move(opciones));
    navegador->empujar(offline);
    ASSERT_TRUE(esperarQue([&] {
        for (const auto& a : offline->_archivos())
            if (a.nombre == u"Plano planta.pdf"_s && a.presente)
                return true;
        return false;
    }));
    asentar();
    EXPECT_TRUE(conTexto(u"Plano planta.pdf"_s, offline));
    captura(u"sin_conexion"_s);
}

} // namespace OperacionesCarpetaRecorridoTest
