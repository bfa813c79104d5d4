// La pestaña de simuladores contra el servidor local y sin pantalla: la lista agrupada que ve un usuario (sin
// botones de administrador) y la de un administrador (con ellos), la lista vacía de cada uno, la búsqueda con
// y sin tildes, abrir un simulador, empezar de nuevo (otra página) y volver, y el diálogo de subir con sus
// errores y su subida.

#include "ApoyoBackend.h"
#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Main/Navegacion/Pestanas/Simuladores/DialogoSimulador.h"
#include "Main/Navegacion/Pestanas/Simuladores/PiezasSimuladores.h"
#include "Main/Navegacion/Pestanas/Simuladores/SimuladoresRepositorio.h"
#include "Main/Navegacion/Pestanas/Simuladores/SimuladoresScreen.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"
#include "Vivo/Bibliotecas/FuncionesHtml.h"
#include "Vivo/PaginaHtml/PaginaHtml.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace PiezasSimuladores;

namespace SimuladoresPrueba {

class SimuladoresPantalla : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BibliotecaHtmlRepositorio::olvidarCaches();
        BibliotecaHtmlRepositorio::fijarCarpetaMiniaturas(_miniaturas.path());
        admin = ApoyoBackend::clienteConSesion("adminsim@velmora.test", "Secreto-AdminSim1", "admin");
        usuario = ApoyoBackend::clienteConSesion("usuariosim@velmora.test", "Secreto-UsuarioSim1");
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.simuladores");
    }
    void TearDown() override
    {
        ventana.reset();
        QThreadPool::globalInstance()->waitForDone();
        BibliotecaHtmlRepositorio::fijarCarpetaMiniaturas({});
        BibliotecaHtmlRepositorio::olvidarCaches();
    }

    // Tres simuladores: dos de enfriadora (uno con tilde) y uno sin equipo. Sus archivos se quitan del cubo
    // para que la página abierta se quede en su aviso (sin pantalla no hay vista web).
    void sembrar()
    {
        SimuladoresRepositorio repo(admin.get());
        for (const auto& [nombre, equipo, descripcion] :
             {std::tuple{u"Válvula de expansión"_s, u"Enfriadora"_s, u"Sobrecalentamiento"_s},
              std::tuple{u"Compresor scroll"_s, u" Enfriadora"_s, u"Presión de descarga"_s},
              std::tuple{u"Ventilador EC"_s, u"  "_s, QString()}}) {
            auto r = esperar(
                repo.subir(QByteArray("<p>sim</p>"), descripcion, equipo.trimmed(), std::nullopt, nombre));
            ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
        }
        BaseDatosPrueba::instancia().ejecutar(
            "DELETE FROM storage.objects WHERE name LIKE 'simuladores/%.html'");
        BibliotecaHtmlRepositorio::olvidarCaches();
    }

    SimuladoresScreen* montar(bool esAdmin, ClienteBackend* cliente, QSize tamano = QSize(1100, 760))
    {
        ventana = std::make_unique<Navegador>();
        ventana->resize(tamano);
        auto* repo = new SimuladoresRepositorio(cliente);
        auto* pantalla = new SimuladoresScreen(esAdmin, repo);
        ventana->empujar(pantalla, Transicion::ninguna());
        ventana->show();
        EXPECT_TRUE(
            esperarQue([&] { return pantalla->lista().has_value() || pantalla->error().has_value(); }));
        // Las tarjetas se muestran en la vuelta siguiente del bucle de eventos.
        esperarQue(
            [&] {
                for (auto* t : pantalla->findChildren<TarjetaSimulador*>())
                    if (!t->isVisibleTo(pantalla))
                        return false;
                return true;
            },
            2000);
        return pantalla;
    }

    static QList<TarjetaSimulador*> tarjetas(QWidget* p)
    {
        QList<TarjetaSimulador*> r;
        for (auto* t : p->findChildren<TarjetaSimulador*>())
            if (t->isVisibleTo(p))
                r.append(t);
        return r;
    }
    static QStringList secciones(QWidget* p)
    {
        QStringList r;
        for (auto* l : p->findChildren<QLabel*>(u"seccion"_s))
            r << l->text();
        return r;
    }

    QTemporaryDir _miniaturas;
    std::unique_ptr<ClienteBackend> admin;
    std::unique_ptr<ClienteBackend> usuario;
    std::unique_ptr<Navegador> ventana;
};

