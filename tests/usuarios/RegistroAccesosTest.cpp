// El registro de accesos sin servidor: las entradas de las filas (en uso hasta los 7 minutos del último
// latido, el cierre supuesto, la otra parte de una personificación, la hora del servidor desajustada de la
// de este equipo), los textos (equipo, hora, fecha larga, cabecera del día, también en un día de cambio de
// hora), las contraseñas incorrectas de los últimos 7 días, la línea del botón, la hora de una cabecera
// `Date`, y las piezas sin pantalla: el punto que late una vez y se para, el resumen y las filas.

#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/AccesoRegistrado.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/RegistroAccesosDialog.h"
#include "Plataforma/Backend/HoraServidor.h"

#include "RelojFalso.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace RegistroAccesosPrueba {

const QString yo = u"11111111-1111-1111-1111-111111111111"_s;
const QString admin = u"22222222-2222-2222-2222-222222222222"_s;

QString iso(const QDateTime& t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

json sesion(const QDateTime& inicio, std::optional<QDateTime> latido, bool cerrado,
            const char* evento = "inicio_sesion")
{
    return json{{"usuario_id", yo.toStdString()},
                {"evento", evento},
                {"actor_id", nullptr},
                {"plataforma", "windows"},
                {"dispositivo", " PC-TALLER "},
                {"version_app", "2.4.1"},
                {"creado_en", iso(inicio).toStdString()},
                {"ultimo_latido", latido ? json(iso(*latido).toStdString()) : json(nullptr)},
                {"cerrado", cerrado}};
}

// El límite de los 7 minutos, medido con la hora que se da (la del servidor), y el cierre supuesto.
TEST(RegistroAccesos, EnUsoHastaLosSieteMinutosDelUltimoLatido)
{
    const QDateTime ahora(QDate(2025, 6, 10), QTime(12, 0), QTimeZone::utc());
    const QDateTime inicio = ahora.addSecs(-3600);
    struct Caso
    {
        std::optional<qint64> latidoHaceMs;
        bool cerrado;
        const char* evento;
        bool enLinea;
        bool cierreEstimado;
    };
    for (const Caso c :
         {Caso{6 * 60 * 1000 + 59 * 1000, false, "inicio_sesion", true, false},
          Caso{7 * 60 * 1000, false, "inicio_sesion", false, true},
          Caso{std::nullopt, false, "apertura_app", false, true},
          Caso{1000, true, "inicio_sesion", false, false}, Caso{1000, false, "cierre_app", false, false},
          Caso{1000, false, "intento_fallido", false, false},
          Caso{1000, false, "personificacion_inicio", false, false}}) {
        const std::optional<QDateTime> latido =
            c.latidoHaceMs ? std::optional<QDateTime>(ahora.addMSecs(-*c.latidoHaceMs)) : std::nullopt;
        const auto e =
            AccesoRegistrado::desdeFilas({sesion(inicio, latido, c.cerrado, c.evento)}, {}, yo, ahora);
        const std::string que = std::string(c.evento) + " " + std::to_string(c.latidoHaceMs.value_or(-1));
        ASSERT_EQ(e.size(), c.cierreEstimado ? 2 : 1) << que;
        EXPECT_EQ(e.last().enLinea, c.enLinea) << que;
        if (c.cierreEstimado) {
            // Más nuevo que el inicio: va delante, a la hora del último latido (o del inicio sin latido).
            EXPECT_EQ(e.first().evento, u"cierre_estimado"_s) << que;
            EXPECT_EQ(e.first().momento, (latido ? *latido : inicio).toLocalTime()) << que;
            EXPECT_FALSE(e.first().enLinea);
            EXPECT_EQ(TextosAccesos::dispositivoDe(e.first()), u"Windows · PC-TALLER · v2.4.1"_s);
            EXPECT_TRUE(TextosAccesos::admite(FiltroAccesos::todo, e.first().evento));
            EXPECT_TRUE(TextosAccesos::admite(FiltroAccesos::app, e.first().evento));
            EXPECT_FALSE(TextosAccesos::admite(FiltroAccesos::sesiones, e.first().evento));
        }
    }
}

// Con el reloj de este equipo adelantado 10 minutos, la sesión que el servidor ve latir hace 2 minutos
// sigue en uso: cuenta la hora del servidor (la de su cabecera `Date`), no la del equipo.
TEST(RegistroAccesos, LaHoraDelServidorYNoLaDelEquipo)
{
    const QDateTime servidor(QDate(2025, 6, 10), QTime(12, 0), QTimeZone::utc());
    RelojFalso reloj(servidor.addSecs(600));
    HoraServidor::anotar("Tue, 10 Jun 2025 12:00:00 GMT");
    ASSERT_TRUE(HoraServidor::desfase());
    EXPECT_EQ(HoraServidor::desfase()->count(), -600 * 1000);
    EXPECT_EQ(HoraServidor::ahora(), servidor);
    const auto fila = sesion(servidor.addSecs(-3600), servidor.addSecs(-120), false);
    EXPECT_TRUE(AccesoRegistrado::desdeFilas({fila}, {}, yo, HoraServidor::ahora()).constFirst().enLinea);
    EXPECT_FALSE(AccesoRegistrado::desdeFilas({fila}, {}, yo, reloj.ahora()).constLast().enLinea);
    // Con el reloj atrasado, una sesión que dejó de latir hace 8 minutos no sale como en uso.
    reloj.establecerHora(servidor.addSecs(-600));
    HoraServidor::anotar("Tue, 10 Jun 2025 12:00:00 GMT");
    const auto vieja = sesion(servidor.addSecs(-3600), servidor.addSecs(-480), false);
    EXPECT_FALSE(AccesoRegistrado::desdeFilas({vieja}, {}, yo, HoraServidor::ahora()).constLast().enLinea);
    // Una cabecera que no se lee no cambia el desfase.
    HoraServidor::anotar("ayer por la tarde");
    EXPECT_EQ(HoraServidor::desfase()->count(), 600 * 1000);
    for (const char* mala : {"", "Tue, 10 Jun 2025 12:00:00", "Tue, 31 Feb 2025 12:00:00 GMT"})
        EXPECT_FALSE(HoraServidor::leer(mala)) << mala;
    HoraServidor::olvidar();
}

// La otra parte de una personificación: el personificado cuando el usuario es el administrador, el
// administrador cuando lo personificaron; sin nombre conocido, "otro usuario".
TEST(RegistroAccesos, LaOtraParteDeUnaPersonificacion)
{
    const QDateTime t(QDate(2025, 6, 10), QTime(9, 5), QTimeZone::utc());
    const QString ana = u"33333333-3333-3333-3333-333333333333"_s;
    const QHash<QString, QString> nombres{{admin, u"Admin Velmora"_s}, {ana, u"Ana"_s}};
    const auto fila = [&](const char* evento, const QString& usuario, const QString& actor) {
        json f = sesion(t, std::nullopt, true, evento);
        f["usuario_id"] = usuario.toStdString();
        f["actor_id"] = actor.toStdString();
        return f;
    };
    struct Caso
    {
        json fila;
        QHash<QString, QString> nombres;
        QString texto;
    };
    const QList<Caso> casos{
        {fila("personificacion_inicio", ana, yo), nombres, u"Empieza a personificar a Ana"_s},
        {fila("personificacion_fin", ana, yo), nombres, u"Deja de personificar a Ana"_s},
        {fila("personificacion_inicio", yo, admin), nombres, u"Admin Velmora entra como este usuario"_s},
        {fila("personificacion_fin", yo, admin), nombres, u"Admin Velmora deja de personificarlo"_s},
        {fila("personificacion_inicio", yo, admin), {}, u"otro usuario entra como este usuario"_s},
        {fila("intento_fallido", yo, QString()), nombres, u"Contraseña incorrecta"_s},
        {fila("evento_nuevo", yo, QString()), nombres, u"evento_nuevo"_s},
    };
    for (const auto& c : casos) {
        json f = c.fila;
        if (f["actor_id"] == "")
            f["actor_id"] = nullptr;
        const auto e = AccesoRegistrado::desdeFilas({f}, c.nombres, yo, t).constLast();
        EXPECT_EQ(TextosAccesos::textoEvento(e), c.texto) << c.texto.toStdString();
    }
}

TEST(RegistroAccesos, ElEquipoPorPlataforma)
{
    struct Caso
    {
        std::optional<QString> plataforma;
        std::optional<QString> dispositivo;
        std::optional<QString> version;
        QString texto;
    };
    for (const auto& c : {Caso{u"windows"_s, u"PC"_s, u"2.4.1"_s, u"Windows · PC · v2.4.1"_s},
                          Caso{u"android"_s, std::nullopt, std::nullopt, u"Android"_s},
                          Caso{u"ios"_s, u"  iPad de Ana "_s, std::nullopt, u"iPhone/iPad · iPad de Ana"_s},
                          Caso{u"macos"_s, u"   "_s, u"3.0"_s, u"Mac · v3.0"_s},
                          Caso{u"linux"_s, std::nullopt, u""_s, u"Linux"_s},
                          Caso{u"web"_s, std::nullopt, std::nullopt, u"web"_s},
                          Caso{std::nullopt, std::nullopt, std::nullopt, QString()}}) {
        AccesoRegistrado a;
        a.plataforma = c.plataforma;
        a.dispositivo = c.dispositivo;
        a.versionApp = c.version;
        EXPECT_EQ(TextosAccesos::dispositivoDe(a), c.texto) << c.texto.toStdString();
    }
}

// Hoy, ayer, este año y otro; en Madrid, el 30 de marzo de 2025 tiene 23 horas y sigue siendo un día.
TEST(RegistroAccesos, FechasYCabecerasPorDiasDeCalendario)
{
    const QTimeZone madrid("Europe/Madrid");
    ASSERT_TRUE(madrid.isValid());
    const QDate hoy(2025, 3, 31);
    struct Caso
    {
        QDateTime momento;
        QString larga;
        QString cabecera;
    };
    for (const auto& c :
         {Caso{QDateTime(hoy, QTime(9, 5), madrid), u"hoy a las 09:05"_s, u"Hoy"_s},
          Caso{QDateTime(QDate(2025, 3, 30), QTime(0, 30), madrid), u"ayer a las 00:30"_s, u"Ayer"_s},
          Caso{QDateTime(QDate(2025, 3, 30), QTime(18, 40), madrid), u"ayer a las 18:40"_s, u"Ayer"_s},
          Caso{QDateTime(QDate(2025, 3, 29), QTime(23, 30), madrid), u"29/03/2025 a las 23:30"_s,
               u"Sábado 29 de marzo"_s},
          Caso{QDateTime(QDate(2025, 2, 3), QTime(7, 0), madrid), u"03/02/2025 a las 07:00"_s,
               u"Lunes 3 de febrero"_s},
          Caso{QDateTime(QDate(2024, 12, 31), QTime(23, 59), madrid), u"31/12/2024 a las 23:59"_s,
               u"Martes 31 de diciembre de 2024"_s}}) {
        EXPECT_EQ(TextosAccesos::fechaLarga(c.momento, hoy), c.larga);
        EXPECT_EQ(TextosAccesos::cabeceraDia(c.momento.date(), hoy), c.cabecera);
    }
    // Un día de 23 horas: a las 00:30 del día siguiente al cambio, el 30 es ayer aunque no hayan pasado 24 h.
    EXPECT_EQ(TextosAccesos::diasEntre(QDate(2025, 3, 30), QDate(2025, 3, 31)), 1);
    EXPECT_EQ(TextosAccesos::dos(7), u"07"_s);
    EXPECT_EQ(TextosAccesos::dos(12), u"12"_s);
    RegistroAccesosPiezas::CabeceraDia cabecera(QDate(2025, 2, 3), hoy);
    EXPECT_EQ(cabecera.text(), u"LUNES 3 DE FEBRERO"_s);
}

// Las contraseñas incorrectas de menos de 7 días enteros y la línea del botón.
TEST(RegistroAccesos, FallidosDeLaSemanaYLineaDelBoton)
{
    const QDateTime ahora(QDate(2025, 3, 5), QTime(9, 7), QTimeZone::utc());
    QList<AccesoRegistrado> e;
    for (const qint64 horas : {1LL, 24LL * 6 + 23, 24LL * 7, 24LL * 9}) {
        AccesoRegistrado a;
        a.evento = u"intento_fallido"_s;
        a.momento = ahora.addSecs(-horas * 3600);
        e << a;
    }
    AccesoRegistrado inicio;
    inicio.evento = u"inicio_sesion"_s;
    inicio.momento = ahora.addSecs(-60);
    e << inicio;
    EXPECT_EQ(TextosAccesos::fallidosRecientes(e, ahora), 2);

    EXPECT_EQ(TextosAccesos::resumenBoton({}), u"Sin accesos registrados todavía"_s);
    AccesoRegistrado sesionVieja;
    sesionVieja.evento = u"inicio_sesion"_s;
    sesionVieja.momento = QDateTime(QDate(2025, 3, 5), QTime(9, 7));
    EXPECT_EQ(TextosAccesos::resumenBoton({sesionVieja}), u"Último acceso: 05/03/2025 09:07"_s);
    AccesoRegistrado estimado = sesionVieja;
    estimado.evento = u"cierre_estimado"_s;
    estimado.momento = sesionVieja.momento.addSecs(300);
    EXPECT_EQ(TextosAccesos::resumenBoton({estimado, sesionVieja}), u"Último acceso: 05/03/2025 09:07"_s);
    AccesoRegistrado enUso = sesionVieja;
    enUso.enLinea = true;
    EXPECT_EQ(TextosAccesos::resumenBoton({sesionVieja, enUso}), u"Conectado ahora"_s);
}

// El punto empieza a latir una vez al activarse (no otra vez si ya late) y se para al desactivarse.
TEST(RegistroAccesos, ElPuntoLateUnaVezYSePara)
{
    RelojFalso reloj;
    RegistroAccesosPiezas::PuntoEstado punto(false);
    EXPECT_FALSE(punto.latiendo());
    punto.setActivo(true);
    EXPECT_TRUE(punto.latiendo());
    reloj.avanzar(std::chrono::milliseconds(2000));
    punto.setActivo(true);
    EXPECT_TRUE(punto.latiendo());
    EXPECT_EQ(punto.arranques(), 1);
    punto.setActivo(false);
    EXPECT_FALSE(punto.latiendo());
    punto.setActivo(true);
    EXPECT_EQ(punto.arranques(), 2);
}

// El resumen: uno o varios equipos en uso, el último acceso, sin accesos, y el chip de los fallidos.
TEST(RegistroAccesos, ElResumenDelDialogo)
{
    const QDate hoy(2025, 3, 5);
    AccesoRegistrado pc;
    pc.evento = u"inicio_sesion"_s;
    pc.plataforma = u"windows"_s;
    pc.momento = QDateTime(hoy, QTime(8, 0));
    pc.enLinea = true;
    AccesoRegistrado movil = pc;
    movil.plataforma = u"android"_s;
    using RegistroAccesosPiezas::Resumen;
    Resumen uno({pc}, pc, 0, hoy);
    EXPECT_EQ(uno.titulo(), u"Conectado ahora"_s);
    EXPECT_EQ(uno.linea(), u"Windows"_s);
    EXPECT_TRUE(uno.punto()->latiendo());
    EXPECT_TRUE(uno.chip().isEmpty());
    Resumen tres({pc, movil, pc}, pc, 1, hoy);
    EXPECT_EQ(tres.titulo(), u"Conectado ahora en 3 dispositivos"_s);
    EXPECT_EQ(tres.linea(), u"Windows · Android · Windows"_s);
    EXPECT_EQ(tres.chip(), u"1 intento fallido (7 d)"_s);
    AccesoRegistrado ayer = pc;
    ayer.enLinea = false;
    ayer.momento = QDateTime(hoy.addDays(-1), QTime(18, 40));
    Resumen ultimo({}, ayer, 4, hoy);
    EXPECT_EQ(ultimo.titulo(), u"Último acceso: ayer a las 18:40"_s);
    EXPECT_FALSE(ultimo.punto()->latiendo());
    EXPECT_EQ(ultimo.chip(), u"4 intentos fallidos (7 d)"_s);
    Resumen nada({}, std::nullopt, 0, hoy);
    EXPECT_EQ(nada.titulo(), u"Sin accesos registrados"_s);
    EXPECT_TRUE(nada.linea().isEmpty());
}

// Las filas: el cierre supuesto con "hacia las", una sin equipo sin segunda línea, la que sigue en uso.
TEST(RegistroAccesos, LasFilas)
{
    AccesoRegistrado cierre;
    cierre.evento = u"cierre_estimado"_s;
    cierre.momento = QDateTime(QDate(2025, 3, 5), QTime(9, 5));
    cierre.plataforma = u"linux"_s;
    RegistroAccesosPiezas::FilaAcceso fila(cierre);
    EXPECT_EQ(fila.texto(), u"Deja de usar la app (sin aviso)"_s);
    EXPECT_EQ(fila.horaTexto(), u"hacia las 09:05"_s);
    EXPECT_EQ(fila.segundaLinea(), u"Linux"_s);
    EXPECT_FALSE(fila.enUso());
    AccesoRegistrado desnuda;
    desnuda.evento = u"cierre_sesion"_s;
    desnuda.momento = cierre.momento;
    RegistroAccesosPiezas::FilaAcceso sinEquipo(desnuda);
    EXPECT_TRUE(sinEquipo.segundaLinea().isEmpty());
    EXPECT_EQ(sinEquipo.horaTexto(), u"09:05"_s);
    desnuda.evento = u"inicio_sesion"_s;
    desnuda.enLinea = true;
    EXPECT_TRUE(RegistroAccesosPiezas::FilaAcceso(desnuda).enUso());
}

} // namespace RegistroAccesosPrueba
