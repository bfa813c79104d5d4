// La pantalla de publicación sin pantalla, contra el servidor local: las disposiciones por ancho con el
// alto medido de las tarjetas, las comprobaciones de versión y de correo de una tarjeta, el instalador
// firmado subido y publicado desde ella, el manual pendiente que se guarda con la versión, el historial
// con su filtro y los menús de sus filas, el panel de canales con su búsqueda y su cambio de canal, la
// barra compacta que sigue al ancho, los fundidos de la línea del manual y de los chips del historial, el
// instalador provisional que la tarjeta borra del cubo si no lo publica, y la letra del proyecto en todos
// sus textos.

#include "ApoyoBackend.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Marco/BrandAppBar.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/AsignacionUsuarios.h"
#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/GestionActualizacionesScreen.h"
#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/HistorialVersiones.h"
#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/ManualesVersion.h"
#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/ReglasActualizaciones.h"
#include "Main/Navegacion/Pestanas/Usuarios/Actualizaciones/TarjetaCanal.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ApoyoBackend::esperar;

namespace GestionActualizacionesPrueba {

std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return f.empty() || f[0].empty() ? std::string() : f[0][0];
}

QStringList mensajesCortos(QWidget* raiz)
{
    QStringList r;
    for (QWidget* w : raiz->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text().size() > 2)
                r << l->text();
    return r;
}

bool hayMensaje(QWidget* raiz, const QString& texto)
{
    return esperarQue([&] { return mensajesCortos(raiz).contains(texto); });
}

void pulsar(QWidget* w)
{
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, QRect(QPoint(), w->size()).center());
}

class PantallaActualizaciones : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar("DELETE FROM storage.objects WHERE bucket_id = 'releases';"
                    "TRUNCATE public.app_versiones, public.app_versiones_historial;"
                    "DELETE FROM auth.users WHERE email LIKE '%@pantallaversiones.test'");
        admin = ApoyoBackend::clienteConSesion("admin@pantallaversiones.test", "Secreto-PantallaV1", "admin");
        ApoyoBackend::clienteConSesion("mariana@pantallaversiones.test", "Secreto-PantallaV2");
        ApoyoBackend::clienteConSesion("r.diaz@pantallaversiones.test", "Secreto-PantallaV3");
        bd.ejecutar("UPDATE public.usuarios SET nombre = 'Ana' WHERE email = 'admin@pantallaversiones.test';"
                    "UPDATE public.usuarios SET nombre = 'Zoe', canal_actualizacion = NULL WHERE email = "
                    "'mariana@pantallaversiones.test';"
                    "UPDATE public.usuarios SET nombre = 'Ángel', canal_actualizacion = 'beta' WHERE email = "
                    "'r.diaz@pantallaversiones.test'");
    }
    void TearDown() override
    {
        ventana.reset();
        ManualesVersion::fijarSelector({});
    }

    GestionActualizacionesScreen* montar(int ancho)
    {
        ventana = std::make_unique<Navegador>();
        ventana->resize(ancho, 900);
        pantalla = new GestionActualizacionesScreen(admin.get(), [] {});
        ventana->empujar(pantalla, Transicion::ninguna());
        ventana->show();
        EXPECT_TRUE(esperarQue([&] {
            return !pantalla->tarjeta(u"estable"_s)->cargando() &&
                   !pantalla->tarjeta(u"beta"_s)->cargando() && !pantalla->panel()->cargando() &&
                   !pantalla->historial()->cargando();
        }));
        return pantalla;
    }

    QString firmado(const QByteArray& version)
    {
        const QString ruta = dir.filePath(QString::fromLatin1(version) + u".exe"_s);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho " + version + "\n");
        f.close();
        QProcess p;
        p.start(QStringLiteral(VELMORA_RAIZ_FUENTES "/scripts/clave-actualizaciones"),
                {QStringLiteral(VELMORA_DIR_BUILD), u"firmar"_s, ruta});
        p.waitForFinished(10000);
        QFile firma(ReglasActualizaciones::nombreFirma(ruta));
        EXPECT_TRUE(firma.open(QIODevice::WriteOnly));
        firma.write(p.readAllStandardOutput());
        return ruta;
    }
    QString manual(const QString& nombre, const QByteArray& contenido)
    {
        const QString ruta = dir.filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta;
    }

    QTemporaryDir dir;
    std::unique_ptr<ClienteBackend> admin;
    std::unique_ptr<Navegador> ventana;
    GestionActualizacionesScreen* pantalla = nullptr;
};

