// "Gestión de actualizaciones" en manos de un administrador: abre la pantalla desde la pestaña de
// usuarios, elige un instalador firmado con su firma al lado y lo publica en beta, adjunta un manual a su
// fila del historial, lo ve en el visor encima de la página y vuelve, lo exporta, y pasa a un usuario al
// canal beta desde el panel de canales.

#include "Fotogramas.h"
#include "Recorrido.h"

#include "BaseDatosPrueba.h"

#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/AsignacionUsuarios.h"
#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/GestionActualizacionesScreen.h"
#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/HistorialVersiones.h"
#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/ManualesVersion.h"
#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/ReglasActualizaciones.h"
#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/TarjetaCanal.h"
#include "Main/Navegacion/Pestanas/Usuarios/PiezasUsuarios.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosController.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosScreen.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace PublicacionVersionesRecorridoTest {

class PublicacionVersiones : public Recorrido::Prueba
{
protected:
    void TearDown() override
    {
        ManualesVersion::fijarSelector({});
        Recorrido::Prueba::TearDown();
    }

    static std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
    {
        const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
        return f.empty() ? std::string() : f[0][0];
    }

    void escribirEn(QWidget* campo, const QString& texto)
    {
        clic(campo);
        tecla(Qt::Key_A, Qt::ControlModifier);
        teclear(texto);
    }

    // Deja `w` a la vista en la página desplazable. Lo recién dibujado (la fila que trae el historial al
    // recargarse) aún no tiene su sitio hasta que la capa se reparte, y desplazar antes lleva la página a
    // donde estaba entonces y deja la fila fuera: se vuelve a desplazar hasta que está dentro de verdad.
    void aLaVista(QScrollArea* pagina, QWidget* w)
    {
        ASSERT_TRUE(w);
        const QPointer<QWidget> vivo(w);
        ASSERT_TRUE(esperarQue([&] {
            if (!vivo)
                return false;
            pagina->ensureWidgetVisible(w, 40, 40);
            const QRect enVista(w->mapTo(pagina->viewport(), QPoint()), w->size());
            return Recorrido::seVe(w) && enVista.top() >= 0 &&
                   enVista.bottom() < pagina->viewport()->height();
        })) << "no se llega a ver "
            << w->metaObject()->className();
        asentar();
        ASSERT_TRUE(vivo) << "se rehízo mientras se asentaba";
    }
};