TEST_F(SimuladoresPantalla, UnUsuarioVeLosGruposSinBotonesYElAdministradorConEllos)
{
    sembrar();
    for (const bool esAdmin : {false, true}) {
        SCOPED_TRACE(esAdmin ? "administrador" : "usuario");
        auto* p = montar(esAdmin, esAdmin ? admin.get() : usuario.get());
        ASSERT_TRUE(p->lista());
        EXPECT_EQ(secciones(p), (QStringList{u"OTROS · 1"_s, u"ENFRIADORA · 2"_s}));
        const auto t = tarjetas(p);
        ASSERT_EQ(t.size(), 3);
        // Dentro del grupo, por nombre (el orden de la lista).
        EXPECT_EQ(t[1]->simulador().nombre, u"Compresor scroll"_s);
        EXPECT_EQ(t[2]->simulador().nombre, u"Válvula de expansión"_s);
        QWidget* subir = p->findChild<QWidget*>(u"subirSimulador"_s);
        EXPECT_EQ(subir != nullptr && subir->isVisibleTo(p), esAdmin);
        for (auto* tarjeta : t)
            EXPECT_EQ(tarjeta->botonMas() != nullptr, esAdmin);
    }
}

// Cada tarjeta entera dentro de su rejilla (la rejilla con el alto de sus filas en su ancho), en los anchos
// de ventana de una pantalla grande, uno mediano y el compacto.
TEST_F(SimuladoresPantalla, LasTarjetasCabenEnteras)
{
    sembrar();
    for (const int ancho : {1600, 1100, 640}) {
        SCOPED_TRACE(ancho);
        auto* p = montar(true, admin.get(), QSize(ancho, 900));
        const auto t = tarjetas(p);
        ASSERT_EQ(t.size(), 3);
        // El buscador toma sus 420 de ancho, a la izquierda (tomaba el ancho mínimo de un campo de texto).
        auto* buscar = p->findChild<QWidget*>(u"buscarSimulador"_s);
        ASSERT_TRUE(buscar);
        EXPECT_EQ(buscar->width(), 420);
        EXPECT_EQ(buscar->x(), t.first()->parentWidget()->mapTo(buscar->parentWidget(), QPoint(0, 0)).x());
        // La rejilla toma su alto en su ancho en las pasadas de la disposición que siguen a mostrarse (en una
        // máquina cargada, alguna después de que las tarjetas se vean): lo que se mira es el resultado.
        esperarQue(
            [&] {
                for (auto* tarjeta : t) {
                    QWidget* rejilla = tarjeta->parentWidget();
                    if (!rejilla->rect().contains(tarjeta->geometry()) ||
                        rejilla->height() < rejilla->heightForWidth(rejilla->width()))
                        return false;
                }
                return true;
            },
            2000);
        for (auto* tarjeta : t) {
            QWidget* rejilla = tarjeta->parentWidget();
            EXPECT_TRUE(rejilla->rect().contains(tarjeta->geometry()))
                << "tarjeta " << tarjeta->geometry().bottom() << ", rejilla " << rejilla->height();
            EXPECT_GE(rejilla->height(), rejilla->heightForWidth(rejilla->width()));
        }
    }
}

TEST_F(SimuladoresPantalla, LaListaVaciaInvitaASubirSoloAlAdministrador)
{
    for (const bool esAdmin : {false, true}) {
        SCOPED_TRACE(esAdmin ? "administrador" : "usuario");
        auto* p = montar(esAdmin, esAdmin ? admin.get() : usuario.get());
        auto* mensaje = p->findChild<MensajeSimuladores*>();
        ASSERT_TRUE(mensaje);
        EXPECT_EQ(mensaje->titulo(), u"Aún no hay simuladores"_s);
        EXPECT_EQ(p->findChild<QWidget*>(u"subirPrimero"_s) != nullptr, esAdmin);
        auto* texto = mensaje->findChild<QLabel*>(u"texto"_s);
        ASSERT_TRUE(texto);
        EXPECT_EQ(texto->text(), esAdmin
                                     ? u"Sube el HTML de un simulador y aparecerá aquí para todos los que "
                                       u"tengan esta pestaña."_s
                                     : u"Cuando se publique el primero, aparecerá aquí."_s);
        // Todas sus líneas, sin cortar la de arriba ni la de abajo.
        EXPECT_GE(texto->height(), texto->heightForWidth(texto->width()));
    }
}