// Toda la pantalla (tarjetas, panel de canales, historial con una fila) escribe con la letra del proyecto,
// también lo que toma su tamaño de una regla de estilo y los campos.
TEST_F(PantallaActualizaciones, TodoConLaLetraDelProyecto)
{
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.app_versiones_historial (canal, version, url, release_notes, admin_release_notes)"
        " VALUES ('estable', '2.4.0', 'https://x.test/v.exe', 'Notas', 'Admin')");
    GestionActualizacionesScreen* p = montar(1400);
    ASSERT_TRUE(esperarQue([&] { return p->findChildren<QLabel*>().size() > 20; }));
    const QStringList otras = UtilWidgets::conOtraLetra(p, Tokens::fuente(13));
    EXPECT_TRUE(otras.isEmpty()) << otras.join(u"\n"_s).toStdString();
}

// La barra sigue al ancho de la ventana: compacta por debajo de 600 y normal desde ahí, también al volver.
TEST_F(PantallaActualizaciones, LaBarraCompactaSigueAlAncho)
{
    montar(1000);
    EXPECT_FALSE(pantalla->barra()->compacta());
    for (const auto& caso :
         {std::pair{599, true}, std::pair{600, false}, std::pair{420, true}, std::pair{1000, false}}) {
        const int ancho = caso.first;
        SCOPED_TRACE(ancho);
        ventana->resize(ancho, 900);
        ASSERT_TRUE(esperarQue([&] { return pantalla->width() == ancho; }));
        EXPECT_EQ(pantalla->barra()->compacta(), caso.second);
    }
}

// Alrededor de cada límite de ancho: las tarjetas lado a lado o apiladas, el panel a su derecha (400 o
// 360 de ancho, con el alto medido de las tarjetas) o debajo con 520 de alto.
TEST_F(PantallaActualizaciones, DisposicionesPorAnchoConElAltoMedido)
{
    struct Caso
    {
        int a;
        bool ladoALado;
        bool panelALaDerecha;
        int anchoPanel;
    };
    const std::vector<Caso> casos{{1400, true, true, 400},  {1320, true, true, 400}, {1319, false, true, 360},
                                  {1000, false, true, 360}, {900, false, true, 360}, {899, false, false, 0},
                                  {800, false, false, 0}};
    montar(1400);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.a);
        ventana->resize(c.a + 32, 900);
        QApplication::processEvents();
        TarjetaCanal* estable = pantalla->tarjeta(u"estable"_s);
        TarjetaCanal* beta = pantalla->tarjeta(u"beta"_s);
        AsignacionUsuarios* panel = pantalla->panel();
        ASSERT_TRUE(esperarQue([&] {
            QApplication::processEvents();
            if (!c.panelALaDerecha)
                return panel->height() == GestionActualizacionesScreen::altoPanelEstrecho;
            return pantalla->altoMedido() && panel->height() == *pantalla->altoMedido() &&
                   *pantalla->altoMedido() == pantalla->bloqueTarjetas()->height();
        }));
        const QPoint pe = estable->mapTo(pantalla, QPoint());
        const QPoint pb = beta->mapTo(pantalla, QPoint());
        const QPoint pp = panel->mapTo(pantalla, QPoint());
        EXPECT_EQ(pe.y() == pb.y(), c.ladoALado);
        EXPECT_EQ(pe.x() == pb.x(), !c.ladoALado);
        if (c.panelALaDerecha) {
            EXPECT_EQ(panel->width(), c.anchoPanel);
            EXPECT_GT(pp.x(), std::max(pe.x(), pb.x()));
            EXPECT_EQ(pp.y(), pe.y());
            const int altoCartas =
                c.ladoALado ? std::max(estable->height(), beta->height()) : pb.y() + beta->height() - pe.y();
            EXPECT_EQ(*pantalla->altoMedido(), altoCartas);
        } else {
            EXPECT_GT(pp.y(), pb.y());
            EXPECT_GT(pb.y(), pe.y());
        }
    }
}