TEST_F(PublicacionVersiones, PublicaEnBetaAdjuntaVeExportaYCambiaUnCanal)
{
    BaseDatosPrueba::instancia().ejecutar("DELETE FROM storage.objects WHERE bucket_id = 'releases';"
                                          "TRUNCATE public.app_versiones_historial;"
                                          "DELETE FROM public.app_versiones WHERE canal = 'beta'");
    QTemporaryDir dir;
    const QString exe = dir.filePath(u"Velmora-3.1.0.exe"_s);
    {
        QFile f(exe);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho 3.1.0\n");
    }
    QProcess firmar;
    firmar.start(QStringLiteral(VELMORA_RAIZ_FUENTES "/scripts/clave-actualizaciones"),
                 {QStringLiteral(VELMORA_DIR_BUILD), u"firmar"_s, exe});
    ASSERT_TRUE(firmar.waitForFinished(10000));
    {
        QFile sig(ReglasActualizaciones::nombreFirma(exe));
        ASSERT_TRUE(sig.open(QIODevice::WriteOnly));
        sig.write(firmar.readAllStandardOutput());
    }
    const QString manual = dir.filePath(u"Novedades 3.1.html"_s);
    {
        QFile f(manual);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><h1>Novedades de la 3.1</h1><p>Más rápida.</p></body></html>");
    }
    const QString exportado = dir.filePath(u"exportado.html"_s);
    QString abrirSiguiente = exe;
    QString sugeridoAlExportar;
    ManualesVersion::fijarSelector(
        [&](QWidget*, bool guardar, const QString& sugerido) -> std::optional<QString> {
            if (!guardar)
                return abrirSiguiente;
            sugeridoAlExportar = sugerido;
            return exportado;
        });

    cambiarTamano(QSize(1280, 800));
    iniciarSesion(Recorrido::administrador());
    irAPestana(u"Usuarios y Configuración"_s);
    UsuariosScreen* usuarios = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        for (auto* u : ventana()->findChildren<UsuariosScreen*>())
            if (Recorrido::seVe(u))
                usuarios = u;
        return usuarios && !usuarios->controlador()->cargando();
    }));
    asentar();
    QAbstractButton* abrir = nullptr;
    for (auto* b : usuarios->botones())
        if (b->toolTip() == u"Gestión de actualizaciones"_s ||
            b->accessibleName() == u"Gestión de actualizaciones"_s)
            abrir = b;
    if (!abrir)
        abrir = usuarios->botones().value(3);
    clic(abrir);
    GestionActualizacionesScreen* p = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        p = llamado<GestionActualizacionesScreen>(u"gestionActualizaciones"_s);
        return p && Recorrido::seVe(p) && !p->tarjeta(u"beta"_s)->cargando() && !p->panel()->cargando() &&
               !p->historial()->cargando() && p->altoMedido();
    }));
    asentar();
    comprobarFotograma(u"publicacion"_s);
    captura(u"publicacion"_s);

    // El instalador firmado, a lo provisional; luego la versión y "Guardar".
    TarjetaCanal* beta = p->tarjeta(u"beta"_s);
    ASSERT_NO_FATAL_FAILURE(aLaVista(p->pagina(), beta->botonSubir()));
    clic(beta->botonSubir());
    ASSERT_TRUE(esperarQue([&] { return beta->conInstaladorProvisional() && !beta->subiendo(); }));
    ASSERT_NO_FATAL_FAILURE(aLaVista(p->pagina(), beta->campoVersion()));
    escribirEn(beta->campoVersion(), u"3.1.0"_s);
    escribirEn(beta->campoNotas(), u"Mejoras de prueba"_s);
    ASSERT_NO_FATAL_FAILURE(aLaVista(p->pagina(), beta->botonGuardar()));
    clic(beta->botonGuardar());
    ASSERT_TRUE(esperarQue([&] { return !beta->guardando() && !beta->conInstaladorProvisional(); }));
    EXPECT_EQ(columna("SELECT version FROM public.app_versiones WHERE canal = 'beta'"), "3.1.0");
    EXPECT_EQ(columna("SELECT count(*) FROM storage.objects WHERE bucket_id = 'releases'"), "2");

    // Su fila del historial: adjuntar el manual, verlo encima de la página y volver, exportarlo.
    HistorialVersiones* h = p->historial();
    ASSERT_TRUE(esperarQue([&] { return h->versiones().size() == 1 && h->fila(h->versiones()[0].id); }));
    const qint64 id = h->versiones()[0].id;
    abrirSiguiente = manual;
    ASSERT_NO_FATAL_FAILURE(aLaVista(p->pagina(), h->fila(id)));
    clic(h->fila(id)->findChild<QPushButton*>(u"adjuntar"_s));
    ASSERT_TRUE(esperarQue([&] {
        return h->versiones().size() == 1 &&
               h->versiones()[0].manualNombre == std::optional<QString>(u"Novedades 3.1.html"_s) &&
               h->fila(id) && h->fila(id)->findChild<QToolButton*>(u"verManual"_s);
    }));
    asentar();
    captura(u"historial"_s);
    // La vista de Chromium pinta con OpenGL; la ejecución con sanitizadores lo quita (y Qt cae al volcar la
    // ventana): allí el manual no se abre, lo demás del camino sí.
    if (qEnvironmentVariable("QT_XCB_GL_INTEGRATION") != u"none"_s) {
        ASSERT_NO_FATAL_FAILURE(aLaVista(p->pagina(), h->fila(id)));
        clic(h->fila(id)->findChild<QToolButton*>(u"verManual"_s));
        ASSERT_TRUE(esperarQue([&] { return p->visorManual() && Recorrido::seVe(p->visorManual()); }));
        ASSERT_TRUE(esperarQue([&] { return conTexto(u"Novedades 3.1.0"_s, p->visorManual()) != nullptr; }));
        // El documento cargado en la vista web.
        EXPECT_TRUE(esperarQue(
            [&] {
                auto* carga = p->visorManual()->findChild<QWidget*>(u"cargaVisorHtml"_s);
                return !carga || !carga->isVisible();
            },
            20000));
        asentar();
        captura(u"manual"_s);
        QWidget* atras = p->visorManual()->findChild<QWidget*>(u"cerrarVisor"_s);
        ASSERT_TRUE(atras);
        clic(atras);
        ASSERT_TRUE(esperarQue([&] { return !p->visorManual() && Recorrido::seVe(p->pagina()); }));
        asentar();
    }
    ASSERT_NO_FATAL_FAILURE(aLaVista(p->pagina(), h->fila(id)));
    clic(h->fila(id)->findChild<QToolButton*>(u"exportarManual"_s));
    ASSERT_TRUE(esperarQue([&] { return QFile::exists(exportado); }));
    EXPECT_EQ(sugeridoAlExportar, u"Novedades 3.1.html"_s);
    QFile e(exportado);
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    EXPECT_TRUE(e.readAll().contains("Novedades de la 3.1"));

    // El panel: el técnico de la demostración pasa a beta.
    AsignacionUsuarios* panel = p->panel();
    ASSERT_NO_FATAL_FAILURE(aLaVista(p->pagina(), panel->campoBusqueda()));
    const QString tecnico = QString::fromStdString(columna("SELECT id FROM public.usuarios WHERE email = $1",
                                                           {Recorrido::tecnico().correo.toStdString()}));
    escribirEn(panel->campoBusqueda(), u"tecnico"_s);
    ASSERT_TRUE(esperarQue([&] { return panel->chip(tecnico, u"beta"_s) != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(aLaVista(p->pagina(), panel->chip(tecnico, u"beta"_s)));
    clic(panel->chip(tecnico, u"beta"_s));
    ASSERT_TRUE(esperarQue([&] { return !panel->enCurso(tecnico) && panel->chip(tecnico, u"estable"_s); }));
    EXPECT_EQ(
        columna("SELECT canal_actualizacion FROM public.usuarios WHERE id = $1", {tecnico.toStdString()}),
        "beta");
    asentar();
    comprobarFotograma(u"panel"_s);
    captura(u"panel"_s);
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.usuarios SET canal_actualizacion = NULL WHERE id = '" + tecnico.toStdString() + "'");
}

} // namespace PublicacionVersionesRecorridoTest