TEST_F(SimuladoresPantalla, LaBusquedaConOSinTildesEncuentraLoMismo)
{
    sembrar();
    auto* p = montar(false, usuario.get());
    QLineEdit* buscar = p->buscador();
    ASSERT_TRUE(buscar && buscar->isVisibleTo(p));
    const struct
    {
        const char16_t* texto;
        QStringList nombres;
    } casos[] = {
        {u"valvula", {u"Válvula de expansión"_s}},
        {u"VÁLVULA", {u"Válvula de expansión"_s}},
        {u"presion", {u"Compresor scroll"_s}},
        {u"enfriadora", {u"Compresor scroll"_s, u"Válvula de expansión"_s}},
        {u"", {u"Ventilador EC"_s, u"Compresor scroll"_s, u"Válvula de expansión"_s}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.texto).toStdString());
        buscar->clear();
        buscar->setFocus();
        QTest::keyClicks(buscar, QString::fromUtf16(c.texto));
        const auto nombres = [&] {
            QStringList n;
            for (auto* t : tarjetas(p))
                n << t->simulador().nombre;
            return n;
        };
        // Las tarjetas nuevas se muestran en la vuelta siguiente del bucle de eventos.
        esperarQue([&] { return nombres() == c.nombres; }, 2000);
        EXPECT_EQ(nombres(), c.nombres);
        EXPECT_EQ(p->findChild<QLabel*>(u"ningunoCoincide"_s), nullptr);
    }
    buscar->clear();
    QTest::keyClicks(buscar, u"xyz"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tarjetas(p).isEmpty());
    auto* nada = p->findChild<QLabel*>(u"ningunoCoincide"_s);
    ASSERT_TRUE(nada);
    EXPECT_EQ(nada->text(), u"Ningún simulador coincide"_s);
}

TEST_F(SimuladoresPantalla, AbrirEmpezarDeNuevoYVolver)
{
    sembrar();
    auto* p = montar(false, usuario.get());
    const auto t = tarjetas(p);
    ASSERT_EQ(t.size(), 3);
    const Simulador elegido = t[2]->simulador();
    QTest::mouseClick(t[2], Qt::LeftButton, {}, t[2]->rect().center());
    ASSERT_TRUE(p->abierto());
    EXPECT_EQ(p->abierto()->id, elegido.id);
    QPointer<PaginaHtml> primera = p->pagina();
    ASSERT_TRUE(primera);
    EXPECT_EQ(primera->objectName(), elegido.ruta + u"#0"_s);
    EXPECT_EQ(primera->entradas().ruta, elegido.ruta);
    EXPECT_TRUE(primera->entradas().interactivo);
    EXPECT_FALSE(primera->entradas().datos);
    EXPECT_FALSE(primera->entradas().alEscribir);
    auto* subtitulo = p->findChild<QLabel*>(u"subtituloVisor"_s);
    ASSERT_TRUE(subtitulo);
    EXPECT_EQ(subtitulo->text(), u"Enfriadora · versión 1"_s);
    // El archivo no está: la página enseña su aviso.
    ASSERT_TRUE(esperarQue([&] { return primera && primera->error().has_value(); }, 15000));
    // Empezar de nuevo: otra página, desde el principio.
    auto* reinicio = p->findChild<BotonTexto*>(u"empezarDeNuevo"_s);
    ASSERT_TRUE(reinicio);
    EXPECT_EQ(reinicio->texto(), u"Empezar de nuevo"_s);
    QTest::mouseClick(reinicio, Qt::LeftButton, {}, reinicio->rect().center());
    EXPECT_EQ(p->reinicios(), 1);
    EXPECT_TRUE(primera.isNull());
    ASSERT_TRUE(p->pagina());
    EXPECT_EQ(p->pagina()->objectName(), elegido.ruta + u"#1"_s);
    EXPECT_FALSE(p->pagina()->error());
    // Volver a la lista.
    auto* volver = p->findChild<BotonIcono*>(u"volver"_s);
    ASSERT_TRUE(volver);
    EXPECT_EQ(volver->toolTip(), u"Volver a los simuladores"_s);
    QTest::mouseClick(volver, Qt::LeftButton, {}, volver->rect().center());
    EXPECT_FALSE(p->abierto());
    EXPECT_EQ(tarjetas(p).size(), 3);
    // Abrir otra vez empieza la cuenta de nuevo.
    p->abrir(elegido);
    EXPECT_EQ(p->reinicios(), 0);
    EXPECT_EQ(p->pagina()->objectName(), elegido.ruta + u"#0"_s);
}