// Las comprobaciones de la tarjeta paran antes de escribir nada, con su mensaje.
TEST_F(PantallaActualizaciones, ComprobacionesDeLaTarjeta)
{
    montar(1400);
    TarjetaCanal* beta = pantalla->tarjeta(u"beta"_s);
    struct Caso
    {
        QString version;
        QString email;
        bool guardar;
        QString mensaje;
    };
    const QString mensajeVersion = u"La versión debe ser solo números y puntos (ej. 2.3.0): un sufijo como "
                                   "\"-beta\" rompe la comparación al comprobar actualizaciones."_s;
    const std::vector<Caso> casos{
        {u"2.3.0-beta"_s, {}, true, mensajeVersion},
        {u"2.3 .0"_s, {}, true, mensajeVersion},
        {u" 2.3.0 "_s, {}, true, u"Sube antes el instalador de este canal."_s},
        {u"7"_s, u"ana@frio"_s, false, u"Escribe un correo electrónico válido."_s},
        {u"7"_s, u"ana@frio.es"_s, false, u"Publica antes un instalador en este canal."_s},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        beta->campoVersion()->setText(c.version);
        beta->campoEmail()->setText(c.email);
        pulsar(c.guardar ? beta->botonGuardar() : beta->botonEnviar());
        EXPECT_TRUE(hayMensaje(ventana.get(), c.mensaje));
    }
    EXPECT_EQ(columna("SELECT count(*) FROM public.app_versiones"), "0");
}

