// Pestaña de actividad sobre el servidor local del backend: cabeceras de día, filas que entran una vez
// animadas, el final de la lista, la etiqueta de administrador y los presets de tiempo.

#include "Main/Navegacion/Pestanas/GestorEnlaces/Actividad/ActividadTab.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Actividad/ActividadController.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QLabel>

using namespace Qt::StringLiterals;

namespace ActividadTabTestInterno {

TEST(ActividadTabTextos, CabecerasDeDiaYRango)
{
    const QDate hoy(2025, 3, 12);
    EXPECT_EQ(ActividadTab::cabeceraDia(hoy, hoy), u"HOY"_s);
    EXPECT_EQ(ActividadTab::cabeceraDia(QDate(2025, 3, 11), hoy), u"AYER"_s);
    EXPECT_EQ(ActividadTab::cabeceraDia(QDate(2025, 3, 1), hoy), u"SÁBADO, 1 DE MARZO"_s);
    EXPECT_EQ(ActividadTab::cabeceraDia(QDate(2024, 12, 31), hoy), u"MARTES, 31 DE DICIEMBRE DE 2024"_s);
    EXPECT_EQ(ActividadTab::etiquetaRango(QDateTime(QDate(2025, 3, 3), QTime(0, 0)),
                                          QDateTime(QDate(2025, 3, 5), QTime(23, 59, 59))),
              u"03/03 – 05/03"_s);
    EXPECT_EQ(ActividadTab::etiquetaRango(std::nullopt, std::nullopt), u"Personalizado"_s);
}

class ActividadTabTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ServidorBackendPrueba::instancia().crearUsuario("pestana.actividad@velmora.test", "Secreto-1",
                                                        "usuario", "Pestaña");
    }

    void SetUp() override
    {
        instalacion = std::stoll(BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.instalaciones (nombre) VALUES ('Pestaña') RETURNING id")[0][0]);
        BaseDatosPrueba::instancia().verInstalacion("pestana.actividad@velmora.test",
                                                    std::to_string(instalacion));
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 5000;
        backend = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
        ASSERT_TRUE(esperar(backend->auth()->iniciarSesionConContrasena(u"pestana.actividad@velmora.test"_s,
                                                                        u"Secreto-1"_s))
                        .ok());
        controlador = std::make_unique<ActividadController>(backend.get());
    }

    // Los contenidos viejos esperan su borrado diferido: se borran antes que el reloj simulado.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void sembrar(const std::string& cuando, bool admin = false)
    {
        BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.instalacion_actividad (instalacion_id, usuario_nombre, usuario_es_admin, "
            "tipo, "
            "detalle, valor_nuevo, created_at) VALUES ($1::bigint, 'Ana', $3::boolean, 'consigna', "
            "'{\"control\": \"Cámara\", \"parametro\": \"Consigna\"}', '4 ºC', $2::timestamptz) RETURNING id",
            {std::to_string(instalacion), cuando, admin ? "true" : "false"});
    }

    QStringList cabeceras(const ActividadTab& tab) const
    {
        QStringList r;
        for (const auto* l : tab.findChildren<QLabel*>(u"cabeceraDia"_s))
            r.append(l->text());
        return r;
    }

    RelojFalso reloj; // 2025-01-15 10:00 UTC
    ServidorBackendPrueba& servidor = ServidorBackendPrueba::instancia();
    qint64 instalacion = 0;
    std::unique_ptr<ClienteBackend> backend;
    std::unique_ptr<ActividadController> controlador;
};

TEST_F(ActividadTabTest, DiasAnimacionUnaVezYFinDeLaLista)
{
    for (int i = 0; i < 6; ++i)
        sembrar("2025-01-15 0" + std::to_string(i) + ":00:00+00", i == 0);
    for (int i = 0; i < 3; ++i)
        sembrar("2025-01-14 1" + std::to_string(i) + ":00:00+00");
    sembrar("2024-12-01 12:00:00+00");
    ActividadTab tab(controlador.get(), true);
    UtilWidgets::mostrar(&tab, QSize(900, 700));
    EXPECT_EQ(tab.claveContenido(), u"cargando"_s);
    QCoro::waitFor(controlador->abrir(instalacion));
    EXPECT_EQ(tab.claveContenido(), u"lista_1"_s);
    EXPECT_EQ(cabeceras(tab), (QStringList{u"HOY"_s, u"AYER"_s, u"DOMINGO, 1 DE DICIEMBRE DE 2024"_s}));
    EXPECT_EQ(tab.animadasUltimaVez(), 10);
    EXPECT_TRUE(tab.findChild<QLabel*>(u"finActividad"_s)); // más de 8 y sin más
    EXPECT_EQ(tab.findChildren<QWidget*>(u"etiquetaAdmin"_s).size(), 1);
    const auto* fecha = tab.findChild<QLabel*>(u"lineaFecha"_s);
    ASSERT_TRUE(fecha);
    EXPECT_TRUE(fecha->text().startsWith(u"Cámara · "_s));

    // Tras refrescar, las ya vistas no se animan; una nueva sí.
    QCoro::waitFor(controlador->refrescar());
    EXPECT_EQ(tab.animadasUltimaVez(), 0);
    sembrar("2025-01-15 09:00:00+00");
    QCoro::waitFor(controlador->refrescar());
    EXPECT_EQ(tab.animadasUltimaVez(), 1);
}

TEST_F(ActividadTabTest, PresetsYQuitarFiltros)
{
    sembrar("2025-01-15 08:00:00+00");
    sembrar("2025-01-01 08:00:00+00");
    ActividadTab tab(controlador.get(), false);
    QCoro::waitFor(controlador->abrir(instalacion));
    EXPECT_TRUE(tab.findChildren<QWidget*>(u"etiquetaAdmin"_s).isEmpty());
    EXPECT_FALSE(tab.findChild<QWidget*>(u"finActividad"_s)); // 8 filas o menos
    tab.elegirPreset(u"24h"_s);
    ASSERT_TRUE(esperarQue([&] { return !controlador->cargando(); }));
    EXPECT_EQ(controlador->desde(), reloj.ahora().addDays(-1));
    EXPECT_FALSE(controlador->hasta().has_value());
    EXPECT_EQ(controlador->entradas().size(), 1);
    EXPECT_TRUE(tab.findChild<QWidget*>(u"quitarFiltros"_s));
    tab.elegirUsuario(u"Nadie"_s);
    ASSERT_TRUE(esperarQue([&] { return !controlador->cargando(); }));
    EXPECT_EQ(tab.claveContenido(), u"vacio_3"_s);
    tab.elegirUsuario(QString()); // «Todos los usuarios»
    ASSERT_TRUE(esperarQue([&] { return !controlador->cargando(); }));
    EXPECT_FALSE(controlador->usuario().has_value());
    tab.quitarFiltros();
    ASSERT_TRUE(esperarQue([&] { return !controlador->cargando(); }));
    EXPECT_EQ(tab.preset(), u"todo"_s);
    EXPECT_FALSE(controlador->hayFiltros());
    EXPECT_EQ(controlador->entradas().size(), 2);
    EXPECT_FALSE(tab.findChild<QWidget*>(u"quitarFiltros"_s));
}

} // namespace ActividadTabTestInterno
