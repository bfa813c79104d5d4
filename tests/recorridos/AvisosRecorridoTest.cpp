// Los avisos en manos de una persona: con "Mis Instalaciones" a la vista, el backend escribe avisos para
// ella; la campana de la barra se balancea con su cuenta, el centro de avisos se abre con sus días, un aviso
// sin enlace se desliza fuera, uno con enlace abre su instalación y "Marcar todo como visto" deja la campana
// sin nada.

#include "ApoyoGestor.h"
#include "Fotogramas.h"

#include "Main/Notificaciones/CampanaNotificaciones.h"
#include "Main/Notificaciones/CentroAvisos.h"
#include "Main/Notificaciones/FilaAviso.h"
#include "Main/Notificaciones/NotificacionesServicio.h"

#include "BaseDatosPrueba.h"

#include <QDateTime>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <string>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace AvisosRecorridoTest {

class Avisos : public RecorridoGestor
{
protected:
    static std::string idDe(const QString& correo)
    {
        const auto filas = BaseDatosPrueba::instancia().consultar(
            "SELECT id FROM auth.users WHERE email = $1", {correo.toStdString()});
        return filas.empty() ? std::string() : filas[0][0];
    }
    // Un aviso como los que escribe el comprobador de alarmas del backend.
    static qint64 escribir(const std::string& usuario, const std::string& tipo, const std::string& severidad,
                           const std::string& instalacion, const std::string& encabezado,
                           const std::string& lineas, const std::string& enlace,
                           const std::string& haceSegundos)
    {
        const auto filas = BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.notificaciones (usuario_id, tipo, severidad, instalacion_id, enlace_id, "
            "datos, "
            "created_at) VALUES ($1::uuid, $2::text, NULLIF($3::text, ''), 1, NULLIF($7::text, '')::bigint, "
            "jsonb_build_object('encabezado', $5::text, 'instalacion', $4::text, 'lineas', $6::jsonb), "
            "now() - ($8::text || ' seconds')::interval) RETURNING id",
            {usuario, tipo, severidad, instalacion, encabezado, lineas, enlace, haceSegundos});
        return filas.empty() ? -1 : std::stoll(filas[0][0]);
    }
    CampanaNotificaciones* campana() const
    {
        for (auto* c : ventana()->findChildren<CampanaNotificaciones*>())
            if (c->estadoVisible() == u"con-avisos"_s && Recorrido::seVe(c))
                return c;
        return nullptr;
    }
    CentroAvisos* centro() const
    {
        auto* c = ventana()->findChild<CentroAvisos*>();
        return c && Recorrido::seVe(c) ? c : nullptr;
    }
    FilaAviso* fila(qint64 id) const
    {
        auto* f = ventana()->findChild<FilaAviso*>(u"aviso-"_s + QString::number(id));
        return f && f->isVisible() ? f : nullptr;
    }
    static bool existe(qint64 id)
    {
        return !BaseDatosPrueba::instancia()
                    .consultar("SELECT 1 FROM public.notificaciones WHERE id = $1", {std::to_string(id)})
                    .empty();
    }
    static bool leido(qint64 id)
    {
        const auto f = BaseDatosPrueba::instancia().consultar(
            "SELECT leida_at IS NOT NULL FROM public.notificaciones WHERE id = $1", {std::to_string(id)});
        return !f.empty() && f[0][0] == "t";
    }
    // Arrastra el puntero de un punto a otro del widget con el botón pulsado, como una persona.
    void deslizar(QWidget* widget, QPoint desde, QPoint hasta)
    {
        QWindow* w = widget->window()->windowHandle();
        const QPoint a = widget->mapTo(widget->window(), desde);
        const QPoint b = widget->mapTo(widget->window(), hasta);
        QTest::mouseMove(w, a);
        avanzar(48ms);
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 12; ++i) {
            QTest::mouseMove(w, a + (b - a) * i / 12);
            avanzar(16ms);
        }
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, b);
        avanzar(48ms);
    }
};