// Un instalador sin firma se rechaza sin subir nada; uno firmado sube como provisional, "Guardar" lo
// publica con el manual pendiente, que pasa al historial y queda como el guardado de esa versión.
TEST_F(PantallaActualizaciones, PublicarDesdeLaTarjetaConSuManual)
{
    montar(1400);
    TarjetaCanal* beta = pantalla->tarjeta(u"beta"_s);
    const QString sinFirma = firmado("2.4.0");
    QFile::rename(ReglasActualizaciones::nombreFirma(sinFirma), sinFirma + u".otra"_s);
    esperar(beta->subirInstalador(sinFirma));
    EXPECT_TRUE(esperarQue([&] {
        for (const QString& m : mensajesCortos(ventana.get()))
            if (m.startsWith(u"No se pudo subir el instalador: El instalador no está firmado"_s))
                return true;
        return false;
    }));
    EXPECT_FALSE(beta->conInstaladorProvisional());
    EXPECT_EQ(columna("SELECT count(*) FROM storage.objects WHERE bucket_id = 'releases'"), "0");

    esperar(beta->subirInstalador(firmado("2.4.1")));
    ASSERT_TRUE(beta->conInstaladorProvisional());
    EXPECT_TRUE(beta->textoInstalador()->toolTip().contains(u"se publica al pulsar Guardar"_s));
    EXPECT_EQ(columna("SELECT count(*) FROM public.app_versiones"), "0");

    const QString m =
        manual(u"novedades.HTM"_s, "<meta name=\"claude:x\" content=\"y\">\n<BODY>Nuevo</BODY>");
    ManualesVersion::fijarSelector([m](QWidget*, bool, const QString&) { return std::optional<QString>(m); });
    beta->elegirManual();
    ASSERT_TRUE(beta->manualPendiente());
    EXPECT_EQ(beta->estadoManual()->text(), u"novedades.HTM · se guarda al pulsar Guardar"_s);
    beta->campoVersion()->setText(u"2.4.1"_s);
    beta->campoNotas()->setPlainText(u"  • Mejoras  "_s);
    esperar(beta->guardar());
    EXPECT_TRUE(hayMensaje(ventana.get(), u"Canal Beta publicado"_s));
    EXPECT_EQ(
        columna("SELECT version || '|' || release_notes FROM public.app_versiones WHERE canal = 'beta'"),
        "2.4.1|• Mejoras");
    EXPECT_EQ(columna("SELECT manual_html || '|' || manual_nombre FROM public.app_versiones_historial"),
              "<BODY>Nuevo</BODY>|novedades.HTM");
    EXPECT_FALSE(beta->manualPendiente());
    EXPECT_EQ(beta->manualGuardado(), std::optional<QString>(u"novedades.HTM"_s));
    EXPECT_FALSE(beta->conInstaladorProvisional());

    // Cambiar la versión esconde el nombre hasta que la búsqueda de la nueva contesta.
    beta->campoVersion()->setText(u"2.4.2"_s);
    QTest::keyClick(beta->campoVersion(), Qt::Key_Backspace);
    QTest::keyClicks(beta->campoVersion(), u"1"_s);
    EXPECT_TRUE(
        esperarQue([&] { return beta->manualGuardado() == std::optional<QString>(u"novedades.HTM"_s); }));
    // Un fichero que no parece HTML no cambia nada.
    const QString texto = manual(u"notas.html"_s, "solo texto");
    ManualesVersion::fijarSelector(
        [texto](QWidget*, bool, const QString&) { return std::optional<QString>(texto); });
    beta->elegirManual();
    EXPECT_FALSE(beta->manualPendiente());
    EXPECT_TRUE(hayMensaje(ventana.get(), u"El archivo no parece un documento HTML."_s));

    // El historial se recargó solo: una fila con su manual.
    EXPECT_TRUE(esperarQue([&] { return pantalla->historial()->versiones().size() == 1; }));
}

// Cuentas del filtro del historial y las entradas del menú de una fila con y sin manual.
TEST_F(PantallaActualizaciones, FiltroDelHistorialYMenusDeSusFilas)
{
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.app_versiones_historial (canal, version, manual_html, manual_nombre) VALUES "
        "('beta', '2.5.0', '<html>b</html>', 'b.html'), ('estable', '2.4.0', NULL, NULL), "
        "('estable', '2.3.0', NULL, NULL)");
    montar(1400);
    HistorialVersiones* h = pantalla->historial();
    ASSERT_TRUE(esperarQue([&] { return h->versiones().size() == 3; }));
    const std::vector<std::pair<QString, QString>> casos{
        {u"Todas"_s, u"3"_s}, {u"Beta"_s, u"1"_s}, {u"Estable"_s, u"2"_s}};
    for (const auto& [chip, cuenta] : casos) {
        pulsar(h->chip(chip));
        EXPECT_EQ(h->cuenta()->text(), cuenta) << chip.toStdString();
    }
    BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.app_versiones_historial WHERE canal = 'beta'");
    HistorialVersionesRepositorio::cambios().subir();
    ASSERT_TRUE(esperarQue([&] { return h->versiones().size() == 2; }));
    pulsar(h->chip(u"Beta"_s));
    EXPECT_EQ(h->cuenta()->text(), u"0"_s);
    EXPECT_TRUE(esperarQue([&] {
        for (QLabel* l : h->findChildren<QLabel*>())
            if (l->text() == u"Todavía no hay versiones en el historial."_s && l->isVisible())
                return true;
        return false;
    }));

    VersionPublicada con;
    con.manualNombre = u"b.html"_s;
    EXPECT_EQ(HistorialVersiones::entradasMenu(con),
              (QStringList{u"Ver las notas enteras"_s, u"Cambiar el manual"_s, u"Quitar el manual"_s,
                           QString(), u"Borrar del historial"_s}));
    EXPECT_EQ(HistorialVersiones::entradasMenu(VersionPublicada{}),
              (QStringList{u"Ver las notas enteras"_s, u"Adjuntar manual"_s, QString(),
                           u"Borrar del historial"_s}));
}