TEST_F(SimuladoresPantalla, LaVentanaEstrechaUsaLaDisposicionCompacta)
{
    const struct
    {
        int ancho;
        bool compacta;
    } casos[] = {{700, false}, {699, true}};
    for (const auto& c : casos) {
        auto* p = montar(true, admin.get(), QSize(c.ancho, 700));
        EXPECT_EQ(p->compacta(), c.compacta) << c.ancho;
        EXPECT_EQ(p->barra()->compacta(), c.compacta) << c.ancho;
    }
}

TEST_F(SimuladoresPantalla, ElDialogoDeSubirPideNombreYArchivoYSube)
{
    QTemporaryDir carpeta;
    const QString fichero = carpeta.filePath(u"Bomba de calor.HTML"_s);
    {
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><h1>Bomba</h1></body></html>");
    }
    std::optional<QString> eleccion;
    fijarSelectorArchivoHtml([&](QWidget*) { return eleccion; });
    struct Quitar
    {
        ~Quitar() { fijarSelectorArchivoHtml({}); }
    } quitar;
    auto* p = montar(true, admin.get());
    ContextoDialogoEditor ninguno;
    int fotos = 0;
    auto* d = new DialogoSimulador(ninguno, p->repositorio(), std::nullopt, {u"Enfriadora"_s, u"UTA"_s},
                                   [&](QString) -> QCoro::Task<std::optional<QByteArray>> {
                                       ++fotos;
                                       co_return std::nullopt;
                                   });
    d->setParent(p);
    d->show();
    QCoro::waitFor(d->guardar());
    EXPECT_EQ(d->error(), u"Ponle un nombre."_s);
    d->nombre()->setText(u"  "_s);
    QCoro::waitFor(d->guardar());
    EXPECT_EQ(d->error(), u"Ponle un nombre."_s);
    d->nombre()->setText(u"Mi bomba"_s);
    QCoro::waitFor(d->guardar());
    EXPECT_EQ(d->error(), u"Elige el archivo HTML del simulador."_s);
    // Un archivo que no es HTML, luego el bueno: el nombre escrito se queda.
    eleccion = carpeta.filePath(u"notas.txt"_s);
    QFile(*eleccion).open(QIODevice::WriteOnly);
    QCoro::waitFor(d->elegir());
    EXPECT_EQ(d->error(), u"No se pudo usar el archivo: No es un HTML: .txt"_s);
    eleccion = fichero;
    QCoro::waitFor(d->elegir());
    EXPECT_EQ(d->error(), QString());
    ASSERT_TRUE(d->archivo());
    EXPECT_EQ(d->archivo()->nombre, u"Bomba de calor"_s);
    EXPECT_EQ(d->nombre()->text(), u"Mi bomba"_s);
    // Las sugerencias siguen lo escrito.
    EXPECT_EQ(d->chips(), (QStringList{u"Enfriadora"_s, u"UTA"_s}));
    d->equipo()->setText(u"ut"_s);
    EXPECT_EQ(d->chips(), QStringList{u"UTA"_s});
    d->pulsarChip(u"UTA"_s);
    EXPECT_EQ(d->equipo()->text(), u"UTA"_s);
    EXPECT_TRUE(d->chips().isEmpty());
    QCoro::waitFor(d->guardar());
    EXPECT_EQ(fotos, 1);
    EXPECT_EQ(d->error(), QString());
    SimuladoresRepositorio suyos(usuario.get());
    auto lista = esperar(suyos.listar());
    ASSERT_TRUE(lista.ok());
    ASSERT_EQ(lista->size(), 1);
    EXPECT_EQ(lista->at(0).nombre, u"Mi bomba"_s);
    EXPECT_EQ(lista->at(0).equipo, u"UTA"_s);
    EXPECT_EQ(lista->at(0).miniatura, std::nullopt);
    EXPECT_EQ(esperar(suyos.html()->bytes(lista->at(0).ruta)).valorO(QByteArray()),
              QByteArray("<html><body><h1>Bomba</h1></body></html>"));
}

} // namespace SimuladoresPrueba