TEST_F(Avisos, LlegaUnAvisoSeAbreElCentroSeDesplazaUnoSeAbreOtroYSeMarcaTodo)
{
    ASSERT_NO_FATAL_FAILURE(entrarEnGestor());
    const std::string usuario = idDe(Recorrido::administrador().correo);
    ASSERT_FALSE(usuario.empty());
    ASSERT_TRUE(esperarQue([&] { return NotificacionesServicio::instancia().escuchando(); }))
        << "los avisos no escuchan en vivo";
    EXPECT_EQ(campana(), nullptr) << "sin avisos no hay campana";

    // Uno de ayer y otro de hoy ya estaban; llegan en vivo mientras mira la rejilla. Ayer es ayer a mediodía
    // y el de hoy, de hace diez minutos o de la mitad de lo que va de día: pasada la medianoche siguen en su
    // día.
    const QDateTime ahora = QDateTime::currentDateTime();
    const qint64 desdeMedianoche = QDateTime(ahora.date(), QTime(0, 0)).secsTo(ahora);
    const std::string deAyer = std::to_string(desdeMedianoche + 12 * 3600);
    const std::string deHoy = std::to_string(std::clamp<qint64>(desdeMedianoche / 2, 6, 600));
    const qint64 resuelta = escribir(usuario, "resuelta", "", "🏭 Supermercado Centro", "Alarma resuelta",
                                     R"(["Central frigorífica · Aspiración normal"])", "2", deAyer);
    const qint64 breve = escribir(usuario, "breve", "", "Hotel Costa", "Aviso breve",
                                  R"(["Revisión programada mañana"])", "", deHoy);
    const qint64 alarma = escribir(
        usuario, "alarma", "critical", "❄️ Sala de máquinas", "Alarma crítica",
        R"(["Central frigorífica · Alta presión","Mural 2 · 9 °C","Mural 3 · 10 °C","Puerta"])", "1", "5");
    ASSERT_TRUE(esperarQue([&] { return NotificacionesServicio::instancia().noLeidos() == 3; }));
    ASSERT_TRUE(esperarQue([&] { return campana() != nullptr; }));
    EXPECT_TRUE(campana()->balanceando()) << "la campana no se balancea al llegar los avisos";
    EXPECT_EQ(campana()->textoPildora(), u"3"_s);
    EXPECT_EQ(campana()->toolTip(), u"3 avisos pendientes"_s);
    asentar();
    comprobarFotograma(u"campana"_s);
    captura(u"campana"_s);

    // La campana abre el centro con sus días.
    clic(campana());
    ASSERT_TRUE(esperarQue([&] { return centro() != nullptr; })) << "no se abre el centro de avisos";
    asentar();
    ASSERT_TRUE(centro()->lista());
    EXPECT_EQ(centro()->lista()->cabeceras(), (QStringList{u"HOY"_s, u"AYER"_s}));
    ASSERT_TRUE(fila(alarma) && fila(breve) && fila(resuelta));
    EXPECT_EQ(centro()->subtituloActual(), u"3 avisos pendientes"_s);
    comprobarFotograma(u"centro"_s);
    captura(u"centro"_s);

    // El breve, sin enlace, se desliza fuera: se borra.
    FilaAviso* f = fila(breve);
    deslizar(f, QPoint(f->width() - 30, f->height() / 2), QPoint(20, f->height() / 2));
    ASSERT_TRUE(esperarQue([&] { return !existe(breve); })) << "deslizar no borra el aviso";
    asentar();
    EXPECT_EQ(fila(breve), nullptr);
    EXPECT_EQ(centro()->subtituloActual(), u"2 avisos pendientes"_s);
    comprobarFotograma(u"deslizado"_s);

    // La alarma, con enlace: el puntero encima enseña "Abrir instalación"; al pulsar se cierra el centro
    // y se abre su tarjeta.
    moverA(fila(alarma));
    asentar();
    captura(u"encima"_s);
    clic(fila(alarma));
    ASSERT_TRUE(esperarQue([&] { return centro() == nullptr; })) << "el centro no se cierra";
    ASSERT_TRUE(esperarQue([&] { return gestor()->identidadCuerpo().startsWith(u"web_"_s); }))
        << gestor()->identidadCuerpo().toStdString();
    ASSERT_TRUE(esperarQue([&] { return leido(alarma); }));
    ASSERT_TRUE(esperarDiagrama());
    comprobarFotograma(u"instalacion"_s);

    // De vuelta a la rejilla, queda uno: "Marcar todo como visto" deja la campana sin nada.
    ASSERT_NO_FATAL_FAILURE(atras());
    ASSERT_NO_FATAL_FAILURE(esperarRejilla());
    ASSERT_TRUE(esperarQue([&] { return campana() != nullptr; }));
    EXPECT_EQ(campana()->textoPildora(), u"1"_s);
    clic(campana());
    ASSERT_TRUE(esperarQue([&] { return centro() != nullptr; }));
    asentar();
    clic(centro()->botonMarcarTodo());
    EXPECT_TRUE(centro()->vacio());
    asentar();
    EXPECT_TRUE(conTexto(u"No tienes avisos pendientes"_s, centro()));
    comprobarFotograma(u"vacio"_s);
    captura(u"vacio"_s);
    ASSERT_TRUE(esperarQue([&] { return leido(resuelta); }));
    tecla(Qt::Key_Escape);
    ASSERT_TRUE(esperarQue([&] { return centro() == nullptr; }));
    asentar();
    EXPECT_EQ(campana(), nullptr) << "la campana sigue tras marcar todo";
    comprobarFotograma(u"sin_campana"_s);
}

} // namespace AvisosRecorridoTest