// La línea del estado del manual funde su texto anterior con el nuevo en 200 ms, y un chip del filtro del
// historial pasa de gris a rojo (y el que deja de estar elegido, al revés) en 180 ms; con «Reducir
// movimiento», todo al momento.
TEST_F(PantallaActualizaciones, FundidosDeLaLineaDelManualYDeLosChips)
{
    RelojFalso reloj;
    for (const bool reducir : {false, true}) {
        SCOPED_TRACE(reducir ? "reducir movimiento" : "con movimiento");
        Movimiento::instancia().forzar(reducir ? std::optional<bool>(true) : std::nullopt);
        montar(1400);
        TarjetaCanal* beta = pantalla->tarjeta(u"beta"_s);
        ASSERT_TRUE(beta);
        UtilWidgets::procesar();
        EXPECT_FALSE(FundidoCruzado::de(beta->estadoManual())) << "sin cambio no hay fundido";
        const QString m = manual(u"guia.html"_s, "<html><body>Guía</body></html>");
        ManualesVersion::fijarSelector(
            [m](QWidget*, bool, const QString&) { return std::optional<QString>(m); });
        beta->elegirManual();
        ASSERT_TRUE(beta->manualPendiente());
        FundidoCruzado* fundido = FundidoCruzado::de(beta->estadoManual());
        if (reducir) {
            EXPECT_FALSE(fundido);
        } else {
            ASSERT_TRUE(fundido);
            reloj.avanzar(std::chrono::milliseconds(100));
            EXPECT_GT(fundido->progreso(), 0.2);
            EXPECT_LT(fundido->progreso(), 0.9);
            reloj.avanzar(std::chrono::milliseconds(110));
            UtilWidgets::procesar();
            EXPECT_FALSE(FundidoCruzado::de(beta->estadoManual())) << "el fundido dura más de 200 ms";
        }

        HistorialVersiones* h = pantalla->historial();
        QPushButton* todas = h->chip(u"Todas"_s);
        QPushButton* chipBeta = h->chip(u"Beta"_s);
        // El fondo de un chip, arriba en el centro (fuera de su texto).
        const auto fondo = [](QWidget* chip) {
            return chip->grab().toImage().pixelColor(chip->width() / 2, 2).rgb();
        };
        const auto cerca = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
                   std::abs(qBlue(a) - qBlue(b)) <= 3;
        };
        const QRgb gris = QColor::fromRgba(Tokens::fondoCampo).rgb();
        const QRgb rojo = QColor::fromRgba(Tokens::rojoMarca).rgb();
        EXPECT_TRUE(cerca(fondo(todas), rojo));
        EXPECT_TRUE(cerca(fondo(chipBeta), gris));
        pulsar(chipBeta);
        if (!reducir) {
            reloj.avanzar(std::chrono::milliseconds(90));
            EXPECT_FALSE(cerca(fondo(chipBeta), gris));
            EXPECT_FALSE(cerca(fondo(chipBeta), rojo));
            EXPECT_FALSE(cerca(fondo(todas), rojo));
            // El primer paso de la animación va con el fotograma siguiente a la pulsación.
            reloj.avanzar(std::chrono::milliseconds(130));
        }
        EXPECT_TRUE(cerca(fondo(chipBeta), rojo)) << std::hex << fondo(chipBeta);
        EXPECT_TRUE(cerca(fondo(todas), gris)) << std::hex << fondo(todas);
        ventana.reset();
    }
    Movimiento::instancia().forzar(std::nullopt);
}

// El instalador subido como provisional y nunca publicado no se queda en el cubo: otro elegido en su lugar
// lo borra, y la tarjeta que se va (la pantalla cerrada sin guardar) borra el suyo.
TEST_F(PantallaActualizaciones, LoProvisionalSinPublicarSeBorraDelCubo)
{
    const auto provisionales = [] {
        return columna("SELECT coalesce(string_agg(name, '|' ORDER BY name), '') FROM storage.objects "
                       "WHERE bucket_id = 'releases' AND name LIKE 'subidas/%'");
    };
    montar(1400);
    TarjetaCanal* beta = pantalla->tarjeta(u"beta"_s);
    esperar(beta->subirInstalador(firmado("2.4.1")));
    ASSERT_TRUE(beta->conInstaladorProvisional());
    const std::string primero = provisionales();
    ASSERT_EQ(std::count(primero.begin(), primero.end(), '|'), 1) << primero;

    esperar(beta->subirInstalador(firmado("2.4.2")));
    ASSERT_TRUE(beta->conInstaladorProvisional());
    EXPECT_TRUE(esperarQue([&] {
        const std::string ahora = provisionales();
        return std::count(ahora.begin(), ahora.end(), '|') == 1 && ahora != primero;
    })) << provisionales();

    ventana.reset();
    EXPECT_TRUE(esperarQue([&] { return provisionales().empty(); })) << provisionales();
    EXPECT_EQ(columna("SELECT count(*) FROM public.app_versiones"), "0");
}

// El panel: de la Z a la A, el que no tiene canal como estable, la búsqueda sin quitar acentos y el cambio
// de canal con su indicador mientras dura.
TEST_F(PantallaActualizaciones, PanelDeCanalesConSuBusqueda)
{
    montar(1400);
    AsignacionUsuarios* panel = pantalla->panel();
    auto nombres = [&] {
        QStringList r;
        for (const auto& u : panel->filtrados())
            if (u.email.endsWith(u"@pantallaversiones.test"_s))
                r << u.nombre;
        return r;
    };
    // El orden es el del servidor (de la Z a la A con su intercalación).
    QStringList porServidor;
    for (const auto& f :
         BaseDatosPrueba::instancia().consultar("SELECT nombre FROM public.usuarios WHERE email LIKE "
                                                "'%@pantallaversiones.test' ORDER BY nombre DESC"))
        porServidor << QString::fromStdString(f[0]);
    EXPECT_EQ(nombres(), porServidor);
    QTest::keyClicks(panel->campoBusqueda(), u"ana"_s);
    porServidor.removeAll(u"Ángel"_s);
    EXPECT_EQ(nombres(), porServidor);
    panel->campoBusqueda()->setText(u"ángel"_s);
    EXPECT_EQ(nombres(), (QStringList{u"Ángel"_s}));
    panel->campoBusqueda()->setText(u"angel"_s);
    EXPECT_EQ(nombres(), QStringList{});
    panel->campoBusqueda()->clear();

    const QString zoe = QString::fromStdString(
        columna("SELECT id FROM public.usuarios WHERE email = 'mariana@pantallaversiones.test'"));
    const int enBeta = panel->enBeta();
    pulsar(panel->chip(zoe, u"estable"_s));
    EXPECT_FALSE(panel->enCurso(zoe));
    pulsar(panel->chip(zoe, u"beta"_s));
    EXPECT_TRUE(panel->enCurso(zoe));
    EXPECT_FALSE(panel->chip(zoe, u"beta"_s));
    ASSERT_TRUE(esperarQue([&] { return !panel->enCurso(zoe); }));
    EXPECT_EQ(panel->enBeta(), enBeta + 1);
    EXPECT_TRUE(panel->cabecera()->text().startsWith(QString::number(enBeta + 1) + u" en beta · "_s));
    EXPECT_EQ(columna("SELECT canal_actualizacion FROM public.usuarios WHERE id = $1", {zoe.toStdString()}),
              "beta");
}

} // namespace GestionActualizacionesPrueba
